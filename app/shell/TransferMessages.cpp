// The base screen's transfer messages, the shell's TransferMessageFlow: the result and
// end-of-transfer entries, their pop-ups and the recovery screen.
#include <algorithm>
#include <charconv>

#include "VelmoCommunicationLib.h"
#include "analytics/WQNotifications.h"
#include "base/NotificationExtensions.h"
#include "base/units/Util.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/mydevices/ConnectedDevicesViewModel.h"
#include "devices/mydevices/DeviceRepairViewModel.h"
#include "devices/pairing/PairingAuthorizationErrorViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/ErrorObject.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "screen/DataTransferDelegate.h"
#include "screen/ScreenFlows.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/SharedConstants.h"
#include "ui/ThemedViewSupport.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace transfermessages {

// Holds an array of local names. stopDataTransferNotificationListener adds a name when an
// automatic transfer loses its pairing, and recoverLostPairing takes it out again.
constexpr const char* kUnmatchedDevicesKey = "pairingUnmatchedErrorDevices";
// Holds a dictionary from local name to bool. showAutoSyncFailedPopUp removes a device's entry
// when it shows that device's pop-up.
constexpr const char* kAutoSyncFailedPopUpKey = "showAutoSyncFailedPopUpForDevices";
constexpr const char* kUnmatchedNotificationSentKey = "pairingUnmatchedNotificationSent";
// These four are compared as whole strings with ErrorInfo::toString(), so the zero padding and the
// "0x" are part of the match.
constexpr const char* kAuthenticationRefused = "0x0000000200000008";
constexpr const char* kRegistrationRefused = "0x0000000200000009";
constexpr const char* kPairingRemoved = "0x0000000200000016";
constexpr const char* kNoPairingInformation = "0x0000000000000022";
// Compared with the errorCode() of a transfer result, whereas the two stop codes below are
// compared with the error object of a stop notification.
constexpr int64_t kAutoSyncGivenUpCode = 6131;
constexpr int64_t kPairingRemovedStopCode = 6128;
constexpr int64_t kAuthenticationStopCode = 6021;
// A stored device with this included group and a device group of 0 has its users shown by entries
// of Utilities::alphabet instead of by number.
constexpr int32_t kLetterIncludedGroup = 279;

// What a local name is: a telehealth device, a catalogue device, or neither.
struct TransferDeviceKind {
  // At most one of the two is set by classify, and telehealth wins. Both are null for a name that
  // neither list knows, and callers leave such a device out of their lists.
  std::shared_ptr<TeleHealthPairDeviceModel> telehealth;
  std::shared_ptr<PairDeviceModel> model;
  bool recognised() const { return telehealth || model; }
};

// The parameter is unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string lowercased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Lowercases first, so the spelling of the local name does not affect the group found.
int32_t includedGroupOf(const std::string& localName) {
  return Util::getDeviceGroupIncludedId(lowercased(localName));
}

// Accepts a text only when all of it is a number that fits: "336" gives 336, while "", "336a", "
// 336", "+336" and a number beyond int64_t give no value.
std::optional<int64_t> decimalNumber(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end)
    return std::nullopt;
  return value;
}

// Telehealth entries are searched first, by either of their two group keys, and the catalogue is
// asked only when none matches. A key that is not a number gives an empty optional, which equals
// no group, so it can't match by accident.
TransferDeviceKind classify(const std::string& localName) {
  auto& registry = ConnectedDeviceManager::shared();
  const int64_t included = includedGroupOf(localName);
  for (const auto& entry : registry.teleHealthDeviceConfigList()) {
    if (!entry)
      continue;
    if (decimalNumber(entry->deviceGroupIncludedGroupIDKey) == included ||
        decimalNumber(entry->secondaryDeviceGroupIncludedGroupIDKey) == included)
      return {entry, nullptr};
  }
  return {nullptr, registry.pairDeviceModel(localName)};
}

// Decides by the included group alone, without asking the registry. showSyncFailure and
// showTransferSuccess use it to pick wording of their own, so a new group added here changes both.
bool isWatchName(const std::string& localName) {
  const int32_t included = includedGroupOf(localName);
  return included == 336 || included == 592 || included == 80;
}

