# jiaming_add_notice(FILE): a licence notice that must go with the program
# or its data. It is placed beside the program in the build tree and beside
# the dictionary when installed (share/jiaming). One call per notice.
function(jiaming_add_notice file)
    get_filename_component(name "${file}" NAME)
    configure_file("${file}" "${JIAMING_BIN_DIR}/${name}" COPYONLY)
    install(FILES "${file}" DESTINATION "${JIAMING_INSTALL_DATADIR}")
endfunction()
