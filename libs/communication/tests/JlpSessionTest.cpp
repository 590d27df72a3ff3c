// The proprietary device session on a stand-in access object and link, virtual time: argument
// checks of the public operations, the machine's structure, connection, identification by product
// index, device settings and unsent counts, ignorable and terminating results, the access end and
// its kind, the keep-connection model, the state reports of the disconnection and the release of a
// finished session.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "JlpSessionTestSupport.h"
#include "api/MBRTRegisteredDeviceManager.h"
#include "session/QMVCommunicationLog.h"
#include "statemachine/StateMachineUtility.h"
#include "tracking/BLEErrorInfo.h"
#include "tracking/BQRecord.h"

namespace velmo {
namespace {

using platform::Data;
using platform::Value;
using ::testing::ElementsAre;

constexpr const char* kSerial = "1112131415161718191a1b1c1d1e";

sim::MemoryImage monitorImage() {
  sim::BloodPressureMonitorImage device;
  for (int user = 0; user < 2; ++user) {
    int count = user == 0 ? 3 : 1;
    for (int i = 1; i <= count; ++i) {
      sim::BloodPressureImageReading r;
      r.time = {2024, 5, 1, 8, i, 0};
      r.sequence = i;
      device.users[user].readings.push_back(r);
    }
    device.users[user].lastSequence = count;
    device.users[user].unsent = count;
  }
  return sim::buildBloodPressureMonitor(device);
}

// 15 bytes whose byte 13 is the sum of bytes 0 to 12: it passes the checksum but names no device.
Data shortIndex() {
  Data p;
  uint8_t sum = 0;
  for (int i = 0; i < 13; ++i) {
    p.append(static_cast<uint8_t>(0x21 + i));
    sum = static_cast<uint8_t>(sum + p[i]);
  }
  p.append(sum);
  p.append(0x00);
  return p;
}

class JlpSessionTest : public jlptest::JlpSessionFixture {
 protected:
  void SetUp() override {
    JlpSessionFixture::SetUp();
    image = monitorImage();
    link->setResponder([this](const Data& request) { return answer(request); });
  }

  // The sample monitor's answers.
  std::optional<Data> answer(const Data& request) {
    std::lock_guard lock(mutex_);
    switch (request[1]) {
      case 0x00:
        return jlptest::responseFrame(0x80, productIndex, accessStartResult);
      case 0x01: {
        uint32_t address = ((request[2] & 0x3F) << 16) | (request[3] << 8) | request[4];
        size_t size = request[5];
        size_t from = address - 0x256;
        if (from + size > image.settingIndex.size())
          return std::nullopt;
        return jlptest::responseFrame(0x81, Data(image.settingIndex.bytes() + from, size));
      }
      case 0x0F:
        return jlptest::responseFrame(0x8F, Data(), accessEndResult, accessEndFormat);
      default:
        return std::nullopt;
    }
  }

  std::string disconnected(int64_t code) { return "state 4->1 " + ErrorInfo::toString(code); }