// The separator goes before each name but the first: {"A", "B"} with ", " gives "A, B", one name
// stands alone, and an empty list gives an empty text.
std::string joinedNames(const std::vector<std::string>& names, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i)
    out += (i ? separator : "") + names[i];
  return out;
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty one is found at every
// position.
void replaceEvery(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// The error results of a result dictionary: local name to result (none for a device reported
// without one); none when the value is not such a dictionary.
std::optional<std::vector<std::pair<std::string, std::shared_ptr<velmo::ErrorInfo>>>> errorResults(
    const platform::Value& value) {
  // The pointer is null when the value holds something else, which is told apart from an empty
  // dictionary: that one gives an empty list.
  const platform::Dictionary* dictionary = value.asDictionary();
  if (!dictionary)
    return std::nullopt;
  std::vector<std::pair<std::string, std::shared_ptr<velmo::ErrorInfo>>> out;
  for (const auto& [name, result] : *dictionary) {
    // A device without a result stays in the list with a null pointer, so callers must test the
    // pointer before reading a code from it.
    if (result.isNull() || result.isAbsent()) {
      out.emplace_back(name, nullptr);
      continue;
    }
    auto info = result.objectAs<velmo::ErrorInfo>();
    // One entry of another type rejects the whole dictionary rather than dropping that entry.
    if (!info)
      return std::nullopt;
    out.emplace_back(name, info);
  }
  return out;
}

// The pop-up reports to the topmost screen, which may differ from the one passed in. The delegate
// is null when that screen does not implement the interface.
std::shared_ptr<CustomAlertViewActionDelegate> alertDelegateOf(BaseViewController& screen) {
  return std::dynamic_pointer_cast<CustomAlertViewActionDelegate>(
      topMostViewController(screen.shared_from_this()));
}

// Hands over the alert's popupConfig as it is at this call, so changes to it, such as
// shouldAutorotate, belong before.
void showAlertThroughPresenter(const std::shared_ptr<CustomAlertView>& alert) {
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// Runs the handler on the main queue: at once on the main thread, else in an item of its own
// while the screen lives.
void onMainQueue(const std::weak_ptr<BaseViewController>& screen,
                 std::function<void(BaseViewController&)> handler) {
  if (platform::RunLoop::isMainThread()) {
    if (auto self = screen.lock())
      handler(*self);
    return;
  }
  // The item copies the weak pointer and the handler. It therefore does not keep the screen alive
  // while it waits, and it checks again when it runs.
  platform::DispatchQueue::main()->async([screen, handler] {
    if (auto self = screen.lock())
      handler(*self);
  });
}

// A failure is logged with the purpose and returned as null. Callers go on without stored records:
// recovery skips the unpairing, and the success message leaves out the users.
std::shared_ptr<platform::db::Database> openDefaultDatabase(const std::string& purpose) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), purpose + ": the database could not be opened");
    return nullptr;
  }
  return *database;
}

void showTransferSuccess(BaseViewController& screen, const platform::Notification& notification);
void recoverLostPairing(BaseViewController& screen,
                        const std::string& localName,
                        const std::shared_ptr<PairDeviceModel>& model);
void showAutoSyncFailedPopUp(BaseViewController& screen,
                             const std::shared_ptr<PairDeviceModel>& model,
                             const std::string& localName);
void showPairingFailure(BaseViewController& screen, const std::vector<std::string>& pairing);
void showSyncFailure(BaseViewController& screen,
                     std::vector<std::string> names,
                     std::vector<std::string> general,
                     const std::vector<std::string>& telehealth,
                     const std::string& retryDeviceLocalName);
void setFailureImage(BaseViewController& screen,
                     CustomAlertView& alert,
                     const std::shared_ptr<PairDeviceModel>& model,
                     const std::shared_ptr<TeleHealthPairDeviceModel>& telehealthModel);

// Observers

void addDataTransferObservers(BaseViewController& screen) {
  using Handler = std::function<void(BaseViewController&, const platform::Notification&)>;
  auto& center = platform::NotificationCenter::defaultCenter();
  // The callbacks hold the screen weakly, so being registered does not keep it alive. The raw
  // address given to the center serves as the observer's identity for isObserving and
  // removeObserver.
  std::weak_ptr<BaseViewController> weakSelf =
      std::static_pointer_cast<BaseViewController>(screen.shared_from_this());
  // The names here and those in removeDataTransferObservers must stay the same set: one added here
  // alone would remain registered after the removal.
  const std::pair<std::string, Handler> observed[] = {
      {notificationname::dataTransferStopAction(),
       [](BaseViewController& screen, const platform::Notification& notification) {
         screen.stopDataTransferNotificationListener(notification);
       }},
      {"NSExtensionHostDidBecomeActiveNotification",
       [](BaseViewController& screen, const platform::Notification&) {
         screen.dataTransferUpdate();
       }},
      {notificationname::dataTransferNotifyUserAction(),
       [](BaseViewController& screen, const platform::Notification& notification) {
         screen.dataTransferNotifyUserSync(notification);
       }},
      {notificationname::healthAppDataTransferEndAction(),
       [](BaseViewController& screen, const platform::Notification&) {
         screen.healthAppDataTransferEndNotificationListener();
       }},
  };
  for (const auto& [name, handler] : observed) {
    // Makes a repeated call harmless: without this test a second call would register the handlers
    // twice and each notification would be handled twice.
    if (center.isObserving(&screen, name))
      continue;
    center.addObserver(&screen, name, platform::Value(), nullptr,
                       [weakSelf, handler](const platform::Notification& notification) {
                         // The notification may be posted from another thread, so the handler goes
                         // through onMainQueue. The inner lambda copies the notification, because
                         // it may run after the posting call has returned.
                         onMainQueue(weakSelf, [handler, notification](BaseViewController& screen) {
                           handler(screen, notification);
                         });
                       });
  }
}

