// EKGSettingViewController: the ECG settings screen ("SETTINGS_EKG_SCREEN"). Its rows come from
// the options list of the view model; each row's behaviour follows the option's id (0 duration,
// 1 voice notes, 2 reminder switch, 3 weekdays, 4 reminder time, 5 mains filter, 6 paper size,
// 7 filter type). Section 1 is the reminder section: only its switch row while the reminder is
// off. Edits live in the view model until Save; Cancel (when presented) and the back button
// (when pushed) store nothing. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ecg/settings/EKGSettingsOptionTableViewCell.h"
#include "ecg/settings/EKGSettingsOptionViewModel.h"
#include "platform/foundation/Date.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "ui/CustomDropDownPickerView.h"
#include "vitals/bloodpressure/dashboard/CustomTimeSelectionView.h"

namespace vantaline {

class EKGSettingViewController : public BaseViewController,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate,
                                 public CustomDropDownPickerViewDelegate,
                                 public CustomTimeSelectionViewDelegate,
                                 public EKGSettingsOptionCellDelegate {
 public:
  static constexpr const char* kScreenName = "SETTINGS_EKG_SCREEN";
  static constexpr int kReminderSection = 1;

  EKGSettingViewController();

  std::shared_ptr<platform::ui::TableView> ekgSettingTableView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::optional<platform::ui::IndexPath> selectedIndexPath;
  EKGSettingsOptionViewModel viewModel;
  std::vector<platform::Dictionary> ekgSettingOptions;
  std::shared_ptr<CustomTimeSelectionView> timePickerView;
  double tableViewRowEstimateHeight = 80.0;
  // Set by the dashboard before the view loads: a Cancel button in place of the back button.
  bool isViewPresented = false;
  std::optional<platform::Date> currentReminderTime;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  void addSaveButton();
  void updateSaveButton();
  void cancelAction();
  void saveButtonAction();
  void dayButtonTapped(int tag, platform::ui::IndexPath indexPath);
  void showDropDownPicker(const std::vector<std::string>& options,
                          int pickerType,
                          std::optional<int> selectedIndex,
                          platform::ui::IndexPath indexPath);
  void showTimePicker(platform::ui::IndexPath indexPath);
  void reminderTimeSelected(platform::Date date);
  // The shown text of a drop-down entry as the picker of the type lists it.
  static bool optionMatches(const platform::Dictionary& entry,
                            int pickerType,
                            const std::string& displayText);

  // The table.
  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath ip) override;
  // The name row and the description as it wraps; the weekday row is fixed.
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath ip) override;
  // A tap on a drop-down row opens its choices as the row's drop-down button does.
  void didSelectRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;
  double heightForHeaderInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&,
                                                             int section) override;

  // The pop-ups and cells.
  void pickerView(CustomDropDownPickerView&,
                  const std::string& didChangeValue,
                  int pickerType) override;
  void timeSelected(platform::Date time) override { reminderTimeSelected(time); }
  void optionCellDidTapDropDown(EKGSettingsOptionTableViewCell& cell) override;
  void optionCell(EKGSettingsOptionTableViewCell& cell,
                  CustomSegmentedControl& didChangeSegment) override;

 private:
  void refreshNavigationBar();
  // The weekday flags being edited, Sunday first.
  std::array<bool, 7> dayFlags() const;
  std::optional<platform::ui::IndexPath> indexPathOf(const platform::ui::TableViewCell& cell) const;
  std::optional<platform::Dictionary> option(platform::ui::IndexPath ip) const;
  std::shared_ptr<EKGSettingsOptionTableViewCell> optionCell(platform::ui::IndexPath ip);
};

}  // namespace vantaline

namespace vantaline {
// The screen and its cells by class name, for the storyboards and nibs.
void registerEKGSettingsClasses();
}  // namespace vantaline
