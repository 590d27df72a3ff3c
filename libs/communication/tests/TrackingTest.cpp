/*
 * Pins down how the BLE, ZKM and MBRT layers turn errors, timings, counters and settings into
 * tracking records and hand them to an upload call. Tests fill plain data structs, call
 * makeBQRecord and compare the resulting JSON, while BLEErrorInfo carries the record together with
 * the result code and passes both to a replaceable inserter. Log sinks, stored credentials, the
 * tracking switch and the settings file are process-wide or sandbox state, so the fixture resets
 * them around each test. Log output has to be flushed before a sink is inspected.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "api/BLESettingKeys.h"
#include "api/MBRTSettingKeys.h"
#include "api/ZKMSettingKeys.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/testing/Reset.h"
#include "tracking/BLEErrorInfo.h"
#include "tracking/BLETrackingData.h"
#include "tracking/BLETrackingKeys.h"
#include "tracking/BQRequestFormatter.h"
#include "tracking/MBRTTrackingData.h"
#include "tracking/MBRTTrackingKeys.h"
#include "tracking/TelemetrySettings.h"
#include "tracking/ZKMTrackingData.h"
#include "tracking/ZKMTrackingKeys.h"
#include "util/DebugLog.h"

namespace velmo {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Error;
using platform::Value;

class TrackingTest : public ::testing::Test {
 protected:
  // Each test gets an empty sandbox directory, chosen after the reset. Tests that expect a missing
  // settings file to read as "" depend on this.
  void SetUp() override {
    platform::testing::resetAll();
    platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("tracking"));
  }
  // Flushing comes first so that log lines still pending are handled before the logging state is
  // reset.
  void TearDown() override {
    DebugLog::flush();
    platform::testing::resetAll();
  }
};

TEST_F(TrackingTest, PlatformErrorsMapToTheirLayer) {
  // The upper 32 bits name the layer and the lower 32 carry the platform's code: CBErrorDomain 7
  // gives 0x11 in the upper half and 7 in the lower. A domain without a layer of its own falls to
  // 0x10 with 0xFFFFFFFF below, and so its own number is lost. Code 0 in a known domain also
  // becomes 0xFFFFFFFF, keeping an error object from looking like a zero code.
  struct Case {
    Error error;
    int64_t code;
  } cases[] = {
      {Error("CBErrorDomain", 7), 0x0000001100000007},
      {Error("CBATTErrorDomain", 3), 0x0000001200000003},
      {Error("NSPOSIXErrorDomain", 7), 0x00000010FFFFFFFF},
      {Error("CBErrorDomain", 0), 0x00000011FFFFFFFF},
      {Error("CBATTErrorDomain", 0), 0x00000012FFFFFFFF},
  };
  for (const auto& c : cases) {
    BLEErrorInfo info(c.error);
    EXPECT_EQ(info.errorCode(), c.code) << c.error;
    // Having an Error at all means failure, even when the platform's code is 0.
    EXPECT_FALSE(info.isSuccess()) << c.error;
    ASSERT_TRUE(info.error());
    EXPECT_EQ(*info.error(), c.error);
  }
}

TEST_F(TrackingTest, MakeErrorInfo) {
  EXPECT_EQ(BLEErrorInfo::makeErrorInfo(0x200000000, std::nullopt)->errorCode(), 0x200000000);
  // A platform error outranks the code passed beside it: the success-like 0x200000000 is dropped
  // and the result is rebuilt from the domain and code 5.
  EXPECT_EQ(BLEErrorInfo::makeErrorInfo(0x200000000, Error("CBATTErrorDomain", 5))->errorCode(),
            0x1200000005);
  auto plain = std::make_shared<ErrorInfo>(0x200000016);
  EXPECT_EQ(BLEErrorInfo::makeErrorInfo(plain)->errorCode(), 0x200000016);
  // Converting a plain ErrorInfo follows the same precedence. Its code 1 gives way to the mapped
  // CBErrorDomain 14, which is 0x0E in the lower half, whereas the one without an Error keeps its
  // code.
  auto withError = std::make_shared<ErrorInfo>(1, Error("CBErrorDomain", 14));
  EXPECT_EQ(BLEErrorInfo::makeErrorInfo(withError)->errorCode(), 0x110000000E);
  // Null input still yields an object, with code 0, so the result can be dereferenced.
  EXPECT_EQ(BLEErrorInfo::makeErrorInfo(nullptr)->errorCode(), 0);
}

TEST_F(TrackingTest, TrackingRecordTravelsWithTheResult) {
  auto part = std::make_shared<BQRecord>();
  part->putIntField(3, "trialCount");
  BLEErrorInfo info(0x200000006);
  // The part is filed as a nested record under the layer's category, here "ble". The lookup below
  // must return the very same pointer, not an equal copy.
  info.setComTracking(part, BLETrackingKeys::get().category());
  EXPECT_EQ(info.comTracking()->getRecordField("ble"), part);

  // A plain result ignores tracking.
  std::shared_ptr<ErrorInfo> plain = std::make_shared<ErrorInfo>(0);
  // Both calls go through the base type and have nothing to return; the check is simply that they
  // can be made on a result without tracking support.
  plain->setComTracking(part, "ble");
  plain->sendBigQuery("p", "d", "t", "u", "w");
}

// The record and the send result are made at first use: callers on two threads get the same one.
TEST_F(TrackingTest, TrackingRecordIsMadeOnceForEveryThread) {
  // A clash at first use depends on timing, so a fresh object is raced several times instead of
  // once.
  for (int round = 0; round < 20; ++round) {
    BLEErrorInfo info(0);
    std::shared_ptr<BQRecord> records[2];
    std::shared_ptr<BigQuerySendResult> results[2];
    // The two threads ask in opposite order, which lets either object be created by either thread
    // while the other is busy with its counterpart.
    std::thread other([&] {
      records[1] = info.comTracking();
      results[1] = info.bigQueryCallback();
    });
    results[0] = info.bigQueryCallback();
    records[0] = info.comTracking();
    // The join must precede the comparisons: only then are the other thread's writes to slot 1
    // visible here. Until then each thread touches only its own slot.
    other.join();
    ASSERT_NE(records[0], nullptr);
    ASSERT_NE(results[0], nullptr);
    EXPECT_EQ(records[0], records[1]);
    EXPECT_EQ(results[0], results[1]);
  }
}

// Holds the arguments of the latest insert along with a running count, so a suppressed send shows
// as an unchanged count.
struct Sent {
  int calls = 0;
  std::string project, dataSet, table, userId, password;
  std::shared_ptr<BQRecord> record;
};

TEST_F(TrackingTest, SendingUsesStoredCredentialsAndTheSwitch) {
  Sent sent;
  // Stands in for the real insert, so nothing leaves the process. The credentials come last here,
  // after record and callback, while sendBigQuery takes them right after the table. The lambda
  // refers to a local, so it is usable only while this test runs.
  BLEErrorInfo::setInserter([&](const std::string& project, const std::string& dataSet,
                                const std::string& table, std::shared_ptr<BQRecord> record,
                                std::shared_ptr<BQInsertCallback> callback,
                                const std::string& userId, const std::string& password) {
    ++sent.calls;
    // The whole struct is replaced, so the count just incremented is passed back in; otherwise it
    // would restart at 0 with each call.
    sent = Sent{sent.calls, project, dataSet, table, userId, password, record};
    EXPECT_TRUE(callback);
    return true;
  });
  BLEErrorInfo info(0x200000000);
  info.sendBigQuery("proj", "ds_TANDRY_BLE", "tbl_TANDRY_BLE", "passedId", "passedPw");
  EXPECT_EQ(sent.calls, 1);
  EXPECT_EQ(sent.userId, "passedId");
  EXPECT_EQ(sent.password, "passedPw");
  EXPECT_EQ(sent.dataSet, "ds_TANDRY_BLE");
  // The inserter receives the result's own record, by identity, so parts added through
  // setComTracking are what gets sent.
  EXPECT_EQ(sent.record, info.comTracking());

  auto sink = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(sink);
  DebugLog::setLogLevel(0);
  // A complete stored pair takes precedence over the pair passed to sendBigQuery.
  BLEErrorInfo::setTrackingUserInfo("storedId12", "storedPw34");
  info.sendBigQuery("proj", "ds", "tbl", "passedId", "passedPw");
  EXPECT_EQ(sent.calls, 2);
  EXPECT_EQ(sent.userId, "storedId12");
  EXPECT_EQ(sent.password, "storedPw34");

  // Only one stored value: the passed ones are used.
  BLEErrorInfo::setTrackingUserInfo("storedId12", "");
  info.sendBigQuery("proj", "ds", "tbl", "passedId", "passedPw");
  EXPECT_EQ(sent.userId, "passedId");

  // With the switch off the inserter is not reached: the count stays at 3, from the passed, stored
  // and half-stored sends above.
  BLEErrorInfo::setEnableTracking(false);
  info.sendBigQuery("proj", "ds", "tbl", "passedId", "passedPw");
  EXPECT_EQ(sent.calls, 3);
  DebugLog::flush();
  EXPECT_TRUE(sink->contains("BigQueryREST insertRecord is Called"));
  EXPECT_TRUE(sink->contains("BigQueryREST insertRecord isn't Called"));
  // The log may say whether an insert was made, but must not reveal these credentials.
  for (const char* secret : {"storedPw34", "storedId12", "passedPw"})
    EXPECT_FALSE(sink->contains(secret)) << secret;
}

TEST_F(TrackingTest, RecordsStartAsTheLayersExpect) {
  BLETrackingData ble;
  EXPECT_EQ(ble.version, "08.03.001");
  EXPECT_EQ(ble.bootMs, 0);
  EXPECT_TRUE(ble.param.empty());
  EXPECT_TRUE(ble.trials.empty());
  EXPECT_EQ(ble.peripheral.deviceName, "");
  // Timestamp and error start unset rather than zero, so "not recorded" stays distinct from a real
  // value.
  EXPECT_FALSE(ble.time.timestamp);
  EXPECT_FALSE(ble.result.errorInfo);
  ZKMTrackingData zkm;
  EXPECT_EQ(zkm.version, "08.03.001_000");
  zkm.jlCommand.setMtu(20);
  EXPECT_EQ(zkm.jlCommand.mtu, 20);
  MBRTTrackingData mbrt;
  // Unlike the other two layers, this one starts without a version text.
  EXPECT_EQ(mbrt.version, "");
  EXPECT_FALSE(mbrt.cancel);
  EXPECT_TRUE(mbrt.monitor.checkSumErrorBinary.empty());
}

TEST_F(TrackingTest, ParameterRecords) {
  const std::string retry = BLESettingKeys::UNSTABLE_CONNECTION_RETRY_COUNT();
  BLETrackingData ble;
  ble.setParameterDictionary(
      Dictionary{{retry, 3},
                 {BLESettingKeys::ENABLE_TRACKING(), true},
                 {BLESettingKeys::DISCOVER_INCLUDE_SERVICE_LIST(), Array{"180A"}},
                 {BLESettingKeys::CONNECTION_OPTIMIZE_TO(), 1.5},
                 {BLESettingKeys::GUARD_TIMEOUT(), uint64_t{0xF0A0}}});
  // A null value or a missing key adds nothing, while a repeated key is appended rather than
  // replacing the earlier entry. Five dictionary entries plus the final retry value make six.
  ble.setParameter(Value(), retry);
  ble.setParameter(Value(5), std::nullopt);
  ble.setParameter(Value(4), retry);
  ASSERT_EQ(ble.param.size(), 6u);
  auto pair = [&](size_t i) {
    return std::make_pair(ble.param[i]->getStringField("", "key"),
                          ble.param[i]->getStringField("", "value"));
  };
  EXPECT_EQ(pair(0), std::make_pair(retry, std::string("3")));
  // Values are stored as text whatever their kind: true becomes "1", and the unsigned 0xF0A0
  // becomes decimal "61600".
  EXPECT_EQ(pair(1).second, "1");
  EXPECT_EQ(pair(3).second, "1.5");
  EXPECT_EQ(pair(4).second, "61600");
  EXPECT_EQ(pair(5), std::make_pair(retry, std::string("4")));
}

TEST_F(TrackingTest, ParametersCarryOnlyTheLayersOwnSettingKeys) {
  // One mixed dictionary goes to all three layers. Each keeps just its own setting keys, and an
  // unknown key is dropped everywhere. The MBRT definition folder path and equipment info are left
  // out even though they are MBRT keys, so a local path does not end up in the record.
  Dictionary given{{MBRTSettingKeys::MBRT_JLP_DEFINITION_FOLDER_PATH, "/home/user/definitions"},
                   {MBRTSettingKeys::MBRT_EQUIPMENT_DEFINITION_INFO, Dictionary{{"model", "X"}}},
                   {"unknownKey", 1},
                   {ZKMSettingKeys::MTU_SIZE(), 20},
                   {BLESettingKeys::GUARD_TIMEOUT(), 1000},
                   {MBRTSettingKeys::MBRT_KEY_JLCOMMAND_SEND_RETRY, 3}};
  BLETrackingData ble;
  ZKMTrackingData zkm;
  MBRTTrackingData mbrt;
  ble.setParameterDictionary(given);
  zkm.setParameterDictionary(given);
  mbrt.setParameterDictionary(given);
  // The single setter must filter like the dictionary one, or the path could enter this way.
  mbrt.setParameter(Value("/tmp/x"), MBRTSettingKeys::MBRT_JLP_DEFINITION_FOLDER_PATH);
  auto keys = [](const std::vector<std::shared_ptr<BQRecord>>& param) {
    std::vector<std::string> out;
    for (const auto& p : param)
      out.push_back(p->getStringField("", "key"));
    return out;
  };
  EXPECT_EQ(keys(ble.param), std::vector<std::string>{BLESettingKeys::GUARD_TIMEOUT()});
  EXPECT_EQ(keys(zkm.param), std::vector<std::string>{ZKMSettingKeys::MTU_SIZE()});
  EXPECT_EQ(keys(mbrt.param),
            std::vector<std::string>{MBRTSettingKeys::MBRT_KEY_JLCOMMAND_SEND_RETRY});
}

// The JSON object a part becomes, as the upload client sends it.
platform::Dictionary jsonOf(const std::shared_ptr<BQRecord>& record) {
  // Going through text and back means the tests compare values as they are after JSON encoding,
  // not the record's in-memory form. Anything that isn't an object comes back as an empty
  // dictionary.
  auto text = platform::Json::serialize(BQRequestFormatter::requestJsonWithRecord(record));
  EXPECT_TRUE(text);
  auto parsed = platform::Json::parse(*text);
  return parsed && parsed->asDictionary() ? *parsed->asDictionary() : platform::Dictionary();
}

// A missing or non-object member yields an empty dictionary, so a lookup chain fails as a value
// comparison instead of dereferencing null.
platform::Dictionary member(const platform::Dictionary& d, std::string_view key) {
  const Value* v = d.find(key);
  return v && v->asDictionary() ? *v->asDictionary() : platform::Dictionary();
}

TEST_F(TrackingTest, BleRecordOfAFailedSingleAttempt) {
  constexpr uint64_t ms = 1000000;  // ticks are nanoseconds
  BLETrackingData ble;
  ble.bootMs = 77;
  ble.peripheral.uuidStr = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
  ble.peripheral.connectionState = 2;
  auto trial = std::make_shared<BLETrialData>();
  trial->trialId = 1;
  trial->times.connectMsStart = 10 * ms;  // never ended: no "connectMs"
  // A phase with both ends is reported as a difference: 45 ms - 20 ms gives 25.
  trial->times.discoverServicesMsStart = 20 * ms;
  trial->times.discoverServicesMsEnd = 45 * ms;
  // More codes than the record accepts: 150 go in and 100 are expected out, which bounds the
  // upload's size.
  for (int i = 0; i < 150; ++i)
    trial->error.gattStatusCodes.emplace_back("CBErrorDomain", i);
  trial->error.errorCode = 0x000000020000001A;
  trial->error.state = "GATT_CONNECTING";
  ble.trials.push_back(trial);
  // Only the connecting start and the disconnected time are set, so the connecting phase stretches
  // over the whole span: 105 - 5 = 100 ms, equal to the total.
  ble.time.connectingMsStart = 5 * ms;
  ble.time.disconnectedMsStart = 105 * ms;
  ble.time.timestamp = platform::Date(1700000000.5);
  ble.result.connectMode = 1;
  ble.result.errorInfo = std::make_shared<ErrorInfo>(0x000000020000001A);
  ble.result.errorState = "CONNECTING";
  ble.result.gattStatusCode = 133;

  auto json = jsonOf(ble.makeBQRecord());
  // An empty parameter list is omitted for BLE, whereas ZKM and MBRT records write an empty array.
  EXPECT_FALSE(json.contains("param"));
  EXPECT_EQ(json.get("bootMs"), Value(77));
  auto peripheral = member(json, "peripheral");
  EXPECT_EQ(peripheral.get("connectionState"), Value("Connect"));
  std::string hash = peripheral.get("hash").stringValue();
  EXPECT_EQ(hash.size(), 10u);
  // Building the record also stores the hash back into the peripheral, and building again gives
  // the same one.
  EXPECT_EQ(hash, *ble.peripheral.hashStr);
  EXPECT_EQ(jsonOf(ble.makeBQRecord()).get("peripheral"), json.get("peripheral"));

  const Array* trials = json.get("trials").asArray();
  ASSERT_TRUE(trials);
  ASSERT_EQ(trials->size(), 1u);
  auto t = *trials->front().asDictionary();
  EXPECT_EQ(t.get("id"), Value(1));
  EXPECT_FALSE(member(t, "time").contains("connectMs"));
  EXPECT_EQ(member(t, "time").get("discoverServicesMs"), Value(25));
  auto error = member(t, "error");
  EXPECT_EQ(error.get("gattStatusCodes").asArray()->size(), 100u);
  // Trial error codes use lowercase hex digits while the overall result further down uses
  // uppercase, both padded to 16 digits. The two spellings are separate expectations; sharing one
  // formatter would break one of them.
  EXPECT_EQ(error.get("errorCode"), Value("0x000000020000001a"));
  EXPECT_EQ(error.get("state"), Value("GATT_CONNECTING"));
  EXPECT_EQ(member(t, "device").get("pairedNum"), Value(0));

  auto time = member(json, "time");
  EXPECT_EQ(time.get("totalMs"), Value(100));
  EXPECT_EQ(time.get("connectingMs"), Value(100));  // the phases that never began count 0
  EXPECT_EQ(time.get("connectMS"), Value(0));
  EXPECT_EQ(time.get("disconnectingMS"), Value(0));
  EXPECT_DOUBLE_EQ(time.get("timestamp").doubleValue(), 1700000000.5);

  auto result = member(json, "result");
  EXPECT_EQ(result.get("connectMode"), Value("registration"));
  EXPECT_EQ(result.get("status"), Value("error"));
  EXPECT_EQ(result.get("errorCode"), Value("0x000000020000001A"));
  EXPECT_EQ(result.get("errorState"), Value("CONNECTING"));
  EXPECT_EQ(result.get("gattStatusCode"), Value(133));
}

TEST_F(TrackingTest, ResultAndCodeForms) {
  struct Case {
    std::shared_ptr<ErrorInfo> info;
    int64_t mode;
    const char* status;
    const char* connectMode;
  } cases[] = {
      {std::make_shared<ErrorInfo>(0x200000000), 0, "success", "authentication"},
      {nullptr, 2, "error", "authentication"},
      {std::make_shared<ErrorInfo>(0x200000016), 1, "error", "registration"},
  };
  for (const auto& c : cases) {
    BLEResultData data;
    data.errorInfo = c.info;
    data.connectMode = c.mode;
    auto json = jsonOf(data.makeBQRecord());
    EXPECT_EQ(json.get("status"), Value(c.status));
    EXPECT_EQ(json.get("connectMode"), Value(c.connectMode));
    // A null result counts as "error" in the status, yet has no code to report. The code fields
    // therefore appear only when a result exists and failed; trialCount is written regardless.
    bool failed = c.info && !c.info->isSuccess();
    EXPECT_EQ(json.contains("errorCode"), failed);
    EXPECT_EQ(json.contains("gattStatusCode"), failed);
    EXPECT_TRUE(json.contains("trialCount"));
  }
  // An error part left at its defaults apart from the state "IDLE" writes no fields at all.
  BLEErrorData quiet;
  quiet.state = "IDLE";
  EXPECT_TRUE(jsonOf(quiet.makeBQRecord()).empty());

  MBRTTrackingData mbrt;
  mbrt.errorCodeNo = 0x200000016;
  auto json = jsonOf(mbrt.makeBQRecord());
  EXPECT_EQ(json.get("errorCode"), Value("0x0000000200000016"));
  EXPECT_EQ(json.get("param"), Value(Array{}));
  EXPECT_EQ(json.get("cancel"), Value(false));
  EXPECT_EQ(member(json, "monitor").get("checkSumErrorBinary"), Value(Array{}));
  ZKMTrackingData zkm;
  zkm.jlCommand.jlResponseBrokenCnt = 4;
  auto z = jsonOf(zkm.makeBQRecord());
  EXPECT_EQ(z.get("param"), Value(Array{}));
  // The counter is set to 4 above but stays out of the JSON, leaving five members in that part.
  EXPECT_FALSE(member(z, "jlcommand").contains("jlResponseBrokenCnt"));
  EXPECT_EQ(member(z, "jlcommand").size(), 5u);
}

TEST_F(TrackingTest, BuildingARecordLogsEachValueWritten) {
  auto sink = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(sink);
  DebugLog::setLogLevel(0);
  ZKMTrackingData zkm;
  zkm.jlCommand.mtu = 20;
  // Built only for its log lines; the returned record is not needed.
  zkm.makeBQRecord();
  BLETrackingData ble;
  ble.result.errorInfo = std::make_shared<ErrorInfo>(0x20000001A);
  ble.makeBQRecord();
  MBRTTrackingData mbrt;
  // An absent text is logged as "nil", while untouched counters are logged as 0, so the log tells
  // the two apart.
  mbrt.deviceName = std::nullopt;
  mbrt.makeBQRecord();
  DebugLog::flush();
  EXPECT_TRUE(sink->contains("zkm.jlCommand.mtu is 20"));
  EXPECT_TRUE(sink->contains("zkm.jlCommand.requestCnt is 0."));
  EXPECT_TRUE(sink->contains("ble.result.errorCode is 0x000000020000001A"));
  EXPECT_TRUE(sink->contains("mbrt.deviceName is nil."));
  EXPECT_TRUE(sink->contains("mbrt.monitor.parityError is 0."));
}

TEST_F(TrackingTest, PeripheralHashDiffersBetweenInstallations) {
  BLEPeripheralData peripheral;
  peripheral.uuidStr = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
  peripheral.makeBQRecord();
  std::string first = *peripheral.hashStr;
  peripheral.makeBQRecord();
  EXPECT_EQ(*peripheral.hashStr, first);
  // A reset with a new sandbox root plays the part of a fresh installation. The same uuid must
  // then hash differently, though it was stable across two builds before, so the hash rests on
  // more than the uuid.
  platform::testing::resetAll();
  platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("tracking"));
  peripheral.makeBQRecord();
  EXPECT_NE(*peripheral.hashStr, first);
  EXPECT_EQ(peripheral.hashStr->find(*peripheral.uuidStr), std::string::npos);
}

TEST_F(TrackingTest, KeyTablesKeepTheirTexts) {
  // The key tables are shared: repeated calls return the same instance.
  EXPECT_EQ(&BLETrackingKeys::get(), &BLETrackingKeys::get());
  const auto& ble = BLETrackingKeys::get();
  // These texts are field names in the uploaded JSON, so their uneven spelling matters:
  // "connectMS" here against "discoverServicesMs" for a trial.
  EXPECT_STREQ(ble.time().connectMsStr(), "connectMS");
  EXPECT_STREQ(ble.time().disconnectingStr(), "disconnectingMS");
  EXPECT_STREQ(ble.trials().times().discoverServiceStr(), "discoverServicesMs");
  EXPECT_STREQ(ble.trials().device().category(), "device");
  EXPECT_STREQ(ble.result().trialGattRetry(), "gattRetry");
  EXPECT_STREQ(ble.peripheral().hashStr(), "hash");
  EXPECT_STREQ(ZKMTrackingKeys::get().category(), "zkm");
  EXPECT_STREQ(ZKMTrackingKeys::get().jlCommand().category(), "jlcommand");
  EXPECT_STREQ(ZKMTrackingKeys::get().interferenceStr(), "interferenceCnt");
  EXPECT_STREQ(MBRTTrackingKeys::get().monitor().checkSumErrorBinary(), "checkSumErrorBinary");
}

TEST_F(TrackingTest, RecordFieldsAndKinds) {
  BQRecord r;
  r.putStringField("x", "s");
  // A missing text leaves the field out. An integer array of length 0 does too, but an empty
  // record array is written as [].
  r.putStringField(std::nullopt, "none");
  r.putIntField(5, "i");
  r.putDoubleField(2.5, "d");
  r.putBoolField(true, "b");
  r.putTimestampField(platform::Date(1700000000.12345), "t");
  int64_t ints[] = {1, 2};
  r.putIntArrayField(ints, 2, "ia");
  r.putIntArrayField(ints, 0, "empty");
  r.putRecordArrayField({}, "records");
  EXPECT_EQ(r.getStringField("dflt", "s"), "x");
  EXPECT_FALSE(r.record().contains("none"));
  EXPECT_FALSE(r.record().contains("empty"));
  EXPECT_EQ(r.record()["records"], Value(Array{}));
  EXPECT_EQ(r.getIntField(-1, "i"), 5);
  // Getters don't convert between kinds: asking for an integer where a double or a bool is stored
  // returns the caller's default.
  EXPECT_EQ(r.getIntField(-1, "d"), -1);
  EXPECT_EQ(r.getIntField(-1, "b"), -1);
  EXPECT_EQ(r.getDoubleField(-1, "d"), 2.5);
  EXPECT_EQ(r.getDoubleField(-1, "i"), -1);
  EXPECT_TRUE(r.getBoolField(false, "b"));
  EXPECT_FALSE(r.getBoolField(false, "i"));
  // Timestamps keep milliseconds only, so .12345 is stored as .123.
  EXPECT_DOUBLE_EQ(r.record()["t"].doubleValue(), 1700000000.123);
  EXPECT_EQ(r.record()["ia"], Value(Array{1, 2}));

  auto other = std::make_shared<BQRecord>();
  other->putIntField(9, "i");
  other->putStringField("y", "new");
  // Merging copies the other record's fields in and overwrites on a clash: "i" goes from 5 to 9,
  // and "new" is added.
  r.addRecord(other);
  EXPECT_EQ(r.getIntField(-1, "i"), 9);
  EXPECT_EQ(r.getStringField("", "new"), "y");
}

TEST_F(TrackingTest, TelemetrySettingsAreReadAtRunTime) {
  EXPECT_EQ(TelemetrySettings::projectName(), "");
  // Written after a first read has already returned "", so this also shows that the empty answer
  // is not cached.
  ASSERT_TRUE(platform::files::writeTextAtomically(
      platform::Sandbox::library() / "velmo_telemetry.settings",
      "# telemetry\nproject = demo-project\nuserId=abcdefghij\npassword=0123456789\n"));
  EXPECT_EQ(TelemetrySettings::projectName(), "demo-project");
  EXPECT_EQ(TelemetrySettings::userId(), "abcdefghij");
  EXPECT_EQ(TelemetrySettings::password(), "0123456789");
  // The environment variable wins over the file. It belongs to the whole process, so it is cleared
  // again for later tests.
  setenv("VELMO_TELEMETRY_PROJECT", "from-env", 1);
  EXPECT_EQ(TelemetrySettings::projectName(), "from-env");
  unsetenv("VELMO_TELEMETRY_PROJECT");
}

// upload() reads the three values in one pass; it must give what the single readers give.
TEST_F(TrackingTest, TelemetryUploadSettingsMatchTheSingleReaders) {
  struct Case {
    const char* file;
    const char* environmentProject;
  };
  // A null file means none exists; a null environment value means unset, as opposed to set but
  // empty. The file texts cover a repeated key, an indented comment, a carriage return, a line
  // without '=' and a missing final newline.
  const Case cases[] = {
      {nullptr, nullptr},
      {"# c\nproject = p1\nuserId=u1\npassword=pw1\n", nullptr},
      {"userId=u1\nuserId=u2\n  # password=hidden\npassword =  pw \r\nnoequals\n", nullptr},
      {"project=p1\npassword=pw1", "from-env"},
      {"project=p1\n", ""},
  };
  for (const auto& c : cases) {
    // Removes the previous case's file, so values cannot carry over.
    std::filesystem::remove(platform::Sandbox::library() / "velmo_telemetry.settings");
    if (c.file) {
      ASSERT_TRUE(platform::files::writeTextAtomically(
          platform::Sandbox::library() / "velmo_telemetry.settings", c.file));
    }
    if (c.environmentProject)
      setenv("VELMO_TELEMETRY_PROJECT", c.environmentProject, 1);
    auto upload = TelemetrySettings::upload();
    EXPECT_EQ(upload.projectName, TelemetrySettings::projectName()) << (c.file ? c.file : "-");
    EXPECT_EQ(upload.userId, TelemetrySettings::userId()) << (c.file ? c.file : "-");
    EXPECT_EQ(upload.password, TelemetrySettings::password()) << (c.file ? c.file : "-");
    unsetenv("VELMO_TELEMETRY_PROJECT");
  }
  // The last case's file is still in place and names only a project, so the user id reads as
  // empty.
  EXPECT_EQ(TelemetrySettings::upload().userId, "");
}

}  // namespace
}  // namespace velmo