void removeDataTransferObservers(BaseViewController& screen) {
  auto& center = platform::NotificationCenter::defaultCenter();
  // Removes by name, so other notifications this screen observes stay registered.
  for (const std::string& name : {notificationname::dataTransferStopAction(),
                                  std::string("NSExtensionHostDidBecomeActiveNotification"),
                                  notificationname::dataTransferNotifyUserAction(),
                                  notificationname::healthAppDataTransferEndAction()})
    center.removeObserver(&screen, name);
}

void dataTransferUpdate(BaseViewController& screen) {
  if (auto delegate = screen.dataTransferDelegate.lock())
    delegate->updateSyncDataTransfer();
}

// The transfer result

void dataTransferNotifyUserSync(BaseViewController& screen,
                                const platform::Notification& notification) {
  // The delegate hears of every such notification, including those that end just below without a
  // pop-up.
  if (auto delegate = screen.dataTransferDelegate.lock())
    delegate->notifyUserSyncDataTransfer();
  // Just an explicit false stops here. True, no object or an object of another type goes on to the
  // result.
  if (notification.object.isBool() && !notification.object.boolValue())
    return;
  const platform::Dictionary* userInfo = notification.userInfo.asDictionary();
  // A missing "error" entry, one that is not a dictionary of error results and an empty one are
  // all handled as a transfer without errors.
  auto results = userInfo ? errorResults(userInfo->get("error")) : std::nullopt;
  if (!results || results->empty()) {
    showTransferSuccess(screen, notification);
    return;
  }

  // names holds local names; the other three hold display names for the messages. telehealth is a
  // subset of general, which lets showSyncFailure see from equal sizes that every recognised
  // device is a telehealth one.
  std::vector<std::string> names, general, telehealth, pairing;
  std::vector<std::shared_ptr<PairDeviceModel>> unmatched, autoFailed;
  // The local names of the devices in unmatched and autoFailed, in the same order.
  std::vector<std::string> unmatchedNames, autoFailedNames;
  // One device may land in several lists: a catalogue device with kAuthenticationRefused enters
  // names, general, pairing and unmatched, while kRegistrationRefused leaves it out of unmatched.
  // Which pop-up appears is decided after the loop, by the order of the tests there.
  for (const auto& [localName, result] : *results) {
    const TransferDeviceKind kind = classify(localName);
    const std::string text = result ? result->toString() : std::string();
    if (kind.telehealth) {
      names.push_back(localName);
      general.push_back(kind.telehealth->displayName);
      telehealth.push_back(kind.telehealth->displayName);
      if (text == kAuthenticationRefused || text == kRegistrationRefused)
        pairing.push_back(kind.telehealth->displayName);
    } else if (kind.model) {
      names.push_back(localName);
      // A device reported without a result is still named in the general message, but has no code
      // that could lead to the more specific pop-ups.
      if (result) {
        if (text == kAuthenticationRefused || text == kRegistrationRefused)
          pairing.push_back(kind.model->displayName);
        if (text == kAuthenticationRefused || text == kPairingRemoved ||
            text == kNoPairingInformation) {
          unmatched.push_back(kind.model);
          unmatchedNames.push_back(localName);
        }
        if (result->errorCode() == kAutoSyncGivenUpCode) {
          autoFailed.push_back(kind.model);
          autoFailedNames.push_back(localName);
        }
      }
      general.push_back(kind.model->displayName);
    }
  }

  // userInfo can't be null here, since the results were read from it. The recovery needs an
  // explicit false: with autoSync missing, true or of another type, a lost pairing falls through
  // to the messages below, as do two or more lost pairings.
  const platform::Value autoSync = userInfo->get("autoSync");
  // The recovery unpairs the device that lost its pairing, wherever the result lists it.
  if (unmatched.size() == 1 && autoSync.isBool() && !autoSync.boolValue()) {
    recoverLostPairing(screen, unmatchedNames.front(), unmatched.front());
    return;
  }
  // The pop-up names the device the transfer gave up on, wherever the result lists it.
  if (autoFailed.size() == 1) {
    // If the registry has no model for the name, nothing is shown here and the more general
    // messages get their turn.
    if (auto model = ConnectedDeviceManager::shared().pairDeviceModel(autoFailedNames.front())) {
      showAutoSyncFailedPopUp(screen, model, autoFailedNames.front());
      return;
    }
  }
  // Comes after the two single-device cases, so it covers, for example, a device that refused
  // authentication during an automatic transfer.
  if (!pairing.empty()) {
    showPairingFailure(screen, pairing);
    return;
  }
  // The retry name is the first one in the dictionary's order, even when that device was not
  // recognised and is missing from names.
  showSyncFailure(screen, names, general, telehealth, results->front().first);
}

