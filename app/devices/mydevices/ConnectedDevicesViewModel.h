// ConnectedDevicesViewModel: the model behind one card of the my-devices screen, and behind the
// unpair that other screens start for a single device. It holds the editable state of one paired
// device (its name and automatic-transfer choice), writes changes back into the device record,
// starts or stops the device's automatic transfer and unpairs it: on the phone alone for a user
// who keeps no cloud data, otherwise through "/user-device" ("isActive" 0) followed by the local
// clean-up once the cloud accepted it. Every operation does nothing without a device.
//
// ConnectedDevicesViewModelDelegate: the my-devices screen, told the unpair result and the card
// whose sync-all-data button was tapped. Held weakly.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "devices/connectivity/ConnectedDevice.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UiTypes.h"

namespace vantaline {

class ConnectedDevicesViewModelDelegate {
 public:
  virtual ~ConnectedDevicesViewModelDelegate() = default;
  // The unpair's response ("success" holds a Bool when the cloud answered).
  virtual void didReceiveUnpairResponse(const platform::Dictionary& response) = 0;
  // The card at that row (section 0) asked for a transfer of all its device's readings.
  virtual void syncAllDataRequested(platform::ui::IndexPath at) = 0;
};

class ConnectedDevicesViewModel {
 public:
  // The analytics screen of the my-devices actions.
  static constexpr const char* kScreenName = "PROFILE_CONNECTED_DEVICES";

  ConnectedDevicesViewModel();
  explicit ConnectedDevicesViewModel(const ConnectedDevice& device);

  bool isPaired = false;
  // The name shown and edited on the card; stored as the record's displayName.
  std::string deviceName;
  // An unstored copy of the device's record.
  std::optional<ConnectedDevice> device;
  std::weak_ptr<ConnectedDevicesViewModelDelegate> delegate;
  // 1: automatic transfer on; 0: off.
  int64_t autoSync = 1;

  // Stores deviceName and autoSync on the record (not synced, updated now), queues the device
  // upload (unless the user keeps no cloud data) and starts or stops the automatic transfer.
  // False, and logged, when the record could not be written (nothing else happens then).
  bool saveDeviceChanges();
  // Unpairs the device; the delegate receives the result.
  void unpairSelectedDevice();
  // For a 530/531 scale: the user's weight range and weight filtering are cleared. Asked after
  // unpairSelectedDevice(), they are cleared once the unpair went through, never while the scale
  // stays paired.
  void resetWeightFilteringSettings();
  // The local clean-up of an accepted unpair: the device's records deleted, a watch's reminders
  // planned again, the connectivity mode reset and the saved overview order dropped. False, and
  // logged, when the records could not be deleted (the rest is then left alone).
  bool deleteDeviceLocally(const ConnectedDevice& device);
  // The device may offer a transfer of all its readings: not the thermometer, a watch, a
  // telehealth device or a group 6 / included group 2 device.
  static bool isSyncAllDataAvailable(const ConnectedDevice& device);
  // A manual transfer reading all records of this very device is running.
  bool isReadAllDataTransferRunning() const;

 private:
  // The answer of this model's latest unpair, shared with the copy that waits for the cloud.
  struct UnpairOutcome {
    bool answered = false;
    bool unpaired = false;
    bool resetWanted = false;
  };
  std::shared_ptr<UnpairOutcome> unpairOutcome_;

  void clearWeightFilter() const;
  void finishUnpair(bool unpaired) const;
  void handleDeleteDeviceResponse(const platform::Dictionary& response,
                                  const ConnectedDevice& device);
  void tellDelegate(const platform::Dictionary& response) const;
};

}  // namespace vantaline
