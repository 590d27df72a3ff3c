// The launched app (through the composition root) with a signed-in US user, for the tests of
// the offered vitals and the dashboard's tiles: paired device families by local name, the user's
// per-vital switches, and the shipped resources with a region (and files) of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/UserAppSettings.h"
#include "data/VitalsTracking.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/ui/Application.h"
#include "region/RegionSettingsManager.h"
#include "region/VitalsFeatureManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"

namespace apptest {

using Ids = std::vector<int64_t>;

// Local names of the device families (group and included group in the digits).
inline const std::string kPairedMonitor = "Nodarvix_00000200A1";    // group 0, included 512
inline const std::string kPairedWatch336 = "Nodarvix_00000150K1";   // group 0, included 336
inline const std::string kPairedDuetra337 = "Nodarvix_00000151D1";  // group 0, included 337
inline const std::string kPairedDuetra593 = "Nodarvix_00000251D1";  // group 0, included 593
inline const std::string kPairedOximeter = "Nodarvix_00060002X1";   // group 6, included 2
inline const std::string kPairedThermometer = "MODEL_TQ_415D_K";

class VitalsAppTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    delegate_ = vantaline::launchApplication();
    // The launch's start-up runs to its end before the user's data is written.
    app().settle();
    selectCountry("US");
    signIn("vitals@example.com");
  }
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    AnalyticsAppTest::TearDown();
  }

  static vantaline::VitalsFeatureManager& vitals() {
    return vantaline::VitalsFeatureManager::shared();
  }
  static void pair(const std::string& localName) {
    vantaline::ConnectedDevice device;
    device.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(localName));
    device.setUuid("UUID-" + localName);
    device.setApp("TDM");
    device.setIsActive(1);
    store(device);
  }
  static void saveSwitches(const std::vector<std::pair<std::string, bool>>& switches) {
    vantaline::UserAppSettings settings;
    settings.setEmailAddress("vitals@example.com");
    std::vector<vantaline::VitalsTracking> tracking;
    for (const auto& [key, on] : switches)
      tracking.push_back(vantaline::VitalsTracking::make(key, on));
    settings.setTracking(tracking);
    store(settings);
  }
  // The shipped resources with the region changed (and files added) as given, made the bundle's.
  void useRegion(const std::function<void(platform::Dictionary&)>& change,
                 const std::vector<std::pair<std::string, std::string>>& files = {}) {
    std::set<std::string> leftOut;
    for (const auto& file : files)
      leftOut.insert(file.first);
    auto folder = shippedResourcesWithRegion("vitals-resources", change, leftOut);
    for (const auto& [name, text] : files)
      ASSERT_TRUE(platform::files::writeTextAtomically(folder / name, text));
    platform::Bundle::setResourceRoot(folder);
    // The region's settings are read again when the country changes.
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::nullopt);
    selectCountry("US");
    vitals().reloadItemLists();
  }
  static void setDisplay(platform::Dictionary& configuration,
                         const std::string& key,
                         platform::Value value) {
    platform::Dictionary display = *configuration.get("DISPLAY_CONFIGURATION").asDictionary();
    display.set(key, std::move(value));
    configuration.set("DISPLAY_CONFIGURATION", display);
  }
  static Ids ids(const vantaline::VitalsFeatureManager::ItemList& items) {
    Ids out;
    for (const auto& item : items)
      out.push_back(vantaline::VitalsFeatureManager::itemID(item).value_or(-1));
    return out;
  }
  static std::vector<std::string> keys(
      const std::optional<vantaline::VitalsFeatureManager::ItemList>& items) {
    std::vector<std::string> out;
    for (const auto& item : items.value_or(vantaline::VitalsFeatureManager::ItemList()))
      out.push_back(item.get("key").stringValue());
    return out;
  }

  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

}  // namespace apptest
