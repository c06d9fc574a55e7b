# Qt's headers take most of the compiler's time in a unity build at -O0
# (the sanitizer build, the test programs): every target parsed the same
# thousands of lines again. qtpch.h is compiled once per optimisation level
# and every library and program of ours reuses it.
#
# clang accepts a precompiled header whose macros are a subset of the
# target's own, with the same optimisation level and the same sanitizers.
# So the header's target links Qt Core only (QT_CORE_LIB, QT_NO_DEBUG, the
# include folders, -fPIC), which every target of ours does too, and a
# target whose options say -O0 in a build that optimises takes a second
# header built at -O0.

# qtpch_<suffix>: the precompiled header with the extra compile options.
function(jiaming_qt_pch_target suffix)
    add_library(qtpch_${suffix} OBJECT ${CMAKE_SOURCE_DIR}/cmake/qtpch.cpp)
    target_link_libraries(qtpch_${suffix} PRIVATE Qt6::Core)
    # Without the headers' times in it, the compiler cache can keep what is
    # compiled with the header (with the sloppiness set in CMakeLists.txt).
    target_compile_options(qtpch_${suffix} PRIVATE ${ARGN} "SHELL:-Xclang -fno-pch-timestamp")
    target_precompile_headers(qtpch_${suffix} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/qtpch.h)
    set_target_properties(qtpch_${suffix} PROPERTIES UNITY_BUILD OFF)
endfunction()

# Every target defined in `dir` and the folders below it.
function(jiaming_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        jiaming_targets_below(${sub} below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives the precompiled header to every C++ target that links Qt.
function(jiaming_use_qt_pch)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        return()
    endif()
    string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    set(flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
    jiaming_qt_pch_target(default)
    set(unoptimised default)
    if(NOT flags MATCHES "-O0")
        jiaming_qt_pch_target(O0 -O0)
        set(unoptimised O0)
    endif()
    jiaming_targets_below(${CMAKE_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR target MATCHES "^qtpch_")
            continue()
        endif()
        # Each of our libraries links Qt Core, and so does whatever links one.
        get_target_property(libs ${target} LINK_LIBRARIES)
        get_target_property(sources ${target} SOURCES)
        if(NOT libs OR NOT "${sources}" MATCHES "\\.cpp")
            continue()
        endif()
        get_target_property(options ${target} COMPILE_OPTIONS)
        if("${options}" MATCHES "-O0")
            target_precompile_headers(${target} REUSE_FROM qtpch_${unoptimised})
        else()
            target_precompile_headers(${target} REUSE_FROM qtpch_default)
        endif()
    endforeach()
endfunction()
