# kes_add_suite_tests(target): registers the test program's suites with CTest, several to an entry,
# listed anew every time the program is linked (see ListSuiteTests.cmake).
set(KES_SUITE_TIMEOUT 900 CACHE STRING "Seconds a CTest entry (a group of suites) may run before CTest stops it")
# Sixteen suites an entry make about thirty entries, enough for CTest to share them out evenly over
# the cores, and their starts cost a few seconds in all.
set(KES_SUITES_PER_ENTRY 16 CACHE STRING "Test suites run by one CTest entry, in one process")

function(kes_add_suite_tests target)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D PROGRAM=${target} -D "EXE=$<TARGET_FILE:${target}>"
            -D "OUT=${list_file}" -D TIMEOUT=${KES_SUITE_TIMEOUT}
            -D SUITES_PER_ENTRY=${KES_SUITES_PER_ENTRY}
            -D "LONG_TESTS=${CMAKE_SOURCE_DIR}/tests/cmake/LongTests.txt"
            -P "${CMAKE_SOURCE_DIR}/tests/cmake/ListSuiteTests.cmake"
    BYPRODUCTS "${list_file}"
    VERBATIM)
  # A program that has not been built yet shows up as one failing entry rather than silently
  # running nothing.
  file(WRITE "${include_file}"
    "if(EXISTS \"${list_file}\")\n"
    "  include(\"${list_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
