// The connectivity manager's tables: how the parser sorts and merges transferred records, what
// the pairing information and the device information hold, the category code of a save, what a
// watch-type monitor gets written back and which notification entries a watch is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "data/UserProfile.h"
#include "data/UserReminder.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/connectivity/VitalDataParser.h"
#include "devices/pairing/ScanData.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/AppConnectivityServices.h"
#include "sync/VitalDataManager.h"
#include "tests/DeviceRegistryTestSupport.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::ConnectivityManager;
using vantaline::VitalDataParser;

// Builds an item in the shape the parser reads. The exponent is fixed at 0, so the measurement is
// the plain value: measured(121) stands for 121 and needs no scaling in the expectations.
Value measured(int64_t value) {
  return Value(Dictionary{{"measurement", Value(value)}, {"exponent", Value(int64_t{0})}});
}

// A record set with one record per (user key, record).
Dictionary recordSet(const std::vector<std::pair<std::string, Dictionary>>& users) {
  // The two metadata entries sit on the same level as the user keys, so the parser has to tell
  // them apart from records. With an empty user list they are all the set contains, which is how a
  // test feeds a transfer without readings.
  Dictionary set{{"serialId", "S"}, {"communicationStartTime", "20261201080000"}};
  for (const auto& [key, record] : users)
    set.set(key, Value(record));
  return set;
}

// Systolic value, start date and the 0023 flag vary between calls; 0002 and 0003 stay at 80 and
// 70. Tests tell readings apart by the systolic value, so give each record its own. The flag
// defaults to 0, which leaves the values as they are.
Dictionary bloodPressureRecord(int64_t systolic, const std::string& start, int64_t af = 0) {
  return Dictionary{{"startDate", start},         {"sequenceNo", Value(int64_t{1})},
                    {"0001", measured(systolic)}, {"0002", measured(80)},
                    {"0003", measured(70)},       {"0023", measured(af)}};
}

// Adds nothing of its own. The database, the service overrides, installServices() and the device
// store that the tests use without qualification are inherited, and googletest builds a new
// fixture object for each test.
class ConnectivityTablesTest : public RegistryTest {};

// Table test for recordKind(): a record without a recognised item key must give an empty optional,
// which is not the same as kind 0. The second field of a case is passed on as the pulse-wave flag.
TEST_F(ConnectivityTablesTest, RecordKindsFollowTheFirstItemKey) {
  struct Case {
    Dictionary record;
    bool ppw;
    std::optional<int> kind;
  };
  // Some pairs mark the borders of the rule. startDate before 0001 still gives 0, so date fields
  // are passed over. e00031 is a pulse wave while e00100 is -2, so the e0 prefix alone does not
  // decide. 0x01 has no kind. With the flag set, even 0001 counts as a pulse wave.
  const std::vector<Case> cases = {
      {{{"startDate", "x"}, {"0001", measured(1)}}, false, 0},
      {{{"0101", measured(1)}}, false, 1},
      {{{"0201", measured(1)}}, false, 2},
      {{{"0401", measured(1)}}, false, 4},
      {{{"0601", measured(1)}}, false, 6},
      {{{"f001", measured(1)}}, false, -1},
      {{{"e00100", measured(1)}}, false, -2},
      {{{"0301", measured(1)}}, false, 3},
      {{{"0x01", measured(1)}}, false, std::nullopt},
      {{{"e00031", measured(1)}}, false, VitalDataParser::kPulseWaveKind},
      {{{"0001", measured(1)}}, true, VitalDataParser::kPulseWaveKind},
      {{{"startDate", "x"}, {"endDate", "y"}, {"sequenceNo", Value(int64_t{1})}},
       false,
       std::nullopt},
  };
  // The cases carry no names, so the index is printed to identify a failing one.
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(VitalDataParser::recordKind(cases[i].record, cases[i].ppw), cases[i].kind) << i;
}