  std::mutex mutex_;
  sim::MemoryImage image;
  Data productIndex = jlptest::productIndex();
  uint8_t accessStartResult = 0x00;
  uint8_t accessEndResult = 0x00;
  uint8_t accessEndFormat = 0x00;
};

TEST_F(JlpSessionTest, PublicOperationsCheckTheirArgumentsAndTheState) {
  auto noDriver = MBRTJlpDevice::create(nullptr);
  EXPECT_EQ(noDriver->connect(0, 30, rec)->errorCode(), 1);
  EXPECT_EQ(noDriver->getProductIndex(rec)->errorCode(), 1);
  EXPECT_EQ(noDriver->connectCancel()->errorCode(), 1);
  EXPECT_EQ(noDriver->getDeviceState(), 0);
  auto reader = std::make_shared<jlptest::ReadRecorder>();
  EXPECT_EQ(noDriver->getVitalData(0, std::shared_ptr<MBRTResume>(), reader)->errorCode(), 1);
  auto resumeOf = [](int64_t user) { return *MBRTResume::initWithUserId(user); };

  struct Case {
    const char* what;
    std::function<ErrorInfoPtr()> call;
    int64_t code;
  } cases[] = {
      {"mode 2", [&] { return session->connect(2, 30, rec); }, 2},
      {"no state callback", [&] { return session->connect(0, 30, nullptr); }, 2},
      {"no product-index callback", [&] { return session->getProductIndex(nullptr); }, 2},
      {"negative user id",
       [&] {
         return session->getVitalData(platform::Array{int64_t{1}, int64_t{-1}},
                                      platform::Dictionary(), rec, rec);
       },
       2},
      {"resume information of one user twice",
       [&] {
         return session->getVitalData(0, {resumeOf(1), resumeOf(2), resumeOf(1)}, reader);
       },
       2},
      {"no resume information",
       [&] { return session->getVitalData(0, std::shared_ptr<MBRTResume>(), reader); }, 2},
      {"resume read without a callback",
       [&] { return session->getVitalData(0, resumeOf(1), nullptr); }, 2},
      {"resume read before connect",
       [&] {
         return session->getVitalData(0, {resumeOf(1), resumeOf(2)}, reader);
       },
       16},
      {"no parameters", [&] { return session->setDeviceParameter(std::nullopt); }, 0},
      {"request before connect", [&] { return session->getProductIndex(rec); }, 16},
      {"unsent counts before connect", [&] { return session->checkUnsendData(rec); }, 16},
      {"cancel while disconnected", [&] { return session->connectCancel(); }, 16},
      {"parameters while disconnected",
       [&] { return session->setDeviceParameter(platform::Dictionary()); }, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.call()->errorCode(), c.code) << c.what;
  EXPECT_TRUE(access->connects.empty());
}

TEST_F(JlpSessionTest, MachineHasTheSessionsStatesTransitionsAndTimers) {
  auto m = session->getStateMachine();
  const auto& s = *session;
  using U = StateMachineUtility;
  EXPECT_EQ(m->toString(), "[DISCONNECTED]");
  EXPECT_TRUE(U::checkEntry(s, *m, "DISCONNECTED", {"notifyState", "finalize"}));
  EXPECT_TRUE(
      U::checkEntry(s, *m, "FINISH_COMMUNICATION", {"checkJlExRequest", "clearReqCommandList"}));
  EXPECT_TRUE(U::checkEntry(s, *m, "WAITING_REQUEST", {"clearReqCommandList", "clearCallback"}));
  EXPECT_TRUE(
      U::checkDo(s, *m, "READING_USER_MEASUREMENT", {"readMeasurement", "finishReadMeasurement"}));
  EXPECT_TRUE(U::checkExit(s, *m, "SENDING_ACCESS_END", {"onSetDeviceSetting"}));
  EXPECT_TRUE(U::checkTransaction(s, *m, "DISCONNECTED", Value("CMD_CONNECT"), {},
                                  {"setArgConnect", "connect"}, "CONNECTING"));
  EXPECT_TRUE(U::checkTransaction(s, *m, "CONNECTING", Value("CMD_DISCONNECT"), {},
                                  {"setCancelFlag", "disconnect"}, std::nullopt));
  EXPECT_TRUE(U::checkTransaction(s, *m, "FINISH_COMMUNICATION", Value("CMD_DISCONNECT"),
                                  {"isKeepConnection"}, {"setCancelFlag"}, std::nullopt));
  EXPECT_TRUE(U::checkTransaction(s, *m, "SENDING_ACCESS_START",
                                  Value("INNER_EVT_JL_COM_RES_SUCCESS"), {},
                                  {"storeProductIndex", "removeReqJlCommandList"}, std::nullopt));
  EXPECT_TRUE(U::checkTransaction(s, *m, "FINISH_COMMUNICATION", Value(), {}, {"incCountAccessEnd"},
                                  "COMMUNICATION"));
  EXPECT_TRUE(U::checkTransaction(s, *m, "CHECKING_PRODUCT_INDEX", Value(), {"hasSerialID"}, {},
                                  "END_GETTING_SERIAL_ID"));
  EXPECT_TRUE(U::checkBranchTransaction(s, *m, "BRANCH_KEEP_CONNECTION", "isKeepConnection", {},
                                        "END_FINISH_COMMUNICATION", {}, "BRANCH_USER_CANCEL"));
  EXPECT_TRUE(U::checkBranchTransaction(s, *m, "BRANCH_ON_FINISH_READ_MEASUREMENT",
                                        "hasMeasurementCallback", {"onFinishReadMeasurement"},
                                        "KEEPING_ALIVE", {}, "SETTING_DEVICE_SETTING"));
  EXPECT_TRUE(U::checkTimerEvent(s, *m, "KEEPING_ALIVE", "TIMEOUT_KEEP_ALIVE", {}, {"keepAlive"},
                                 std::nullopt));
  EXPECT_TRUE(U::checkTimerEvent(s, *m, "DELAY_CANCELING", "TIMEOUT_DELAY_DISCONNECT", {}, {},
                                 "CANCELING"));
}

TEST_F(JlpSessionTest, ConnectIdentifyReadSettingsAndCountsThenCancel) {
  setParameters();
  connect();
  EXPECT_EQ(access->connects.size(), 1u);
  EXPECT_EQ(access->connects[0].hash, MBRTJlpDevice::DUMMY_USER_HASH_ID());
  EXPECT_EQ(access->connects[0].protocol, 1);

  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor(std::string("productIndex ") + kSerial + " 0x0000000000000000"));
  ASSERT_EQ(session->getDeviceSetting(rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("deviceSetting "))
      << session->getStateMachine()->toString() << " " << link->sent().back().hex();
  EXPECT_TRUE(rec->lastSetting.contains("0"));
  EXPECT_TRUE(rec->lastSetting.contains("1"));
  ASSERT_EQ(session->checkUnsendData(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("unsent 2 0x0000000000000000"));
  EXPECT_EQ(rec->lastCounts.get("1").longLongValue(), 3);
  EXPECT_EQ(rec->lastCounts.get("2").longLongValue(), 1);

  // One access start and one pass over the read index serve all three requests.
  auto codes = link->sentCodes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x00), 1);
  EXPECT_GE(std::count(codes.begin(), codes.end(), 0x01), 1);

  ASSERT_EQ(session->connectCancel(true)->errorCode(), 0);
  ASSERT_TRUE(waitFor(disconnected(0)));
  EXPECT_EQ(link->sent().back(), ZKMJLCommand::createAccessEnd(true));
  EXPECT_THAT(rec->events(),
              ElementsAre("state 1->2 0x0000000000000000", "state 2->3 0x0000000000000000",
                          std::string("productIndex ") + kSerial + " 0x0000000000000000",
                          "deviceSetting " + std::to_string(rec->lastSetting.size()) +
                              " 0x0000000000000000",
                          "unsent 2 0x0000000000000000", "state 3->4 0x0000000000000000",
                          "state 4->1 0x0000000000000000"));
  EXPECT_FALSE(link->hasJlReceiver());
  EXPECT_EQ(session->getStateMachine()->toString(), "[DISCONNECTED]");
}

TEST_F(JlpSessionTest, PlainCancelEndsTheAccessWithTheErrorKind) {
  setParameters();
  connect();
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor(std::string("productIndex ") + kSerial + " 0x0000000000000000"));
  ASSERT_EQ(session->connectCancel()->errorCode(), 0);
  ASSERT_TRUE(waitFor("state 3->4 0x0000000000000000"));
  EXPECT_EQ(link->sent().back(), ZKMJLCommand::createAccessEndError(true));
}

TEST_F(JlpSessionTest, CancelBeforeAnyRequestSendsNoAccessEnd) {
  setParameters();
  connect();
  ASSERT_EQ(session->connectCancel()->errorCode(), 0);
  ASSERT_TRUE(waitFor(disconnected(0)));
  EXPECT_TRUE(link->sent().empty());
}

TEST_F(JlpSessionTest, ProductIndexDecidesHowTheDeviceIsIdentified) {
  struct Case {
    const char* what;
    Data index;
    platform::Dictionary model;
    std::string report;      // the product-index answer, or "" when none comes
    int64_t disconnectCode;  // the code of the final state report
    std::vector<std::string> askedDetails;
  } cases[] = {
      {"valid index",
       jlptest::productIndex(),
       {{"jl_id_support", "true"}},
       std::string("productIndex ") + kSerial + " 0x0000000000000000",
       0,
       {}},
      {"bad check byte",
       jlptest::productIndex(0x11, false),
       {{"jl_id_support", "true"}},
       "",
       10,
       {}},
      {"bytes 6 to 13 are FF",
       jlptest::productIndex(0x11, true, true),
       {{"jl_id_support", "true"}},
       "productIndex SYS-0042 0x0000000000000000",
       0,
       {"SYSTEM_ID"}},
      {"no JL ID, serial number",
       jlptest::productIndex(),
       {{"jl_id_support", "false"}, {"connect_type", "JLD3"}},
       "productIndex SER-7 0x0000000000000000",
       0,
       {"SERIAL_NO"}},
      {"15 bytes with a right check byte",
       shortIndex(),
       {{"jl_id_support", "true"}},
       "productIndex - 0x000000000000000D",
       13,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    productIndex = c.index;
    link->setDetails({{"SYSTEM_ID", "SYS-0042"}, {"SERIAL_NO", "SER-7"}});
    setParameters(c.model);
    connect();
    ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
    if (c.disconnectCode != 0) {
      ASSERT_TRUE(waitFor(disconnected(c.disconnectCode)));
      // The failed identification ended the access with the error kind.
      EXPECT_EQ(link->sent().back(), ZKMJLCommand::createAccessEndError(true));
    }
    if (!c.report.empty())
      EXPECT_TRUE(waitFor(c.report));
    else
      EXPECT_FALSE(waitForPrefix("productIndex", 1.0));
    EXPECT_EQ(link->askedDetails(), c.askedDetails);
  }
}

TEST_F(JlpSessionTest, IgnorableResultsAnswerTheWaitingRequestAndKeepTheAccess) {
  setParameters();
  connect();
  accessStartResult = 0xE6;
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("productIndex - 0x00000003000000E6"));
  // An unsent-count request is answered too.
  accessStartResult = 0xB7;
  ASSERT_EQ(session->checkUnsendData(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("unsent 0 0x00000003000000B7"));
  accessStartResult = 0x00;
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor(std::string("productIndex ") + kSerial + " 0x0000000000000000"));
  EXPECT_EQ(session->getDeviceState(), 3);
}

TEST_F(JlpSessionTest, ResultSixRestartsTheCommunicationWithCode33) {
  setParameters();
  connect();
  accessStartResult = 0x06;
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("state 3->3 0x0000000000000021"));
  accessStartResult = 0x00;
  // Back in the waiting state with fresh fields: the next request starts the access again.
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor(std::string("productIndex ") + kSerial + " 0x0000000000000000"));
  auto codes = link->sentCodes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x00), 2);
}

