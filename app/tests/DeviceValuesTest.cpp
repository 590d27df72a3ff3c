// Small values around the device registry: the device matrix, the setting value format, watch
// reminder values, localised formats, letters and the Bluetooth icon text; and the shipped tables.
#include <gtest/gtest.h>

#include "data/DecimalDataFormatZKM.h"
#include "data/UserReminder.h"
#include "devices/connectivity/DeviceMatrix.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/DeviceDefinitionFileManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Fixtures.h"
#include "platform/testing/Reset.h"
#include "ui/Utilities.h"

namespace {

using vantaline::DecimalDataFormatZKM;
using vantaline::DeviceMatrix;
using vantaline::UserReminder;

// Checks conversions and table readers that need no signed-in user or database, mostly by running
// a table of inputs against expected results. Platform state is reset before and after each test,
// because some tests point the resource root at a fixture or temporary folder while the last one
// relies on the app's own resources. Input that cannot be used has to come back as an empty
// optional, an empty text or the unchanged format, and the tables mix such cases with the valid
// ones.
class DeviceValuesTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }
};

// A flag is read only from a boolean or from the numbers 0 and 1; other values leave it unset,
// which is different from false. A family that is not a dictionary is dropped as a whole, without
// harming its neighbours.
TEST_F(DeviceValuesTest, TheMatrixFamiliesAndFlags) {
  platform::Bundle::setResourceRoot(platform::testing::fixturesFolder() / "registry");
  DeviceMatrix matrix("DeviceMatrix");
  auto devices = matrix.devices();
  ASSERT_TRUE(devices);
  ASSERT_TRUE(devices->kv);
  EXPECT_EQ(devices->kv->bp, true);
  EXPECT_EQ(devices->kv->sleep, std::nullopt);   // the text "true"
  EXPECT_EQ(devices->kv->activity, true);        // the number 1
  EXPECT_EQ(devices->kv->weight, false);         // the number 0
  EXPECT_EQ(devices->kv->oxygen, std::nullopt);  // the number 2
  EXPECT_EQ(devices->kv->ekg, std::nullopt);
  EXPECT_FALSE(devices->bcm);  // an array
  EXPECT_FALSE(devices->none);
  ASSERT_TRUE(devices->bp);
  EXPECT_EQ(devices->bp->bp, true);
}

TEST_F(DeviceValuesTest, AMissingMatrixIsLookedUpOnce) {
  const auto folder = platform::files::makeTemporaryDirectory("matrix");
  platform::Bundle::setResourceRoot(folder);
  DeviceMatrix matrix("DeviceMatrix");
  // The failed lookup is remembered by this object, so the file written next is not seen by it.
  // Only a new DeviceMatrix looks again.
  EXPECT_FALSE(matrix.devices());
  // The file appearing later changes nothing for this matrix; a new one reads it.
  ASSERT_TRUE(platform::files::writeTextAtomically(folder / "DeviceMatrix.json",
                                                   R"({"DEVICES": {"BP": {"BP": true}}})"));
  EXPECT_FALSE(matrix.devices());
  EXPECT_TRUE(DeviceMatrix("DeviceMatrix").devices());
  // None of these texts holds a DEVICES dictionary: the root is an array, DEVICES is an array, the
  // text does not parse, or the key is absent. Each needs a fresh matrix, since one that has
  // already looked keeps its answer.
  for (const char* text : {"[1]", "{\"DEVICES\": []}", "not json", "{}"}) {
    ASSERT_TRUE(platform::files::writeTextAtomically(folder / "DeviceMatrix.json", text));
    EXPECT_FALSE(DeviceMatrix("DeviceMatrix").devices()) << text;
  }
  std::filesystem::remove_all(folder);
}

