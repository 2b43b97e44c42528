# kes_unity_groups(target batches [ANY_FILE]): compiles the target's .cpp files in the given number
# of batches, each batch one compiler run. In the sanitizer build a file costs about two seconds
# before its first line (the precompiled standard, GoogleTest or Qt headers are loaded anew for
# every file), more than most files take themselves; a batch pays that once.
#
# A test file joins a batch only when it keeps all its names in a namespace named after the file
# (FooBarTest.cpp: namespace foo_bar_test), so that nothing of it meets the other files of its
# batch; any other test file is compiled on its own. ANY_FILE batches every file (a library whose
# file-local names are all distinct). A file's batch is fixed by a hash of its path: adding or
# removing a file never moves the others.
function(kes_unity_groups target batches)
  cmake_parse_arguments(U "ANY_FILE" "" "" ${ARGN})
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  foreach(file IN LISTS sources)
    get_filename_component(stem "${file}" NAME_WE)
    string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" own_namespace "${stem}")
    string(TOLOWER "${own_namespace}" own_namespace)
    file(STRINGS "${file}" opening REGEX "^namespace ${own_namespace} {" LIMIT_COUNT 1)
    if(NOT opening AND NOT U_ANY_FILE)
      continue()
    endif()
    file(RELATIVE_PATH path "${CMAKE_SOURCE_DIR}" "${file}")
    string(MD5 hash "${path}")
    string(SUBSTRING "${hash}" 0 6 head)
    math(EXPR batch "0x${head} % ${batches}")
    set_source_files_properties("${file}" PROPERTIES UNITY_GROUP "${target}_${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
