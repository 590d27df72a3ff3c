// Which vitals the launched app offers: the dashboard tiles for paired device families and
// regions, the switches of the user's app settings, the overview tile's forms, the order of the
// lists, the history options, the share types and the daily overview sections.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ActivityTestSupport.h"
#include "data/Temperature.h"
#include "data/Weight.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "health/AppleHealthActivity.h"
#include "platform/db/Database.h"
#include "region/VitalsFeatureManager.h"
#include "tests/VitalsTestSupport.h"
#include "vitals/sleep/Sleep.h"

namespace apptest::vitalsfeaturetest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::VitalsFeatureManager;

class VitalsFeatureManagerTest : public VitalsAppTest {};

// The tiles of the launched app for each paired family (the US region shows the extended
// overview, 99): the entry for no device offers blood pressure, weight, temperature and oxygen;
// a paired family offers what it measures and what the region lets the user enter by hand.
TEST_F(VitalsFeatureManagerTest, TheTilesFollowThePairedFamilies) {
  struct Case {
    const char* name;
    std::string country;
    std::vector<std::string> devices;
    Ids tiles;
  };
  const std::vector<Case> cases = {
      {"no device", "US", {}, {99, 101, 107, 109, 110}},
      {"blood-pressure monitor", "US", {kPairedMonitor}, {99, 101, 107}},
      {"watch", "US", {kPairedWatch336}, {99, 101, 105, 106, 107}},
      {"combined monitor", "US", {kPairedDuetra337}, {99, 101, 102, 103, 107}},
      {"combined monitor of the region", "DE", {kPairedDuetra593}, {99, 101, 102, 103, 107}},
      {"the other region's combined monitor", "DE", {kPairedDuetra337}, {99, 101, 107}},
      {"thermometer", "US", {kPairedThermometer}, {99, 101, 107, 109}},
      {"oximeter", "US", {kPairedOximeter}, {99, 101, 107, 110}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      auto database = platform::db::Database::open();
      ASSERT_TRUE(database);
      ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("ConnectedDevice"); }));
    }
    selectCountry(c.country);
    for (const auto& device : c.devices)
      pair(device);
    EXPECT_EQ(ids(vitals().availableDashboardItems(false, false)), c.tiles);
    EXPECT_EQ(ids(*vitals().filteredDashItemList), c.tiles);
    // Owners of the combined monitor get the ECG switch but no blood-pressure-with-ECG switch.
    if (vitals().isDuetraAvailable) {
      EXPECT_EQ(ids(vitals().refreshDashboardItems()), (Ids{99, 101, 103, 107}));
      EXPECT_EQ(vitals().ekgItem.get("id"), Value(int64_t{103}));
    }
  }
}

TEST_F(VitalsFeatureManagerTest, WithoutTheRegionsECGFeatureNoECGTileIsOffered) {
  useRegion([](Dictionary& configuration) {
    Dictionary devices = *configuration.get("DEVICES_CONFIGURATION").asDictionary();
    devices.set("EKG_AVAILABILITY", Value(false));
    configuration.set("DEVICES_CONFIGURATION", devices);
  });
  pair(kPairedDuetra337);
  EXPECT_EQ(ids(vitals().availableDashboardItems(false, false)), (Ids{99, 101, 107}));
  EXPECT_EQ(ids(vitals().refreshDashboardItems()), (Ids{99, 101, 107}));
  EXPECT_EQ(keys(vitals().filteredHistoryItemList), (std::vector<std::string>{"bp", "weight"}));
}

