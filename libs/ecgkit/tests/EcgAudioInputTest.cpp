// The microphone layer: the shared audio session with its activation count, the capture input
// on the simulated audio hardware (bottom microphone, interruptions, route changes, samples), the
// format helpers and the status check.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioSimulator.h"
#include "platform/audio/AudioUnit.h"
#include "platform/foundation/Log.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "recording/ZQAudioDevice.h"
#include "recording/ZQAudioInput.h"
#include "recording/ZQAudioSessionManager.h"
#include "recording/ZQAudioUtilities.h"

namespace ritmova::testing::audioinput {
namespace {

using platform::audio::AudioSession;
using platform::audio::AudioSessionCall;
using platform::audio::AudioSessionOrientation;
using platform::audio::AudioSimulator;

// Drives the session manager, the capture input and the format helpers, and judges them by return
// values, by the simulator's own counters and by exact log lines. The tests that inject sound,
// interruptions or route changes activate the session first, then create an input with an
// AudioInputRecorder as its delegate, and only then raise the event. The recorder stores what the
// input reports, so a test can compare whole histories rather than single calls. The fixture
// resets the simulated platform around each test, because the session and its activation count are
// shared state.
class AudioInputRecorder : public ZQAudioInputDelegate {
 public:
  void audioInputChangedRecordingState(ZQAudioInput&, bool running) override {
    std::lock_guard lock(mutex);
    states.push_back(running);
  }
  void audioInputChangedAudioDevice(ZQAudioInput&,
                                    const std::shared_ptr<ZQAudioDevice>& device) override {
    std::lock_guard lock(mutex);
    // A null device gets a placeholder entry, so the list still grows by one for each callback.
    devices.push_back(device ? device->name() : "(null)");
  }
  void audioInputReceivedAudioSamples(ZQAudioInput&, const float* s, uint32_t n) override {
    std::lock_guard lock(mutex);
    // Appends a copy of each block, so successive blocks form one signal that can be compared
    // index by index with the source.
    samples.insert(samples.end(), s, s + n);
  }
  // Guards the three vectors below. It is not recursive: a test must release it before it triggers
  // an event that calls back on the same thread.
  std::mutex mutex;
  std::vector<bool> states;
  std::vector<std::string> devices;
  std::vector<float> samples;
};

class EcgAudioInput : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    log = std::make_shared<platform::RecordingLogSink>();
    // The sink is added only after the reset, so nothing logged while resetting can satisfy a
    // later check.
    platform::Log::addSink(log);
  }
  void TearDown() override { platform::testing::resetAll(); }

  // Compares whole lines, so a message that spans several lines must be given with its leading
  // newline and its indentation.
  bool logged(const std::string& line) const {
    for (const auto& l : log->lines())
      if (l == line)
        return true;
    return false;
  }

  // As a fixture member this is built before SetUp and destroyed after TearDown, so it is alive
  // during both resets.
  platform::testing::VirtualClockScope clock;
  std::shared_ptr<platform::RecordingLogSink> log;
};

TEST_F(EcgAudioInput, SessionIsSharedByCountAndReleasedByTheLastHolder) {
  std::optional<platform::Error> error;
  EXPECT_TRUE(ZQAudioSessionManager::deactivateAudioSession());  // at 0: nothing to do
  // The simulator's counter shows that the call at zero never reached the session.
  EXPECT_EQ(AudioSimulator::deactivationCount(), 0);

  EXPECT_TRUE(ZQAudioSessionManager::activateAudioSession(44100, &error));
  EXPECT_FALSE(error);
  EXPECT_TRUE(logged("AVAudioSession active"));
  EXPECT_TRUE(logged("Sample rate after:44100"));
  // Another rate while held: NO, without an error, and the rate stays.
  EXPECT_FALSE(ZQAudioSessionManager::activateAudioSession(48000, &error));
  // The error is still empty, so a caller learns of the rate conflict only from the return value.
  EXPECT_FALSE(error);
  EXPECT_EQ(AudioSession::sharedInstance().preferredSampleRate(), 44100);
  // The refused call still counts as a hold: the count went 0, 1, 2, while the session itself was
  // activated once. Whoever made that call must therefore release it like a successful one.
  EXPECT_EQ(ZQAudioSessionManager::activationCount(), 2);
  EXPECT_EQ(AudioSimulator::activationCount(), 1);

  // False here means that somebody still holds the session, not that the release failed: the count
  // falls from 2 to 1.
  EXPECT_FALSE(ZQAudioSessionManager::deactivateAudioSession());
  EXPECT_EQ(ZQAudioSessionManager::activationCount(), 1);
  EXPECT_TRUE(AudioSession::sharedInstance().isActive());
  EXPECT_TRUE(ZQAudioSessionManager::deactivateAudioSession());
  EXPECT_FALSE(AudioSession::sharedInstance().isActive());
  EXPECT_TRUE(AudioSimulator::lastDeactivationNotifiedOthers());
  EXPECT_TRUE(logged("AVAudioSession not active"));
}