TEST_F(ConnectivityTablesTest, EachUserEntryBecomesItsOwnReading) {
  VitalDataParser parser;
  // Three entries go in with one call: keys 1 and 2, and x, which cannot be read as a number.
  // Start dates and systolic values differ, so a mixed-up or merged entry would show in the list.
  const Dictionary& published =
      parser.parseVitalData(recordSet({{"1", bloodPressureRecord(121, "20261201080000")},
                                       {"2", bloodPressureRecord(131, "20261201081000")},
                                       {"x", bloodPressureRecord(141, "20261201082000")}}),
                            false, false);
  // Stops the test on a wrong count, because the next lines index the list up to position 2.
  ASSERT_EQ(parser.bpDataList.size(), 3u);
  EXPECT_EQ(parser.bpDataList[0].userId, 1);
  EXPECT_EQ(parser.bpDataList[1].userId, 2);
  EXPECT_EQ(parser.bpDataList[1].systolicBloodPressure->measurement, 131);
  EXPECT_EQ(parser.bpDataList[2].userId, 1) << "a key that is no number counts as user 1";
  // Three readings are published under a single key, since the published dictionary is keyed by
  // the kind of reading and not by user.
  EXPECT_EQ(published.keys(), std::vector<std::string>{vantaline::VELMOVitalDataBloodPressureKey});

  // Weight and a record set of metadata only add nothing to the blood-pressure list.
  parser.parseVitalData(recordSet({}), false, false);
  // The weight reading joins the data already held, so from here the parser has both blood
  // pressure and weight. A save with weight alone would have code 1; the mixture checked below has
  // code 0.
  parser.parseVitalData(recordSet({{"1", Dictionary{{"0101", measured(700)}}}}), false, false);
  EXPECT_EQ(parser.bpDataList.size(), 3u);
  EXPECT_EQ(parser.weightDataList.size(), 1u);
  EXPECT_EQ(ConnectivityManager::categoryCode(parser.vitalDataDict), 0)
      << "blood pressure decides when several kinds are present";

  // An entry is placed in the list by hand, because the records parsed above hold no pulse wave
  // and the difference between the two resets would otherwise not be visible.
  parser.ppwDataList.push_back({});
  // resetAfterSave() is called before reset() on purpose: the first must leave the pulse-wave list
  // alone, the second must empty it. In the other order the first check would have nothing left to
  // find.
  parser.resetAfterSave();
  EXPECT_TRUE(parser.vitalDataDict.empty());
  EXPECT_TRUE(parser.bpDataList.empty());
  EXPECT_EQ(parser.ppwDataList.size(), 1u) << "the pulse-wave pass still follows";
  parser.reset();
  EXPECT_TRUE(parser.ppwDataList.empty()) << "sign-out empties everything";
}

// Three transfers cover the combinations that matter. Flag 1 with the option on gives zeros, flag
// 0 with the option on keeps 151, and flag 1 with the option off keeps 152. Both the flag in the
// record and the last argument are needed before values are cleared.
TEST_F(ConnectivityTablesTest, AtrialFibrillationZeroesTheValuesOnlyWhenAsked) {
  VitalDataParser parser;
  parser.parseVitalData(recordSet({{"1", bloodPressureRecord(150, "20261201080000", 1)}}), false,
                        true);
  parser.parseVitalData(recordSet({{"1", bloodPressureRecord(151, "20261201081000", 0)}}), false,
                        true);
  parser.parseVitalData(recordSet({{"1", bloodPressureRecord(152, "20261201082000", 1)}}), false,
                        false);
  // The parser keeps adding to the same list across calls, so the three transfers are found at
  // positions 0 to 2 in the order they were parsed.
  ASSERT_EQ(parser.bpDataList.size(), 3u);
  // A cleared reading stays in the list with its value objects present and their measurements at
  // 0, so code that reads the list must not take a zero for a missing reading.
  EXPECT_EQ(parser.bpDataList[0].systolicBloodPressure->measurement, 0);
  EXPECT_EQ(parser.bpDataList[0].pulse->measurement, 0);
  EXPECT_EQ(parser.bpDataList[0].systolicBloodPressure->exponent, 0);
  EXPECT_EQ(parser.bpDataList[1].systolicBloodPressure->measurement, 151);
  EXPECT_EQ(parser.bpDataList[2].systolicBloodPressure->measurement, 152);
}

// The waveform and its error values arrive in separate record sets and are joined by
// mergedPPWData(). Parsing only collects the parts, so the raw list has three entries and the
// merged one has a single entry.
TEST_F(ConnectivityTablesTest, PulseWaveSetsMergeByStartDate) {
  VitalDataParser parser;
  Dictionary withWave{
      {"startDate", "20261201080000"},
      {"0030", Value(Dictionary{{"measurements", Value(Array{Value(int64_t{5})})}})}};
  // Has the same start date as the waveform set, which is what lets the two be joined. Its first
  // item key already marks it as pulse-wave data, so it can be parsed with the pulse-wave flag
  // off.
  Dictionary withErrors{
      {"startDate", "20261201080000"}, {"e00020", measured(3)}, {"e00031", measured(4)}};
  parser.parseVitalData(recordSet({{"2", withWave}}), true, false);
  parser.parseVitalData(recordSet({{"2", withErrors}}), false, false);
  // This entry has no startDate. It is still collected while parsing, which makes the raw count 3,
  // and it drops out in the merge because there is nothing to match it by.
  parser.parseVitalData(recordSet({{"1", Dictionary{{"e00021", measured(1)}}}}), false, false);
  ASSERT_EQ(parser.ppwDataList.size(), 3u);
  EXPECT_TRUE(parser.vitalDataDict.empty()) << "pulse waves are published by appendPPWData only";

  const auto merged = VitalDataParser::mergedPPWData(parser.ppwDataList);
  ASSERT_EQ(merged.size(), 1u) << "a set without a start date is dropped";
  EXPECT_EQ(merged[0].userId, 2);
  // Checks both levels before the dereference below, since a merged entry could come from an error
  // set alone and then carry no waveform.
  ASSERT_TRUE(merged[0].ppwData && merged[0].ppwData->measurements);
  // The merged entry takes the waveform from the first set and the values 3 and 4 from the second,
  // so neither set may overwrite the other's fields with nothing.
  EXPECT_EQ(*merged[0].ppwData->measurements, std::vector<int64_t>{5});
  EXPECT_EQ(merged[0].ppwDataMeasurementInternalError->measurement, 3);
  EXPECT_EQ(merged[0].ppwDataDeviceInternalError->measurement, 4);
  EXPECT_TRUE(parser.appendPPWData().contains(vantaline::VELMOVitalDataPPWKey));

  // Without collected parts the key must be absent altogether, not present with an empty list.
  VitalDataParser empty;
  EXPECT_FALSE(empty.appendPPWData().contains(vantaline::VELMOVitalDataPPWKey));
}

