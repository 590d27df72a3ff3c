// HistoryBPExtendedReadingTableHeaderView: the header above the readings list of the extended
// blood-pressure history: the column titles (values with their unit, pulse), the all-notes switch,
// the custom date range with its reset button, the morning/evening filter with its drop-down, and
// the AFib banner row. The view shows texts and reports choices: the switch and reset go to the
// owner's callbacks, the filter choice goes to the view model (which keeps the chosen row, so the
// picker always opens on it). Its content is the nib "HistoryBPExtendedReadingTableHeaderView";
// without the nib nothing else is set up; a nib without one of the views used is a programming
// error. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/ui/View.h"
#include "ui/CustomDropDownPickerView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

namespace vantaline {

class HistoryBPExtendedReadingTableHeaderView : public platform::ui::View,
                                                public CustomDropDownPickerViewDelegate {
 public:
  // A header with its content (use instead of make_shared).
  static std::shared_ptr<HistoryBPExtendedReadingTableHeaderView> create(
      platform::ui::Rect frame = platform::ui::Rect());
  explicit HistoryBPExtendedReadingTableHeaderView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Label> systolicDiastolicLabel;
  std::shared_ptr<platform::ui::Label> pulseLabel;
  std::shared_ptr<platform::ui::View> afibDetectionViewInList;
  std::shared_ptr<platform::ui::LayoutConstraint> afibDetectionViewInListHeight;
  std::shared_ptr<platform::ui::Label> afibDetectionInListLabel;
  std::shared_ptr<platform::ui::Label> systolicDiastolicBPUnitLabel;
  std::shared_ptr<platform::ui::Button> allNotesToggleButton;
  std::shared_ptr<platform::ui::Label> allNotesLabel;
  std::shared_ptr<platform::ui::View> customDateRangeView;
  std::shared_ptr<platform::ui::Label> customReadingDateRange;
  std::shared_ptr<platform::ui::Button> resetDateButton;
  std::shared_ptr<platform::ui::Label> filterLabel;
  std::shared_ptr<platform::ui::Button> filterDropDownButton;
  std::shared_ptr<platform::ui::LayoutConstraint> resetHeightconstraint;
  std::shared_ptr<HistoryBloodPressureCompressedViewModel> viewModel;
  std::function<void(bool)> allNotesToggleActionBlock;
  std::function<void()> resetButtonActionBlock;

  void allNotesToggleAction();
  void resetDateAction();
  // Turns the arrow up and opens the filter picker on the view model's row; answers the picker.
  std::shared_ptr<CustomDropDownPickerView> morningEveningDropdownButton();
  void pickerView(CustomDropDownPickerView& picker,
                  const std::string& value,
                  int pickerType) override;
  // Shows both dates in the app language's "MMM dd, yyyy" template, joined by " - ".
  void setCustomDateRange(platform::Date start, platform::Date end);

 private:
  void setUp();
};

}  // namespace vantaline