// Three steps in order: unpair the stored device, take its name off the unmatched list, present
// the recovery screen. They don't depend on each other's success: without a database or an active
// record the list is still updated and the screen still shown.
void recoverLostPairing(BaseViewController& screen,
                        const std::string& localName,
                        const std::shared_ptr<PairDeviceModel>& model) {
  if (auto database = openDefaultDatabase("Pairing-lost recovery")) {
    if (auto device = ConnectedDevice::activeDevice(localName, false, *database)) {
      // Made on first use and then kept by the screen, so a model that is already there is reused
      // with its device replaced.
      if (!screen.connectedDeviceViewModel)
        screen.connectedDeviceViewModel = std::make_shared<ConnectedDevicesViewModel>();
      // The view model outlives the database handle of this block, so it gets a detached copy of
      // the record. The device must be set before unpairSelectedDevice, which works on it.
      screen.connectedDeviceViewModel->device = ConnectedDevice(device->detachedCopy());
      screen.connectedDeviceViewModel->unpairSelectedDevice();
      screen.connectedDeviceViewModel->resetWeightFilteringSettings();
    }
  }
  auto defaults = platform::UserDefaults::standard();
  platform::Array devices = defaults->arrayForKey(kUnmatchedDevicesKey).value_or(platform::Array{});
  // Erasing one match is enough, because the stop listener adds a name just when it is not listed
  // yet. The default is written back when something was removed.
  auto found = std::find(devices.begin(), devices.end(), platform::Value(localName));
  if (found != devices.end()) {
    devices.erase(found);
    defaults->setObject(platform::Value(std::move(devices)), kUnmatchedDevicesKey);
  }

  auto board = platform::ui::Storyboard::named("OtherDevicesPairing");
  const std::string identifier = "PairingAuthorizationErrorViewController";
  // A missing storyboard or identifier gives null instead of a screen. The return below then skips
  // the presentation, but the unpairing and the list update have already taken place.
  auto recovery = board && board->contains(identifier)
                      ? board->instantiate<PairingAuthorizationErrorViewController>(identifier)
                      : nullptr;
  auto* navigation = screen.navigationController();
  if (!recovery || !navigation)
    return;
  // The model and both types are set before the screen is wrapped and presented, so they are in
  // place when its view loads.
  recovery->selectedDeviceModel = model;
  recovery->testingFlowType = TestingViewType::pairingUnmatched;
  recovery->viewType = PairingViewType::pairingUnmatched;
  auto wrapper = BaseNavigationController::make(recovery);
  wrapper->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  navigation->present(wrapper, true, [] {});
}

void showAutoSyncFailedPopUp(BaseViewController& screen,
                             const std::shared_ptr<PairDeviceModel>& model,
                             const std::string& localName) {
  // Without a model there is no name or picture to show. Returning here also keeps the device's
  // pending entry.
  if (!model)
    return;
  auto defaults = platform::UserDefaults::standard();
  if (auto pending = defaults->dictionaryForKey(kAutoSyncFailedPopUpKey)) {
    // A dictionary with a value that is not a bool is left untouched. Otherwise the entry is
    // erased from the copy read above, which has to be written back to take effect; a name that is
    // not in it changes nothing.
    const bool ofBools = std::all_of(pending->begin(), pending->end(),
                                     [](const auto& entry) { return entry.second.isBool(); });
    if (ofBools) {
      pending->erase(localName);
      defaults->setObject(platform::Value(std::move(*pending)), kAutoSyncFailedPopUpKey);
    }
  }
  auto alert = CustomAlertView::create();
  alert->configure(Utilities::formatted(localized("autosync_default_error_message"), {model->name}),
                   localized("def_ok"), "", CustomAlertButtons::positiveOnly,
                   platform::ui::imageNamed(model->image), std::nullopt, "", false);
  alert->messageLabel->setTextAlignment(themedviews::leadingTextAlignment());
  // Set after configure, which is given an empty title here and would undo an earlier one.
  alert->titleMessageLabel->setText(localized("device_selection_device_pairing"));
  alert->delegate = alertDelegateOf(screen);
  showAlertThroughPresenter(alert);
}

void showPairingFailure(BaseViewController& screen, const std::vector<std::string>& pairing) {
  std::string text = Utilities::formatted(localized("transfer_pairing_failure_message"),
                                          {joinedNames(pairing, ", ")});
  // The longer placeholder goes first. Replacing the bare {AppName} first would leave the word
  // before it in the text, and the longer pattern would no longer be found.
  replaceEvery(text, "VELMO {AppName}", "Tandry");
  replaceEvery(text, "{AppName}", "Tandry");
  auto alert = CustomAlertView::create();
  alert->configure(text, localized("connected_device_unpair_label"), "",
                   CustomAlertButtons::positiveOnly, std::nullopt, std::nullopt, "", false);
  alert->delegate = alertDelegateOf(screen);
  alert->setTag(BaseViewController::pairingFailureAlertTag);
  showAlertThroughPresenter(alert);
}