// Activity wins over sleep: the pair gives 2 although sleep alone gives 4. Pulse-wave data beside
// weight does not change weight's code 1. A pulse-oximeter save and an empty one both give 0, so 0
// does not prove that blood pressure is present.
TEST_F(ConnectivityTablesTest, CategoryCodeOfASave) {
  const std::vector<std::pair<std::vector<const char*>, int64_t>> cases = {
      {{vantaline::VELMOVitalDataWeightKey}, 1},
      {{vantaline::VELMOVitalDataActivityKey}, 2},
      {{vantaline::VELMOVitalDataSleepKey, vantaline::VELMOVitalDataActivityKey}, 2},
      {{vantaline::VELMOVitalDataSleepKey}, 4},
      {{vantaline::VELMOVitalDataPulseOximeterKey}, 0},
      {{vantaline::VELMOVitalDataPPWKey, vantaline::VELMOVitalDataWeightKey}, 1},
      {{}, 0},
  };
  for (const auto& [keys, code] : cases) {
    Dictionary data;
    // The same bare 1 is stored under each key in place of a real list of readings, so the
    // differing codes can come only from which keys are present.
    for (const char* key : keys)
      data.set(key, Value(int64_t{1}));
    EXPECT_EQ(ConnectivityManager::categoryCode(data), code) << keys.size();
  }
}

// Section 0 supplies the proximity values and sections 1 to 3 belong to users. The two result
// lists are parallel: position n of one belongs to position n of the other, so a user left out
// must be left out of both.
TEST_F(ConnectivityTablesTest, PairingInformationListsUsersAndTheirSequenceNumbersTogether) {
  auto item = [](const std::string& data) { return Value(Dictionary{{"data", data}}); };
  Dictionary settings;
  settings.set("0",
               Value(Dictionary{{"15", item("UUID-1")}, {"16", item("7")}, {"17", item("9")}}));
  // Section 3 is set before section 1 to show that the result follows the user number and not the
  // order of insertion.
  settings.set("3", Value(Dictionary{{"100f", item("2")}, {"1011", item("30")}}));
  settings.set("1",
               Value(Dictionary{{"100f", item("0")}, {"1011", item("10")}, {"1013", item("4")}}));
  // The section whose 100f is 1 is the one that must not appear. Its sequence number 20 is missing
  // from the result too, while the sections with 0 and 2 are listed.
  settings.set("2", Value(Dictionary{{"100f", item("1")}, {"1011", item("20")}}));
  const Dictionary info = ConnectivityManager::devicePairingInfo(settings, "", nullptr);
  EXPECT_EQ(info.get("deviceSerialID"), Value(""));
  EXPECT_EQ(info.get("proximityUuid"), Value("UUID-1"));
  EXPECT_EQ(info.get("major"), Value("7"));
  EXPECT_EQ(info.get("minor"), Value("9"));
  // Only section 1 has a 1013 item, so the 4 shows that this value is taken from a user section
  // and not from the common section 0.
  EXPECT_EQ(info.get("dci"), Value("4"));
  EXPECT_EQ(info.get("userNumberList"), Value(Array{Value(int64_t{1}), Value(int64_t{3})}));
  // Data arrives as text and leaves as integers here: "10" of user 1 and "30" of user 3 become 10
  // and 30, in step with users 1 and 3 above.
  EXPECT_EQ(info.get("sequenceNumber"), Value(Array{Value(int64_t{10}), Value(int64_t{30})}));
}

