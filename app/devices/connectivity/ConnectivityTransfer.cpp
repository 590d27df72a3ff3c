// ConnectivityManager: the transfer session of one registered device (find, connect, product
// index, settings, readings, save, resume, write-back, report) and the transfer result
// dictionaries.
#include "analytics/WQAnalytics.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/AutomationDataTransfer.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchWorkItem.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettingsManager.h"
#include "sync/VitalDataManager.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace connectivitytransfer {

using ResumeList = std::vector<std::shared_ptr<velmo::MBRTResume>>;

// A missing error reads as "nil", so the text can be logged or compared without a null check
// first. In sessionFailureCode "nil" matches neither known text and ends as the general failure
// code.
std::string errorText(const std::shared_ptr<velmo::ErrorInfo>& error) {
  return error ? error->toString() : "nil";
}

// A null error counts as success, just like one whose isSuccess() is true. When this returns true
// the pointer is therefore set, and the failure branches below rely on that when they call
// error->toString() with no further check.
bool isFailure(const std::shared_ptr<velmo::ErrorInfo>& error) {
  return error && !error->isSuccess();
}

// The code handed to transfer delegates for a failed session.
int64_t sessionFailureCode(const std::shared_ptr<velmo::ErrorInfo>& error) {
  // The comparison is on the whole printed text, digits and leading zeros included.
  // "0x0000000200000016" gives kDevicePairingRemovedCode, "0x0000000200000008" gives
  // kRegistrationRefusedCode, and every other text, "nil" among them, gives kSessionFailedCode.
  const std::string text = errorText(error);
  if (text == "0x0000000200000016")
    return ConnectivityManager::kDevicePairingRemovedCode;
  if (text == "0x0000000200000008")
    return ConnectivityManager::kRegistrationRefusedCode;
  return ConnectivityManager::kSessionFailedCode;
}

// The app's own bundle identifier is the error domain, so the code is to be read as one of the
// app's codes and not as a code of the device library.
platform::Error appError(int64_t code) {
  return platform::Error(platform::Bundle::main().bundleIdentifier(), code);
}

// The device-setting dictionary from which the library builds a resume for the device's user:
// item "1011" holding the user's last stored sequence number (none when there is none or it is 0).
platform::Dictionary sequenceSetting(const ConnectedDevice& device) {
  // For user 2 with a last number of 57 the result is {"2": {"1011": {"data": "57", "exponent":
  // "0", "unit": "0"}}}. With no number, or with 0, it is {"2": {}}: the user's section stays,
  // only the item is left out.
  const int64_t user = device.userNumberInDevice();
  platform::Dictionary userSection;
  std::optional<int64_t> last;
  // The loop does not stop at the first match: if the list holds several entries for this user,
  // the last one in list order counts, not the highest.
  for (const SequenceNumber& number : device.sequenceNumbers())
    if (number.user == user)
      last = number.value;
  if (last && *last != 0)
    userSection.set("1011", platform::Dictionary{
                                {"data", std::to_string(*last)}, {"exponent", "0"}, {"unit", "0"}});
  return platform::Dictionary{{std::to_string(user), platform::Value(std::move(userSection))}};
}

}  // namespace connectivitytransfer

namespace ct = connectivitytransfer;

// --- Starting a session ---

void ConnectivityManager::loadResume(const ConnectedDevice& device) {
  // A resume stored with the device wins over one built from sequence numbers. Callers that want
  // the built one pass a detached copy whose resume they have set to "", which skips this branch.
  if (!device.resume().empty()) {
    connectedDeviceResume = device.resume();
    return;
  }
  // A device whose local name has no model in the catalogue keeps this empty setting, so the
  // library builds the resume without a sequence number.
  platform::Dictionary setting;
  if (ConnectedDeviceManager::shared().pairDeviceModel(device.deviceLocalName()))
    setting = ct::sequenceSetting(device);
  // The selected user goes into the resume here, so connectedMBRTDeviceSelectedUser must be set
  // before this method is called. Both startManualTransfer and getVitalData assign it first.
  auto resume = velmo::MBRTResume::initWithDeviceSetting(platform::Value(setting),
                                                         connectedMBRTDeviceSelectedUser);
  // The call can fail, or succeed with a null pointer; both leave an empty string.
  // startManualTransfer takes the empty string to mean that there is no resume to pass to the
  // scan.
  connectedDeviceResume = resume && *resume ? (*resume)->toString() : "";
  LogManager::addLog("", "Resume received from library for device " + device.name() + ": " +
                             connectedDeviceResume);
}

