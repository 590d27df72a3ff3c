// The ECG record: its two dictionary readers and writers with their edge cases, the smaller
// records' dictionary forms, the sync dictionary against a golden file, the queries over a set of
// twelve recordings, and the mutators.
#include <algorithm>

#include "base/Milliseconds.h"
#include "base/StartOfTomorrow.h"
#include "data/EKGRecord.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Fixtures.h"
#include "tests/CloudSyncTestSupport.h"
#include "ui/Utilities.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::EKGRecord;

class EKGRecordTest : public CloudSyncTest {
 protected:
  std::optional<EKGRecord> stored(const std::string& uuid) {
    database_->refresh();
    return EKGRecord::find(uuid, *database_);
  }
  void store(EKGRecord record) {
    ASSERT_TRUE(database_->write([&] { database_->add(record, platform::db::UpdatePolicy::all); }));
  }
};

TEST_F(EKGRecordTest, TheCloudAndLocalReadersFollowTheirOwnRules) {
  struct Case {
    const char* name;
    Dictionary dictionary;
    bool cloud;
    std::function<void(const EKGRecord&)> check;
  };
  const std::vector<Case> cases{
      {"offset text 3600",
       {{"uuid", "a"}, {"timeZone", "3600"}, {"measurementDate", int64_t{1000000}}},
       true,
       [](const EKGRecord& r) { EXPECT_EQ(r.measurementLocalDate(), 4600000); }},
      {"no time zone",
       {{"uuid", "a"}, {"measurementDate", int64_t{1000000}}},
       true,
       [](const EKGRecord& r) {
         EXPECT_EQ(r.timeZone(), "");
         EXPECT_EQ(r.measurementLocalDate(), 1000000);
       }},
      {"an offset beyond any clock counts 0",
       {{"timeZone", "9223372036854775"}, {"measurementDate", int64_t{1000000}}},
       true,
       [](const EKGRecord& r) { EXPECT_EQ(r.measurementLocalDate(), 1000000); }},
      {"cloud places are empty texts",
       {{"uuid", "a"}},
       true,
       [](const EKGRecord& r) {
         EXPECT_EQ(r.latitude(), std::optional<std::string>(""));
         EXPECT_EQ(r.app(), std::optional<std::string>(""));
       }},
      {"a copy without app has none",
       {{"uuid", "a"}},
       false,
       [](const EKGRecord& r) { EXPECT_FALSE(r.app()); }},
      {"star as text 1",
       {{"starredByUser", "1"}, {"isGuestUser", "0"}, {"deleteFlag", int64_t{1}}},
       true,
       [](const EKGRecord& r) {
         EXPECT_TRUE(r.starredByUser());
         EXPECT_FALSE(r.isGuestUser());
         EXPECT_TRUE(r.isDeleted());
       }},
      {"numeric offset ignored by the cloud reader",
       {{"timeZoneOffset", int64_t{-18000}}},
       true,
       [](const EKGRecord& r) { EXPECT_EQ(r.timeZoneOffset(), 0); }},
      {"numeric offset read by the local reader",
       {{"timeZoneOffset", int64_t{-18000}}},
       false,
       [](const EKGRecord& r) { EXPECT_EQ(r.timeZoneOffset(), -18000); }},
      {"offset text read by both",
       {{"timeZoneOffset", "7200"}, {"createdDate", int64_t{5}}},
       true,
       [](const EKGRecord& r) {
         EXPECT_EQ(r.timeZoneOffset(), 7200);
         EXPECT_EQ(r.createdDate(), 5);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(c.cloud ? EKGRecord::fromCloudDictionary(c.dictionary)
                    : EKGRecord::fromDictionary(c.dictionary, false));
  }
  const int64_t now = vantaline::currentTimeMilliseconds();
  EKGRecord cloud = EKGRecord::fromCloudDictionary({{"uuid", "a"}});
  EXPECT_EQ(cloud.syncTimestamp(), now);  // downloaded records count as synchronised
  EKGRecord recording = EKGRecord::fromDictionary({{"uuid", "n"}}, true);
  EXPECT_EQ(recording.app(), std::optional<std::string>("TDM"));
  EXPECT_EQ(recording.transferDate(), now);
  EXPECT_EQ(recording.syncTimestamp(), 0);
}

TEST_F(EKGRecordTest, SmallerRecordsReadAndWriteTheirDictionaries) {
  auto device = vantaline::EKGDevice::fromDictionary(Value(Dictionary{{"batteryLevel", "42.5"}}));
  ASSERT_TRUE(device);
  EXPECT_FLOAT_EQ(device->batteryLevel(), 42.5f);
  EXPECT_EQ(device->toDictionary()["batteryLevel"], Value("42.5"));
  EXPECT_EQ(device->deviceType(), "");  // not the plain default
  EXPECT_EQ(vantaline::EKGDevice().deviceType(), "KVQDeviceTypeUnknown");
  device->setBatteryLevel(85);
  EXPECT_EQ(device->toDictionary()["batteryLevel"], Value("85.0"));

  auto config = vantaline::EKGRecordingConfig::fromDictionary(Value(Dictionary{}));
  EXPECT_EQ(config->leadsConfig(), 0);
  EXPECT_EQ(config->filterType(), 0);
  EXPECT_EQ(vantaline::EKGRecordingConfig().filterType(), 2);

  struct Rate {
    Value given;
    const char* written;
    bool inverted;
  };
  for (const Rate& c : std::vector<Rate>{{Value(72.9), "72", true},
                                         {Value("72"), "72", false},
                                         {Value(-3.7), "-3", false},
                                         {Value(1e30), "0", false}}) {
    SCOPED_TRACE(c.written);
    auto evaluation = vantaline::EKGEvaluation::fromDictionary(
        Value(Dictionary{{"averageHeartRate", c.given},
                         {"isInverted", c.inverted ? Value(int64_t{1}) : Value("1")}}));
    EXPECT_EQ(evaluation->toDictionary()["averageHeartRate"], Value(c.written));
    EXPECT_EQ(evaluation->isInverted(), c.inverted);
  }

  auto overRead = vantaline::EKGOverReads::fromDictionary(
      Value(Dictionary{{"tokenizedAnalysis", Array{Value("a"), Value(int64_t{1})}}}));
  EXPECT_TRUE(overRead->tokenizedAnalysis().empty());
  EXPECT_FALSE(overRead->toDictionary().contains("pdfFile"));
  auto tags = vantaline::EKGCategories::fromDictionary(Value(Dictionary{
      {"symptoms", Array{Value(Dictionary{{"displayName", "dizzy"}, {"isManual", int64_t{1}}})}}}));
  EXPECT_EQ(tags->symptoms().size(), 1u);
  EXPECT_FALSE(tags->symptoms()[0].isManual());  // only a boolean counts
  EXPECT_EQ(tags->toDictionary()["diet"], Value(Array{}));
  auto described = vantaline::AnalysisReportDescriptionModel::fromDictionary(nullptr);
  EXPECT_EQ(described.id, std::optional<int64_t>(0));
  EXPECT_EQ(described.name, "");
}

TEST_F(EKGRecordTest, TheSyncDictionaryMatchesTheGoldenFileAndACopyKeepsTheRecord) {
  const Dictionary cloud{
      {"uuid", "ecg-golden"},
      {"measurementDate", int64_t{1699990000000}},
      {"timeZone", "-18000"},
      {"timeZoneOffset", "-18000"},
      {"duration", int64_t{30000}},
      {"device", Dictionary{{"deviceType", "KVQDeviceTypeMobile"}, {"batteryLevel", 85}}},
      {"config",
       Dictionary{{"deviceType", "KVQDeviceTypeMobile"}, {"leadsConfig", 1}, {"filterType", 1}}},
      {"evaluationResult", Dictionary{{"paiResult", "afib"}, {"averageHeartRate", 72.9}}},
      {"categories", Dictionary{{"symptoms", Array{Value(Dictionary{{"displayName", "tired"}})}}}},
      {"jkwFile", Dictionary{{"key", "o"}, {"url", "u"}}},
      {"starredByUser", 1},
      {"notes", "after a walk"},
      {"app", "TDM"},
      {"createdDate", int64_t{1699990001000}}};
  EKGRecord record = EKGRecord::fromCloudDictionary(cloud);
  Dictionary sync = record.syncDictionary();
  EXPECT_EQ(sync["deviceType"], Value("ios"));
  EXPECT_FALSE(sync.contains("originalPath"));
  EXPECT_FALSE(sync.contains("jkwFile"));
  if (const std::string* phone = sync["phoneIdentifier"].asString()) {
    EXPECT_EQ(phone->size(), 32u);
  }
  sync.erase("phoneIdentifier");
  sync.erase("appVersion");
  auto text = platform::Json::serialize(Value(sync), {.prettyPrinted = true});
  ASSERT_TRUE(text);
  auto golden = platform::files::readFile(platform::testing::fixturesFolder() / "ecg" /
                                          "EKGSyncDictionary.json");
  ASSERT_TRUE(golden);
  EXPECT_EQ(*text + "\n", golden->toString());

  // Nothing optional: none of those keys.
  const Dictionary bare = EKGRecord().syncDictionary();
  for (const char* key : {"device", "config", "evaluationResult", "categories", "latitude", "app"})
    EXPECT_FALSE(bare.contains(key)) << key;
  EXPECT_EQ(bare["platform"], Value("ios"));

  record.setVoiceNotes("voice.m4a");
  record.setMetaData("meta");
  record.setOriginalPath("/kit/o.jkw");
  vclock().runFor(5.0);
  EKGRecord copy = EKGRecord::fromDictionary(record.uploadDictionary(), false);
  EXPECT_EQ(copy.uuid(), "ecg-golden");
  EXPECT_EQ(copy.originalPath(), "/kit/o.jkw");
  EXPECT_EQ(copy.originalFile()->key(), "o");
  EXPECT_EQ(copy.evaluationResult()->paiResult(), "afib");
  EXPECT_TRUE(copy.starredByUser());
  EXPECT_EQ(copy.syncTimestamp(), 0);
  EXPECT_GT(copy.createdDate(), record.createdDate());
  EXPECT_EQ(copy.voiceNotes(), "");
  EXPECT_EQ(copy.metaData(), "");
}

// Twelve recordings: each device group, no device, deleted, future, guest, starred, over-read,
// "afib".
class EKGRecordQueriesTest : public EKGRecordTest {
 protected:
  void SetUp() override {
    EKGRecordTest::SetUp();
    const int64_t hour = 3600000;
    base_ = vantaline::Utilities::localTimestamp(vantaline::currentTimeMilliseconds()) - 48 * hour;
    add("mobile", 1, vantaline::KVQDeviceTypeMobile);
    add("quillon", 2, vantaline::KVQDeviceTypeQuillon);
    add("tessaro", 3, vantaline::KVQDeviceTypeTessaroOne);
    add("tessaro-late", 4, vantaline::KVQDeviceTypeTessaroOne);
    add("no-device", 5, "");
    add("deleted", 6, vantaline::KVQDeviceTypeMobile, [](EKGRecord& r) { r.setIsDeleted(true); });
    add("future", 24 * 30, vantaline::KVQDeviceTypeMobile);
    add("guest", 7, vantaline::KVQDeviceTypeMobile, [](EKGRecord& r) { r.setIsGuestUser(true); });
    add("starred", 8, vantaline::KVQDeviceTypeMobile,
        [](EKGRecord& r) { r.setStarredByUser(true); });
    add("over-read", 9, vantaline::KVQDeviceTypeQuillon,
        [](EKGRecord& r) { r.setOverReads({vantaline::EKGOverReads()}); });
    add("afib", 10, vantaline::KVQDeviceTypeMobile, [](EKGRecord& r) {
      vantaline::EKGEvaluation e;
      e.setPaiResult("afib");
      r.setEvaluationResult(e);
    });
    add("normal", 11, vantaline::KVQDeviceTypeMobile, [](EKGRecord& r) {
      vantaline::EKGEvaluation e;
      e.setPaiResult("normal");
      r.setEvaluationResult(e);
    });
  }
  void add(const std::string& uuid,
           int hours,
           const std::string& deviceType,
           std::function<void(EKGRecord&)> change = nullptr) {
    EKGRecord r;
    r.setUuid(uuid);
    r.setMeasurementLocalDate(base_ + int64_t{hours} * 3600000);
    r.setMeasurementDate(r.measurementLocalDate());
    if (!deviceType.empty()) {
      vantaline::EKGDevice d;
      d.setDeviceType(deviceType);
      r.setDevice(d);
    }
    if (change)
      change(r);
    store(r);
  }
  static std::vector<std::string> ids(const std::optional<std::vector<EKGRecord>>& records) {
    std::vector<std::string> out;
    if (records)
      for (const auto& r : *records)
        out.push_back(r.uuid());
    return out;
  }
  int64_t base_ = 0;
};

TEST_F(EKGRecordQueriesTest, DeviceGroupsDatesAndFilters) {
  auto& db = *database_;
  using V = std::vector<std::string>;
  EXPECT_EQ(ids(EKGRecord::records(true, db)), (V{"tessaro", "tessaro-late"}));
  auto others = ids(EKGRecord::records(false, db));
  EXPECT_EQ(others.size(), 8u);  // neither deleted nor device-less, the future one included
  EXPECT_EQ(std::count(others.begin(), others.end(), "no-device"), 0);
  EXPECT_EQ(EKGRecord::latestRecord(true, db)->uuid(), "tessaro-late");
  EXPECT_EQ(EKGRecord::latestRecord(false, db)->uuid(), "normal");  // not the future one
  auto active = ids(EKGRecord::activeRecords(true, db));
  EXPECT_EQ(active.size(), 11u);
  EXPECT_EQ(active.front(), "mobile");

  struct Case {
    const char* name;
    std::optional<int64_t> from, to;
    std::optional<bool> starred, guest;
    std::optional<std::string> determination;
    std::optional<bool> overReads;
    V expected;
  };
  const std::vector<Case> cases{
      {"starred switch false still filters", {}, {}, false, {}, {}, {}, V{"starred"}},
      {"guests", {}, {}, {}, true, {}, {}, V{"guest"}},
      {"AFIB in capitals", {}, {}, {}, {}, std::string("AFIB"), {}, V{"afib"}},
      {"over-reads", {}, {}, {}, {}, {}, false, V{"over-read"}},
      {"from alone applies no date", base_ + 10 * 3600000, {}, {}, false, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto found = EKGRecord::filteredRecords(true, c.from, c.to, c.starred, c.guest, c.determination,
                                            c.overReads, false, db);
    if (std::string(c.name) == "from alone applies no date")
      EXPECT_EQ(ids(found).size(), 7u);  // every non-guest record of the stand-alone group
    else
      EXPECT_EQ(ids(found), c.expected);
  }
  // Nothing matches, yet the group holds records (found past a first record of the other
  // group): an empty list, not none; the same for a determination no stored text can hold.
  for (const char* determination : {"afib", "af\"ib"}) {
    auto none =
        EKGRecord::filteredRecords(true, {}, {}, {}, {}, std::string(determination), {}, true, db);
    ASSERT_TRUE(none.has_value()) << determination;
    EXPECT_TRUE(none->empty());
  }
  auto utc = [](int64_t local) {
    return local - (vantaline::Utilities::localTimestamp(local) - local);
  };
  auto ranged =
      ids(EKGRecord::records(utc(base_ + 2 * 3600000), utc(base_ + 4 * 3600000), true, db));
  EXPECT_EQ(ranged, (V{"quillon", "tessaro", "tessaro-late"}));
  EXPECT_EQ(ids(EKGRecord::records(utc(base_ - 10 * 3600000), utc(base_ - 9 * 3600000), true, db)),
            V{});
}

// The device type and determination kept beside the embedded device and analysis (what the
// lists compare) follow every way those are set; fields written by name are read again by
// refreshQueryColumns().
TEST_F(EKGRecordQueriesTest, TheQueryColumnsFollowTheEmbeddedRecords) {
  using V = std::vector<std::string>;
  using Text = std::optional<std::string>;
  EKGRecord record;
  EXPECT_EQ(record.deviceType(), Text());
  EXPECT_EQ(record.determination(), Text());
  vantaline::EKGDevice band;
  band.setDeviceType(vantaline::KVQDeviceTypeBand);
  vantaline::EKGEvaluation evaluation;
  evaluation.setPaiResult("AFib");
  record.setDevice(band);
  record.setEvaluationResult(evaluation);
  EXPECT_EQ(record.deviceType(), Text(vantaline::KVQDeviceTypeBand));
  EXPECT_EQ(record.determination(), Text("afib"));
  record.setDevice(std::nullopt);
  record.setEvaluationResult(std::nullopt);
  EXPECT_EQ(record.deviceType(), Text());
  EXPECT_EQ(record.determination(), Text());
  // A default device reads as the unknown recorder; a cloud device without type as empty text.
  record.setDevice(vantaline::EKGDevice());
  EXPECT_EQ(record.deviceType(), Text(vantaline::KVQDeviceTypeUnknown));
  auto cloud = EKGRecord::fromCloudDictionary(
      Dictionary{{"uuid", Value("cloud")},
                 {"device", Value(Dictionary{})},
                 {"evaluationResult", Value(Dictionary{{"paiResult", Value("Normal")}})}});
  EXPECT_EQ(cloud.deviceType(), Text(""));
  EXPECT_EQ(cloud.determination(), Text("normal"));

  // A stored record changed in a write moves between the lists at once; turning the trace keeps
  // its determination.
  auto mobile = stored("mobile");
  ASSERT_TRUE(mobile);
  ASSERT_TRUE(database_->write([&] {
    vantaline::EKGDevice tessaro;
    tessaro.setDeviceType(vantaline::KVQDeviceTypeTessaroOne);
    mobile->setDevice(tessaro);
    mobile->setEvaluationResult(evaluation);
    mobile->setInverted(true, *database_);
  }));
  auto& db = *database_;
  EXPECT_EQ(ids(EKGRecord::records(true, db)), (V{"mobile", "tessaro", "tessaro-late"}));
  EXPECT_EQ(
      ids(EKGRecord::filteredRecords(false, {}, {}, {}, {}, std::string("AFIB"), {}, true, db)),
      V{"mobile"});
  EXPECT_EQ(stored("mobile")->determination(), Text("afib"));

  EKGRecord byName;
  byName.set(EKGRecord::kDevice,
             Value(Dictionary{{"deviceType", Value(vantaline::KVQDeviceTypeTessaroOne)}}));
  byName.set(EKGRecord::kEvaluationResult, Value(Dictionary{{"paiResult", Value("Too_Short")}}));
  EXPECT_EQ(byName.deviceType(), Text());
  byName.refreshQueryColumns();
  EXPECT_EQ(byName.deviceType(), Text(vantaline::KVQDeviceTypeTessaroOne));
  EXPECT_EQ(byName.determination(), Text("too_short"));
}

TEST_F(EKGRecordQueriesTest, MutatorsAndTheStarStampForUpload) {
  auto record = stored("afib");
  ASSERT_TRUE(record);
  ASSERT_TRUE(database_->write([&] { record->setSyncTimestamp(7); }));
  const int64_t before = record->updatedTimestamp();
  vclock().runFor(2.0);
  ASSERT_TRUE(database_->write([&] {
    record->toggleStarred();
    record->toggleStarred();
  }));
  EXPECT_FALSE(stored("afib")->starredByUser());
  EXPECT_GT(stored("afib")->updatedTimestamp(), before);
  EXPECT_EQ(stored("afib")->syncTimestamp(), 0) << "the star goes up";

  ASSERT_TRUE(database_->write([&] {
    record->setSyncTimestamp(7);
    record->setInverted(true, *database_);
    record->setOriginalFilter(false, *database_);
  }));
  EXPECT_TRUE(stored("afib")->evaluationResult()->isInverted());
  EXPECT_FALSE(stored("afib")->config());  // none to change
  EXPECT_EQ(stored("afib")->syncTimestamp(), 0);

  ASSERT_TRUE(database_->write([&] { EKGRecord::deleteAll(*database_); }));
  EXPECT_FALSE(EKGRecord::records(int64_t{0}, int64_t{1}, true, *database_));  // none at all
}

}  // namespace
}  // namespace apptest
