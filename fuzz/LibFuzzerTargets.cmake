# libFuzzer targets for the standard-profile value parsers of VelmoCommunicationLib: one executable
# per parser, each feeding arbitrary bytes to it under AddressSanitizer and checking what it
# returns. Built when the top level turns VANTALINE_FUZZ on (fuzz/CMakeLists.txt); needs clang:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVANTALINE_FUZZ=ON
#   cmake --build build-fuzz --target stp_fuzzers
#   ./build-fuzz/fuzz/fuzz_BloodPressureMeasurementAnalyzer -max_total_time=60
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "The fuzz targets need clang: configure with CC=clang CXX=clang++")
endif()

set(COMM_DIR ${CMAKE_SOURCE_DIR}/libs/communication)

# The parsers and the utilities they read with, compiled again with coverage for the fuzzer
# (the library itself stays uninstrumented, so the normal build and tests are unaffected).
file(GLOB STP_FUZZ_SOURCES CONFIGURE_DEPENDS ${COMM_DIR}/stp/*Analyzer.cpp)
list(APPEND STP_FUZZ_SOURCES
  ${COMM_DIR}/stp/ZKMStpUtilities.cpp
  ${COMM_DIR}/stp/ZKMSigRacp.cpp
  ${COMM_DIR}/util/DataExtention.cpp
  ${COMM_DIR}/util/DateExtention.cpp)
add_library(stp_fuzz_parsers STATIC ${STP_FUZZ_SOURCES})
target_include_directories(stp_fuzz_parsers PUBLIC ${COMM_DIR} ${COMM_DIR}/include)
target_link_libraries(stp_fuzz_parsers PUBLIC platform PRIVATE vantaline_warnings)
target_compile_options(stp_fuzz_parsers PRIVATE -fsanitize=fuzzer-no-link,address
                       -fno-omit-frame-pointer)

set(STP_FUZZ_TARGETS
  BloodPressureFeatureAnalyzer
  BloodPressureMeasurementAnalyzer
  BloodPressureKFeatureAnalyzer
  BloodPressureKMeasurement1Analyzer
  BloodPressureKMeasurement2Analyzer
  BloodPressureKMeasurement3Analyzer
  GlucoseFeatureAnalyzer
  GlucoseMeasurementAnalyzer
  GlucoseMeasurementContextAnalyzer
  PulseOximeterFeaturesAnalyzer
  PulseOximeterSpotCheckMeasurementAnalyzer
  CurrentTimeAnalyzer
  DateTimeAnalyzer
  SystemIdAnalyzer
  BatteryLevelAnalyzer
  ZKMSigRacp
  ZKMStpUtilities)

add_custom_target(stp_fuzzers)
foreach(target ${STP_FUZZ_TARGETS})
  add_executable(fuzz_${target} StpParserFuzzer.cpp)
  target_compile_definitions(fuzz_${target} PRIVATE STP_FUZZ_TARGET=${target})
  target_compile_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address -fno-omit-frame-pointer)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address)
  target_link_libraries(fuzz_${target} PRIVATE stp_fuzz_parsers vantaline_warnings)
  add_dependencies(stp_fuzzers fuzz_${target})
endforeach()

# libFuzzer targets for the ECG kit's two recording-file readers: fuzz_JKWReader (the core reader)
# and fuzz_ECGFile (the older reader), each fed whole files. Built like the parsers above:
#   cmake --build build-fuzz --target ecg_fuzzers
#   ./build-fuzz/fuzz/fuzz_JKWReader -max_total_time=600
set(ECG_DIR ${CMAKE_SOURCE_DIR}/libs/ecgkit)
add_library(ecg_fuzz_readers STATIC
  ${ECG_DIR}/recording/core/ECGEnums.cpp
  ${ECG_DIR}/recording/core/BeatSeries.cpp
  ${ECG_DIR}/recording/core/JKWFormat.cpp
  ${ECG_DIR}/recording/core/JKWReader.cpp
  ${ECG_DIR}/recording/ECGFile.cpp)
target_include_directories(ecg_fuzz_readers PUBLIC ${ECG_DIR})
target_link_libraries(ecg_fuzz_readers PUBLIC platform PRIVATE vantaline_warnings)
target_compile_options(ecg_fuzz_readers PRIVATE -fsanitize=fuzzer-no-link,address
                       -fno-omit-frame-pointer)

set(ECG_FUZZ_TARGETS JKWReader ECGFile)
add_custom_target(ecg_fuzzers)
foreach(target ${ECG_FUZZ_TARGETS})
  add_executable(fuzz_${target} EcgFileFuzzer.cpp)
  target_compile_definitions(fuzz_${target} PRIVATE ECG_FUZZ_TARGET=${target})
  target_compile_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address -fno-omit-frame-pointer)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address)
  target_link_libraries(fuzz_${target} PRIVATE ecg_fuzz_readers vantaline_warnings)
  add_dependencies(ecg_fuzzers fuzz_${target})
endforeach()

# The ECG analysis's filters and detectors (RitmovaKitLite), compiled again with coverage:
#   cmake --build build-fuzz --target fuzz_EcgFilters
#   ./build-fuzz/fuzz/fuzz_EcgFilters -max_total_time=60
set(ECGKIT_DIR ${CMAKE_SOURCE_DIR}/libs/ecgkit)
file(GLOB ECG_FUZZ_SOURCES CONFIGURE_DEPENDS
  ${ECGKIT_DIR}/pulsor-ai/utils/*.cpp
  ${ECGKIT_DIR}/pulsor-ai/filters/*.cpp
  ${ECGKIT_DIR}/pulsor-ai/beat-detector/*.cpp)
list(APPEND ECG_FUZZ_SOURCES ${ECGKIT_DIR}/recording/core/ECGEnums.cpp)
# The hot numeric loops go without coverage (see EcgHotLoops.ignorelist). Neither the build nor
# the compiler cache reads the list's content by itself: its hash goes on the command line (an edit
# reconfigures and recompiles), and the cache is told to hash the file (ecg_fuzz_cache_list below).
set(ECG_FUZZ_IGNORELIST ${CMAKE_CURRENT_SOURCE_DIR}/EcgHotLoops.ignorelist)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ECG_FUZZ_IGNORELIST})
file(MD5 ${ECG_FUZZ_IGNORELIST} ECG_FUZZ_IGNORELIST_HASH)
set(ECG_FUZZ_COVERAGE_IGNORE -fsanitize-coverage-ignorelist=${ECG_FUZZ_IGNORELIST}
    -DVANTALINE_FUZZ_IGNORELIST_HASH=${ECG_FUZZ_IGNORELIST_HASH})
function(ecg_fuzz_cache_list target)
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
                 CCACHE_EXTRAFILES=${ECG_FUZZ_IGNORELIST} ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endfunction()
add_library(ecg_fuzz_filters STATIC ${ECG_FUZZ_SOURCES})
# The visual filter's baseline window runs over hundreds of samples for each sample: edge coverage
# stays, the tracing of its integer comparisons (most of a filter run) goes.
set_source_files_properties(${ECGKIT_DIR}/pulsor-ai/filters/EnhancedVisualFilter.cpp PROPERTIES
                            COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
target_include_directories(ecg_fuzz_filters PUBLIC ${ECGKIT_DIR})
target_link_libraries(ecg_fuzz_filters PUBLIC platform Eigen3::Eigen RitmovaKitLiteSchemaHeaders
                      PRIVATE vantaline_warnings)
add_dependencies(ecg_fuzz_filters RitmovaKitLiteSchemas)
target_compile_options(ecg_fuzz_filters PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                       -fno-sanitize-recover=undefined
                       -fno-omit-frame-pointer
                       ${ECG_FUZZ_COVERAGE_IGNORE})

add_executable(fuzz_EcgFilters EcgFilterFuzzer.cpp)
target_compile_options(fuzz_EcgFilters PRIVATE -fsanitize=fuzzer,address,undefined
                       -fno-sanitize-recover=undefined
                       -fno-omit-frame-pointer
                       ${ECG_FUZZ_COVERAGE_IGNORE})
target_link_options(fuzz_EcgFilters PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_EcgFilters PRIVATE ecg_fuzz_filters RitmovaKitLiteSchemas vantaline_warnings)
foreach(target ecg_fuzz_filters fuzz_EcgFilters)
  ecg_fuzz_cache_list(${target})
endforeach()

# The device SDK's scan-result decoder (the maker's manufacturer data and the merging of
# advertisements), compiled again with coverage from the app's sources; the harness checks that
# every field it reports comes from inside the data.
#   cmake --build build-fuzz --target fuzz_ZKMDeviceDiscoveryInfo
#   ./build-fuzz/fuzz/fuzz_ZKMDeviceDiscoveryInfo -max_total_time=60
set(SDK_DIR ${CMAKE_SOURCE_DIR}/app/devices/sdk)
add_library(sdk_fuzz_decoder STATIC
  ${SDK_DIR}/ZKMDeviceDiscoveryInfo.cpp
  ${SDK_DIR}/ZKMDescriptionTables.cpp
  ${SDK_DIR}/ZKMUUIDs.cpp)
target_include_directories(sdk_fuzz_decoder PUBLIC ${CMAKE_SOURCE_DIR}/app)
target_link_libraries(sdk_fuzz_decoder PUBLIC platform PRIVATE vantaline_warnings)
target_compile_options(sdk_fuzz_decoder PRIVATE -fsanitize=fuzzer-no-link,address
                       -fno-omit-frame-pointer)
add_executable(fuzz_ZKMDeviceDiscoveryInfo ZKMDeviceDiscoveryInfoFuzzer.cpp)
target_compile_options(fuzz_ZKMDeviceDiscoveryInfo PRIVATE -fsanitize=fuzzer,address
                       -fno-omit-frame-pointer)
target_link_options(fuzz_ZKMDeviceDiscoveryInfo PRIVATE -fsanitize=fuzzer,address)
target_link_libraries(fuzz_ZKMDeviceDiscoveryInfo PRIVATE sdk_fuzz_decoder vantaline_warnings)

# The web client's envelope handling (app/network/ResponseEnvelope): answer bodies of any bytes.
#   cmake --build build-fuzz --target fuzz_ResponseEnvelope
#   ./build-fuzz/fuzz/fuzz_ResponseEnvelope -max_total_time=60
# The envelope code and the JSON reader under it are compiled again with coverage.
add_library(envelope_fuzz_sources STATIC
  ${CMAKE_SOURCE_DIR}/app/network/ResponseEnvelope.cpp
  ${CMAKE_SOURCE_DIR}/platform/foundation/Json.cpp)
target_include_directories(envelope_fuzz_sources PUBLIC ${CMAKE_SOURCE_DIR}/app)
target_link_libraries(envelope_fuzz_sources PUBLIC platform
                      PRIVATE nlohmann_json::nlohmann_json vantaline_warnings)
target_compile_options(envelope_fuzz_sources PRIVATE -fsanitize=fuzzer-no-link,address
                       -fno-omit-frame-pointer)
add_executable(fuzz_ResponseEnvelope ResponseEnvelopeFuzzer.cpp)
target_compile_options(fuzz_ResponseEnvelope PRIVATE -fsanitize=fuzzer,address
                       -fno-omit-frame-pointer)
target_link_options(fuzz_ResponseEnvelope PRIVATE -fsanitize=fuzzer,address)
target_link_libraries(fuzz_ResponseEnvelope PRIVATE envelope_fuzz_sources vantaline_warnings)

# The device SDK's measurement decoders and control-point answers, from the app's sources; the
# harness checks that each decoder accepts exactly the values that hold every field their flags
# announce and that the answers name the input's bytes.
#   cmake --build build-fuzz --target fuzz_ZKMMeasurementDecoder
#   ./build-fuzz/fuzz/fuzz_ZKMMeasurementDecoder -max_total_time=60
add_library(sdk_fuzz_measurements STATIC
  ${SDK_DIR}/ZKMMeasurementDecoder.cpp
  ${SDK_DIR}/ZKMControlPoints.cpp)
target_include_directories(sdk_fuzz_measurements PUBLIC ${CMAKE_SOURCE_DIR}/app)
target_link_libraries(sdk_fuzz_measurements PUBLIC platform PRIVATE vantaline_warnings)
target_compile_options(sdk_fuzz_measurements PRIVATE -fsanitize=fuzzer-no-link,address
                       -fno-omit-frame-pointer)
add_executable(fuzz_ZKMMeasurementDecoder ZKMMeasurementDecoderFuzzer.cpp)
target_compile_options(fuzz_ZKMMeasurementDecoder PRIVATE -fsanitize=fuzzer,address
                       -fno-omit-frame-pointer)
target_link_options(fuzz_ZKMMeasurementDecoder PRIVATE -fsanitize=fuzzer,address)
target_link_libraries(fuzz_ZKMMeasurementDecoder PRIVATE sdk_fuzz_measurements vantaline_warnings)

# The offline analysis (processAF and everything it calls), compiled again with coverage beside
# the filters' and detectors' library above; the generated message classes come uninstrumented:
#   cmake --build build-fuzz --target fuzz_EcgAnalysis
#   ./build-fuzz/fuzz/fuzz_EcgAnalysis -max_total_time=600 -rss_limit_mb=4096 -timeout=120
# (a signal that repeats every few dozen samples makes thousands of beats, and the pair matrices
# grow with their square: seconds per input under the sanitizers)
file(GLOB ECG_ANALYSIS_FUZZ_SOURCES CONFIGURE_DEPENDS ${ECGKIT_DIR}/pulsor-ai/af-algorithm/*.cpp)
add_library(ecg_fuzz_analysis STATIC ${ECG_ANALYSIS_FUZZ_SOURCES})
target_link_libraries(ecg_fuzz_analysis PUBLIC ecg_fuzz_filters PRIVATE vantaline_warnings)
target_compile_options(ecg_fuzz_analysis PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                       -fno-sanitize-recover=undefined
                       -fno-omit-frame-pointer
                       ${ECG_FUZZ_COVERAGE_IGNORE})

add_executable(fuzz_EcgAnalysis EcgAnalysisFuzzer.cpp)
target_compile_options(fuzz_EcgAnalysis PRIVATE -fsanitize=fuzzer,address,undefined
                       -fno-sanitize-recover=undefined
                       -fno-omit-frame-pointer
                       ${ECG_FUZZ_COVERAGE_IGNORE})
target_link_options(fuzz_EcgAnalysis PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_EcgAnalysis PRIVATE ecg_fuzz_analysis RitmovaKitLiteSchemas
                      vantaline_warnings)
foreach(target ecg_fuzz_analysis fuzz_EcgAnalysis)
  ecg_fuzz_cache_list(${target})
endforeach()

# The communication library's readers of outside input beyond the standard profiles: the device
# definitions and memory maps of the definition archive (fuzz_DeviceDefinition) and the JL link's
# frames (fuzz_JlpFrames), and the NFC card reader's replies (fuzz_NfcReaderFrames). The whole
# library is compiled again with coverage for them:
#   cmake --build build-fuzz --target fuzz_DeviceDefinition fuzz_JlpFrames fuzz_NfcReaderFrames
file(GLOB COMM_FUZZ_LIBRARY_SOURCES CONFIGURE_DEPENDS ${COMM_DIR}/*/*.cpp)
list(FILTER COMM_FUZZ_LIBRARY_SOURCES EXCLUDE REGEX "/tests/")
# Compiled file by file: batching would mark the sources as batched for stp_fuzz_parsers too.
add_library(comm_fuzz_library STATIC ${COMM_FUZZ_LIBRARY_SOURCES})
target_include_directories(comm_fuzz_library PUBLIC ${COMM_DIR} ${COMM_DIR}/include)
target_link_libraries(comm_fuzz_library PUBLIC platform PRIVATE vantaline_warnings)
target_compile_options(comm_fuzz_library PRIVATE -fsanitize=fuzzer-no-link,address
                       -fno-omit-frame-pointer)
