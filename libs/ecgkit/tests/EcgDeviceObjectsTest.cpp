// The device objects and the monitor facade: a recording from the simulated microphone playing a
// synthesised recorder tone, through ZQPulsorMobileDevice and ZQECGMonitor, with every event on
// the main thread; capture start and stop with the shared audio session; the event mapping and
// the facade's utilities.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/Device.h"
#include "platform/audio/AudioSimulator.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "recording/ZQAudioSessionManager.h"
#include "recording/ZQDorvanDevice.h"
#include "recording/ZQECGMonitor.h"
#include "recording/ZQEventHandler.h"
#include "recording/ZQPulsorMobileDevice.h"
#include "recording/core/ECGMonitor.h"
#include "recording/core/JKWReader.h"
#include "tests/EcgToneSupport.h"

namespace ritmova::testing::deviceobjects {
namespace {

using platform::audio::AudioSessionCall;
using platform::audio::AudioSimulator;

// Feeds sound into the simulated microphone and follows it through a device object and its core
// device to the receiver, and from there as events to a facade's delegate. MonitorEvents turns
// most callbacks into short texts, so the tests check presence and order by comparing strings.
// Audio is queued on its way, so a test has to turn the main run loop or advance the clock before
// it looks at results. The shared session's activation count runs through the tests: a device
// takes a hold when capture starts and must give back that hold, and no other, when it stops.
class MonitorEvents : public ZQECGMonitorDelegate {
 public:
  void note(const std::string& what) {
    if (std::this_thread::get_id() != mainThread)
      ++offMainThread;
    events.push_back(what);
  }
  void monitorRecordingStarted() override { note("started"); }
  void monitorRecordingComplete(uint64_t state,
                                bool inverted,
                                const std::optional<std::string>& ecg,
                                const std::optional<std::string>& filtered,
                                const std::optional<std::string>& audio) override {
    note("complete " + std::to_string(state) + (inverted ? " inverted" : ""));
    // Kept in the order ECG, filtered ECG, audio, which the tests rely on when they index the
    // list. It stays empty until a recording completes.
    paths = {ecg, filtered, audio};
  }
  void monitorRecordingFailed(const platform::Error& e) override {
    note("failed " + e.domain() + " " + std::to_string(e.code()) + " " + e.localizedDescription());
  }
  void monitorRecordingProgress(int64_t ms) override {
    // The text leaves out the time, so has() can find it; the latest value is kept apart.
    note("progress");
    lastProgress = ms;
  }
  void monitorLeadsStateUpdated(uint64_t a, uint64_t b) override {
    note("leads " + std::to_string(a) + " " + std::to_string(b));
  }
  void monitorStartPreview() override { note("preview"); }
  void monitorPreviewSamples(const ZQPreviewSamples& s) override {
    // Preview frames are counted instead of noted, as one recording brings more than 3000 of them.
    // They appear neither in events nor in offMainThread.
    ++previewFrames;
    lastPreview = s;
  }
  bool has(const std::string& what) const {
    return std::find(events.begin(), events.end(), what) != events.end();
  }
  size_t indexOf(const std::string& what) const {
    // An absent text gives events.size(), which compares as later than any event that did arrive.
    return static_cast<size_t>(std::find(events.begin(), events.end(), what) - events.begin());
  }

  // Taken when the object is built, so a test has to create it on the main thread for the
  // comparison in note() to mean anything.
  std::thread::id mainThread = std::this_thread::get_id();
  int offMainThread = 0;
  std::vector<std::string> events;
  std::vector<std::optional<std::string>> paths;
  int64_t lastProgress = 0;
  int previewFrames = 0;
  ZQPreviewSamples lastPreview;
};

class AudioErrors : public ZQAudioDeviceDelegate {
 public:
  void audioDeviceDidEncounterError(const platform::Error& e) override { errors.push_back(e); }
  // Devices take their delegate as a weak pointer, so the test must keep this object in a variable
  // of its own, or errors would go nowhere.
  std::vector<platform::Error> errors;
};

class EcgDeviceObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    platform::Device::setMachineIdentifier(std::string("iPhone9,2"));
    folder = platform::files::makeTemporaryDirectory("ecgkit-devices");
  }
  void TearDown() override {
    platform::testing::resetAll();
    std::error_code ec;
    // The overload with an error code does not throw on a file system error, so a failed clean-up
    // does not fail the test.
    std::filesystem::remove_all(folder, ec);
  }