// Sets up the state of a session and queues its start; nothing is connected yet when it returns.
// The later steps take the device, the user and the resume from the members filled here, and the
// isManualSync flag makes handleDeviceSetting go straight on to the readings.
void ConnectivityManager::startManualTransfer(const ConnectedDevice& device) {
  isManualSync = true;
  const bool isWatch = ConnectedDeviceManager::shared().isKorvaneWatchDevice(device);
  // When a device object is at hand without its scan data, a minimal record is made from it,
  // because the later steps look up the local name through connectedMBRTDeviceInfo.
  if (!connectedMBRTDeviceInfo && connectedMBRTDevice) {
    auto info = std::make_shared<ScanData>();
    info->mbrtDevice = connectedMBRTDevice;
    info->localName = device.deviceLocalName();
    connectedMBRTDeviceInfo = info;
  }
  // The session works on a detached copy. The closures below capture it by value, so they do not
  // depend on the caller's object still being there when they run.
  ConnectedDevice copy(device.detachedCopy());
  currentConnectedDevice = copy;
  isCurrentConnectedDeviceisPPW = copy.deviceSeries() == "ppw";
  // This has to come before loadResume, which builds the resume for the selected user.
  connectedMBRTDeviceSelectedUser = static_cast<int32_t>(copy.userNumberInDevice());
  loadResume(copy);
  ct::ResumeList resumes;
  // The list stays empty for a watch, for a read of all data and when no resume text is there. The
  // scan then starts without any resume.
  if (!isWatch && !readAllData && !connectedDeviceResume.empty()) {
    auto resume = velmo::MBRTResume::initWithInfo(connectedDeviceResume);
    if (!resume) {
      // A stored resume the library refuses gives way to the one built from sequence numbers.
      LogManager::addLog("", "Stored resume refused for device " + copy.name() + ": " +
                                 resume.error().description());
      // Only this local copy loses its resume. currentConnectedDevice still carries the refused
      // text, which is why getVitalData goes through the same fallback again.
      ConnectedDevice withoutResume(copy.detachedCopy());
      withoutResume.setResume("");
      loadResume(withoutResume);
      resume = velmo::MBRTResume::initWithInfo(connectedDeviceResume);
    }
    // Two checks in one: the library accepted the text, and the pointer it returned is set. A null
    // entry would otherwise reach the scan.
    if (resume && *resume)
      resumes.push_back(*resume);
  }
  LogManager::addLog(
      "", "Start Transfer for " + copy.name() + " with Resume Info - " + connectedDeviceResume);
  // The results per device are emptied before the session is queued, so an entry found later comes
  // from this session or a later one and not from an earlier one.
  errorInOperations.clear();
  dataInOperations.clear();
  ppwAlertAnnounced.clear();
  connectivityProgressState = ConnectivityProgressState::running;
  // The start passes through the pair queue and then returns to the main thread, where
  // continueTransfer and the other steps work on the members.
  onPairQueue([copy, isWatch, resumes](ConnectivityManager& self) {
    LogManager::addLog("", "Data Transfer Operation Executing");
    self.onMain([copy, isWatch, resumes](ConnectivityManager& me) {
      me.continueTransfer(copy, isWatch, resumes);
    });
  });
}

// Picks the way to the device. A watch the library can retrieve by serial ID is handled by its
// present connection state; every other device, and a watch that cannot be retrieved, is looked
// for with a reconnect scan.
void ConnectivityManager::continueTransfer(const ConnectedDevice& device,
                                           bool isKorvaneWatch,
                                           const ct::ResumeList& resumes) {
  LogManager::addLog(
      "", "Continue transfer for " + device.name() + " with SerialID - " + device.serialId());
  if (isKorvaneWatch) {
    if (auto retrieved = velmo::MBRTManager::retrieve(device.serialId())) {
      connectedMBRTDevice = retrieved;
      // Scan data already present is kept and only its local name is renewed below. The category
      // and model are filled in just for a record created here, since no scan has supplied them.
      if (!connectedMBRTDeviceInfo) {
        auto info = std::make_shared<ScanData>();
        info->mbrtDevice = retrieved;
        info->categoryID = 1;
        info->modelID = 1;
        connectedMBRTDeviceInfo = info;
      }
      connectedMBRTDeviceInfo->localName = device.deviceLocalName();
      // The next step gets its own copy of the scan data, so changes made to the member in the
      // meantime do not reach a connection attempt under way.
      auto copy = std::make_shared<ScanData>(*connectedMBRTDeviceInfo);
      switch (retrieved->getDeviceState()) {
        case velmo::MBRTConnectionState::CONNECT:
        // An unknown state takes the same way as a connected one. prepareAndConnect looks at the
        // state itself and opens a connection unless it finds CONNECT.
        case velmo::MBRTConnectionState::UNKNOWN:
          prepareAndConnect(device, copy);
          return;
        case velmo::MBRTConnectionState::DISCONNECT:
          // The shared instance leaves a disconnected watch to the watch's automatic transfer,
          // unless its own transfer queue was asked for the watch: then it reconnects the watch
          // as any other instance does.
          if (isSharedInstance() && !queuedSessionRunning_) {
            transferSessionFinished();
            return;
          }
          // If the last state noted was also disconnected, the retrieved device is connected
          // directly; after any other state it is searched for with a scan first.
          if (previousBluetoothStateZKM == velmo::MBRTConnectionState::DISCONNECT)
            prepareAndConnect(device, copy);
          else
            startReconnectScan(device, resumes, true);
          return;
        // Covers the states in between, such as CONNECTING and DISCONNECTING. They end the session
        // at once here, whereas a device found by the scan is given time in
        // recheckConnectingState.
        default:
          transferSessionFinished();
          return;
      }
    }
  }
  startReconnectScan(device, resumes, isKorvaneWatch);
}

void ConnectivityManager::startReconnectScan(const ConnectedDevice& device,
                                             const ct::ResumeList& resumes,
                                             bool isKorvaneWatch) {
  // With automatic connection the serial ID must be on the monitoring list. The search beforehand
  // keeps a repeated session from asking for the same device twice.
  if (isAutoConnect) {
    auto list = getMonitoringList();
    if (std::find(list.begin(), list.end(), device.serialId()) == list.end())
      startMonitoring(device.serialId());
  }
  // The timeout is 0 with automatic connection and 60 without. The watch branch comes last and
  // overrides both, so a watch gets 120 even when isAutoConnect is set.
  int64_t timeout = isAutoConnect ? 0 : 60;
  if (isKorvaneWatch) {
    // The watch is scanned for in pair mode. The mode lasts only for the scan:
    // onReconnectScanResult sets it back to transfer, which getProductIndex needs in order to show
    // the syncing status.
    connectivityMode = ConnectionMode::pair;
    timeout = 120;
  }
  startScan(device.serialId(), resumes, timeout, device);
}

