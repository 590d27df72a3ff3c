// The proprietary device session end to end on the simulated radio and link device, virtual
// time: the whole order of callbacks of a connection in authentication mode with its
// communication log, the access-end kind of each cancel, ignorable and restarting results, and
// the keep-connection model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "JlpSessionSimSupport.h"
#include "link/ZKMJLCommand.h"
#include "session/QMVCommunicationLog.h"

namespace velmo::testing::link {
namespace {

using Kind = sim::ProprietaryCommands::ProductIndexKind;

struct LogRecorder : MBRTOnGetCommunicateLogCallback {
  void onGetCommunicateLog(std::shared_ptr<QMVCommunicationLog> log) override {
    std::lock_guard lock(m);
    got.push_back(log);
  }
  std::vector<std::shared_ptr<QMVCommunicationLog>> logs() {
    std::lock_guard lock(m);
    return got;
  }
  std::mutex m;
  std::vector<std::shared_ptr<QMVCommunicationLog>> got;
};

class JlpSessionDoneWhenTest : public JlpSessionSimFixture<> {
 protected:
  void SetUp() override {
    JlpSessionSimFixture::SetUp();
    attachCommands(sim::ProprietaryCommands::bloodPressureMonitorLayout());
    writeImage(sim::buildBloodPressureMonitor(jlptest::monitorWithReadings(2)));
    device->storeUserHash(0, kUserHash);
    logs = std::make_shared<LogRecorder>();
  }
  void connectMonitor(int64_t mode = 0, const platform::Dictionary& model = {}) {
    platform::Dictionary overrides{{"jl_id_support", "true"}};
    overrides.merge(model);
    connectWith(jlptest::monitorParameters(overrides), mode, logs);
  }
  std::string serial() const { return kMonitorPrefix.hex(false); }