TEST_F(EcgAudioInput, UnsupportedHardwareRateFailsWithCodeFiveAndKeepsTheHold) {
  AudioSimulator::forceSampleRate(22050);
  std::optional<platform::Error> error;
  bool tookHold = false;
  // 44100 is requested but the hardware gives 22050. The call fails after the hold was taken, so
  // the caller has to look at tookHold, not at the result, to know whether a release is due.
  EXPECT_FALSE(ZQAudioSessionManager::activateAudioSession(44100, &error, &tookHold));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain(), "TrelvaneErrorDomain");
  EXPECT_EQ(error->code(), 5);
  EXPECT_EQ(error->localizedDescription(), "Invalid sample rate of 22050");
  EXPECT_TRUE(tookHold);
  EXPECT_EQ(ZQAudioSessionManager::activationCount(), 1);
}

TEST_F(EcgAudioInput, SessionErrorsComeBackWithoutAHold) {
  const auto failure =
      platform::Error::withDescription("AudioSessionErrorDomain", 561017449, "busy");
  struct Case {
    AudioSessionCall call;
    const char* line;
  };
  // Each round makes one session call fail with the same error. The error reaches the caller
  // unchanged, so only the log line tells which step failed.
  for (const Case& c :
       {Case{AudioSessionCall::setCategory, "Error setting up audio session category: busy"},
        Case{AudioSessionCall::setPreferredSampleRate,
             "Error setting preferred sampling rate: busy"},
        Case{AudioSessionCall::activate, "Error setting audio session active: busy"}}) {
    AudioSimulator::setSessionError(c.call, failure);
    std::optional<platform::Error> error;
    // Starts as the opposite of the expected value, so the test also fails if the flag is never
    // written.
    bool tookHold = true;
    EXPECT_FALSE(ZQAudioSessionManager::activateAudioSession(44100, &error, &tookHold));
    ASSERT_TRUE(error) << c.line;
    EXPECT_EQ(error->code(), 561017449);
    EXPECT_FALSE(tookHold);
    EXPECT_TRUE(logged(c.line)) << c.line;
    // Unlike the unsupported rate, these failures leave the count at 0, and there is nothing to
    // release.
    EXPECT_EQ(ZQAudioSessionManager::activationCount(), 0);
    // Without this the next round would meet two failing calls instead of its own one.
    AudioSimulator::setSessionError(c.call, std::nullopt);
  }
}

TEST_F(EcgAudioInput, CheckResultPrintsFourCharacterCodesQuotedAndOthersInDecimal) {
  using platform::audio::fourCharCode;
  EXPECT_EQ(ZQAudioUtilities::checkResultText(static_cast<int32_t>(fourCharCode("fmt?")), "Start"),
            "Error: Start ('fmt?')\n");
  // In 32 bits -50 is FF FF FF CE, which is no readable four-character text, so the number itself
  // is printed.
  EXPECT_EQ(ZQAudioUtilities::checkResultText(-50, "Stop"), "Error: Stop (-50)\n");
  ::testing::internal::CaptureStderr();
  // A zero status prints nothing, which is why the captured text below holds just the line for
  // -50. Both values come back unchanged, so the call can wrap an expression.
  EXPECT_EQ(ZQAudioUtilities::checkResult(0, "Fine"), 0);
  EXPECT_EQ(ZQAudioUtilities::checkResult(-50, "Stop"), -50);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: Stop (-50)\n");
}

