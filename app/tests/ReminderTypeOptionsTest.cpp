// The reminder kinds offered for new reminders: the bundle's table read on every call, filtered by
// the region's devices and the cloud user, mapped to reminder types and their localised names.
#include <gtest/gtest.h>

#include <filesystem>

#include "medication/ReminderTypeOptions.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "tests/RegionTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using vantaline::ReminderType;
using vantaline::ReminderTypeOption;
using vantaline::ReminderTypeOptions;

class ReminderTypeOptionsTest : public RegionTest {
 protected:
  void SetUp() override {
    RegionTest::SetUp();
    writeStrings("en", R"({"k_bp": "Blood pressure", "k_oxygen": "Oxygen", "k_med": "Pills"})");
    writeCountries({country("US", "NA")});
  }
  // The "US" region offering these devices (either key left out when none is given).
  void useRegion(std::optional<bool> temperature, std::optional<bool> oxygen) {
    std::string devices;
    if (temperature)
      devices += std::string(R"("TEMPERATURE_AVAILABILITY": )") + (*temperature ? "true" : "false");
    if (oxygen)
      devices += std::string(devices.empty() ? "" : ", ") + R"("OXYGEN_AVAILABILITY": )" +
                 (*oxygen ? "true" : "false");
    write("NADefaultConfiguration.json", R"({"DEVICES_CONFIGURATION": {)" + devices + "}}");
    // Choosing the country again makes the settings anew.
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::nullopt);
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
    vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
  }
  static void setCloudUser(bool cloud) {
    auto feature = vantaline::FeatureManager::shared().feature<vantaline::CloudUser>();
    ASSERT_TRUE(feature);
    auto cloudUser = std::dynamic_pointer_cast<vantaline::CloudUser>(feature);
    ASSERT_TRUE(cloudUser);
    cloudUser->isRegionCloudCapable = cloud;
    cloudUser->cloudUserFromProfile = cloud;
  }
  static std::vector<int64_t> offeredIds() {
    std::vector<int64_t> ids;
    for (const ReminderTypeOption& option : ReminderTypeOptions::shared().options())
      ids.push_back(option.id);
    return ids;
  }
};

constexpr const char* kEveryKind =
    R"([{"name": "k_bp", "id": 101}, {"name": "k_med", "id": 102}, {"name": "k_weight", "id": 103},)"
    R"( {"name": "k_rest", "id": 104}, {"name": "k_temp", "id": 105}, {"name": "k_oxygen", "id": 106},)"
    R"( {"name": "k_normal", "id": 107}, {"name": "k_visit", "id": 108}])";

