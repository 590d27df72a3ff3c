// Helpers of the blood-pressure tests: the data fixture (an opened default database, Tokyo time,
// the virtual clock at 2023-11-15 07:13:20 in Tokyo) with readings stored directly, the user made a
// cloud user or not, and the region's pulse-wave consent rule switched on.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "data/TransferredModels.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"

namespace apptest {

// Milliseconds of a Tokyo wall time on 2023-11-15 (hour, minute, second).
constexpr int64_t tokyoNov15(int hour, int minute = 0, int second = 0) {
  return 1699974000000 + ((hour * 60 + minute) * 60 + second) * int64_t{1000};
}
constexpr int64_t kTokyoOffsetMs = 32400000;

// A transfer dictionary with these blood-pressure readings.
inline platform::Dictionary bloodPressureTransfer(
    const std::vector<vantaline::BloodPressureVitalDataModel>& readings) {
  platform::Dictionary data;
  data.set(vantaline::VELMOVitalDataBloodPressureKey, vantaline::transferredList(readings));
  return data;
}

class BloodPressureTest : public VitalDataTest {
 protected:
  static vantaline::BloodPressureDataManager& bp() {
    return vantaline::BloodPressureDataManager::shared();
  }

  // A reading taken at `start` (UTC ms) in Tokyo, changed at `updated`.
  static vantaline::BloodPressure reading(int64_t start,
                                          int64_t systolic = 120,
                                          int64_t diastolic = 80) {
    vantaline::BloodPressure r;
    r.setStartDate(start);
    r.setTimeZone("32400");
    r.updateMeasurementLocalDate();
    r.setSystolic(systolic);
    r.setDiastolic(diastolic);
    r.setPulse(60);
    r.setUpdatedTimestamp(kNowMs);
    return r;
  }
  void storeReading(vantaline::BloodPressure r) {
    ASSERT_TRUE(database_->write([&] { database_->add(r, platform::db::UpdatePolicy::all); }));
  }
  std::optional<vantaline::BloodPressure> storedReading(int64_t start) {
    database_->refresh();
    return database_->object<vantaline::BloodPressure>(platform::Value(start));
  }

  // The user keeps data in the cloud (or not), as the CloudUser feature answers.
  static void setCloudUser(bool cloud) {
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(feature);
    feature->isRegionCloudCapable = cloud;
    feature->cloudUserFromProfile = cloud;
  }

  // A region whose configuration asks for consent before pulse-wave AFib readings are averaged.
  void requirePulseWaveConsent() {
    const auto folder = root_ / "region-resources";
    ASSERT_TRUE(platform::files::createDirectories(folder));
    ASSERT_TRUE(platform::files::writeTextAtomically(folder / "XXConfiguration.json",
                                                     R"({"IS_PPW_CONSENT_REQUIRED": true})"));
    platform::Bundle::setResourceRoot(folder);
    vantaline::RegionSettingsManager::shared().loadRegionSettings("XX");
    auto settings = vantaline::RegionSettingsManager::shared().selectedRegionSettings();
    ASSERT_TRUE(settings && settings->ppwConsentRequired);
  }

  // Runs the clock until the flag is set (a virtual minute at most).
  void runUntilSet(const std::shared_ptr<bool>& flag) {
    clock_->clock().runUntil([flag] { return *flag; }, 60.0);
  }
};

}  // namespace apptest