TEST_F(JlpSessionTest, OtherResultsEndTheCommunication) {
  setParameters();
  connect();
  accessStartResult = 0x22;
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor(disconnected(0x300000022)));
  // The access start was answered, so the device holds no product index: no access end.
  auto codes = link->sentCodes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x0F), 0);
}

TEST_F(JlpSessionTest, RefusedAccessStartEndsTheCommunicationWithTheRefusal) {
  setParameters();
  connect();
  link->refuse(0x100000006);
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor(disconnected(0x100000006)));
}

TEST_F(JlpSessionTest, MissingDefinitionEndsTheCommunication) {
  connect();
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor(disconnected(12)));
  EXPECT_TRUE(link->sent().empty());
}

TEST_F(JlpSessionTest, KeepConnectionModel) {
  // The access end answers with a setting-reflection result (code 26: no block flag), which the
  // keep decision clears.
  accessEndResult = 0xE8;
  accessEndFormat = 0x01;
  setParameters({{"jl_id_support", "true"}, {"keep_connection_support", "true"}});
  EXPECT_TRUE(session->isKeepConnectionDevice());
  connect(/*mode=*/0);
  productIndex = jlptest::productIndex(0x11, false);
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  // The checksum error ends the communication; the access end reflects settings and the
  // connection is kept: the next request starts a new communication.
  ASSERT_TRUE(clock_->runUntil(
      [&] {
        auto codes = link->sentCodes();
        return std::count(codes.begin(), codes.end(), 0x0F) == 1;
      },
      10.0));
  clock_->runFor(1.0);
  EXPECT_EQ(session->getDeviceState(), 3);
  EXPECT_EQ(session->mCountAccessEnd, 1);
  productIndex = jlptest::productIndex();
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor(std::string("productIndex ") + kSerial + " 0x0000000000000000"));
  // A user cancel is never kept.
  ASSERT_EQ(session->connectCancel(true)->errorCode(), 0);
  ASSERT_TRUE(waitFor("state 3->4 0x0000000000000000"));
}