// Walks through the three states in order: no scan data, scan data whose name is not in the
// catalogue, and a known device. The first two give an empty dictionary, so a caller has to allow
// for that.
TEST_F(ConnectivityTablesTest, DeviceInformationOfTheConnectedDevice) {
  auto manager = ConnectivityManager::create();
  EXPECT_TRUE(manager->deviceInformation().empty());
  auto scan = std::make_shared<vantaline::ScanData>();
  scan->localName = "nodarvix_00000999z1";
  manager->connectedMBRTDeviceInfo = scan;
  EXPECT_TRUE(manager->deviceInformation().empty()) << "no catalogue entry";

  // The manager holds the same shared scan object, so changing it here is enough and it is not
  // assigned again.
  scan->localName = vantaline::ConnectedDevice::lowercasedLocalName(kSampleMonitor);
  scan->bdAdress = "ADDR";
  scan->categoryID = 0;
  manager->connectedMBRTDeviceSerialID = "SERIAL";
  manager->connectedMBRTDeviceSelectedUser = 2;
  const Dictionary info = manager->deviceInformation();
  // The keys are compared as a vector, so their order is part of the expectation as well as their
  // names.
  EXPECT_EQ(info.keys(),
            (std::vector<std::string>{
                "VELMODeviceInformationLocalNameKey", "VELMODeviceInformationUUIDKey",
                "VELMODeviceInformationSerialIdKey", "VELMODeviceInformationCategoryKey",
                "VELMODeviceInformationDisplayNameKey", "VELMODeviceInformationIdentityNameKey",
                "VELMODeviceSeries", "VELMODeviceSettingsAvailableUsersKey"}));
  EXPECT_EQ(info.get("VELMODeviceInformationUUIDKey"), Value("ADDR"));
  EXPECT_EQ(info.get("VELMODeviceInformationSerialIdKey"), Value("SERIAL"));
  // The scan object was never given this name; it follows from the device that the local name
  // identifies.
  EXPECT_EQ(info.get("VELMODeviceInformationIdentityNameKey"), Value("VBP-200"));
  EXPECT_EQ(info.get("VELMODeviceSettingsAvailableUsersKey").longLongValue(), 2);
}

// Stands in for the app's data sources, so a test can set watch settings and reminders directly
// without database records. The optional results matter: an empty optional means there is no
// record, which the manager treats differently from a record with default values.
class WatchServices : public vantaline::AppConnectivityServices {
 public:
  // Date of birth and body values stay unset. The settings tests rely on this: they expect the
  // date 19000101000000 for a profile without one.
  std::optional<vantaline::DeviceProfileValues> userProfile() override {
    vantaline::DeviceProfileValues profile;
    profile.weightUnit = "lbs";
    profile.gender = "female";
    return profile;
  }
  std::optional<vantaline::DeviceUserGoals> userGoals() override {
    return vantaline::DeviceUserGoals{8000, 0};
  }
  std::optional<vantaline::UserWatchSettings> watchSettings() override { return watch; }
  std::optional<std::vector<vantaline::UserReminder>> watchReminders() override {
    return reminders;
  }
  std::optional<bool> is24HourTime() override { return true; }

  vantaline::UserWatchSettings watch;
  // Starts as a list that is present but empty, not as an empty optional. With a present list the
  // manager clears the reminder slots; without one it leaves the watch's slots alone.
  std::optional<std::vector<vantaline::UserReminder>> reminders =
      std::vector<vantaline::UserReminder>{};
};

TEST_F(ConnectivityTablesTest, AWatchGetsItsSettingsAndFiveReminderSlots) {
  auto services = std::make_shared<WatchServices>();
  services->watch.setSleepStartTime(23);
  services->watch.setSleepStopTime(7);
  services->watch.setDateFormat(1);
  services->watch.setDistanceUnit(0);
  services->watch.setIsAutoSleep(false);
  services->watch.setNotifications(
      Dictionary{{"deviceNotifications", Value(true)}, {"com.apple.MobileSMS", Value(false)}});
  // Six reminders are made for five slots, with hours 6 to 11 and minutes 0, 10 and so on up to
  // 50. The sixth, at 11:50, must not reach the watch or push out an earlier one.
  for (int k = 0; k < 6; ++k) {
    vantaline::UserReminder reminder;
    reminder.setEnabled(true);
    reminder.setHour(6 + k);
    reminder.setMinute(10 * k);
    services->reminders->push_back(reminder);
  }
  // The override has to be in place before installServices() runs, as that call is what puts it
  // into use.
  overrides_.connectivity = services;
  installServices();
  auto manager = ConnectivityManager::create();
  auto scan = std::make_shared<vantaline::ScanData>();
  scan->localName = vantaline::ConnectedDevice::lowercasedLocalName(kWatch80);
  manager->connectedMBRTDeviceInfo = scan;
  manager->connectedMBRTDeviceSelectedUser = 1;

  auto item = [](const std::string& data) {
    return Value(Dictionary{{"data", data}, {"exponent", "0"}, {"unit", "0"}});
  };
  // Each common item starts at 99, a value no setting here produces. An item that still reads 99
  // afterwards was left alone, and one that reads anything else was written.
  Dictionary common;
  for (const char* code :
       {"2005",     "10004013", "10004011", "10004012", "2000",     "2001",     "2004",
        "10004010", "1027",     "10004001", "10004004", "10004007", "1000400a", "1000400d",
        "10004002", "10004003", "10004006", "10004009", "1000400c", "1000400f"})
    common.set(code, item("99"));
  Dictionary user{{"1005", item("19700101000000")}, {"1000200c", item("1")}, {"1006", item("1")}};
  // The same user items are offered as sections 1 and 2, so the only reason for section 2 to be
  // missing from the result is that the session belongs to user 1.
  const Dictionary written = manager->updatedDeviceSettings(
      Dictionary{{"0", Value(common)}, {"1", Value(user)}, {"2", Value(user)}});

  EXPECT_EQ(written.keys(), (std::vector<std::string>{"0", "1"}));
  // Falls back to a visible marker when an item is missing, so a failure names the missing item
  // instead of comparing with an empty text.
  auto data = [&](const char* section, const char* code) {
    return written.get(section)[code]["data"].stringOr("<none>");
  };
  // Hours 6 to 10 fill the codes ending in 1, 4, 7, a and d, one per slot, and 10004002 holds the
  // first reminder's minute 0. Sleep from 23 to 7 appears in 10004011 and 10004012. 10004013 keeps
  // its 99 because nothing supplies a value for it.
  const std::vector<std::pair<const char*, std::string>> expectedCommon = {
      {"2005", "1"},     {"10004013", "99"}, {"10004011", "23"}, {"10004012", "7"},
      {"2000", "0"},     {"2001", "1"},      {"2004", "0"},      {"10004010", "0"},
      {"1027", "1"},     {"10004001", "6"},  {"10004004", "7"},  {"10004007", "8"},
      {"1000400a", "9"}, {"1000400d", "10"}, {"10004002", "0"},  {"10004003", "0"},
      {"10004006", "0"}, {"10004009", "0"},  {"1000400c", "0"},  {"1000400f", "0"},
  };
  for (const auto& [code, value] : expectedCommon)
    EXPECT_EQ(data("0", code), value) << code;
  EXPECT_EQ(data("1", "1005"), "19000101000000");
  // The first number of the user goals replaces the watch's own 1.
  EXPECT_EQ(data("1", "1000200c"), "8000");
  EXPECT_EQ(data("1", "1006"), "0");
  EXPECT_EQ(written.get("0")["10004014"], Value()) << "never an item the device did not report";
}