// Takes the scan's single answer, puts the mode and state back to a running transfer and stops the
// scan. It then passes the device on to be connected, waits for a connection that is still
// changing, or reports the failure.
void ConnectivityManager::onReconnectScanResult(const std::shared_ptr<ScanData>& scanData,
                                                const ErrorInfoPtr& error,
                                                const ConnectedDevice& device) {
  // The reconnect scan answers once: a later stop of another scan must not run it again (in pair
  // mode the stop hands its error to this handler, which would stop and fail anew, endlessly).
  onScanCompletion.reset();
  transferScanPending_ = false;
  connectivityMode = ConnectionMode::transfer;
  connectivityProgressState = ConnectivityProgressState::running;
  stopScan();
  // From here on the answer to a scan stop is only logged. This also replaces a handler left by
  // stopAutoDataTransfer, which would schedule another transfer.
  onStopScanCompletion = [](ErrorInfoPtr) {
    LogManager::addLog("", "Connectivity: Stop Scan Callback on Start Transfer for device");
  };
  if (ct::isFailure(error)) {
    onMain(
        [error, device](ConnectivityManager& self) { self.onReconnectScanFailure(error, device); });
    stopSyncing(std::nullopt);
    return;
  }
  if (!scanData)
    return;
  // Scan data without a device object counts as unknown rather than busy, so it goes on to
  // prepareAndConnect.
  const int64_t state = scanData->mbrtDevice ? scanData->mbrtDevice->getDeviceState()
                                             : velmo::MBRTConnectionState::UNKNOWN;
  if (state == velmo::MBRTConnectionState::CONNECTING ||
      state == velmo::MBRTConnectionState::DISCONNECTING) {
    // The count of 2 allows two looks, 0.5 s and 1 s after this point, before the session fails.
    recheckConnectingState(scanData, device, 2);
    return;
  }
  onMain(
      [scanData, device](ConnectivityManager& self) { self.prepareAndConnect(device, scanData); });
}

// Waits half a second and looks again. With remaining = 2 a busy device is asked once more with
// remaining = 1; if it is still busy then, validationFailure ends the attempt. As soon as the
// state is settled, connected or not, prepareAndConnect takes over.
void ConnectivityManager::recheckConnectingState(const std::shared_ptr<ScanData>& scanData,
                                                 const ConnectedDevice& device,
                                                 int remaining) {
  std::weak_ptr<ConnectivityManager> weak = weak_from_this();
  // Only a weak reference is held during the wait, so a manager released in the meantime is not
  // kept alive and the check is dropped.
  platform::DispatchQueue::main()->asyncAfter(0.5, [weak, scanData, device, remaining] {
    auto self = weak.lock();
    if (!self)
      return;
    const int64_t state = scanData->mbrtDevice ? scanData->mbrtDevice->getDeviceState()
                                               : velmo::MBRTConnectionState::UNKNOWN;
    const bool busy = state == velmo::MBRTConnectionState::CONNECTING ||
                      state == velmo::MBRTConnectionState::DISCONNECTING;
    if (!busy)
      self->prepareAndConnect(device, scanData);
    else if (remaining > 1)
      self->recheckConnectingState(scanData, device, remaining - 1);
    else
      self->validationFailure();
  });
}

// Last step before the device is spoken to: it confirms that the device is still registered, sets
// the parameters for its model, and then either uses the link that is already up or opens one. It
// may call itself again while a kept connection is busy.
void ConnectivityManager::prepareAndConnect(const ConnectedDevice& device,
                                            const std::shared_ptr<ScanData>& scanData,
                                            int busyRechecks) {
  // The check for a deleted record needs the database. If the database cannot be opened the check
  // is skipped and the transfer goes on.
  if (auto database = platform::db::Database::open(); database && *database) {
    if (!ConnectedDevice::device(device.deviceLocalName(), false, **database)) {
      transferSessionFinished();
      return;  // the record was deleted meanwhile
    }
  }
  // A session starts with the ordinary read. The flag is set only when the second read of a "ppw"
  // device begins, and a leftover true would make storeResume put back an old resume.
  isPPWDataReceived = false;
  // Without a model there are no parameters to set, and the code goes straight to connecting.
  auto model = ConnectedDeviceManager::shared().pairDeviceModel(device.deviceLocalName());
  if (model) {
    setConnectedDeviceInfo(scanData);
    ErrorInfoPtr result = setDeviceParameter(model->identifier, model->category);
    // Each retry passes on one less, so a value of 3 allows three more attempts a second apart. At
    // 0 the same refusal falls through to the failure branch below, which keeps the retries from
    // going on for ever.
    if (ct::isFailure(result) && busyRechecks > 0 && isBusyKeptConnection(result)) {
      // The kept connection still answers the last session's request (a watch's notification
      // table follows its settings): the transfer starts once the session takes requests again.
      LogManager::addLog("", "Connection busy on Start Transfer, asked again in 1 s");
      std::weak_ptr<ConnectivityManager> weak = weak_from_this();
      platform::DispatchQueue::main()->asyncAfter(1.0, [weak, device, scanData, busyRechecks] {
        if (auto self = weak.lock())
          self->prepareAndConnect(device, scanData, busyRechecks - 1);
      });
      return;
    }
    if (ct::isFailure(result)) {
      LogManager::addLog("", "Set Parameter Error on Start Transfer - " + result->toString());
      // A device that refuses its parameters cannot transfer: the session ends as a failure.
      onTransferSessionEnded(result, scanData, device);
      return;
    }
    // With the link already up no connection is made, and the chain of requests starts directly
    // with the product index.
    if (connectedMBRTDevice &&
        connectedMBRTDevice->getDeviceState() == velmo::MBRTConnectionState::CONNECT) {
      if (auto delegate = transferDelegate.lock())
        delegate->onTransferSuccess();
      getProductIndex();
      return;
    }
  }
  connectDeviceForTransfer(scanData, false, device);
}

