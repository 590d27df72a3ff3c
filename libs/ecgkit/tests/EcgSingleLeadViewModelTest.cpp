// The single-lead recording view model against the simulated microphone playing a synthesised
// recorder tone: the good path to an evaluated record, the checks before a start, mains noise
// before and after the minimum duration, the audio system's errors and the live frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EcgSingleLeadSupport.h"
#include "EcgSixLeadSupport.h"
#include "interface/KVQError.h"
#include "platform/audio/AudioSimulator.h"
#include "screens/ZQLeadPair.h"
#include "screens/ZQPulsorViewModel.h"

namespace ritmova::testing::singlelead {
namespace {

using platform::audio::AudioSessionCall;
using platform::audio::AudioSimulator;
using sixleadscreens::Journal;

class EcgSingleLeadViewModel : public SingleLeadTest {
 protected:
  void make(const std::shared_ptr<KVQEcgRecordingConfig>& c) {
    vm = ZQPulsorViewModel::initWithConfig(c);
    recording = std::make_unique<Journal>(vm->recordingState());
  }
  int64_t recordingState() const { return vm->recordingState()->value().integerValue(); }
  std::optional<int64_t> errorCode() const {
    return vm->error() ? std::optional<int64_t>(vm->error()->code()) : std::nullopt;
  }
  void runToEnd(double limitSeconds = 60) {
    clock->runUntil(
        [&] {
          const int64_t s = recordingState();
          return s == ZQRecordingStateEvaluated || s == ZQRecordingStateFailed;
        },
        limitSeconds);
  }
  std::shared_ptr<ZQPulsorViewModel> vm;
  std::unique_ptr<Journal> recording;
};

TEST_F(EcgSingleLeadViewModel, FortySecondsOfToneGiveOneEvaluatedThirtySecondRecord) {
  playTone(40);
  make(config(30));
  EXPECT_EQ(recordingState(), ZQRecordingStateIdle);
  EXPECT_FALSE(vm->monitor());
  vm->resetMonitor();
  runToEnd();

  // The preview ends as the recording begins; the engine's own end of preview with the files
  // adds nothing.
  EXPECT_EQ(recording->changes(), (std::vector<int64_t>{1, 3, 2, 4, 5, 6, 7}));
  EXPECT_FALSE(vm->error()) << vm->error()->description();
  auto record = vm->ecgRecord();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->duration(), std::optional<int64_t>(30000));
  ASSERT_TRUE(record->device());
  EXPECT_EQ(record->device()->deviceType, KVQDeviceTypeMobile);
  ASSERT_TRUE(record->evaluationResult());
  EXPECT_TRUE(std::filesystem::exists(record->originalPath())) << record->originalPath();
  EXPECT_TRUE(std::filesystem::exists(record->enhancedPath())) << record->enhancedPath();
  EXPECT_GE(vm->elapsedTime()->value().integerValue(), 29000);
  EXPECT_TRUE(vm->heartRate()->value().isNumber());
  EXPECT_TRUE(vm->signalPercent()->value().isNumber());
  EXPECT_TRUE(vm->previewValues()->value().objectAs<ZQLeadValuesObject>());
  // The six-lead values stay untouched.
  EXPECT_TRUE(vm->batteryLevel()->value().isAbsent());
  EXPECT_TRUE(vm->leadState()->value().isAbsent());
  EXPECT_TRUE(vm->bluetoothState()->value().isAbsent());
  EXPECT_FALSE(vm->quillonDevice());
}

TEST_F(EcgSingleLeadViewModel, StorageIsCheckedBeforeThePermissionAndThePermissionBeforeTheStart) {
  struct Case {
    uint64_t freeBytes;
    platform::audio::RecordPermission permission;
    std::optional<int64_t> code;
    int64_t state;
  };
  using P = platform::audio::RecordPermission;
  for (const Case& c :
       {Case{5'520'000, P::granted, std::nullopt, 1}, Case{5'519'999, P::granted, 18, 8},
        Case{5'519'999, P::denied, 18, 8}, Case{5'520'000, P::denied, 10, 8},
        Case{5'520'000, P::undetermined, 10, 8}}) {
    SCOPED_TRACE(c.freeBytes);
    setFreeBytes(c.freeBytes);
    AudioSimulator::setRecordPermission(c.permission);
    make(config(30));
    vm->resetMonitor();
    EXPECT_EQ(recordingState(), c.state);
    EXPECT_EQ(errorCode(), c.code);
    if (c.code == std::optional<int64_t>(18)) {
      EXPECT_EQ(vm->availableSpaceInBytes(), 5'519'999);
    }
    if (c.code) {
      EXPECT_EQ(AudioSimulator::liveUnitCount(), 0);
    }
    vm->stopMonitor();
  }
}

TEST_F(EcgSingleLeadViewModel, StartBeforeTheFirstResetStartsNothing) {
  make(config());
  vm->startMonitor();
  EXPECT_EQ(recordingState(), ZQRecordingStateStarting);
  EXPECT_FALSE(vm->monitor());
  EXPECT_EQ(AudioSimulator::liveUnitCount(), 0);
}

TEST_F(EcgSingleLeadViewModel, AudioErrorsFollowTheAudioSystemsCodes) {
  struct Case {
    std::string domain;
    int64_t code;
    std::optional<int64_t> kitCode;
  };
  for (const Case& c :
       {Case{"TrelvaneErrorDomain", 5, 19}, Case{"TrelvaneErrorDomain", 7, std::nullopt},
        Case{"AudioSessionErrorDomain", 561017449, 20}, Case{"AudioSessionErrorDomain", 0, 19},
        Case{"AudioSessionErrorDomain", -50, 19}, Case{"AudioSessionErrorDomain", 2003329396, 19},
        Case{"AudioSessionErrorDomain", 561145187, 19},
        Case{"AudioSessionErrorDomain", 12, std::nullopt}}) {
    SCOPED_TRACE(c.domain + " " + std::to_string(c.code));
    make(config());
    vm->audioDeviceDidEncounterError(platform::Error::withDescription(c.domain, c.code, "busy"));
    EXPECT_EQ(errorCode(), c.kitCode);
    EXPECT_EQ(recordingState(), c.kitCode ? ZQRecordingStateFailed : ZQRecordingStateIdle);
    if (!c.kitCode)
      continue;
    const platform::Error& e = *vm->error();
    EXPECT_EQ(KVQError::localizedTitle(e), std::optional<std::string>("Could not record EKG"));
    const auto message = KVQError::localizedMessage(e).value_or("");
    EXPECT_NE(message.find("(error " + std::to_string(c.code) + ")"), std::string::npos) << message;
    EXPECT_NE(message.find("uses your microphone to record your EKG"), std::string::npos);
    EXPECT_EQ(e.userInfo()["domain"], platform::Value(c.domain));
    EXPECT_EQ(e.userInfo()["code"],
              c.code == 0 ? platform::Value::null() : platform::Value(c.code));
    EXPECT_EQ(e.userInfo()["description"].isAbsent(), c.kitCode == 19 && c.code == 5);
  }
}

TEST_F(EcgSingleLeadViewModel, AnAudioErrorInsideTheStartFailsBeforeTheStartReturns) {
  playTone(5);
  AudioSimulator::setSessionError(
      AudioSessionCall::activate,
      platform::Error::withDescription("AudioSessionErrorDomain", 561017449, "priority"));
  make(config());
  vm->resetMonitor();
  EXPECT_EQ(recording->changes(), (std::vector<int64_t>{1, 8}));
  EXPECT_EQ(errorCode(), std::optional<int64_t>(20));

  AudioSimulator::setSessionError(AudioSessionCall::activate, std::nullopt);
  AudioSimulator::forceSampleRate(22050);
  make(config());
  vm->resetMonitor();
  EXPECT_EQ(recording->changes(), (std::vector<int64_t>{1, 8}));
  EXPECT_EQ(errorCode(), std::optional<int64_t>(19));
}

TEST_F(EcgSingleLeadViewModel, MainsNoiseBeforeTheMinimumAbandonsTheRecordingAfterItGoesOn) {
  const auto elapsed = [&] {
    const auto v = vm->elapsedTime()->value();
    return v.isNumber() ? v.integerValue() : 0;
  };
  playTone(40);
  make(config(30, 30));
  vm->resetMonitor();
  clock->runUntil([&] { return elapsed() >= 12000; }, 30);
  vm->monitorMainsNoiseStarted();
  EXPECT_EQ(errorCode(), std::optional<int64_t>(13));
  EXPECT_EQ(recordingState(), ZQRecordingStateFailed);
  const auto before = recording->values.size();
  clock->runFor(std::chrono::seconds(30));
  EXPECT_EQ(recording->values.size(), before);  // the stopped monitor says nothing more
  EXPECT_LT(elapsed(), 13000);

  playTone(45);
  make(config(40, 30));
  vm->resetMonitor();
  clock->runUntil([&] { return elapsed() >= 31000; }, 40);
  vm->monitorMainsNoiseStarted();
  EXPECT_EQ(recordingState(), ZQRecordingStateFailed);
  runToEnd();
  clock->runUntil([&] { return recordingState() == ZQRecordingStateEvaluated; }, 30);
  EXPECT_EQ(recording->changes().back(), ZQRecordingStateEvaluated);
  ASSERT_TRUE(vm->ecgRecord());
  EXPECT_EQ(vm->ecgRecord()->duration(), std::optional<int64_t>(40000));
}

TEST_F(EcgSingleLeadViewModel, LiveFramesKeepTheLowSixteenBits) {
  make(config());
  vm->resetMonitor();
  vm->monitorPreviewSamples(ZQPreviewSamples{70000, -1, 3, -70000, 32768, 0});
  auto values = vm->previewValues()->value().objectAs<ZQLeadValuesObject>();
  ASSERT_TRUE(values);
  EXPECT_EQ(values->frame.leads[0], 4464);
  EXPECT_EQ(values->frame.leads[1], -1);
  EXPECT_EQ(values->frame.leads[2], 3);
  EXPECT_EQ(values->frame.leads[3], -4464);
  EXPECT_EQ(values->frame.leads[4], -32768);
}

TEST_F(EcgSingleLeadViewModel, UnusableRecordingFilesGiveCodeFourteen) {
  make(config());
  vm->resetMonitor();
  vm->monitorRecordingComplete(0, false, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(errorCode(), std::optional<int64_t>(14));
  EXPECT_EQ(recordingState(), ZQRecordingStateFailed);

  const auto bogus = (root / "not-a-recording.jkw").string();
  std::ofstream(bogus) << "nothing here";
  make(config());
  vm->resetMonitor();
  vm->monitorRecordingComplete(0, false, bogus, std::nullopt, std::nullopt);
  EXPECT_EQ(recording->changes(), (std::vector<int64_t>{1, 5, 6, 8}));
  EXPECT_EQ(errorCode(), std::optional<int64_t>(14));
}

}  // namespace
}  // namespace ritmova::testing::singlelead
