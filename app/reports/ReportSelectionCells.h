// Table cells that report screens take the user's choices with: SendReportDateSelectionCell shows
// a "from" and a "to" date, each under a tap target whose tap goes to the owner's callback;
// VitalTypeSelectionCell is one vital of a list, its check box following the row's selection.
// Both are passive: outlets an interface file connects and the owner's callbacks. Main thread
// only.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/TableView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomCheckBox;
class DateTextField;
class DefaultLabel;
class ErrorView;

class SendReportDateSelectionCell : public platform::ui::TableViewCell {
 public:
  using ButtonAction = std::function<void(SendReportDateSelectionCell&, platform::ui::Button&)>;

  SendReportDateSelectionCell();

  // Under the forced right-to-left appearance the row reads from the right: the from date at the
  // right, its calendar button at the field's left end, clear of the date's text.
  void awakeFromNib() override;

  std::shared_ptr<platform::ui::Button> toDateButton;
  std::shared_ptr<platform::ui::Button> fromDateButton;
  std::shared_ptr<DefaultLabel> fromLabel;
  std::shared_ptr<DefaultLabel> toLabel;
  std::shared_ptr<DateTextField> fromDateField;
  std::shared_ptr<DateTextField> toDateField;
  std::shared_ptr<ErrorView> dateErrorView;
  ButtonAction fromButtonClickActionBlock;
  ButtonAction toButtonClickActionBlock;

  void fromButtonClicked(platform::ui::Button& button);
  void toButtonClicked(platform::ui::Button& button);
};

class VitalTypeSelectionCell : public platform::ui::TableViewCell {
 public:
  VitalTypeSelectionCell();

  std::shared_ptr<CustomCheckBox> checkBox;
  std::shared_ptr<platform::ui::Label> nameLabel;

  // The platform's selection first, then the check box checked or unchecked, redrawn, and its
  // didChecked told of the new status.
  void setSelected(bool selected, bool animated) override;
};

}  // namespace vantaline