TEST_F(ReminderTypeOptionsTest, TheRegionsDevicesAndTheCloudUserDecideWhatIsOffered) {
  write("ReminderTypeOptions.json", kEveryKind);
  const std::vector<int64_t> all{101, 102, 103, 104, 105, 106, 107, 108};
  EXPECT_EQ(offeredIds(), (std::vector<int64_t>{101, 102, 103, 104, 107, 108}))
      << "without region settings neither temperature nor oxygen";
  struct Case {
    const char* name;
    std::optional<bool> temperature, oxygen;
    std::vector<int64_t> expected;
  };
  const std::vector<Case> cases{
      {"both", true, true, all},
      {"no temperature", false, true, {101, 102, 103, 104, 106, 107, 108}},
      {"no oxygen", true, false, {101, 102, 103, 104, 105, 107, 108}},
      {"neither named", std::nullopt, std::nullopt, {101, 102, 103, 104, 107, 108}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useRegion(c.temperature, c.oxygen);
    EXPECT_EQ(offeredIds(), c.expected);
  }
  useRegion(true, true);
  setCloudUser(true);
  EXPECT_EQ(offeredIds(), (std::vector<int64_t>{101, 103, 104, 105, 106, 107, 108}))
      << "a cloud user is offered no medication reminder";
  EXPECT_FALSE(ReminderTypeOptions::shared().option(ReminderType::medication));
  setCloudUser(false);
  EXPECT_EQ(offeredIds(), all);
}

TEST(ReminderTypeOptionRow, ATextNameAndAnIntegerIdAreReadAnythingElseIsTheDefault) {
  struct Case {
    const char* json;
    ReminderTypeOption expected;
  } cases[] = {
      {R"({})", {"", 0}},
      {R"({"name": "k_med", "id": 102, "other": true})", {"k_med", 102}},
      {R"({"name": "k_med", "id": "102"})", {"k_med", 0}},
      {R"({"name": 5, "id": 101})", {"", 101}},
      {R"({"name": null, "id": 1.5})", {"", 0}},
  };
  for (const auto& c : cases) {
    auto parsed = platform::Json::parse(c.json);
    ASSERT_TRUE(parsed && parsed->asDictionary()) << c.json;
    EXPECT_EQ(ReminderTypeOption(*parsed->asDictionary()), c.expected) << c.json;
  }
}

TEST_F(ReminderTypeOptionsTest, TypesAndNamesComeFromTheFirstOfferedOption) {
  useRegion(true, false);
  write("ReminderTypeOptions.json",
        R"([{"name": "k_med", "id": 102}, {"name": "k_oxygen", "id": 106},)"
        R"( {"name": "first", "id": 103}, {"name": "second", "id": 103},)"
        R"( {"name": 5}, {"name": "k_bp", "id": 101}, {"id": 999, "name": "odd"}])");
  const auto& options = ReminderTypeOptions::shared();
  const std::vector<ReminderTypeOption> offered = options.options();
  ASSERT_EQ(offered.size(), 6u) << "oxygen dropped, both weight rows kept";
  EXPECT_EQ(offered[3], ReminderTypeOption("", 0)) << "a row without id or text name";

  EXPECT_EQ(options.option(ReminderType::weight), ReminderTypeOption("first", 103));
  EXPECT_EQ(options.option(ReminderType::measure), ReminderTypeOption("", 0))
      << "an id outside 101-108 counts as measure";
  EXPECT_EQ(options.option(ReminderType::medication), ReminderTypeOption("k_med", 102));
  EXPECT_FALSE(options.option(ReminderType::oxygen));
  EXPECT_FALSE(options.option(ReminderType::cardio));

  EXPECT_EQ(options.localizedName(ReminderType::measure), "Blood pressure");
  EXPECT_EQ(options.localizedName(ReminderType::weight), "first") << "an absent key is itself";
  EXPECT_FALSE(options.localizedName(ReminderType::medication)) << "even when 102 is offered";
  EXPECT_FALSE(options.localizedName(ReminderType::oxygen)) << "not offered here";
  EXPECT_FALSE(options.localizedName(ReminderType::cardio));
  EXPECT_FALSE(options.localizedName(std::nullopt));

  // Every call reads the table again.
  write("ReminderTypeOptions.json", R"([{"name": "k_oxygen", "id": 101}])");
  EXPECT_EQ(options.localizedName(ReminderType::measure), "Oxygen");
}

TEST_F(ReminderTypeOptionsTest, AnUnusableTableOffersNothing) {
  useRegion(true, true);
  EXPECT_TRUE(offeredIds().empty()) << "no table";
  for (const char* text : {"", "not json", R"({"name": "k_bp", "id": 101})",
                           R"([{"name": "k_bp", "id": 101}, 7])", "[]"}) {
    SCOPED_TRACE(text);
    write("ReminderTypeOptions.json", text);
    EXPECT_TRUE(offeredIds().empty());
    EXPECT_FALSE(ReminderTypeOptions::shared().option(ReminderType::measure));
  }
}

// The shipped table: every kind but cardio, each once, each name a key the strings give.
TEST(ReminderTypeOptionsBundle, TheShippedTableOffersEveryKindOnceWithItsName) {
  // A sandbox of its own: the table's look-ups read the phone's settings, never the real home.
  const auto root = platform::files::makeTemporaryDirectory("reminder-options");
  platform::Sandbox::setRoot(root);
  platform::testing::resetAll();
  platform::Bundle::setResourceRoot({});
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
  std::vector<int64_t> ids;
  for (const ReminderTypeOption& option : ReminderTypeOptions::shared().options()) {
    ids.push_back(option.id);
    EXPECT_NE(vantaline::localized(option.name), option.name) << option.name;
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int64_t>{101, 102, 103, 104, 107, 108}))
      << "temperature and oxygen need a region that offers them";
  EXPECT_EQ(ReminderTypeOptions::shared().localizedName(ReminderType::measure), "Blood pressure");
  platform::testing::resetAll();
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace apptest
