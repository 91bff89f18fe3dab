# Installing and packaging, in two parts:
#   programs     caretshow and loadbar with their manual pages: the .deb
#                consola; on Windows the zip consola-1.0.0-win32, with a
#                short read-me and the licence
#   development  the helpers for a program of one's own: <consola/console.h>,
#                libconsola.a, the CMake package (find_package(consola),
#                consola::consola) and the pkg-config module consola, with
#                the functions' manual page, the guides (docs/) and the
#                examples (examples/): the .deb libconsola-dev; on Windows
#                the zip consola-dev-1.0.0-win32 (or -win64)
# `cmake --install` installs both; `cpack` makes one package of each.
set(CPACK_PACKAGE_NAME consola)
set(CPACK_PACKAGE_VENDOR "The consola developers")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_COMPONENTS_ALL programs development)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

# ---- the library, as C and C++ users find it
include(CMakePackageConfigHelpers)
set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/consola)
install(TARGETS consola EXPORT consolaTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
# Stripped of debug information where installing strips (cmake --install
# --strip, and cpack), as Debian's dh_strip does a static library: its
# symbols stay for the linker. -S is --strip-debug to GNU's strip and
# Apple's alike.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" -S
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:consola>\")
endif()" COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/console/include/consola/console.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/consola COMPONENT development)
install(EXPORT consolaTargets NAMESPACE consola:: DESTINATION ${cmake_dir} COMPONENT development)
configure_package_config_file(${packaging}/consolaConfig.cmake.in ${CMAKE_BINARY_DIR}/consolaConfig.cmake
  INSTALL_DESTINATION ${cmake_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/consolaConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/consolaConfig.cmake ${CMAKE_BINARY_DIR}/consolaConfigVersion.cmake
  DESTINATION ${cmake_dir} COMPONENT development)
# The module finds the prefix from where it stands, wherever it is unpacked.
file(RELATIVE_PATH CONSOLA_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" CONSOLA_PC_TO_PREFIX "${CONSOLA_PC_TO_PREFIX}")
configure_file(${packaging}/consola.pc.in ${CMAKE_BINARY_DIR}/consola.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/consola.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

# The guides, with the pages they link to, and the examples, each in a
# folder of its own side by side, so that the guides' links to the
# examples hold: in a development zip at its top, elsewhere in the
# package's documents folder.
set(guides library.md biblioteca.md terminals.md windows.md)
list(TRANSFORM guides PREPEND ${PROJECT_SOURCE_DIR}/docs/)
set(examples CMakeLists.txt menu.c semaforo.c serpiente.c tabla.cpp)
list(TRANSFORM examples PREPEND ${PROJECT_SOURCE_DIR}/examples/)
if(WIN32)
  set(learner_dir .)
else()
  set(learner_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/libconsola-dev)
endif()
install(FILES ${guides} DESTINATION ${learner_dir}/docs COMPONENT development)
install(FILES ${examples} DESTINATION ${learner_dir}/examples COMPONENT development)

if(WIN32)
  # The read-mes are kept as Notepad reads them on every Windows: UTF-8
  # with a byte-order mark, CRLF line ends. The licence gets the same line
  # ends, in both zips.
  install(FILES ${packaging}/LEEME.txt DESTINATION ${CONSOLE_BIN_DIR} COMPONENT programs)
  install(FILES ${packaging}/LEEME-dev.txt DESTINATION . RENAME LEEME.txt COMPONENT development)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE text)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_BINARY_DIR}/LICENSE.txt "${text}")
  install(FILES ${CMAKE_BINARY_DIR}/LICENSE.txt DESTINATION ${CONSOLE_BIN_DIR} COMPONENT programs)
  install(FILES ${CMAKE_BINARY_DIR}/LICENSE.txt DESTINATION . COMPONENT development)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  # The programs come for 32-bit Windows; the library for both.
  if(CONSOLE_WINDOWS STREQUAL "win64")
    set(CPACK_COMPONENTS_ALL development)
  endif()
  set(CPACK_ARCHIVE_PROGRAMS_FILE_NAME consola-${PROJECT_VERSION}-${CONSOLE_WINDOWS})
  set(CPACK_ARCHIVE_DEVELOPMENT_FILE_NAME consola-dev-${PROJECT_VERSION}-${CONSOLE_WINDOWS})
  include(CPack)
  return()
endif()

set(CONSOLE_MAINTAINER "The consola developers <consola@packages.invalid>" CACHE STRING
  "Maintainer of the .deb files, as Name <address>")

# Manual pages and the changelog go in compressed, as Debian has them; the
# functions' page under each function's name too, as a link to it.
find_program(GZIP_PROGRAM gzip REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
set(compressed)
foreach(file caretshow.1 loadbar.1 consola.3consola changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${file}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${GZIP_PROGRAM} -9n -c ${packaging}/${file} > ${CMAKE_BINARY_DIR}/packaging/${file}.gz
    DEPENDS ${packaging}/${file} VERBATIM)
  list(APPEND compressed ${CMAKE_BINARY_DIR}/packaging/${file}.gz)
endforeach()
# The functions' page in Spanish too, where man looks under a Spanish
# locale: share/man/es/man3.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/es)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/es/consola.3consola.gz
  COMMAND ${GZIP_PROGRAM} -9n -c ${packaging}/consola.es.3consola > ${CMAKE_BINARY_DIR}/packaging/es/consola.3consola.gz
  DEPENDS ${packaging}/consola.es.3consola VERBATIM)
list(APPEND compressed ${CMAKE_BINARY_DIR}/packaging/es/consola.3consola.gz)
add_custom_target(package_documents ALL DEPENDS ${compressed})
install(FILES ${CMAKE_BINARY_DIR}/packaging/caretshow.1.gz ${CMAKE_BINARY_DIR}/packaging/loadbar.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
install(FILES ${CMAKE_BINARY_DIR}/packaging/consola.3consola.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT development)
set(functions gotoxy cursor_cambiar cursor_ocultar textcolor textbackground SetColorAndBackground delay
  consola_esperar consola_milisegundos pantalla_borrar pantalla_columnas pantalla_filas tecla_leer tecla_pulsada teclado_liberar
  SetConsoleTitleA SetConsoleOutputCP GetConsoleOutputCP consola_restablecer consola_printf consola_puts
  consola_putchar)
install(FILES ${CMAKE_BINARY_DIR}/packaging/es/consola.3consola.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/es/man3 COMPONENT development)
foreach(function IN LISTS functions)
  foreach(language "" es/)
    file(CREATE_LINK consola.3consola.gz ${CMAKE_BINARY_DIR}/packaging/${language}${function}.3consola.gz SYMBOLIC)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${language}${function}.3consola.gz
      DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}man3 COMPONENT development)
  endforeach()
