#include <gtest/gtest.h>

#include <random>

#include "MemoryMapTestSupport.h"
#include "memorymap/DeviceDefinitionParser.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "util/DebugLog.h"

namespace velmo {
namespace {

using platform::Data;
using platform::Value;
using testsupport::fixtures;

// Device bytes of every length and content go through every reader of the three sample models:
// whatever they hold, each call answers (a result or a failure) without reading outside them.
TEST(MemoryMapRobustnessTest, ArbitraryDeviceBytesNeverEscapeTheirBuffers) {
  // Thousands of expected failures: keep them off the console for this test only.
  struct QuietLog {
    QuietLog() { DebugLog::setLogLevel(7); }
    ~QuietLog() { DebugLog::setLogLevel(4); }
  } quiet;
  const char* folders[] = {"0x0000/VBP-200", "0x0001/VSC-400", "0x0003/VWT-10"};
  std::mt19937 random(20241216);
  for (const char* f : folders) {
    std::string folder = (fixtures() / "DeviceDefinitionFile" / f).string();
    MBRTMemoryMapAnalyzer a;
    a.setConvertFormatWithFolderPath(folder);
    a.setEquipmentDefinitionInfoWithDictionary(
        Value(DeviceDefinitionParser().getModelDefinitionWithFolderPath(folder)));
    a.setProductIndex(Data::fromHex("0102030405060708090a0b"));
    ASSERT_TRUE(a.isReady()) << f;
    for (size_t length = 0; length < 64; ++length) {
      for (int round = 0; round < 4; ++round) {
        Data d(length, 0);
        for (auto& b : d.vector())
          b = static_cast<uint8_t>(round == 0 ? 0xFF : random());
        for (int64_t index = 0; index <= 5; ++index) {
          a.parseVitalDataWithVitalDataIndexID(index, d, Value(), 0, 0);
          a.getDataPointer(index, d);
          a.getUnsendNum(index, d);
          a.getSequenceNumber(index, d);
          a.checkData(&d, static_cast<int32_t>(index), index);
          a.checkSBCC(&d, static_cast<int32_t>(index));
        }
        a.checkSettingReadIndex(&d);
        a.parseSettingInfoIndex(&d);
        Data w = d;
        a.setSettingInfoWriteIndexCheckSum(&w);
        a.setSettingInfoWriteIndexUnsend(&w, {0, 1, 2, 3, 4}, 7);
        a.setSettingInfoWriteIndex(&w, testsupport::json(R"({"0":{"100e":{"data":"20240101000000"}},
                                       "1":{"1007":{"data":"170.5"},"1008":{"data":"60"}}})"));
      }
    }
  }
}

}  // namespace
}  // namespace velmo
