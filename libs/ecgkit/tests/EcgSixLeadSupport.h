// Shared by the six-lead screens' tests: a fresh sandbox and access word on the simulated radio,
// six-lead configurations, and a journal of an observable's values.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "interface/KVQEcgRecordingConfig.h"
#include "interface/KVQManager.h"
#include "interface/ZQObservable.h"
#include "platform/foundation/Files.h"
#include "sim/radio/SixLeadRecorder.h"
#include "sim/testsupport/RadioTestSupport.h"

namespace ritmova::testing::sixleadscreens {

// Every integer value an observable was given, and the same without repeats in a row.
class Journal {
 public:
  explicit Journal(const std::shared_ptr<ZQObservable>& observable) : observable_(observable) {
    observable->subscribe(this, [this](const platform::Value&, const platform::Value& v) {
      values.push_back(v.isNumber() ? v.integerValue() : -1);
    });
  }
  ~Journal() {
    if (auto o = observable_.lock())
      o->unsubscribe(this);
  }
  std::vector<int64_t> changes() const {
    std::vector<int64_t> out;
    for (int64_t v : values)
      if (out.empty() || out.back() != v)
        out.push_back(v);
    return out;
  }
  std::vector<int64_t> values;

 private:
  std::weak_ptr<ZQObservable> observable_;
};

class SixLeadTest : public sim::testing::RadioTest {
 protected:
  SixLeadTest() {
    setenv("VANTALINE_QUILLON_ACCESS_WORD", "DUMMYKEY", 1);
    root = platform::files::makeTemporaryDirectory("ecg-sixlead");
    platform::Sandbox::setRoot(root);
    platform::files::setFileSystemAttributesOverride(
        platform::files::FileSystemAttributes{64'000'000'000, 32'000'000'000});
  }
  ~SixLeadTest() override {
    platform::files::setFileSystemAttributesOverride(std::nullopt);
    unsetenv("VANTALINE_QUILLON_ACCESS_WORD");
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // A six-lead (or single-lead) recording of the six-lead recorder.
  static std::shared_ptr<KVQEcgRecordingConfig> config(int64_t leads = 2,
                                                       int64_t maxDuration = 30,
                                                       int64_t minDuration = 10) {
    auto c = KVQEcgRecordingConfig::create(KVQDeviceTypeQuillon, leads, 1, maxDuration, 50, 300,
                                           minDuration, nullptr);
    return c;
  }

  std::filesystem::path root;
};

}  // namespace ritmova::testing::sixleadscreens
