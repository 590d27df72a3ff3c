// The standard-mode sessions against a recording access object and link device: the session
// machine's request flows, the record dictionaries handed to the application, the argument
// checks of the public operations and the time-setting report.
#include <gtest/gtest.h>

#include "stp/BatteryLevelAnalyzer.h"
#include "stp/BloodPressureFeatureAnalyzer.h"
#include "stp/BloodPressureMeasurementAnalyzer.h"
#include "stp/CurrentTimeAnalyzer.h"
#include "stp/SystemIdAnalyzer.h"
#include "stpsession/MBRTBlpDevice.h"
#include "stpsession/MBRTGlpDevice.h"
#include "stpsession/MBRTPlxpDevice.h"
#include "tests/StpSessionTestSupport.h"

namespace velmo::testing::stp {
namespace {

// Takes the raw System ID value in hex; it must parse, because bytes() dereferences the result of
// Data::fromHex without checking it.
std::shared_ptr<SystemIdAnalyzer> systemId(const std::string& hex) {
  return SystemIdAnalyzer::analyze(bytes(hex));
}

std::shared_ptr<BatteryLevelAnalyzer> battery(const std::string& hex) {
  return BatteryLevelAnalyzer::analyze(bytes(hex));
}

// A blood-pressure reading of 2024-03-05 07:08:09: systolic, diastolic and mean pressure, pulse
// and user as given (SFLOAT hex, little-endian).
std::shared_ptr<BloodPressureMeasurementAnalyzer> bp(const std::string& flags,
                                                     const std::string& systolic,
                                                     const std::string& mean,
                                                     const std::string& rest) {
  // The pieces are joined in wire order: flags, systolic, the fixed diastolic 5000 (0x0050 = 80),
  // mean, then the optional fields in rest. The flags must agree with rest: 0x02 announces the
  // time stamp, 0x04 the pulse and 0x08 the user ID. So bp("0E", "7800", "5D00", kStamp + "4600" +
  // "01") is 120/80 with mean 93, a time stamp, pulse 70 and user 1.
  return BloodPressureMeasurementAnalyzer::analyze(bytes(flags + systolic + "5000" + mean + rest));
}

// The two literals join into E8070305070809, seven bytes: the year little-endian (0x07E8 = 2024),
// then month 3, day 5 and 07:08:09.
const std::string kStamp =
    "E807030507080"
    "9";

class StpBloodPressureSessionTest : public StpSessionFixture {
 protected:
  // The base SetUp comes first, so that the session is created on reset state and with the sandbox
  // root already in place.
  void SetUp() override {
    StpSessionFixture::SetUp();
    zkm = std::make_shared<FakeZkmDevice>(std::set<std::string>{"dis", "cts", "bas", "bls"});
    session = MBRTBlpDevice::create(zkm);
    ASSERT_TRUE(session);
  }
  // The fake access object accepts a connect without changing state, so the test has to report
  // state 3 itself. The run() before it lets the session carry out the request first, which gives
  // the 1->2 and 2->3 changes in their order.
  void connect() {
    ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
    run();
    zkm->report(3);
    run();
  }
  // Runs a measurement request of users [1] up to the start of the read.
  void startRead() {
    // The session asks one step at a time, and each answer unlocks the next request: System ID,
    // then time notification, then battery level and measurement together. A run() is needed after
    // each answer before the next listener can be expected in its slot.
    connect();
    // The application object is passed twice, once as receiver of the records and once as receiver
    // of the completion.
    ASSERT_EQ(session->getVitalData(Array{Value(1)}, Dictionary(), app, app)->errorCode(), 0);
    run();
    ASSERT_TRUE(zkm->stp->asked("disGetSystemId"));
    zkm->stp->systemId->onGet(systemId("0a0b0c"), true);
    run();
    ASSERT_TRUE(zkm->stp->asked("ctsNotifyTime"));
    zkm->stp->timeNotify->onEnable(true);
    run();
    ASSERT_TRUE(zkm->stp->asked("basNotifyBatteryLevel"));
    ASSERT_TRUE(zkm->stp->asked("blsGetMeasurement"));
  }

