// ConnectivityManager: scans, pairing, the connection state reports and the two operations a
// transfer session uses to find and connect a registered device.
#include <algorithm>
#include <charconv>

#include "analytics/WQAnalytics.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/connectivity/ScanModelName.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/AutomationDataTransfer.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/DeviceDefinitionFileManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace connectivitypairing {

using FoundList = std::shared_ptr<std::vector<std::shared_ptr<ScanData>>>;

// The comparison is on the exact text, so "0336" or "336 " would not match. A match makes the
// model scan drop its category and model number and search wide instead.
bool isWatchIncludedGroup(const std::string& group) {
  return group == "336" || group == "592" || group == "80";
}

// Addresses come from the "uuid" option of a scan report and are empty when the report has none.
// Reports without an address therefore count as one device, and the first one keeps the place.
bool listHasAddress(const std::vector<std::shared_ptr<ScanData>>& list,
                    const std::string& address) {
  return std::any_of(list.begin(), list.end(),
                     [&](const auto& entry) { return entry->bdAdress == address; });
}

// The whole text must be a number: "12" gives 12 and "-1" gives -1, while "", "12a", " 12", "+12"
// and values beyond int64_t give nullopt. Callers choose their own fallback for nullopt.
std::optional<int64_t> decimalNumber(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops quietly at the first character it cannot use, so "33,6" would read as 33
  // without the check that the end was reached.
  if (text.empty() || ec != std::errc() || ptr != end)
    return std::nullopt;
  return value;
}

std::string errorText(const std::shared_ptr<velmo::ErrorInfo>& error) {
  return error ? error->toString() : "nil";
}

// The raw pointer is null for a null model, so callers may pass a failed catalogue lookup straight
// in.
WQAnalytics::PropertyList modelProperties(const std::shared_ptr<PairDeviceModel>& model) {
  return WQAnalytics::deviceModelProperties(model.get());
}

// The result can be null for a name the catalogue does not know. The scan path tests for that
// before it uses the model.
std::shared_ptr<PairDeviceModel> catalogueModel(const std::string& localName) {
  return ConnectedDeviceManager::shared().pairDeviceModel(localName);
}

}  // namespace connectivitypairing

namespace cp = connectivitypairing;

// --- Scans ---

void ConnectivityManager::startCategoryScan(int64_t category,
                                            int64_t model,
                                            bool timeout,
                                            ConnectionMode scanMode,
                                            ScanCompletion handler) {
  connectivityProgressState = ConnectivityProgressState::running;
  const int64_t seconds = timeout ? 60 : 0;
  LogManager::addLog("", "Connectivity: Start Scan with CategoryID:" + std::to_string(category) +
                             ", TimeOut:" + std::to_string(seconds) + " seconds");
  // The manager passes itself as the receiver of the library's callbacks, so it must already be
  // owned by a shared_ptr; shared_from_this throws otherwise.
  auto result = velmo::MBRTManager::startScanWithCategoryID(
      category, model,
      scanMode == ConnectionMode::transfer ? velmo::MBRTScanMode::SCAN_MODE_DATA_TRANSFER
                                           : velmo::MBRTScanMode::SCAN_MODE_DEVICE_REGISTRATION,
      seconds, shared_from_this());
  // The handler replaces the stored one only once the library has accepted the scan. A refused
  // start leaves onScanCompletion as it was and answers its own handler directly below.
  if (result && result->isSuccess()) {
    onScanCompletion = std::move(handler);
    return;
  }
  // A missing result is turned into an error object, because the scan handlers recognise a failure
  // only by a non-null error.
  handler(nullptr,
          result ? result : velmo::ErrorInfo::make(velmo::MBRTManager::CODE_UNINITIALIZED));
  // The error state is set after the handler has run, so it also overrides any progress state the
  // handler set.
  connectivityProgressState = ConnectivityProgressState::error;
}

void ConnectivityManager::startScanning(ConnectionMode mode) {
  // One list is shared by all reports of this scan. The handler owns it, so it outlives this call
  // and grows from report to report.
  auto found = std::make_shared<std::vector<std::shared_ptr<ScanData>>>();
  connectivityMode = mode;
  LogManager::addLog("", "Start Scan");
  onPairQueue([found, mode](ConnectivityManager& self) {
    self.onMain([found, mode](ConnectivityManager& me) {
      // The handler ends up in onScanCompletion, a member of the manager. A strong pointer in it
      // would make the manager own itself and never be freed, so it holds a weak one and does
      // nothing once the manager is gone.
      std::weak_ptr<ConnectivityManager> weak = me.weak_from_this();
      me.startCategoryScan(0, -1, true, mode,
                           [weak, found](std::shared_ptr<ScanData> data, ErrorInfoPtr error) {
                             if (auto self = weak.lock())
                               self->onListScanResult(found, data, error);
                           });
    });
  });
}