// The ECG switch off hides both ECG tiles, their history options and the ECG overview section;
// a switch of a key outside the table changes nothing; with the region not hiding switched-off
// vitals every switch is ignored.
TEST_F(VitalsFeatureManagerTest, TheUsersSwitchesHideVitalsWhileTheRegionHidesThem) {
  pair(kPairedDuetra337);
  saveSwitches({{"ekg", false}, {"unknown", false}, {"weight", true}});
  EXPECT_EQ(ids(vitals().availableDashboardItems(false, false)), (Ids{99, 101, 107}));
  EXPECT_EQ(vitals().appSettings, (Dictionary{{"103", Value(false)}, {"107", Value(true)}}));
  EXPECT_EQ(keys(vitals().filteredHistoryItemList), (std::vector<std::string>{"bp", "weight"}));
  EXPECT_EQ(keys(vitals().availableDailyOverviewItems()),
            (std::vector<std::string>{"bp", "medication", "weight"}));
  // Ignoring the switches for the dashboard only.
  EXPECT_EQ(ids(vitals().availableDashboardItems(false, true)), (Ids{99, 101, 102, 103, 107}));
  EXPECT_EQ(keys(vitals().filteredHistoryItemList), (std::vector<std::string>{"bp", "weight"}));
  EXPECT_EQ(vitals().dashboardScreenAvailability("DASHBOARD_EKG_SCREEN"),
            std::make_pair(false, int64_t{103}));

  vitals().appSettings = Dictionary();
  useRegion([](Dictionary& configuration) {
    setDisplay(configuration, "HIDE_DISABLED_VITALS_FEATURE", Value(false));
  });
  saveSwitches({{"ekg", false}, {"overview", true}});
  EXPECT_EQ(ids(vitals().availableDashboardItems(false, false)), (Ids{99, 101, 102, 103, 107}));
  EXPECT_TRUE(vitals().appSettings.empty());
  EXPECT_EQ(vitals().dashboardScreenAvailability("DASHBOARD_DAILY_OVERVIEW_SCREEN"),
            std::make_pair(false, int64_t{0}));
}

TEST_F(VitalsFeatureManagerTest, TheOverviewTileTakesTheRegionsForm) {
  struct Case {
    const char* form;
    bool shown;
    bool excluding;
    Ids tiles;
  };
  const std::vector<Case> cases = {
      {"EXTENDED", true, false, {99, 101, 107, 109, 110}},
      {"EXTENDED", true, true, {101, 107, 109, 110}},
      {"EXTENDED", false, false, {99, 101, 107, 109, 110}},
      {"STANDARD", true, false, {100, 101, 107, 109, 110}},
      {"STANDARD", true, true, {100, 101, 107, 109, 110}},
      {"COMPRESSED", false, false, {101, 107, 109, 110}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.form) + (c.shown ? " shown" : " hidden") +
                 (c.excluding ? " excluding" : ""));
    useRegion([&](Dictionary& configuration) {
      Dictionary display = *configuration.get("DISPLAY_CONFIGURATION").asDictionary();
      Dictionary features = *display.get("DASHBOARD_FEATURE").asDictionary();
      features.set("OVERVIEW", Value(c.form));
      display.set("DASHBOARD_FEATURE", features);
      display.set("DASHBOARD_OVERVIEW_SECTION", Value(c.shown));
      configuration.set("DISPLAY_CONFIGURATION", display);
    });
    EXPECT_EQ(ids(vitals().availableDashboardItems(c.excluding, false)), c.tiles);
  }
}

