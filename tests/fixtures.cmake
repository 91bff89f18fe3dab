# Read by CTest after the test lists that gtest_discover_tests found: each
# test requires only the set-up it uses, named by what its name says it
# runs, so that running one test runs no other set-up.
foreach(test IN LISTS screen_tests_TESTS pacing_tests_TESTS)
  set(needs)
  if(test MATCHES "Latin_1")
    list(APPEND needs latin1)          # the Latin-1 locale made for the tests
  endif()
  if(test MATCHES "/wine(_|$| )" OR test MATCHES "^Windows/ConsoleProbe[.].*_pty")
    list(APPEND needs wine)            # the Wine prefix for the pseudo-terminal
  endif()
  if(test MATCHES "^Windows/ConsoleProbe[.].*_window")
    list(APPEND needs wine_window)     # the one for Wine's console window
  endif()
  if(needs)
    set_tests_properties("${test}" PROPERTIES FIXTURES_REQUIRED "${needs}")
  endif()
endforeach()
