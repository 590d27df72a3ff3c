// CapwellLinkServices: what the smart cap's screens ask of the device layers: the cap's entry of
// the device catalogue, the Bluetooth state and its not-authorised alert, the error table's key of
// a code, whether a device transfer runs, and the cap link itself: pairing (scan, connect, read
// the cap's identity; a reconnect looks for the stored caps first), cancelling it, and linking
// every stored active cap again ("bind back"). The composition root installs the link's answers;
// a holder without them fails (MissingServiceError). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/AttributedString.h"

namespace vantaline {

class BaseViewController;
class CustomAlertViewActionDelegate;

// The texts and pictures of the cap's catalogue entry, as the pairing screens show them.
struct CapwellDeviceModel {
  std::string identifier;
  std::string displayName;
  std::string introductionImage;
  std::string successImage;
  std::string errorImage;
  std::string introductionMessage;
  std::string repairMessage;
  platform::graphics::AttributedString pairingTipMessage;
  std::string searchingMessage;
  platform::graphics::AttributedString descriptionMessage;
  std::string reconnectingMessage;
  std::string repairDescriptionMessage;
  std::string pairingSuccessMessage;
  std::string reconnectSuccessMessage;
  std::string pairingSuccessTipMessage;
  std::string pairingSuccessDescriptionMessage;
  std::string pairingErrorMessage;
  std::string reconnectErrorMessage;
};

// The screen a pairing reports to; held weakly, called on the main queue.
class CapwellPairingListener {
 public:
  virtual ~CapwellPairingListener() = default;
  // The cap answered with its identity and "capwellDevicePaired" has been posted; alreadyStored
  // tells whether the user's database held the cap before.
  virtual void capwellDidPair(bool alreadyStored) = 0;
  // No cap was found in time.
  virtual void capwellNotFound() = 0;
  // The cap refused the link or its identity could not be read.
  virtual void capwellPairingFailed() = 0;
};

class CapwellLinkServices {
 public:
  virtual ~CapwellLinkServices() = default;

  // The first entry of the catalogue's other devices; none when the list is empty.
  virtual std::optional<CapwellDeviceModel> capModel() = 0;
  // 0 unknown, 1 off, 2 on, 3 not authorised.
  virtual int64_t bluetoothState() = 0;
  // The alert with tag 51 whose positive button opens the app's settings.
  virtual void showBluetoothUnauthorizedAlert(
      const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
      BaseViewController& presenter) = 0;
  // The localisation key the error table gives the code; empty without an entry.
  virtual std::string errorMessageKey(const std::string& code) = 0;
  // Whether a device transfer is running.
  virtual bool isSyncing() = 0;

  // Starts looking for a cap (a reconnect tries the stored caps first); a pairing already
  // running is replaced. The listener hears how it ends.
  virtual void startPairing(bool reconnect, std::weak_ptr<CapwellPairingListener> listener) = 0;
  // Stops the scan and any link the pairing made; the listener hears nothing more.
  virtual void cancelPairing() = 0;
  // Links every stored cap with isActive 1 and keeps each one's connectedStatus up to date.
  virtual void bindBack() = 0;

  static void install(std::shared_ptr<CapwellLinkServices> services);
  static std::shared_ptr<CapwellLinkServices> shared();
};

}  // namespace vantaline
