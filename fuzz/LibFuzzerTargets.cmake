# The libFuzzer build (VANTALINE_FUZZ=ON, from fuzz/CMakeLists.txt). It builds the product's own
# libraries with coverage and AddressSanitizer (the ECG kit with the undefined-behaviour checks as
# well) and links each harness against them as the replay programs are linked, so the libraries
# decide which files the fuzzers read. Use a build folder of its own; scripts/fuzz does all this:
#   CC=clang-16 CXX=clang++-16 cmake -S . -B build-fuzz -G Ninja -DVANTALINE_FUZZ=ON
#   cmake --build build-fuzz --target fuzzers          (or one target: fuzz_JKWReader)
#   ./build-fuzz/fuzz/fuzz_BloodPressureMeasurementAnalyzer -max_total_time=60
# Fuzz/Configure in the normal tests configures this build with the normal compiler
# (VANTALINE_FUZZ_CONFIGURE_CHECK=ON), which only a check may do: nothing here builds without clang.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND NOT VANTALINE_FUZZ_CONFIGURE_CHECK)
  message(FATAL_ERROR "The fuzz targets need clang: configure with CC=clang-16 CXX=clang++-16")
endif()

# The ECG kit's hot numeric loops go without coverage (see EcgHotLoops.ignorelist). Neither the
# build nor the compiler cache reads the list's content by itself: its hash goes on the command
# line (an edit reconfigures and recompiles), and the cache is told to hash the file.
set(FUZZ_IGNORELIST ${CMAKE_CURRENT_SOURCE_DIR}/EcgHotLoops.ignorelist)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FUZZ_IGNORELIST})
file(MD5 ${FUZZ_IGNORELIST} FUZZ_IGNORELIST_HASH)
set(FUZZ_ECG_OPTIONS -fsanitize-coverage-ignorelist=${FUZZ_IGNORELIST}
    -DVANTALINE_FUZZ_IGNORELIST_HASH=${FUZZ_IGNORELIST_HASH})
function(fuzz_cache_ignorelist target)
  get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
  if(NOT launcher)
    set(launcher ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  if(launcher)
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
                 CCACHE_EXTRAFILES=${FUZZ_IGNORELIST} ${launcher})
  endif()
endfunction()

# fuzz_instrument(TARGET SANITIZERS [OPTIONS...]): the product's library TARGET compiled with
# coverage for libFuzzer and the given sanitizers; whatever links it links their run-times.
function(fuzz_instrument target sanitizers)
  fuzz_check_libraries(fuzz_instrument ${target})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,${sanitizers}
                         -fno-sanitize-recover=undefined -fno-omit-frame-pointer ${ARGN})
  target_link_options(${target} INTERFACE -fsanitize=${sanitizers})
endfunction()

# The libraries the harnesses read, and what links them (the app's core links the ECG kit).
fuzz_instrument(platform address)
fuzz_instrument(VelmoCommunicationLib address)
fuzz_instrument(sonolink address)
fuzz_instrument(RitmovaKitLite address,undefined ${FUZZ_ECG_OPTIONS})
fuzz_cache_ignorelist(RitmovaKitLite)
fuzz_instrument(VantalineCore address)

function(fuzz_harness name)
  cmake_parse_arguments(H "UNDEFINED" "SOURCE" "LIBS;INCLUDES;SELECT" ${ARGN})
  fuzz_check_libraries(${name} ${H_LIBS})
  set(sanitizers fuzzer,address)
  set(options)
  if(H_UNDEFINED)
    set(sanitizers fuzzer,address,undefined)
    set(options -fno-sanitize-recover=undefined ${FUZZ_ECG_OPTIONS})
  endif()
  set(macro)
  set(targets fuzz_${name})
  if(H_SELECT)
    list(POP_FRONT H_SELECT macro)
    list(TRANSFORM H_SELECT PREPEND fuzz_ OUTPUT_VARIABLE targets)
  endif()
  foreach(target IN LISTS targets)
    add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${H_SOURCE})
    if(macro)
      string(REGEX REPLACE "^fuzz_" "" choice ${target})
      target_compile_definitions(${target} PRIVATE ${macro}=${choice})
    endif()
    target_compile_options(${target} PRIVATE -fsanitize=${sanitizers} -fno-omit-frame-pointer
                           ${options})
    target_link_options(${target} PRIVATE -fsanitize=${sanitizers})
    target_link_libraries(${target} PRIVATE ${H_LIBS} vantaline_warnings)
    target_include_directories(${target} PRIVATE ${H_INCLUDES})
    if(H_UNDEFINED)
      fuzz_cache_ignorelist(${target})
    endif()
  endforeach()
endfunction()

# Every libFuzzer target, for scripts/fuzz (cmake --build build-fuzz --target fuzzers), and their
# names in fuzz-targets.txt (read by Fuzz/Configure).
function(fuzz_collect_targets)
  add_custom_target(fuzzers)
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  list(FILTER targets INCLUDE REGEX "^fuzz_")
  foreach(target IN LISTS targets)
    add_dependencies(fuzzers ${target})
  endforeach()
  list(JOIN targets "\n" names)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fuzz-targets.txt CONTENT "${names}\n")
endfunction()