TEST_F(JlpSessionTest, KeepConnectionModelDisconnectsInRegistrationMode) {
  accessEndResult = 0xE8;
  accessEndFormat = 0x01;
  setParameters({{"jl_id_support", "true"}, {"keep_connection_support", "true"}});
  connect(/*mode=*/1);
  EXPECT_EQ(access->connects[0].mode, 1);
  productIndex = jlptest::productIndex(0x11, false);
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("state 3->4 0x0000000000000000"));
}

TEST_F(JlpSessionTest, DisconnectionAfterTheAccessEndIsNoError) {
  setParameters();
  access->disconnectReason = 0x200000006;
  connect();
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor(std::string("productIndex ") + kSerial + " 0x0000000000000000"));
  ASSERT_EQ(session->connectCancel(true)->errorCode(), 0);
  ASSERT_TRUE(waitFor(disconnected(0)));
}

TEST_F(JlpSessionTest, DisconnectionBeforeTheAccessEndKeepsItsError) {
  setParameters();
  access->disconnectReason = 0x200000006;
  connect();
  ASSERT_EQ(session->connectCancel(true)->errorCode(), 0);
  ASSERT_TRUE(waitFor(disconnected(0x200000006)));
}

TEST_F(JlpSessionTest, RefusedConnectionReturnsToDisconnected) {
  setParameters();
  access->connectResult = 0x10000000C;
  ASSERT_EQ(session->connect(0, 30, rec)->errorCode(), 0);
  clock_->runFor(1.0);
  EXPECT_EQ(session->getStateMachine()->toString(), "[DISCONNECTED]");
  EXPECT_THAT(rec->events(),
              ElementsAre("state 1->2 0x0000000000000000", "state 2->1 0x000000010000000C"));
  // The kept fields were reset: the definition must be given again.
  EXPECT_TRUE(session->mMemoryMapSection.empty());
}

