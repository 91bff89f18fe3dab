# Read by CTest after the test lists that gtest_discover_tests found. Each
# test requires only the set-ups it declares (tests/screen/set_ups.h),
# which its binary lists when started with --set-ups, so that running one
# test runs no other set-up; the test names them in CONSOLE_SET_UPS, and
# fails where it uses one it did not declare. And each gets a label for
# what it runs on:
#   unit    tables over the pure pieces and the helpers, in seconds
#   screen  the programs on a pseudo-terminal read by libvterm
#   host    a real terminal: GNU screen, tmux, Emacs, the Linux console in QEMU
#   wine    the Windows programs under Wine
# SET_UP_BINARIES, the binaries whose tests may declare set-ups, comes from
# the file that includes this one.
foreach(test IN LISTS unit_tests_TESTS platform_tests_TESTS helper_tests_TESTS cursor_request_tests_TESTS)
  set_tests_properties("${test}" PROPERTIES LABELS unit)
endforeach()
foreach(binary IN LISTS SET_UP_BINARIES)
  if(EXISTS "${binary}")
    execute_process(COMMAND "${binary}" --set-ups OUTPUT_VARIABLE listed RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${binary} --set-ups failed: ${failed}")
    endif()
    string(REPLACE "\n" ";" lines "${listed}")
    foreach(line IN LISTS lines)
      if(line MATCHES "^([^\t]+)\t(.+)$")
        string(REPLACE "," ";" "needs_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
      endif()
    endforeach()
  endif()
endforeach()
foreach(test IN LISTS screen_tests_TESTS pacing_tests_TESTS linux_console_tests_TESTS)
  # The name as gtest lists it, without the parameter that CTest may add.
  string(REGEX REPLACE "  # GetParam\\(\\) = .*$" "" listed_as "${test}")
  set(needs "${needs_${listed_as}}")
  if(needs)
    set_tests_properties("${test}" PROPERTIES FIXTURES_REQUIRED "${needs}")
  endif()
  list(JOIN needs "," made)
  set_tests_properties("${test}" PROPERTIES ENVIRONMENT "CONSOLE_SET_UPS=${made}")
  if(needs MATCHES "wine|installed_windows")
    set_tests_properties("${test}" PROPERTIES LABELS wine)
  elseif(test MATCHES "^(Hosts|Cases)/")
    set_tests_properties("${test}" PROPERTIES LABELS host)
  else()
    set_tests_properties("${test}" PROPERTIES LABELS screen)
  endif()
endforeach()
