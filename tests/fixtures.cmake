# Read by CTest after the test lists that gtest_discover_tests found. Each
# test requires only the set-up it uses, named by what its name says it
# runs, so that running one test runs no other set-up; the test itself
# says which it uses (screen::given, tests/screen/set_ups.h), and fails if
# its name no longer brings it here. And each gets a label for what it
# runs on:
#   unit    tables over the pure pieces and the helpers, in seconds
#   screen  the programs on a pseudo-terminal read by libvterm
#   host    a real terminal: GNU screen, tmux, Emacs, the Linux console in QEMU
#   wine    the Windows programs under Wine
foreach(test IN LISTS unit_tests_TESTS platform_tests_TESTS helper_tests_TESTS cursor_request_tests_TESTS)
  set_tests_properties("${test}" PROPERTIES LABELS unit)
endforeach()
foreach(test IN LISTS screen_tests_TESTS pacing_tests_TESTS linux_console_tests_TESTS)
  set(needs)
  if(test MATCHES "Latin_1")
    list(APPEND needs latin1)          # the Latin-1 locale made for the tests
  endif()
  if(test MATCHES "/wine(_|$| )" OR test MATCHES "^Windows/ConsoleProbe[.].*_pty")
    list(APPEND needs wine)            # the Wine prefix for the pseudo-terminal
  endif()
  if(test MATCHES "/(cmake|pkg_config)_" OR test MATCHES "^InstalledExamples[.]" OR test MATCHES "_installed( |$)" OR test MATCHES "^Cajas[.]")
    list(APPEND needs installed)       # the library installed, the programs built against it
  endif()
  if(test MATCHES "/wine_win(32|64)_" OR test MATCHES "^Windows/ConsoleProbe[.].*/win(32|64)_")
    list(APPEND needs installed_windows)  # the programs built against the development zips
  endif()
  if(test MATCHES "^Windows/ConsoleProbe[.].*_window")
    list(APPEND needs wine_window)     # the one for Wine's console window
  endif()
  if(needs)
    set_tests_properties("${test}" PROPERTIES FIXTURES_REQUIRED "${needs}")
  endif()
  # The test checks that it has each set-up it uses (screen::given).
  list(JOIN needs "," given)
  set_tests_properties("${test}" PROPERTIES ENVIRONMENT "CONSOLE_SET_UPS=${given}")
  if(test MATCHES "/wine(_|$| )" OR test MATCHES "^Windows/")
    set_tests_properties("${test}" PROPERTIES LABELS wine)
  elseif(test MATCHES "^(Hosts|Cases)/")
    set_tests_properties("${test}" PROPERTIES LABELS host)
  else()
    set_tests_properties("${test}" PROPERTIES LABELS screen)
  endif()
endforeach()