  // Tests keep this handle to play the device's part. A test that needs other services replaces it
  // and must then create the session anew from it.
  std::shared_ptr<FakeZkmDevice> zkm;
  std::shared_ptr<MBRTBlpDevice> session;
  std::shared_ptr<BloodPressureFeatureAnalyzer> feature =
      BloodPressureFeatureAnalyzer::analyze(bytes("0000"));
};

// Five records go in and two come out. User 2 is not listed, the second record has no time stamp
// and the third has no usable systolic value. The last two are complete enough to be delivered.
TEST_F(StpBloodPressureSessionTest, ReadDeliversRecordsOfListedUsersAndEndsWithSuccess) {
  startRead();
  // The fake joins mode, protocol and timeout. Mode 0 and timeout 30 come from connect(0, 30,
  // app); the 2 is supplied by the session.
  EXPECT_EQ(zkm->connects, std::vector<std::string>{"0,2,30"});
  // The device's time notification makes the session write the time.
  zkm->stp->timeNotify->onGet(CurrentTimeAnalyzer::analyze(bytes("E80703050708090200"
                                                                 "00")),
                              true);
  // 0x50 is a battery level of 80.
  zkm->stp->battery->onGet(battery("50"), true);
  zkm->stp->bls->onGet(feature, bp("0E", "7800", "5D00", kStamp + "4600" + "02"));  // user 2
  // Flags 0x0C leave out the time stamp bit, so the pulse follows the mean pressure directly.
  zkm->stp->bls->onGet(feature, bp("0C", "7800", "5D00",
                                   "4600"
                                   "01"));                                          // no time stamp
  // FF07 is 0x07FF little-endian, the SFLOAT code for "not a number". In the systolic field it
  // costs the whole record; in the mean or pulse field, as in the last record below, just that
  // item.
  zkm->stp->bls->onGet(feature, bp("0E", "FF07", "5D00", kStamp + "4600" + "01"));  // NaN
  zkm->stp->bls->onGet(feature, bp("0E", "7800", "5D00", kStamp + "4600" + "01"));
  zkm->stp->bls->onGet(feature, bp("0E", "7800", "FF07", kStamp + "FF07" + "01"));  // NaN extras
  run();
  EXPECT_TRUE(zkm->stp->asked("ctsSetTime"));

  // Taken after the last run(): the callbacks lock the same mutex, so work started by run() could
  // not finish while the test held it.
  std::lock_guard lock(app->mutex);
  ASSERT_EQ(app->records.size(), 2u);
  const Dictionary& first = app->records[0];
  // The record sits under its user ID as text. The values trace back to the hex: 7800 is 120, the
  // fixed 5000 is 80, 5D00 is 93 and 4600 is 70. Start and end date are both the one time stamp.
  EXPECT_EQ(first["1"], Value(Dictionary{{"sequenceNo", Value(0)},
                                         {"startDate", Value("20240305070809")},
                                         {"endDate", Value("20240305070809")},
                                         {"0001", item(120, 0, 0x5010)},
                                         {"0002", item(80, 0, 0x5010)},
                                         {"0010", item(93, 0, 0x5010)},
                                         {"0003", item(70, 0, 0xF0A0)}}));
  EXPECT_EQ(first["serialId"], Value("0a0b0c"));
  EXPECT_TRUE(first["communicationStartTime"].isDate());
  // User key, serialId and communicationStartTime make three, so no second user's entry has
  // slipped into the dictionary.
  EXPECT_EQ(first.size(), 3u);
  // Special mean pressure and pulse are left out; the pressures stay.
  EXPECT_FALSE(app->records[1]["1"].contains("0010"));
  EXPECT_FALSE(app->records[1]["1"].contains("0003"));
  EXPECT_EQ(app->records[1]["1"]["0001"], item(120, 0, 0x5010));
}

// Once the read has finished, the order is completion, disconnect request, then loss of the link.
// The battery level seen during the read comes back in the completion as the text "80".
TEST_F(StpBloodPressureSessionTest, FinishAfterDisconnectReportsSettingsAndSuccess) {
  startRead();
  zkm->stp->battery->onGet(battery("50"), true);
  zkm->stp->bls->onGet(feature, bp("0E", "7800", "5D00", kStamp + "4600" + "01"));
  run();
  zkm->stp->bls->onFinish(true);
  run();
  {
    // The block releases the lock before the next report() and run(), whose state callbacks need
    // it.
    std::lock_guard lock(app->mutex);
    ASSERT_EQ(app->completions.size(), 1u);
    EXPECT_EQ(app->completions[0], (Dictionary{{"0", Value(Dictionary{{"1021", setting("80")}})},
                                               {"1", Value(Dictionary{{"100f", setting("0")}})}}));
    EXPECT_EQ(app->completionCodes[0], 0);
  }
  // The session asks the access object to disconnect; the link then ends as lost.
  EXPECT_EQ(zkm->cancels, std::vector<int64_t>{0});
  // The fake takes the old state from its previous report, so these two calls produce 3->4 and
  // 4->1.
  zkm->report(4);
  zkm->report(1, code(0x200000006));
  run();
  std::lock_guard lock(app->mutex);
  EXPECT_EQ(app->states, (std::vector<std::string>{"1->2", "2->3", "3->4", "4->1"}));
  // The link was reported lost with 0x200000006, yet the application gets 0 because the read had
  // already completed. LostLinkBeforeCompletionKeepsItsCode shows the opposite case.
  EXPECT_EQ(app->stateCodes.back(), 0);
}

// The link drops before onFinish, so the loss code reaches the application unchanged and no
// completion is delivered.
TEST_F(StpBloodPressureSessionTest, LostLinkBeforeCompletionKeepsItsCode) {
  startRead();
  zkm->report(1, code(0x200000006));
  run();
  std::lock_guard lock(app->mutex);
  EXPECT_EQ(app->states.back(), "3->1");
  EXPECT_EQ(app->stateCodes.back(), 0x200000006);
  EXPECT_TRUE(app->completions.empty());
}

TEST_F(StpBloodPressureSessionTest, WithoutUserListEveryRecordIsDropped) {
  connect();
  // A missing user list is accepted with code 0 and the read runs as usual; the effect shows
  // later, when no record matches.
  ASSERT_EQ(session->getVitalData(std::nullopt, std::nullopt, app, app)->errorCode(), 0);
  run();
  zkm->stp->systemId->onGet(systemId("01"), true);
  run();
  zkm->stp->timeNotify->onEnable(true);
  run();
  zkm->stp->bls->onGet(feature, bp("0E", "7800", "5D00", kStamp + "4600" + "01"));
  // Flags 0x0A mean time stamp and user ID without a pulse, so the user byte follows the stamp
  // directly.
  zkm->stp->bls->onGet(feature, bp("0A", "7800", "5D00", kStamp + "00"));  // user 0 is 255
  run();
  std::lock_guard lock(app->mutex);
  EXPECT_TRUE(app->records.empty());
}

// Two refusals are told apart here: 16 when the call does not fit the connection state, 2 when an
// argument is unusable, such as a null callback or the user ID -1.
TEST_F(StpBloodPressureSessionTest, PublicOperationsCheckArgumentsAndState) {
  // Not connected: requests are refused by the machine.
  EXPECT_EQ(session->getProductIndex(app)->errorCode(), 16);
  EXPECT_EQ(session->connectCancel()->errorCode(), 16);
  EXPECT_EQ(session->connect(0, 30, nullptr)->errorCode(), 2);
  EXPECT_EQ(session->getProductIndex(nullptr)->errorCode(), 2);
  EXPECT_EQ(session->getVitalData(Array{Value(-1)}, Dictionary(), app, app)->errorCode(), 2);
  EXPECT_EQ(session->getVitalData(Array{Value(1)}, Dictionary(), app, nullptr)->errorCode(), 2);
  // An empty optional is accepted but does not reach the access object: after both
  // setDeviceParameter calls the fake has recorded one.
  EXPECT_EQ(session->setDeviceParameter(std::optional<Dictionary>())->errorCode(), 0);
  EXPECT_EQ(session->getVitalDataCompleted(Dictionary())->errorCode(), 0);
  auto a = *MBRTResume::initWithUserId(1);
  auto b = *MBRTResume::initWithUserId(1);
  // Both resume entries name user 1, and the call is refused with 2.
  EXPECT_EQ(session->getVitalData(1, {a, b}, app)->errorCode(), 2);
  EXPECT_EQ(
      session->setDeviceParameter(Dictionary{{"mbrtEquipmentName", Value("BP-1")}})->errorCode(),
      0);
  run();
  EXPECT_EQ(zkm->parameters.size(), 1u);
  EXPECT_EQ(session->mDeviceName(), "BP-1");
  connect();
  EXPECT_EQ(session->connect(0, 30, app)->errorCode(), 16);
  // A known product index is answered without another read.
  EXPECT_EQ(session->getProductIndex(app)->errorCode(), 0);
  run();
  // This answers the first product index request; the second request below is served from the
  // value the session now holds.
  zkm->stp->systemId->onGet(systemId("0102"), true);
  run();
  EXPECT_EQ(session->getProductIndex(app)->errorCode(), 0);
  run();
  std::lock_guard lock(app->mutex);
  EXPECT_EQ(app->productIndexes, (std::vector<std::string>{"0102", "0102"}));
  // asked() tells only whether a request was made, so the reads are counted from the full list.
  int reads = 0;
  for (const auto& r : zkm->stp->requests())
    reads += r == "disGetSystemId";
  EXPECT_EQ(reads, 1);
}

// Without "dis" the link device refuses the System ID request at once, and the session answers
// with the access object's address instead.
TEST_F(StpBloodPressureSessionTest, ProductIndexFallsBackToTheDeviceAddress) {
  zkm = std::make_shared<FakeZkmDevice>(std::set<std::string>{"cts", "bls"});
  session = MBRTBlpDevice::create(zkm);
  connect();
  EXPECT_EQ(session->getProductIndex(app)->errorCode(), 0);
  run();
  std::lock_guard lock(app->mutex);
  EXPECT_EQ(app->productIndexes, std::vector<std::string>{"AABBCCDD-0001"});
}

// The cancel arrives before state 3 was reported, so the path is 1->2 and straight back to 2->1.
TEST_F(StpBloodPressureSessionTest, CancelWhileConnectingDoesNotStoreTheDevice) {
  ASSERT_EQ(session->connect(1, 30, app)->errorCode(), 0);
  run();
  EXPECT_EQ(zkm->connects, std::vector<std::string>{"1,2,30"});
  EXPECT_EQ(session->connectCancel()->errorCode(), 0);
  run();
  EXPECT_EQ(zkm->cancels.size(), 1u);
  zkm->report(1, code(0x100000000));
  run();
  std::lock_guard lock(app->mutex);
  EXPECT_EQ(app->states, (std::vector<std::string>{"1->2", "2->1"}));
}

// Which user a record belongs to, against the request's user list.
struct UserCase {
  // Becomes the suffix of the generated test name, so it must be unique in the suite and made of
  // letters, digits or underscores.
  const char* name;
  int64_t listed;
  std::string userField;    // "" when the record has no user ID
  const char* deliveredAs;  // nullptr when dropped
};

// Deriving from the session fixture gives the parameterised test the same connect(), feature and
// fakes.
class StpBloodPressureUserTest : public StpBloodPressureSessionTest,
                                 public ::testing::WithParamInterface<UserCase> {};

TEST_P(StpBloodPressureUserTest, RecordKeyOrDrop) {
  const auto& c = GetParam();
  connect();
  ASSERT_EQ(session->getVitalData(Array{Value(c.listed)}, Dictionary(), app, app)->errorCode(), 0);
  run();
  zkm->stp->systemId->onGet(systemId("01"), true);
  run();
  // The slot is null if the session did not ask, so it is checked before the call through it.
  ASSERT_TRUE(zkm->stp->timeNotify);
  zkm->stp->timeNotify->onEnable(true);
  run();
  ASSERT_TRUE(zkm->stp->bls);
  // The user bit 0x08 must be set exactly when a user byte is appended; otherwise flags and length
  // would disagree.
  std::string flags = c.userField.empty() ? "06" : "0E";
  zkm->stp->bls->onGet(feature, bp(flags, "7800", "5D00", kStamp + "4600" + c.userField));
  run();
  std::lock_guard lock(app->mutex);
  if (!c.deliveredAs) {
    EXPECT_TRUE(app->records.empty());
    return;
  }
  ASSERT_EQ(app->records.size(), 1u);
  EXPECT_TRUE(app->records[0].contains(c.deliveredAs));
}

// User byte 00 is delivered as "255". A record without a user ID counts as user 1. ID 128 (0x80)
// is dropped although it is listed.
INSTANTIATE_TEST_SUITE_P(Cases,
                         StpBloodPressureUserTest,
                         ::testing::Values(UserCase{"NoUserIdIsUserOne", 1, "", "1"},
                                           UserCase{"ZeroIsUser255", 255, "00", "255"},
                                           UserCase{"OtherUserDropped", 1, "02", nullptr},
                                           UserCase{"HighIdsNeverMatch", 128, "80", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fake still holds the listeners after the session is released, so an expired weak pointer
// proves that they own no strong reference to it. The run() before the check drains queued work
// that might still hold one.
TEST_F(StpBloodPressureSessionTest, ListenersKeptByTheLinkDeviceDoNotKeepTheSessionAlive) {
  startRead();
  std::weak_ptr<MBRTBlpDevice> weak = session;
  session.reset();
  run();
  EXPECT_TRUE(weak.expired());
  // A result that arrives afterwards is dropped.
  zkm->stp->bls->onFinish(true);
  run();
}

// The time-setting report of a setting write on a pulse oximeter, which writes the time right
// after enabling notifications.
struct TimeSettingCase {
  const char* name;
  bool hasCurrentTime;
  // Has an effect only when hasCurrentTime is set, since otherwise no write takes place.
  bool writeSucceeds;
  bool expected;
};

class StpTimeSettingTest : public StpSessionFixture,
                           public ::testing::WithParamInterface<TimeSettingCase> {};

TEST_P(StpTimeSettingTest, ReportsWhetherTheTimeWasSet) {
  const auto& c = GetParam();
  std::set<std::string> services{"dis", "plxs"};
  if (c.hasCurrentTime)
    services.insert("cts");
  auto zkm = std::make_shared<FakeZkmDevice>(services);
  auto session = MBRTPlxpDevice::create(zkm);
  ASSERT_EQ(session->connect(0, 30, app)->errorCode(), 0);
  run();
  zkm->report(3);
  run();
  ASSERT_EQ(session->setDeviceSetting(std::nullopt, Dictionary(), app)->errorCode(), 0);
  run();
  zkm->stp->systemId->onGet(systemId("0a"), true);
  run();
  // Without "cts" the notify request is refused and timeNotify stays null, so this part of the
  // dialogue must be skipped.
  if (c.hasCurrentTime) {
    zkm->stp->timeNotify->onEnable(true);
    run();
    ASSERT_TRUE(zkm->stp->asked("ctsSetTime"));
    zkm->stp->timeSet->onSet(c.writeSucceeds);
    run();
  }
  std::lock_guard lock(app->mutex);
  ASSERT_EQ(app->timeSettings.size(), 1u);
  EXPECT_EQ(app->timeSettings[0], c.expected);
  // The battery service is not offered here, and the completion carries no "1021" entry, unlike
  // the one after a blood-pressure read.
  EXPECT_EQ(app->completions[0], (Dictionary{{"1", Value(Dictionary{{"100f", setting("0")}})}}));
  EXPECT_EQ(zkm->cancels.size(), 1u);
}

// A device without a time service is reported as true, the same as a successful write; only a
// failed write gives false.
INSTANTIATE_TEST_SUITE_P(Cases,
                         StpTimeSettingTest,
                         ::testing::Values(TimeSettingCase{"Written", true, true, true},
                                           TimeSettingCase{"WriteFailed", true, false, false},
                                           TimeSettingCase{"NoService", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmo::testing::stp