// Picks the text by the number of recognised devices: one gets its own error message and picture,
// none the default sentence, several a sentence with their names joined. names and general are
// taken by value because they are trimmed on the way.
void showSyncFailure(BaseViewController& screen,
                     std::vector<std::string> names,
                     std::vector<std::string> general,
                     const std::vector<std::string>& telehealth,
                     const std::string& retryDeviceLocalName) {
  auto& registry = ConnectedDeviceManager::shared();
  auto alert = CustomAlertView::create();
  const std::string title = localized("sync_unsuccessful");
  const std::string defaultText = localized("transfer_sync_failure_message");
  // Null when the screen has no repair model. The pointer decides further down who configures the
  // alert, the repair model or this function.
  auto* repairDelegate = dynamic_cast<DeviceRepairViewModelImplDelegate*>(&screen);

  // Finds the first watch and stops there; an empty value means there is none.
  std::optional<size_t> watchPosition;
  for (size_t i = 0; i < names.size() && !watchPosition; ++i)
    if (isWatchName(names[i]))
      watchPosition = i;

  std::string message;
  std::shared_ptr<PairDeviceModel> modelHandedOn;
  if (names.size() == 1) {
    const TransferDeviceKind kind = classify(names.front());
    // Tested before the device kind, so a watch takes this branch even when classify found a
    // telehealth entry for it.
    if (watchPosition) {
      auto model = registry.pairDeviceModel(names.front());
      if (!model) {
        // A watch without a catalogue model has no message or picture of its own, so the default
        // text goes out through the screen's showAlert. The shared end of the function is skipped,
        // and the alert carries no data or retry name.
        alert->titleMessageLabel->setText(title);
        alert->delegate = alertDelegateOf(screen);
        screen.showAlert(defaultText, "", alert, 0);
        return;
      }
      message = model->syncErrorMessage;
      setFailureImage(screen, *alert, model, nullptr);
    } else if (kind.telehealth) {
      message = kind.telehealth->syncErrorMessage;
      setFailureImage(screen, *alert, nullptr, kind.telehealth);
    } else if (kind.model) {
      // The repair model is seeded before prepareTransferErrorAlert is called on it below.
      // modelHandedOn is set in this branch alone; in the others the repair model receives null.
      if (repairDelegate)
        repairDelegate->deviceRepairViewModel().seedSavedDevicesPairingData();
      message = kind.model->syncErrorMessage;
      modelHandedOn = kind.model;
      setFailureImage(screen, *alert, kind.model, nullptr);
    }
  } else if (names.empty()) {
    // No recognised device: the plain sentence, naming nobody.
    message = defaultText;
  } else {
    if (telehealth.size() == general.size()) {
      message = Utilities::formatted(localized("telehealth_sync_error_message"),
                                     {joinedNames(telehealth, ", ")});
    } else {
      // Leaves just the catalogue devices in the sentence: with general {A, B} and telehealth {A},
      // A is erased and the message names B. Each telehealth name removes one match, so two
      // devices with the same display name are taken out one by one.
      for (const auto& name : telehealth)
        if (auto at = std::find(general.begin(), general.end(), name); at != general.end())
          general.erase(at);
      message = Utilities::formatted(localized("device_model_sync_error_multiple_device_message"),
                                     {joinedNames(general, ", ")});
    }
    if (watchPosition) {
      // Takes the watch out of names, which becomes the alert's data below. The watch gets an
      // extra paragraph in the text instead. The position is still valid, as names has not changed
      // since the search.
      names.erase(names.begin() + static_cast<std::ptrdiff_t>(*watchPosition));
      message += "\n\n" + localized("kv_sync_message");
    }
  }
  // Catches a device whose own message is empty, so that the pop-up has a text.
  if (message.empty())
    message = defaultText;

  // Set before either way of configuring, and in time for the presenter, which is handed the
  // configuration at the end.
  alert->popupConfig.shouldAutorotate = screen.shouldAutorotate();
  if (repairDelegate) {
    // The message goes in twice, as attributed and as plain text, together with the title.
    repairDelegate->deviceRepairViewModel().prepareTransferErrorAlert(
        modelHandedOn, *alert, platform::graphics::AttributedString(message), message, title);
  } else {
    // A screen without a repair model shows the message with a plain acknowledgement.
    auto picture = alert->instructionImageView ? alert->instructionImageView->image()
                                               : std::optional<platform::graphics::Image>();
    alert->configure(message, localized("def_ok"), "", CustomAlertButtons::positiveOnly, picture,
                     std::nullopt, title, false);
  }
  // Set after both branches, so the alignment, the delegate and the data hold however the alert
  // was configured.
  alert->messageLabel->setTextAlignment(themedviews::leadingTextAlignment());
  alert->delegate = alertDelegateOf(screen);
  alert->data = names;
  alert->retryDeviceLocalName = retryDeviceLocalName;
  showAlertThroughPresenter(alert);
}

