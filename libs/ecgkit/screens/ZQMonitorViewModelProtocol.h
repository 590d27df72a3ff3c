// ZQMonitorViewModelProtocol: the face a recording view model shows the recording screen. The
// screen subscribes to the observables, calls the commands, and reads the plain values when a
// state change announces them. Everything is called on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "../interface/KVQEcgRecord.h"
#include "../interface/KVQEcgRecordingConfig.h"
#include "../interface/ZQObservable.h"
#include "platform/foundation/Error.h"

namespace ritmova {

class ZQQuillonDevice;

class ZQMonitorViewModelProtocol {
 public:
  virtual ~ZQMonitorViewModelProtocol() = default;

  virtual void startMonitor() = 0;
  virtual void stopMonitor() = 0;
  virtual void resetMonitor() = 0;
  virtual void resetMonitorWithRecording(std::shared_ptr<KVQEcgRecordingConfig> config) = 0;
  virtual void deleteECGRecordsIfNeeded() = 0;
  virtual void confirmDevice() = 0;
  virtual void resetDevice() = 0;

  // An integer ZQRecordingState.
  virtual const std::shared_ptr<ZQObservable>& recordingState() const = 0;
  // Milliseconds recorded.
  virtual const std::shared_ptr<ZQObservable>& elapsedTime() const = 0;
  virtual const std::shared_ptr<ZQObservable>& heartRate() const = 0;
  virtual const std::shared_ptr<ZQObservable>& signalPercent() const = 0;
  virtual const std::shared_ptr<ZQObservable>& batteryLevel() const = 0;
  // A ZQLeadPair.
  virtual const std::shared_ptr<ZQObservable>& leadState() const = 0;
  // A ZQLeadValuesObject.
  virtual const std::shared_ptr<ZQObservable>& previewValues() const = 0;
  // An integer ZQBluetoothState; no value until the first event.
  virtual const std::shared_ptr<ZQObservable>& bluetoothState() const = 0;
  virtual int64_t delaySamples() const = 0;
  virtual const std::optional<platform::Error>& error() const = 0;
  virtual std::shared_ptr<KVQEcgRecord> ecgRecord() const = 0;
  virtual int64_t availableSpaceInBytes() const = 0;
  virtual std::shared_ptr<ZQQuillonDevice> quillonDevice() const = 0;
};

}  // namespace ritmova
