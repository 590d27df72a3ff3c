# vantaline_sources(VAR DIR...): the .cpp files of the given folders (not their tests/).
function(vantaline_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# vantaline_test(NAME SOURCES... LIBS ... [FIXTURES DIR]): one gtest executable per component,
# discovered by CTest. FIXTURES links DIR as "fixtures" beside the program, where
# platform::testing::fixturesFolder() finds it.
function(vantaline_test name)
  cmake_parse_arguments(T "" "FIXTURES" "SOURCES;LIBS" ${ARGN})
  if(NOT VANTALINE_BUILD_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vantaline_testmain GTest::gmock vantaline_warnings)
  if(T_FIXTURES)
    file(CREATE_LINK ${T_FIXTURES} ${CMAKE_CURRENT_BINARY_DIR}/fixtures SYMBOLIC)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