// Each report without an error sends the full list so far, even when the report added nothing. A
// non-null error ends the scan for the delegate, including the code 0 object that onStopScan makes
// for a pair mode stop without an error.
void ConnectivityManager::onListScanResult(const cp::FoundList& found,
                                           const std::shared_ptr<ScanData>& scanData,
                                           const ErrorInfoPtr& error) {
  if (error) {
    LogManager::addLog("", "Start Scan Error - " + error->toString());
    WQAnalytics::shared().trackEvent("DEVICE_PAIRING_FAILED", {});
    if (auto delegate = pairDelegateZKM.lock())
      delegate->onPairingFailure(error);
    // Forgetting the delegate means a second report of the same ending reaches nobody.
    pairDelegateZKM.reset();
    return;
  }
  // Category 6 devices are left out of the open list; they can still be found through a scan for
  // their model. A device that advertises repeatedly is listed once, with the data of its first
  // report.
  if (scanData && scanData->categoryID != 6 && !cp::listHasAddress(*found, scanData->bdAdress))
    found->push_back(scanData);
  if (auto delegate = pairDelegateZKM.lock()) {
    // An empty list is reported as nullopt, so the delegate never receives an empty vector.
    if (found->empty())
      delegate->onScanResult(std::nullopt);
    else
      delegate->onScanResult(*found);
  }
}

// Turns the chosen model into a category and model number, then scans for 60 seconds in pair mode.
// Group "45" in category 1 scans for 1 and 45; group "336" first parses to 336, then becomes
// category 0 and number -1. A null model scans with -1 for both.
void ConnectivityManager::startScan(const std::shared_ptr<PairDeviceModel>& model) {
  WQAnalytics::shared().trackAction("DEVICE_SCAN_START", "DEVICE_PAIRING",
                                    cp::modelProperties(model));
  LogManager::addLog("", "Start scan for device " + (model ? model->name : std::string("nil")));
  int64_t category = model ? model->category : -1;
  int64_t modelNumber = -1;
  // Group keys that are not plain numbers fall back to -1, the same value used for models that may
  // be found by any number.
  if (model)
    modelNumber = cp::decimalNumber(model->deviceGroupIncludedGroupIDKey).value_or(-1);
  if (model && cp::isWatchIncludedGroup(model->deviceGroupIncludedGroupIDKey)) {
    category = 0;
    modelNumber = -1;
  }
  // These monitors are found by any model number: two by name, six more named by ScanModelName.
  if (model && (model->name == "KX-515W3 Varnelo XT" || model->name == "RQ-2261F4-UZN" ||
                scanModelName(model->name)))
    modelNumber = -1;
  auto found = std::make_shared<std::vector<std::shared_ptr<ScanData>>>();
  connectivityMode = ConnectionMode::pair;
  LogManager::addLog("", "Start Scan - " + (model ? model->identifier : std::string("nil")));
  // Category and model number are worked out before the hops and captured by value, so the scan
  // does not depend on later changes to the model object.
  onPairQueue([found, model, category, modelNumber](ConnectivityManager& self) {
    self.onMain([found, model, category, modelNumber](ConnectivityManager& me) {
      std::weak_ptr<ConnectivityManager> weak = me.weak_from_this();
      me.startCategoryScan(
          category, modelNumber, true, ConnectionMode::pair,
          [weak, found, model](std::shared_ptr<ScanData> data, ErrorInfoPtr error) {
            if (auto self = weak.lock())
              self->onModelScanResult(found, model, data, error);
          });
    });
  });
}

