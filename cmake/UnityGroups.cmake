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

# KES_UNITY=OFF compiles every file of every target on its own, as the release build does
# with their libraries and program.
option(KES_UNITY "Compile the test build's libraries and test programs in batches" ON)
# Outside the sanitizer build the test programs' files are shared out by another hash, so that a
# file that leans on a header one of its batch neighbours included meets other neighbours there and
# fails in one of the two builds.
if(KES_SANITIZE)
  set(KES_UNITY_SALT "")
else()
  set(KES_UNITY_SALT "second grouping:")
endif()
function(kes_unity_groups target batches)
  cmake_parse_arguments(U "ANY_FILE" "" "" ${ARGN})
  if(NOT KES_UNITY)
    return()
  endif()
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
    string(MD5 hash "${KES_UNITY_SALT}${path}")
    string(SUBSTRING "${hash}" 0 6 head)
    math(EXPR batch "0x${head} % ${batches}")
    set_source_files_properties("${file}" PROPERTIES UNITY_GROUP "${target}_${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A class with a member of a file-local type is then no longer in the compiler's main file, which
  # is all GCC's warning is about.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# kes_unity_folders(target files_per_batch): the libraries' form. Every .cpp file joins a batch
# with files of its own folder only: a folder is one subsystem, whose files may share its internal
# namespace (`using namespace gen4;`), and names that are distinct inside a folder never meet those
# of another. A folder of n files is shared out to ceil(n / files_per_batch) batches by the hash of
# each file's path, as above.
#
# So a library file keeps its file-local names (anonymous namespace, statics, macros) distinct from
# those of the other files of its folder: its helpers go into a namespace named after the file
# (GraphTableCheck.cpp: graph_table_check), or carry a name that says what they are, and a macro
# it defines is undefined at its end. A file that cannot follow the rule is left out of the batches
# (SKIP_UNITY_BUILD_INCLUSION) with a comment saying why, beside the call.
function(kes_unity_folders target files_per_batch)
  if(NOT KES_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set(folders "")
  foreach(file IN LISTS sources)
    get_filename_component(folder "${file}" DIRECTORY)
    list(APPEND folders "${folder}")
    string(MD5 key "${folder}")
    math(EXPR count_${key} "${count_${key}} + 1")
  endforeach()
  foreach(file IN LISTS sources)
    get_filename_component(folder "${file}" DIRECTORY)
    string(MD5 key "${folder}")
    math(EXPR batches "(${count_${key}} + ${files_per_batch} - 1) / ${files_per_batch}")
    file(RELATIVE_PATH path "${CMAKE_SOURCE_DIR}" "${file}")
    file(RELATIVE_PATH folder_path "${CMAKE_SOURCE_DIR}" "${folder}")
    string(MD5 hash "${path}")
    string(SUBSTRING "${hash}" 0 6 head)
    math(EXPR batch "0x${head} % ${batches}")
    string(MAKE_C_IDENTIFIER "${folder_path}" folder_id)
    set_source_files_properties("${file}" PROPERTIES UNITY_GROUP "${target}_${folder_id}_${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A class with a member of a file-local type is then no longer in the compiler's main file, which
  # is all GCC's warning is about.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
