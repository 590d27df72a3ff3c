// ConnectedDeviceManager: the process-wide registry of the devices the app knows: the device
// catalogue (the models the app can pair, filtered by the selected region), the telehealth and
// other device lists, the lookups over them and over the user's ConnectedDevice records, the few
// record changes that belong neither to pairing nor to a transfer, the automatic transfer of each
// registered device (by serial ID) and the manual transfer in progress.
//
// Catalogue lists are built from the bundle's property lists at their first read and kept until a
// caller assigns a new list (a change of country rebuilds them). A reader on any thread always
// gets one whole list: the lists are swapped under a lock, never changed in place.
//
// Operations that read the user's records open the user's database on the calling thread. A
// database that does not open is logged and answered as "nothing found"; nothing is deleted.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/DeviceRegistryServices.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class AutomationDataTransfer;
class ManualDataTransfer;
class PairDeviceModel;
class TeleHealthPairDeviceModel;
class UserReminder;

class ConnectedDeviceManager {
 public:
  using PairDeviceModelList = std::vector<std::shared_ptr<PairDeviceModel>>;
  using TeleHealthDeviceModelList = std::vector<std::shared_ptr<TeleHealthPairDeviceModel>>;
  using AutoDataTransferList = std::map<std::string, std::shared_ptr<AutomationDataTransfer>>;

  // The device information's local-name key of a transfer result.
  static constexpr const char* localNameKey = "VELMODeviceInformationLocalNameKey";
  // The local-name prefix of the maker's Bluetooth devices, lower-cased.
  static constexpr const char* devicePrefix = "nodarvix_";

  static ConnectedDeviceManager& shared();
  // The newest paired pulse oximeter (included group "2", device group "6", active or not, of any
  // app); none without one, or when the database does not open (logged).
  static std::optional<ConnectedDevice> pairedPulseOximeter();

  // The app's other parts as the registry asks them (defaults: see DeviceRegistryServices).
  void setServices(std::shared_ptr<DeviceRegistryServices> services);
  std::shared_ptr<DeviceRegistryServices> services() const;
  // The text of a string-table key in the app language.
  std::string localizedString(const std::string& key) const;

  // --- Fields ---
  bool autoSyncRestartIfNeeded = false;
  // The manual transfer in progress (at most one).
  std::shared_ptr<ManualDataTransfer> manualDataTransferConnection;
  // Names of the devices of the user's remote-monitoring kit, in pairing order; none: no kit.
  std::optional<std::vector<std::string>> rpmKitEligibleDevicesList;
  // Local names of the older app's devices the user skipped in the migration flow.
  std::vector<std::string> skippedMigratedDevices;

  // The raw dictionaries of "DeviceModels", in file order.
  platform::Array completeDeviceConfigList();
  void setCompleteDeviceConfigList(platform::Array list);
  // The catalogue entries the selected region supports.
  PairDeviceModelList deviceConfigList();
  void setDeviceConfigList(PairDeviceModelList list);
  // The telehealth devices the selected region offers, by category.
  TeleHealthDeviceModelList teleHealthDeviceConfigList();
  void setTeleHealthDeviceConfigList(TeleHealthDeviceModelList list);
  // The entries of "OtherDeviceModels" (no region filter).
  PairDeviceModelList otherDevicesConfigList();
  void setOtherDevicesConfigList(PairDeviceModelList list);
  // The automatic transfer of each registered device, by serial ID.
  AutoDataTransferList autoDataTransferConnectionList() const;
  void setAutoDataTransferConnection(const std::string& serialID,
                                     std::shared_ptr<AutomationDataTransfer> transfer);
  void removeAutoDataTransferConnection(const std::string& serialID);

  // --- Catalogue ---
  // "DeviceModels" as an array of dictionaries; empty when missing or of another form.
  static platform::Array readDeviceModelsList();
  // The region-filtered entries: for each supported pair in order, the dictionaries whose group
  // texts both occur in the pair, in file order (in an EMEA country without "™" in the display
  // name). A dictionary matched by two pairs occurs twice.
  PairDeviceModelList loadDeviceConfigList();
  // The supported telehealth pairs' first matching dictionaries, sorted by category (stable).
  TeleHealthDeviceModelList loadTeleHealthDeviceConfigList();
  // Every dictionary of "OtherDeviceModels", in file order.
  PairDeviceModelList loadOtherDevicesConfigList();
  // The pages of "UnlinkDeviceInstructions"; none when missing or of another form.
  std::optional<platform::Array> unlinkDeviceInstructions();

