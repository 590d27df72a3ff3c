// The protocols through which ConnectivityManager reports: the pairing screens' delegate, the
// transfer delegate of a session and the periodic delegate of an automatic transfer; and the two
// small enumerations of what a manager is doing.
// Every delegate call is made on the main queue; a method with an empty body is one the
// adopter does not implement.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace velmo {
class ErrorInfo;
}

namespace vantaline {

class ConnectedDevice;
class ConnectivityManager;
struct ScanData;

// What a ConnectivityManager is doing, compared by case; written into log lines by its case name.
enum class ConnectionMode { pair = 0, transfer = 1, unknown = 2, repair = 3 };
const char* connectionModeName(ConnectionMode mode);

// Progress of a manager's current operation.
enum class ConnectivityProgressState { running = 0, error = 1, disconnected = 2, unknown = 3 };

// The pairing screens and their view models.
class ZKMConnectivityManagerPairDelegate {
 public:
  virtual ~ZKMConnectivityManagerPairDelegate() = default;
  // The devices found so far, or none.
  virtual void onScanResult(const std::optional<std::vector<std::shared_ptr<ScanData>>>& list) = 0;
  // The new MBRTConnectionState of the device session.
  virtual void onConnectionStateChange(int64_t state) = 0;
  // The error of a failed scan or connection, or none.
  virtual void onPairingFailure(std::shared_ptr<velmo::ErrorInfo> error) = 0;
  // The pairing information of the connected device ("deviceSerialID", "scanData",
  // "proximityUuid", "major", "minor", "userNumberList", "sequenceNumber", "dci").
  virtual void onPairingSuccess(const platform::Dictionary& info) = 0;
};

// The telehealth pairing screen: the result of a telehealth pairing session. Each session reports
// exactly one of the failure and the finish; the manager forgets the delegate after it.
class ZKMTelehealthPairDelegate {
 public:
  virtual ~ZKMTelehealthPairDelegate() = default;
  // The error of the session (domain: the bundle identifier): 0 no catalogue entry, 5 a stored
  // identifier that is not a UUID, 6016 Bluetooth off, 6019 the transfer failed, 6021 the device
  // refused or did not report its clock, 6026 cancelled, 6029 not found or timed out.
  virtual void telehealthPairingDidFail(const platform::Error& error) = 0;
  // The new MBRTConnectionState of the session (1 disconnected ... 4 disconnecting).
  virtual void telehealthConnectionStateDidChange(int64_t state) = 0;
  // The pairing dictionary ("deviceLocalName", "uuid", "deviceSerialID", "modelName",
  // "identifier").
  virtual void telehealthPairingDidFinish(bool success, const platform::Dictionary& deviceInfo) = 0;
};

// The driver that started a transfer session.
class ConnectivityManagerTransferDelegate {
 public:
  virtual ~ConnectivityManagerTransferDelegate() = default;
  // At the end of a successful session, and at the start of one whose device was connected
  // already.
  virtual void onTransferSuccess() = 0;
  // A failed session (codes 6128, 6021, 6019) or reconnect scan (6030), in the domain of the
  // app's bundle identifier.
  virtual void onTransferFailureWithError(const platform::Error& error) = 0;
  // The library's own error, right after onTransferFailureWithError (also alone, after a reconnect
  // scan that found the device unregistered).
  virtual void onTransferFailureForZKMWithError(std::shared_ptr<velmo::ErrorInfo> /*error*/) {}
  // From stopSyncing with an error, before the two calls above.
  virtual void onTransferFailureWith(int64_t /*transferDataType*/,
                                     const platform::Error& /*error*/) {}
  // The end of an automatic session's settings write, with whether new readings were stored.
  virtual void onAutoDataTransferCompletedWithIsNewData(bool /*isNewData*/) {}
  // Declared for drivers; no part of the app calls it.
  virtual void onTransferBeginsForDeviceDetails(const platform::Dictionary& /*details*/,
                                                std::function<void()> /*completion*/) {}
};

// The recording screen of the sonic thermometer.
class TemperatureTransferDelegate {
 public:
  virtual ~TemperatureTransferDelegate() = default;
  // The stored reading's transfer dictionary ("VELMOVitalDataTemperatureKey").
  virtual void temperatureDataReceived(const platform::Dictionary& data) = 0;
  // Signal level as bars, 0 to 5.
  virtual void signalStrengthChanged(int64_t bars) = 0;
  // The receiver's error code (or the app's save-failure code).
  virtual void temperatureTransferFailed(int64_t code) = 0;
};

// The automatic transfer that owns a manager: the manager sets its tick counter and delivers the
// library's periodic tick.
class DeviceConnectionStateChangeDelegate {
 public:
  virtual ~DeviceConnectionStateChangeDelegate() = default;
  virtual void setPeriodicCounter(int64_t counter) = 0;
  virtual void onPeriodicTick() = 0;
};

}  // namespace vantaline