// Sets pictures on the alert without showing it. A catalogue model takes precedence, and the
// telehealth model counts just when there is none; with neither, the picture stays as it was.
void setFailureImage(BaseViewController& /*screen*/,
                     CustomAlertView& alert,
                     const std::shared_ptr<PairDeviceModel>& model,
                     const std::shared_ptr<TeleHealthPairDeviceModel>& telehealthModel) {
  if (!alert.instructionImageView)
    return;
  if (!model) {
    if (telehealthModel)
      alert.instructionImageView->setImage(platform::ui::imageNamed(telehealthModel->image));
    return;
  }
  // Legacy is tested first, so a model that meets both tests gets the clock picture and not the
  // error picture.
  if (model->isLegacy) {
    alert.instructionImageView->setImage(
        platform::ui::imageNamed(model->deviceHighlightClockImage));
  } else if (model->isKorvaneWatch()) {
    alert.instructionImageView->setImage(platform::ui::imageNamed(model->errorImage));
  } else {
    alert.instructionImageView->setImage(
        platform::ui::imageNamed(model->deviceHighlightTransferImage));
    // The two-sided view needs a name and a button picture; without either one the single picture
    // set above stands alone. Front shows the same transfer picture, back shows the button.
    if (!model->name.empty() && !model->bluetoothButtonImage.empty()) {
      alert.frontAndBackViewHeight = 185;
      // Each view of the two-sided layout may be absent from the alert, so each is tested on its
      // own.
      if (alert.frontAndBackSetupView)
        alert.frontAndBackSetupView->setHidden(false);
      if (alert.frontDeviceImageView)
        alert.frontDeviceImageView->setImage(
            platform::ui::imageNamed(model->deviceHighlightTransferImage));
      if (alert.backDeviceImageView)
        alert.backDeviceImageView->setImage(platform::ui::imageNamed(model->bluetoothButtonImage));
    }
  }
}

// The end of a transfer

void stopDataTransferNotificationListener(BaseViewController& screen,
                                          const platform::Notification& notification) {
  // The details travel as the notification's object here, not in its userInfo. The delegate is
  // told of every stop, with no details when the object is not a dictionary.
  const platform::Dictionary* details = notification.object.asDictionary();
  if (auto delegate = screen.dataTransferDelegate.lock())
    delegate->stopSyncDataTransferWithTransferOperationDetails(
        details ? std::optional<platform::Dictionary>(*details) : std::nullopt);
  if (!details || details->empty())
    return;
  const platform::Value isAutoSync = details->get("isAutoSync");
  auto error = details->get("error").objectAs<platform::ErrorObject>();
  const platform::Value deviceName = details->get("deviceName");
  // Goes on just for an automatic transfer that carries an error and a device name. The type tests
  // come before the values are read, so a malformed notification ends here.
  if (!isAutoSync.isBool() || !isAutoSync.boolValue() || !error || !deviceName.isString())
    return;
  // Of the errors, these two codes alone mark the pairing as unmatched. Any other error leaves the
  // automatic transfer on and the list unchanged.
  const int64_t code = error->error().code();
  if (code != kPairingRemovedStopCode && code != kAuthenticationStopCode)
    return;
  const std::string name = *deviceName.asString();
  ConnectedDeviceManager::shared().disableAutoSync(name);
  auto defaults = platform::UserDefaults::standard();
  // The name is added once, so a second stop for the same device leaves the list as it was. The
  // notification and the banner still follow each time.
  platform::Array devices = defaults->arrayForKey(kUnmatchedDevicesKey).value_or(platform::Array{});
  if (std::find(devices.begin(), devices.end(), platform::Value(name)) == devices.end())
    devices.push_back(platform::Value(name));
  defaults->setObject(platform::Value(std::move(devices)), kUnmatchedDevicesKey);
  WQNotifications::shared().schedulePairingUnmatchedNotification();
  defaults->setBool(true, kUnmatchedNotificationSentKey);
  // Comes last, after the list has been stored, so that whatever reads the default from here on
  // finds the device.
  screen.showPairingUnmatchedBannerIfNeeded();
}

// Success