// Takes the first device that matches the requested model, stops the scan and moves on to
// connecting it. The order is stop, check for an already active device, look up the catalogue,
// store the device, set its parameters, connect. Each early ending after the match clears the
// delegate, so one attempt gives one outcome.
void ConnectivityManager::onModelScanResult(const cp::FoundList& found,
                                            const std::shared_ptr<PairDeviceModel>& requested,
                                            const std::shared_ptr<ScanData>& scanData,
                                            const ErrorInfoPtr& error) {
  if (error) {
    LogManager::addLog("", "Scan with Config Error - " + error->toString());
    WQAnalytics::shared().trackEvent("DEVICE_SCAN_FAILED", cp::modelProperties(requested));
    if (auto delegate = pairDelegateZKM.lock())
      delegate->onPairingFailure(error);
    pairDelegateZKM.reset();
    return;
  }
  // The advertised name is resolved through the catalogue and the identifiers are compared, since
  // the scan may have been widened to other models.
  if (scanData && !cp::listHasAddress(*found, scanData->bdAdress)) {
    auto model = cp::catalogueModel(scanData->localName);
    const std::optional<std::string> foundId =
        model ? std::optional<std::string>(model->identifier) : std::nullopt;
    const std::optional<std::string> wantedId =
        requested ? std::optional<std::string>(requested->identifier) : std::nullopt;
    // Two empty optionals compare equal, so with no requested model it is a device unknown to the
    // catalogue that matches.
    if (foundId == wantedId)
      found->push_back(scanData);
  }
  // Without a match the handler stays in place and the scan simply goes on to the next report.
  if (found->empty())
    return;
  std::shared_ptr<ScanData> entry = found->front();
  // The handler must be cleared before the stop. In pair mode onStopScan passes its answer to
  // onScanCompletion as an error, which would report a pairing failure for the device just found.
  onScanCompletion.reset();
  stopScan();
  // A device that activeDevice finds in the database is handed to the delegate without connecting,
  // unless it is a Korvane watch, which goes on to pair again. If the database cannot be opened,
  // this check is skipped and pairing continues.
  if (auto database = platform::db::Database::open(); database && *database) {
    if (ConnectedDevice::activeDevice(entry->localName, true, **database) &&
        !ConnectedDevice::isKorvaneWatch(entry->localName)) {
      if (auto delegate = pairDelegateZKM.lock())
        delegate->onScanResult(std::vector<std::shared_ptr<ScanData>>{entry});
      pairDelegateZKM.reset();
      return;
    }
  }
  LogManager::addLog("", "Device Found while Scanning with Configuration", entry->localName,
                     entry->option.get("uuid").stringOr(""));
  WQAnalytics::shared().trackEvent("DEVICE_SCAN_SUCCESSFUL", cp::modelProperties(requested));
  auto model = cp::catalogueModel(entry->localName);
  // A device the catalogue does not know, or whose parameters are refused or not answered, ends
  // the attempt as a failure: the pairing screen would otherwise wait for nothing.
  auto fail = [this](ErrorInfoPtr error) {
    if (auto delegate = pairDelegateZKM.lock())
      delegate->onPairingFailure(error ? error : velmo::ErrorInfo::make(kDeviceNotConnectedCode));
    pairDelegateZKM.reset();
  };
  if (!model) {
    fail(nullptr);
    return;
  }
  // This has to come before the parameters and the connection: setDeviceParameter works on the
  // stored device, and a finished pairing is reported only if the stored scan data is there.
  setConnectedDeviceInfo(entry);
  // Category 6 devices connect without a definition folder being set on them.
  if (model->category == 6) {
    pairDevice(entry);
    return;
  }
  // Null means no device handle was stored. It is treated like a refusal, because connecting
  // relies on the parameters having been accepted.
  ErrorInfoPtr result = setDeviceParameter(model->identifier, model->category);
  if (!result || !result->isSuccess()) {
    LogManager::addLog("", "Scan with Config SetDeviceParameter Error - " + cp::errorText(result));
    WQAnalytics::shared().trackEvent("DEVICE_SCAN_FAILED", cp::modelProperties(requested));
    fail(result);
    return;
  }
  WQAnalytics::shared().trackEvent("DEVICE_SCAN_SUCCESSFUL", cp::modelProperties(requested));
  pairDevice(entry);
}

// Asks the library to stop and keeps the books for the answer, which arrives later in onStopScan.
// Without a completion, one stored by an earlier stop stays in place.
void ConnectivityManager::stopScan(std::optional<StopScanCompletion> completion) {
  LogManager::addLog("", "Connectivity: ZKMLibrary stopScan called");
  // A completion given here hears the library's answer to this stop.
  if (completion)
    onStopScanCompletion = std::move(completion);
  // A transfer's scan stopped from outside before it found its device (the device was unpaired,
  // its transfer was called off): that session ends here, so a later report of the scan starts
  // nothing and the queue goes on with its next device. A watch's scan (pair mode) ends through
  // the stop's answer instead.
  if (transferScanPending_ && onScanCompletion && connectivityMode != ConnectionMode::pair) {
    LogManager::addLog("", "Connectivity: Transfer scan stopped before the device was found");
    // The handler and the pending flag are cleared before the session is ended, so nothing that
    // follows can report this scan a second time.
    onScanCompletion.reset();
    transferScanPending_ = false;
    transferSessionFinished();
  }
  transferScanPending_ = false;
  // Counted before the call, so an answer that comes at once is already expected. Example: a stop
  // raises the count from 0 to 1 and a new transfer scan starts; the late answer finds 1, lowers
  // it to 0 and does not end the new scan as not found.
  ++stopAnswersOwed_;
  velmo::MBRTManager::stopScan(shared_from_this());
}

