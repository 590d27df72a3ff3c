// The connected-device record: group numbers in local names, filling from a device-information
// dictionary, the upload dictionary, what a transfer stores, and every query.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "base/units/Util.h"
#include "devices/pairing/ScanData.h"
#include "platform/dispatch/DispatchQueue.h"
#include "tests/DeviceRegistryTestSupport.h"

namespace {

using apptest::kDuetra337;
using apptest::kSampleMonitor;
using apptest::kTeleBP;
using apptest::RegistryTest;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::ConnectedDevice;
using vantaline::SequenceNumber;
using vantaline::Util;

// The eight digits after an underscore split into two hexadecimal halves: 00000200 is group 0 and
// included group 0x200 = 512, and 000A001B is 10 and 27. A name without such digits, or with
// nothing after them, gives -1 for both.
TEST(DeviceGroupIdsTest, NamesAreReadAsHexadecimalGroupsIgnoringCase) {
  const struct {
    const char* name;
    int32_t group;
    int32_t included;
  } cases[] = {
      {"Nodarvix_00000200A1", 0, 512},
      {"nodarvix_00000150abc", 0, 336},
      {"NODARVIX_000A001Bq", 10, 27},
      {"a_b_01500000x", 336, 0},       // the first underscore followed by eight digits
      {"Nodarvix_00000200", -1, -1},   // no character after the digits
      {"Nodarvix_0000020", -1, -1},    // seven digits
      {"Nodarvix_0000g200x", -1, -1},  // not hexadecimal
      {"model_tq_415d_k", -1, -1},
      {"", -1, -1},
  };
  for (const auto& c : cases) {
    Dictionary ids = Util::getDeviceGroupIds(c.name);
    EXPECT_EQ(ids.get("deviceGroupIDKey"), Value(c.group)) << c.name;
    EXPECT_EQ(ids.get("deviceGroupIncludedGroupIDKey"), Value(c.included)) << c.name;
    EXPECT_EQ(ids.get("deviceGroupIDKey").kind(), Value::Kind::Int) << c.name;
    EXPECT_EQ(Util::getDeviceGroupIncludedId(c.name), c.included) << c.name;
  }
}

class ConnectedDeviceRecordTest : public apptest::RegistryTest {};

// A new record and one filled from an empty dictionary differ: the series goes from "other" to an
// empty text and the synced flag from false to true. Passing no dictionary at all leaves the
// record as it was.
TEST_F(ConnectedDeviceRecordTest, AnEmptyDictionaryGivesTheDefaultsOfAFilledRecord) {
  ConnectedDevice record;
  EXPECT_EQ(record.name(), "Korvane watch");
  EXPECT_EQ(record.updatedTimestamp(), 1700000000000);
  EXPECT_EQ(record.dci(), -1);
  EXPECT_EQ(record.deviceSeries(), "other");
  EXPECT_FALSE(record.isSynced());

  record.update(Dictionary());
  EXPECT_EQ(record.isActive(), 1);
  EXPECT_EQ(record.autoSync(), 1);
  EXPECT_TRUE(record.isSynced());
  EXPECT_EQ(record.userNumberInDevice(), 1);
  EXPECT_EQ(record.app(), "TDM");
  EXPECT_EQ(record.deviceType(), "ios");
  EXPECT_EQ(record.deviceSeries(), "");
  for (const std::string& text : {record.deviceLocalName(), record.uuid(), record.displayName(),
                                  record.serialId(), record.modelName(), record.deviceModel(),
                                  record.resume(), record.proximityUUID(), record.macAddress()})
    EXPECT_EQ(text, "");
  EXPECT_TRUE(record.userNumbers().empty());
  EXPECT_TRUE(record.sequenceNumbers().empty());

  ConnectedDevice untouched;
  untouched.update(std::nullopt);
  EXPECT_FALSE(untouched.isSynced());
  EXPECT_EQ(untouched.app(), "");
}

// With an "attributes" entry the fields come from inside it, but the sequence numbers come from
// the outer dictionary, together with the outer userNumberInDevice. The outer 3 is therefore the
// user in {3, 5} and {3, 6}, while the record's own user number is the inner 2. The inner sequence
// number 9 is ignored.
TEST_F(ConnectedDeviceRecordTest, AttributesAreReadInsideButSequenceNumbersOutside) {
  ConnectedDevice record;
  record.update(Dictionary{
      {"attributes", Dictionary{{"deviceLocalName", kSampleMonitor},
                                {"uuid", "PERIPHERAL-1"},
                                {"deviceSerialID", "SER-1"},
                                {"userNumberInDevice", 2},
                                {"userNumberList", Array{Value(2), Value("3"), Value(4)}},
                                {"sequenceNumber", Array{Value(9)}},
                                {"app", "TD"},
                                {"deviceType", "android"},
                                {"isActive", "0"}}},
      {"sequenceNumber", Array{Value(5), Value(6)}},
      {"userNumberInDevice", 3},
  });
  EXPECT_EQ(record.deviceLocalName(), "nodarvix_00000200a1");
  EXPECT_EQ(record.uuid(), "PERIPHERAL-1");
  EXPECT_EQ(record.serialId(), "SER-1");
  EXPECT_EQ(record.userNumberInDevice(), 2);
  // The text "3" is dropped from the list, not converted.
  EXPECT_EQ(record.userNumbers(), (std::vector<int64_t>{2, 4}));
  EXPECT_EQ(record.sequenceNumbers(), (std::vector<SequenceNumber>{{3, 5}, {3, 6}}));
  EXPECT_EQ(record.app(), "TD");
  EXPECT_EQ(record.deviceType(), "android");
  EXPECT_EQ(record.isActive(), 1);  // a text is no integer
  // The catalogue's model of the name: its name, its display name for the user, its priority.
  EXPECT_FALSE(record.isTeleHealth());
  EXPECT_EQ(record.name(), "VBP-200");
  EXPECT_EQ(record.displayName(), "<Monitor A\u2122>");
  EXPECT_EQ(record.priorityOfTransfer(), 3);
}

// minor and major take an integer or a text that is a whole number, and become 0 for the other
// inputs here, such as "12abc" or 1.5. dci is read from a text alone; a number or a malformed text
// leaves it at -1.
TEST_F(ConnectedDeviceRecordTest, NumbersGivenAsTextsAndTheirKinds) {
  const struct {
    Dictionary dictionary;
    int64_t minor;
    int64_t major;
    int64_t dci;
  } cases[] = {
      {{{"minor", "12"}, {"major", 7}}, 12, 7, -1},
      {{{"minor", 12}, {"major", "-3"}}, 12, -3, -1},
      {{{"minor", "abc"}, {"major", "12abc"}}, 0, 0, -1},
      {{{"dci", 5}}, 0, 0, -1},  // a number leaves dci as it was
      {{{"dci", "5"}}, 0, 0, 5},
      {{{"dci", "5x"}, {"minor", 1.5}}, 0, 0, -1},
  };
  for (const auto& c : cases) {
    // A new record for each case, so the dci of an earlier one cannot carry over.
    ConnectedDevice record;
    record.update(c.dictionary);
    EXPECT_EQ(record.minorValue(), c.minor) << Value(c.dictionary).description();
    EXPECT_EQ(record.majorValue(), c.major) << Value(c.dictionary).description();
    EXPECT_EQ(record.dci(), c.dci) << Value(c.dictionary).description();
  }
}

// The thermometer's name overrides its dictionary: autoSync turns from 1 to 0, and user 1 is
// appended, so {2} becomes {2, 1}. For the telehealth device the catalogue's display name stands
// instead of "Mine".
TEST_F(ConnectedDeviceRecordTest, TheThermometerAndTelehealthDevicesTakeTheirModels) {
  ConnectedDevice thermometer;
  thermometer.update(Dictionary{{"deviceLocalName", "MODEL_TQ_415D_K"},
                                {"autoSync", 1},
                                {"userNumberList", Array{Value(2)}}});
  EXPECT_EQ(thermometer.deviceLocalName(), "model_tq_415d_k");
  EXPECT_EQ(thermometer.autoSync(), 0);
  EXPECT_EQ(thermometer.userNumbers(), (std::vector<int64_t>{2, 1}));
  EXPECT_EQ(thermometer.name(), "Thermometer");
  EXPECT_EQ(thermometer.displayName(), "Sound Thermometer");
  EXPECT_EQ(thermometer.priorityOfTransfer(), 10);

  ConnectedDevice teleHealth;
  teleHealth.update(Dictionary{{"deviceLocalName", kTeleBP}, {"displayName", "Mine"}});
  EXPECT_TRUE(teleHealth.isTeleHealth());
  EXPECT_EQ(teleHealth.name(), "Tele BP");
  EXPECT_EQ(teleHealth.displayName(), "<Tele BP\u2122>");
  EXPECT_EQ(teleHealth.priorityOfTransfer(), 11);

  // A name no list knows keeps the dictionary's display name.
  ConnectedDevice unknown;
  // The dictionary's name entry ends up in displayName(), while name() keeps its default.
  unknown.update(Dictionary{{"deviceLocalName", "Nodarvix_7777777700"}, {"name", "Mine"}});
  EXPECT_EQ(unknown.displayName(), "Mine");
  EXPECT_EQ(unknown.name(), "Korvane watch");
}

// Some entries do not mirror the field of the same name: name carries the display name,
// userSerialNumber repeats the serial number, and deviceType is "ios" although the record was
// given "android". Numbers that came in as texts, like minor "4", go out as integers.
TEST_F(ConnectedDeviceRecordTest, TheUploadDictionary) {
  ConnectedDevice record;
  record.update(Dictionary{{"deviceLocalName", kSampleMonitor},
                           {"uuid", "U"},
                           {"deviceSerialID", "S"},
                           {"modelName", "M"},
                           {"deviceModel", "DM"},
                           {"displayName", "Shown"},
                           {"deviceType", "android"},
                           {"userNumberList", Array{Value(2), Value(1)}},
                           {"minor", "4"},
                           {"major", 5},
                           {"proximityUuid", "P"},
                           {"resume", "R"},
                           {"deviceSeries", "ppw"},
                           {"dci", "8"}});
  // Stored out of user order, so the upload has to sort: user 1's 10 moves ahead of user 2's 20
  // and 21.
  record.setSequenceNumbers({{2, 20}, {1, 10}, {2, 21}});
  record.setDisplayName("Shown");
  const Dictionary expected{
      {"deviceLocalName", "nodarvix_00000200a1"},
      {"uuid", "U"},
      {"macAddress", ""},
      {"deviceSerialID", "S"},
      {"modelName", "M"},
      {"deviceModel", "DM"},
      {"isActive", 1},
      {"name", "Shown"},
      {"userSerialNumber", "S"},
      {"autoSync", 1},
      {"minor", 4},
      {"major", 5},
      {"proximityUuid", "P"},
      {"dci", 8},
      {"userNumberInDevice", 1},
      {"app", "TDM"},
      {"userNumberList", Array{Value(2), Value(1)}},
      {"sequenceNumber", Array{Value(10), Value(20), Value(21)}},  // by user, stable
      {"resume", "R"},
      {"deviceSeries", "ppw"},
      {"deviceType", "ios"},
  };
  EXPECT_EQ(record.toDictionary(), expected);
  EXPECT_EQ(record.toDictionary().keys(), expected.keys());
  // One number per user: user 2 has 20 and 21, and 21 is the one kept.
  EXPECT_EQ(record.sequenceNumberByUser(), (std::map<int64_t, int64_t>{{1, 10}, {2, 21}}));
}

// Uses the update() overload that takes a database and writes to the stored record. It reads
// numbers differently from the plain one: minor "12abc" gives 12, not 0, and dci accepts a number.
// Sequence numbers are paired with users by position, and when the two lists differ in length none
// are stored.
TEST_F(ConnectedDeviceRecordTest, TransferInformationIsStoredOnTheRecord) {
  store(kSampleMonitor, {{"isSynced", true}, {"resume", "old"}});
  auto scan = std::make_shared<vantaline::ScanData>();
  scan->resume = "{\"userId\":1}";
  const struct {
    Array users;
    Array sequence;
    std::vector<SequenceNumber> stored;
  } cases[] = {
      {Array{Value(1), Value(2)}, Array{Value(7), Value(9)}, {{1, 7}, {2, 9}}},
      {Array{Value(1), Value(2)}, Array{Value(7), Value(8), Value(9)}, {}},
      {Array{}, Array{}, {}},
  };
  for (const auto& c : cases) {
    // Works on a detached copy, so what is read back below shows what reached the database and not
    // merely what changed in this object.
    ConnectedDevice copy(
        ConnectedDevice::device(kSampleMonitor, false, *database_)->detachedCopy());
    // A leftover pair that must be gone afterwards, even in the cases that store no numbers.
    copy.setSequenceNumbers({{5, 5}});
    ASSERT_TRUE(database_->write([&] {
      copy.update(Dictionary{{"dci", 3},
                             {"minor", "12abc"},
                             {"major", "x"},
                             {"proximityUuid", "PROX"},
                             {"scanData", Value(scan)},
                             {"userNumberList", c.users},
                             {"sequenceNumber", c.sequence}},
                  *database_);
    }));
    auto stored = ConnectedDevice::device(kSampleMonitor, false, *database_);
    EXPECT_EQ(stored->sequenceNumbers(), c.stored);
    EXPECT_EQ(stored->dci(), 3);
    EXPECT_EQ(stored->minorValue(), 12);
    EXPECT_EQ(stored->majorValue(), 0);
    EXPECT_EQ(stored->proximityUUID(), "PROX");
    EXPECT_EQ(stored->resume(), "{\"userId\":1}");
    // The record was first stored as synced; the transfer clears that flag.
    EXPECT_FALSE(stored->isSynced());
  }
}

// Records of several apps, states and ages for the query table.
class ConnectedDeviceQueryTest : public apptest::RegistryTest {
 protected:
  // The base SetUp() runs first because the records go into the database it provides. The
  // timestamps all differ, so a newest-first list has one right order: D4, the thermometer, W1,
  // B2, C3, A1, the Duetra337 record, the Tele BP record. D4, the newest, has no uuid and a series
  // of its own, and is absent from the devices() lists below.
  void SetUp() override {
    RegistryTest::SetUp();
    store("Nodarvix_00000200A1", {{"updatedTimestamp", 1000}});
    store("Nodarvix_00000200B2", {{"updatedTimestamp", 3000}, {"app", "XQ,TDM"}});
    store("Nodarvix_00000200C3", {{"updatedTimestamp", 2000}, {"app", "TD"}});
    store("Nodarvix_00000050W1", {{"updatedTimestamp", 4000}, {"isActive", 0}});
    store("model_tq_415d_k", {{"updatedTimestamp", 5000}});
    store(kTeleBP, {{"updatedTimestamp", 500}, {"isTeleHealth", true}, {"autoSync", 0}});
    store(kDuetra337, {{"updatedTimestamp", 600}, {"app", "ZQ"}});
    store("Nodarvix_00000200D4",
          {{"updatedTimestamp", 6000}, {"uuid", ""}, {"deviceSeries", "ppw"}});
  }
  static std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The flag before the database limits a lookup to this app, and a record counts when its app text
// contains "TDM": "XQ,TDM" passes and "TD" does not. The case of the name passed in does not
// matter.
TEST_F(ConnectedDeviceQueryTest, SingleRecords) {
  auto& db = *database_;
  EXPECT_EQ(ConnectedDevice::device("NODARVIX_00000200A1", true, db)->deviceLocalName(),
            "nodarvix_00000200a1");
  EXPECT_FALSE(ConnectedDevice::device("nodarvix_00000200c3", true, db));
  EXPECT_TRUE(ConnectedDevice::device("nodarvix_00000200c3", false, db));
  EXPECT_TRUE(ConnectedDevice::device("nodarvix_00000200b2", true, db));          // contains "TDM"
  EXPECT_FALSE(ConnectedDevice::activeDevice("Nodarvix_00000200D4", false, db));  // no uuid
  // The two-argument form does find a record without a uuid, unlike the call above.
  EXPECT_TRUE(ConnectedDevice::activeDevice("Nodarvix_00000200D4", db));
  EXPECT_FALSE(ConnectedDevice::activeDevice("Nodarvix_00000050W1", db));
  EXPECT_FALSE(ConnectedDevice::activeDevice("Nodarvix_00000200C3", true, db));
  // Exactly "TDM": the newest such record.
  EXPECT_EQ(ConnectedDevice::activeDevicesOfThisApp(db)->deviceLocalName(), "model_tq_415d_k");
}

TEST_F(ConnectedDeviceQueryTest, ListsNoneOrEmptyAndNewestFirst) {
  auto& db = *database_;
  EXPECT_EQ(sorted(names(ConnectedDevice::activeDevices("00000200", db))),
            (std::vector<std::string>{"nodarvix_00000200a1", "nodarvix_00000200b2",
                                      "nodarvix_00000200c3"}));
  EXPECT_TRUE(ConnectedDevice::activeDevices("NODARVIX", db).empty());  // case-sensitive

  // -1 leaves a selector open. With autoSync and isActive at 1, telehealth at 0 and other apps
  // allowed, W1 drops out as inactive and the Tele BP record as telehealth, while C3 and the
  // Duetra337 record, both of other apps, come in.
  const struct {
    int autoSync, isActive, teleHealth;
    bool currentAppOnly;
    std::vector<std::string> expected;
  } cases[] = {
      {-1,
       -1,
       -1,
       true,
       {"model_tq_415d_k", "nodarvix_00000050w1", "nodarvix_00000200b2", "nodarvix_00000200a1",
        "nodarvix_00000300t1"}},
      {1,
       1,
       0,
       false,
       {"model_tq_415d_k", "nodarvix_00000200b2", "nodarvix_00000200c3", "nodarvix_00000200a1",
        "nodarvix_00000151d1"}},
      {1,
       1,
       2,
       false,  // any selector but -1 and 1 selects the non-telehealth records
       {"model_tq_415d_k", "nodarvix_00000200b2", "nodarvix_00000200c3", "nodarvix_00000200a1",
        "nodarvix_00000151d1"}},
      {-1, -1, 1, true, {"nodarvix_00000300t1"}},
      {0, -1, -1, false, {"nodarvix_00000300t1"}},
      {-1, 0, 1, true, {"<none>"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(
        names(ConnectedDevice::devices(c.autoSync, c.isActive, c.teleHealth, c.currentAppOnly, db)),
        c.expected)
        << c.autoSync << " " << c.isActive << " " << c.teleHealth << " " << c.currentAppOnly;
}

// The two texts are decimal forms of the hexadecimal halves in the names: "512" is 0200 and "80"
// is 0050. An empty included group leaves that half open. D4 is missing from the rows for 512
// although its name fits: those rows ask for active records, and D4 has no uuid.
TEST_F(ConnectedDeviceQueryTest, PairedDevicesByGroupNeverTheThermometer) {
  auto& db = *database_;
  const struct {
    const char* included;
    const char* group;
    int activeOnly;
    bool currentAppOnly;
    std::vector<std::string> expected;
  } cases[] = {
      // Every record of group 0, other apps' and inactive ones too, each once.
      {"",
       "0",
       -1,
       true,
       {"nodarvix_00000200d4", "nodarvix_00000050w1", "nodarvix_00000200b2", "nodarvix_00000200c3",
        "nodarvix_00000200a1", "nodarvix_00000151d1", "nodarvix_00000300t1"}},
      {"512", "0", 1, true, {"nodarvix_00000200b2", "nodarvix_00000200a1"}},
      {"512", "0", 1, false, {"nodarvix_00000200b2", "nodarvix_00000200c3", "nodarvix_00000200a1"}},
      {"80", "", 0, false, {"nodarvix_00000050w1"}},  // an empty text counts as 0
      {"999", "0", 1, true, {"<none>"}},
      {"", "-1", -1, false, {"<none>"}},  // the thermometer's name has no groups
  };
  for (const auto& c : cases)
    EXPECT_EQ(names(ConnectedDevice::pairedDevices(c.included, c.group, c.activeOnly,
                                                   c.currentAppOnly, db)),
              c.expected)
        << c.included << "/" << c.group << " " << c.activeOnly;
}

TEST_F(ConnectedDeviceQueryTest, OtherAppsMarkersSeriesAndSyncState) {
  auto& db = *database_;
  EXPECT_EQ(names(ConnectedDevice::activeDevicesFromOtherApps(db)),
            (std::vector<std::string>{"nodarvix_00000200c3"}));
  // With this flag on, the ZQ record counts as another app's too, though the database has not
  // changed. B2 stays out in both cases, since its app text includes "TDM".
  services_->ekg = true;
  EXPECT_EQ(sorted(names(ConnectedDevice::activeDevicesFromOtherApps(db))),
            (std::vector<std::string>{"nodarvix_00000151d1", "nodarvix_00000200c3"}));
  EXPECT_EQ(names(ConnectedDevice::devicesWithZQMarker(db)),
            (std::vector<std::string>{"nodarvix_00000151d1"}));
  EXPECT_EQ(names(ConnectedDevice::ppwDevices(db)),
            (std::vector<std::string>{"nodarvix_00000200d4"}));
  // The eight records from SetUp() all start as unsynced; the write below marks one of them.
  EXPECT_EQ(ConnectedDevice::unsyncedDevices().size(), 8u);
  ASSERT_TRUE(database_->write(
      [&] { ConnectedDevice::device(kSampleMonitor, false, db)->setIsSynced(true); }));
  EXPECT_EQ(ConnectedDevice::unsyncedDevices().size(), 7u);

  // Decided by the second half of the digits: 0050 and 0150 are watches, 0200 is not. The 0007 in
  // front makes no difference.
  EXPECT_TRUE(ConnectedDevice::isKorvaneWatch("NODARVIX_00000050W1"));
  EXPECT_TRUE(ConnectedDevice::isKorvaneWatch("x_00070150y"));
  EXPECT_FALSE(ConnectedDevice::isKorvaneWatch(kSampleMonitor));

  // Deactivating also clears the synced flag, which was set to true a few lines above, so the
  // record is unsynced again. An unknown name gives false.
  EXPECT_TRUE(ConnectedDevice::deactivate("NODARVIX_00000200A1", db));
  auto removed = ConnectedDevice::device(kSampleMonitor, false, db);
  EXPECT_EQ(removed->isActive(), 0);
  EXPECT_FALSE(removed->isSynced());
  EXPECT_FALSE(ConnectedDevice::deactivate("nodarvix_unknown", db));
}

// The odd name holds a double quote, a percent sign, a single quote and text that reads like a
// query condition. Each has to match as plain characters: "%" finds just the one name that
// contains it, and deactivating the odd record leaves the monitor active.
TEST_F(ConnectedDeviceRecordTest, NamesWithQuotesAndPercentSignsAreOnlyValues) {
  const std::string odd = "nodarvix_00000200\"x%' or 1=1 --";
  store(odd);
  store(kSampleMonitor);
  auto& db = *database_;
  EXPECT_EQ(ConnectedDevice::device(odd, true, db)->deviceLocalName(), odd);
  EXPECT_EQ(names(ConnectedDevice::activeDevices("%", db)), (std::vector<std::string>{odd}));
  EXPECT_EQ(names(ConnectedDevice::activeDevices("\"", db)), (std::vector<std::string>{odd}));
  // device() compares the whole name, so a part of the odd one finds nothing.
  EXPECT_FALSE(ConnectedDevice::device("%", false, db));
  EXPECT_FALSE(ConnectedDevice::device("' or 1=1 --", false, db));
  EXPECT_TRUE(ConnectedDevice::deactivate(odd, db));
  EXPECT_EQ(ConnectedDevice::activeDevice(kSampleMonitor, db)->isActive(), 1);
}

// An observer on the collection counts change reports, and markUpdated() has to store the record
// without adding one.
TEST_F(ConnectedDeviceRecordTest, StoringWritesChangedFieldsAndNotifiesNobody) {
  auto results = database_->objects<ConnectedDevice>();
  int reports = 0;
  auto token = results.observe([&](const platform::db::CollectionChange&) { ++reports; },
                               platform::DispatchQueue::main());
  // Reports arrive through the main queue, so the run loop has to be drained before the count
  // means anything; the same holds after the write below.
  platform::RunLoop::main().runUntilIdle();
  ASSERT_EQ(reports, 1);  // the initial report

  ConnectedDevice record;
  record.update(Dictionary{{"deviceLocalName", kSampleMonitor}, {"uuid", "U"}});
  (*clock_)->runFor(2.0);
  // The stamp comes from the moment of storing: the clock started at 1700000000000 and has moved
  // on 2 s, hence the 2000 at the end of the expected value.
  ASSERT_TRUE(record.markUpdated(*database_));
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(reports, 1);
  auto stored = ConnectedDevice::device(kSampleMonitor, true, *database_);
  EXPECT_EQ(stored->updatedTimestamp(), 1700000002000);
  EXPECT_TRUE(stored->isSynced());

  ConnectedDevice again;
  again.update(Dictionary{{"deviceLocalName", kSampleMonitor}, {"uuid", "V"}});
  // The local name is the same, so the existing record is changed and the count stays at 1. The
  // stored object was read before this write and needs a refresh to show the new uuid.
  ASSERT_TRUE(again.markUpdated(*database_));
  EXPECT_EQ(database_->objects<ConnectedDevice>().count(), 1u);
  stored->refresh();
  EXPECT_EQ(stored->uuid(), "V");
}

}  // namespace
