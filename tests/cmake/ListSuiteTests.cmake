# Run after a test program is linked: lists its tests and writes one CTest entry per suite, so a
# suite's tests share one process (a start costs more than most tests) while a failure or a crash
# still points at its suite, and the log names the test.
#
# Inputs (-D): PROGRAM (the test program's name), EXE (its path), OUT (the CTest file to write),
# TIMEOUT (seconds per suite).

# Every test is listed whatever GTEST_FILTER the build's shell holds; a program that hangs while
# listing fails the build instead of holding it.
execute_process(
  COMMAND "${EXE}" --gtest_list_tests --gtest_filter=*
  TIMEOUT 60
  RESULT_VARIABLE result
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "${PROGRAM} could not list its tests (exit ${result}):\n${errors}")
endif()

# Suite lines start in column 0 and end with '.', perhaps followed by "  # TypeParam = ...".
# Brackets (in a parameter's text, say) would group list items, and suite names hold none.
string(REPLACE "[" "_" listing "${listing}")
string(REPLACE "]" "_" listing "${listing}")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)

set(content "# Written by tests/cmake/ListSuiteTests.cmake after ${PROGRAM} was built.\n")
foreach(suite IN LISTS suites)
  string(APPEND content
    "add_test([==[${suite}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES LABELS ${PROGRAM} TIMEOUT ${TIMEOUT}"
    " ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
endforeach()
# Written whole and then renamed, so an interrupted build never leaves half a list behind.
file(WRITE "${OUT}.new" "${content}")
file(RENAME "${OUT}.new" "${OUT}")
