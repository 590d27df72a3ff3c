// The six-lead recording view model against simulated recorders on the simulated radio: the good
// path from scan to evaluated record, the confirmation, the remembered device, and every failure
// with the error it sets before its state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EcgSixLeadSupport.h"
#include "interface/KVQError.h"
#include "interface/ZQCurrentDevice.h"
#include "platform/audio/AudioSimulator.h"
#include "recording/ECGFile.h"
#include "screens/ZQLeadPair.h"
#include "screens/ZQQuillonViewModel.h"

namespace ritmova::testing::sixleadscreens {
namespace {

using sim::SixLeadRecorder;

class EcgSixLeadViewModel : public SixLeadTest {
 protected:
  // Builds a new view model and new journals for it, since a journal follows the observables of
  // one view model. Call it before startMonitor, so that the first state change is caught.
  // Subscribing does not log the present value: the absent Bluetooth state would otherwise appear
  // as -1 at the head of the lists.
  void make(const std::shared_ptr<KVQEcgRecordingConfig>& c) {
    vm = ZQQuillonViewModel::initWithConfig(c);
    recording = std::make_unique<Journal>(vm->recordingState());
    bluetooth = std::make_unique<Journal>(vm->bluetoothState());
  }
  int64_t recordingState() const { return vm->recordingState()->value().integerValue(); }
  // Gives no value when there is no error, so comparing it with an expected code fails cleanly
  // instead of dereferencing null.
  std::optional<int64_t> errorCode() const {
    return vm->error() ? std::optional<int64_t>(vm->error()->code()) : std::nullopt;
  }
  // Runs until the recording state reaches one of the ends, or the limit passes.
  void runToEnd(double limitSeconds = 120) {
    clock->runUntil(
        [&] {
          const int64_t s = recordingState();
          return s == ZQRecordingStateEvaluated || s == ZQRecordingStateFailed;
        },
        limitSeconds);
  }
  // Declared before the journals and so destroyed after them, which lets each journal unsubscribe
  // while its observable still exists.
  std::shared_ptr<ZQQuillonViewModel> vm;
  std::unique_ptr<Journal> recording, bluetooth;
};

TEST_F(EcgSixLeadViewModel, RecordsThirtySecondsOfSixLeadsToAnEvaluatedRecord) {
  auto recorder = SixLeadRecorder::create("QL6-0001");
  radio->addDevice(recorder);
  make(config());
  EXPECT_EQ(recordingState(), ZQRecordingStateIdle);
  EXPECT_TRUE(vm->bluetoothState()->value().isAbsent());
  vm->startMonitor();
  runToEnd();

  // The preview ends as the recording begins; the engine's own end of preview with the files
  // adds nothing.
  EXPECT_EQ(recording->changes(), (std::vector<int64_t>{1, 3, 2, 4, 5, 6, 7}));
  // State 4, the wait for confirmation, is missing here because confirmation is off. With it on,
  // the list reads 1, 3, 4, 5, 6.
  EXPECT_EQ(bluetooth->changes(), (std::vector<int64_t>{1, 3, 5, 6}));
  // The text after << is evaluated only when the expectation fails, that is, when there is an
  // error to describe. A null error is therefore not dereferenced.
  EXPECT_FALSE(vm->error()) << vm->error()->description();
  auto record = vm->ecgRecord();
  ASSERT_TRUE(record);
  // In milliseconds: the default configuration's maximum of 30 seconds gives 30,000.
  EXPECT_EQ(record->duration(), std::optional<int64_t>(30000));
  auto device = record->device();
  ASSERT_TRUE(device);
  EXPECT_EQ(device->deviceType, KVQDeviceTypeQuillon);
  EXPECT_EQ(device->serialNumber, std::optional<std::string>("A1"));
  EXPECT_EQ(device->hardwareRevision, std::optional<std::string>("3"));
  EXPECT_EQ(device->firmwareRevision, std::optional<std::string>("2.1"));
  EXPECT_EQ(device->batteryLevel, 87);
  EXPECT_EQ(device->uuid, std::optional<std::string>(recorder->identifier().uuidString()));
  ASSERT_TRUE(record->evaluationResult());
  EXPECT_FALSE(record->evaluationResult()->paiResult().empty());
  EXPECT_TRUE(std::filesystem::exists(record->originalPath())) << record->originalPath();
  EXPECT_TRUE(std::filesystem::exists(record->enhancedPath())) << record->enhancedPath();
  EXPECT_TRUE(ECGFile::jkwFileIsDualLead(record->originalPath()));
  EXPECT_EQ(vm->batteryLevel()->value().integerValue(), 87);
  EXPECT_TRUE(vm->heartRate()->value().isNumber());
  EXPECT_TRUE(vm->previewValues()->value().objectAs<ZQLeadValuesObject>());

  auto remembered = ZQCurrentDeviceStore::fetchDevice();
  ASSERT_TRUE(remembered);
  EXPECT_EQ(remembered->uniqueId, std::optional<std::string>(recorder->identifier().uuidString()));
  // Allows two seconds for the connection to close, then checks both ends: the recorder is free
  // and the view model has dropped its controller.
  clock->runFor(2.0);
  EXPECT_FALSE(recorder->isConnected());
  EXPECT_FALSE(vm->bluetoothDeviceController());
}

TEST_F(EcgSixLeadViewModel, ConfirmationHoldsTheRecorderUntilConfirmed) {
  radio->addDevice(SixLeadRecorder::create("QL6-0001"));
  // Must be set before monitoring starts, because it decides whether the connection stops at state
  // 4.
  KVQConfiguration::sharedInstance()->setShowRecordingConfirmation(true);
  make(config());
  vm->startMonitor();
  // Stays below the scan time-out of about 30 seconds. The recorder has been found, yet nothing
  // moves on until confirmDevice is called.
  clock->runFor(20.0);
  EXPECT_EQ(bluetooth->changes(), (std::vector<int64_t>{1, 3, 4}));
  EXPECT_EQ(recordingState(), ZQRecordingStateStarting);
  EXPECT_TRUE(vm->quillonDevice());
  vm->confirmDevice();
  runToEnd();
  EXPECT_EQ(bluetooth->changes(), (std::vector<int64_t>{1, 3, 4, 5, 6}));
  EXPECT_EQ(recordingState(), ZQRecordingStateEvaluated);
}

TEST_F(EcgSixLeadViewModel, TheFirstRecorderIsRememberedUntilResetDevice) {
  auto first = SixLeadRecorder::create("QL6-0001");
  radio->addDevice(first);
  KVQConfiguration::sharedInstance()->setShowRecordingConfirmation(true);
  // Every round uses a new view model, so whatever is remembered between rounds has to come from
  // the device store. The round stops its monitor before returning, which leaves vm ready for
  // resetDevice and the next round.
  auto connectAndConfirm = [&] {
    make(config());
    vm->startMonitor();
    // Gives up after 20 seconds without failing the test. The rounds are judged by what the store
    // holds afterwards.
    clock->runUntil([&] { return vm->bluetoothState()->value().integerValue() == 4; }, 20.0);
    vm->confirmDevice();
    clock->runFor(1.0);
    vm->stopMonitor();
    clock->runFor(1.0);
  };
  connectAndConfirm();
  radio->removeDevice(first->identifier());
  auto second = SixLeadRecorder::create("QL6-0002");
  radio->addDevice(second);
  connectAndConfirm();
  // The second recorder has been through a whole round, but the stored identifier is still the
  // first one's. A remembered device is not replaced just because another one is in range.
  EXPECT_EQ(ZQCurrentDeviceStore::fetchDevice()->uniqueId,
            std::optional<std::string>(first->identifier().uuidString()));
  vm->resetDevice();
  // Resetting keeps an entry in the store and gives it the "none" marker as identifier.
  // fetchDevice thus still returns a device, and the next confirmed recorder can take the entry
  // over.
  EXPECT_EQ(ZQCurrentDeviceStore::fetchDevice()->uniqueId,
            std::optional<std::string>(ZQCurrentDeviceQuillonUUIDNone));
  connectAndConfirm();
  EXPECT_EQ(ZQCurrentDeviceStore::fetchDevice()->uniqueId,
            std::optional<std::string>(second->identifier().uuidString()));
}

TEST_F(EcgSixLeadViewModel, StartChecksStorageThenMicrophone) {
  platform::files::setFileSystemAttributesOverride(
      platform::files::FileSystemAttributes{64'000'000, 1'000'000});
  make(config());
  vm->startMonitor();
  // Checked without running the clock: startMonitor itself makes these checks and sets the error,
  // before any Bluetooth controller exists.
  EXPECT_EQ(errorCode(), 18);
  EXPECT_EQ(recordingState(), ZQRecordingStateFailed);
  EXPECT_EQ(vm->availableSpaceInBytes(), 1'000'000);
  EXPECT_FALSE(vm->bluetoothDeviceController());
  auto pair = vm->leadState()->value().objectAs<ZQLeadPair>();
  ASSERT_TRUE(pair);
  // Even a start that fails at once publishes a lead state, with both leads at 0.
  EXPECT_EQ(*pair, ZQLeadPair(0, 0));

  // Restores the fixture's ample storage, so that the next failure can come only from the
  // microphone.
  platform::files::setFileSystemAttributesOverride(
      platform::files::FileSystemAttributes{64'000'000'000, 32'000'000'000});
  platform::audio::AudioSimulator::setRecordPermission(platform::audio::RecordPermission::denied);
  auto voice = config();
  voice->shouldCaptureAudio = true;
  make(voice);
  vm->startMonitor();
  EXPECT_EQ(errorCode(), 10);
  EXPECT_EQ(recordingState(), ZQRecordingStateFailed);
  EXPECT_FALSE(vm->bluetoothDeviceController());
  // Without voice capture the six-lead recorder needs no microphone.
  make(config());
  vm->startMonitor();
  EXPECT_EQ(recordingState(), ZQRecordingStateStarting);
  EXPECT_TRUE(vm->bluetoothDeviceController());
}

TEST_F(EcgSixLeadViewModel, BluetoothStatesAndScanTimeout) {
  using platform::bluetooth::ManagerState;
  const struct {
    ManagerState state;
    int64_t error;
  } cases[] = {{ManagerState::PoweredOff, 6},
               {ManagerState::Unauthorized, 7},
               {ManagerState::Unsupported, 7}};
  for (const auto& c : cases) {
    radio->setState(c.state);
    make(config());
    vm->startMonitor();
    clock->runFor(1.0);
    EXPECT_EQ(errorCode(), c.error);
    // State 9 stands alone: with Bluetooth unusable the view model fails without passing through
    // scanning, state 1. A time-out, by contrast, gives 1 and then 9.
    EXPECT_EQ(bluetooth->changes(), (std::vector<int64_t>{9}));
    EXPECT_FALSE(vm->bluetoothDeviceController());
  }
  radio->setState(ManagerState::PoweredOn);
  make(config());
  vm->startMonitor();
  // Brackets the time-out: no error at 29 seconds, error 12 by 31.
  clock->runFor(29.0);
  EXPECT_FALSE(vm->error());
  clock->runFor(2.0);
  EXPECT_EQ(errorCode(), 12);
  EXPECT_EQ(bluetooth->changes(), (std::vector<int64_t>{1, 9}));
  // A recorder switched on later is not found by this scan: the screen starts again.
  radio->addDevice(SixLeadRecorder::create("QL6-0001"));
  // Restarts the same view model, whose journals still hold the earlier failure. The test
  // therefore looks at the final state and not at the list of changes.
  vm->resetMonitor();
  runToEnd();
  EXPECT_EQ(recordingState(), ZQRecordingStateEvaluated);
}

TEST_F(EcgSixLeadViewModel, AConnectionErrorDisconnectsAndAScanTimeoutThenEndsQuietly) {
  auto recorder = SixLeadRecorder::create("QL6-0001");
  recorder->answerWithStatus(2);  // the key is refused
  radio->addDevice(recorder);
  make(config());
  vm->startMonitor();
  clock->runFor(10.0);
  // The refusal ends in state 7, disconnecting, with no error on the view model. The pairing
  // controller reports the same refusal to its delegate as error 9.
  EXPECT_EQ(bluetooth->changes(), (std::vector<int64_t>{1, 3, 7}));
  EXPECT_FALSE(vm->error());
  EXPECT_FALSE(vm->quillonDevice());
  EXPECT_FALSE(recorder->isConnected());
  // The scan time-out of that controller while disconnecting.
  auto controller = ZQBluetoothDeviceController::initWithConnectionDelegate(
      std::weak_ptr<ZQBluetoothDeviceConnectionDelegate>());
  vm->bluetoothControllerDidStopScanning(*controller, true);
  EXPECT_EQ(bluetooth->changes(), (std::vector<int64_t>{1, 3, 7, 8}));
  EXPECT_FALSE(vm->error());
  // A disconnection after a failure keeps the failure.
  vm->bluetoothControllerDidStopScanning(*controller, true);
  EXPECT_EQ(errorCode(), 12);
  vm->bluetoothDeviceControllerDidDisconnectQuillonDevice(*controller, nullptr);
  EXPECT_EQ(vm->bluetoothState()->value().integerValue(), ZQBluetoothStateFailed);
}

TEST_F(EcgSixLeadViewModel, ABatteryAtZeroOrNeverReportedFailsCapture) {
  SixLeadRecorder::Info flat;
  flat.batteryLevel = 0;
  auto recorder = SixLeadRecorder::create("QL6-0001", flat);
  radio->addDevice(recorder);
  make(config());
  vm->startMonitor();
  clock->runFor(10.0);
  EXPECT_EQ(errorCode(), 11);
  // The battery is judged after connecting: the list passes through 5 and then fails, without
  // reaching 6.
  EXPECT_EQ(bluetooth->changes(), (std::vector<int64_t>{1, 3, 5, 9}));
  EXPECT_FALSE(vm->monitor());
  EXPECT_FALSE(recorder->isConnected());

  make(config());
  // A device that has had no connection and so no battery report. Passing it straight to
  // quillonCaptureEnabled, without startMonitor, leaves 9 as the sole Bluetooth state in the
  // journal.
  auto device = std::make_shared<ZQQuillonDevice>(
      std::make_shared<platform::bluetooth::Peripheral>(
          platform::UUID(), std::weak_ptr<platform::bluetooth::CentralManager>()),
      std::weak_ptr<ZQQuillonDeviceInternalDelegate>());
  vm->quillonCaptureEnabled(device);
  EXPECT_EQ(errorCode(), 11);
  EXPECT_EQ(bluetooth->changes(), (std::vector<int64_t>{9}));
}

TEST_F(EcgSixLeadViewModel, MainsHumBeforeTheMinimumStopsAfterItIsEvaluatedAsInterfered) {
  // Makes a steady 70 bpm ECG whose hum begins at the given second with four times the R-wave
  // amplitude. At 90 seconds it outlasts the 60-second maximum, so the signal does not run out
  // before the recording ends.
  auto hum = [](double fromSecond) {
    sim::ecg::SyntheticEcgSpec spec;
    spec.durationSeconds = 90;
    spec.heartRateBpm = 70;
    spec.variability = 0;
    spec.rAmplitudeMv = 1.0;
    spec.noise.mainsHumMv = 4.0;
    spec.noise.mainsHz = 50;
    spec.noise.mainsHumStartSeconds = fromSecond;
    return spec;
  };
  {
    auto recorder = SixLeadRecorder::create("QL6-0001");
    recorder->setWaveform(hum(10));
    radio->addDevice(recorder);
    // Two leads, at most 60 seconds, at least 30. Hum from second 10 falls short of the minimum
    // and gives error 13. Hum from second 35 comes after it, and the part recorded so far is kept.
    make(config(2, 60, 30));
    vm->startMonitor();
    runToEnd();
    EXPECT_EQ(errorCode(), 13);
    EXPECT_EQ(recordingState(), ZQRecordingStateFailed);
    // Carries the clock well past the point where the minimum would have been reached. The elapsed
    // time stays below 30,000 ms, so the recording really has stopped.
    clock->runFor(35.0);
    EXPECT_EQ(recording->changes().back(), ZQRecordingStateFailed);
    EXPECT_LT(vm->elapsedTime()->value().integerValue(), 30000);
    EXPECT_FALSE(recorder->isConnected());
    EXPECT_EQ(vm->bluetoothState()->value().integerValue(), ZQBluetoothStateDisconnected);
    radio->removeDevice(recorder->identifier());
  }
  auto recorder = SixLeadRecorder::create("QL6-0002");
  recorder->setWaveform(hum(35));
  radio->addDevice(recorder);
  make(config(2, 60, 30));
  vm->startMonitor();
  // runToEnd would not do here: it stops at 8, the failed state, which this recording passes
  // through before the saved files take it on to 5, 6 and 7.
  clock->runUntil([&] { return recordingState() == ZQRecordingStateEvaluated; }, 120.0);
  // Recording, interference (8; the preview ended when the recording began), then the files the
  // engine saved.
  auto changes = recording->changes();
  // Guards the step back of five from the end, which would leave the vector if it were shorter.
  ASSERT_GE(changes.size(), 5u);
  EXPECT_EQ(std::vector<int64_t>(changes.end() - 5, changes.end()),
            (std::vector<int64_t>{4, 8, 5, 6, 7}));
  ASSERT_TRUE(vm->ecgRecord());
  // Saved by the engine at the interference (before the 60 s maximum), then analysed as an
  // interfered recording: the clean part reads normal, so the analysis reports no error.
  EXPECT_GE(vm->ecgRecord()->duration().value_or(0), 30000);
  // Hum from second 35 puts the end between the 30-second minimum and just past 35 seconds, far
  // from the 60-second maximum.
  EXPECT_LT(vm->ecgRecord()->duration().value_or(0), 36000);
  ASSERT_TRUE(vm->ecgRecord()->evaluationResult());
  EXPECT_FALSE(vm->error());
}

TEST_F(EcgSixLeadViewModel, AnUnreadableRecordingFileIsErrorFourteen) {
  radio->addDevice(SixLeadRecorder::create("QL6-0001"));
  const auto folder = root / "files";
  std::filesystem::create_directories(folder);
  const std::string broken = (folder / "broken.jkw").string();
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the view model reads the file.
  std::ofstream(broken) << "not a recording";
  // The monitor reports its files while recording: one that does not read as a recording, then
  // none at all (which fails the output check before processing).
  const struct {
    std::optional<std::string> path;
    std::vector<int64_t> tail;
  } cases[] = {{broken, {5, 6, 8}}, {std::nullopt, {5, 8}}};
  for (const auto& c : cases) {
    make(config());
    vm->startMonitor();
    clock->runUntil([&] { return recordingState() == ZQRecordingStateRecording; }, 30.0);
    ASSERT_EQ(recordingState(), ZQRecordingStateRecording);
    // Takes the monitor's part and reports completion in the middle of a recording. The broken
    // file gets as far as 6 before failing, while a missing path fails straight from 5.
    vm->monitorRecordingComplete(0, false, c.path, std::nullopt, std::nullopt);
    EXPECT_EQ(errorCode(), 14);
    auto changes = recording->changes();
    // Reaching the recording state has already logged several changes, so stepping back by two or
    // three stays inside the vector.
    EXPECT_EQ(std::vector<int64_t>(changes.end() - c.tail.size(), changes.end()), c.tail);
    // Longer than the configured maximum of 30 seconds, so the simulated recording would have run
    // its full length by now.
    clock->runFor(40.0);  // the stopped monitor's later events change nothing
    EXPECT_EQ(recording->changes().back(), ZQRecordingStateFailed);
    EXPECT_EQ(errorCode(), 14);
  }
}

}  // namespace
}  // namespace ritmova::testing::sixleadscreens
