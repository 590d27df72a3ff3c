# vantaline_sources(VAR DIR...): the .cpp files of the given folders (not their tests/).
function(vantaline_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# vantaline_unity(TARGET [BATCH n] [BYTES b] [FIRST header]): compiles the target's .cpp files in batches of at
# most n files (VANTALINE_UNITY_BATCH when not given) and at most b bytes of source
# (VANTALINE_UNITY_BYTES when not given; a compile's memory grows with the code it holds, so a
# batch of large files closes early), each batch one generated source that includes its files by a
# path relative to itself (so the compiler cache hits from any checkout). Files sorted by path, so
# a batch holds neighbours. A file with the source property VANTALINE_NO_UNITY is compiled alone.
# FIRST names a header every batch includes before its files (a test program's GoogleTest, which a
# file's using-directives must not come before, wherever the file falls in a batch).
# File-local names (anonymous namespaces, static functions) must be unique within a target.
function(vantaline_unity target)
  cmake_parse_arguments(U "" "BATCH;BYTES;FIRST" "" ${ARGN})
  if(NOT VANTALINE_UNITY)
    return()
  endif()
  if(NOT U_BATCH)
    set(U_BATCH ${VANTALINE_UNITY_BATCH})
  endif()
  if(NOT U_BYTES)
    set(U_BYTES ${VANTALINE_UNITY_BYTES})
  endif()
  get_target_property(sources ${target} SOURCES)
  set(batchable)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(abs ${src} ABSOLUTE)
    get_source_file_property(alone ${abs} VANTALINE_NO_UNITY)
    if(NOT alone)
      list(APPEND batchable ${abs})
    endif()
  endforeach()
  list(LENGTH batchable count)
  if(count LESS 2)
    return()
  endif()
  list(SORT batchable)

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
  set(start "")
  if(U_FIRST)
    set(start "#include <${U_FIRST}>\n")
  endif()
  set(index 0)
  set(inBatch 0)
  set(bytes 0)
  set(content "${start}")
  set(generated)
  foreach(src IN LISTS batchable)
    file(SIZE ${src} size)
    math(EXPR after "${bytes} + ${size}")
    if(inBatch GREATER 0 AND after GREATER U_BYTES)
      file(CONFIGURE OUTPUT ${dir}/unity_${index}.cpp CONTENT "${content}")
      list(APPEND generated ${dir}/unity_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(inBatch 0)
      set(bytes 0)
      set(content "${start}")
    endif()
    file(RELATIVE_PATH rel ${dir} ${src})
    string(APPEND content "#include \"${rel}\"\n")
    math(EXPR inBatch "${inBatch} + 1")
    math(EXPR bytes "${bytes} + ${size}")
    if(inBatch EQUAL U_BATCH)
      file(CONFIGURE OUTPUT ${dir}/unity_${index}.cpp CONTENT "${content}")
      list(APPEND generated ${dir}/unity_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(inBatch 0)
      set(bytes 0)
      set(content "${start}")
    endif()
  endforeach()
  if(inBatch GREATER 0)
    file(CONFIGURE OUTPUT ${dir}/unity_${index}.cpp CONTENT "${content}")
    list(APPEND generated ${dir}/unity_${index}.cpp)
  endif()
  set_source_files_properties(${batchable} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${generated})
endfunction()

# vantaline_test(NAME SOURCES... LIBS ... [FIXTURES DIR] [UNITY_BYTES b]): one gtest executable per
# component; its unity batches hold at most b bytes of source (VANTALINE_TEST_UNITY_BYTES when not
# given: a program whose files include much of the tree sets a smaller budget).
# CTest runs it once per group of VANTALINE_TEST_SUITES_PER_RUN suites (`ctest -R <Suite>` selects
# the group that holds a suite) and each table of parameterised cases in shards of at most
# VANTALINE_TEST_TABLE_CASES_PER_RUN cases; the suites are listed when the program is linked. FIXTURES links DIR as "fixtures" beside the program, where
# platform::testing::fixturesFolder() finds it.
function(vantaline_test name)
  cmake_parse_arguments(T "" "FIXTURES;UNITY_BYTES" "SOURCES;LIBS;SOLO" ${ARGN})
  if(NOT VANTALINE_BUILD_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vantaline_testmain GTest::gmock vantaline_warnings)
  if(VANTALINE_TEST_OPTIMIZATION AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${name} PRIVATE ${VANTALINE_TEST_OPTIMIZATION})
  endif()
  if(NOT T_UNITY_BYTES)
    set(T_UNITY_BYTES ${VANTALINE_TEST_UNITY_BYTES})
  endif()
  vantaline_unity(${name} BATCH ${VANTALINE_TEST_UNITY_BATCH} BYTES ${T_UNITY_BYTES} FIRST gmock/gmock.h)
  if(T_FIXTURES)
    file(CREATE_LINK ${T_FIXTURES} ${CMAKE_CURRENT_BINARY_DIR}/fixtures SYMBOLIC)
  endif()

  # A group of suites gets 5 minutes and a suite that runs on its own (the screen crawl) 15; under a
  # sanitizer, which slows them many times over, 30 minutes and two hours (under ThreadSanitizer the
  # crawl took about 30 minutes with three processes on a busy machine, against about 2.5 without,
  # and the group holding the day-by-day road tests about 6 minutes, against 1).
  if(VANTALINE_SANITIZE)
    set(group_timeout 1800)
    set(solo_timeout 7200)
  else()
    set(group_timeout 300)
    set(solo_timeout 900)
  endif()
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_PROGRAM=$<TARGET_FILE:${name}> -D TEST_NAME=${name}
            -D CTEST_FILE=${ctest_file} -D WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} -D TIMEOUT=${group_timeout}
            -D SUITES_PER_TEST=${VANTALINE_TEST_SUITES_PER_RUN}
            -D CASES_PER_SHARD=${VANTALINE_TEST_TABLE_CASES_PER_RUN}
            -D "SOLO_SUITES=${T_SOLO}" -D SOLO_TIMEOUT=${solo_timeout}
            -P ${PROJECT_SOURCE_DIR}/cmake/VantalineTestSuites.cmake
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${ctest_file}\")\n"
    "  include(\"${ctest_file}\")\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# vantaline_include_root(TARGET NAME): gives TARGET a public include root from which "NAME/..."
# resolves to the source folder NAME and nothing else of the tree resolves, so a component that
# includes what it does not link fails to compile. The root is a folder in the build tree holding
# one link to the source folder.
function(vantaline_include_root target name)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${name})
  if(NOT EXISTS ${root}/${name})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${name} ${root}/${name} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