// --- Session steps ---

bool ConnectivityManager::isBusyKeptConnection(const ErrorInfoPtr& refusal) const {
  // Both parts are needed: the code says that the request was refused for now, and the live link
  // says that waiting can help. The same code without a connection is treated as an ordinary
  // failure.
  return refusal && refusal->errorCode() == kSessionRefusedNowCode && deviceIsConnected();
}

// A missing device object counts as not connected. A true result therefore also means that
// connectedMBRTDevice may be dereferenced, which the request methods do right after asking.
bool ConnectivityManager::deviceIsConnected() const {
  return connectedMBRTDevice &&
         connectedMBRTDevice->getDeviceState() == velmo::MBRTConnectionState::CONNECT;
}

// Ends a session whose preconditions are not met. The reported code is kDeviceNotConnectedCode in
// every case, also when getVitalData comes here because it has no usable resume.
void ConnectivityManager::validationFailure() {
  connectivityProgressState = ConnectivityProgressState::error;
  WQAnalytics::shared().trackEvent("ZKM_API_VALIDATION_FAILED", {});
  completeConnect(platform::Dictionary(), std::nullopt,
                  velmo::ErrorInfo::make(kDeviceNotConnectedCode));
}

// First request of the chain: product index, settings, readings. The return value only tells
// whether the request was accepted; the answer arrives later in onGetProductIndex, as the manager
// passes itself as the listener. Only a refusal is therefore completed here.
void ConnectivityManager::getProductIndex() {
  if (!deviceIsConnected()) {
    validationFailure();
    return;
  }
  // The status is set on the shared instance, even when another instance runs this session.
  // Pairing leaves it alone.
  if (connectivityMode != ConnectionMode::pair)
    shared().setIsSyncingStatus(true);
  LogManager::addLog("", "Connectivity: Get Product Index");
  ErrorInfoPtr result = connectedMBRTDevice->getProductIndex(shared_from_this());
  if (ct::isFailure(result)) {
    connectivityProgressState = ConnectivityProgressState::error;
    completeConnect(platform::Dictionary(), std::nullopt, result);
  }
}

// The callback does no work of its own. It copies its arguments and moves to the main thread, so
// the session's members are touched there; the other library callbacks below do the same.
void ConnectivityManager::onGetProductIndex(const std::string& serialId, ErrorInfoPtr errorStatus) {
  onMain([serialId, errorStatus](ConnectivityManager& self) {
    self.handleProductIndex(serialId, errorStatus);
  });
}

void ConnectivityManager::handleProductIndex(const std::string& serialId,
                                             const ErrorInfoPtr& error) {
  if (ct::isFailure(error)) {
    LogManager::addLog("", "Connectivity: OnGetProductIndex Callback with serialID - " +
                               (serialId.empty() ? std::string("nil") : serialId) +
                               " and Error - " + error->toString());
    connectivityProgressState = ConnectivityProgressState::error;
    completeConnect(platform::Dictionary(), std::nullopt, error);
    return;
  }
  if (serialId.empty()) {
    // The later steps need the serial ID: a product index without one fails the session.
    LogManager::addLog("", "Connectivity: OnGetProductIndex Callback with serialID - nil");
    connectivityProgressState = ConnectivityProgressState::error;
    completeConnect(platform::Dictionary(), std::nullopt,
                    velmo::ErrorInfo::make(kSessionFailedCode));
    return;
  }
  LogManager::addLog(
      "", "Connectivity: Received OnGetProductIndex Callback with serialID - " + serialId);
  // Kept before the next request because later steps read it: the failure counter, the device
  // information for saving and the pairing information stored with the resume are all tied to this
  // serial ID.
  connectedMBRTDeviceSerialID = serialId;
  getDeviceSetting();
}

// Works like getProductIndex: a lost link or a refused request ends the session here, an accepted
// one is continued in handleDeviceSetting.
void ConnectivityManager::getDeviceSetting() {
  if (!deviceIsConnected()) {
    validationFailure();
    return;
  }
  LogManager::addLog("", "Connectivity: Get Device Settings with userIds:nil");
  ErrorInfoPtr result = connectedMBRTDevice->getDeviceSetting(shared_from_this());
  if (ct::isFailure(result)) {
    connectivityProgressState = ConnectivityProgressState::error;
    completeConnect(platform::Dictionary(), std::nullopt, result);
  }
}

void ConnectivityManager::onGetDeviceSetting(const platform::Dictionary& deviceSetting,
                                             ErrorInfoPtr errorStatus) {
  onMain([deviceSetting, errorStatus](ConnectivityManager& self) {
    self.handleDeviceSetting(deviceSetting, errorStatus);
  });
}

// Decides who the readings are fetched for. A manual sync already knows its user; a device with
// fewer than two users is read as user 1; with two or more users nothing is read here, and the
// settings and serial ID go to completeConnect instead.
void ConnectivityManager::handleDeviceSetting(const platform::Dictionary& settings,
                                              const ErrorInfoPtr& error) {
  if (ct::isFailure(error)) {
    LogManager::addLog(
        "", "Connectivity: OnGetDeviceSetting Callback with Error - " + error->toString());
    connectivityProgressState = ConnectivityProgressState::error;
    completeConnect(platform::Dictionary(), std::nullopt, error);
    return;
  }
  if (isManualSync) {
    getVitalData(connectedMBRTDeviceSelectedUser, false);
    return;
  }
  if (!connectedMBRTDeviceInfo)
    return;
  auto model = ConnectedDeviceManager::shared().pairDeviceModel(connectedMBRTDeviceInfo->localName);
  if (!model)
    return;
  if (model->noOfUsers < 2) {
    getVitalData(1, false);
    return;
  }
  completeConnect(settings, connectedMBRTDeviceSerialID, error);
}

