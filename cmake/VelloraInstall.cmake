# How a program that reads files next to itself is installed: the program file goes into the
# program folder (VELLORA_INSTALL_PROGRAM_DIR) and a relative link of the same name into bin, so
# that the program still finds its folder through the link.
function(vellora_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${VELLORA_INSTALL_PROGRAM_DIR})
  set(name $<TARGET_FILE_NAME:${target}>)
  file(RELATIVE_PATH up /${CMAKE_INSTALL_BINDIR} /)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(REMOVE \"\${link}\")
    file(CREATE_LINK \"${up}${VELLORA_INSTALL_PROGRAM_DIR}/${name}\" \"\${link}\" SYMBOLIC)
    message(STATUS \"Installing: \${link}\")")
endfunction()