void showTransferSuccess(BaseViewController& screen, const platform::Notification& notification) {
  const platform::Dictionary* userInfo = notification.userInfo.asDictionary();
  // Kept in a named variable because data points into it; a pointer into a temporary would dangle
  // after the statement. The dictionary maps a local name to whether that device delivered
  // readings.
  const platform::Value dataValue = userInfo ? userInfo->get("data") : platform::Value();
  const platform::Dictionary* data = dataValue.asDictionary();
  const bool ofBools = data && std::all_of(data->begin(), data->end(),
                                           [](const auto& entry) { return entry.second.isBool(); });
  // std::all_of is true for an empty dictionary, hence the separate test. A null data makes
  // ofBools false, so the right-hand side is not evaluated and nothing null is dereferenced.
  if (!ofBools || data->empty()) {
    // Without details by device there is just a general success message, and with Bluetooth in any
    // state but ON not even that.
    if (velmo::MBRTManager::getBluetoothState() != velmo::MBRTBluetoothState::ON)
      return;
    auto alert = CustomAlertView::create();
    const std::string title = localized("sync_successful_message");
    alert->titleMessageLabel->setText(title);
    alert->setTag(BaseViewController::transferSuccessAlertTag);
    alert->delegate = alertDelegateOf(screen);
    screen.showAlert(localized("sync_readings_updated"), title, alert, 1);
    return;
  }

  // all collects the local names of the recognised devices, noReadings the display texts of those
  // that delivered nothing. Comparing the two after the loop selects the message.
  std::vector<std::string> all, noReadings;
  int64_t usersCount = 0;
  std::vector<int64_t> userNumbers;
  bool letters = false;
  // Opened on demand, at most once for the loop. databaseTried remembers a failed attempt too, so
  // a database that can't be opened is logged once and not again for each device.
  std::shared_ptr<platform::db::Database> database;
  bool databaseTried = false;
  for (const auto& [localName, delivered] : *data) {
    const TransferDeviceKind kind = classify(localName);
    if (!kind.recognised())
      continue;
    all.push_back(localName);
    // A device that delivered readings needs no entry in noReadings and no look at its users.
    if (delivered.boolValue())
      continue;
    // Each device listed brings its own users: none when it has no stored record.
    userNumbers.clear();
    letters = false;
    if (kind.telehealth) {
      noReadings.push_back(kind.telehealth->displayName + " - " + kind.telehealth->name);
      usersCount = kind.telehealth->noOfUsers;
      continue;
    }
    usersCount = kind.model->noOfUsers;
    // Category 1 is named by its display name alone. Other models get both parts, as in "Display -
    // Name".
    noReadings.push_back(kind.model->category == 1
                             ? kind.model->displayName
                             : kind.model->displayName + " - " + kind.model->name);
    if (!databaseTried) {
      database = openDefaultDatabase("Transfer success");
      databaseTried = true;
    }
    if (!database)
      continue;
    if (auto record = ConnectedDevice::device(localName, true, *database)) {
      userNumbers = record->userNumbers();
      // Sorted so that the sentence lists the users in ascending order, whatever order the record
      // returns.
      std::sort(userNumbers.begin(), userNumbers.end());
      letters = record->deviceGroupIncludedGroupID() == kLetterIncludedGroup &&
                record->deviceGroupID() == 0;
    }
  }

  std::optional<size_t> watchPosition;
  for (size_t i = 0; i < all.size() && !watchPosition; ++i)
    if (isWatchName(all[i]))
      watchPosition = i;

  std::string title = localized("sync_successful_message");
  const std::string updatedText = ConnectivityManager::shared().onlyActivityDataTransferred()
                                      ? localized("sync_activity_readings_updated_message")
                                      : localized("sync_readings_updated");
  // Changes title as well as returning the text, so it must run before the title is put on the
  // alert. It is called just when some device delivered no readings or a watch came with such a
  // device.
  auto noReadingsSentence = [&] {
    const std::string joined = joinedNames(noReadings, ", ");
    title = localized("def_no_reading_to_transfer");
    // The per-user sentence needs the users of the device itself.
    if (usersCount >= 2 && !userNumbers.empty() &&
        static_cast<int64_t>(userNumbers.size()) != usersCount) {
      // Reached when some of the device's users, but not all, are stored. With usersCount 2 and
      // userNumbers {2}, the text is the alphabet's second entry if letters is set and "2"
      // otherwise; with {1, 2} the sizes match and the plain sentence below is used.
      const std::vector<std::string> alphabet = Utilities::alphabet(usersCount);
      std::vector<std::string> users;
      for (int64_t number : userNumbers) {
        // A number without a letter keeps its digits.
        const bool hasLetter =
            letters && number >= 1 && number <= static_cast<int64_t>(alphabet.size());
        users.push_back(hasLetter ? alphabet[static_cast<size_t>(number - 1)]
                                  : std::to_string(number));
      }
      const std::string usersText = joinedNames(users, ",");
      // The sentence takes four values in this order: the devices, the users, then the users and
      // the devices once more. A translation has to keep to that order.
      return Utilities::formatted(localized("def_no_reading_message"),
                                  {joined, usersText, usersText, joined});
    }
    return Utilities::formatted(localized("sync_empty_readings"), {joined});
  };

  std::string message;
  // A watch on its own gets the updated text even when it delivered nothing. With a second device
  // that has no readings, the watch description comes first, then a blank line and the sentence
  // about the missing readings. With no recognised device at all, noReadings is empty and the
  // updated text is shown.
  if (watchPosition && (all.size() == 1 || noReadings.empty()))
    message = updatedText;
  else if (watchPosition)
    message = localized("kv_pop_up_description") + "\n\n" + noReadingsSentence();
  else if (noReadings.empty())
    message = updatedText;
  else
    message = noReadingsSentence();
  // Covers an empty localized text, so the pop-up has something to say.
  if (message.empty())
    message = localized("def_refresh_success_popup_description");

  // A screen that presents another screen shows no success pop-up.
  if (screen.presentedViewController())
    return;
  auto alert = CustomAlertView::create();
  alert->titleMessageLabel->setText(title);
  alert->setTag(BaseViewController::transferSuccessAlertTag);
  alert->delegate = alertDelegateOf(screen);
  screen.showAlert(message, title, alert, 1);
}

