#include "devices/mydevices/DeviceRepairViewModel.h"

#include "devices/registry/PairDeviceModel.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/CustomAlertView.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"

namespace vantaline {

void DeviceRepairViewModel::resetFailureCount(const std::shared_ptr<PairDeviceModel>& model) {
  selectedModel = model;
  auto& defaults = *platform::UserDefaults::standard();
  auto table = defaults.dictionaryForKey("savedDevicesPairingData");
  if (!table)
    return;
  const std::optional<std::string> name =
      model ? std::optional<std::string>(model->displayName) : std::nullopt;
  for (const char* repairName : {"Body Composition Monitor KX-740", "Body Composition Monitor TAVO",
                                 "KX-208", "KX-515W3 Varnelo XT"}) {
    const platform::Value* entry = table->find(repairName);
    const platform::Array* values = entry ? entry->asArray() : nullptr;
    if (!values)
      continue;
    const platform::Value first = values->empty() ? platform::Value() : (*values)[0];
    const bool sameName =
        first.isString() ? name && *first.asString() == *name : !first.isPresent() && !name;
    if (!sameName || values->size() < 2 || !(*values)[1].isInteger())
      continue;
    table->set(repairName, platform::Value(platform::Array{
                               first, platform::Value(int64_t{0}),
                               platform::Value(startOfDay(platform::Date::now()))}));
    defaults.setObject(platform::Value(*table), "savedDevicesPairingData");
  }
}

void DeviceRepairViewModel::showSyncFailure(
    const std::shared_ptr<PairDeviceModel>&,
    CustomAlertView& alert,
    const platform::graphics::AttributedString& attributedMessage,
    const std::string&,
    const std::string& title) {
  alert.configure(attributedMessage, localized("def_try_again"), localized("def_cancel"),
                  CustomAlertButtons::positiveAndDestructive, title, std::nullopt);
  alert.setTag(retryAlertTag);
}

}  // namespace vantaline