  // --- Lookups ---
  // The first catalogue entry whose device group and (main or secondary) included group have the
  // integer values read from the name.
  std::shared_ptr<PairDeviceModel> pairDeviceModel(const std::string& localName);
  // The entry whose identifier is that of the first primary category-19 entry.
  std::shared_ptr<PairDeviceModel> thermometerDeviceModel();
  // The device information the sonic thermometer is registered under: its local name (also as
  // uuid), the entry's display name and identifier.
  std::optional<platform::Dictionary> thermometerDeviceInfo();
  // The model name shown for a registered device: a telehealth entry's name, else the catalogue
  // entry's display name (EMEA) or name.
  std::optional<std::string> deviceModelName(const std::string& localName);
  bool containsDuetraDevice(const std::vector<ConnectedDevice>& devices);
  // This app's active records with a uuid (with that autoSync unless -1), newest first, without
  // the thermometer and group-6/included-2 devices. None when the query finds nothing.
  std::optional<std::vector<ConnectedDevice>> devicesForTransfer(int autoSync);
  // The older app's active devices still to migrate: not skipped, no group-6/included-2 device.
  std::optional<std::vector<ConnectedDevice>> legacyDevicesToMigrate();
  // The programme kit's devices as the bundle's "RPMDevices" list gives them, each a dictionary
  // of texts ("name", "identifier"); none when the list is missing or not of texts only.
  static std::vector<std::map<std::string, std::string>> rpmKitDevices();
  // The catalogue identifiers of the kit's devices, in kit order.
  std::vector<std::string> rpmDeviceIdentifiers();
  // The same without those of models the user has registered.
  std::vector<std::string> unpairedRPMDeviceIdentifiers();
  // The position of the next kit device to pair after the one with that identifier.
  std::optional<int64_t> nextRPMDeviceIndex(const std::string& identifier);
  // The "app" attribute of a device record sent to the cloud: the stored record's marker with
  // ",TDM" added when it lacks "TDM"; "TDM" for a new device.
  std::string appMarker(const platform::Dictionary& deviceInfo);
  // Stores the cloud's device list for the user (a sign-in's initial details) as device records
  // (catalogue and telehealth models, the thermometer) or smart medication cap records; other
  // entries are skipped.
  void saveCloudDeviceList(const platform::Array& deviceList);

  // --- Device kinds (no database) ---
  bool isThermometerModel(const std::string& localName, const std::string& identifier);
  bool isKorvaneWatchDevice(const ConnectedDevice& device);
  // Group 0 with included group 593 in an EMEA country, 337 elsewhere.
  bool isDuetraDevice(const std::string& localName);
  bool isGroupSixSubgroupTwoDevice(const std::string& localName);
  bool isScale530Or531(const std::string& localName);
  // The eight characters after the first "_" (group and included group digits).
  std::optional<std::string> modelCode(const std::string& fromLocalName);
  // The data category of a transferred item's key: "f..." -1, "e..." -2, else its second
  // character as a digit.
  std::optional<int> dataCategory(const std::string& forDataKey);

  // --- Registry queries ---
  bool hasPairedPPWDevice(bool includeInactive, bool anyRecord);
  bool hasMultiUserDevice(const std::string& includedGroupID, const std::string& groupID);
  // teleHealth: -1 any, 0 non-telehealth, 1 telehealth.
  bool hasRegisteredDevice(int64_t ofCategory, int teleHealth);
  bool isDeviceModelPaired(const PairDeviceModel& model,
                           const std::optional<std::string>& localName,
                           bool useSecondaryGroup);
  bool hasBCMDevicePaired();
  bool hasOnlyBCMDevicePaired();
  std::vector<std::string> registeredDeviceNames();
  // The app marker to send for the device of a device-information dictionary: "TDM" when it has
  // no local name, no record (of any app) has it, or the record's app is empty; the record's app
  // when it holds "TDM" already; otherwise the record's app followed by ",TDM".
  std::string registeredDevice(const platform::Dictionary& deviceInfo);
  std::optional<ConnectedDevice> groupZeroSubgroup337Device();
  std::optional<ConnectedDevice> groupSixSubgroupTwoDevice();
  // "A", "B", ... for a device of included group 279; the decimal number otherwise (and for a
  // number outside 1 to 26).
  std::string userNumberText(const std::string& localName, int64_t userNumber);
  std::vector<platform::Dictionary> unsyncedDeviceDictionaries();
  // Unstored copies of the records that have a telehealth or catalogue model, with the model's
  // transfer priority.
  std::vector<ConnectedDevice> devicesWithCataloguePriority(
      const std::vector<ConnectedDevice>& devices);
  struct LibraryMigrationLists {
    platform::Array deviceUIDs;
    platform::Array bleUUIDs;
    platform::Array localNames;
    platform::Array profiles;
    platform::Array iBeacons;
  };
  LibraryMigrationLists libraryMigrationLists(const std::optional<ConnectedDevice>& device);
  // Every automatic-sync device has a valid proximity UUID (false without such devices).
  bool buildDeviceBeacons();

