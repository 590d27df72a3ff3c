/*
 * Fills a data-type row from its dictionary and makes both cell classes known by name. The
 * constructors tie outlet names to members, and configure() checks each outlet before writing to
 * it, so a nib may leave some unconnected. Registration has to come before a nib naming these
 * classes is loaded.
 */
#include "health/AppleHealthDataTypeCells.h"

#include "health/HealthAppManager.h"
#include "platform/foundation/TextCase.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"

namespace vantaline {

AppleHealthDataTypesTableCell::AppleHealthDataTypesTableCell() {
  declareOutlet("lblName", lblName);
  declareOutlet("statusView", statusView);
  declareOutlet("statusLabel", statusLabel);
}

void AppleHealthDataTypesTableCell::configure(const std::optional<platform::Dictionary>& row) {
  const platform::Value id = row ? row->get("id") : platform::Value();
  if (id.isInteger()) {
    if (auto type = HealthAppManager::sampleType(id.longLongValue())) {
      const bool on = HealthAppManager::isSharingAuthorised(*type);
      if (statusView)
        statusView->setBackgroundColor(colorFromHexString(on ? onColor : offColor, 1));
      if (statusLabel)
        statusLabel->setText(platform::uppercased(localized(on ? "def_on" : "def_off")));
    }
  }
  const std::string* title = row ? row->get("title").asString() : nullptr;
  // The label is written on every call, even for a row without a text title, so a reused cell does
  // not keep the name of the row it showed before.
  if (lblName)
    lblName->setText(localized(title ? *title : std::string()));
}

AppleHealthDataHeaderTableCell::AppleHealthDataHeaderTableCell() {
  declareOutlet("lblHeader", lblHeader);
}

void registerAppleHealthDataTypeCells() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<AppleHealthDataTypesTableCell>("AppleHealthDataTypesTableCell");
  registry.registerClass<AppleHealthDataHeaderTableCell>("AppleHealthDataHeaderTableCell");
}

}  // namespace vantaline