TEST_F(JlpSessionTest, SecondConnectAndRequestsWhileBusyAreRefused) {
  setParameters();
  connect();
  EXPECT_EQ(session->connect(0, 30, rec)->errorCode(), 16);
  link->setResponder([](const Data&) { return std::nullopt; });  // the access start hangs
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  clock_->runFor(1.0);
  EXPECT_EQ(session->getDeviceSetting(rec)->errorCode(), 16);
  EXPECT_EQ(session->setDeviceParameter(platform::Dictionary())->errorCode(), 16);
  ASSERT_EQ(session->connectCancel()->errorCode(), 0);
  // The unanswered access start means the device is not known to be in its access: no end.
  ASSERT_TRUE(waitFor(disconnected(0)));
  auto codes = link->sentCodes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x0F), 0);
}

TEST_F(JlpSessionTest, CommunicationLogGetsEachRequestAndAnswer) {
  struct Logs : MBRTOnGetCommunicateLogCallback {
    void onGetCommunicateLog(std::shared_ptr<QMVCommunicationLog> log) override {
      std::lock_guard lock(m);
      got.push_back(log);
    }
    std::mutex m;
    std::vector<std::shared_ptr<QMVCommunicationLog>> got;
  };
  auto logs = std::make_shared<Logs>();
  setParameters();
  ASSERT_EQ(session->connect(0, 30, rec, logs)->errorCode(), 0);
  ASSERT_TRUE(waitFor("state 2->3 0x0000000000000000"));
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor(std::string("productIndex ") + kSerial + " 0x0000000000000000"));
  std::lock_guard lock(logs->m);
  ASSERT_EQ(logs->got.size(), 2u);
  EXPECT_EQ(logs->got[0]->log, ZKMJLCommand::createAccessStart(true));
  EXPECT_EQ(logs->got[1]->log, jlptest::responseFrame(0x80, productIndex));
  for (const auto& log : logs->got) {
    EXPECT_EQ(log->userId, 0);
    EXPECT_TRUE(log->communicationStartTime.has_value());
  }
}