// Tiles come out in ascending id order whatever the file's order; overview sections keep the
// file's order; share types keep their fixed order.
TEST_F(VitalsFeatureManagerTest, ListsKeepTheirOrders) {
  auto tile = [](int id, const char* key) {
    return "<dict><key>id</key><integer>" + std::to_string(id) +
           "</integer><key>key</key><string>" + key + "</string></dict>";
  };
  auto section = [](const char* key) {
    return std::string("<dict><key>key</key><string>") + key + "</string></dict>";
  };
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array>";
  const std::string tail = "</array></plist>";
  useRegion(
      [](Dictionary&) {},
      {{"DashboardTileItems.plist", head + tile(110, "oxygen") + tile(107, "weight") +
                                        tile(99, "overview") + tile(105, "activity") +
                                        tile(101, "bp") + tile(109, "temperature") +
                                        tile(106, "sleep") + tail},
       {"DailyOverViewItems.plist", head + section("oxygen") + section("medication") +
                                        section("sleep") + section("bp") + "<dict/>" + tail}});
  pair(kPairedWatch336);
  pair(kPairedThermometer);
  pair(kPairedOximeter);
  EXPECT_EQ(ids(vitals().availableDashboardItems(false, false)),
            (Ids{99, 101, 105, 106, 107, 109, 110}));
  EXPECT_EQ(vitals().shareTypeList, (std::vector<std::string>{"BP", "Activity", "Sleep", "Weight",
                                                              "Temperature", "Oxygen"}));
  EXPECT_EQ(keys(vitals().availableDailyOverviewItems()),
            (std::vector<std::string>{"oxygen", "medication", "sleep", "bp", ""}));
}

TEST_F(VitalsFeatureManagerTest, PropertyListsThatAreNoArraysOfDictionariesAreNone) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";
  useRegion([](Dictionary&) {},
            {{"DashboardTileItems.plist", head + "<dict/></plist>"},
             {"DailyOverViewItems.plist", head + "<array><string>x</string></array></plist>"}});
  EXPECT_FALSE(VitalsFeatureManager::loadPlistArray("DashboardTileItems"));
  EXPECT_FALSE(VitalsFeatureManager::loadPlistArray("DailyOverViewItems"));
  EXPECT_FALSE(VitalsFeatureManager::loadPlistArray("NoSuchList"));
  EXPECT_TRUE(vitals().availableDashboardItems(false, false).empty());
  EXPECT_TRUE(vitals().availableDailyOverviewItems().empty());
  EXPECT_EQ(VitalsFeatureManager::loadPlistArray("HistoryOptions")->size(), 9u);
}

// The partner heart-rhythm app's vital: shown by the region and installed.
TEST_F(VitalsFeatureManagerTest, TheCardiogramNeedsTheRegionAndThePartnerApp) {
  useRegion([](Dictionary& configuration) {
    setDisplay(configuration, "CARDIOGRAM_AVAILABLE", Value(true));
  });
  EXPECT_FALSE(vitals().isCardiogramOffered(false));
  platform::ui::Application::shared().setOpenableSchemes({"sivaro"});
  EXPECT_TRUE(vitals().isCardiogramOffered(false));
  vitals().appSettings = Dictionary{{"104", Value(false)}};
  EXPECT_FALSE(vitals().isCardiogramOffered(false));
  EXPECT_TRUE(vitals().isCardiogramOffered(true));
}

// Stored readings keep their tiles: cardiograms with or without the partner app and the region's
// flag, and a body composition reading of either kind on a weight that is not deleted.
TEST_F(VitalsFeatureManagerTest, StoredCardiogramsAndBodyCompositionKeepTheirTiles) {
  EXPECT_FALSE(vitals().isCardiogramOffered(false));
  EXPECT_FALSE(vitals().isMuscleFatOffered(false));
  const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
  auto partner = vantaline::Cardiogram::fromDictionary(
      Dictionary{{"measurement", Value(Dictionary{{"startTime", Value(now - 3600000)},
                                                  {"endTime", Value(now - 3570000)},
                                                  {"timeZone", Value("0")},
                                                  {"measurementId", Value("partner-1")}})}});
  store(partner);
  EXPECT_TRUE(vitals().isCardiogramOffered(false));
  const Ids tiles = ids(vitals().availableDashboardItems(false, false));
  EXPECT_NE(std::find(tiles.begin(), tiles.end(), 104), tiles.end());

  struct Case {
    const char* name;
    double skeletalMuscle;
    double bodyFat;
    bool deleted;
    bool offered;
  };
  const Case cases[] = {
      {"skeletal muscle only", 31.5, -1, false, true},
      {"body fat only", -1, 22.0, false, true},
      {"both on a deleted weight", 31.5, 22.0, true, false},
      {"a weight without body composition", -1, -1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      auto database = platform::db::Database::open();
      ASSERT_TRUE(database);
      ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("Weight"); }));
    }
    vantaline::Weight weight;
    weight.setStartDate(now - 7200000);
    weight.setMeasurement(72.0);
    weight.setSkeletalMusclePercentage(c.skeletalMuscle);
    weight.setBodyFatPercentage(c.bodyFat);
    weight.setIsDeleted(c.deleted);
    store(weight);
    EXPECT_EQ(vitals().isMuscleFatOffered(false), c.offered);
  }
}