TEST_F(EcgAudioInput, FormatAndBufferHelpers) {
  const auto f = ZQAudioUtilities::monoFloatFormatWithSampleRate(44100);
  EXPECT_EQ(f.formatFlags, 9u);
  // One channel of 4-byte float samples makes 4 bytes per frame.
  EXPECT_EQ(f.bytesPerFrame, 4u);
  EXPECT_EQ(f.channelsPerFrame, 1u);
  EXPECT_TRUE(ZQAudioUtilities::isFloatFormat(f));
  EXPECT_TRUE(ZQAudioUtilities::isInterleaved(f));
  EXPECT_TRUE(ZQAudioUtilities::isLinearPCM(f));
  EXPECT_FALSE(ZQAudioUtilities::isLinearPCM(ZQAudioUtilities::monoM4AFormatWithSampleRate(44100)));

  // With a count of 0 the pointer may be null, and the result is 0 rather than the outcome of
  // dividing by zero.
  EXPECT_EQ(ZQAudioUtilities::RMS(nullptr, 0), 0.0f);
  const float two[] = {3.0f, 4.0f};
  // The mean is taken over the count before the root: (9 + 16) / 2 = 12.5.
  EXPECT_FLOAT_EQ(ZQAudioUtilities::RMS(two, 2), std::sqrt(12.5f));

  // Interleaved channels share one buffer of 256 * 2 * 4 = 2048 bytes; planar ones get a buffer
  // each, of 1024 bytes. The caller owns the list and frees it with freeBufferList.
  auto* interleaved = ZQAudioUtilities::audioBufferListWithNumberOfFrames(256, 2, true);
  EXPECT_EQ(interleaved->numberBuffers, 1u);
  EXPECT_EQ(interleaved->buffers[0].numberChannels, 2u);
  EXPECT_EQ(interleaved->buffers[0].dataByteSize, 256u * 2 * 4);
  ZQAudioUtilities::freeBufferList(interleaved);
  auto* planar = ZQAudioUtilities::audioBufferListWithNumberOfFrames(256, 2, false);
  EXPECT_EQ(planar->numberBuffers, 2u);
  EXPECT_EQ(planar->buffers[1].dataByteSize, 256u * 4);
  // Reads the last sample of the second buffer, to show that the memory is zeroed right to its
  // end.
  EXPECT_EQ(static_cast<const float*>(planar->buffers[1].data)[255], 0.0f);
  ZQAudioUtilities::freeBufferList(planar);
  ZQAudioUtilities::freeBufferList(nullptr);
}

TEST_F(EcgAudioInput, DeviceNamesAndEquality) {
  auto mic = AudioSimulator::builtInMicrophone();
  ZQAudioDevice bottom(mic, mic.dataSources[0]);
  ZQAudioDevice front(mic, mic.dataSources[1]);
  ZQAudioDevice bare(mic, std::nullopt);
  EXPECT_EQ(bottom.name(), "iPhone Microphone: Bottom");
  EXPECT_EQ(bare.name(), "iPhone Microphone");
  // Equality goes by port and data source, not by object: this device was built separately.
  EXPECT_TRUE(bottom.isEqual(ZQAudioDevice(mic, mic.dataSources[0])));
  EXPECT_FALSE(bottom.isEqual(front));
  EXPECT_NE(bottom.description().find("data source: "), std::string::npos);

  // Inputs are known only while the session is active.
  EXPECT_TRUE(ZQAudioDevice::inputDevices().empty());
  EXPECT_TRUE(log->contains("Audio session is not active!"));
  std::optional<platform::Error> error;
  ZQAudioSessionManager::activateAudioSession(44100, &error);
  const auto inputs = ZQAudioDevice::inputDevices();
  // The built-in port yields one device for each of its data sources, in the order bottom, front,
  // back.
  ASSERT_EQ(inputs.size(), 3u);
  EXPECT_EQ(inputs[2]->name(), "iPhone Microphone: Back");
  int delivered = 0;
  ZQAudioDevice::enumerateInputDevicesUsingBlock(
      [&](const std::shared_ptr<ZQAudioDevice>&, bool* stop) {
        ++delivered;
        *stop = true;  // examined after the port: its data sources all come
      });
  EXPECT_EQ(delivered, 3);
}

TEST_F(EcgAudioInput, ChoosesTheBottomMicrophoneAndDeliversWhatItHears) {
  // The headset is a changed copy of the built-in microphone with no data sources. It is listed
  // first, so choosing simply the first input would fail the test.
  auto headset = AudioSimulator::builtInMicrophone();
  headset.portType = platform::audio::AudioSessionPorts::headsetMic;
  headset.portName = "Headset Microphone";
  headset.uid = "Wired Headset";
  headset.dataSources.clear();
  headset.selectedDataSource.reset();
  auto mic = AudioSimulator::builtInMicrophone();
  // With front selected beforehand, the input has to switch to the bottom source itself.
  mic.selectedDataSource = mic.dataSources[1];  // front
  AudioSimulator::setInputs({headset, mic});
  std::vector<float> tone(4096);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<float>(0.5 * std::sin(0.01 * static_cast<double>(i)));
  AudioSimulator::setInputSource(std::make_shared<platform::audio::VectorAudioSource>(tone));
  std::optional<platform::Error> error;
  ZQAudioSessionManager::activateAudioSession(44100, &error);

  auto recorder = std::make_shared<AudioInputRecorder>();
  auto input = ZQAudioInput::audioInputWithDelegate(recorder);
  EXPECT_TRUE(logged(
      "\n    Current source: (null), port: Headset Microphone\n    Selecting source: Bottom, port: "
      "iPhone Microphone"));
  ASSERT_TRUE(input->device());
  EXPECT_EQ(input->device()->name(), "iPhone Microphone: Bottom");
  EXPECT_EQ(AudioSession::sharedInstance().preferredInput()->uid, "Built-In Microphone");
  EXPECT_EQ(AudioSession::sharedInstance().inputDataSource()->orientation,
            AudioSessionOrientation::bottom);
  EXPECT_EQ(input->info().streamFormat.sampleRate, 44100);
  EXPECT_EQ(input->numberOfChannels(), 1u);

  input->startFetchingAudio();
  // 0.2 s at 44100 Hz is 8820 frames, more than the 4096 of the tone, so there is time for all of
  // it to arrive.
  clock->runFor(0.2);
  input->stopFetchingAudio();
  std::lock_guard lock(recorder->mutex);
  EXPECT_EQ(recorder->states, (std::vector<bool>{true, false}));
  ASSERT_GE(recorder->samples.size(), tone.size());
  // Checks indices 0, 97, 194 and so on up to 4074. A lost or delayed block would shift the sine
  // and show up here.
  for (size_t i = 0; i < tone.size(); i += 97)
    EXPECT_FLOAT_EQ(recorder->samples[i], tone[i]) << i;
}

