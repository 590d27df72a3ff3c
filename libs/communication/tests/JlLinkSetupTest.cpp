// The link's set-up against the simulated link device: characteristic selection, pairing and
// transfer with the user hash, the use check, the JLD wake-up path, the periodic interval, and
// every way the set-up is given up with its reason.
#include <gtest/gtest.h>

#include "tests/JlLinkTestSupport.h"

namespace velmo::testing::link {
namespace {

using namespace std::chrono_literals;

// Whole milliseconds let the tests compare time differences as plain integers; any fraction is cut
// off.
int64_t ms(platform::MonotonicTime t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t).count();
}

// Adds two helpers to the link fixture: one turns the radio's write log into send times, so that
// retries and delays can be measured, and the other ends a connection so that a test can connect
// again to the same device.
class JlLinkSetupTest : public JlLinkFixture {
 protected:
  // Times of the writes of `request` to the system characteristic.
  std::vector<int64_t> systemWrites(const Data& request) const {
    // The whole frame has to match, so asking for {0x02} finds the encryption confirms and skips
    // registration or authentication requests. The times come out in the order of the log, which
    // lets the tests subtract neighbours.
    std::vector<int64_t> times;
    for (const auto& e : radio->log("write"))
      if (e.attribute == L::kSystemCom && e.data == request)
        times.push_back(ms(e.time));
    return times;
  }
  bool disconnect() {
    // Cancelling does not have to be finished when the call returns, so time is run until state 1
    // is reached. The result is false if that takes more than 60 seconds of virtual time.
    access->connectCancel(nullptr);
    return clock->runUntil([&] { return state() == 1; }, 60s);
  }
};

TEST_F(JlLinkSetupTest, PairingThenTransferWithUseCheck) {
  platform::Dictionary parameters;
  // Without this flag the set-up would not be asked for the use check whose request is examined
  // below.
  parameters.set(ZKMSettingKeys::USE_CHECK_FLAG(), true);
  makeDevice({}, parameters);

  // Pairing: the device stores the hash in a slot of its choosing.
  ASSERT_EQ(connect(1, kUserHash), 3);
  // All the slots are searched because the test cannot know which one the device picked.
  auto slots = device->userSlots();
  EXPECT_TRUE(std::find(slots.begin(), slots.end(), kUserHash) != slots.end());
  Data registerRequest{0x00};
  registerRequest.append(kUserHash);
  auto requests = device->systemRequests();
  ASSERT_GE(requests.size(), 2u);
  // The order matters: encryption is confirmed before the user hash is sent.
  EXPECT_EQ(requests[0], Data{0x02});
  EXPECT_EQ(requests[1], registerRequest);
  // The use check went out on COM OUT 1 and its echo ended the set-up.
  auto jl = device->jlRequests();
  ASSERT_EQ(jl.size(), 1u);
  // The check expects the form of an answer, so one is assembled from bytes 2 to 4 of the request
  // that was really sent.
  EXPECT_TRUE(ZKMJLCommand::isUseCheckCommand(
      Data{0x08, 0x81, jl[0][2], jl[0][3], jl[0][4], 0x00, 0xE7, 0x00}));
  EXPECT_EQ(jl[0][1], 0x01);
  EXPECT_EQ(jl[0][5], 0x00);
  EXPECT_TRUE(link->useHighRellabilty() == false);
  EXPECT_EQ(link->blockComOutUuids().size(), 4u);
  EXPECT_EQ(link->getMaxCommandSize(), 64);

  // The device object stays the same across both connections and keeps the hash it stored, which
  // is why the second connection can use mode 0 without storing the hash by hand.
  ASSERT_TRUE(disconnect());

  // Transfer: the known hash is authenticated.
  ASSERT_EQ(connect(0, kUserHash), 3);
  Data authenticateRequest{0x01};
  authenticateRequest.append(kUserHash);
  // The request list keeps growing over both connections, so the authentication is looked for at
  // its end.
  EXPECT_EQ(device->systemRequests().back(), authenticateRequest);
  EXPECT_EQ(device->periodicInterval(), uint16_t{60});
}

TEST_F(JlLinkSetupTest, JldDeviceWaitsForWakeUpWithoutSystemRequests) {
  makeDevice();
  auto start = ms(platform::Clock::monotonicNow());
  // The third argument picks protocol 3 in place of the default 1. No hash is stored on the device
  // beforehand, and none is needed, since no authentication request is sent on this path.
  ASSERT_EQ(connect(0, kUserHash, 3), 3);
  EXPECT_TRUE(device->systemRequests().empty());
  auto notifies = radio->log("setNotify");
  ASSERT_GE(notifies.size(), 2u);
  // The set-up ends no sooner than the wake-up wait after the notifications were switched on.
  EXPECT_GE(ms(platform::Clock::monotonicNow()) - ms(notifies.front().time), 500);
  EXPECT_GT(ms(platform::Clock::monotonicNow()), start);
}

TEST_F(JlLinkSetupTest, ShortServiceAndPeriodicTicks) {
  JorvelLinkDevice::Configuration config;
  config.serviceForm = JorvelLinkDevice::Configuration::ServiceForm::Short;
  makeDevice(config);
  connectOrFail();
  EXPECT_TRUE(link->jlServiceUuid().has_value());
  // The timer notification is sent only once the link is up, and the pending work is run before
  // the count is read.
  device->notifyTimer();
  clock->runUntilIdle();
  std::lock_guard lock(receiver->mutex);
  EXPECT_EQ(receiver->periodic, 1);
}

TEST_F(JlLinkSetupTest, NotEncryptedIsAskedAgainAtOnce) {
  makeDevice();
  // 0x01 and 0x0F are states that are not encrypted and 0x08 is one that is, so the confirm has to
  // go out three times before the set-up moves on.
  device->setEncryptionAnswers({0x01, 0x0F, 0x08});
  connectOrFail();
  EXPECT_EQ(systemWrites(Data{0x02}).size(), 3u);
}

TEST_F(JlLinkSetupTest, UnansweredConfirmIsSentThreeTimesThenGivenUp) {
  makeDevice();
  // Ten unanswered requests are more than the set-up will send, so it is the link that stops and
  // not the silence.
  device->silenceSystem(10);
  EXPECT_EQ(connectExpectingCancel(), 0x0000000200000014);
  auto times = systemWrites(Data{0x02});
  ASSERT_EQ(times.size(), 3u);
  // Each unanswered confirm is given 10 seconds before the next one goes out.
  EXPECT_EQ(times[1] - times[0], 10000);
  EXPECT_EQ(times[2] - times[1], 10000);
}

TEST_F(JlLinkSetupTest, RegistrationWaitsItsDelayBeforeTheFirstRequest) {
  makeDevice();
  // Mode 1 registers the hash, so it is not stored on the device first.
  ASSERT_EQ(connect(1, kUserHash), 3);
  Data registerRequest{0x00};
  registerRequest.append(kUserHash);
  auto confirm = systemWrites(Data{0x02});
  auto reg = systemWrites(registerRequest);
  ASSERT_EQ(confirm.size(), 1u);
  ASSERT_EQ(reg.size(), 1u);
  // The gap between the two writes also contains the answer to the confirm, so 50 ms is a lower
  // bound and not an exact figure.
  EXPECT_GE(reg[0] - confirm[0], 50);
}

// Each refusal of the set-up and the reason it is given up with.
struct SetupFault {
  const char* name;
  // Changes the configuration before the device is created, for faults in what the device offers.
  // May be null.
  std::function<void(JorvelLinkDevice::Configuration&)> configure;
  // Acts on the finished device before the connection starts, for faults in how it answers. May be
  // null.
  std::function<void(JorvelLinkDevice&)> arm;
  // 0 authenticates a hash the device already knows, 1 registers it.
  int64_t mode;
  int64_t reason;
};

class JlLinkSetupFaultTest : public JlLinkSetupTest,
                             public ::testing::WithParamInterface<SetupFault> {};

// Runs once for each row of the table below. The configuration has to be changed before
// makeDevice, which builds the device from it, while the answers can be armed only once the device
// exists.
TEST_P(JlLinkSetupFaultTest, GivesUpWithItsReason) {
  const auto& fault = GetParam();
  JorvelLinkDevice::Configuration config;
  if (fault.configure)
    fault.configure(config);
  platform::Dictionary parameters;
  // Switched on for every row so that the last one can reach the use check; the other rows give up
  // earlier, for their own reasons.
  parameters.set(ZKMSettingKeys::USE_CHECK_FLAG(), true);
  makeDevice(config, parameters);
  if (fault.arm)
    fault.arm(*device);
  // Authentication needs a hash the device knows. In mode 1 the set-up hands it over itself.
  if (fault.mode == 0)
    device->storeUserHash(0, kUserHash);
  EXPECT_EQ(connectExpectingCancel(fault.mode), fault.reason) << fault.name;
}

using Config = JorvelLinkDevice::Configuration;
// Registration and authentication have separate rows for the same result byte because 0x02 and
// 0x03 lead to opposite reasons. Result 0x42 stands for any code without a reason of its own. The
// 5000 answers of the row that is never encrypted are there so that the supply does not run out
// before the link gives up.
INSTANTIATE_TEST_SUITE_P(
    Faults,
    JlLinkSetupFaultTest,
    ::testing::Values(
        SetupFault{"both service forms",
                   [](Config& c) { c.serviceForm = Config::ServiceForm::Both; }, nullptr, 0,
                   0x000000010000000B},
        SetupFault{"no block characteristics", [](Config& c) { c.blockChannels = 0; }, nullptr, 0,
                   0x000000010000000B},
        SetupFault{"register: com mode", nullptr,
                   [](JorvelLinkDevice& d) { d.setRegisterResult(0x01); }, 1, 0x0000000200000009},
        SetupFault{"register: hardware", nullptr,
                   [](JorvelLinkDevice& d) { d.setRegisterResult(0x02); }, 1, 0x000000020000000A},
        SetupFault{"register: 03", nullptr, [](JorvelLinkDevice& d) { d.setRegisterResult(0x03); },
                   1, 0x000000020000000F},
        SetupFault{"register: encryption unfinished", nullptr,
                   [](JorvelLinkDevice& d) { d.setRegisterResult(0x04); }, 1, 0x000000020000000D},
        SetupFault{"register: other", nullptr,
                   [](JorvelLinkDevice& d) { d.setRegisterResult(0x42); }, 1, 0x000000020000000F},
        SetupFault{"authenticate: not registered", nullptr,
                   [](JorvelLinkDevice& d) { d.setAuthenticateResult(0x01); }, 0,
                   0x0000000200000008},
        SetupFault{"authenticate: 02", nullptr,
                   [](JorvelLinkDevice& d) { d.setAuthenticateResult(0x02); }, 0,
                   0x000000020000000F},
        SetupFault{"authenticate: hardware", nullptr,
                   [](JorvelLinkDevice& d) { d.setAuthenticateResult(0x03); }, 0,
                   0x000000020000000A},
        SetupFault{"authenticate: encryption unfinished", nullptr,
                   [](JorvelLinkDevice& d) { d.setAuthenticateResult(0x04); }, 0,
                   0x000000020000000D},
        SetupFault{"register answer without its result byte", nullptr,
                   [](JorvelLinkDevice& d) { d.setSetupAnswerOverride(Data{0x80}); }, 1,
                   0x000000010000000B},
        SetupFault{"authenticate answer without its result byte", nullptr,
                   [](JorvelLinkDevice& d) { d.setSetupAnswerOverride(Data{0x81}); }, 0,
                   0x000000010000000B},
        SetupFault{"system requests unanswered", nullptr,
                   [](JorvelLinkDevice& d) { d.silenceSystem(10); }, 0, 0x0000000200000014},
        SetupFault{
            "never encrypted", nullptr,
            [](JorvelLinkDevice& d) { d.setEncryptionAnswers(std::vector<uint8_t>(5000, 1)); }, 0,
            0x0000000200000013},
        SetupFault{"use check refused", nullptr,
                   [](JorvelLinkDevice& d) { d.setUseCheckResult(0x00); }, 0, 0x0000000100000019}),
    [](const ::testing::TestParamInfo<SetupFault>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so every other
      // character is replaced: "register: com mode" becomes register__com_mode. Names in the table
      // must still differ after this. The cast is needed because isalnum is undefined for negative
      // char values.
      std::string name;
      for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST_F(JlLinkSetupTest, AnotherAppsBlockTrafficDuringSetUpCancels) {
  platform::Dictionary parameters;
  parameters.set(ZKMSettingKeys::USE_CHECK_FLAG(), true);
  makeDevice({}, parameters);
  device->storeUserHash(0, kUserHash);
  // The device answers nothing on COM IN 1 for the use check, and a block shows up on COM IN 2.
  device->silenceJl(100);
  // The fixture's connect would run on until the set-up had ended. This test has to step in
  // halfway, so it starts the connection directly.
  EXPECT_TRUE(access->connect(0, kUserHash, 1, 0)->isSuccess());
  // The foreign block must arrive while the use check is waiting for its answer, so its request
  // has to be out first.
  ASSERT_TRUE(clock->runUntil([&] { return !device->jlRequests().empty(); }, 60s));
  device->notify(L::kComIn[1], Data{0x08, 0x81, 0x00, 0x00, 0x00, 0x00, 0x00, 0x89});
  ASSERT_TRUE(clock->runUntil([&] { return state() == 1; }, 60s));
  // A refused use check ends with this same reason; the interference count is what shows that the
  // foreign traffic was noticed.
  EXPECT_EQ(disconnectReason(), 0x0000000100000019);
  EXPECT_EQ(interferenceCount(), 1);
}

TEST_F(JlLinkSetupTest, RequestsOutsideTheModeAreRefused) {
  makeDevice();
  EXPECT_EQ(link->sendJlCommand(nullptr)->errorCode(), 0x0000000100000008);
  // This command was never given its packet data, and it is refused with the same code as a null
  // one.
  EXPECT_EQ(link->sendJlCommand(std::make_shared<ZKMJLCommand>(5.0, 3))->errorCode(),
            0x0000000100000008);
  // No link has been set up yet: nothing fits.
  EXPECT_EQ(link->sendJlCommand(readCommand(0, 4))->errorCode(), 0x0000000100000001);
  connectOrFail();
  ASSERT_TRUE(disconnect());
  // The same read command was refused with a different code before the first connection. Once a
  // link has been set up and lost, the refusal is about the missing connection.
  EXPECT_EQ(link->sendJlCommand(readCommand(0, 4))->errorCode(), 0x000000010000000C);
  EXPECT_EQ(link->sendSysCommand(sysCommand(Data{0x30}))->errorCode(), 0x000000010000000C);
  EXPECT_EQ(link->setOnStreamingCallback(receiver)->errorCode(), 0x000000010000000C);
  EXPECT_EQ(link->getDeviceDetails(receiver)->errorCode(), 0x000000010000000C);
  // Refused commands leave no trace: the command state is still 0.
  EXPECT_EQ(link->getJlCommandState(), 0);
}

}  // namespace
}  // namespace velmo::testing::link