TEST_F(DeviceValuesTest, ProfileValuesInTenths) {
  // The value is stored as a whole number of tenths: 170.5 becomes 1705 with exponent -1. 70.55 is
  // 705.5 tenths and gives 705, while -1.25 is -12.5 tenths and gives -13, so fractions are not
  // simply cut toward zero. Trailing letters, nan, inf and a number too large for the integer give
  // no value.
  const struct {
    const char* text;
    int64_t unit;
    std::optional<std::string> data;
  } cases[] = {
      {"70.55", DecimalDataFormatZKM::weightUnitCode("kg"), "705"},
      {"170.5", DecimalDataFormatZKM::lengthUnitCode("cms"), "1705"},
      {"154", DecimalDataFormatZKM::weightUnitCode("lbs"), "1540"},
      {"-1.25", 0, "-13"},
      {"", 0, std::nullopt},
      {"7O", 0, std::nullopt},
      {"nan", 0, std::nullopt},
      {"inf", 0, std::nullopt},
      {"1e300", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    auto value = DecimalDataFormatZKM::inTenths(c.text, c.unit);
    EXPECT_EQ(value ? std::optional(value->data) : std::nullopt, c.data) << c.text;
    if (value) {
      EXPECT_EQ(value->exponent, -1);
      // The unit code is carried through unchanged, even the 0 used with -1.25.
      EXPECT_EQ(value->unit, c.unit);
    }
  }
  auto weight = DecimalDataFormatZKM::inTenths("70.55", DecimalDataFormatZKM::weightUnitCode("kg"));
  EXPECT_EQ(weight->unit, 0x2003);
  EXPECT_EQ(DecimalDataFormatZKM::weightUnitCode("st"), 0x2020);
  EXPECT_EQ(DecimalDataFormatZKM::weightUnitCode("lbs"), 0x2010);
  EXPECT_EQ(DecimalDataFormatZKM::lengthUnitCode("cms"), 0x1002);
  EXPECT_EQ(DecimalDataFormatZKM::lengthUnitCode("inches"), 0x1040);
  DecimalDataFormatZKM empty;
  EXPECT_EQ(empty.data, "");
  EXPECT_EQ(empty.exponent, 0);
  EXPECT_EQ(empty.unit, 0);
}

// Builds one reminder. Days that are not passed are absent from it, which is not the same as a day
// listed with false.
UserReminder watchReminder(bool enabled,
                           const std::string& type,
                           int64_t hour,
                           int64_t minute,
                           const std::vector<std::pair<std::string, bool>>& days) {
  UserReminder made;
  made.setEnabled(enabled);
  made.setType(type);
  made.setHour(hour);
  made.setMinute(minute);
  std::vector<vantaline::ReminderDay> entries;
  for (const auto& [day, enable] : days) {
    vantaline::ReminderDay entry;
    entry.setDay(day);
    entry.setEnable(enable);
    entries.push_back(entry);
  }
  made.setDays(entries);
  return made;
}

TEST_F(DeviceValuesTest, WatchReminderSettingValues) {
  auto& registry = vantaline::ConnectedDeviceManager::shared();
  // The position in this list is the watch slot, so the disabled second reminder keeps its place
  // and the later ones do not move up.
  const std::vector<UserReminder> reminders = {
      watchReminder(true, "measure", 7, 30,
                    {{"monday", true}, {"tuesday", false}, {"wednesday", true}, {"friday", true}}),
      watchReminder(false, "normal", 8, 0, {{"sunday", true}}),
      watchReminder(true, "walk", 21, 5, {{"holiday", true}}),
      watchReminder(true, "medication", 9, 0, {}),
      watchReminder(true, "normal", 10, 0, {{"saturday", true}, {"sunday", true}}),
      watchReminder(true, "normal", 11, 0, {}),
  };
  // Each slot has three codes in a row for hour, minute and days, counted in hexadecimal: slot 1
  // starts at 01 and slot 5 at 0d. The type codes follow from 14 to 18. Days are bits from Sunday
  // as 1 to Saturday as 64, so Monday, Wednesday and Friday give 2 + 8 + 32 = 42, and the weekend
  // gives 65. An unknown day adds nothing, and an unknown type gives 255. A sixth slot, a capital
  // A or a foreign code gives an empty text.
  const struct {
    const char* code;
    const char* value;
  } cases[] = {
      {"10004001", "7"},  {"10004002", "30"}, {"10004003", "42"},  {"10004014", "1"},
      {"10004004", ""},   {"10004006", ""},   {"10004015", ""},  // slot 2 is off
      {"10004007", "21"}, {"10004009", "0"},  {"10004016", "255"}, {"1000400a", "9"},
      {"10004017", "2"},  {"1000400c", "0"},  {"1000400d", "10"},  {"1000400f", "65"},
      {"10004018", "0"},  {"10004019", ""},   {"1000400A", ""},    {"2000", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(registry.reminderSettingValue(c.code, reminders), c.value) << c.code;
  EXPECT_EQ(registry.reminderSettingValue("10004001", {}), "");
  // Slot 2 lies past the end of a list of one, and answers like a slot that is off.
  EXPECT_EQ(registry.reminderSettingValue("10004004", {reminders[0]}), "");
}

TEST_F(DeviceValuesTest, FormatsLettersAndTheBluetoothIcon) {
  using vantaline::Utilities;
  EXPECT_EQ(Utilities::formatted("%@ and %@", {"a", "b"}), "a and b");
  EXPECT_EQ(Utilities::formatted("%2$@ before %1$@", {"a", "b"}), "b before a");
  // A doubled percent sign becomes one, and a placeholder without an argument becomes empty, which
  // leaves the trailing space.
  EXPECT_EQ(Utilities::formatted("100%% %@ %@", {"a"}), "100% a ");
  EXPECT_EQ(Utilities::formatted("%d %", {"a"}), "%d %");
  // The position is too large for a 32-bit integer. The placeholder has to stay as text instead of
  // failing or wrapping round to a valid argument.
  EXPECT_EQ(Utilities::formatted("%99999999999$@", {"a"}), "%99999999999$@");
  EXPECT_EQ(Utilities::alphabet(3), (std::vector<std::string>{"A", "B", "C"}));
  // The count is held between 0 and 26, so neither a large nor a negative request goes outside the
  // alphabet.
  EXPECT_EQ(Utilities::alphabet(40).size(), 26u);
  EXPECT_TRUE(Utilities::alphabet(0).empty());
  EXPECT_TRUE(Utilities::alphabet(-2).empty());
}

// The tables the app ships: the simulated radio's sample monitor and the kinds the registry
// tells apart have catalogue entries; every shipped table reads.
TEST_F(DeviceValuesTest, TheShippedTables) {
  auto& registry = vantaline::ConnectedDeviceManager::shared();
  auto complete = vantaline::ConnectedDeviceManager::readDeviceModelsList();
  ASSERT_FALSE(complete.empty());
  // Finds an entry by its two group keys, which the table holds as text, so "0" would not match a
  // number 0. The empty result spells out its type so that both return statements of the lambda
  // agree.
  auto entry = [&](const std::string& group, const std::string& included) {
    for (const auto& value : complete) {
      const auto& d = *value.asDictionary();
      if (d.get("deviceGroupIDKey") == platform::Value(group) &&
          d.get("deviceGroupIncludedGroupIDKey") == platform::Value(included))
        return std::optional(d);
    }
    return std::optional<platform::Dictionary>();
  };
  auto monitor = entry("0", "512");
  ASSERT_TRUE(monitor);
  EXPECT_EQ(monitor->get("identifier"), platform::Value("VBP-200"));
  EXPECT_EQ(monitor->get("category"), platform::Value(0));
  for (auto [group, included] : std::vector<std::pair<const char*, const char*>>{{"0", "336"},
                                                                                 {"0", "592"},
                                                                                 {"0", "80"},
                                                                                 {"0", "337"},
                                                                                 {"0", "593"},
                                                                                 {"1", "272"},
                                                                                 {"1", "520"},
                                                                                 {"1", "530"},
                                                                                 {"1", "279"},
                                                                                 {"6", "2"},
                                                                                 {"2", "16"}})
    EXPECT_TRUE(entry(group, included)) << group << "/" << included;
  // Each model with definition files lies in the folder of its category in the archive.
  for (auto [identifier, folder] : std::vector<std::pair<const char*, const char*>>{
           {"VBP-200", "0x0000"}, {"VSC-400", "0x0001"}, {"VWT-10", "0x0003"}}) {
    // If no entry has the identifier, -1 remains and goes into the folder check. The folder name
    // is the category as four hexadecimal digits, so category 3 gives 0x0003.
    int64_t category = -1;
    for (const auto& value : complete)
      if (value["identifier"] == platform::Value(identifier))
        category = value["category"].longLongValue();
    EXPECT_EQ(vantaline::DeviceDefinitionFileManager::categoryFolderName(category), folder)
        << identifier;
  }
  EXPECT_EQ(registry.loadOtherDevicesConfigList().size(), 1u);
  EXPECT_TRUE(registry.unlinkDeviceInstructions());
  EXPECT_TRUE(DeviceMatrix("DeviceMatrix").devices()->none);
  // The list holds names of device kinds, and the registry translates them into the identifiers of
  // catalogue entries, in the same order.
  registry.rpmKitEligibleDevicesList = {{"Blood Pressure Monitor", "Pulse Oximeter"}};
  EXPECT_EQ(registry.rpmDeviceIdentifiers(), (std::vector<std::string>{"VBP-200", "VPO-62"}));
}

}  // namespace
