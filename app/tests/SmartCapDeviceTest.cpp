// The smart cap's record: its three dictionary forms, its queries by local name and uuid, and
// its writes (save and the sync mark), on the default database opened as the app opens it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "medication/SmartCapDevice.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::SmartCapDevice;

// Drives the cap record through its real storage path: dictionaries enter by the pairing and cloud
// factories, records are written by save or, around its checks, by storeAsIs, and results come
// back through the queries or a direct lookup by local name. The tests refresh the inherited
// database_ between a write and the reads that rely on it, so those reads see the latest data.
// Time comes from the fixture's clock, which is why record stamps can be compared with exact
// values.
class SmartCapDeviceTest : public VitalDataTest {
 protected:
  // Writes the record as it is, past save's checks (as an older app version stored it).
  void storeAsIs(SmartCapDevice cap) {
    // The assertion returns from this helper only, so a failed write is reported here while the
    // calling test runs on.
    ASSERT_TRUE(database_->write([&] { database_->add(cap, platform::db::UpdatePolicy::all); }));
  }
  static SmartCapDevice capNamed(const std::string& name, const std::string& uuid, int64_t at) {
    // The pairing factory stamps the record with the current time, so the wanted timestamp has to
    // be set after it. The factory also lower-cases the name and the uuid.
    auto cap = SmartCapDevice::fromPairingDictionary(
        Dictionary{{"deviceLocalName", Value(name)}, {"uuid", Value(uuid)}});
    cap.setUpdatedTimestamp(at);
    return cap;
  }
  size_t stored() {
    // Moves database_ to the latest data first; without this the count could miss a record that
    // was just written.
    database_->refresh();
    return database_->objects<SmartCapDevice>().count();
  }
};