  std::shared_ptr<LogRecorder> logs;
};

TEST_F(JlpSessionDoneWhenTest, AuthenticationModeSessionInOrderWithItsLog) {
  connectMonitor();
  ASSERT_EQ(mbrt->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("productIndex "));
  ASSERT_EQ(mbrt->getDeviceSetting(rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("deviceSetting "));
  ASSERT_EQ(mbrt->checkUnsendData(rec)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("unsent "));
  ASSERT_EQ(mbrt->connectCancel(true)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("state 4->1"));
  clock->runFor(5.0);

  // 28 hex digits: bytes 0 to 13 of the product index.
  const std::string id = serial();
  ASSERT_EQ(id.size(), 28u);
  EXPECT_TRUE(std::all_of(id.begin(), id.end(),
                          [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }));
  const std::string ok = " 0x0000000000000000";
  EXPECT_EQ(rec->events(), (std::vector<std::string>{
                               "state 1->2" + ok,
                               "state 2->3" + ok,
                               "productIndex " + id + ok,
                               "deviceSetting " + std::to_string(rec->lastSetting.size()) + ok,
                               "unsent " + std::to_string(rec->lastCounts.size()) + ok,
                               "state 3->4" + ok,
                               "state 4->1" + ok,
                           }));
  EXPECT_TRUE(rec->lastSetting.contains("0"));
  EXPECT_EQ(rec->lastCounts.get("1").longLongValue(), 2);
  // A cancel with YES ends the access with the success frame.
  EXPECT_EQ(commands->accessEnds(), 1);
  EXPECT_FALSE(commands->lastAccessEndWasError());

  // Every request and every answer, in pairs, from the access start to the access end.
  auto got = logs->logs();
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(got.size() % 2, 0u);
  ASSERT_TRUE(got.front()->log.has_value());
  EXPECT_EQ(*got.front()->log, ZKMJLCommand::createAccessStart(true));
  for (size_t i = 0; i + 1 < got.size(); i += 2) {
    ASSERT_TRUE(got[i]->log && got[i + 1]->log);
    ASSERT_GT(got[i]->log->size(), 1u);
    ASSERT_GT(got[i + 1]->log->size(), 1u);
    EXPECT_EQ((*got[i + 1]->log)[1], (*got[i]->log)[1] | 0x80) << i;
  }
  EXPECT_EQ((*got[got.size() - 2]->log)[1], 0x0F);
  for (const auto& log : got)
    EXPECT_TRUE(log->communicationStartTime.has_value());
}

TEST_F(JlpSessionDoneWhenTest, PlainCancelEndsTheAccessWithTheErrorFrame) {
  connectMonitor();
  ASSERT_EQ(mbrt->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("productIndex " + serial() + " 0x0000000000000000"));
  ASSERT_EQ(mbrt->connectCancel()->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("state 4->1"));
  EXPECT_EQ(commands->accessEnds(), 1);
  EXPECT_TRUE(commands->lastAccessEndWasError());
}

TEST_F(JlpSessionDoneWhenTest, IgnorableResultsKeepTheAccessAndSixRestartsWithCode33) {
  connectMonitor();
  commands->injectResult(0x00, 0xE6);
  ASSERT_EQ(mbrt->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("productIndex - 0x00000003000000E6"));
  EXPECT_EQ(mbrt->getDeviceState(), 3);

  commands->injectResult(0x00, 0xB7);
  ASSERT_EQ(mbrt->checkUnsendData(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("unsent 0 0x00000003000000B7"));
  EXPECT_EQ(mbrt->getDeviceState(), 3);

  commands->injectResult(0x00, 0x06);
  ASSERT_EQ(mbrt->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("state 3->3 0x0000000000000021"));

  // Still connected, and the next request starts a new access that succeeds.
  ASSERT_EQ(mbrt->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("productIndex " + serial() + " 0x0000000000000000"));
  EXPECT_EQ(mbrt->getDeviceState(), 3);
  EXPECT_FALSE(rec->saw("state 3->4 0x0000000000000000"));
  EXPECT_EQ(commands->accessEnds(), 0);
}

TEST_F(JlpSessionDoneWhenTest, IgnorableResultOnAReadLeavesTheRequestWaitingUntilACancel) {
  connectMonitor();
  ASSERT_EQ(mbrt->getProductIndex(rec)->errorCode(), 0);
  ASSERT_TRUE(waitFor("productIndex " + serial() + " 0x0000000000000000"));
  // Ignorable results are taken only while identifying; the read waits for an answer that
  // never comes.
  commands->injectResult(0x01, 0xE6);
  ASSERT_EQ(mbrt->getDeviceSetting(rec)->errorCode(), 0);
  EXPECT_FALSE(waitForPrefix("deviceSetting ", 300.0));
  EXPECT_EQ(mbrt->getDeviceState(), 3);
  ASSERT_EQ(mbrt->connectCancel(true)->errorCode(), 0);
  ASSERT_TRUE(waitForPrefix("state 4->1"));
  EXPECT_EQ(commands->accessEnds(), 1);
  EXPECT_FALSE(commands->lastAccessEndWasError());
}

TEST_F(JlpSessionDoneWhenTest, KeepConnectionModel) {
  struct Case {
    const char* name;
    int64_t mode;
    bool keepSupport;
    bool reflect;  // the access end answers in the setting-reflection format (code 26)
    bool kept;
    std::string last;  // the final report when not kept
  } cases[] = {
      {"authentication, reflected", 0, true, true, true, ""},
      {"registration, reflected", 1, true, true, false, "state 4->1"},
      {"authentication, checksum error stays", 0, true, false, false,
       "state 4->1 0x000000000000000A"},
      {"model without keep", 0, false, true, false, "state 4->1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    commands->setProductIndex(
        sim::ProprietaryCommands::makeProductIndex(kMonitorPrefix, Kind::BadCheckByte));
    if (c.reflect)
      commands->answerAccessEndWithReflection(0x00, 0x00);
    if (c.mode == 1)
      device->storeUserHash(0, kUserHash);
    connectMonitor(c.mode, {{"keep_connection_support", c.keepSupport ? "true" : "false"}});
    EXPECT_EQ(mbrt->isKeepConnectionDevice(), c.keepSupport);
    ASSERT_EQ(mbrt->getProductIndex(rec)->errorCode(), 0);
    ASSERT_TRUE(clock->runUntil([&] { return commands->accessEnds() == 1; },
                                std::chrono::milliseconds(60000)));
    // A checksum error ends the access with the error frame.
    EXPECT_TRUE(commands->lastAccessEndWasError());
    if (c.kept) {
      clock->runFor(10.0);
      EXPECT_EQ(mbrt->getDeviceState(), 3);
      EXPECT_EQ(mbrt->mCountAccessEnd, 1);
      EXPECT_FALSE(waitForPrefix("state 3->4", 1.0));
      // The next request opens a new access on the same connection.
      commands->setProductIndex(
          sim::ProprietaryCommands::makeProductIndex(kMonitorPrefix, Kind::Valid));
      ASSERT_EQ(mbrt->getProductIndex(rec)->errorCode(), 0);
      ASSERT_TRUE(waitFor("productIndex " + serial() + " 0x0000000000000000"));
      // A user cancel is never kept.
      ASSERT_EQ(mbrt->connectCancel(true)->errorCode(), 0);
      ASSERT_TRUE(waitForPrefix("state 4->1"));
      EXPECT_EQ(commands->accessEnds(), 2);
    } else {
      ASSERT_TRUE(waitForPrefix(c.last)) << ::testing::PrintToString(rec->events());
      EXPECT_FALSE(rec->saw("state 4->1 0x0000000000000000"));
    }
  }
}

}  // namespace
}  // namespace velmo::testing::link