TEST_F(JlpSessionTest, CleanDisconnectionRegistersTheDeviceAndACancelDoesNot) {
  using M = MBRTRegisteredDeviceManager;
  setParameters();
  connect();
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor(std::string("productIndex ") + kSerial + " 0x0000000000000000"));
  access->report(3, 1, ErrorInfo::make(0));  // the device leaves on its own
  ASSERT_TRUE(waitFor("state 3->1 0x0000000000000000"));
  EXPECT_EQ(M::getString(kSerial, "bdaddr", ""), access->getDeviceAddress());
  EXPECT_EQ(M::getInt(kSerial, "profile", -1), 0);

  productIndex = jlptest::productIndex(0x31);
  rec->clear();
  setParameters();  // the end of a connection forgets the definition
  connect();
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("productIndex 3132"));
  ASSERT_EQ(session->connectCancel(true)->errorCode(), 0);
  ASSERT_TRUE(waitFor(disconnected(0)));
  EXPECT_EQ(M::getString("3132333435363738393a3b3c3d3e", "bdaddr", "none"), "none");
}

TEST_F(JlpSessionTest, TelemetryRecordOfTheConnection) {
  struct Sent {
    std::string dataSet, table;
    platform::Dictionary record;
  };
  auto sent = std::make_shared<std::vector<Sent>>();
  auto sentMutex = std::make_shared<std::mutex>();
  BLEErrorInfo::setInserter(
      [sent, sentMutex](const std::string&, const std::string& dataSet, const std::string& table,
                        std::shared_ptr<BQRecord> record, std::shared_ptr<BQInsertCallback>,
                        const std::string&, const std::string&) {
        std::lock_guard lock(*sentMutex);
        sent->push_back({dataSet, table, record->record()});
        return true;
      });
  struct Case {
    const char* what;
    bool plainCancel;
    bool badIndex;
    bool cancel;
    int64_t code;
    int64_t checkSumErrors;
  } cases[] = {
      {"plain cancel", true, false, true, 0, 0},
      {"cancel with YES", false, false, false, 0, 0},
      {"checksum error", false, true, false, 10, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard lock(*sentMutex);
      sent->clear();
    }
    rec->clear();
    productIndex = jlptest::productIndex(0x11, !c.badIndex);
    access->finalError = std::make_shared<BLEErrorInfo>(0);
    setParameters();
    connect();
    ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
    if (!c.badIndex) {
      ASSERT_TRUE(waitForPrefix("productIndex"));
      ASSERT_EQ(
          (c.plainCancel ? session->connectCancel() : session->connectCancel(true))->errorCode(),
          0);
    }
    ASSERT_TRUE(clock_->runUntil(
        [&] {
          std::lock_guard lock(*sentMutex);
          return !sent->empty();
        },
        30.0));
    std::lock_guard lock(*sentMutex);
    ASSERT_EQ(sent->size(), 1u);
    EXPECT_EQ((*sent)[0].dataSet, "ds_TANDRY_BLE");
    EXPECT_EQ((*sent)[0].table, "tbl_TANDRY_BLE");
    auto part = [](const Value& v) {
      auto r = v.objectAs<BQRecord>();
      return r ? r->record() : platform::Dictionary();
    };
    platform::Dictionary mbrt = part((*sent)[0].record.get("mbrt"));
    EXPECT_EQ(mbrt.get("cancel").boolValue(), c.cancel);
    char code[24];
    std::snprintf(code, sizeof code, "0x%016llx", static_cast<unsigned long long>(c.code));
    EXPECT_EQ(mbrt.get("errorCode").stringValue(), code);
    EXPECT_EQ(mbrt.get("deviceName").stringValue(), "VBP-200");
    EXPECT_EQ(part(mbrt.get("monitor")).get("checkSumError").longLongValue(), c.checkSumErrors);
  }
  BLEErrorInfo::setInserter(nullptr);
}

