/*
 * Decides, when a transfer fails, whether the user is asked to try again or to pair the device
 * anew, and fills the alert to match. The counts live in a table in the user defaults, which
 * seeding creates, failures raise and a successful pairing sets back. Seeding has to come first,
 * since without a stored table no failure is counted and the answer stays a retry. The decision
 * keeps the model in selectedModel before it fills the alert, because the re-pair text takes the
 * device name from there.
 */
#include "devices/mydevices/DeviceRepairViewModel.h"

#include <array>

#include "devices/registry/PairDeviceModel.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/CustomAlertView.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"

namespace vantaline {
namespace devicerepair {

using platform::Value;

// The models offered a re-pairing, by display name.
constexpr std::array<const char*, 4> kRepairModels{"Body Composition Monitor KX-740",
                                                   "Body Composition Monitor TAVO", "KX-208",
                                                   "KX-515W3 Varnelo XT"};

// Both loops below read an entry by position (0 name, 1 count, 2 day), so a change of this order
// must be made there too and would misread tables already stored.
Value entry(const Value& name, int64_t count, platform::Date day) {
  return Value(platform::Array{name, Value(count), Value(day)});
}

// Cutting the time off lets two failures of one day compare equal with ==; failures at 23:50 and
// 00:10 fall on different days.
platform::Date today() {
  return startOfDay(platform::Date::now());
}

}  // namespace devicerepair

namespace dr = devicerepair;

void DeviceRepairViewModel::seedSavedDevicesPairingData() {
  deviceData = platform::Dictionary();
  for (const char* name : dr::kRepairModels)
    deviceData.set(name, dr::entry(platform::Value(name), 0, dr::today()));
  // deviceData is rebuilt at each call, but a table already stored stays untouched, so seeding
  // again does not lose counts.
  auto& defaults = *platform::UserDefaults::standard();
  if (!defaults.objectForKey(kTableKey).isPresent())
    defaults.setObject(platform::Value(deviceData), kTableKey);
}

// Traced from a fresh entry: the first failure of a day stores 1, the second stores 2, both
// answering false; the third finds 2 and answers true.
bool DeviceRepairViewModel::countFailure(const std::shared_ptr<PairDeviceModel>& model) {
  auto& defaults = *platform::UserDefaults::standard();
  const platform::Value flag = defaults.objectForKey(kFlagKey);
  if (!flag.isBool() || !flag.boolValue())
    return false;
  // The flag goes down before anything else can return, so a second error report for the same
  // transfer is not counted and gets the retry form.
  defaults.setBool(false, kFlagKey);
  auto table = defaults.dictionaryForKey(kTableKey);
  if (!table || !model)
    return false;
  bool repair = false;
  const platform::Date today = dr::today();
  // The match is on the name inside the entry, not on the key. A model outside the four matches
  // nothing, so its failures end in a retry.
  for (const char* key : dr::kRepairModels) {
    const platform::Value* stored = table->find(key);
    const platform::Array* values = stored ? stored->asArray() : nullptr;
    if (!values || values->empty() || !(*values)[0].isString() ||
        *(*values)[0].asString() != model->displayName)
      continue;
    const platform::Value& name = (*values)[0];
    const int64_t count =
        values->size() > 1 && (*values)[1].isInteger() ? (*values)[1].integerValue() : 0;
    // An entry without its day counts as one of an older day.
    const std::optional<platform::Date> day =
        values->size() > 2 ? (*values)[2].asDate() : std::nullopt;
    const bool sameDay = day && *day == today;
    // The count stays at 2 here, so a fourth failure on the same day suggests the re-pairing
    // again.
    if (sameDay && count == 2) {
      repair = true;
      continue;
    }
    // A new day starts at 1, not 0, because this failure is its first. The new entry is built
    // before set replaces the array that name refers to.
    table->set(key, sameDay ? dr::entry(name, count + 1, *day) : dr::entry(name, 1, today));
    defaults.setObject(platform::Value(*table), kTableKey);
  }
  return repair;
}

void DeviceRepairViewModel::prepareTransferErrorAlert(
    const std::shared_ptr<PairDeviceModel>& model,
    CustomAlertView& alert,
    const platform::graphics::AttributedString& attributedMessage,
    const std::string& message,
    const std::string& title) {
  selectedModel = model;
  const bool repair = countFailure(model);
  fillTransferErrorAlert(alert, attributedMessage, message, title, !repair);
}

void DeviceRepairViewModel::fillTransferErrorAlert(
    CustomAlertView& alert,
    const platform::graphics::AttributedString& attributedMessage,
    const std::string& message,
    const std::string& title,
    bool isRetryAlert) {
  if (!isRetryAlert) {
    const std::string name = selectedModel ? selectedModel->name : std::string();
    alert.setTag(repairAlertTag);
    fillRepairAlert(alert, localized("sync_unsuccessful_device_repairing_popup_title"),
                    Utilities::formatted(localized("def_device_repair_message"),
                                         {nameInSentence(name), nameInSentence(name)}),
                    localized("dashboard_go_to_settings"), localized("def_cancel"));
    return;
  }
  if (attributedMessage.empty()) {
    alert.configure(message, localized("def_try_again"), localized("def_cancel"),
                    CustomAlertButtons::positiveAndDestructive);
  } else {
    // The picture is read before configure and handed back to it, so that the alert still shows it
    // with the new text.
    const auto picture = alert.instructionImageView ? alert.instructionImageView->image()
                                                    : std::optional<platform::graphics::Image>();
    // The two lists pair up by position: the first placeholder becomes the first icon, and so on.
    const auto withIcons = imageAttributedString(
        attributedMessage.string(),
        {"PLACEHOLDER_BLUETOOTH", "PLACEHOLDER_TRANSFER", "PLACEHOLDER_CLOCK"},
        {"BluetoothLogo", "TransferIcon", "ClockIcon"}, true, 0, {30, 30}, true);
    alert.configure(withIcons, localized("def_try_again"), localized("def_cancel"),
                    CustomAlertButtons::positiveAndDestructive, std::nullopt, picture);
  }
  // Neither configure call above passes a title, so it is set here for both retry forms.
  alert.titleMessageLabel->setText(title);
  alert.setTag(retryAlertTag);
}

void DeviceRepairViewModel::fillRepairAlert(CustomAlertView& alert,
                                            const std::string& title,
                                            const std::string& message,
                                            const std::string& positiveTitle,
                                            const std::string& negativeTitle) {
  alert.configure(platform::graphics::AttributedString(message), positiveTitle, negativeTitle,
                  CustomAlertButtons::positiveAndDestructive, title, std::nullopt);
  alert.titleMessageLabel->setText(title);
}

void DeviceRepairViewModel::resetFailureCount(const std::shared_ptr<PairDeviceModel>& model) {
  selectedModel = model;
  auto& defaults = *platform::UserDefaults::standard();
  auto table = defaults.dictionaryForKey(kTableKey);
  if (!table)
    return;
  const std::optional<std::string> name =
      model ? std::optional<std::string>(model->displayName) : std::nullopt;
  for (const char* key : dr::kRepairModels) {
    const platform::Value* stored = table->find(key);
    const platform::Array* values = stored ? stored->asArray() : nullptr;
    if (!values)
      continue;
    // A copy, since the entry it comes from is replaced below.
    const platform::Value first = values->empty() ? platform::Value() : (*values)[0];
    const bool sameName =
        first.isString() ? name && *first.asString() == *name : !first.isPresent() && !name;
    // An entry without an integer count is left as it is, whereas countFailure takes such a count
    // as 0.
    if (!sameName || values->size() < 2 || !(*values)[1].isInteger())
      continue;
    table->set(key, dr::entry(first, 0, dr::today()));
    defaults.setObject(platform::Value(*table), kTableKey);
  }
}

}  // namespace vantaline