// The counterpart of the watch test for a blood-pressure monitor: the common section is returned
// as the device reported it, and of the user sections only the one matching the selected user 2 is
// returned.
TEST_F(ConnectivityTablesTest, AMonitorGetsTheUserSectionOfTheSessionUser) {
  overrides_.connectivity = std::make_shared<WatchServices>();
  installServices();
  auto manager = ConnectivityManager::create();
  auto scan = std::make_shared<vantaline::ScanData>();
  scan->localName = vantaline::ConnectedDevice::lowercasedLocalName(kSampleMonitor);
  manager->connectedMBRTDeviceInfo = scan;
  manager->connectedMBRTDeviceSelectedUser = 2;
  auto item = [](const std::string& data) { return Value(Dictionary{{"data", data}}); };
  // The sections hold different dates of birth and only section 2 has a 1011 item, so the result
  // shows which section was used. That 1011 value must pass through unchanged, as it is not a
  // profile value.
  const Dictionary written = manager->updatedDeviceSettings(
      Dictionary{{"0", Value(Dictionary{{"2000", item("9")}, {"10004003", item("9")}})},
                 {"1", Value(Dictionary{{"1005", item("19800615000000")}})},
                 {"2", Value(Dictionary{{"1005", item("19850302000000")}, {"1011", item("3")}})}});
  EXPECT_EQ(written.keys(), (std::vector<std::string>{"0", "2"}));
  EXPECT_EQ(written.get("2")["1005"]["data"], Value("19000101000000"));
  EXPECT_EQ(written.get("2")["1011"]["data"], Value("3"));
  EXPECT_EQ(written.get("0")["2000"]["data"], Value("9")) << "watch items only for a watch";
  EXPECT_EQ(written.get("0")["10004003"]["data"], Value("9"));
}

// No services are overridden here, so the values come from the database through the app's own
// services. The profile is found by the current user's email, which therefore has to equal the one
// stored in the profile.
TEST_F(ConnectivityTablesTest, TheStoredProfileGivesTheWeightUnitAndTheDateOfBirth) {
  vantaline::UserProfileManager::setCurrentUserEmail("user@example.com");
  vantaline::UserProfile profile;
  profile.setEmailAddress("user@example.com");
  profile.setWeightUnit("st");
  // Stored as eight digits. The device item has fourteen, so the time 000000 is appended: 19800615
  // becomes 19800615000000.
  profile.setDateOfBirth("19800615");
  ASSERT_TRUE(database_->write([&] { database_->add(profile); }));
  auto manager = ConnectivityManager::create();
  auto item = [](const std::string& data) { return Value(Dictionary{{"data", data}}); };
  const Dictionary written = manager->updatedDeviceSettings(
      Dictionary{{"0", Value(Dictionary{{"2005", item("0")}})},
                 {"1", Value(Dictionary{{"1005", item("19000101000000")}, {"1006", item("1")}})}});
  EXPECT_EQ(written.get("0")["2005"]["data"], Value("2"));
  EXPECT_EQ(written.get("1")["1005"]["data"], Value("19800615000000"));
  EXPECT_EQ(written.get("1")["1006"]["data"], Value("1")) << "no gender: the device keeps its own";
}