foreach(target DeviceDefinition JlpFrames NfcReaderFrames)
  add_executable(fuzz_${target} ${target}Fuzzer.cpp)
  target_compile_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address -fno-omit-frame-pointer)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address)
  target_link_libraries(fuzz_${target} PRIVATE comm_fuzz_library vantaline_warnings)
endforeach()

# Property lists (bundle lists and the user-defaults file), the reader compiled again with
# coverage: cmake --build build-fuzz --target fuzz_PropertyList
add_library(plist_fuzz_sources STATIC ${CMAKE_SOURCE_DIR}/platform/foundation/PropertyList.cpp)
target_link_libraries(plist_fuzz_sources PUBLIC platform PRIVATE pugixml::pugixml vantaline_warnings)
target_compile_options(plist_fuzz_sources PRIVATE -fsanitize=fuzzer-no-link,address
                       -fno-omit-frame-pointer)
add_executable(fuzz_PropertyList PropertyListFuzzer.cpp)
target_compile_options(fuzz_PropertyList PRIVATE -fsanitize=fuzzer,address -fno-omit-frame-pointer)
target_link_options(fuzz_PropertyList PRIVATE -fsanitize=fuzzer,address)
target_link_libraries(fuzz_PropertyList PRIVATE plist_fuzz_sources vantaline_warnings)