  // --- Record changes ---
  // Marks the record removed (inactive, not synced); true when it was written.
  bool deleteDeviceFromDatabase(const std::string& localName);
  // Deletes the user's records of that local name (an unpair the cloud accepted); true when the
  // deletion was written or no record has the name, false (logged) when the database did not
  // open or the write failed.
  bool deleteDeviceRecords(const std::string& localName);
  void disableAutoSync(const std::string& localName);
  // Stores what a transfer learnt on this app's record of the name; the written copy.
  std::optional<ConnectedDevice> updateDevice(const std::string& localName,
                                              const platform::Dictionary& transferInfo);
  // After the cloud accepted an uploaded device: marks the record synced, provided it still
  // equals what was uploaded (a change made during the upload waits for the next one).
  void markDeviceSynced(const platform::Dictionary& uploadedDevice);

  // --- Transfers ---
  // Starts a transfer from each paired watch-type monitor (included groups 336, 592, 80).
  void startWatchTransferIfPaired();
  // Stops the device's automatic transfer; the completion runs once: at once when there is none,
  // else on the main queue after the stop, once the entry is gone.
  void stopAutoDataTransfer(const std::string& serialID, std::function<void()> completion);
  void stopAllAutoDataTransfer();
  // Stops the device's automatic transfer (when one runs), then starts a manual transfer of it
  // that reads every stored record (readAllData) or those not yet transferred.
  void stopAutoDataTransfer(const std::string& serialID,
                            const ConnectedDevice& device,
                            bool readAllData,
                            bool notify);
  // Stops the device's automatic transfer (when one runs), then rescans the devices for
  // automatic transfer (scanDevicesToAddAutoSyncDataTransfer).
  void stopAutoDataTransferAndRescan(const std::string& serialID);

  // --- Automatic transfer (main queue) ---
  // Observes "scanDeviceForDataTransferFailed" once (a repeated start keeps one observation) and
  // registers every device for transfer; a telehealth first device arms the shared manager's timer
  // instead.
  void startAutoDataTransfer();
  void addDeviceToAutoDataTransfer(const ConnectedDevice& device);
  // The rescan: registers the devices with autoSync 1 not yet registered, and 3 s later removes
  // the registrations whose device is gone.
  void scanDevicesToAddAutoSyncDataTransfer();
  void removeUnregisteredAutoDataTransfers();
  // A watch's manual sync runs on its automatic transfer (shown to the user).
  void transferNowThroughAutoDataTransfer(const ConnectedDevice& device);
  // Replaces the manual transfer in progress with a new one for the device and starts it.
  void startManualDataTransfer(const ConnectedDevice& device,
                               bool readAllData,
                               bool needToNotifyUser);
  // The device first, then the other automatic-transfer devices by ascending catalogue priority
  // (equal priorities keep their order; devices without a model are left out).
  std::vector<ConnectedDevice> transferOrder(const ConnectedDevice& startingWith);
  // The filter ids of the catalogue entries with these flags, in catalogue order.
  std::vector<std::map<int, std::string>> filterIds(bool isPrimary, bool isLegacy);

  // --- Watch reminders ---
  // The value of a watch reminder setting item (hour, minute, day mask or kind of slot 1 to 5)
  // from the reminders in order; the empty text when the code gives no value.
  std::string reminderSettingValue(const std::string& forCode,
                                   const std::vector<UserReminder>& reminders);

 private:
  ConnectedDeviceManager() = default;
  void reset();
  bool isEMEA() const;
  // The user's database opened on the calling thread; logged and none when it does not open.
  static std::shared_ptr<platform::db::Database> userDatabase();

  mutable std::mutex mutex_;
  std::shared_ptr<DeviceRegistryServices> services_;
  std::optional<platform::Array> completeDeviceConfigList_;
  std::optional<PairDeviceModelList> deviceConfigList_;
  std::optional<TeleHealthDeviceModelList> teleHealthDeviceConfigList_;
  std::optional<PairDeviceModelList> otherDevicesConfigList_;
  AutoDataTransferList autoDataTransferConnectionList_;
};

}  // namespace vantaline