// Requests the readings of one user. The flags say which readings are wanted and the resume says
// where to continue. isPPWReread marks the second read of a "ppw" device, which is started from
// onTransferSessionEnded.
void ConnectivityManager::getVitalData(int32_t user, bool isPPWReread) {
  connectivityProgressState = ConnectivityProgressState::running;
  connectedMBRTDeviceSelectedUser = user;
  LogManager::addLog(
      "",
      std::string("Connectivity: Status for isManualSync:") + (isManualSync ? "true" : "false") +
          ", readAllData:" + (readAllData ? "true" : "false") + ", user:" + std::to_string(user) +
          " for device: " + currentConnectedDevice.name() + " with state: " +
          std::to_string(connectedMBRTDevice ? connectedMBRTDevice->getDeviceState() : 0));
  // readAllData is tested first, so it wins when both flags are set: the target is ALL, not
  // UNSENT. With neither flag the target stays NONE.
  int64_t target = velmo::MBRT_VITALDATA_TARGET_NONE;
  if (readAllData)
    target = velmo::MBRT_VITALDATA_TARGET_ALL;
  else if (isManualSync)
    target = velmo::MBRT_VITALDATA_TARGET_UNSENT;
  // The request takes one number, made by adding one value each for order, priority, transfer
  // opportunity and target.
  const int64_t flags = velmo::MBRT_VITALDATA_ORDER_FROM_OLD + velmo::MBRT_VITALDATA_PRIORITY_NONE +
                        velmo::MBRT_VITALDATA_EQUAL_TRANSFER_OPPORTUNITY_NONE + target;
  // Starting point for all cases. It remains in use for a read of all data and for a session that
  // is not a manual sync, which do not continue from a stored position.
  platform::Result<std::shared_ptr<velmo::MBRTResume>> resume =
      velmo::MBRTResume::initWithUserId(user);
  if (isManualSync && !readAllData) {
    // The second read uses user 0 and does not call loadResume, so connectedDeviceResume keeps the
    // position of the first read.
    if (isPPWReread) {
      resume = velmo::MBRTResume::initWithUserId(0);
    } else {
      // The resume is loaded again from the session's device instead of reusing the list made for
      // the scan. There are three tries in order: the stored text, one built from sequence
      // numbers, and finally a plain resume for the user.
      loadResume(currentConnectedDevice);
      resume = velmo::MBRTResume::initWithInfo(connectedDeviceResume);
      if (!resume) {
        // A stored resume the library refuses gives way to the one built from sequence numbers.
        ConnectedDevice withoutResume(currentConnectedDevice.detachedCopy());
        withoutResume.setResume("");
        loadResume(withoutResume);
        resume = velmo::MBRTResume::initWithInfo(connectedDeviceResume);
      }
      if (!resume)
        resume = velmo::MBRTResume::initWithUserId(user);
    }
  }
  // The resume is dereferenced in the request below, so a failed result must be caught here
  // together with a lost link.
  if (!deviceIsConnected() || !resume) {
    validationFailure();
    return;
  }
  ErrorInfoPtr result = connectedMBRTDevice->getVitalData(flags, *resume, shared_from_this());
  if (ct::isFailure(result)) {
    LogManager::addLog("", "Connectivity: Get Vital Data for device " +
                               currentConnectedDevice.name() + " with error - " +
                               result->toString());
    connectivityProgressState = ConnectivityProgressState::error;
    completeConnect(platform::Dictionary(), std::nullopt, result);
  }
}

// The resume and the counts that come with a batch are not used. The position to store is taken
// from the list delivered when the read completes.
void ConnectivityManager::onGetVitalData(const platform::Dictionary& vitalData,
                                         std::shared_ptr<velmo::MBRTResume> /*resumeInfo*/,
                                         int64_t /*totalDataNum*/,
                                         int64_t /*readDataNum*/,
                                         ErrorInfoPtr errorInfo) {
  onMain([vitalData, errorInfo](ConnectivityManager& self) {
    self.handleVitalData(vitalData, errorInfo);
  });
}

void ConnectivityManager::handleVitalData(const platform::Dictionary& batch,
                                          const ErrorInfoPtr& error) {
  if (ct::isFailure(error)) {
    LogManager::addLog(
        "", "Connectivity: Received OnGetVitalData Callback with Error - " + error->toString());
    connectivityProgressState = ConnectivityProgressState::error;
    completeConnect(platform::Dictionary(), std::nullopt, error);
    return;
  }
  LogManager::addLog("", "Connectivity: Received OnGetVitalData Callback");
  // The parser's answer replaces the dictionary with every batch, so earlier readings remain only
  // as far as the parser returns them. Nothing is stored yet; that happens once the read is
  // complete. The last argument is true only for a "ppw" device with modifyBPDataForPPW set.
  vitalDataDict = vitalDataParser().parseVitalData(
      batch, isPPWDataReceived, isCurrentConnectedDeviceisPPW && modifyBPDataForPPW);
}

void ConnectivityManager::onGetVitalDataCompleted(const ct::ResumeList& resumeInfos,
                                                  const platform::Dictionary& deviceSetting,
                                                  bool isKeptConnected,
                                                  ErrorInfoPtr errorInfo) {
  onMain([resumeInfos, deviceSetting, isKeptConnected, errorInfo](ConnectivityManager& self) {
    self.handleVitalDataCompleted(resumeInfos, deviceSetting, isKeptConnected, errorInfo);
  });
}