TEST_F(SmartCapDeviceTest, APairingDictionaryTakesItsTypedValuesAndDefaultsTheRest) {
  struct Case {
    const char* what;
    Dictionary dictionary;
    std::function<void(const SmartCapDevice&)> check;
  };
  // The value types matter here. The text "1" alone would prove nothing, since the default is 1 as
  // well; the text "0" still giving 1 shows that text is ignored rather than parsed. The number 7
  // is kept as it is, so the factory sets no range.
  const std::vector<Case> cases = {
      {"empty",
       {},
       [](const SmartCapDevice& cap) {
         EXPECT_EQ(cap.deviceLocalName(), "");
         EXPECT_EQ(cap.uuid(), "");
         EXPECT_EQ(cap.serialId(), "");
         EXPECT_EQ(cap.displayName(), "");
         EXPECT_EQ(cap.metaData(), "");
         EXPECT_EQ(cap.userNumberInDevice(), 1);
         EXPECT_EQ(cap.isActive(), 1);
         EXPECT_EQ(cap.autoSync(), 1);
         EXPECT_EQ(cap.connectedStatus(), 0);
         EXPECT_EQ(cap.app(), "TDM");
         EXPECT_FALSE(cap.isSynced());
         // name() is the localized product name whatever the dictionary holds; the "name" key ends
         // up in displayName(), as the "every key" case shows with "Kitchen cap".
         EXPECT_EQ(cap.name(), vantaline::localized("Capwell"));
         EXPECT_EQ(cap.name(), "Capwell");
         EXPECT_EQ(cap.updatedTimestamp(), kNowMs);
       }},
      {"isActive as the text 1",
       {{"isActive", Value("1")}},
       [](const SmartCapDevice& cap) { EXPECT_EQ(cap.isActive(), 1); }},
      {"isActive as the text 0",
       {{"isActive", Value("0")}},
       [](const SmartCapDevice& cap) { EXPECT_EQ(cap.isActive(), 1); }},
      {"isActive out of range",
       {{"isActive", Value(7)}},
       [](const SmartCapDevice& cap) { EXPECT_EQ(cap.isActive(), 7); }},
      {"every key",
       {{"deviceLocalName", Value("SmartCap-1-0A1B2C")},
        {"uuid", Value("AB12-CD")},
        {"deviceSerialID", Value("S-9")},
        {"deviceModel", Value("CW1")},
        {"modelName", Value("Capwell One")},
        {"isActive", Value(0)},
        {"userNumberInDevice", Value(2)},
        {"name", Value("Kitchen cap")},
        {"autoSync", Value(0)},
        {"connectedStatus", Value(3)},
        {"app", Value("ZQ")},
        {"macAddress", Value("AA:BB")}},
       [](const SmartCapDevice& cap) {
         // Only the local name and the uuid change case; the serial "S-9" keeps its capital.
         EXPECT_EQ(cap.deviceLocalName(), "smartcap-1-0a1b2c");
         EXPECT_EQ(cap.uuid(), "ab12-cd");
         EXPECT_EQ(cap.serialId(), "S-9");
         EXPECT_EQ(cap.deviceModel(), "CW1");
         EXPECT_EQ(cap.modelName(), "Capwell One");
         EXPECT_EQ(cap.isActive(), 0);
         EXPECT_EQ(cap.userNumberInDevice(), 2);
         EXPECT_EQ(cap.displayName(), "Kitchen cap");
         EXPECT_EQ(cap.name(), "Capwell");
         EXPECT_EQ(cap.autoSync(), 0);
         EXPECT_EQ(cap.connectedStatus(), 3);
         EXPECT_EQ(cap.app(), "ZQ");
         // The dictionary carried "AA:BB", but pairing does not take over an address.
         EXPECT_EQ(cap.macAddress(), "");
       }},
      {"values of other types",
       {{"deviceLocalName", Value(12)}, {"autoSync", Value("0")}, {"app", Value(1)}},
       [](const SmartCapDevice& cap) {
         // The number 12 does not become the text "12"; a value of the wrong type counts as
         // absent, so the default stands.
         EXPECT_EQ(cap.deviceLocalName(), "");
         EXPECT_EQ(cap.autoSync(), 1);
         EXPECT_EQ(cap.app(), "TDM");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.check(SmartCapDevice::fromPairingDictionary(c.dictionary));
  }
}

TEST_F(SmartCapDeviceTest, ACloudDictionaryIsSyncedOnlyWithItsAttributes) {
  // connectedStatus is 1 here so that the 0 expected below can only mean that the key was not
  // read.
  const Dictionary attributes{{"deviceLocalName", Value("Cap_1")},
                              {"connectedStatus", Value(1)},
                              {"name", Value("Bedside")}};
  struct Case {
    const char* what;
    Dictionary dictionary;
    bool synced;
    int64_t updated;
    std::string localName;
  };
  // The two keys are judged apart. The text "1234" is no date and gives 0, yet the record still
  // counts as synced; without attributes the date 5 is taken, but the record stays unsynced and
  // the name beside the date is ignored.
  const std::vector<Case> cases = {
      {"attributes and date",
       {{"attributes", Value(attributes)}, {"modifiedDate", Value(int64_t{1234})}},
       true,
       1234,
       "cap_1"},
      {"attributes without date", {{"attributes", Value(attributes)}}, true, 0, "cap_1"},
      {"date of another type",
       {{"attributes", Value(attributes)}, {"modifiedDate", Value("1234")}},
       true,
       0,
       "cap_1"},
      {"no attributes",
       {{"deviceLocalName", Value("Cap_1")}, {"modifiedDate", Value(5)}},
       false,
       5,
       ""},
      {"attributes of another type", {{"attributes", Value("Cap_1")}}, false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto cap = SmartCapDevice::fromCloudDictionary(c.dictionary);
    EXPECT_EQ(cap.isSynced(), c.synced);
    EXPECT_EQ(cap.updatedTimestamp(), c.updated);
    EXPECT_EQ(cap.deviceLocalName(), c.localName);
    EXPECT_EQ(cap.connectedStatus(), 0) << "never read from the cloud";
    EXPECT_EQ(cap.displayName(), c.synced ? "Bedside" : "");
    EXPECT_EQ(cap.name(), "Capwell");
    // The default app is filled in only when attributes are read; without them the field stays
    // empty, unlike in a pairing dictionary.
    EXPECT_EQ(cap.app(), c.synced ? "TDM" : "");
  }
  // The constructor that takes a dictionary reads the cloud form, with the fields nested under
  // "attributes".
  EXPECT_EQ(SmartCapDevice(Dictionary{{"attributes", Value(attributes)}}).deviceLocalName(),
            "cap_1");
}

TEST_F(SmartCapDeviceTest, TheUploadFormSendsNoAddressAndReadsBackAsTheSameCap) {
  auto cap = SmartCapDevice::fromPairingDictionary(Dictionary{
      {"deviceLocalName", Value("cap_7")},
      {"uuid", Value("u7")},
      {"deviceSerialID", Value("SER7")},
      {"deviceModel", Value("CW1")},
      {"modelName", Value("Capwell One")},
      {"isActive", Value(0)},
      {"userNumberInDevice", Value(3)},
      {"name", Value("Travel")},
      {"autoSync", Value(0)},
      {"connectedStatus", Value(1)},
  });
  // set writes a field directly, so the record now holds an address and a name in capitals that
  // the pairing factory would not have produced. The upload must still blank the first and
  // lower-case the second.
  cap.set(SmartCapDevice::kMacAddress, Value("AA:BB:CC"));
  cap.set(SmartCapDevice::kDeviceLocalName, Value("CAP_7"));
  const Dictionary upload = cap.uploadDictionary();
  // Comparing the whole dictionary also proves what is left out: connectedStatus is not sent. The
  // serial goes out twice, as deviceSerialID and as userSerialNumber.
  EXPECT_EQ(upload, (Dictionary{{"deviceLocalName", Value("cap_7")},
                                {"uuid", Value("u7")},
                                {"macAddress", Value("")},
                                {"deviceSerialID", Value("SER7")},
                                {"modelName", Value("Capwell One")},
                                {"deviceModel", Value("CW1")},
                                {"isActive", Value(0)},
                                {"name", Value("Travel")},
                                {"userSerialNumber", Value("SER7")},
                                {"autoSync", Value(0)},
                                {"userNumberInDevice", Value(3)},
                                {"app", Value("TDM")}}));
  // Two seconds pass so that the stamp of the record read back, kNowMs + 2000, is seen to come
  // from the moment of reading and not from the upload.
  clock_->clock().runFor(2.0);
  const auto back = SmartCapDevice::fromPairingDictionary(upload);
  EXPECT_EQ(back.uploadDictionary(), upload);
  // The first cap had status 1; as the upload does not carry it, the copy starts at the default.
  EXPECT_EQ(back.connectedStatus(), 0);
  EXPECT_EQ(back.updatedTimestamp(), kNowMs + 2000);
}

TEST_F(SmartCapDeviceTest, CapsAreFoundByLowerCasedNameAndTheNewestOfOneUuid) {
  ASSERT_TRUE(SmartCapDevice::save(SmartCapDevice::fromPairingDictionary(
      Dictionary{{"deviceLocalName", Value("SmartCap-1-0A1B2C")}, {"uuid", Value("AA-11")}})));
  // A name with capitals can only be stored around the pairing factory, here by set and storeAsIs.
  storeAsIs([] {
    SmartCapDevice cap;
    cap.set(SmartCapDevice::kDeviceLocalName, Value("OLD-Cap"));
    return cap;
  }());
  // The newest record is saved between the two others (1000, 2000, 500), so picking either the
  // first or the last one stored would fail.
  ASSERT_TRUE(SmartCapDevice::save(capNamed("older", "u1", 1000)));
  ASSERT_TRUE(SmartCapDevice::save(capNamed("newer", "u1", 2000)));
  ASSERT_TRUE(SmartCapDevice::save(capNamed("oldest", "u1", 500)));
  database_->refresh();

  auto found = SmartCapDevice::cap("SmartCap-1-0A1B2C", *database_);
  ASSERT_TRUE(found) << "a paired name with capitals is found";
  EXPECT_EQ(found->deviceLocalName(), "smartcap-1-0a1b2c");
  // Without a database argument the query opens the default one, so both ways of calling it are
  // covered.
  auto byUuid = SmartCapDevice::capWithUuid("AA-11");
  ASSERT_TRUE(byUuid) << "a paired uuid with capitals is found";
  EXPECT_EQ(byUuid->deviceLocalName(), "smartcap-1-0a1b2c");
  // The query lower-cases what it is asked for, so it looks for "old-cap" and does not match the
  // stored "OLD-Cap".
  EXPECT_FALSE(SmartCapDevice::cap("OLD-Cap", *database_)) << "stored with capitals";
  EXPECT_FALSE(SmartCapDevice::cap("missing", *database_));
  auto newest = SmartCapDevice::capWithUuid("U1", *database_);
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->deviceLocalName(), "newer");
  EXPECT_FALSE(SmartCapDevice::capWithUuid("u2"));
}

TEST_F(SmartCapDeviceTest, AFailedOrNamelessSaveAnswersFalseAndKeepsTheStoredCaps) {
  auto sink = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(sink);
  // save refuses a nameless cap, so the first one has to be put in around it. The second would
  // land on the same record, which makes the uuid "first" the proof that nothing was overwritten.
  storeAsIs([] {
    auto cap = SmartCapDevice::fromPairingDictionary(Dictionary{{"uuid", Value("first")}});
    return cap;
  }());
  EXPECT_FALSE(SmartCapDevice::save(
      SmartCapDevice::fromPairingDictionary(Dictionary{{"uuid", Value("second")}})));
  EXPECT_TRUE(sink->contains("A cap without a local name is not stored"));
  database_->refresh();
  auto nameless = database_->object<SmartCapDevice>(Value(""));
  ASSERT_TRUE(nameless);
  EXPECT_EQ(nameless->uuid(), "first");

  {
    // The block limits how long the full disk lasts, so the count at the end runs on a working
    // database.
    FullDisk full;
    EXPECT_FALSE(SmartCapDevice::save(capNamed("cap_9", "u9", 1)));
  }
  // The sink keeps what it recorded after it is removed, so the messages can still be checked.
  platform::Log::removeSink(sink);
  EXPECT_TRUE(sink->contains("The cap cap_9 was not stored"));
  // The one record is the nameless cap from storeAsIs; neither refused save added another.
  EXPECT_EQ(stored(), 1u);
}

TEST_F(SmartCapDeviceTest, TheSyncMarkTouchesNothingWhenEveryCapIsSynced) {
  auto synced = capNamed("cap_a", "ua", 1);
  // A paired cap starts unsynced, so the mark must be set before the save for this case to begin
  // with nothing to do.
  synced.setIsSynced(true);
  ASSERT_TRUE(SmartCapDevice::save(synced));
  database_->refresh();
  // A committed write would raise the version. Refreshing before both readings makes sure that
  // such a write would be seen, so equal numbers mean that markSynced wrote nothing.
  const auto before = database_->version();
  SmartCapDevice::markSynced("cap_a");
  database_->refresh();
  EXPECT_EQ(database_->version(), before);

  ASSERT_TRUE(SmartCapDevice::save(capNamed("cap_b", "ub", 1)));
  // The mark lower-cases the name it is given, as the queries do, so "CAP_B" reaches cap_b.
  SmartCapDevice::markSynced("CAP_B");
  database_->refresh();
  EXPECT_TRUE(SmartCapDevice::cap("cap_b", *database_)->isSynced());
  EXPECT_TRUE(SmartCapDevice::unsyncedCaps().empty());
  SmartCapDevice::markSynced("nobody");  // nothing unsynced, nothing to find
}

}  // namespace
}  // namespace apptest