// Keeps the scan data and its device handle together, since later steps read one or the other.
// Null input leaves the previous pair untouched.
void ConnectivityManager::setConnectedDeviceInfo(const std::shared_ptr<ScanData>& scanData) {
  if (!scanData)
    return;
  connectedMBRTDeviceInfo = scanData;
  connectedMBRTDevice = scanData->mbrtDevice;
}

// Points the stored device at the definition folder for this category and identifier. Returns null
// when no device is stored, otherwise the library's own result.
ConnectivityManager::ErrorInfoPtr ConnectivityManager::setDeviceParameter(
    const std::string& identifier,
    int64_t category) {
  shared().deviceDefinitionFileManager();
  if (!connectedMBRTDevice)
    return nullptr;
  const std::string path =
      DeviceDefinitionFileManager::deviceDefinitionFolderPath(category, identifier);
  // The listing only decides what is logged. The path goes to the library even when the folder
  // cannot be read, and the library's result decides whether pairing continues.
  if (auto listed = platform::files::list(path); listed) {
    LogManager::addLog("", "Connectivity: Device configuration file Found to set device parameter");
  } else {
    LogManager::addLog("", "Connectivity: No Device Configuration File Found for DeviceID - " +
                               identifier + " and category - " + std::to_string(category) +
                               " error - " + listed.error().description());
  }
  return connectedMBRTDevice->setDeviceParameter(
      platform::Dictionary{{"jlpDefinitionFolderPath", path}});
}

// scanData must not be null, as its name and address are read here before connect makes its own
// check.
void ConnectivityManager::pairDevice(const std::shared_ptr<ScanData>& scanData) {
  isManualSync = false;
  connectivityMode = ConnectionMode::pair;
  LogManager::addLog("", "Connect to Device - ", scanData->localName, scanData->bdAdress);
  onPairQueue([scanData](ConnectivityManager& self) {
    self.onMain([scanData](ConnectivityManager& me) {
      std::weak_ptr<ConnectivityManager> weak = me.weak_from_this();
      me.connect(scanData, true,
                 [weak, scanData](const platform::Dictionary& settings,
                                  std::optional<std::string> serialID, ErrorInfoPtr error) {
                   if (auto self = weak.lock())
                     self->onPairingConnectionEnded(scanData, settings, serialID, error);
                 });
    });
  });
}

// Starts a registration (pairing) or authentication (transfer) connection. With no profile for the
// current user or no device handle it returns without starting anything, and the completion is not
// called.
void ConnectivityManager::connect(const std::shared_ptr<ScanData>& scanData,
                                  bool registration,
                                  ConnectCompletion completion) {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  std::shared_ptr<velmo::MBRTDevice> device = scanData ? scanData->mbrtDevice : nullptr;
  if (!profile || !device)
    return;
  // Copied rather than moved, because the refusal branch at the end still calls it. It is stored
  // before the library call, so a state change reported early already finds it.
  onConnectCompletion = completion;
  // The link about to open belongs to the current session. If the ended session used the same
  // device object, a leftover mark would make this session's own disconnection look like the old
  // one's.
  endedSessionLink_.reset();
  // Both connection modes send the MD5 of the profile's email address, so the value differs as
  // soon as the address does.
  const platform::Data userHash = platform::Crypto::md5(profile->emailAddress());
  LogManager::addLog("", std::string("Connectivity: ") +
                             (registration ? "Connect with Device for Pairing Registration"
                                           : "Connect with Device for Transfer"));
  connectivityProgressState = ConnectivityProgressState::running;
  // The timeout is 120 when currentConnectedDevice is a Korvane watch and 60 for other devices.
  const int64_t timeout =
      ConnectedDevice::isKorvaneWatch(currentConnectedDevice.deviceLocalName()) ? 120 : 60;
  auto result = device->connect(registration ? velmo::MBRTConnectionMode::REGISTRATION
                                             : velmo::MBRTConnectionMode::AUTHENTICATION,
                                userHash, timeout, shared_from_this());
  // Only an explicit failure ends the attempt here. A null result counts as started, unlike in the
  // scan methods, and the outcome then comes through onConnectStateChange.
  if (result && !result->isSuccess()) {
    connectivityProgressState = ConnectivityProgressState::error;
    LogManager::addLog("", "Connectivity: Connect with Device Error - " + result->toString());
    completion(platform::Dictionary(), std::nullopt, result);
  }
}