  // The microphone hears a single-lead recorder playing a clean ECG.
  void playRecorderTone(double seconds) {
    const auto ecg = ecgtone::cleanEcg(300, seconds, 21);
    sim::EcgToneSynthesiser::Settings settings;
    settings.sampleRate = 44100;
    settings.levelDb = -40;
    // The generator below captures this pointer by value, so the synthesiser lives on after the
    // function returns.
    auto tone = std::make_shared<sim::EcgToneSynthesiser>(settings, ecg.ecgMillivolts, 300);
    AudioSimulator::setInputSource(
        std::make_shared<platform::audio::GeneratorAudioSource>([tone](float* out, size_t frames) {
          // Each call continues where the last one ended, so the tone has no breaks between
          // blocks, whatever size the hardware asks for.
          const auto next = tone->next(frames);
          std::copy(next.begin(), next.end(), out);
        }));
  }

  std::shared_ptr<ZQECGMonitor> facade(const std::shared_ptr<ZQDevice>& device,
                                       const std::shared_ptr<ZQECGMonitorDelegate>& delegate,
                                       int32_t mains = 60) {
    // 5000 and 10000 are the shortest and longest recording in milliseconds, so 20 s of tone
    // leaves room for the preview before the recording starts.
    return ZQECGMonitor::create(device, folder.string(), "", "iPhone9,2", "1.0", mains,
                                ZQECGMonitor::filterWithFilterType(1), 5000, 10000, delegate);
  }

  platform::testing::VirtualClockScope clock;
  std::filesystem::path folder;
};

TEST_F(EcgDeviceObjects, RecordsFromTheMicrophoneWithEveryEventOnTheMainThread) {
  for (bool voice : {false, true}) {
    SCOPED_TRACE(voice ? "voice on" : "voice off");
    // Repeats the steps of SetUp, so the round with voice starts from the same platform state as
    // the one without.
    platform::testing::resetAll();
    platform::Device::setMachineIdentifier(std::string("iPhone9,2"));
    playRecorderTone(20.0);
    auto errors = std::make_shared<AudioErrors>();
    auto device = std::make_shared<ZQPulsorMobileDevice>(voice, errors);
    EXPECT_EQ(device->recorderHardware(), "pulsor_mobile");
    auto events = std::make_shared<MonitorEvents>();
    auto monitor = facade(device, events);
    ASSERT_TRUE(monitor);
    monitor->start();
    EXPECT_EQ(ZQAudioSessionManager::activationCount(), 1);
    ASSERT_TRUE(device->audioInput());
    platform::RunLoop::main().runUntil([&] { return events->has("complete 0"); },
                                       std::chrono::seconds(30));
    // The wait above also ends when its time limit passes; this tells the two outcomes apart
    // before the paths are read.
    ASSERT_TRUE(events->has("complete 0"));
    EXPECT_EQ(events->offMainThread, 0);
    EXPECT_LT(events->indexOf("preview"), events->indexOf("started"));
    EXPECT_TRUE(events->has("leads 2 0"));
    // The last report may come before the 10000 ms limit is reached, so the check leaves 1000 ms
    // of slack.
    EXPECT_GE(events->lastProgress, 9000);
    EXPECT_GT(events->previewFrames, 3000);
    ASSERT_EQ(events->paths.size(), 3u);
    ASSERT_TRUE(events->paths[0] && events->paths[1]);
    EXPECT_TRUE(std::filesystem::exists(*events->paths[0]));
    EXPECT_EQ(zq::JKWReader(*events->paths[1]).num_leads(), 1);
    // An audio file is reported only when voice recording is on; the two ECG files come either
    // way.
    EXPECT_EQ(events->paths[2].has_value(), voice);
    if (voice) {
      EXPECT_TRUE(std::filesystem::exists(*events->paths[2]));
    }
    EXPECT_TRUE(errors->errors.empty());

    monitor->stop();
    // Stopping gives back everything the start took: the session hold, the capture input and its
    // audio unit.
    EXPECT_EQ(ZQAudioSessionManager::activationCount(), 0);
    EXPECT_FALSE(device->audioInput());
    EXPECT_EQ(AudioSimulator::liveUnitCount(), 0);
  }
}

