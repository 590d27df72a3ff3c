# Run after a test program is linked: lists its GoogleTest suites and writes a CTest file with one
# test per group of up to SUITES_PER_TEST suites, in the program's order
# (`<program> --gtest_filter=A.*:B.*:...`), so CTest starts each program a few times rather than
# once per test or per suite (each start loads the program and its libraries). A test is named
# `<program>[<n>] <Suite> <Suite> ...`, so `ctest -R <Suite>` selects the test that runs the suite,
# and a failure prints the program's output with the failing tests named.
# A suite named in SOLO_SUITES (one that runs for minutes, like the screen crawl) is a test of its
# own with SOLO_TIMEOUT, so the suites around it neither wait for it nor share its time limit; its
# cost makes CTest start it first even before it has timings of its own (a fresh build), so the
# other tests run beside it rather than after it.
# A table (a suite instantiated from a list of parameters or types: its name holds a slash) starts
# whole apps case by case, over many counts, days or devices, and runs for a minute or more; it is
# never grouped with other suites but runs in shards of at most CASES_PER_SHARD of its cases
# (GoogleTest's sharding: the shard k of n runs every n-th case from the k-th), named
# `<program>[<n>] <Suite> <k>/<n>`, so no test of the run holds several slow tables and
# their time spreads over the cores.
# Inputs: TEST_PROGRAM, TEST_NAME (the program's target name), CTEST_FILE, WORKING_DIR, TIMEOUT,
# SUITES_PER_TEST, CASES_PER_SHARD, SOLO_SUITES, SOLO_TIMEOUT.
execute_process(
  COMMAND "${TEST_PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_PROGRAM} failed (${result}):\n${listing}")
endif()

set(suites "")
set(tables "")
set(current "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends with a dot (a comment may follow for typed and
  # parameterised suites); test lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(current "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${current}" key)
    set(cases_${key} 0)
    if(current MATCHES "/")
      list(APPEND tables "${current}")
    else()
      list(APPEND suites "${current}")
    endif()
  elseif(current AND line MATCHES "^  [^ ]")
    math(EXPR cases_${key} "${cases_${key}} + 1")
  endif()
endforeach()

set(script "")
set(index 0)
foreach(suite IN LISTS SOLO_SUITES)
  list(FIND suites "${suite}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${TEST_PROGRAM} has no suite ${suite} to run on its own")
  endif()
  list(REMOVE_ITEM suites "${suite}")
  math(EXPR index "${index} + 1")
  set(name "${TEST_NAME}[${index}] ${suite}")
  string(APPEND script
    "add_test([==[${name}]==] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
    " TIMEOUT ${SOLO_TIMEOUT} COST 100000 LABELS [==[${TEST_NAME}]==])\n")
endforeach()
list(LENGTH suites count)
while(count GREATER 0)
  math(EXPR index "${index} + 1")
  set(group "")
  set(filter "")
  set(taken 0)
  while(count GREATER 0 AND taken LESS SUITES_PER_TEST)
    list(POP_FRONT suites suite)
    string(APPEND group " ${suite}")
    if(filter)
      string(APPEND filter ":")
    endif()
    string(APPEND filter "${suite}.*")
    math(EXPR taken "${taken} + 1")
    math(EXPR count "${count} - 1")
  endwhile()
  set(name "${TEST_NAME}[${index}]${group}")
  string(APPEND script
    "add_test([==[${name}]==] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
    " TIMEOUT ${TIMEOUT} LABELS [==[${TEST_NAME}]==])\n")
endwhile()
foreach(table IN LISTS tables)
  string(MAKE_C_IDENTIFIER "${table}" key)
  set(cases ${cases_${key}})
  math(EXPR shards "(${cases} + ${CASES_PER_SHARD} - 1) / ${CASES_PER_SHARD}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  set(shard 0)
  while(shard LESS shards)
    math(EXPR index "${index} + 1")
    math(EXPR shown "${shard} + 1")
    set(name "${TEST_NAME}[${index}] ${table} ${shown}/${shards}")
    string(APPEND script
      "add_test([==[${name}]==] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${table}.*]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
      " ENVIRONMENT [==[GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}]==]"
      " TIMEOUT ${TIMEOUT} COST ${cases} LABELS [==[${TEST_NAME}]==])\n")
    math(EXPR shard "${shard} + 1")
  endwhile()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
