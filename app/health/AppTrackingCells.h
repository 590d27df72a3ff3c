// The rows of the settings screens that share data with other apps:
//  - AppTrackingItem / AppTrackingTableCell: one switchable row (icon, title, on/off control,
//    help button). The owning screen gives the row its item and its on/off state as values
//    (trackingStatus and the control's position); the cell reads no record itself.
//  - AppHealthTrackingTableCell: the app and watch settings row that offers the linked apps: the
//    health store (it opens the linked-apps screen through the segue "LinkedAppsViewController"),
//    the partner record service and the older app. Which entries show is the owning screen's
//    choice.
// A cell without a delegate does nothing when tapped. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableView.h"
#include "settings/AppTrackingItem.h"

namespace platform {
class Object;
}
namespace platform::ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
class View;
}  // namespace platform::ui

namespace vantaline {

class CustomImageThemeButton;
class CustomSegmentedControl;
class DashedView;

class AppTrackingTableViewCellDelegate {
 public:
  virtual ~AppTrackingTableViewCellDelegate() = default;
  virtual void trackingSegmentChanged(CustomSegmentedControl& segment,
                                      const std::optional<AppTrackingItem>& item) = 0;
  virtual void helpButtonClicked(const std::string& helpText) = 0;
};

class AppTrackingTableCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* selectorColor = "#0168B5";
  static constexpr const char* textColor = "#0A1F44";

  AppTrackingTableCell();
  // Styles the control: " On | Off " in "Lato-Bold" 13 (the system font when that is missing,
  // logged), the text at half strength and a blue selector.
  void awakeFromNib() override;
  // That style on any on/off control: position 1 on, 2 off.
  static void styleOnOffSegment(CustomSegmentedControl& control);
  // The item's title and icon (the region's "Dashboard" picture, else the main one); none
  // without an item.
  void configureTrackingItem();
  // The on/off state the owning screen gives the row: it selects position 1 for on, 2 for off.
  void setTrackingStatus(bool on);

  void trackingSegmentValueChanged();
  void helpButtonAction();

  std::shared_ptr<platform::ui::ImageView> trackingImageView;
  std::shared_ptr<platform::ui::Label> trackingTitleLabel;
  std::shared_ptr<CustomSegmentedControl> trackingControlSegment;
  std::shared_ptr<DashedView> dashedLineSeperator;
  std::shared_ptr<CustomImageThemeButton> helpButton;
  bool trackingStatus = false;
  std::weak_ptr<AppTrackingTableViewCellDelegate> delegate;
  std::optional<AppTrackingItem> trackingItem;
};

// Adopted by the app and watch settings screen.
class AppHealthTrackingCellDelegate {
 public:
  virtual ~AppHealthTrackingCellDelegate() = default;
  virtual void zltButtonTapped() = 0;
  virtual void tandryButtonTapped() = 0;
  // The screen performs the segue of that identifier.
  virtual void performSegueWithIdentifier(const std::string& identifier,
                                          platform::Object* sender) = 0;
};

class AppHealthTrackingTableCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* healthAppAction = "APP_AND_WATCH_SETTING_HEALTH_APP_ACTION";
  static constexpr const char* settingsScreenName = "PROFILE_APP_WATCH_SETTINGS";
  static constexpr const char* linkedAppsSegue = "LinkedAppsViewController";

  AppHealthTrackingTableCell();
  void awakeFromNib() override;

  void healthAppButtonClicked();
  void zltButtonClicked();
  void tandryButtonClicked();

  std::shared_ptr<platform::ui::View> tandryAppView;
  std::shared_ptr<platform::ui::LayoutConstraint> healthAppWidth;
  std::shared_ptr<platform::ui::View> appleHealthView;
  std::shared_ptr<platform::ui::ImageView> appleHealthImageView;
  std::shared_ptr<platform::ui::Button> appleHealthButton;
  std::shared_ptr<platform::ui::View> zltView;
  std::shared_ptr<platform::ui::ImageView> zltImageView;
  std::shared_ptr<platform::ui::Button> zltButton;
  std::shared_ptr<platform::ui::Button> tandryButton;
  std::shared_ptr<platform::ui::Label> shareTitleLabel;
  std::weak_ptr<AppHealthTrackingCellDelegate> delegate;
};

// Both cells by class name, for their nibs.
void registerAppTrackingCells();

}  // namespace vantaline