// Without a family that measures it, temperature is offered by a reading a user can see: a deleted
// one (kept marked for the upload) or one out of range does not keep the tile.
TEST_F(VitalsFeatureManagerTest, OnlyAValidTemperatureKeepsItsTile) {
  vitals().isBCMAvailable = true;
  ASSERT_FALSE(vitals().isTemperatureOffered(false));
  const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
  struct Case {
    const char* name;
    bool deleted;
    int64_t levelKey;
    bool offered;
  };
  const Case cases[] = {
      {"deleted", true, -1, false},
      {"out of range", false, 2, false},
      {"valid", false, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      auto database = platform::db::Database::open();
      ASSERT_TRUE(database);
      ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("Temperature"); }));
    }
    vantaline::Temperature reading;
    reading.setStartDate(now - 3600000);
    reading.setMeasurementLocalDate(now - 3600000);
    reading.setTemperatureInCelsius(36.6);
    reading.setIsDelete(c.deleted);
    reading.setLevelKey(c.levelKey);
    store(reading);
    EXPECT_EQ(vitals().isTemperatureOffered(false), c.offered);
  }
}

// Without a family that measures it, sleep is offered by a night the sleep screens can show: one
// with sleep in it. A night the watch sent with no sleep at all does not keep the tile or the
// overview's section.
TEST_F(VitalsFeatureManagerTest, OnlyANightWithSleepKeepsTheSleepTile) {
  vitals().isBCMAvailable = true;
  ASSERT_FALSE(vitals().isSleepOffered(false));
  const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
  struct Case {
    const char* name;
    int64_t totalSleepMinutes;
    bool offered;
  };
  const Case cases[] = {
      {"a night without sleep", 0, false},
      {"a night of seven hours", 420, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      auto database = platform::db::Database::open();
      ASSERT_TRUE(database);
      ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("Sleep"); }));
    }
    vantaline::Sleep night;
    night.setStartDate(now - 9 * 3600000);
    night.setEndDate(now - 3600000);
    night.setMeasurementLocalDateFrom(now - 9 * 3600000);
    night.setMeasurementLocalDateTo(now - 3600000);
    night.setTimeInBed(8 * 3600000);
    night.setTotalSleepTime(c.totalSleepMinutes);
    store(night);
    EXPECT_EQ(vitals().isSleepOffered(false), c.offered);
    vitals().refreshAvailability(false);
    const auto sections = keys(vitals().availableDailyOverviewItems());
    EXPECT_EQ(std::count(sections.begin(), sections.end(), "sleep"), c.offered ? 1 : 0);
  }
}

// Steps read from the health store offer activity as a device's do, with no device paired.
TEST_F(VitalsFeatureManagerTest, HealthStoreStepsOfferActivity) {
  vitals().refreshAvailability(false);
  ASSERT_FALSE(vitals().isActivityOffered(false));
  const int64_t now = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000;
  vantaline::AppleHealthActivity day;
  day.setStartDate(now - 3600000);
  day.setSteps(vantaline::testing::activityMeasure<vantaline::AppleHealthActivitySteps>(
      now - 3600000, 4200));
  store(day);
  EXPECT_TRUE(vitals().isActivityOffered(false));
}

}  // namespace
}  // namespace apptest::vitalsfeaturetest