TEST_F(EcgDeviceObjects, AudioQueuedBeforeStopIsDropped) {
  auto device =
      std::make_shared<ZQPulsorMobileDevice>(false, std::weak_ptr<ZQAudioDeviceDelegate>());
  ecgtone::CapturingReceiver receiver;
  // The test takes the place of the core monitor as receiver, so it counts exactly the audio that
  // gets past the device.
  device->device()->receiver = &receiver;
  const std::vector<float> block(500, 0.25f);

  device->startCapturing();
  ASSERT_TRUE(device->audioInput());
  // Calls the delegate method directly, as the capture input would, to have one block of known
  // size waiting.
  device->audioInputReceivedAudioSamples(*device->audioInput(), block.data(), 500);
  device->stopCapturing();
  // The loop runs only after the stop, so the block was still pending when capture ended. It must
  // not reach the receiver.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(receiver.audioSamples, 0u);

  // The same device starts again and delivers, which shows that a stop drops pending audio without
  // disabling the device for good.
  device->startCapturing();
  device->audioInputReceivedAudioSamples(*device->audioInput(), block.data(), 500);
  clock->runFor(0.001);
  // At least 500, not exactly, because the simulated microphone may add samples of its own while
  // the clock runs.
  EXPECT_GE(receiver.audioSamples, 500u);
  device->stopCapturing();
}

TEST_F(EcgDeviceObjects, TessaroAndDorvanDevices) {
  auto tessaro =
      std::make_shared<ZQTessaroOneDevice>(false, std::weak_ptr<ZQAudioDeviceDelegate>());
  EXPECT_EQ(tessaro->recorderHardware(), "tandry");
  // The device hands out its core object through a base pointer; the cast checks which concrete
  // type is behind it.
  EXPECT_NE(dynamic_cast<zq::TessaroOneDevice*>(tessaro->device()), nullptr);

  auto dorvan = std::make_shared<ZQDorvanDevice>(false, std::weak_ptr<ZQAudioDeviceDelegate>());
  EXPECT_EQ(dorvan->recorderHardware(), "dorvan");
  ASSERT_TRUE(dorvan->dorvan_device());
  // No facade has touched these settings yet, so both leads were switched on by the device itself.
  EXPECT_TRUE(dorvan->device()->settings.record_lead_i);
  EXPECT_TRUE(dorvan->device()->settings.record_lead_ii);
  dorvan->startCapturing();
  ASSERT_TRUE(dorvan->audioInput());
  EXPECT_EQ(platform::audio::AudioSession::sharedInstance().preferredSampleRate(), 48000);
  // The stream format has to follow the session's rate, or the samples would be read at the wrong
  // speed.
  EXPECT_EQ(dorvan->audioInput()->info().streamFormat.sampleRate, 48000);
  dorvan->stopCapturing();
  EXPECT_EQ(ZQAudioSessionManager::activationCount(), 0);
}

TEST_F(EcgDeviceObjects, ActivationErrorReachesTheDelegateAndStopReleasesOnlyItsOwnHold) {
  auto errors = std::make_shared<AudioErrors>();
  auto device = std::make_shared<ZQPulsorMobileDevice>(false, errors);
  AudioSimulator::setSessionError(
      AudioSessionCall::activate,
      platform::Error::withDescription("AudioSessionErrorDomain", 7, "no"));
  // Starting reports no result here; the failure arrives through the delegate, and neither an
  // input nor an audio unit is left behind.
  device->startCapturing();
  ASSERT_EQ(errors->errors.size(), 1u);
  EXPECT_EQ(errors->errors[0].code(), 7);
  EXPECT_FALSE(device->audioInput());
  EXPECT_EQ(AudioSimulator::liveUnitCount(), 0);
  AudioSimulator::setSessionError(AudioSessionCall::activate, std::nullopt);

  // Another user holds the session now; the failed device's stop leaves that hold alone.
  std::optional<platform::Error> error;
  ZQAudioSessionManager::activateAudioSession(44100, &error);
  // This start failed without taking a hold, so the stop must not lower the count that the other
  // user raised.
  device->stopCapturing();
  EXPECT_EQ(ZQAudioSessionManager::activationCount(), 1);
  ZQAudioSessionManager::deactivateAudioSession();

  // An unsupported hardware rate fails but takes a hold, which the device's stop releases.
  AudioSimulator::forceSampleRate(22050);
  device->startCapturing();
  ASSERT_EQ(errors->errors.size(), 2u);
  EXPECT_EQ(errors->errors[1].code(), 5);
  EXPECT_FALSE(device->audioInput());
  // The count is 1 although capture failed, the counterpart of the first failure, which left
  // nothing to release. The device has to remember which of the two happened.
  EXPECT_EQ(ZQAudioSessionManager::activationCount(), 1);
  device->stopCapturing();
  EXPECT_EQ(ZQAudioSessionManager::activationCount(), 0);
}

