// Recording the sonic thermometer: the shared ConnectivityManager listens through the sound
// receiver on the simulated microphone, which hears a synthesised thermometer; the reading is
// stored for the signed-in user and the recording screen hears the signal bars and the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "data/Temperature.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "platform/audio/AudioSimulator.h"
#include "platform/audio/AudioSource.h"
#include "platform/dispatch/Timer.h"
#include "sim/audio/SonicThermometerTransmitter.h"
#include "sonolink.h"
#include "tests/DeviceRegistryTestSupport.h"

namespace apptest {
namespace {

using vantaline::ConnectivityManager;

// The thermometer held to the microphone, well above the room's noise.
class HeldThermometer : public platform::audio::AudioSource {
 public:
  // The settings come from a static function because they are needed while the members are still
  // being initialised.
  HeldThermometer() : transmitter_(settings()) {}
  void send(const sim::SonicThermometerFrame& frame) {
    // The test sends while the audio side reads, possibly on another thread. Both use the one
    // transmitter, so both take the lock.
    std::lock_guard guard(mutex_);
    transmitter_.sendBurst(frame);
  }
  void read(float* out, size_t frames) override {
    std::lock_guard guard(mutex_);
    // The transmitter fills the whole block, with a burst or with bare noise, so the microphone
    // never runs dry between frames.
    auto block = transmitter_.nextBlock(frames);
    std::copy(block.begin(), block.end(), out);
  }

 private:
  static sim::SonicThermometerTransmitter::Settings settings() {
    sim::SonicThermometerTransmitter::Settings s;
    // The noise is worked out from the signal's amplitude, so a changed amplitude must be set
    // before this line to keep the ratio.
    s.noiseRms = sim::SonicThermometerTransmitter::noiseRmsForSnr(s.amplitude, 20);
    // A fixed seed repeats the same noise in every run, so the decoding result does not vary.
    s.noiseSeed = 52;
    return s;
  }
  std::mutex mutex_;
  sim::SonicThermometerTransmitter transmitter_;
};

// Records every callback in order, so the tests can count them and also prove that a callback did
// not come.
class RecordingScreen : public vantaline::TemperatureTransferDelegate {
 public:
  void temperatureDataReceived(const platform::Dictionary& data) override {
    received.push_back(data);
  }
  void signalStrengthChanged(int64_t bars) override { this->bars.push_back(bars); }
  void temperatureTransferFailed(int64_t code) override { failures.push_back(code); }
  std::vector<platform::Dictionary> received;
  std::vector<int64_t> bars;
  std::vector<int64_t> failures;
};

class ThermometerRecordingTest : public RegistryTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, since the shared manager and the microphone are then given this
    // test's own screen and sound.
    RegistryTest::SetUp();
    platform::audio::AudioSimulator::setInputSource(sound_);
    ConnectivityManager::shared().temperatureTransferDelegate = screen_;
  }
  void TearDown() override {
    // Stops listening while the fixture's clock still exists, then lets five seconds pass so that
    // work still queued can finish before the base takes everything down.
    sonolink::SCThermometerReceiver::sharedManager().stop();
    clock_->clock().runFor(std::chrono::seconds(5));
    RegistryTest::TearDown();
  }
  bool runUntil(const std::function<bool()>& done, int seconds) {
    return clock_->clock().runUntil(done, std::chrono::seconds(seconds));
  }
  std::vector<vantaline::Temperature> stored() {
    // Refreshed before reading, so that records written elsewhere since the last look are seen.
    database_->refresh();
    std::vector<vantaline::Temperature> out;
    for (const auto& record : database_->objects<vantaline::Temperature>())
      out.push_back(record);
    return out;
  }

  std::shared_ptr<HeldThermometer> sound_ = std::make_shared<HeldThermometer>();
  std::shared_ptr<RecordingScreen> screen_ = std::make_shared<RecordingScreen>();
};