// Closes the read by saving first and judging afterwards: readings that arrived before an error
// are still handed to the database, and the error travels along to afterVitalDataSaved.
void ConnectivityManager::handleVitalDataCompleted(const ct::ResumeList& resumes,
                                                   const platform::Dictionary& settings,
                                                   bool isKeptConnected,
                                                   const ErrorInfoPtr& error) {
  // This comes before any look at the error, so reaching the end of the read is enough to clear
  // the counter.
  AutomationDataTransfer::resetFailureCounter(connectedMBRTDeviceSerialID);
  // After the second read the data to save comes from the parser's collected pulse-wave data and
  // not from the last batch.
  if (isPPWDataReceived)
    vitalDataDict = vitalDataParser().appendPPWData();
  std::weak_ptr<ConnectivityManager> weak = weak_from_this();
  saveVitalData(vitalDataDict, [weak, resumes, settings, isKeptConnected, error](bool saved) {
    // The end of the read is announced once its readings are stored: the upload it starts then
    // carries them, also for a device that keeps the connection (no disconnection follows).
    platform::NotificationCenter::defaultCenter().post("dataTransferStopAction");
    if (auto self = weak.lock())
      self->afterVitalDataSaved(resumes, settings, isKeptConnected, error, saved);
  });
}

// Decides how the session goes on once saving has answered. A read error is looked at before a
// failed save, so with both the read error is reported. Only after these two checks is the new
// resume stored and the device written to.
void ConnectivityManager::afterVitalDataSaved(const ct::ResumeList& resumes,
                                              const platform::Dictionary& settings,
                                              bool isKeptConnected,
                                              const ErrorInfoPtr& readError,
                                              bool saved) {
  if (ct::isFailure(readError)) {
    LogManager::addLog("", "Connectivity: Received OnGetVitalDataCompleted callback with error - " +
                               readError->toString());
    connectivityProgressState = ConnectivityProgressState::error;
    completeConnect(platform::Dictionary(), std::nullopt, readError);
    return;
  }
  if (!saved) {
    // The readings are not stored: the device keeps its resume and the session fails.
    LogManager::addLog("", "Connectivity: Saving the transferred readings failed");
    // Nothing is written back: the link is ended so the device is free for the next transfer.
    if (connectedMBRTDevice)
      connectedMBRTDevice->connectCancel();
    connectivityProgressState = ConnectivityProgressState::error;
    completeConnect(platform::Dictionary(), std::nullopt,
                    velmo::ErrorInfo::make(kSessionFailedCode));
    return;
  }
  connectivityProgressState = ConnectivityProgressState::running;
  LogManager::addLog(
      "", "Connectivity: Received onGetVitalDataCompleted callback - Local name: " +
              (connectedMBRTDeviceInfo ? connectedMBRTDeviceInfo->localName : std::string("nil")));
  // Without scan data there is no local name under which to store a resume or settings. The
  // session completes with its serial ID and a null error, which counts as success.
  if (!connectedMBRTDeviceInfo) {
    completeConnect(platform::Dictionary(), connectedMBRTDeviceSerialID, nullptr);
    return;
  }
  const std::string localName = connectedMBRTDeviceInfo->localName;
  // The order matters: the resume moves the position past the readings just read, so it may be
  // stored only after they are saved. Stored earlier, a failed save would make the next transfer
  // skip them. The copy keeps storeResume's change out of the session's own scan data.
  storeResume(std::make_shared<ScanData>(*connectedMBRTDeviceInfo), resumes, settings);
  // With automatic connection and a link that was not kept, nothing can be written back. The
  // session ends here, and stopAutoDataTransfer prepares the next round.
  if (!isKeptConnected && isAutoConnect) {
    LogManager::addLog("", "ConnectivityMananger: Finish auto data transfer");
    stopAutoDataTransfer();
    transferSessionFinished();
    return;
  }
  // These devices get no settings written back; their session completes right after the resume is
  // stored.
  if (ConnectedDeviceManager::shared().isGroupSixSubgroupTwoDevice(localName)) {
    completeConnect(platform::Dictionary(), connectedMBRTDeviceSerialID, nullptr);
    return;
  }
  // The remaining devices get their updated settings, so the session is not completed here but
  // goes on with setDeviceSetting.
  platform::Dictionary updated = updatedDeviceSettings(settings);
  if (auto database = platform::db::Database::open(); database && *database)
    if (auto record = ConnectedDevice::activeDevice(localName, false, **database))
      WQAnalytics::shared().trackEvent("DEVICE_UPDATE_DATA",
                                       WQAnalytics::deviceProperties(&*record));
  LogManager::addLog("", "setDeviceSetting for " + localName);
  setDeviceSetting(updated);
}

