# Fuzz/Configure: configures the libFuzzer build (VANTALINE_FUZZ=ON) afresh in BINARY_DIR and asks
# the build tool, without building, what building every fuzz target would take. A file the build
# cannot find, a library target that is gone or an error in the fuzz build's own CMake code fails
# it here, in the normal tests, and not first in scripts/fuzz. It runs with the normal build's
# compiler (clang is only needed to build the targets), so it takes a few seconds.
#   cmake -D SOURCE_DIR=... -D BINARY_DIR=... -D GENERATOR=... -D MAKE_PROGRAM=...
#         -D C_COMPILER=... -D CXX_COMPILER=... -P CheckConfigure.cmake
foreach(var SOURCE_DIR BINARY_DIR GENERATOR MAKE_PROGRAM C_COMPILER CXX_COMPILER)
  if(NOT ${var})
    message(FATAL_ERROR "CheckConfigure.cmake needs -D ${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${BINARY_DIR})
set(args -S ${SOURCE_DIR} -B ${BINARY_DIR} -G ${GENERATOR} -DVANTALINE_FUZZ=ON
    -DVANTALINE_FUZZ_CONFIGURE_CHECK=ON -DVANTALINE_BUILD_TESTS=OFF -DVANTALINE_BUILD_BENCH=OFF
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
list(APPEND args -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
execute_process(COMMAND ${CMAKE_COMMAND} ${args} RESULT_VARIABLE result OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The fuzz build does not configure:\n${out}")
endif()

# The fuzz build lists its libFuzzer targets (fuzz-targets.txt, written by fuzz_collect_targets);
# building the fuzzers target must link each of them. Ninja answers that from its build graph
# without building anything (other generators get the configure alone).
if(NOT GENERATOR MATCHES "Ninja")
  message(STATUS "The fuzz build configures (${GENERATOR}: targets not planned)")
  return()
endif()
execute_process(COMMAND ${MAKE_PROGRAM} -C ${BINARY_DIR} -t commands fuzzers
                RESULT_VARIABLE result OUTPUT_VARIABLE plan ERROR_VARIABLE plan)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The fuzz targets cannot be planned as configured:\n${plan}")
endif()
file(STRINGS ${BINARY_DIR}/fuzz/fuzz-targets.txt targets)
list(LENGTH targets count)
if(count EQUAL 0)
  message(FATAL_ERROR "The fuzz build lists no targets")
endif()
foreach(target IN LISTS targets)
  string(FIND "${plan}" "-o fuzz/${target} " at)
  if(at EQUAL -1)
    message(FATAL_ERROR "Building the fuzzers target does not link ${target}:\n${plan}")
  endif()
endforeach()
message(STATUS "The fuzz build configures: ${count} targets")
