// AppSettingsTableCell: a settings row with a title, an option control (value 1 = the first
// option, "On"; 2 = the second, "Off"), a help button and a text button. The app settings screen
// uses it for its switches; the watch settings screen lays it out from an AppTrackingItem whose
// tag picks the layout (configure): every layout with a control sets its own options, so a cell the
// table reuses for another row never shows the options of the row it came from. The row tells its
// delegate of every change; a cell without a delegate does nothing when tapped. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "settings/AppTrackingItem.h"

namespace platform::ui {
class Button;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class CustomImageThemeButton;
class CustomSegmentedControl;

class AppNotificationTableViewCellDelegate {
 public:
  virtual ~AppNotificationTableViewCellDelegate() = default;
  virtual void notificationSegmentControlChanged(CustomSegmentedControl& segment) = 0;
  virtual void helpButtonClicked(const std::string& helpText) = 0;
  // A text button's tap, with the button's tag (the row's item tag).
  virtual void settingButtonClicked(int64_t) {}
};

class AppSettingsTableCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* helpAction = "APP_SETTING_HELP_ACTION";
  static constexpr const char* screenName = "PROFILE_APP_WATCH_SETTINGS";
  // Layouts by item tag.
  static constexpr int64_t switchTag = 500;
  static constexpr int64_t timeFormatTag = 506;
  static constexpr int64_t distanceTag = 507;
  static constexpr int64_t dateFormatTag = 508;
  static constexpr int64_t remindersTag = 509;
  static constexpr int64_t autoSleepTag = 510;
  static constexpr int64_t eventsTag = 511;

  AppSettingsTableCell();
  // A cell made from its nib (a bare cell when the nib is missing).
  static std::shared_ptr<AppSettingsTableCell> fromNib();
  // The control's look (text "#0A1F44" at half strength, selector "#0168B5", "Lato-Bold" 13) with
  // " On | Off ", the text button centred with 5 points each side, the help button's spoken label.
  void awakeFromNib() override;

  void notificationSegmentValueChanged();
  // Recorded as the help action; the delegate gets the title's text (none without a title).
  void hellpButtonAction();
  void settingButtonAction();

  // The control enabled at full strength, or disabled at half.
  void setSegmentEnabled(bool enabled);
  // The text button filled "#459B6E" with a white title and no border.
  void highlightSettingButton();
  // The row laid out for the item: the options or the text button its tag selects, its title,
  // and the control at the item's status.
  void configure(const AppTrackingItem& item);
  // The control at the status: option 1 when on, else 2.
  void showStatus(bool on);

  std::shared_ptr<CustomImageThemeButton> helpButton;
  std::shared_ptr<platform::ui::Label> settingsTitleLabel;
  std::shared_ptr<CustomSegmentedControl> notificationSegmentControl;
  std::shared_ptr<platform::ui::LayoutConstraint> settingsTitleLeadingConstant;
  std::shared_ptr<platform::ui::Button> settingButton;
  std::weak_ptr<AppNotificationTableViewCellDelegate> delegate;
  bool notificationStatus = false;
  bool insightNotificationStatus = false;
  bool syncCompleteNotificationStatus = false;
  bool nightTheme = false;
  bool dailyReportStatus = false;
  std::string segmentOptions = "On|Off";
  bool afibDetectionNotificationStatus = false;

 private:
  void setOptions(const std::string& options);
  void setTitleIndent(double indent);
};

// The cell by class name, for its nib.
void registerAppSettingsTableCell();

}  // namespace vantaline