// A device reports its body values in its own form (70.00 kg as "7000" with exponent -2): the
// profile's tenths go with the profile's exponent and unit, for the library to convert.
TEST_F(ConnectivityTablesTest, TheStoredProfileGivesItsBodyValuesWithTheirUnits) {
  vantaline::UserProfileManager::setCurrentUserEmail("user@example.com");
  vantaline::UserProfile profile;
  profile.setEmailAddress("user@example.com");
  profile.setWeightUnit("lbs");
  profile.setHeightUnit("feet");
  profile.setStrideUnit("feet");
  profile.setHeight("70.5");
  // The two decimals show how the value is cut to tenths: 154.38 gives 1543, where rounding would
  // give 1544.
  profile.setWeight("154.38");
  profile.setStride("30");
  profile.setGender("female");
  ASSERT_TRUE(database_->write([&] { database_->add(profile); }));
  auto manager = ConnectivityManager::create();
  auto item = [](const std::string& data, int64_t exponent, int64_t unit) {
    return Value(Dictionary{{"data", data}, {"exponent", Value(exponent)}, {"unit", Value(unit)}});
  };
  // The weight item comes in with exponent -2 and must go back with -1. Data and exponent have to
  // change together: 1543 read with the device's old exponent would be 15.43 instead of 154.3.
  const Dictionary written = manager->updatedDeviceSettings(
      Dictionary{{"1", Value(Dictionary{{"1007", item("1700", -1, 0x1002)},
                                        {"1008", item("7000", -2, 0x2003)},
                                        {"1009", item("700", -1, 0x1002)},
                                        {"1006", item("1", 0, 0)}})}});
  const Dictionary user = *written.get("1").asDictionary();
  struct Case {
    const char* code;
    const char* data;
    int64_t unit;
  };
  // The stored digits are centimetres and kilograms whatever units the profile shows.
  for (const Case& c :
       {Case{"1007", "705", 0x1002}, Case{"1008", "1543", 0x2003}, Case{"1009", "300", 0x1002}}) {
    // Tenths without a decimal point: 70.5 becomes 705 and 30 becomes 300, each with exponent -1.
    EXPECT_EQ(user.get(c.code)["data"], Value(c.data)) << c.code;
    EXPECT_EQ(user.get(c.code)["exponent"].longLongValue(), -1) << c.code;
    EXPECT_EQ(user.get(c.code)["unit"].longLongValue(), c.unit) << c.code;
  }
  EXPECT_EQ(user.get("1006")["data"], Value("0"));
}

// Six settings give five entries, because deviceNotifications is not an app and gets no entry. A
// switched-off app is still sent, with its enable flag off, so the watch learns of the change.
TEST_F(ConnectivityTablesTest, WatchNotificationEntries) {
  vantaline::UserWatchSettings settings;
  settings.setNotifications(Dictionary{{"com.apple.mobilephone", Value(true)},
                                       {"com.google.Gmail", Value(false)},
                                       {"com.apple.mobilemail", Value(true)},
                                       {"com.apple.MobileSMS", Value(true)},
                                       {"deviceNotifications", Value(true)},
                                       {"org.example.chat", Value(false)}});
  const auto list = ConnectivityManager::watchNotificationSettings(settings);
  // Folds identifier and enable flag into one text, with + for on and - for off, so a single
  // comparison covers identifier, flag, category and order.
  std::vector<std::pair<std::string, int>> entries;
  for (const auto& entry : list)
    entries.emplace_back(entry->getIdentifier() + (entry->getNotifyEnable() ? "+" : "-"),
                         entry->getCategory());
  // Both mail apps share category 2, and an identifier without a category of its own falls back to
  // 255.
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, int>>{{"com.apple.mobilephone+", 1},
                                                               {"com.google.Gmail-", 2},
                                                               {"com.apple.mobilemail+", 2},
                                                               {"com.apple.MobileSMS+", 3},
                                                               {"org.example.chat-", 255}}));
  for (const auto& entry : list)
    EXPECT_EQ(entry->getPriorityText(), "");
}

// A connected watch object: takes every write, answers the settings write with success and the
// notification write with the given result, and keeps the notification entries it was sent.
class WatchObject : public velmo::MBRTDevice {
 public:
  // Reports a connection at all times, so the session steps under test are not stopped by the
  // device state.
  int64_t getDeviceState() override { return velmo::MBRTConnectionState::CONNECT; }
  velmo::ErrorInfoPtr setNotificationSetting(
      const std::vector<std::shared_ptr<velmo::MBRTNotificationSetting>>& settings,
      velmo::CallbackPtr<velmo::MBRTOnSetNotificationSettingCallback> callback) override {
    // Keeps the entries before the callback runs, since the callback may already carry the session
    // forward.
    sent = settings;
    ++notificationWrites;
    // The result travels by two routes. The callback carries the configurable answer, while the
    // return value reports that the write was accepted, so a test can have a write that starts
    // well and is then refused.
    callback->onSetNotificationSetting(velmo::ErrorInfo::make(notificationAnswer));
    return velmo::ErrorInfo::make(0);
  }
  std::vector<std::shared_ptr<velmo::MBRTNotificationSetting>> sent;
  int notificationWrites = 0;
  int64_t notificationAnswer = 0;
};