TEST_F(JlpSessionTest, CancelDelayOfTheModelAndACancelWhileWaiting) {
  auto timeOf = [&](const std::string& prefix) -> int64_t {
    for (const auto& l : rec->lines()) {
      auto space = l.find(' ');
      if (l.compare(space + 1, prefix.size(), prefix) == 0)
        return std::stoll(l.substr(0, space));
    }
    return -1;
  };
  for (bool cancelWhileWaiting : {false, true}) {
    SCOPED_TRACE(cancelWhileWaiting);
    TearDown();
    SetUp();
    setParameters({{"jl_id_support", "true"}, {"mbrtConnectionCancelDelayTime", "5000"}});
    connect();
    accessStartResult = 0x22;  // ends the communication with an error
    int64_t start = jlptest::nowMs();
    ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
    if (cancelWhileWaiting) {
      clock_->runFor(1.0);
      EXPECT_EQ(session->getDeviceState(), 3);
      ASSERT_EQ(session->connectCancel()->errorCode(), 0);
    }
    ASSERT_TRUE(waitForPrefix("state 3->4", 10.0));
    EXPECT_EQ(timeOf("state 3->4") - start, cancelWhileWaiting ? 1000 : 5000);
  }
}

TEST_F(JlpSessionTest, StreamedDataReachesTheReceiver) {
  struct Streams : MBRTOnStreamingCallback {
    void onStreaming(const Value& v) override {
      std::lock_guard lock(m);
      got.push_back(v);
    }
    std::mutex m;
    std::vector<Value> got;
  };
  auto streams = std::make_shared<Streams>();
  setParameters();
  connect();
  ASSERT_TRUE(session->setStreamingCallback(streams)->isSuccess());
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor(std::string("productIndex ") + kSerial + " 0x0000000000000000"));
  link->stream(Data{0x01, 0x02});
  // Streaming while the access is open ends the single access first.
  ASSERT_TRUE(waitFor("state 3->3 0x0000000000000021"));
  ASSERT_TRUE(clock_->runUntil(
      [&] {
        std::lock_guard lock(streams->m);
        return !streams->got.empty();
      },
      5.0));
  std::lock_guard lock(streams->m);
  EXPECT_EQ(streams->got[0], Value(Data{0x01, 0x02}));
}

// Nothing inside the session, its machine, its link or the access object holds on to the session:
// once a finished session's last outside reference goes, all of them are freed.
TEST_F(JlpSessionTest, FinishedSessionIsFreedWithItsMachineAndLink) {
  auto streams = std::make_shared<MBRTOnStreamingCallback>();
  setParameters();
  connect();
  ASSERT_TRUE(session->setStreamingCallback(streams)->isSuccess());
  ASSERT_EQ(session->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor(std::string("productIndex ") + kSerial + " 0x0000000000000000"));
  ASSERT_EQ(session->connectCancel(true)->errorCode(), 0);
  ASSERT_TRUE(waitFor(disconnected(0)));

  std::weak_ptr<MBRTJlpDevice> weakSession = session;
  std::weak_ptr<StateMachine> weakMachine = session->getStateMachine();
  std::weak_ptr<jlptest::FakeLink> weakLink = link;
  std::weak_ptr<jlptest::FakeAccess> weakAccess = access;
  session.reset();
  link.reset();
  access.reset();
  clock_->runFor(60.0);
  EXPECT_TRUE(weakSession.expired());
  EXPECT_TRUE(weakMachine.expired());
  EXPECT_TRUE(weakLink.expired());
  EXPECT_TRUE(weakAccess.expired());
}

}  // namespace
}  // namespace velmo