TEST_F(ThermometerRecordingTest, AReadingIsStoredAndEndsTheRecording) {
  // Without a thermometer in the catalogue the reading is still stored.
  for (bool catalogued : {true, false}) {
    if (!catalogued) {
      // The second pass reloads the device list from a reply without the thermometer. It has to
      // come last, as the full list is not put back.
      services_->supported = {{"0", "512"}};
      registry().setDeviceConfigList(registry().loadDeviceConfigList());
    }
    screen_->received.clear();
    // The record of the first pass stays in the database, so each pass counts from what is already
    // there.
    const size_t before = stored().size();
    auto& manager = ConnectivityManager::shared();
    manager.startThermometerRecording();
    ASSERT_TRUE(manager.audioStrengthTimer && manager.audioStrengthTimer->isValid());
    // The temperature travels in thousandths of a degree: 36600 is stored as 36.6.
    sound_->send(sim::SonicThermometerFrame{0, 1, 2, 7, 0, 36600, {}});
    ASSERT_TRUE(runUntil([&] { return !screen_->received.empty(); }, 30)) << catalogued;
    EXPECT_FALSE(manager.audioStrengthTimer);
    EXPECT_FALSE(screen_->bars.empty());
    const size_t ticks = screen_->bars.size();
    clock_->clock().runFor(std::chrono::seconds(5));
    EXPECT_EQ(screen_->bars.size(), ticks) << "no ticks after the reading";
    EXPECT_EQ(screen_->received.size(), 1u);
    EXPECT_TRUE(screen_->received[0].contains("VELMOVitalDataTemperatureKey"));
    const auto records = stored();
    // Asserted, because the checks below read the last record and need one to exist.
    ASSERT_EQ(records.size(), before + 1);
    EXPECT_NEAR(records.back().temperatureInCelsius(), 36.6, 0.001);
    EXPECT_EQ(records.back().userNumberInDevice(), 1);
  }
}

TEST_F(ThermometerRecordingTest, AReadingTheSavePathDoesNotStoreIsStillHandedOver) {
  // A reading without a usable time is stored already deleted (start 0, shown nowhere), and the
  // write did not fail: the screen gets the reading, not a failure.
  const size_t before = stored().size();
  auto data = std::make_shared<sonolink::SCThermometerData>();
  data->setDateTime(platform::Date(0));
  // Hands the reading straight to the manager, so neither the microphone nor the decoding plays a
  // part.
  ConnectivityManager::shared().handleThermometerReading(data);
  // Waits for either outcome, so a wrongly reported failure ends the wait at once and the checks
  // below name it.
  ASSERT_TRUE(
      runUntil([&] { return !screen_->received.empty() || !screen_->failures.empty(); }, 10));
  EXPECT_EQ(screen_->received.size(), 1u);
  EXPECT_TRUE(screen_->failures.empty());
  // The record may appear after the screen has been told, so the store gets a wait of its own.
  ASSERT_TRUE(runUntil([&] { return stored().size() == before + 1; }, 10));
  const auto records = stored();
  EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                          [](const auto& r) { return r.startDate() == 0 && r.isDelete(); }));
}

TEST_F(ThermometerRecordingTest, SignalBarsAndSilence) {
  // Each limit belongs to the lower step: 30.1 gives five bars but 30 gives four, and 14.1 still
  // gives one while 14 gives none.
  for (auto [level, bars] : std::vector<std::pair<double, int64_t>>{
           {30.1, 5}, {30, 4}, {26, 3}, {22, 2}, {18, 1}, {14.1, 1}, {14, 0}, {0, 0}})
    EXPECT_EQ(ConnectivityManager::signalBars(level), bars) << level;

  // No frame is sent, so the receiver hears only noise until it gives up by itself.
  ConnectivityManager::shared().startThermometerRecording();
  ASSERT_TRUE(runUntil([&] { return !screen_->failures.empty(); }, 90));
  EXPECT_EQ(screen_->failures, std::vector<int64_t>{sonolink::SC_ERROR_TIMEOUT});
  // The code does not fit in 32 bits, which is why the delegate takes it as int64_t; a narrower
  // type on the way would cut it.
  EXPECT_EQ(screen_->failures[0], 0x2000002001);
  EXPECT_FALSE(ConnectivityManager::shared().audioStrengthTimer);
  EXPECT_TRUE(screen_->received.empty());
  EXPECT_TRUE(stored().empty());
}

}  // namespace
}  // namespace apptest