TEST_F(ConnectivityTablesTest, AWatchHearsItsNotificationsAfterTheSettingsAndTheSessionEndsOnce) {
  auto services = std::make_shared<WatchServices>();
  services->watch.setNotifications(Dictionary{{"com.apple.mobilephone", Value(true)},
                                              {"com.google.Gmail", Value(true)},
                                              {"com.apple.mobilemail", Value(true)},
                                              {"com.apple.MobileSMS", Value(true)},
                                              {"org.example.chat", Value(true)}});
  overrides_.connectivity = services;
  installServices();
  auto watch = std::make_shared<WatchObject>();
  watch->notificationAnswer = 0x0000000200000001;  // the watch refuses the list
  auto manager = ConnectivityManager::create();
  auto scan = std::make_shared<vantaline::ScanData>();
  scan->localName = vantaline::ConnectedDevice::lowercasedLocalName(kWatch80);
  scan->mbrtDevice = watch;
  // The scan object already carries the device object at this point, which is how the manager gets
  // something to send the notification list to.
  manager->setConnectedDeviceInfo(scan);
  std::vector<std::string> completions;
  // Records each completion as text, with "none" for a null error, so the number of calls and
  // their errors are checked together.
  manager->onConnectCompletion = [&](const Dictionary&, std::optional<std::string>,
                                     velmo::ErrorInfoPtr error) {
    completions.push_back(error ? error->toString() : "none");
  };
  // Plays the library's part and reports a successful settings write. This is the event that makes
  // the manager send the notification list.
  manager->onSetDeviceSetting(Dictionary{}, false, velmo::ErrorInfo::make(0));
  platform::RunLoop::main().runUntilIdle();
  std::vector<int> categories;
  for (const auto& entry : watch->sent)
    categories.push_back(entry->getCategory());
  // Sorted because the check is about which categories were sent, not about their order.
  std::sort(categories.begin(), categories.end());
  EXPECT_EQ(categories, (std::vector<int>{1, 2, 2, 3, 255}));
  // The refused list does not reach the caller as an error: there is one completion and its error
  // is null. The refusal is visible in the progress state checked next.
  EXPECT_EQ(completions, std::vector<std::string>{"none"});
  EXPECT_EQ(manager->connectivityProgressState, vantaline::ConnectivityProgressState::error);
}

TEST_F(ConnectivityTablesTest, AWatchWithoutReminderOrSettingsRecordsKeepsItsOwn) {
  // The app's own services: a profile, but no reminder list and no watch-settings record.
  vantaline::UserProfileManager::setCurrentUserEmail("user@example.com");
  vantaline::UserProfile profile;
  profile.setEmailAddress("user@example.com");
  profile.setWeightUnit("kg");
  ASSERT_TRUE(database_->write([&] { database_->add(profile); }));
  auto watch = std::make_shared<WatchObject>();
  auto manager = ConnectivityManager::create();
  auto scan = std::make_shared<vantaline::ScanData>();
  scan->localName = vantaline::ConnectedDevice::lowercasedLocalName(kWatch80);
  scan->mbrtDevice = watch;
  manager->setConnectedDeviceInfo(scan);
  manager->connectedMBRTDeviceSelectedUser = 1;

  // All items start at 7, so an item that the app wrongly fills from default values would stop
  // reading 7.
  auto item = [](const std::string& data) { return Value(Dictionary{{"data", data}}); };
  Dictionary common;
  for (const char* code :
       {"1027", "10004001", "10004003", "10004006", "10004009", "1000400c", "1000400f", "10004011"})
    common.set(code, item("7"));
  const Dictionary written =
      manager->updatedDeviceSettings(Dictionary{{"0", Value(common)}, {"1", Value(Dictionary{})}});
  for (const char* code :
       {"1027", "10004001", "10004003", "10004006", "10004009", "1000400c", "1000400f", "10004011"})
    EXPECT_EQ(written.get("0")[code]["data"], Value("7")) << code << " is the watch's own";

  // A successful settings write sends no notification list: the watch's choices stay on.
  manager->onConnectCompletion = [](const Dictionary&, std::optional<std::string>,
                                    velmo::ErrorInfoPtr) {};
  // The same event as in the previous test, this time without a watch-settings record behind it.
  manager->onSetDeviceSetting(Dictionary{}, false, velmo::ErrorInfo::make(0));
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(watch->notificationWrites, 0);

  // With a reminder list the slots are cleared and refilled, also when the list is empty.
  auto services = std::make_shared<WatchServices>();
  // The services are replaced while the manager already exists. The next call must see the new
  // ones, so the manager may not hold on to those it was created with.
  overrides_.connectivity = services;
  installServices();
  const Dictionary cleared =
      manager->updatedDeviceSettings(Dictionary{{"0", Value(common)}, {"1", Value(Dictionary{})}});
  EXPECT_EQ(cleared.get("0")["10004003"]["data"], Value("0"));
  // Clearing a slot resets its 10004003 item but not its hour, which keeps the 7 because there is
  // no reminder to fill it from.
  EXPECT_EQ(cleared.get("0")["10004001"]["data"], Value("7"));
}

