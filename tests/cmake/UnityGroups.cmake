# kes_unity_groups(target batches): compiles the target's test files in the given number of
# batches, each batch one compiler run. A test file costs about two seconds before its first line
# (the precompiled standard and GoogleTest headers are loaded anew for every file), more than most
# test files take themselves; a batch pays that once.
#
# A file joins a batch only when it keeps all its names in a namespace named after the file
# (FooBarTest.cpp: namespace foo_bar_test), so that nothing of it meets the other files of its
# batch; any other file is compiled on its own. A file's batch is fixed by a hash of its path:
# adding or removing a file never moves the others.
function(kes_unity_groups target batches)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  foreach(file IN LISTS sources)
    get_filename_component(stem "${file}" NAME_WE)
    string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" own_namespace "${stem}")
    string(TOLOWER "${own_namespace}" own_namespace)
    file(STRINGS "${file}" opening REGEX "^namespace ${own_namespace} {" LIMIT_COUNT 1)
    if(NOT opening)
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
