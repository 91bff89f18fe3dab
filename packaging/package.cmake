# `cmake --install` puts both programs in bin/ with their manual pages and
# the package's documents; `cpack` makes a .deb of them. On Windows the two
# .exe files, a short read-me and the licence go into a zip.
set(CPACK_PACKAGE_NAME consola)
set(CPACK_PACKAGE_VENDOR "The consola developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Console screen demonstrations: caretshow and loadbar")
set(CPACK_STRIP_FILES TRUE)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

if(WIN32)
  # LEEME.txt is kept as Notepad reads it on every Windows: UTF-8 with a
  # byte-order mark, CRLF line ends. The licence gets the same line ends.
  install(FILES ${packaging}/LEEME.txt DESTINATION .)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE text)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_BINARY_DIR}/LICENSE.txt "${text}")
  install(FILES ${CMAKE_BINARY_DIR}/LICENSE.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME consola-${PROJECT_VERSION}-win32)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  include(CPack)
  return()
endif()

set(CONSOLE_MAINTAINER "The consola developers <consola@packages.invalid>" CACHE STRING
  "Maintainer of the .deb, as Name <address>")
set(doc share/doc/consola)

# Manual pages and the changelog go in compressed, as Debian has them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed)
foreach(file caretshow.1 loadbar.1 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${file}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${GZIP_PROGRAM} -9n -c ${packaging}/${file} > ${CMAKE_BINARY_DIR}/packaging/${file}.gz
    DEPENDS ${packaging}/${file} VERBATIM)
  list(APPEND compressed ${CMAKE_BINARY_DIR}/packaging/${file}.gz)
endforeach()
add_custom_target(package_documents ALL DEPENDS ${compressed})
install(FILES ${CMAKE_BINARY_DIR}/packaging/caretshow.1.gz ${CMAKE_BINARY_DIR}/packaging/loadbar.1.gz
  DESTINATION share/man/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${doc})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${doc} RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CONSOLE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libc floor is what the programs' symbols need, as dpkg-shlibdeps
# reads it from them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION "Two small programs that drive a text screen directly.
caretshow writes Spanish captions at chosen cells of the terminal while it
makes the text cursor wide, narrow and then hidden, sets the window title,
and waits for a number after each change. loadbar draws a mock loading
screen: a yellow caption, a light green box-drawing frame 80 columns wide
and a light red bar that fills it one cell every 80 ms.
.
Each kind of terminal gets what it can show: xterm-compatible emulators,
tmux, GNU screen, the Linux console and VT100/VT220 terminals.")
include(CPack)