// An error object that says success counts as success here, whereas the scan handlers take any
// error object as the end. On failure the delegate is told first and a link still open is then
// cancelled.
void ConnectivityManager::onPairingConnectionEnded(const std::shared_ptr<ScanData>& scanData,
                                                   const platform::Dictionary& settings,
                                                   const std::optional<std::string>& serialID,
                                                   const ErrorInfoPtr& error) {
  if (error && !error->isSuccess()) {
    WQAnalytics::shared().trackEvent("DEVICE_PAIRING_FAILED",
                                     cp::modelProperties(cp::catalogueModel(scanData->localName)));
    LogManager::addLog("", "Connect Error - " + std::to_string(error->errorCode()),
                       scanData->localName, scanData->bdAdress);
    onMain([error](ConnectivityManager& self) {
      if (auto delegate = self.pairDelegateZKM.lock())
        delegate->onPairingFailure(error);
      self.pairDelegateZKM.reset();
    });
    onPairQueue([](ConnectivityManager& self) {
      self.onMain([](ConnectivityManager& me) {
        if (!me.connectedMBRTDevice)
          return;
        // The state is read when this block runs, not when the failure came in, because the link
        // may have closed by then. Only a link that is up or coming up needs cancelling.
        const int64_t state = me.connectedMBRTDevice->getDeviceState();
        if (state != velmo::MBRTConnectionState::CONNECTING &&
            state != velmo::MBRTConnectionState::CONNECT)
          return;
        me.connectivityProgressState = ConnectivityProgressState::unknown;
        auto cancelled = me.connectedMBRTDevice->connectCancel();
        if (cancelled && !cancelled->isSuccess())
          LogManager::addLog("", "Connect Cancel Error - " + cancelled->toString());
      });
    });
    return;
  }
  if (!connectedMBRTDeviceInfo)
    return;
  WQAnalytics::shared().trackEvent("DEVICE_PAIRING_SUCCESSFUL",
                                   cp::modelProperties(cp::catalogueModel(scanData->localName)));
  LogManager::addLog("", "Connection Success - ", scanData->localName, scanData->bdAdress);
  // The pairing data carries the stored scan data, and a missing serial number becomes an empty
  // string.
  platform::Dictionary info =
      devicePairingInfo(settings, serialID.value_or(""), connectedMBRTDeviceInfo);
  if (auto delegate = pairDelegateZKM.lock())
    delegate->onPairingSuccess(info);
  pairDelegateZKM.reset();
}

// scanData is used for the log only. The read goes to the device already connected and is chosen
// by the user number.
void ConnectivityManager::resumeConnection(int32_t withUser,
                                           const std::shared_ptr<ScanData>& scanData) {
  LogManager::addLog("", "Start Resume Connection with User - " + std::to_string(withUser),
                     scanData ? scanData->localName : "", scanData ? scanData->bdAdress : "");
  onPairQueue([withUser](ConnectivityManager& self) {
    self.onMain([withUser](ConnectivityManager& me) { me.getVitalData(withUser, false); });
  });
}