// Stores the readings and calls done with whether that worked. Clearing the buffers and noting the
// result happen in finish, which all paths share and which runs before done. If the manager is
// gone by then, done is not called.
void ConnectivityManager::saveVitalData(const platform::Dictionary& data,
                                        std::function<void(bool)> done) {
  LogManager::addLog("", "Save vital data");
  // Describes this save alone; it stays {false, 0} when there is nothing to save or the save
  // fails.
  dataAvailable = {false, 0};
  // Taken before the save starts, so the result is booked under the device the readings came from,
  // even if the scan data changes while the database works.
  const platform::Dictionary info = deviceInformation();
  std::weak_ptr<ConnectivityManager> weak = weak_from_this();
  // Whether pulse-wave data was present is worked out now, because data is a reference that may no
  // longer be valid when the save answers.
  auto finish = [weak, info, hadPulseWave = data.contains(VELMOVitalDataPPWKey), done](bool saved) {
    auto self = weak.lock();
    if (!self)
      return;
    VitalDataParser& parser = self->vitalDataParser();
    // The pulse-wave buffers are emptied only after a save that contained them. An ordinary save
    // leaves them for the second read.
    if (hadPulseWave) {
      parser.vitalDataDict = platform::Dictionary();
      parser.ppwDataList.clear();
    }
    self->vitalDataDict = platform::Dictionary();
    parser.resetAfterSave();
    // A session of a pulse-wave monitor saves twice (readings, then the pulse-wave series): the
    // entry says whether the session stored new data, so the second save cannot clear the first's.
    if (const platform::Value* name = info.find("VELMODeviceInformationLocalNameKey"))
      if (name->isString()) {
        // Indexing creates the entry as false when it is missing, so a device that delivered
        // nothing new is listed too. Example: the first save stores new data and gives true, the
        // second finds nothing new, and the entry stays true.
        bool& delivered = self->dataInOperations[*name->asString()];
        delivered = delivered || self->dataAvailable.first;
      }
    done(saved);
  };
  // Nothing to store counts as a successful save, so the session goes on to the resume and the
  // write-back.
  if (data.empty()) {
    finish(true);
    return;
  }
  const int64_t category = categoryCode(data);
  VitalDataManager::shared().saveTransferredData(
      data, info, readAllData, [weak, category, finish](platform::Result<bool> answer) {
        // The value must be set before finish runs, because finish reads dataAvailable to fill
        // dataInOperations. The answer's value becomes the first part of the pair.
        if (auto self = weak.lock(); self && answer)
          self->dataAvailable = {*answer, category};
        // Success means that the save answered without an error. An answer of false is still a
        // success here; it only leaves dataAvailable without new data.
        finish(answer.has_value());
      });
}

// Writes the position reached and the pairing information to the registered device. Watches are
// left out altogether.
void ConnectivityManager::storeResume(const std::shared_ptr<ScanData>& copy,
                                      const ct::ResumeList& resumes,
                                      const platform::Dictionary& settings) {
  if (ConnectedDevice::isKorvaneWatch(copy->localName))
    return;
  // Later entries overwrite earlier ones, so the last resume that is not null is kept. If there is
  // none, the copy keeps the resume it came with.
  for (const auto& resume : resumes)
    if (resume)
      copy->resume = resume->toString();
  // Two reads share one stored position. The first read saves its resume, say A, in
  // resumeBackupPPW. The second read runs for user 0 and would bring a resume B of its own; A is
  // put back instead, so the next session continues after the ordinary readings.
  if (isPPWDataReceived) {
    copy->resume = resumeBackupPPW;
    connectedDeviceResume = resumeBackupPPW;
  } else {
    resumeBackupPPW = copy->resume;
  }
  // Checked only after the backup is updated, so a read without settings still hands its position
  // to the second read, although the record is not changed.
  if (settings.empty())
    return;
  platform::Dictionary info = devicePairingInfo(settings, connectedMBRTDeviceSerialID, copy);
  ConnectedDeviceManager::shared().updateDevice(copy->localName, info);
}

// --- The end of a session ---

void ConnectivityManager::onTransferSessionEnded(const ErrorInfoPtr& error,
                                                 const std::shared_ptr<ScanData>& scanData,
                                                 const ConnectedDevice& device) {
  // A failure is noted under the device's local name, reported and ends the session. On success
  // the method may run twice for a "ppw" device: the first time it starts the second read, the
  // second time it finishes.
  if (ct::isFailure(error)) {
    // The name from the scan is preferred, with the device's own as a fallback; an empty name
    // makes no entry in errorInOperations.
    std::string localName = scanData ? scanData->localName : "";
    if (localName.empty())
      localName = device.deviceLocalName();
    if (!localName.empty())
      errorInOperations[localName] = error;
    LogManager::addLog("", "Start Transfer connectWithDeviceZKM error for device " + device.name() +
                               ": " + error->toString());
    const platform::Error failure = ct::appError(ct::sessionFailureCode(error));
    WQAnalytics::shared().trackEvent("DEVICE_TRANSFER_DATA_FAILED",
                                     WQAnalytics::deviceProperties(&device));
    // The delegate is looked up only when this runs on the main thread. It gets the failure twice:
    // as the app's error with a mapped code, and as the library's original error.
    onMain([failure, error](ConnectivityManager& self) {
      if (auto delegate = self.transferDelegate.lock()) {
        delegate->onTransferFailureWithError(failure);
        delegate->onTransferFailureForZKMWithError(error);
      }
    });
    stopSyncing(failure);
    transferSessionFinished();
    return;
  }
  if (!connectedMBRTDeviceInfo) {
    transferSessionFinished();
    return;
  }
  LogManager::addLog("", "Start Transfer Connection Success for device " + device.name() + " - ",
                     connectedMBRTDeviceInfo->localName, connectedMBRTDeviceInfo->bdAdress);
  WQAnalytics::shared().trackEvent("DEVICE_TRANSFER_DATA_SUCCESSFUL",
                                   WQAnalytics::deviceProperties(&device));
  AutomationDataTransfer::resetFailureCounter(device.serialId());
  // This is the result of the latest save, so for a "ppw" device the second pass looks at the
  // pulse-wave save and not at the first one.
  if (dataAvailable.first) {
    const int64_t category = dataAvailable.second;
    // In the background, new data of category 0 or 1 schedules a notification. In the foreground
    // only category 1 has an effect: it selects the weight tab. Other categories pass without
    // either.
    if (!services()->isApplicationActive()) {
      if (category == 0 || category == 1)
        services()->scheduleBackgroundTransferNotification(device, category);
    } else if (category == 1) {
      platform::NotificationCenter::defaultCenter().post("dashboardTileSelected",
                                                         platform::Value(int64_t{107}));
      auto defaults = platform::UserDefaults::standard();
      defaults->setObject(platform::Value("weight"), "tabToLoadAfterNotification");
      defaults->synchronize();
    }
  }
  // The flag is set before the read is requested because the steps after it depend on it: the
  // parser, the choice of data to save and the resume. It also stops a third read, since the next
  // pass finds it true and goes to the upload.
  if (device.deviceSeries() == "ppw" && !isPPWDataReceived) {
    LogManager::addLog("", "Connectivity: Call getVitalData for PPW");
    isPPWDataReceived = true;
    getVitalData(connectedMBRTDeviceSelectedUser, true);
    return;
  }
  // True only on the second pass. The flag is cleared first, and then the upload starts, now that
  // the second read is complete.
  if (isPPWDataReceived) {
    isPPWDataReceived = false;
    LogManager::addLog("", "Connectivity: PPW data received upload to cloud");
    services()->uploadPPWData();
  }
  if (auto delegate = transferDelegate.lock())
    delegate->onTransferSuccess();
  transferSessionFinished();
}