TEST_F(EcgAudioInput, InterruptionsStopAndResumeCapture) {
  std::optional<platform::Error> error;
  ZQAudioSessionManager::activateAudioSession(44100, &error);
  auto recorder = std::make_shared<AudioInputRecorder>();
  auto input = ZQAudioInput::audioInputWithDelegate(recorder);
  input->startFetchingAudio();
  AudioSimulator::interrupt(true);
  EXPECT_FALSE(input->info().audioUnit->isRunning());
  EXPECT_TRUE(logged("AVAudioSessionInterruptionTypeBegan"));
  // The interruption ends without the hint to resume, so capture stays stopped and no state is
  // reported.
  AudioSimulator::interrupt(false, false);
  EXPECT_FALSE(input->info().audioUnit->isRunning());
  AudioSimulator::interrupt(false, true);
  EXPECT_TRUE(input->info().audioUnit->isRunning());
  EXPECT_TRUE(logged("AVAudioSessionInterruptionOptionShouldResume"));
  // Locked only after the last event, since the recorder's callbacks take the same mutex.
  std::lock_guard lock(recorder->mutex);
  EXPECT_EQ(recorder->states, (std::vector<bool>{true, false, true}));
}

TEST_F(EcgAudioInput, RouteChangesReapplyTheInputExceptOnACategoryChange) {
  std::optional<platform::Error> error;
  ZQAudioSessionManager::activateAudioSession(44100, &error);
  auto recorder = std::make_shared<AudioInputRecorder>();
  auto input = ZQAudioInput::audioInputWithDelegate(recorder);
  const std::pair<int64_t, const char*> reasons[] = {
      {0, "AVAudioSessionRouteChangeReasonUnknown"},
      {1, "AVAudioSessionRouteChangeReasonNewDeviceAvailable"},
      {2, "AVAudioSessionRouteChangeReasonOldDeviceUnavailable"},
      {3, "AVAudioSessionRouteChangeReasonCategoryChange"},
      {4, "AVAudioSessionRouteChangeReasonOverride"},
      {5, "AVAudioSessionRouteChange"},
      {6, "AVAudioSessionRouteChangeReasonWakeFromSleep"},
      {7, "AVAudioSessionRouteChangeReasonNoSuitableRouteForCategory"},
      {8, "AVAudioSessionRouteChangeReasonRouteConfigurationChange"},
  };
  for (const auto& [reason, text] : reasons) {
    size_t before;
    {
      // The lock lives in its own block and is gone before changeRoute, whose callback needs it.
      std::lock_guard lock(recorder->mutex);
      before = recorder->devices.size();
    }
    AudioSimulator::changeRoute(reason);
    EXPECT_TRUE(logged(std::string("\n    ") + text +
                       ".\n    Current input device: iPhone Microphone: Bottom"))
        << reason;
    std::lock_guard lock(recorder->mutex);
    // Compares growth, not totals, because the list may hold entries from creating the input or
    // from earlier rounds. Reason 3 adds none; each of the others adds one.
    EXPECT_EQ(recorder->devices.size(), before + (reason == 3 ? 0 : 1)) << reason;
  }
  EXPECT_TRUE(logged("\n    Ignore AVAudioSessionRouteChangeReasonCategoryChange route change."));
}

TEST_F(EcgAudioInput, DestroyingTheInputDisposesItsUnit) {
  auto recorder = std::make_shared<AudioInputRecorder>();
  auto input = ZQAudioInput::audioInputWithDelegate(recorder);
  // The unit exists as soon as the input does, without a start and without an active session.
  EXPECT_EQ(AudioSimulator::liveUnitCount(), 1);
  // The count reaches 0 only if this was the last reference, so the test also catches anything
  // that keeps the input alive, such as a cycle with its delegate.
  input.reset();
  EXPECT_EQ(AudioSimulator::liveUnitCount(), 0);
}

}  // namespace
}  // namespace ritmova::testing::audioinput