endforeach()
# Each package's changelog and copyright, in its own documents folder.
foreach(pair programs:consola development:libconsola-dev)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 component)
  list(GET pair 1 name)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${name}
    COMPONENT ${component})
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${name} RENAME copyright
    COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
# Each description's first line is its package's synopsis. CPack puts the
# package summary before a description unless the summary is its own
# default, which it is here for that reason only.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CONSOLE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME consola)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION misc)
# The libc floor is what the programs' symbols need, as dpkg-shlibdeps
# reads it from them.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION "Console screen demonstrations: caretshow and loadbar
Two small programs that drive a text screen directly.
caretshow writes Spanish captions at chosen cells of the terminal while it
makes the text cursor wide, narrow and then hidden, sets the window title,
and waits for a number after each change. loadbar draws a mock loading
screen: a yellow caption, a light green box-drawing frame 80 columns wide
and a light red bar that fills it one cell every 80 ms.
.
Each kind of terminal gets what it can show: xterm-compatible emulators,
tmux, GNU screen, the Linux console and VT100/VT220 terminals.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libconsola-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libc6-dev")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "console helpers for C and C++: gotoxy, textcolor, cursor_cambiar, delay
The helpers that caretshow and loadbar are built with, for a program of
one's own in C or C++: gotoxy, cursor_cambiar and cursor_ocultar for the
cursor, textcolor, textbackground and SetColorAndBackground for the
colours, delay, SetConsoleTitleA for the window title, SetConsoleOutputCP
for the output code page (437, 850 or UTF-8), consola_printf, consola_puts
and consola_putchar to write by the console's own output, and
consola_restablecer to give the console back, with the Windows console's
colour numbers. Text written with printf, puts or std::cout lands at the
cell and in the colour the helpers set before it.
.
This package holds the header <consola/console.h>, the static library,
the CMake package (find_package(consola)) and the pkg-config module.")
include(CPack)
