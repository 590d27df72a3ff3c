// The linked-apps list's cells: a data-type row (its name and a badge telling whether the app may
// write that type to the health store) and the section header, also used as the footer.
#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"

namespace platform::ui {
class Label;
class View;
}  // namespace platform::ui

namespace vantaline {

class AppleHealthDataTypesTableCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* onColor = "#0168B5";
  static constexpr const char* offColor = "#FF2600";

  AppleHealthDataTypesTableCell();
  // The row's name from its "title" key; for a row whose integer "id" names a health-store type,
  // the badge: "ON" on blue when the user linked the app and allowed sharing the type, else "OFF"
  // on red. A row of no type leaves the badge as it was.
  void configure(const std::optional<platform::Dictionary>& row);

  std::shared_ptr<platform::ui::Label> lblName;
  std::shared_ptr<platform::ui::View> statusView;
  std::shared_ptr<platform::ui::Label> statusLabel;
};

class AppleHealthDataHeaderTableCell : public platform::ui::TableViewCell {
 public:
  AppleHealthDataHeaderTableCell();
  std::shared_ptr<platform::ui::Label> lblHeader;
};

// Both cells by class name, for their nibs.
void registerAppleHealthDataTypeCells();

}  // namespace vantaline