TEST_F(ConnectivityTablesTest, SessionStepsThatCannotGoOnFailTheSession) {
  auto manager = ConnectivityManager::create();
  std::vector<std::string> completions;
  manager->onConnectCompletion = [&](const Dictionary&, std::optional<std::string>,
                                     velmo::ErrorInfoPtr error) {
    completions.push_back(error ? error->toString() : "none");
  };
  manager->getDeviceSetting();  // no device object
  // From here a device is present, so the next step cannot fail for the same reason as the one
  // before and the two error codes stay distinct.
  manager->connectedMBRTDevice = std::make_shared<WatchObject>();
  // The library reports no error with this answer, yet the session must end as failed, so the step
  // has to judge the index and not just the error.
  manager->onGetProductIndex("", velmo::ErrorInfo::make(0));
  platform::RunLoop::main().runUntilIdle();
  // Two failing steps give two completions, in the order of the calls and with a different code
  // for each.
  EXPECT_EQ(completions,
            (std::vector<std::string>{
                velmo::ErrorInfo::toString(ConnectivityManager::kDeviceNotConnectedCode),
                velmo::ErrorInfo::toString(ConnectivityManager::kSessionFailedCode)}));
}

// A watch that lets the link go is read again, unless its automatic transfer stopped after five
// failures (the user was told): then a clean disconnection starts nothing.
TEST_F(ConnectivityTablesTest, AWatchThatDisconnectsIsReadAgainUntilItsTransferStopped) {
  struct Case {
    const char* name;
    // An empty optional leaves the counter out of the defaults completely, which is a different
    // case from a stored number and must count as no failures.
    std::optional<int64_t> failures;
    bool readAgain;
  };
  // The limit lies between 4 and 5. Six is included so that the rule holds from five upwards and
  // not just at exactly five.
  for (const Case& c : {Case{"never failed", std::nullopt, true}, Case{"four failures", 4, true},
                        Case{"five failures", 5, false}, Case{"six failures", 6, false}}) {
    SCOPED_TRACE(c.name);
    auto defaults = platform::UserDefaults::standard();
    // The standard defaults outlive one pass of the loop. Without the removal, the counter of an
    // earlier case would still be there for a case that sets none.
    defaults->removeObjectForKey("autoSyncFailedCounterForDevices");
    // The counters are kept per device under the serial number, so the key here has to equal the
    // serialId of the device stored below.
    if (c.failures)
      defaults->setObject(Value(Dictionary{{"W-80", Value(*c.failures)}}),
                          "autoSyncFailedCounterForDevices");
    auto manager = ConnectivityManager::create();
    manager->connectedMBRTDeviceSerialID = "KEPT";
    manager->currentConnectedDevice = store(kWatch80, Dictionary{{"serialId", "W-80"}});
    // Whether the watch is read again is partly seen through log messages, so the texts below have
    // to match those the manager writes.
    auto sink = std::make_shared<platform::RecordingLogSink>();
    // Lowers the threshold before the event, because a message below the minimum level would not
    // reach the sink and the checks would fail for the wrong reason.
    platform::Log::setMinimumLevel(platform::LogLevel::Verbose);
    platform::Log::addSink(sink);
    // A clean end of the link: from DISCONNECTING to DISCONNECT with error code 0. The failure
    // counter is then what separates the cases.
    manager->onConnectStateChange(velmo::MBRTConnectionState::DISCONNECTING,
                                  velmo::MBRTConnectionState::DISCONNECT, 0,
                                  velmo::ErrorInfo::make(0));
    platform::RunLoop::main().runUntilIdle();
    // Removed within the same pass, so the sink of one case does not go on receiving the messages
    // of the next.
    platform::Log::removeSink(sink);
    EXPECT_EQ(sink->contains("Received OnConnectStateChange - Disconnected"), c.readAgain);
    EXPECT_EQ(sink->contains("Continue transfer for"), c.readAgain);
    // Confirms the log checks by state: the manager is in transfer mode exactly when the watch is
    // to be read again.
    EXPECT_EQ(manager->connectivityMode == vantaline::ConnectionMode::transfer, c.readAgain);
    EXPECT_TRUE(sink->contains("Connectivity: Connection oldState:"))
        << "the disconnection itself is still followed";
    EXPECT_EQ(manager->connectedMBRTDeviceSerialID, "KEPT") << "only the shared instance resets";
  }
}

}  // namespace
}  // namespace apptest
