/*
 * Tests the simulated audio session, audio unit and sample sources on a virtual clock.
 * AudioSimulator plays the hardware: it sets inputs, permissions and failures, and the tests check
 * what the session and unit then report. For capture, a started unit calls a callback once per
 * slice as the clock advances, and the callback must itself call render() to get the samples.
 * Capture and captureUnit() provide that callback and a unit ready to start.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/audio/AudioSession.h"
#include "platform/audio/AudioSimulator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioUnit.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/tests/DispatchTestSupport.h"

namespace {

using namespace platform::audio;
using platform::Clock;

// The one component description these tests open successfully; a test changes a copy of it to get
// a refusal.
AudioComponentDescription ioUnit() {
  return {AudioComponents::typeOutput, AudioComponents::subTypeRemoteIO,
          AudioComponents::manufacturerPlatform, 0, 0};
}

// Gives every index its own value, sample i being i / 100000, so a lost, repeated or shifted
// sample shows up when compared.
std::vector<float> ramp(size_t n) {
  std::vector<float> samples(n);
  for (size_t i = 0; i < n; ++i)
    samples[i] = static_cast<float>(i) / 100000.0f;
  return samples;
}

// The capture side of a test: the callback renders what it is given and keeps it.
struct Capture {
  // Must be set before the unit starts, since the callback renders through it.
  std::shared_ptr<AudioUnit> unit;
  // Guards the vectors that the callback fills; tests take it before reading them.
  std::mutex mutex;
  std::vector<float> samples;
  std::vector<double> sampleTimes;
  std::vector<int64_t> callbackNanos;
  std::vector<OSStatus> statuses;
  // When true, the callback passes a null buffer and reads the samples from the memory the unit
  // puts there; when false, it passes the memory of `given`.
  bool ownMemory = true;
  // Room for 4096 floats, the unit's default maximum of frames per slice.
  std::vector<float> given = std::vector<float>(4096);

  static OSStatus callback(void* context,
                           AudioUnitRenderActionFlags* flags,
                           const AudioTimeStamp* stamp,
                           uint32_t bus,
                           uint32_t frames,
                           AudioBufferList*) {
    // The callback is a plain function, so the object arrives through the context pointer given at
    // registration.
    auto* self = static_cast<Capture*>(context);
    AudioBufferList list;
    list.buffers[0].dataByteSize = self->ownMemory ? 4 : static_cast<uint32_t>(4 * 4096);
    list.buffers[0].data = self->ownMemory ? nullptr : self->given.data();
    // Rendering happens before the lock is taken, so the mutex covers only the recording.
    OSStatus status = self->unit->render(flags, stamp, bus, frames, &list);
    std::lock_guard guard(self->mutex);
    self->statuses.push_back(status);
    self->sampleTimes.push_back(stamp->sampleTime);
    self->callbackNanos.push_back(Clock::monotonicNow().count());
    // A failed render is recorded by its status alone, so `samples` holds just the successful
    // slices, joined end to end.
    if (status == 0) {
      const auto* data = static_cast<const float*>(list.buffers[0].data);
      self->samples.insert(self->samples.end(), data, data + frames);
    }
    return status;
  }
};

// Runs each test on the virtual clock, where audio advances only as the test moves time.
class AudioTest : public dispatchtest::VirtualClockTest {
 protected:
  // The session is one shared object, not a new one for each test.
  AudioSession& session = AudioSession::sharedInstance();

  // A unit set up as a capture unit: input on, mono float at 44100 Hz, the callback.
  std::shared_ptr<AudioUnit> captureUnit(Capture& capture) {
    // The checks in this helper are EXPECT, since GoogleTest's ASSERT macros cannot be used in a
    // function that returns a value.
    std::shared_ptr<AudioUnit> unit;
    EXPECT_EQ(AudioUnit::newInstance(ioUnit(), unit), 0);
    // Element 1 is the input side of an I/O unit. Its input scope faces the hardware, and its
    // output scope is where the program reads, which is why the format below is set there.
    EXPECT_EQ(unit->setEnableIO(AudioUnitScopes::input, 1, 1), 0);
    EXPECT_EQ(unit->setStreamFormat(AudioUnitScopes::output, 1,
                                    AudioStreamBasicDescription::monoFloat(44100, true)),
              0);
    // The unit gets the address of `capture`, which must therefore stay alive while the unit can
    // call back.
    EXPECT_EQ(unit->setInputCallback(1, {&Capture::callback, &capture}), 0);
    EXPECT_EQ(unit->initialize(), 0);
    capture.unit = unit;
    return unit;
  }
};

TEST_F(AudioTest, TheSessionTakesSupportedRatesWhenActiveAndReportsItsRoute) {
  EXPECT_EQ(session.recordPermission(), RecordPermission::granted);
  EXPECT_FALSE(session.availableInputs());
  EXPECT_EQ(session.sampleRate(), 48000);
  ASSERT_TRUE(session.setCategory(AudioSessionCategory::record));
  ASSERT_TRUE(session.setPreferredSampleRate(44100));
  EXPECT_EQ(session.sampleRate(), 48000);  // not before activation
  ASSERT_TRUE(session.setActive(true));
  EXPECT_EQ(session.sampleRate(), 44100);
  EXPECT_EQ(session.preferredSampleRate(), 44100);
  // The call succeeds although the rate is not supported; the wish is accepted and the actual rate
  // stays at 44100.
  ASSERT_TRUE(session.setPreferredSampleRate(22050));
  EXPECT_EQ(session.sampleRate(), 44100);  // a rate the hardware does not take
  // The simulator can impose a rate that the session would not pick when asked.
  AudioSimulator::forceSampleRate(22050.0);
  EXPECT_EQ(session.sampleRate(), 22050);

  auto route = session.currentRoute();
  ASSERT_EQ(route.inputs.size(), 1u);
  EXPECT_EQ(route.inputs[0].portType, AudioSessionPorts::builtInMic);
  EXPECT_EQ(session.inputDataSource()->orientation, AudioSessionOrientation::bottom);
  // Selects the second data source of the built-in microphone, so the reported source changes from
  // the bottom one to "Front".
  ASSERT_TRUE(session.setInputDataSource(route.inputs[0].dataSources[1]));
  EXPECT_EQ(session.inputDataSource()->dataSourceName, "Front");
  // A data source that the current input does not offer is refused.
  EXPECT_FALSE(session.setInputDataSource({42, "Nowhere", AudioSessionOrientation::top}));

  AudioSessionPortDescription headset;
  headset.portType = AudioSessionPorts::headsetMic;
  headset.portName = "Headset Microphone";
  headset.uid = "Wired Headset";
  AudioSimulator::setInputs({AudioSimulator::builtInMicrophone(), headset});
  ASSERT_EQ(session.availableInputs()->size(), 2u);
  ASSERT_TRUE(session.setPreferredInput(headset));
  EXPECT_EQ(session.currentRoute().inputs[0].uid, "Wired Headset");
  // The headset was described without data sources, so there is none to report while it is the
  // input.
  EXPECT_FALSE(session.inputDataSource());
  // Clearing the preference brings the route back to the built-in microphone.
  ASSERT_TRUE(session.setPreferredInput(std::nullopt));
  EXPECT_EQ(session.currentRoute().inputs[0].portType, AudioSessionPorts::builtInMic);

  ASSERT_TRUE(session.setActive(false, AudioSession::optionNotifyOthersOnDeactivation));
  EXPECT_TRUE(AudioSimulator::lastDeactivationNotifiedOthers());
  EXPECT_EQ(AudioSimulator::activationCount(), 1);
  EXPECT_EQ(AudioSimulator::deactivationCount(), 1);
}

TEST_F(AudioTest, EverySessionCallCanFailWithItsErrorAndChangesNothing) {
  const platform::Error error("AudioSessionErrorDomain", 561017449);
  // Pairs the simulator's name for a session call with code that makes that call.
  struct Case {
    AudioSessionCall call;
    std::function<platform::Result<void>()> run;
  } cases[] = {
      {AudioSessionCall::setCategory,
       [&] { return session.setCategory(AudioSessionCategory::playAndRecord); }},
      {AudioSessionCall::setPreferredSampleRate,
       [&] { return session.setPreferredSampleRate(44100); }},
      {AudioSessionCall::activate, [&] { return session.setActive(true); }},
      {AudioSessionCall::deactivate, [&] { return session.setActive(false); }},
      {AudioSessionCall::setPreferredInput,
       [&] { return session.setPreferredInput(AudioSimulator::builtInMicrophone()); }},
      {AudioSessionCall::setInputDataSource,
       [&] {
         return session.setInputDataSource({1, "Bottom", AudioSessionOrientation::bottom});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.call));
    // The same call is made twice, first with the error set and then with it cleared; the second
    // must succeed, which shows that the failure came from the simulator and did not last.
    AudioSimulator::setSessionError(c.call, error);
    auto result = c.run();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code(), 561017449);
    AudioSimulator::setSessionError(c.call, std::nullopt);
    EXPECT_TRUE(c.run());
  }
  // The table left the session inactive, so this shows that a failed activation does not turn it
  // on.
  AudioSimulator::setSessionError(AudioSessionCall::activate, error);
  EXPECT_FALSE(session.setActive(true));
  EXPECT_FALSE(session.isActive());
}

TEST_F(AudioTest, APermissionRequestDecidesOnceAndAnswersOnAnotherQueue) {
  AudioSimulator::setRecordPermission(RecordPermission::undetermined);
  AudioSimulator::setPermissionRequestAnswer(false);
  // Atomic because the answer arrives on another queue than the test's.
  std::atomic<int> answers{0};
  // Starts as true, so the expected false can only come from the answer.
  std::atomic<bool> granted{true};
  session.requestRecordPermission([&](bool g) {
    granted = g;
    ++answers;
  });
  // The answer is queued work, so the clock has to run before it can be checked.
  clock->runUntilIdle();
  EXPECT_EQ(answers.load(), 1);
  EXPECT_FALSE(granted.load());
  EXPECT_EQ(session.recordPermission(), RecordPermission::denied);
  // The simulated user would now say yes, but the earlier refusal is already recorded, and the
  // second request answers from that.
  AudioSimulator::setPermissionRequestAnswer(true);
  session.requestRecordPermission([&](bool g) { granted = g; });
  clock->runUntilIdle();
  EXPECT_FALSE(granted.load());
}

TEST_F(AudioTest, InterruptionsAndRouteChangesArePostedWithTheirKeys) {
  std::vector<platform::Notification> seen;
  auto& center = platform::NotificationCenter::defaultCenter();
  auto a = center.addObserver(AudioSessionInterruptionNotification,
                              [&](const platform::Notification& n) { seen.push_back(n); });
  auto b = center.addObserver(AudioSessionRouteChangeNotification,
                              [&](const platform::Notification& n) { seen.push_back(n); });
  // The first call begins an interruption, type 1; the second ends it, type 0, with the option
  // set. The option key is left out when an interruption begins.
  AudioSimulator::interrupt(true);
  AudioSimulator::interrupt(false, true);
  AudioSimulator::changeRoute(3);
  ASSERT_EQ(seen.size(), 3u);
  auto info = [&](size_t i) { return *seen[i].userInfo.asDictionary(); };
  EXPECT_EQ(info(0).get(AudioSessionInterruptionTypeKey).longLongValue(), 1);
  EXPECT_FALSE(info(0).contains(AudioSessionInterruptionOptionKey));
  EXPECT_EQ(info(1).get(AudioSessionInterruptionTypeKey).longLongValue(), 0);
  EXPECT_EQ(info(1).get(AudioSessionInterruptionOptionKey).longLongValue(), 1);
  EXPECT_EQ(seen[2].name, AudioSessionRouteChangeNotification);
  EXPECT_EQ(info(2).get(AudioSessionRouteChangeReasonKey).longLongValue(), 3);
}

TEST_F(AudioTest, AStartedUnitCallsBackSliceBySliceOnTheClockWithTheSourceInOrder) {
  // The source holds 50000 samples and the test uses 44032, so it does not run dry.
  AudioSimulator::setInputSource(std::make_shared<VectorAudioSource>(ramp(50000)));
  Capture capture;
  auto unit = captureUnit(capture);
  uint32_t maximum = 0;
  ASSERT_EQ(unit->maximumFramesPerSlice(maximum), 0);
  EXPECT_EQ(maximum, 4096u);
  // Slice times are measured from the start of the unit, so the clock's own starting value does
  // not matter.
  const int64_t start = Clock::monotonicNow().count();
  ASSERT_EQ(unit->start(), 0);
  EXPECT_TRUE(unit->isRunning());
  clock->runFor(1.0);
  ASSERT_EQ(unit->stop(), 0);
  // One more second after stopping: a unit still running would add further slices to the 43
  // expected.
  clock->runFor(1.0);

  std::lock_guard guard(capture.mutex);
  // 44100 / 1024 is about 43.07: the 43rd slice is due at 0.998 s, the 44th only at 1.022 s.
  ASSERT_EQ(capture.statuses.size(), 43u);  // 1024-frame slices in one second at 44100 Hz
  for (size_t k = 0; k < capture.statuses.size(); ++k) {
    // The time stamp names the slice's first frame, while the callback comes when its last frame
    // has been captured. Slice 0 thus has sample time 0 and is delivered about 23.22 ms after the
    // start.
    EXPECT_EQ(capture.sampleTimes[k], 1024.0 * k);
    const int64_t due = start + static_cast<int64_t>(std::llround((k + 1) * 1024 * 1e9 / 44100));
    // One nanosecond of tolerance allows for rounding to whole nanoseconds.
    EXPECT_NEAR(static_cast<double>(capture.callbackNanos[k]), static_cast<double>(due), 1.0);
  }
  ASSERT_EQ(capture.samples.size(), 43u * 1024);
  auto expected = ramp(50000);
  for (size_t i = 0; i < capture.samples.size(); ++i)
    ASSERT_EQ(capture.samples[i], expected[i]) << i;
}

TEST_F(AudioTest, RenderingNeedsACallbackARightBufferAndAtMostItsFrames) {
  AudioSimulator::setInputSource(std::make_shared<VectorAudioSource>(ramp(4096), true));
  Capture capture;
  // Renders into memory the callback provides, the other way of passing a buffer.
  capture.ownMemory = false;
  auto unit = captureUnit(capture);
  AudioBufferList list;
  // Called directly by the test instead of from within the unit's callback, so it is refused.
  EXPECT_EQ(unit->render(nullptr, nullptr, 1, 16, &list), AudioStatus::cannotDoInCurrentContext);
  ASSERT_EQ(unit->start(), 0);
  // Slices are due at 23.2, 46.4 and 69.7 ms, so 50 ms gives two.
  clock->runFor(0.05);
  unit->stop();
  {
    std::lock_guard guard(capture.mutex);
    ASSERT_EQ(capture.statuses.size(), 2u);
    EXPECT_EQ(capture.statuses[0], 0);
    EXPECT_EQ(capture.samples[1023], ramp(4096)[1023]);
  }

  // One render request, made from inside a callback for a slice of 1024 frames, and the status it
  // must answer.
  struct Case {
    const char* name;
    uint32_t bus;
    uint32_t frames;
    uint32_t byteSize;
    OSStatus expected;
  } cases[] = {
      {"element 0", 0, 1024, 4096, AudioStatus::invalidElement},
      {"more than the slice", 1, 1025, 8192, AudioStatus::paramError},
      {"more than the maximum", 1, 5000, 40000, AudioStatus::tooManyFramesToProcess},
      {"a buffer too small", 1, 1024, 4092, AudioStatus::paramError},
      {"a buffer just right", 1, 1024, 4096, AudioStatus::noErr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A callback that makes the render request of its case and keeps the status.
    struct Probe {
      std::shared_ptr<AudioUnit> unit;
      const Case* c;
      // 80000 bytes, more than the largest size a case declares.
      std::vector<float> memory = std::vector<float>(20000);
      // 1 marks that the callback has not rendered yet; no case expects that value.
      OSStatus status = 1;
      static OSStatus callback(void* context,
                               AudioUnitRenderActionFlags* flags,
                               const AudioTimeStamp* stamp,
                               uint32_t,
                               uint32_t,
                               AudioBufferList*) {
        auto* self = static_cast<Probe*>(context);
        // Only the first slice makes the request, so a later one cannot overwrite its status.
        if (self->status != 1)
          return 0;
        AudioBufferList list;
        list.buffers[0].dataByteSize = self->c->byteSize;
        list.buffers[0].data = self->memory.data();
        self->status = self->unit->render(flags, stamp, self->c->bus, self->c->frames, &list);
        return self->status;
      }
    } probe{unit, &c};
    // The callback can be replaced on an initialized unit while it is stopped, so one unit serves
    // all the cases.
    ASSERT_EQ(unit->setInputCallback(1, {&Probe::callback, &probe}), 0);
    ASSERT_EQ(unit->start(), 0);
    // Long enough for the first slice at 23.2 ms, too short for the second at 46.4 ms.
    clock->runFor(0.03);
    // Stopped before `probe`, whose address the unit holds, goes out of scope.
    unit->stop();
    EXPECT_EQ(probe.status, c.expected);
  }
}

TEST_F(AudioTest, EveryUnitCallAnswersTheStatusSetForIt) {
  Capture capture;
  std::shared_ptr<AudioUnit> unit = captureUnit(capture);
  const OSStatus status = -12345;
  AudioStreamBasicDescription format;
  uint32_t frames = 0;
  // Pairs the simulator's name for a unit call with code that makes that call and returns its
  // status.
  struct Case {
    AudioUnitCall call;
    std::function<OSStatus()> run;
  } cases[] = {
      {AudioUnitCall::newInstance,
       [&] {
         // A variable of its own, so the attempt does not replace the unit under test.
         std::shared_ptr<AudioUnit> other;
         return AudioUnit::newInstance(ioUnit(), other);
       }},
      {AudioUnitCall::setEnableIO, [&] { return unit->setEnableIO(AudioUnitScopes::input, 1, 1); }},
      {AudioUnitCall::setStreamFormat,
       [&] {
         return unit->setStreamFormat(AudioUnitScopes::output, 1,
                                      AudioStreamBasicDescription::monoFloat(44100, true));
       }},
      {AudioUnitCall::getStreamFormat,
       [&] { return unit->getStreamFormat(AudioUnitScopes::input, 1, format); }},
      {AudioUnitCall::maximumFramesPerSlice, [&] { return unit->maximumFramesPerSlice(frames); }},
      {AudioUnitCall::setMaximumFramesPerSlice,
       [&] { return unit->setMaximumFramesPerSlice(512); }},
      {AudioUnitCall::setInputCallback,
       [&] {
         return unit->setInputCallback(1, {&Capture::callback, &capture});
       }},
      {AudioUnitCall::initialize, [&] { return unit->initialize(); }},
      {AudioUnitCall::start, [&] { return unit->start(); }},
      {AudioUnitCall::stop, [&] { return unit->stop(); }},
      {AudioUnitCall::uninitialize, [&] { return unit->uninitialize(); }},
      {AudioUnitCall::dispose, [&] { return unit->dispose(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.call));
    // The status is set for one call at a time and put back to 0 afterwards, so each row is tested
    // alone.
    AudioSimulator::setStatus(c.call, status);
    EXPECT_EQ(c.run(), status);
    AudioSimulator::setStatus(c.call, 0);
  }
  EXPECT_FALSE(unit->isRunning());  // the failed start changed nothing
  // The failed uninitialize and dispose left the unit as it was, so it can still be disposed of
  // here; after that it refuses to start.
  EXPECT_TRUE(unit->isInitialized());
  EXPECT_EQ(unit->dispose(), 0);
  EXPECT_EQ(unit->start(), AudioStatus::instanceInvalidated);
  // The forced failure of newInstance left no unit behind either.
  EXPECT_EQ(AudioSimulator::liveUnitCount(), 0);
}

TEST_F(AudioTest, RendersFailAsToldThenRecover) {
  AudioSimulator::setInputSource(std::make_shared<VectorAudioSource>(ramp(8192)));
  // The next two renders fail with this status. Their input is used up all the same: 2 x 1024
  // samples are skipped, so the first one kept has index 2048.
  AudioSimulator::failRenders(-10863, 2);
  Capture capture;
  auto unit = captureUnit(capture);
  ASSERT_EQ(unit->start(), 0);
  // Exactly the time of four slices: two that fail and two that succeed.
  clock->runFor(4 * 1024 / 44100.0);
  unit->stop();
  std::lock_guard guard(capture.mutex);
  EXPECT_EQ(capture.statuses, (std::vector<OSStatus>{-10863, -10863, 0, 0}));
  // The failed slices are gone: what follows is the third slice.
  ASSERT_EQ(capture.samples.size(), 2048u);
  EXPECT_EQ(capture.samples[0], ramp(8192)[2048]);
}

TEST_F(AudioTest, AWrongComponentOrFormatIsRefusedAndTheHardwareSideIsReadOnly) {
  std::shared_ptr<AudioUnit> unit;
  AudioComponentDescription other = ioUnit();
  // One differing field is enough for the description to be refused, and the output pointer stays
  // empty.
  other.componentSubType = fourCharCode("vpio");
  EXPECT_EQ(AudioUnit::newInstance(other, unit), AudioStatus::paramError);
  EXPECT_FALSE(unit);
  ASSERT_EQ(AudioUnit::newInstance(ioUnit(), unit), 0);
  auto format = AudioStreamBasicDescription::monoFloat(44100, true);
  EXPECT_EQ(format.formatFlags, 41u);
  // On element 1 the input scope is the hardware's side, whose format can be read but not set.
  EXPECT_EQ(unit->setStreamFormat(AudioUnitScopes::input, 1, format),
            AudioStatus::propertyNotWritable);
  // Only the channel count differs from the accepted mono format, so that is what gets refused.
  auto stereo = format;
  stereo.channelsPerFrame = 2;
  EXPECT_EQ(unit->setStreamFormat(AudioUnitScopes::output, 1, stereo),
            AudioStatus::formatNotSupported);
  EXPECT_EQ(unit->setEnableIO(AudioUnitScopes::output, 1, 1), AudioStatus::invalidScope);
  AudioStreamBasicDescription hardware;
  ASSERT_EQ(unit->getStreamFormat(AudioUnitScopes::input, 1, hardware), 0);
  // The hardware side reports the session's current rate, not the one a program asks for on its
  // own side.
  EXPECT_EQ(hardware.sampleRate, session.sampleRate());
  // Starting needs an initialized unit, while the slice maximum can no longer be changed once it
  // is initialized.
  EXPECT_EQ(unit->start(), AudioStatus::uninitialized);
  ASSERT_EQ(unit->initialize(), 0);
  EXPECT_EQ(unit->setMaximumFramesPerSlice(512), AudioStatus::initialized);
}

TEST_F(AudioTest, AFileSourcePlaysItsFirstChannel) {
  auto folder = platform::files::makeTemporaryDirectory("audio");
  auto path = folder / "tone.wav";
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_TRUE(file);
  std::vector<float> frames;
  for (int i = 0; i < 100; ++i) {
    // The first channel alternates between -0.5 and 0.5 and the second stays at 0.25, so reading
    // the wrong channel or mixing the two would give other values.
    frames.push_back(i % 2 ? 0.5f : -0.5f);
    frames.push_back(0.25f);
  }
  // The count is in frames: 100 frames of two channels are the 200 floats collected above.
  sf_writef_float(file, frames.data(), 100);
  sf_close(file);

  auto source = FileAudioSource::open(path);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->fileSampleRate(), 44100);
  EXPECT_EQ(source->frameCount(), 100u);
  // Asks for 50 samples more than the file has. The buffer starts at 9, so a zero past the end
  // must have been written by read().
  std::vector<float> out(150, 9.0f);
  source->read(out.data(), out.size());
  EXPECT_EQ(out[0], -0.5f);
  // Index 99 is odd, so the last sample of the file is 0.5; silence follows from index 100.
  EXPECT_EQ(out[99], 0.5f);
  EXPECT_EQ(out[100], 0.0f);
  EXPECT_TRUE(source->finished());
  // A file that does not exist gives an empty result.
  EXPECT_FALSE(FileAudioSource::open(folder / "missing.wav"));
  std::filesystem::remove_all(folder);
}

}  // namespace