// Flattens the device's settings, keyed by user number, into the pairing result. Example: user "1"
// has 100f = "1", user "2" has 100f = "0" and 1011 = "7". User 1 is skipped, so userNumberList is
// [2] and sequenceNumber is [7].
platform::Dictionary ConnectivityManager::devicePairingInfo(
    const platform::Dictionary& deviceSettings,
    const std::string& serialID,
    const std::shared_ptr<ScanData>& scanData) {
  platform::Dictionary info;
  info.set("deviceSerialID", serialID);
  info.set("scanData", scanData
                           ? platform::Value(std::static_pointer_cast<platform::Object>(scanData))
                           : platform::Value());
  // Gives the "data" value inside an item, or an empty value when the item is missing or not a
  // dictionary. Callers can therefore test presence in one step.
  auto itemData = [](const platform::Dictionary& entry, const char* item) {
    const platform::Value* value = entry.find(item);
    if (!value || !value->isDictionary())
      return platform::Value();
    return (*value)["data"];
  };
  // The user entries in ascending number, so both lists name the same users in the same order.
  std::vector<std::pair<int64_t, const platform::Dictionary*>> users;
  for (const auto& [key, value] : deviceSettings) {
    const platform::Dictionary* entry = value.asDictionary();
    if (!entry)
      break;
    // Key "0" is not treated as a user. It supplies the three beacon values, each copied only if
    // present, and never enters the user lists.
    if (key == "0") {
      for (auto [item, name] :
           {std::pair{"15", "proximityUuid"}, std::pair{"16", "major"}, std::pair{"17", "minor"}})
        if (platform::Value data = itemData(*entry, item); data.isPresent())
          info.set(name, data);
      continue;
    }
    // Keys that are not whole numbers or do not fit 32 bits are dropped; resumeConnection also
    // takes its user as a 32-bit number.
    if (auto number = cp::decimalNumber(key);
        number && *number >= INT32_MIN && *number <= INT32_MAX)
      users.emplace_back(*number, entry);
  }
  // Sorting by value matters because as text "10" comes before "2".
  std::sort(users.begin(), users.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  platform::Array userNumbers;
  platform::Array sequenceNumbers;
  // These flags record that an item was seen at all. They separate a device whose users were all
  // skipped, which yields an empty list, from one that has no such item, which yields no key.
  bool sawUserItem = false;
  bool sawSequenceItem = false;
  for (const auto& [number, entry] : users) {
    if (entry->contains("1011"))
      sawSequenceItem = true;
    // There is one "dci" for the whole result, so when several users carry the item, the highest
    // user number wins.
    if (platform::Value dci = itemData(*entry, "1013"); dci.isPresent())
      info.set("dci", dci);
    const platform::Value* userItem = entry->find("100f");
    if (!userItem)
      continue;
    sawUserItem = true;
    const platform::Value data = itemData(*entry, "100f");
    // Only the text "1" excludes a user. A missing or non-text value keeps the user in the list.
    if (data.isString() && *data.asString() == "1")
      continue;
    userNumbers.push_back(platform::Value(number));
    // A missing or unreadable sequence number is stored as 0 instead of being left out, so
    // position n in both arrays belongs to the same user.
    const platform::Value sequence = itemData(*entry, "1011");
    sequenceNumbers.push_back(platform::Value(
        cp::decimalNumber(sequence.isString() ? *sequence.asString() : "").value_or(0)));
  }
  if (sawUserItem)
    info.set("userNumberList", platform::Value(std::move(userNumbers)));
  // With 1011 present but no 100f anywhere, sequenceNumber is still set, as an empty array, while
  // userNumberList is absent.
  if (sawSequenceItem || sawUserItem)
    info.set("sequenceNumber", platform::Value(std::move(sequenceNumbers)));
  return info;
}

// --- Scan and connection callbacks ---

void ConnectivityManager::onScan(std::shared_ptr<velmo::MBRTDevice> device,
                                 int64_t categoryID,
                                 int64_t modelID,
                                 const platform::Dictionary& option) {
  // Each report gets its own object, so entries already held in a result list do not change when
  // the device is seen again.
  auto scanData = std::make_shared<ScanData>();
  scanData->mbrtDevice = std::move(device);
  scanData->categoryID = categoryID;
  scanData->modelID = modelID;
  const platform::Value localName = option.get("localName");
  // Later lookups use the name as lowercasedLocalName returns it, while the option dictionary
  // keeps the reported spelling. A missing name becomes an empty string.
  scanData->localName =
      localName.isString() ? ConnectedDevice::lowercasedLocalName(*localName.asString()) : "";
  scanData->bdAdress = option.get("uuid").stringOr("");
  const platform::Value rssi = option.get("rssi");
  scanData->rssi = rssi.isNumber() ? std::to_string(rssi.longLongValue()) : "0";
  scanData->option = option;
  LogManager::addLog("", "Connectivity: onScan completion for localName:" +
                             localName.stringOr("nil") + ", modelId:" + std::to_string(modelID));
  // The handler is looked up inside the main block, so a report that arrives after the scan's
  // handler was cleared is dropped.
  onMain([scanData](ConnectivityManager& self) {
    if (self.onScanCompletion) {
      // The copy is needed because the handler may clear onScanCompletion, as onModelScanResult
      // does on a match. Calling the stored object directly would destroy it while it is running.
      ScanCompletion handler = *self.onScanCompletion;
      handler(scanData, nullptr);
    }
  });
}

// Sorts a scan's end by mode. Outside pair mode it either ends a pending transfer as not found or
// informs the stop completion; in pair mode it goes to the scan handler.
void ConnectivityManager::onStopScan(ErrorInfoPtr errorInfo) {
  onMain([errorInfo](ConnectivityManager& self) {
    LogManager::addLog("", std::string("Connectivity: onStopScan Callback in - ") +
                               connectionModeName(self.connectivityMode) +
                               " with error: " + cp::errorText(errorInfo));
    // The answer to a stop asked earlier: a transfer scan started since is still running.
    const bool answersAStop = self.stopAnswersOwed_ > 0;
    // One answer pays off one stop, and the count never goes below zero when the library ends a
    // scan by itself, for example on timeout.
    if (answersAStop)
      --self.stopAnswersOwed_;
    if (self.connectivityMode != ConnectionMode::pair) {
      // The transfer's scan ended without finding its device: the transfer ends as not found.
      if (self.transferScanPending_ && self.onScanCompletion && !answersAStop) {
        ScanCompletion handler = *self.onScanCompletion;
        // A scan that ended normally without its device is still a failure for the transfer, so a
        // missing or successful result is replaced by the not connected error.
        handler(nullptr, errorInfo && !errorInfo->isSuccess()
                             ? errorInfo
                             : velmo::ErrorInfo::make(kDeviceNotConnectedCode));
        return;
      }
      if (self.onStopScanCompletion) {
        StopScanCompletion completion = *self.onStopScanCompletion;
        completion(errorInfo);
      }
      return;
    }
    // The handler gets an error object even for a normal stop. With null for both arguments, the
    // scan handlers would take the call for an empty report and the attempt would stay open.
    if (self.onScanCompletion) {
      ScanCompletion handler = *self.onScanCompletion;
      handler(nullptr, errorInfo ? errorInfo : velmo::ErrorInfo::make(0));
    }
  });
}

void ConnectivityManager::onConnectStateChange(int64_t oldState,
                                               int64_t newState,
                                               int64_t /*event*/,
                                               ErrorInfoPtr errorStatus) {
  onMain([oldState, newState, errorStatus](ConnectivityManager& self) {
    self.handleConnectStateChange(oldState, newState, errorStatus);
  });
}

// Two signs show that a disconnection is not the current session's: the stored device is still the
// object marked as ended, or the stored device is itself connecting or connected. Neither is
// considered unless a queued session is running.
bool ConnectivityManager::isDisconnectionOfAnEndedLink() const {
  if (!queuedSessionRunning_)
    return false;
  // The test for a live pointer matters: an expired link gives null, which would equal a
  // connectedMBRTDevice that is also null.
  if (auto ended = endedSessionLink_.lock(); ended && ended == connectedMBRTDevice)
    return true;
  if (!connectedMBRTDevice)
    return false;
  const int64_t state = connectedMBRTDevice->getDeviceState();
  return state == velmo::MBRTConnectionState::CONNECTING ||
         state == velmo::MBRTConnectionState::CONNECT;
}

// Handles a state change in a fixed order: links of ended sessions, errors, the watch restart, the
// pairing delegate, then the progress state. The first two return early, so the delegate's
// onConnectionStateChange is not called for them.
void ConnectivityManager::handleConnectStateChange(int64_t oldState,
                                                   int64_t newState,
                                                   const ErrorInfoPtr& status) {
  // The link of a queued session that has ended goes down while the next device's session runs
  // on this instance: that session's fields and completion are not the ended one's.
  if (newState == velmo::MBRTConnectionState::DISCONNECT && isDisconnectionOfAnEndedLink()) {
    LogManager::addLog("", "Connectivity: Connection oldState:" + std::to_string(oldState) +
                               " - newState:" + std::to_string(newState) +
                               "-Disconnected, the link of an ended session");
    platform::NotificationCenter::defaultCenter().post("dataTransferStopAction");
    return;
  }
  // Recorded only after the check above, so the end of an old link does not overwrite the state of
  // the running session.
  previousBluetoothStateZKM = newState;
  if (status && !status->isSuccess()) {
    LogManager::addLog("", "Received OnConnectStateChange Error - " + status->toString());
    connectivityProgressState = ConnectivityProgressState::error;
    // The waiting completion hears the error before the shared instance is reset, so it runs while
    // the session's fields are still in place.
    completeConnect(platform::Dictionary(), std::nullopt, status);
    if (isSharedInstance() && newState == velmo::MBRTConnectionState::DISCONNECT)
      resetConnectionState();
    return;
  }
  // A watch that let the link go is read again from the start, unless its automatic transfer
  // stopped after repeated failures (the user was told so).
  if (ConnectedDevice::isKorvaneWatch(currentConnectedDevice.deviceLocalName()) &&
      !AutomationDataTransfer::needToStopAutoSync(currentConnectedDevice.serialId(),
                                                  AutomationDataTransfer::kFailureLimit) &&
      newState == velmo::MBRTConnectionState::DISCONNECT) {
    LogManager::addLog("", " ConnectivityManager : Received OnConnectStateChange - Disconnected");
    if (auto delegate = periodicDelegate.lock())
      delegate->setPeriodicCounter(0);
    connectivityMode = ConnectionMode::transfer;
    // The restart works on a detached copy taken now, since resetConnectionState may run at the
    // end of this method, before or after the transfer starts.
    const ConnectedDevice watch(currentConnectedDevice.detachedCopy());
    WQAnalytics::shared().trackEvent("DEVICE_TRANSFER_DATA", WQAnalytics::deviceProperties(&watch));
    onMain([watch](ConnectivityManager& self) { self.startManualTransfer(watch); });
  }
  if (auto delegate = pairDelegateZKM.lock())
    delegate->onConnectionStateChange(newState);
  std::string name;
  switch (newState) {
    case velmo::MBRTConnectionState::DISCONNECT:
      connectivityProgressState = ConnectivityProgressState::disconnected;
      platform::NotificationCenter::defaultCenter().post("dataTransferStopAction");
      name = "Disconnected";
      break;
    case velmo::MBRTConnectionState::CONNECTING:
      name = "Connecting";
      break;
    case velmo::MBRTConnectionState::CONNECT:
      connectivityProgressState = ConnectivityProgressState::running;
      // A new link immediately asks for the product index.
      getProductIndex();
      name = "Connected";
      break;
    case velmo::MBRTConnectionState::DISCONNECTING:
      name = "Disconnecting";
      break;
    default:
      name = "Unknown";
      break;
  }
  LogManager::addLog("", "Connectivity: Connection oldState:" + std::to_string(oldState) +
                             " - newState:" + std::to_string(newState) + "-" + name);
  // The reset comes last, after the delegate, the notification and the log. Other instances are
  // not reset here.
  if (isSharedInstance() && newState == velmo::MBRTConnectionState::DISCONNECT)
    resetConnectionState();
}

void ConnectivityManager::onPeriodic() {
  onMain([](ConnectivityManager& self) {
    self.connectivityProgressState = ConnectivityProgressState::running;
    LogManager::addLog("", "ConnectivityManager : onPeriodic is called");
    if (auto delegate = self.periodicDelegate.lock())
      delegate->onPeriodicTick();
  });
}

// --- Finding and connecting a registered device ---

void ConnectivityManager::startScan(const std::string& serialID,
                                    const std::vector<std::shared_ptr<velmo::MBRTResume>>& resumes,
                                    int64_t timeout,
                                    const ConnectedDevice& device) {
  LogManager::addLog("", "Connectivity: Start Scan with Device serialID - " + serialID + " and " +
                             std::to_string(timeout) + " seconds Timeout");
  std::weak_ptr<ConnectivityManager> weak = weak_from_this();
  // The scan outlives the caller's reference, so the handler carries its own detached copy of the
  // device.
  ConnectedDevice copy(device.detachedCopy());
  ScanCompletion handler = [weak, copy](std::shared_ptr<ScanData> data, ErrorInfoPtr error) {
    if (auto self = weak.lock())
      self->onReconnectScanResult(data, error, copy);
  };
  // Unlike in startCategoryScan, the handler is stored before the start, so a report that arrives
  // during the call finds it.
  onScanCompletion = handler;
  connectivityProgressState = ConnectivityProgressState::running;
  // Marks a scan that has not yet found its device. stopScan uses it to end the session, and
  // onStopScan uses it to report not found when the library ends the scan unasked.
  transferScanPending_ = true;
  std::optional<std::vector<std::shared_ptr<velmo::MBRTResume>>> given;
  // Resume data is passed only for automatic connections; otherwise the library gets nullopt,
  // which is different from an empty list.
  if (isAutoConnect)
    given = resumes;
  auto result = velmo::MBRTManager::startScanWithDeviceUID(
      serialID, given, velmo::MBRTScanMode::SCAN_MODE_DATA_TRANSFER, timeout, shared_from_this());
  // A refused start is reported through the same handler as a failed scan, so the session has one
  // way to end. The local copy is called, so clearing onScanCompletion inside it does no harm.
  if (!result || !result->isSuccess()) {
    handler(nullptr,
            result ? result : velmo::ErrorInfo::make(velmo::MBRTManager::CODE_UNINITIALIZED));
    connectivityProgressState = ConnectivityProgressState::error;
    return;
  }
  LogManager::addLog(
      "", "Connectivity: Scan error:" + result->toString() + " for device serialID - " + serialID);
}

// Connects for a transfer and passes on only the error, together with the scan data and a detached
// device copy. The settings and serial number matter for pairing alone and are dropped.
void ConnectivityManager::connectDeviceForTransfer(const std::shared_ptr<ScanData>& scanData,
                                                   bool registration,
                                                   const ConnectedDevice& device) {
  std::weak_ptr<ConnectivityManager> weak = weak_from_this();
  ConnectedDevice copy(device.detachedCopy());
  connect(scanData, registration,
          [weak, scanData, copy](const platform::Dictionary&, std::optional<std::string>,
                                 ErrorInfoPtr error) {
            if (auto self = weak.lock())
              self->onTransferSessionEnded(error, scanData, copy);
          });
}

}  // namespace vantaline
