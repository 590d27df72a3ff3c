// Helpers shared by the memory-map tests: analyzers built from JSON texts, a recorder of the
// library's log lines, and the location of the memory-map fixtures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/testing/Fixtures.h"
#include "platform/testing/Reset.h"
#include "util/DebugLog.h"

namespace velmo::testsupport {

// A text that does not parse records a failure that quotes it, then yields a default Value, and
// the test runs on. EXPECT_TRUE is needed here because the fatal ASSERT macros work only in
// functions returning void.
inline platform::Value json(std::string_view text) {
  auto v = platform::Json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? *v : platform::Value();
}

// Spaces are there for reading only: "8000 8003 ff" goes to fromHex as "80008003ff". Tabs and
// other separators are not dropped.
inline platform::Data hex(std::string_view text) {
  std::string clean;
  for (char c : text)
    if (c != ' ')
      clean.push_back(c);
  auto d = platform::Data::fromHex(clean);
  EXPECT_TRUE(d.has_value()) << text;
  return d ? *d : platform::Data();
}

inline std::filesystem::path fixtures() {
  return platform::testing::fixturesFolder() / "memorymap";
}

// An analyzer whose "memory_map" section and documents are given as JSON texts ("" leaves a
// document out).
inline std::shared_ptr<MBRTMemoryMapAnalyzer> makeAnalyzer(std::string_view memoryMapJson,
                                                           std::string_view otherInfo = "{}",
                                                           std::string_view readIndex = "{}",
                                                           std::string_view writeIndex = "{}",
                                                           std::string_view vitalIndexes = "{}") {
  auto a = std::make_shared<MBRTMemoryMapAnalyzer>();
  if (!memoryMapJson.empty()) {
    platform::Dictionary definition;
    definition.set("memory_map", json(memoryMapJson));
    a->setEquipmentDefinitionInfoWithDictionary(definition);
  }
  if (!otherInfo.empty()) {
    platform::Value o = json(otherInfo);
    a->setOtherInfoWithDictionary(o);
    // A version written as text, or missing as in the default "{}", skips this setter, and the
    // analyzer keeps the version it already has.
    if (o["formatVersion"].isNumber())
      a->setFormatVersion(o["formatVersion"].intValue());
  }
  if (!readIndex.empty())
    a->setSettingReadIndexConvertFormatInfoWithDictionary(json(readIndex));
  if (!writeIndex.empty())
    a->setSettingWriteIndexConvertFormatInfoWithDictionary(json(writeIndex));
  if (!vitalIndexes.empty())
    a->setVitalDataIndexesConvertFormatInfoWithDictionary(json(vitalIndexes));
  return a;
}

// Records the library's printed log lines for the life of a test.
class LogRecorder {
 public:
  // Flushing comes first so that lines still waiting from earlier code reach the old sinks and
  // cannot be matched by this test.
  LogRecorder() {
    DebugLog::flush();
    platform::Log::removeSink(platform::Log::consoleSink());
    platform::Log::addSink(sink_);
  }
  // Flushes while sink_ is still attached, so late lines land in the recorder and not on the
  // console sink that is put back afterwards.
  ~LogRecorder() {
    DebugLog::flush();
    platform::Log::removeSink(sink_);
    platform::Log::addSink(platform::Log::consoleSink());
  }
  bool contains(std::string_view fragment) {
    DebugLog::flush();
    return sink_->contains(fragment);
  }
  // Without the flush, a line logged before this call could arrive after the wipe and satisfy a
  // later contains().
  void clear() {
    DebugLog::flush();
    sink_->clear();
  }

 private:
  std::shared_ptr<platform::RecordingLogSink> sink_ =
      std::make_shared<platform::RecordingLogSink>();
};

}  // namespace velmo::testsupport
