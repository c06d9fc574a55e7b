# Packages of the npm registry that the build uses as data (not as code of
# the build). Each is pinned by its version and by the SHA-512 of its tarball
# (the registry's "integrity" value, in hexadecimal), downloaded once into a
# cache that outlives the build folder, and unpacked into the build folder.
#
# The cache defaults to $XDG_CACHE_HOME/jiaming-build (or ~/.cache/...). A
# machine without network access builds from a cache filled beforehand:
#   cmake -DJIAMING_DOWNLOAD_CACHE=/path/with/tarballs ...

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(_jiaming_cache_default "$ENV{XDG_CACHE_HOME}/jiaming-build")
elseif(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
    set(_jiaming_cache_default "$ENV{HOME}/.cache/jiaming-build")
else()
    set(_jiaming_cache_default "${CMAKE_BINARY_DIR}/download-cache")
endif()
set(JIAMING_DOWNLOAD_CACHE "${_jiaming_cache_default}" CACHE PATH
    "Folder where the pinned npm tarballs are kept between builds")
set(JIAMING_NPM_REGISTRY "https://registry.npmjs.org" CACHE STRING
    "The npm registry the pinned tarballs are downloaded from")

# jiaming_npm_package(<name> <version> <sha512-hex> <out-var> [FILES <pattern>...])
# Sets <out-var> to the unpacked package folder (the tarball's "package/"),
# and <out-var>_STAMP to a file touched whenever the package is unpacked
# anew (a dependency for the commands that read it).
# FILES unpacks only the files that match the patterns (paths inside the
# package, wildcards allowed), for a large package of which little is used.
# Stops the configuration with a message naming the package when the
# download fails or the tarball's checksum differs from the pinned one.
function(jiaming_npm_package name version sha512 out_var)
    cmake_parse_arguments(NPM "" "" "FILES" ${ARGN})
    set(tarball "${JIAMING_DOWNLOAD_CACHE}/${name}-${version}.tgz")
    set(url "${JIAMING_NPM_REGISTRY}/${name}/-/${name}-${version}.tgz")

    if(EXISTS "${tarball}")
        file(SHA512 "${tarball}" have)
        if(NOT have STREQUAL sha512)
            message(STATUS "${tarball}: checksum differs from the pinned one; downloading it again")
            file(REMOVE "${tarball}")
        endif()
    endif()
    if(NOT EXISTS "${tarball}")
        message(STATUS "Downloading ${name} ${version} from ${url}")
        file(MAKE_DIRECTORY "${JIAMING_DOWNLOAD_CACHE}")
        set(partial "${tarball}.part")
        file(REMOVE "${partial}")
        file(DOWNLOAD "${url}" "${partial}" STATUS status TLS_VERIFY ON INACTIVITY_TIMEOUT 60)
        list(GET status 0 code)
        if(NOT code EQUAL 0)
            list(GET status 1 why)
            file(REMOVE "${partial}")
            message(FATAL_ERROR "Could not download ${name} ${version} from ${url}: ${why}\n"
                                "Without network access, put ${name}-${version}.tgz into ${JIAMING_DOWNLOAD_CACHE} "
                                "(or point JIAMING_DOWNLOAD_CACHE at a folder that holds it).")
        endif()
        file(SHA512 "${partial}" have)
        if(NOT have STREQUAL sha512)
            file(REMOVE "${partial}")
            message(FATAL_ERROR "${url}: the download's SHA-512 is ${have}, not the pinned ${sha512}. "
                                "The file was not used.")
        endif()
        file(RENAME "${partial}" "${tarball}")
    endif()

    set(dest "${CMAKE_BINARY_DIR}/npm/${name}-${version}")
    set(stamp "${dest}/.unpacked-${sha512}")
    set(only)
    if(NPM_FILES)
        set(patterns package/package.json)
        foreach(f IN LISTS NPM_FILES)
            list(APPEND patterns "package/${f}")
        endforeach()
        string(SHA1 which "${patterns}")
        string(APPEND stamp "-${which}")
        set(only PATTERNS ${patterns})
    endif()
    if(NOT EXISTS "${stamp}")
        file(REMOVE_RECURSE "${dest}")
        file(ARCHIVE_EXTRACT INPUT "${tarball}" DESTINATION "${dest}" ${only})
        if(NOT EXISTS "${dest}/package/package.json")
            message(FATAL_ERROR "${tarball} does not hold an npm package (no package/package.json).")
        endif()
        file(TOUCH "${stamp}")
    endif()
    set(${out_var} "${dest}/package" PARENT_SCOPE)
    set(${out_var}_STAMP "${stamp}" PARENT_SCOPE)
endfunction()