# The sonic thermometer's frame decoder, with the library's portable core compiled again with
# coverage: cmake --build build-fuzz --target fuzz_ThermometerFrame
set(SONIC_DIR ${CMAKE_SOURCE_DIR}/libs/sonic)
file(GLOB_RECURSE SONIC_FUZZ_SOURCES CONFIGURE_DEPENDS ${SONIC_DIR}/core/*.cpp)
# The core logs through the platform layer's log.
list(APPEND SONIC_FUZZ_SOURCES ${SONIC_DIR}/platform/util/log/SCLogCore.cpp
     ${SONIC_DIR}/platform/util/log/SCLog.cpp ${SONIC_DIR}/platform/util/log/SCDeviceInformation.cpp)
add_library(sonic_fuzz_core STATIC ${SONIC_FUZZ_SOURCES})
vantaline_unity(sonic_fuzz_core)
target_include_directories(sonic_fuzz_core PUBLIC ${SONIC_DIR} ${SONIC_DIR}/include)
target_link_libraries(sonic_fuzz_core PUBLIC platform PRIVATE vantaline_warnings)
target_compile_options(sonic_fuzz_core PRIVATE -fsanitize=fuzzer-no-link,address
                       -fno-omit-frame-pointer)
add_executable(fuzz_ThermometerFrame ThermometerFrameFuzzer.cpp)
target_compile_options(fuzz_ThermometerFrame PRIVATE -fsanitize=fuzzer,address
                       -fno-omit-frame-pointer)
target_link_options(fuzz_ThermometerFrame PRIVATE -fsanitize=fuzzer,address)
target_link_libraries(fuzz_ThermometerFrame PRIVATE sonic_fuzz_core vantaline_warnings)

# Every target above, for scripts/fuzz.
add_custom_target(fuzzers)
get_property(FUZZ_DIR_TARGETS DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
foreach(target ${FUZZ_DIR_TARGETS})
  if(target MATCHES "^fuzz_")
    add_dependencies(fuzzers ${target})
  endif()
endforeach()
