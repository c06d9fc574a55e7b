# jiaming_moc(target): runs Qt's moc on each of the target's sources that
# declares a QObject class: a header gives moc_<name>.cpp, compiled with the
# target; a source file gives <name>.moc, which it includes at its end.
#
# moc reads each file alone. What it writes for our classes needs none of
# the headers they include (the outputs are the same), while moc following
# every include path of the target, as AUTOMOC does, takes about a second a
# file and runs before the target can compile.
function(jiaming_moc target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(sourceDir ${target} SOURCE_DIR)
    get_target_property(binaryDir ${target} BINARY_DIR)
    set(mocdir ${binaryDir}/${target}_moc)
    foreach(source ${sources})
        if(NOT IS_ABSOLUTE ${source})
            set(source ${sourceDir}/${source})
        endif()
        if(NOT source MATCHES "\\.(h|cpp)$" OR NOT EXISTS ${source})
            continue()
        endif()
        file(STRINGS ${source} qobject REGEX "Q_OBJECT|Q_GADGET")
        if(NOT qobject)
            continue()
        endif()
        get_filename_component(base ${source} NAME_WE)
        if(source MATCHES "\\.cpp$")
            set(out ${mocdir}/${base}.moc)
        else()
            set(out ${mocdir}/moc_${base}.cpp)
        endif()
        add_custom_command(OUTPUT ${out} COMMAND Qt6::moc ${source} -o ${out}
                           DEPENDS ${source} Qt6::moc COMMENT "moc ${base}" VERBATIM)
        target_sources(${target} PRIVATE ${out})
    endforeach()
    target_include_directories(${target} PRIVATE ${mocdir})
endfunction()
