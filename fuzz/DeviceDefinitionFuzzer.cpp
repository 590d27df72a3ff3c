// libFuzzer target for a device model's definition files as they come in the device-definition
// archive: the input is a ".sys" definition text, then (after a line "----") a memory-map document
// in JSON, then (after a NUL byte) a record of device memory. The definition is read, checked as
// a whole (MemoryMapDefinitionCheck) and, checked or not, used to read the record: pointers,
// counters, metadata and divided data with their repeats. Besides the sanitizer's checks, the
// harness relies on libFuzzer's limits: a repeat that runs without bound shows as a time-out or
// a memory blow-up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "memorymap/DeviceDefinitionParser.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "memorymap/MemoryMapDefinitionCheck.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "util/DebugLog.h"

// The library logs every refusal; the run needs none of it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velmo::DebugLog::setLogLevel(7);  // above every level the library writes at
  platform::Log::setMinimumLevel(platform::LogLevel::Fatal);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmo;
  std::string_view input(reinterpret_cast<const char*>(bytes), size);
  const size_t nul = input.find('\0');
  std::string_view text = input.substr(0, nul);
  platform::Data record;
  if (nul != std::string_view::npos)
    record = platform::Data(std::vector<uint8_t>(bytes + nul + 1, bytes + size));
  const size_t cut = text.find("\n----\n");
  std::string_view sys = text.substr(0, cut);
  std::string_view document = cut == std::string_view::npos ? "" : text.substr(cut + 6);

  platform::Dictionary definition = DeviceDefinitionParser::parseDefinitionText(std::string(sys));
  auto parsed = platform::Json::parse(std::string(document));
  platform::Value doc = parsed ? *parsed : platform::Value();
  if (doc["memory_map"].isDictionary())
    definition.set("memory_map", doc["memory_map"]);

  auto analyzer = std::make_shared<MBRTMemoryMapAnalyzer>();
  analyzer->setEquipmentDefinitionInfoWithDictionary(platform::Value(definition));
  if (doc["otherInfo"].isDictionary())
    analyzer->setOtherInfoWithDictionary(doc["otherInfo"]);
  (void)MemoryMapDefinitionCheck::check(*analyzer);

  for (int64_t index = 0; index < 3; ++index) {
    (void)analyzer->getDataPointer(index, record);
    (void)analyzer->getUnsendNum(index, record);
    (void)analyzer->getSequenceNumber(index, record);
  }
  (void)analyzer->checkSettingReadIndex(&record);
  (void)analyzer->parseMetaDataWithMaps(doc["metaData"], record, std::nullopt, platform::Value());
  (void)analyzer->parseDividedDataWithMaps(doc["dividedData"], record, doc["repeat"], 0);
  return 0;
}
