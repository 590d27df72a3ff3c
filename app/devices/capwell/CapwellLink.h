// CapwellLink: the smart caps on the phone's Bluetooth central, and the cap screens' services.
//
// Pairing: a scan for the cap service; a reconnect takes only the user's stored caps while there
// are any. The first cap found is connected and its identity read; the link then posts
// "capwellDevicePaired" with the pairing dictionary (local name and uuid in lower case, serial,
// model code and name, the catalogue's display name under "name", "connectedStatus" 1) and tells
// the listener, which also hears "not found" when no cap answers within 30 s and "failed" when the
// cap refuses the link, its identity cannot be read or the link drops first. The pairing's link
// ends once the identity is read. Bind back links every stored cap with isActive 1 (a scan finds
// the ones not yet known), keeps each one's connectedStatus 1 while linked and 0 otherwise (a
// local change: isSynced stays), posts "capwellDeviceStateChanges" on each change and connects
// again after a loss. A pairing pauses bind back, whose links would hide the caps from its scan.
// A linked cap's openings become intakes, one at a time in the order the cap sends them: an
// opening is acknowledged on the cap once its intake is stored, then
// "capwellDeviceMedicationTracked" is posted; one with no open dose is acknowledged and logged; one
// the service refused or could not take stays on the cap, which sends it again at the next link.
// Main thread only.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "medication/capwell/CapwellLinkServices.h"
#include "medication/history/CapOpeningIntake.h"
#include "platform/bluetooth/CentralManagerDelegate.h"
#include "platform/bluetooth/PeripheralDelegate.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace platform {
class DispatchWorkItem;
}

namespace vantaline {

class CapwellLink : public CapwellLinkServices,
                    public platform::bluetooth::CentralManagerDelegate,
                    public platform::bluetooth::PeripheralDelegate,
                    public std::enable_shared_from_this<CapwellLink> {
 public:
  static constexpr double kScanSeconds = 30;

  // The identity a cap answers; none for a value of another shape.
  struct Identity {
    std::string uuid;  // lower case, standard textual form
    std::string serial;
    std::string modelCode;
    std::string modelName;
  };
  static std::optional<Identity> parseIdentity(const platform::Data& value);

  std::optional<CapwellDeviceModel> capModel() override;
  int64_t bluetoothState() override;
  void showBluetoothUnauthorizedAlert(
      const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
      BaseViewController& presenter) override;
  std::string errorMessageKey(const std::string& code) override;
  bool isSyncing() override;
  void startPairing(bool reconnect, std::weak_ptr<CapwellPairingListener> listener) override;
  void cancelPairing() override;
  void bindBack() override;

  // Central and peripheral events.
  void centralManagerDidUpdateState(
      const std::shared_ptr<platform::bluetooth::CentralManager>& central) override;
  void centralManagerDidDiscoverPeripheral(
      const std::shared_ptr<platform::bluetooth::CentralManager>& central,
      const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
      const platform::Dictionary& advertisementData,
      int64_t rssi) override;
  void centralManagerDidConnectPeripheral(
      const std::shared_ptr<platform::bluetooth::CentralManager>& central,
      const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral) override;
  void centralManagerDidFailToConnectPeripheral(
      const std::shared_ptr<platform::bluetooth::CentralManager>& central,
      const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
      const std::optional<platform::Error>& error) override;
  void centralManagerDidDisconnectPeripheral(
      const std::shared_ptr<platform::bluetooth::CentralManager>& central,
      const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
      const std::optional<platform::Error>& error) override;
  void peripheralDidDiscoverServices(const std::shared_ptr<platform::bluetooth::Peripheral>&,
                                     const std::optional<platform::Error>&) override;
  void peripheralDidDiscoverCharacteristicsForService(
      const std::shared_ptr<platform::bluetooth::Peripheral>&,
      const std::shared_ptr<platform::bluetooth::Service>&,
      const std::optional<platform::Error>&) override;
  void peripheralDidUpdateValueForCharacteristic(
      const std::shared_ptr<platform::bluetooth::Peripheral>&,
      const std::shared_ptr<platform::bluetooth::Characteristic>&,
      const std::optional<platform::Error>&) override;

 private:
  struct Pairing {
    bool reconnect = false;
    std::weak_ptr<CapwellPairingListener> listener;
    std::shared_ptr<platform::bluetooth::Peripheral> peripheral;
    std::string localName;
    std::shared_ptr<platform::DispatchWorkItem> timeout;
  };

  const std::shared_ptr<platform::bluetooth::CentralManager>& central();
  bool isPoweredOn();
  void updateScan();
  void startPairingScan();
  void endPairing();
  void pairingTimedOut();
  void pairingFailed();
  void finishPairing(const Identity& identity);
  static std::string localNameOf(const platform::bluetooth::Peripheral& peripheral,
                                 const platform::Dictionary& advertisementData);
  std::set<std::string> storedActiveCaps() const;
  void setConnected(const std::string& localName, bool connected);
  std::optional<std::string> boundName(const platform::bluetooth::Peripheral* peripheral) const;
  void subscribeToOpenings(const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
                           const std::shared_ptr<platform::bluetooth::Service>& service);
  void receiveOpening(const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
                      const platform::Data& value);
  void trackNextOpening();
  void finishOpening(CapOpeningOutcome outcome);

  std::shared_ptr<platform::bluetooth::CentralManager> central_;
  std::optional<Pairing> pairing_;
  bool pairingWaitsForPower_ = false;
  bool bindingBack_ = false;
  // Bind back's caps by local name, and the peripherals found for them.
  std::set<std::string> wanted_;
  std::map<std::string, std::shared_ptr<platform::bluetooth::Peripheral>> bound_;
  std::set<std::string> linked_;
  // Bind back's links given up for a pairing whose end has not been heard yet.
  std::set<const platform::bluetooth::Peripheral*> releasing_;
  // Openings heard and not yet answered, oldest first; the first is being tracked while
  // trackingOpening_.
  struct Opening {
    std::weak_ptr<platform::bluetooth::Peripheral> peripheral;
    std::string localName;
    uint32_t sequence = 0;
    platform::Date at;
  };
  std::deque<Opening> openings_;
  bool trackingOpening_ = false;
};

}  // namespace vantaline
