// The cells of the ECG settings screen: an option row (a drop-down showing the current value, or
// an on/off switch), the section header, and the reminder's weekday row. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "ui/CustomSegmentedControl.h"

namespace vantaline {

class EKGSettingsOptionViewModel;
class EKGSettingsOptionTableViewCell;

class EKGSettingsOptionCellDelegate {
 public:
  virtual ~EKGSettingsOptionCellDelegate() = default;
  virtual void optionCellDidTapDropDown(EKGSettingsOptionTableViewCell& cell) = 0;
  virtual void optionCell(EKGSettingsOptionTableViewCell& cell,
                          CustomSegmentedControl& didChangeSegment) = 0;
};

// The time of day the reminder rings today, in the user's 12- or 24-hour form.
std::string ekgReminderTimeText(int64_t hour, int64_t minute);

class EKGSettingsOptionTableViewCell : public platform::ui::TableViewCell {
 public:
  EKGSettingsOptionTableViewCell();

  std::shared_ptr<CustomSegmentedControl> ekgOptionControlSegment;
  std::shared_ptr<platform::ui::View> dropDownArrowView;
  std::shared_ptr<platform::ui::Label> lblOptionSelectedValue;
  std::shared_ptr<platform::ui::Label> lblOptionName;
  std::shared_ptr<platform::ui::Label> lblSegmentedOptionName;
  std::shared_ptr<platform::ui::Label> lblDescription;
  std::shared_ptr<platform::ui::Button> btnDropDown;
  std::weak_ptr<EKGSettingsOptionCellDelegate> delegate;

  // The switch's two segments: 1 on, 2 off.
  void awakeFromNib() override;
  void btnDropDownArrowClicked();
  void ekgSettingsControlSegmentChange();

  void configure(const platform::Dictionary& option, const EKGSettingsOptionViewModel& viewModel);
  // The value texts; the last two leave the row as it was for a value they do not know.
  void showDuration(int64_t seconds);
  void showMainsFilter(int64_t hertz);
  void showPaperSize(const std::string& paperSize);
  void showFilterType(int64_t filterType);
  // The shown value and the drop-down button's spoken label.
  void showValue(const std::string& text);
};

class EKGSettingsOptionsHeaderViewCell : public platform::ui::TableViewCell {
 public:
  EKGSettingsOptionsHeaderViewCell();
  std::shared_ptr<platform::ui::Label> lblTitle;
};

// Seven day buttons, tags 101 (Sunday) to 107 (Saturday), styled on or off.
class EKGReminderWeekDayCell : public platform::ui::TableViewCell {
 public:
  static constexpr int kFirstDayTag = 101;
  EKGReminderWeekDayCell();

  std::shared_ptr<platform::ui::Label> weekDaysLabel;
  std::array<std::shared_ptr<platform::ui::Button>, 7> dayButtons;
  std::function<void(platform::ui::Button&)> dayButtonClickActionBlock;

  void configure(const std::array<bool, 7>& enabled);
  void layoutSubviews() override;
};

}  // namespace vantaline