TEST_F(EcgDeviceObjects, EventHandlerMapsStatusesPathsAndPreviewLeads) {
  auto events = std::make_shared<MonitorEvents>();
  ZQEventHandler handler(events);
  // State and error are mapped separately: code 2 gives 1 and 1, code 3 gives 2 and 2, but code 4
  // gives state 0 with error 3. Code 9, which has no mapping of its own, falls back to 0 for both.
  const struct {
    int32_t code;
    uint64_t state;
    int64_t error;
  } table[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 1}, {3, 2, 2}, {4, 0, 3}, {5, 0, 4}, {9, 0, 0}};
  for (const auto& row : table) {
    // Cleared for each row, so that entries 0 and 1 belong to the current code.
    events->events.clear();
    const auto status =
        zq::makeRecordingStatus(static_cast<zq::RecordingStatus::Code>(row.code), "why");
    handler.RecordingComplete(status, false, "a.jkw", "", "c.wav");
    handler.RecordingFailed(status);
    ASSERT_EQ(events->events.size(), 2u);
    EXPECT_EQ(events->events[0], "complete " + std::to_string(row.state)) << row.code;
    EXPECT_EQ(events->events[1], "failed TrelvaneErrorDomain " + std::to_string(row.error) + " why")
        << row.code;
    EXPECT_EQ(events->paths[0], std::optional<std::string>("a.jkw"));
    EXPECT_EQ(events->paths[1], std::nullopt);
    EXPECT_EQ(events->paths[2], std::optional<std::string>("c.wav"));
  }

  zq::ECGFrame frame;
  frame.lead_i = 100;
  frame.lead_ii = 300;
  handler.ReceiveFrameForPreview(frame);
  // The other four limb leads follow from I = 100 and II = 300: III = II - I = 200, aVR = -(I +
  // II) / 2 = -200, aVL = I - II / 2 = -50 and aVF = II - I / 2 = 250.
  EXPECT_EQ(events->lastPreview, (ZQPreviewSamples{100, 300, 200, -200, -50, 250}));

  events.reset();  // a delegate that went away hears nothing, and nothing breaks
  handler.RecordingStarted();
  handler.ReceiveFrameForPreview(frame);
}

TEST_F(EcgDeviceObjects, FacadeUtilitiesAndSettings) {
  // Only type 2 selects filter 3; the others, including the invalid -1, get 4.
  for (int64_t type : {0, 1, 2, 3, -1})
    EXPECT_EQ(ZQECGMonitor::filterWithFilterType(type), type == 2 ? 3u : 4u) << type;
  EXPECT_EQ(ZQECGMonitor::bluetoothECGModeForQuillonLeadsConfig(1),
            zq::QuillonDevice::ECGMode::SingleLead300);
  EXPECT_EQ(ZQECGMonitor::bluetoothECGModeForQuillonLeadsConfig(2),
            zq::QuillonDevice::ECGMode::SixLead300);
  // A configuration other than 1 or 2 falls back to the single-lead mode.
  EXPECT_EQ(ZQECGMonitor::bluetoothECGModeForQuillonLeadsConfig(3),
            zq::QuillonDevice::ECGMode::SingleLead300);

  auto log = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(log);
  auto device =
      std::make_shared<ZQPulsorMobileDevice>(true, std::weak_ptr<ZQAudioDeviceDelegate>());
  // Set before the facade is built, so the check below can tell keeping the device's value from
  // falling back to 60 Hz.
  device->device()->settings.mains_frequency = zq::MainsFrequency::Hz50;
  auto events = std::make_shared<MonitorEvents>();
  auto monitor = facade(device, events, 55);
  ASSERT_TRUE(monitor);
  EXPECT_TRUE(log->contains("Warning: unsupported mains frequency 55"));
  const auto settings = monitor->monitor()->logic().recording_settings();
  EXPECT_EQ(settings.mains_frequency, zq::MainsFrequency::Hz50);
  EXPECT_EQ(settings.preview_filter, 4);
  EXPECT_EQ(settings.min_duration_ms, 5000);
  EXPECT_EQ(settings.max_duration_ms, 10000);
  // Comes from the voice flag given to the device, as the facade has no such argument.
  EXPECT_TRUE(settings.record_audio);
  // This second facade is a temporary on the same device and is gone at the end of the statement;
  // its settings are read before that.
  EXPECT_EQ(facade(device, events, 60)->monitor()->logic().recording_settings().mains_frequency,
            zq::MainsFrequency::Hz60);

  // The facade that goes clears the device's receiver.
  monitor->start();
  EXPECT_EQ(device->device()->receiver, monitor->monitor());
  monitor->stop();
  monitor.reset();
  // The receiver is a plain pointer and the device outlives the facade here, so a value left in
  // place would dangle.
  EXPECT_EQ(device->device()->receiver, nullptr);
}

}  // namespace
}  // namespace ritmova::testing::deviceobjects
