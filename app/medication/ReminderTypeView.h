// ReminderTypeView: the pop-up wheel from which the user picks the kind of a new reminder: one row
// per option given by the presenter, titled with the option's localised name (the key itself when
// it has none), with Cancel and Set over the wheel. Set hands the chosen option (the first one when
// the wheel was not turned) to the delegate; Cancel and a tap beside the panel close the pop-up
// without an answer. Shown and closed as the app's custom message. Made with create(). Main
// thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "medication/ReminderTypeOptions.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/PickerView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class DayGreenNightBlueButton;

class ReminderTypeViewDelegate {
 public:
  virtual ~ReminderTypeViewDelegate() = default;
  virtual void reminderTypeSelected(const ReminderTypeOption& option) = 0;
};

class ReminderTypeView : public platform::ui::MessageView,
                         public platform::ui::PickerViewDataSource,
                         public platform::ui::PickerViewDelegate {
 public:
  static constexpr double rowHeight = 50, rowLabelHeight = 44;
  static std::shared_ptr<ReminderTypeView> create();
  ReminderTypeView();

  std::shared_ptr<platform::ui::PickerView> reminderTypePicker;
  std::shared_ptr<platform::ui::Button> cancelButton;
  std::shared_ptr<DayGreenNightBlueButton> setButton;
  std::shared_ptr<platform::ui::View> pickerHolderView;
  // The screen above the panel: a tap there closes the pop-up.
  std::shared_ptr<platform::ui::View> backgroundArea;
  // Held until the pop-up goes.
  std::shared_ptr<ReminderTypeViewDelegate> delegate;
  std::optional<std::vector<ReminderTypeOption>> reminderTypes;
  std::optional<ReminderTypeOption> selectedReminderType;
  // The wheel, Cancel and Set, in this order.
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  // With options and a preselection: the wheel shows the first option of the preselection's id
  // (its first row when no option has it).
  void selectCurrentReminderType();

  void setButtonAction();
  void cancelButtonAction();
  void backgroundAction();

  int numberOfComponents(platform::ui::PickerView&) override { return 1; }
  int numberOfRowsInComponent(platform::ui::PickerView&, int) override;
  std::shared_ptr<platform::ui::View> viewForRow(platform::ui::PickerView& picker,
                                                 int row,
                                                 int component,
                                                 std::shared_ptr<platform::ui::View>) override;
  std::optional<double> rowHeightForComponent(platform::ui::PickerView&, int) override {
    return rowHeight;
  }
  void didSelectRow(platform::ui::PickerView&, int row, int) override;
  void layoutSubviews() override;

 private:
  void setupView();
};

}  // namespace vantaline