// Ends a session whose device was not found. It is called only after a failure check, so the error
// is set and can be printed.
void ConnectivityManager::onReconnectScanFailure(const ErrorInfoPtr& error,
                                                 const ConnectedDevice& device) {
  errorInOperations[device.deviceLocalName()] = error;
  LogManager::addLog("", "Start Transfer startScanReconnectZKM error for device " + device.name() +
                             ":" + error->toString());
  auto delegate = transferDelegate.lock();
  // This one error text starts the migration instead of the app's scan error. The delegate still
  // gets the library's error below in both cases.
  if (error->toString() == "0x0000000000000022")
    migrateCommunicationLibrary(device);
  else if (delegate)
    delegate->onTransferFailureWithError(ct::appError(kReconnectScanFailedCode));
  WQAnalytics::shared().trackEvent("DEVICE_SCAN_FAILED", WQAnalytics::deviceProperties(&device));
  if (delegate)
    delegate->onTransferFailureForZKMWithError(error);
  transferSessionFinished();
}

// Stops the scan and prepares another transfer for the current device. The new one is scheduled
// only from the handler of the stopped scan, so the handler must be in place before stopScan is
// called.
void ConnectivityManager::stopAutoDataTransfer() {
  LogManager::addLog("", "ConnectivityManager: Stop auto data transfer");
  connectivityProgressState = ConnectivityProgressState::running;
  std::weak_ptr<ConnectivityManager> weak = weak_from_this();
  onStopScanCompletion = [weak](ErrorInfoPtr) {
    auto self = weak.lock();
    if (!self)
      return;
    auto item = std::make_shared<platform::DispatchWorkItem>([weak] {
      auto me = weak.lock();
      // Looked at when the delay is over, not when it starts. The state was set to running above;
      // if it still is, or is so again, this attempt is dropped so that it does not start over a
      // running session.
      if (!me || me->connectivityProgressState == ConnectivityProgressState::running)
        return;
      me->connectivityMode = ConnectionMode::transfer;
      WQAnalytics::shared().trackEvent("DEVICE_TRANSFER_DATA",
                                       WQAnalytics::deviceProperties(&me->currentConnectedDevice));
      me->startManualTransfer(me->currentConnectedDevice);
    });
    self->restartTransferLater(item);
  };
  stopScan();
}

// Runs the item on the main queue after 60 seconds. The member keeps hold of the latest item while
// it waits.
void ConnectivityManager::restartTransferLater(std::shared_ptr<platform::DispatchWorkItem> item) {
  connectivityWorkItem_ = item;
  platform::DispatchQueue::main()->asyncAfter(60.0, item);
}

// --- Result dictionaries ---

platform::Dictionary ConnectivityManager::deviceInformation() const {
  // Names the device for the records being saved. The result is empty without scan data or without
  // a model in the catalogue; saveVitalData then finds no local name and makes no entry in
  // dataInOperations.
  const bool emea =
      UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
  if (!connectedMBRTDeviceInfo)
    return {};
  auto model = ConnectedDeviceManager::shared().pairDeviceModel(connectedMBRTDeviceInfo->localName);
  if (!model)
    return {};
  platform::Dictionary info;
  info.set("VELMODeviceInformationLocalNameKey", connectedMBRTDeviceInfo->localName);
  info.set("VELMODeviceInformationUUIDKey", connectedMBRTDeviceInfo->bdAdress);
  info.set("VELMODeviceInformationSerialIdKey", connectedMBRTDeviceSerialID);
  info.set("VELMODeviceInformationCategoryKey",
           platform::Value(connectedMBRTDeviceInfo->categoryID));
  // The shown name depends on the selected region: the model's displayName for an EMEA country,
  // its name elsewhere.
  info.set("VELMODeviceInformationDisplayNameKey", emea ? model->displayName : model->name);
  info.set("VELMODeviceInformationIdentityNameKey", model->identifier);
  info.set("VELMODeviceSeries", model->deviceSeries);
  info.set("VELMODeviceSettingsAvailableUsersKey",
           platform::Value(static_cast<int32_t>(connectedMBRTDeviceSelectedUser)));
  return info;
}

int64_t ConnectivityManager::categoryCode(const platform::Dictionary& vitalData) {
  // The order of the list decides: a dictionary with both blood pressure and weight gives 0, and
  // one with weight and activity gives 1. If none of the four is present the result is 0 as well,
  // so 0 alone does not prove that blood pressure was read.
  for (auto [key, code] : {std::pair{VELMOVitalDataBloodPressureKey, int64_t{0}},
                           std::pair{VELMOVitalDataWeightKey, int64_t{1}},
                           std::pair{VELMOVitalDataActivityKey, int64_t{2}},
                           std::pair{VELMOVitalDataSleepKey, int64_t{4}}})
    if (vitalData.contains(key))
      return code;
  return 0;
}

}  // namespace vantaline
