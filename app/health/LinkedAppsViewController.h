// LinkedAppsViewController: the screen on which the user links the app with the health store or
// unlinks it, and sees which kinds of data are exchanged and whether each one is allowed
// ("PROFILE_APP_SETTINGS_LINK_HEALTH_APP"; storyboard "Profile", identifier
// "LinkedAppsViewController").
//
// The link area shows one of three states, read again from the user defaults whenever the view
// loads and the app returns to the foreground: unlinked (no data types listed), linked (the
// region's data types, each with its sharing state) and error (the health store reported
// failures: the link button opens a pop-up, tag 55, whose positive button opens the Health app
// and forgets the failures). A permission sheet the user answered without granting leaves the
// app unlinked. Unlinking turns the store's background deliveries off and stops every watch of
// the health-store export. Leaving the screen starts the health-store sync.
//
// While a blood-pressure import runs (HealthAppManager::isSyncing) the sync image spins and the
// sync button is disabled; the sync area itself stays hidden. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "health/AppleHealthDataTypeViewModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "region/CustomSelectionAlertView.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace platform::ui

namespace vantaline {

class CustomAddOrEditButton;
class DefaultLabel;

class LinkedAppsViewController : public BaseViewController,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate,
                                 public CustomAlertViewActionDelegate,
                                 public CustomSelectionAlertViewDelegate {
 public:
  static constexpr const char* screenName = "PROFILE_APP_SETTINGS_LINK_HEALTH_APP";
  static constexpr const char* linkAction = "SHARE_DATA_WITH_OTHER_APP_LINK_ACTION";
  static constexpr const char* unlinkAction = "SHARE_DATA_WITH_OTHER_APP_UNLINK_ACTION";
  static constexpr const char* animationKey = "DataTransferAnimation";
  static constexpr int healthSettingsAlertTag = 55;
  static constexpr double headerHeight = 24;
  static constexpr double footerHeight = 50;
  static constexpr const char* textColor = "#0A1F44";

  LinkedAppsViewController();

  std::shared_ptr<platform::ui::Button> linkHealthAppButton;
  std::shared_ptr<platform::ui::Label> healthAppStatusLabel;
  std::shared_ptr<DefaultLabel> healthAppLabel;
  std::shared_ptr<platform::ui::ImageView> healthAppImageView;
  std::shared_ptr<platform::ui::TableView> appleHealthDataTypesTableView;
  std::shared_ptr<CustomAddOrEditButton> syncDataButton;
  std::shared_ptr<platform::ui::View> syncDataView;
  std::shared_ptr<platform::ui::ImageView> syncDataButtonImage;
  AppleHealthDataTypeViewModel viewModel;
  std::vector<platform::Dictionary> dataTypesItem;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // The buttons.
  void linkHealthAppAction();
  void syncDataAction();
  void healthAppDeeplink();

  // The notifications.
  void refreshData();
  void startSyncDataTransfer();
  void stopSyncDataTransfer();
  // Shows the given link state as refreshData() shows the stored one.
  void updateDataWithLinked(bool linked);

  // The link area and the list for the state.
  void updateLinkStatus(bool isLinked);
  // Switches the sync image's spin (and the sync button) on or off, on the main queue.
  void setSyncAnimation(bool on);
  // The permission sheet's answer, on the main queue.
  void authorisationAnswered(bool granted);
  void showSyncConfirmation();
  void showAppSelection();
  void showHealthSettingsAlert();

  // The pop-ups.
  void positiveButtonActionInView(CustomAlertView& view) override;
  void didSelectSources(const std::vector<CustomSelectionAlertSource>& sources) override;

  // The table.
  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath ip) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&,
                                                             int section) override;
  double heightForHeaderInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView&,
                                                             int section) override;
  double heightForFooterInSection(platform::ui::TableView&, int section) override;

  // The header height of any section.
  static double heightForHeaderInSection(size_t section);
  // The footer height of a section of a table of `sections` sections: footerHeight for the last.
  static double heightForFooterInSection(size_t section, size_t sections);
  // The header key of a section kind: 0 blood pressure, 1 activity, 2 weight, 4 oxygen,
  // 5 temperature; sleep for 3 and any other.
  static std::string headerKey(int64_t sectionId);
  // The rows of a section: its "categories" when they are a list of dictionaries, else none.
  static std::vector<platform::Dictionary> rowsOf(const platform::Dictionary& section);

 private:
  std::shared_ptr<LinkedAppsViewController> self();
  void registerCells();
  void reloadTable();
  void trackAction(const std::string& action);

  platform::NotificationCenter::Token foregroundObserver_;
  platform::NotificationCenter::Token startObserver_;
  platform::NotificationCenter::Token endObserver_;
};

// The screen by class name, with its cells.
void registerLinkedAppsClasses();

}  // namespace vantaline
