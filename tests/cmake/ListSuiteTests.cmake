# Run after a test program is linked: lists its tests and writes its CTest entries, each running up
# to SUITES_PER_ENTRY suites in one process. Starting a sanitizer-built program costs about a quarter
# of a second, more than most suites take, and one entry per suite spent half of the tests' wall
# time on starts. A failure still names its test in the log, a crash shows the test it stopped in,
# and every entry carries its suites' names as labels: `ctest -L Suite` runs the entry holding it.
#
# The tests named in LONG_TESTS (slowest first) each run as an entry of their own, which CTest
# starts first (by its COST); their groups leave them out.
#
# Inputs (-D): PROGRAM (the test program's name), EXE (its path), OUT (the CTest file to write),
# TIMEOUT (seconds per entry), SUITES_PER_ENTRY, LONG_TESTS (the list's file).

# Run with cmake -P: the script names the policies it relies on (IN_LIST).
cmake_minimum_required(VERSION 3.25)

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
set(tests "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
  elseif(line MATCHES "^  ([^ ]+)" AND suite)
    list(APPEND tests "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)

# The long tests this program holds, slowest first.
set(long_tests "")
if(LONG_TESTS AND EXISTS "${LONG_TESTS}")
  file(STRINGS "${LONG_TESTS}" listed REGEX "^[^#]")
  string(REPLACE "[" "_" listed "${listed}")
  string(REPLACE "]" "_" listed "${listed}")
  foreach(name IN LISTS listed)
    string(STRIP "${name}" name)
    if(name IN_LIST tests)
      list(APPEND long_tests "${name}")
    endif()
  endforeach()
endif()

set(content "# Written by tests/cmake/ListSuiteTests.cmake after ${PROGRAM} was built.\n")
# add_entry(name filter labels cost): one CTest entry running the filter's tests in one process.
macro(add_entry entry_name entry_filter entry_labels entry_cost)
  string(APPEND content
    "add_test([==[${entry_name}]==] [==[${EXE}]==] [==[--gtest_filter=${entry_filter}]==])\n"
    "set_tests_properties([==[${entry_name}]==] PROPERTIES LABELS [==[${entry_labels}]==] TIMEOUT ${TIMEOUT}"
    " COST ${entry_cost} ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
endmacro()

# Two digits keep the entries of a program in order in CTest's listing.
function(two_digits number out)
  if(number LESS 10)
    set(number "0${number}")
  endif()
  set(${out} "${number}" PARENT_SCOPE)
endfunction()

list(LENGTH long_tests long_count)
set(rank 0)
foreach(name IN LISTS long_tests)
  math(EXPR rank "${rank} + 1")
  math(EXPR cost "1000 + ${long_count} - ${rank}")
  string(REGEX REPLACE "\\.[^.]*$" "" long_suite "${name}")
  two_digits(${rank} number)
  add_entry("${PROGRAM}.long${number}" "${name}" "${PROGRAM};${long_suite}" ${cost})
endforeach()

list(LENGTH suites count)
set(first 0)
set(entry 1)
while(first LESS count)
  list(SUBLIST suites ${first} ${SUITES_PER_ENTRY} group)
  math(EXPR first "${first} + ${SUITES_PER_ENTRY}")
  string(REPLACE ";" ".*:" filter "${group}")
  set(filter "${filter}.*")
  set(left_out "")
  foreach(name IN LISTS long_tests)
    string(REGEX REPLACE "\\.[^.]*$" "" long_suite "${name}")
    if(long_suite IN_LIST group)
      list(APPEND left_out "${name}")
    endif()
  endforeach()
  if(left_out)
    string(JOIN ":" left_out ${left_out})
    set(filter "${filter}-${left_out}")
  endif()
  string(JOIN ";" labels ${PROGRAM} ${group})
  two_digits(${entry} number)
  add_entry("${PROGRAM}.${number}" "${filter}" "${labels}" 0)
  math(EXPR entry "${entry} + 1")
endwhile()
# Written whole and then renamed, so an interrupted build never leaves half a list behind.
file(WRITE "${OUT}.new" "${content}")
file(RENAME "${OUT}.new" "${OUT}")