void healthAppDataTransferEndNotificationListener(BaseViewController& screen) {
  std::weak_ptr<BaseViewController> weakSelf =
      std::static_pointer_cast<BaseViewController>(screen.shared_from_this());
  // Queued even when the call is already on the main thread, so the pop-up comes after the current
  // work. If the screen is gone by then, nothing is shown.
  platform::DispatchQueue::main()->async([weakSelf] {
    if (auto self = weakSelf.lock())
      self->showAppleHealthSyncSuccess();
  });
}

void showAppleHealthSyncSuccess(BaseViewController& screen) {
  auto alert = CustomAlertView::create();
  // Set before showAlertThroughPresenter, which passes the configuration on.
  alert->popupConfig.shouldAutorotate = screen.shouldAutorotate();
  alert->configure(localized("apple_health_sync_successful_message_description"),
                   localized("def_ok"), "", CustomAlertButtons::none, std::nullopt, std::nullopt,
                   "", false);
  // After the configuration, which empties the title.
  alert->titleMessageLabel->setText(localized("sync_successful_message"));
  showAlertThroughPresenter(alert);
}

// Has no state of its own; each call is passed to the matching function above with the screen it
// was given. Changes in behaviour belong in those functions.
class TransferMessages final : public TransferMessageFlow {
 public:
  void addObservers(BaseViewController& screen) override { addDataTransferObservers(screen); }
  void removeObservers(BaseViewController& screen) override { removeDataTransferObservers(screen); }
  void update(BaseViewController& screen) override { dataTransferUpdate(screen); }
  void notifyUserSync(BaseViewController& screen,
                      const platform::Notification& notification) override {
    dataTransferNotifyUserSync(screen, notification);
  }
  void stopListener(BaseViewController& screen,
                    const platform::Notification& notification) override {
    stopDataTransferNotificationListener(screen, notification);
  }
  void showAutoSyncFailedPopUp(BaseViewController& screen,
                               const std::shared_ptr<PairDeviceModel>& model,
                               const std::string& localName) override {
    // Qualified because the plain name would find this method, which would then call itself. The
    // same holds for the other methods that share a name with their function.
    transfermessages::showAutoSyncFailedPopUp(screen, model, localName);
  }
  void setFailureImage(BaseViewController& screen,
                       CustomAlertView& alert,
                       const std::shared_ptr<PairDeviceModel>& model,
                       const std::shared_ptr<TeleHealthPairDeviceModel>& telehealthModel) override {
    transfermessages::setFailureImage(screen, alert, model, telehealthModel);
  }
  void showTransferSuccess(BaseViewController& screen,
                           const platform::Notification& notification) override {
    transfermessages::showTransferSuccess(screen, notification);
  }
  void healthAppTransferEnded(BaseViewController& screen) override {
    healthAppDataTransferEndNotificationListener(screen);
  }
  void showAppleHealthSyncSuccess(BaseViewController& screen) override {
    transfermessages::showAppleHealthSyncSuccess(screen);
  }
  void recoverLostPairing(BaseViewController& screen,
                          const std::string& localName,
                          const std::shared_ptr<PairDeviceModel>& model) override {
    transfermessages::recoverLostPairing(screen, localName, model);
  }
  void showPairingFailure(BaseViewController& screen,
                          const std::vector<std::string>& pairing) override {
    transfermessages::showPairingFailure(screen, pairing);
  }
  void showSyncFailure(BaseViewController& screen,
                       std::vector<std::string> names,
                       std::vector<std::string> general,
                       const std::vector<std::string>& telehealth,
                       const std::string& retryDeviceLocalName) override {
    // Both lists arrived by value, so they can be moved on without touching the caller's copies.
    transfermessages::showSyncFailure(screen, std::move(names), std::move(general), telehealth,
                                      retryDeviceLocalName);
  }
};

// Initialising this constant during static initialisation is what installs the flow; its value
// carries no information.
const bool transferMessagesInstalled = [] {
  screenFlows().transferMessages = std::make_shared<TransferMessages>();
  return true;
}();

}  // namespace transfermessages

}  // namespace vantaline
