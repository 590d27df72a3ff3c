// ConnectivityManager's telehealth sessions: the pairing scan for a catalogue model, the transfer
// of a registered telehealth device, and the one report each session makes. The device SDK calls
// every block on the main queue; the SDK calls themselves are barrier items of
// concurrentDevicePairQueue.
#include <cstdlib>

#include "analytics/WQAnalytics.h"
#include "base/units/Util.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/sdk/ZKMDeviceManager.h"
#include "devices/telehealth/TeleHealthConnectedDevice.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UUID.h"
#include "sync/VitalDataManager.h"

namespace vantaline {

// One telehealth session: its record (filled by what the device delivers), the mode it started
// in, and what its report waits for.
struct TelehealthSession {
  TeleHealthConnectedDevice record;
  ConnectionMode mode = ConnectionMode::unknown;
  // Set by the first success or failure, so a second ending of the same session returns early in
  // telehealthResult.
  bool reported = false;
  // Counts saves handed to VitalDataManager and not yet answered; while it is above 0,
  // telehealthSessionEnded holds the ending back.
  int savesPending = 0;
  // Stays true once any save of the session fails. It turns a transfer into a failure, but a
  // pairing can still succeed.
  bool saveFailed = false;
  // The SDK's end, held while a save is still running.
  std::optional<uint64_t> heldReason;
};

namespace telehealthsession {

using sdk::ZKMCompletionReason;

// The process-wide bookkeeping of the running scan and session (main queue only).
struct SharedState {
  std::shared_ptr<platform::Timer> scanTimer;
  // Set just before a timed-out scan is stopped and cleared when telehealthScanEnded has reported
  // it, which is how that method tells a timeout from other endings.
  bool scanTimedOut = false;
  // These two flags belong to the process, not to the session object, so connectTelehealthDevice
  // clears them before each new session.
  bool recordsReceived = false;
  bool currentTimeReceived = false;
  // The scan connected a device; later advertisements are ignored until the next scan.
  bool matched = false;
};

SharedState& shared() {
  static SharedState state;
  return state;
}

// Codes of the errors handed to the delegates. 0 means the scan was started without a model, and 5
// that the stored UUID text could not be parsed.
constexpr int64_t kNoModel = 0;
constexpr int64_t kInvalidIdentifier = 5;
constexpr int64_t kPoweredOff = 6016;
constexpr int64_t kSessionFailed = 6019;
constexpr int64_t kRefused = 6021;
constexpr int64_t kCancelled = 6026;
constexpr int64_t kNotFound = 6029;

// Connection states as the pairing delegate receives them. previousBluetoothStateZKM uses the same
// numbers, but this code stores only 2 and 3 there.
constexpr int64_t kDisconnect = 1;
constexpr int64_t kConnecting = 2;
constexpr int64_t kConnect = 3;
constexpr int64_t kDisconnecting = 4;

platform::Error sessionError(int64_t code) {
  return platform::Error(platform::Bundle::main().bundleIdentifier(), code);
}

// The error of a session that ended before any record arrived; none for the other reasons.
std::optional<int64_t> mappedCode(uint64_t reason) {
  switch (static_cast<ZKMCompletionReason>(reason)) {
    case ZKMCompletionReason::Disconnected:
    case ZKMCompletionReason::FailedToTransfer:
      return kSessionFailed;
    case ZKMCompletionReason::Canceled:
      return kCancelled;
    case ZKMCompletionReason::PoweredOff:
      return kPoweredOff;
    case ZKMCompletionReason::InvalidDeviceIdentifier:
    case ZKMCompletionReason::FailedToConnect:
      return kRefused;
    case ZKMCompletionReason::ConnectionTimedOut:
      return kNotFound;
    default:
      return std::nullopt;
  }
}

// The whole number a group text starts with; 0 without one.
int64_t leadingNumber(const std::string& text) {
  // Parses base 10 and stops at the first character that is no digit: "42 x" gives 42, "x" gives
  // 0.
  return std::strtoll(text.c_str(), nullptr, 10);
}

// The analytics properties of the device of a local name: its telehealth catalogue entry, else
// its ordinary one.
WQAnalytics::PropertyList deviceProperties(const std::string& localName) {
  // The name carries the group in hexadecimal, the catalogue in decimal: "ab_0001002ax" yields
  // 0x002a = 42 and matches a model whose text is "42". A name without groups yields -1 and skips
  // the telehealth catalogue through the check for included >= 0.
  const int32_t included =
      Util::getDeviceGroupIncludedId(ConnectedDevice::lowercasedLocalName(localName));
  auto& registry = ConnectedDeviceManager::shared();
  for (const auto& model : registry.teleHealthDeviceConfigList())
    if (model && included >= 0 &&
        (leadingNumber(model->deviceGroupIncludedGroupIDKey) == included ||
         leadingNumber(model->secondaryDeviceGroupIncludedGroupIDKey) == included))
      return WQAnalytics::teleHealthDeviceProperties(model.get());
  auto model = registry.pairDeviceModel(localName);
  return WQAnalytics::teleHealthDeviceProperties(model.get());
}

// Works with no timer or an expired one too, so both the stop path and the end-of-scan path can
// call it.
void invalidateScanTimer() {
  auto& state = shared();
  if (state.scanTimer && state.scanTimer->isValid())
    state.scanTimer->invalidate();
  state.scanTimer.reset();
}

}  // namespace telehealthsession

namespace ths = telehealthsession;

platform::Dictionary ConnectivityManager::telehealthSessionOptions(ConnectionMode mode) {
  platform::Dictionary options;
  options.set(sdk::ZKMSessionOptionKey::ReadMeasurementRecords, platform::Value(true));
  // A transfer gets a wait time of 10; every other mode, pairing included, gets 60.
  options.set(sdk::ZKMSessionOptionKey::ConnectionWaitTime,
              platform::Value(mode == ConnectionMode::transfer ? 10.0 : 60.0));
  return options;
}

// --- Pairing scan ---

void ConnectivityManager::startTelehealthScan(
    const std::shared_ptr<TeleHealthPairDeviceModel>& deviceModel) {
  auto& state = ths::shared();
  connectivityMode = ConnectionMode::pair;
  // A timeout left over from an earlier scan would make this scan's ending look like a timeout,
  // and a leftover match would make telehealthScanSaw ignore every device.
  state.scanTimedOut = false;
  state.matched = false;
  // Which device of this pairing delivered new readings (the pairing screen reads it).
  dataInOperations.clear();
  // Without a model there is nothing to compare advertisements with: the delegate gets code 0 and
  // is released, and neither timer nor scan starts.
  if (!deviceModel) {
    if (auto delegate = pairDelegateZKMTelehealth.lock())
      delegate->telehealthPairingDidFail(ths::sessionError(ths::kNoModel));
    pairDelegateZKMTelehealth.reset();
    return;
  }
  LogManager::addLog("", "Telehealth Start Scan");
  LogManager::addLog("", "Telehealth Start Scan Timer");
  // A timer that is still running is kept, so starting again after 40 seconds leaves 20 seconds
  // and not a fresh 60.
  if (!state.scanTimer || !state.scanTimer->isValid()) {
    std::weak_ptr<ConnectivityManager> weak = weak_from_this();
    state.scanTimer = platform::Timer::scheduledTimer(60.0, false, [weak](platform::Timer&) {
      if (auto self = weak.lock())
        self->stopScanTimer();
    });
  }
  // Category 1 scans for weight scales; any other value scans for blood pressure monitors.
  const auto category = deviceModel->category == 1 ? sdk::ZKMDeviceCategory::WeightScale
                                                   : sdk::ZKMDeviceCategory::BloodPressureMonitor;
  // The scan blocks hold the manager weakly, so a pending scan does not keep it alive, but hold
  // the model strongly, because telehealthScanSaw dereferences it without a check.
  std::weak_ptr<ConnectivityManager> weak = weak_from_this();
  onPairQueue([weak, deviceModel, category](ConnectivityManager&) {
    sdk::ZKMDeviceManager::sharedManager()->scanForDevicesWithCategory(
        category,
        [weak, deviceModel](const platform::Dictionary& deviceInfo) {
          if (auto self = weak.lock())
            self->telehealthScanSaw(deviceInfo, deviceModel);
        },
        [weak](sdk::ZKMCompletionReason reason) {
          if (auto self = weak.lock())
            self->telehealthScanEnded(static_cast<uint64_t>(reason));
        });
  });
}

// Runs when the 60-second timer fires. The flag has to be set before the stop, since the ending
// that the stop brings about is reported as "not found" (6029) only if telehealthScanEnded finds
// it set.
void ConnectivityManager::stopScanTimer() {
  LogManager::addLog("", "Telehealth Stop Scan Timer");
  ths::shared().scanTimedOut = true;
  stopTelehealthScan();
}

// Shared by the timeout and by a match. The timer dies at once, while stopScan waits its turn on
// the pair queue, so advertisements can still arrive for a moment.
void ConnectivityManager::stopTelehealthScan() {
  LogManager::addLog("", "Telehealth Stop Scan");
  ths::invalidateScanTimer();
  onPairQueue([](ConnectivityManager&) { sdk::ZKMDeviceManager::sharedManager()->stopScan(); });
}

// Filters one advertisement and connects to the first device that fits the model. A rejected
// advertisement changes no state, so the scan simply goes on.
void ConnectivityManager::telehealthScanSaw(
    const platform::Dictionary& deviceInfo,
    const std::shared_ptr<TeleHealthPairDeviceModel>& model) {
  auto& state = ths::shared();
  // Guards against advertisements that arrive between the match and the queued stopScan; without
  // it a second session could start.
  if (state.matched)
    return;
  const platform::Value* advertisement = deviceInfo.find(sdk::ZKMDeviceInfoKey::AdvertisementData);
  if (!advertisement || !advertisement->isDictionary())
    return;
  const platform::Value localName =
      advertisement->asDictionary()->get(sdk::ZKMAdvertisementDataKey::LocalName);
  if (!localName.isString())
    return;
  const int64_t included =
      Util::getDeviceGroupIncludedId(ConnectedDevice::lowercasedLocalName(*localName.asString()));
  // Either the primary or the secondary group number is enough. A name without groups gives -1,
  // which differs from the 0 that a text without a number gives.
  if (included != ths::leadingNumber(model->deviceGroupIncludedGroupIDKey) &&
      included != ths::leadingNumber(model->secondaryDeviceGroupIncludedGroupIDKey))
    return;
  const platform::Value identifier = deviceInfo.get(sdk::ZKMDeviceInfoKey::Identifier);
  auto uuid = identifier.isString() ? platform::UUID::fromString(*identifier.asString())
                                    : std::optional<platform::UUID>();
  // A fitting device without a parsable identifier cannot be connected to, so it is passed over
  // before matched is set and a later advertisement can still win.
  if (!uuid)
    return;
  state.matched = true;
  TeleHealthConnectedDevice device;
  device.deviceLocalName = *localName.asString();
  device.uuid = uuid->uuidString();
  LogManager::addLog("", "Start connecting to Telehealth device", device.deviceLocalName,
                     device.uuid);
  // The stop is queued ahead of the session start, so the pair queue handles them in that order.
  // Stopping also ends the timer, which could otherwise report a timeout during the session.
  stopTelehealthScan();
  connectTelehealthDevice(device);
}

// Reports a scan that ended without a device. Only a timeout and switched-off Bluetooth reach the
// delegate here; after a match the delegate is kept, because the session reports to it.
void ConnectivityManager::telehealthScanEnded(uint64_t reason) {
  auto& state = ths::shared();
  LogManager::addLog("", "scanForDevices - " + std::to_string(reason));
  // After a match stopTelehealthScan has already removed the timer.
  if (!state.matched)
    ths::invalidateScanTimer();
  // Checked before the reason, so a timed-out scan gives 6029 whatever reason the SDK passes.
  // Clearing the flag keeps it from being reported twice.
  if (state.scanTimedOut) {
    state.scanTimedOut = false;
    if (auto delegate = pairDelegateZKMTelehealth.lock())
      delegate->telehealthPairingDidFail(ths::sessionError(ths::kNotFound));
    pairDelegateZKMTelehealth.reset();
    return;
  }
  if (reason == static_cast<uint64_t>(sdk::ZKMCompletionReason::PoweredOff)) {
    if (auto delegate = pairDelegateZKMTelehealth.lock())
      delegate->telehealthPairingDidFail(ths::sessionError(ths::kPoweredOff));
    pairDelegateZKMTelehealth.reset();
  }
}

// --- Sessions ---

void ConnectivityManager::startTelehealthTransfer(const TeleHealthConnectedDevice& device) {
  LogManager::addLog("", "Telehealth Start Transfer", device.deviceLocalName, device.uuid);
  // Must precede the connect call, which copies the mode into the session.
  connectivityMode = ConnectionMode::transfer;
  connectTelehealthDevice(device);
}

// Common start of pairing and transfer sessions. The three SDK blocks share one session object,
// which gathers the data and carries the outcome to telehealthResult.
void ConnectivityManager::connectTelehealthDevice(const TeleHealthConnectedDevice& device) {
  auto& state = ths::shared();
  state.recordsReceived = false;
  state.currentTimeReceived = false;
  // Copied once, so a later change of connectivityMode does not alter how this session is
  // reported.
  const ConnectionMode mode = connectivityMode;
  auto identifier = platform::UUID::fromString(device.uuid);
  // No session exists yet, so the failure goes out through the overload that takes mode and name.
  // It is passed to onMain with its own copy of the name.
  if (!identifier) {
    onMain([mode, name = device.deviceLocalName](ConnectivityManager& self) {
      self.telehealthFailure(mode, name, ths::kInvalidIdentifier);
    });
    return;
  }
  // Set before the SDK reports any state, so a session that ends without one still counts as
  // linked in telehealthResult and gets its specific error code.
  previousBluetoothStateZKM = ths::kConnecting;
  auto session = std::make_shared<TelehealthSession>();
  session->mode = mode;
  session->record.deviceLocalName = device.deviceLocalName;
  session->record.uuid = device.uuid;
  const platform::Dictionary options = telehealthSessionOptions(mode);
  std::weak_ptr<ConnectivityManager> weak = weak_from_this();
  onPairQueue([weak, session, options, id = *identifier](ConnectivityManager&) {
    sdk::ZKMDeviceManager::sharedManager()->startSessionWithDevice(
        id,
        [weak, session](sdk::ZKMDataType type, const platform::Value& value) {
          if (auto self = weak.lock())
            self->telehealthData(session, static_cast<uint64_t>(type), value);
        },
        [weak, session](sdk::ZKMConnectionState state) {
          if (auto self = weak.lock())
            self->telehealthConnectionState(session, static_cast<uint64_t>(state));
        },
        [weak, session](sdk::ZKMCompletionReason reason) {
          if (auto self = weak.lock())
            self->telehealthSessionEnded(session, static_cast<uint64_t>(reason));
        },
        options);
  });
}

void ConnectivityManager::telehealthData(const std::shared_ptr<TelehealthSession>& session,
                                         uint64_t type,
                                         const platform::Value& value) {
  auto& state = ths::shared();
  // Every value is stored, whatever its type; the checks below only decide what else it triggers.
  session->record.store(value, type);
  if (type == static_cast<uint64_t>(sdk::ZKMDataType::CurrentTime)) {
    // A disconnection counts as success only if this was received.
    state.currentTimeReceived = true;
    return;
  }
  if (type != static_cast<uint64_t>(sdk::ZKMDataType::MeasurementRecords))
    return;
  // Set even when the delivery holds no readings, so a disconnection after an empty delivery can
  // still be a success.
  state.recordsReceived = true;
  LogManager::addLog("", "Telehealth Save Vital Data");
  if (session->record.vitalData.empty())
    return;
  // Counted before the call, so the count is right however soon the answer comes.
  ++session->savesPending;
  std::weak_ptr<ConnectivityManager> weak = weak_from_this();
  VitalDataManager::shared().saveTransferredData(
      session->record.vitalData, session->record.deviceInformation(), readAllData,
      [weak, session](platform::Result<bool> saved) {
        // Lowered first, because the check at the end looks for 0. With two saves pending at the
        // session's end, the first answer leaves 1 and the second releases the held reason.
        --session->savesPending;
        if (!saved) {
          session->saveFailed = true;
          LogManager::addLog("", "Telehealth Save Vital Data failed",
                             session->record.deviceLocalName, session->record.uuid);
        }
        auto self = weak.lock();
        // An answer of true marks the device in dataInOperations for pairing only; an answer of
        // false is no failure but leaves the map alone.
        if (self && saved && *saved && session->mode == ConnectionMode::pair)
          self->dataInOperations[session->record.deviceLocalName] = true;
        if (self && session->savesPending == 0 && session->heldReason)
          self->telehealthResult(session, *session->heldReason);
      });
}

void ConnectivityManager::telehealthConnectionState(
    const std::shared_ptr<TelehealthSession>& session,
    uint64_t sdkState) {
  std::string text;
  int64_t recorded = 0;
  switch (static_cast<sdk::ZKMConnectionState>(sdkState)) {
    case sdk::ZKMConnectionState::Disconnected:
      text = "Telehealth - Disconnected";
      recorded = ths::kDisconnect;
      break;
    case sdk::ZKMConnectionState::Connecting:
      text = "Telehealth - Connecting";
      recorded = ths::kConnecting;
      // Only connecting and connected are remembered. If the two disconnect states were stored
      // too, telehealthResult would no longer see the link and would skip the specific error
      // codes.
      previousBluetoothStateZKM = recorded;
      break;
    case sdk::ZKMConnectionState::Connected:
      text = "Telehealth - Connected";
      recorded = ths::kConnect;
      previousBluetoothStateZKM = recorded;
      break;
    case sdk::ZKMConnectionState::Disconnecting:
      text = "Telehealth - Disconnecting";
      recorded = ths::kDisconnecting;
      break;
    default:
      // A state outside these four is neither logged nor passed on.
      return;
  }
  LogManager::addLog("", text, session->record.displayName, session->record.uuid);
  LogManager::addLog("", "Connection State " + std::to_string(recorded));
  onMain([recorded](ConnectivityManager& self) {
    if (auto delegate = self.pairDelegateZKMTelehealth.lock())
      delegate->telehealthConnectionStateDidChange(recorded);
  });
}

void ConnectivityManager::telehealthSessionEnded(const std::shared_ptr<TelehealthSession>& session,
                                                 uint64_t reason) {
  LogManager::addLog("", "Telehealth completion reason: " + std::to_string(reason),
                     session->record.deviceLocalName, session->record.uuid);
  if (session->savesPending > 0) {
    // The report waits for the save's answer.
    session->heldReason = reason;
    return;
  }
  telehealthResult(session, reason);
}

// Decides the session's single outcome. The order matters: mapped errors without records, then
// other endings than a disconnection, then a missing current time, then a failed save, and only
// then success.
void ConnectivityManager::telehealthResult(const std::shared_ptr<TelehealthSession>& session,
                                           uint64_t reason) {
  if (session->reported)
    return;
  auto& state = ths::shared();
  const bool linked =
      previousBluetoothStateZKM == ths::kConnecting || previousBluetoothStateZKM == ths::kConnect;
  if (!state.recordsReceived && linked) {
    // With no records, a connection timeout gives 6029 and a disconnection 6019. Once records have
    // arrived this table is skipped, so a cancellation gives 6019 instead of 6026.
    if (auto code = ths::mappedCode(reason)) {
      telehealthFailure(session, *code);
      return;
    }
  }
  if (reason != static_cast<uint64_t>(sdk::ZKMCompletionReason::Disconnected)) {
    // Endings the table does not map, and any ending but a disconnection after records: the
    // transfer did not complete.
    LogManager::addLog("", "Telehealth error code: " + std::to_string(reason),
                       session->record.deviceLocalName, session->record.uuid);
    telehealthFailure(session, ths::kSessionFailed);
    return;
  }
  const std::string& localName = session->record.deviceLocalName;
  // The device disconnected in the normal way but sent no current time: both modes fail with 6021.
  if (!state.currentTimeReceived) {
    LogManager::addLog("", session->mode == ConnectionMode::pair ? "Telehealth Pair Failure"
                                                                 : "Telehealth Transfer Failure");
    telehealthFailure(session, ths::kRefused);
    return;
  }
  if (session->mode == ConnectionMode::transfer && session->saveFailed) {
    LogManager::addLog("", "Telehealth Transfer Failure");
    telehealthFailure(session, ths::kSessionFailed);
    return;
  }
  session->reported = true;
  if (session->mode == ConnectionMode::pair) {
    WQAnalytics::shared().trackEvent("DEVICE_PAIRING_SUCCESSFUL", ths::deviceProperties(localName));
    LogManager::addLog("", "Telehealth Pair Success");
    auto delegate = pairDelegateZKMTelehealth.lock();
    // Released before the call, so a delegate that the callee sets for a next pairing is not wiped
    // afterwards.
    pairDelegateZKMTelehealth.reset();
    if (delegate)
      delegate->telehealthPairingDidFinish(true, session->record.pairingDeviceInfo());
  } else if (session->mode == ConnectionMode::transfer) {
    LogManager::addLog("", "Telehealth Transfer Success");
    // Copied now, because the notification goes out a second later and isManualSync may have
    // changed by then.
    const bool manual = isManualSync;
    platform::DispatchQueue::main()->asyncAfter(1.0, [manual] {
      platform::NotificationCenter::defaultCenter().post("dataTransferNotifyUserAction",
                                                         platform::Value(manual));
    });
    if (auto delegate = transferDelegate.lock())
      delegate->onTransferSuccess();
    finishTransfer(std::nullopt);
  }
}

void ConnectivityManager::telehealthFailure(const std::shared_ptr<TelehealthSession>& session,
                                            int64_t code) {
  // Marked before reporting, so an ending that arrives during the callbacks is dropped.
  session->reported = true;
  telehealthFailure(session->mode, session->record.deviceLocalName, code);
}

// Also serves failures that have no session. A mode other than pair or transfer reports nothing.
void ConnectivityManager::telehealthFailure(ConnectionMode mode,
                                            const std::string& localName,
                                            int64_t code) {
  const platform::Error error = ths::sessionError(code);
  if (mode == ConnectionMode::pair) {
    WQAnalytics::shared().trackEvent("DEVICE_PAIRING_FAILED", ths::deviceProperties(localName));
    auto delegate = pairDelegateZKMTelehealth.lock();
    pairDelegateZKMTelehealth.reset();
    if (delegate)
      delegate->telehealthPairingDidFail(error);
  } else if (mode == ConnectionMode::transfer) {
    WQAnalytics::shared().trackEvent("DEVICE_TRANSFER_DATA_FAILED",
                                     ths::deviceProperties(localName));
    // Keyed by local name, so a newer failure of the same device replaces the older one.
    errorInOperations[localName] = std::make_shared<velmo::ErrorInfo>(code);
    finishTransfer(error);
    // The transfer delegate is looked up when the block runs, so one that has gone by then is
    // skipped.
    onMain([error](ConnectivityManager& self) {
      if (auto delegate = self.transferDelegate.lock())
        delegate->onTransferFailureWithError(error);
    });
  }
}

}  // namespace vantaline
