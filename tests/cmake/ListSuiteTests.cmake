# Run after a test program is linked: lists its tests and writes its CTest entries, each running up
# to SUITES_PER_ENTRY suites in one process. Starting a sanitizer-built program costs about a quarter
# of a second, more than most suites take, and one entry per suite spent half of the tests' wall
# time on starts. A failure still names its test in the log, a crash shows the test it stopped in,
# and every entry carries its suites' names as labels: `ctest -L Suite` runs the entry holding it.
#
# Inputs (-D): PROGRAM (the test program's name), EXE (its path), OUT (the CTest file to write),
# TIMEOUT (seconds per entry), SUITES_PER_ENTRY.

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
list(LENGTH suites count)
set(first 0)
set(entry 1)
while(first LESS count)
  list(SUBLIST suites ${first} ${SUITES_PER_ENTRY} group)
  math(EXPR first "${first} + ${SUITES_PER_ENTRY}")
  string(REPLACE ";" ".*:" filter "${group}")
  string(JOIN ";" labels ${PROGRAM} ${group})
  # Two digits keep the entries of a program in order in CTest's listing.
  string(LENGTH "${entry}" digits)
  if(digits EQUAL 1)
    set(entry "0${entry}")
  endif()
  set(name "${PROGRAM}.${entry}")
  string(APPEND content
    "add_test([==[${name}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${labels}]==] TIMEOUT ${TIMEOUT}"
    " ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
  math(EXPR entry "${entry} + 1")
endwhile()
# Written whole and then renamed, so an interrupted build never leaves half a list behind.
file(WRITE "${OUT}.new" "${content}")
file(RENAME "${OUT}.new" "${OUT}")
