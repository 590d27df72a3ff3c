// PairingViewModel: what a pairing screen needs to turn a successful pairing into a stored device:
// whether the user already has a device of the model, the device registration record sent to the
// cloud and stored, the local ConnectedDevice, and the reading of the cloud's answer to the save.
// It holds the ConnectivityManager the screen pairs through. Main thread only.
//
// Record entries in order: "deviceLocalName", "uuid", "resume", "macAddress", "isActive",
// "userNumberList" (given numbers only), "userNumberInDevice" (the last number, 1 without
// numbers, absent for an empty list), "name", "modelName", "deviceModel", "deviceSeries" (when
// the catalogue knows the local name), "app" ("TDM"), "deviceSerialID", "minor", "major",
// "proximityUuid", "dci", "sequenceNumber" (each when the result has it), "deviceType" ("ios").
//
// A database that cannot be opened is logged: isSameDeviceAvailable answers false and
// saveConnectedDevice answers the error, which the screen shows as the registration error.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class ConnectivityManager;
class PairDeviceModel;
struct ScanData;

class PairingViewModel {
 public:
  // A new ConnectivityManager comes with every view model.
  PairingViewModel();
  explicit PairingViewModel(std::shared_ptr<ConnectivityManager> manager);

  std::shared_ptr<ConnectivityManager> connectivityManager;

  bool isSameDeviceAvailable(const PairDeviceModel& model) const;
  static platform::Dictionary deviceRegistrationRecord(
      const ScanData& scanData,
      const platform::Dictionary& pairingResult,
      const std::optional<std::vector<int32_t>>& userNumbers);
  static platform::Result<ConnectedDevice> saveConnectedDevice(
      const platform::Dictionary& record,
      const std::optional<std::vector<int32_t>>& userNumbers);
  // Success only for an answer whose "success" is the Boolean true: the user is then fetched
  // again and the completion gets (true, none) when that answers, whatever it answers. Any other
  // answer: (false, the answer) at once.
  static void handleDeviceSaveResponse(
      const std::optional<platform::Dictionary>& response,
      std::function<void(bool, std::optional<platform::Dictionary>)> completion);

  // What became of a paired device: the stored record, or the text of the registration error.
  struct Registration {
    std::optional<ConnectedDevice> device;
    std::string errorMessage;
  };
  // Saves the registration record to the cloud (not for full-offline users: their completion
  // runs before this returns), then stores the device locally with the user numbers.
  static void registerPairedDevice(const platform::Dictionary& record,
                                   const std::optional<std::vector<int32_t>>& userNumbers,
                                   std::function<void(Registration)> completion);
};

}  // namespace vantaline
