# jiaming_add_notice(FILE [AS NAME]): a licence notice that must go with the
# program or its data. It is placed beside the program in the build tree and
# beside the dictionary when installed (share/jiaming), under its own name or
# under NAME. One call per notice.
function(jiaming_add_notice file)
    cmake_parse_arguments(N "" "AS" "" ${ARGN})
    if(N_AS)
        set(name "${N_AS}")
    else()
        get_filename_component(name "${file}" NAME)
    endif()
    configure_file("${file}" "${JIAMING_BIN_DIR}/${name}" COPYONLY)
    install(FILES "${file}" DESTINATION "${JIAMING_INSTALL_DATADIR}" RENAME "${name}")
endfunction()
