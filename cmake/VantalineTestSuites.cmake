# Run after a test program is linked: lists its GoogleTest suites and writes a CTest file with one
# test per suite (`<program> --gtest_filter=<Suite>.*`), so CTest starts the program once per suite
# instead of once per test, and `ctest -R <Suite>` still selects a suite.
# Inputs: TEST_PROGRAM, TEST_NAME (the program's target name), CTEST_FILE, WORKING_DIR, TIMEOUT.
execute_process(
  COMMAND "${TEST_PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_PROGRAM} failed (${result}):\n${listing}")
endif()

set(script "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends with a dot (a comment may follow for typed and
  # parameterised suites); test lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([==[${suite}]==] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
      " TIMEOUT ${TIMEOUT} LABELS [==[${TEST_NAME}]==])\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
