/*
 * Wires a device, recording logic, persistence and event handler into one core monitor, then
 * forwards the screen's calls. create overlays the screen's choices on the device's settings
 * before the logic and persistence are built from them. Recorder data reaches the monitor through
 * the core device's receiver pointer, and events leave through the handler to the delegate. That
 * raw pointer is set by start and stays set after stop, so the destructor has to clear it before
 * the monitor goes.
 */
#include "recording/ZQECGMonitor.h"

#include "interface/ZQAssert.h"
#include "recording/ZQEventHandler.h"
#include "recording/ZQLog.h"
#include "recording/core/DefaultRecordingLogic.h"
#include "recording/core/ECGMonitor.h"
#include "recording/core/JKWPersistence.h"

namespace ritmova {

std::shared_ptr<ZQECGMonitor> ZQECGMonitor::create(std::shared_ptr<ZQDevice> device,
                                                   const std::string& basePath,
                                                   const std::string& phoneUUID,
                                                   const std::string& phoneModel,
                                                   const std::string& softwareVersion,
                                                   int32_t mainsFrequency,
                                                   uint64_t previewFilter,
                                                   int32_t minDuration,
                                                   int32_t maxDuration,
                                                   std::weak_ptr<ZQECGMonitorDelegate> delegate) {
  if (!device || !device->device())
    return nullptr;
  auto handler = std::make_unique<ZQEventHandler>(std::move(delegate));
  // A copy, so the choices below leave the device's own settings as they were.
  zq::RecordingSettings settings = device->device()->settings;
  settings.record_audio = device->isVoiceRecordingEnabled();
  // Keeps the low 32 bits; filters 3 and 4 pass unchanged.
  settings.preview_filter = static_cast<int>(static_cast<uint32_t>(previewFilter));
  settings.min_duration_ms = minDuration;
  settings.max_duration_ms = maxDuration;
  zq::MainsFrequency mains;
  if (zq::mainsFrequencyFromHz(mainsFrequency, &mains))
    settings.mains_frequency = mains;
  else
    zqLog("Warning: unsupported mains frequency " + std::to_string(mainsFrequency));
  auto persistence = std::make_unique<zq::JKWPersistence>(
      settings, basePath, phoneUUID, phoneModel, softwareVersion, device->recorderHardware(),
      device->deviceData());
  auto logic = std::make_unique<zq::DefaultRecordingLogic>(settings);
  std::shared_ptr<ZQECGMonitor> facade(new ZQECGMonitor());
  facade->monitor_ = std::make_unique<zq::ECGMonitor>(std::move(logic), std::move(persistence),
                                                      std::move(handler));
  // Moved last, because the lines above still read from device.
  facade->device_ = std::move(device);
  return facade;
}

ZQECGMonitor::~ZQECGMonitor() {
  // Cleared only if it still points to this monitor; another facade started on the same device may
  // have put its own there.
  if (device_ && device_->device() && device_->device()->receiver == monitor_.get())
    device_->device()->receiver = nullptr;
}

void ZQECGMonitor::start() {
  // Set before capture starts, so that the first data already has a receiver.
  if (auto* core = device_->device())
    core->receiver = monitor_.get();
  device_->startCapturing();
}

void ZQECGMonitor::stop() {
  device_->stopCapturing();
}

void ZQECGMonitor::invertRecording() {
  monitor_->InvertRecording();
}

// Goes to the monitor only; the text held by device_ stays as it was.
void ZQECGMonitor::setRecorderHardware(const std::string& text) {
  monitor_->SetRecorderHardware(text);
}

void ZQECGMonitor::setDeviceData(const std::string& text) {
  monitor_->SetDeviceData(text);
}

uint64_t ZQECGMonitor::filterWithFilterType(int64_t filterType) {
  return filterType == 2 ? 3 : 4;
}

zq::QuillonDevice::ECGMode ZQECGMonitor::bluetoothECGModeForQuillonLeadsConfig(
    int64_t leadsConfig) {
  if (leadsConfig == 1)
    return zq::QuillonDevice::ECGMode::SingleLead300;
  if (leadsConfig == 2)
    return zq::QuillonDevice::ECGMode::SixLead300;
  // A config of 3, for example, is reported here and then takes the single-lead return below.
  ZQAssert::assertForFalseCondition(false,
                                    "+[ZQECGMonitor(Utils) bluetoothECGModeForQuillonLeadsConfig:]",
                                    42, "Unexpected source option");
  return zq::QuillonDevice::ECGMode::SingleLead300;
}

}  // namespace ritmova
