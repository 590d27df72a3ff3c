// ZLTShareDataViewController: the partner record-service sharing screen (storyboard "ZLT", its
// class name). It links the app with the partner's health-record service and lets the user choose
// the measurements shared with it. On appearance it takes the current choice as the saved one;
// opened by the partner's return link (manager) while not linked it links with the code the link
// carried, or reports the failed linking; otherwise it shows, once, the account-unlinked pop-up
// the dashboard asked for ("isZLTSettingsScreenShown"). The link, unlink and save requests go
// through ZLTShareDataViewModel::requests(); their answers are handled on the main queue. Main
// thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "screen/RoutedScreens.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vantaline {

// The sharing choices of the partner link: the measurements offered, which of them are shared,
// and whether the link is set.
class ZLTShareDataViewModel {
 public:
  using Answer = std::function<void(const platform::Dictionary& response)>;
  // The partner service's requests. Each answers once with the web service's response
  // dictionary ("success" true on success, else "error"), on any queue.
  struct Requests {
    std::function<void(const std::string& code, Answer)> link;
    std::function<void(Answer)> unlink;
    std::function<void(const std::vector<std::string>& vitals, Answer)> save;
  };
  static Requests& requests();

  // The measurements offered for sharing, in list order.
  static const std::vector<std::string>& offeredVitals();

  bool linked = false;
  // The choice that counts as saved: the save button is enabled only while the choice differs.
  std::vector<std::string> currentEnabledVitals;
  std::map<std::string, bool> sharing;

  // The link flag and the shared measurements as the stored partner settings hold them.
  void reloadSharingStates();
  // The measurements chosen for sharing, in list order.
  std::vector<std::string> selectedVitalTypes() const;
};

class AppTrackingTableViewCell;
class CustomSegmentedControl;

// What a measurement row tells its screen when its sharing choice changes.
class SharingChoiceCellDelegate {
 public:
  virtual ~SharingChoiceCellDelegate() = default;
  virtual void appTrackingCellDidChange(AppTrackingTableViewCell& cell,
                                        const std::string& item) = 0;
};

// One measurement row: its name and a two-way choice (index 0 share, index 2 do not share; the
// control's third position).
class AppTrackingTableViewCell : public platform::ui::TableViewCell {
 public:
  AppTrackingTableViewCell();
  std::string item;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<CustomSegmentedControl> choice;
  std::weak_ptr<SharingChoiceCellDelegate> delegate;
  void configure(const std::string& vital, bool shared);
  void layoutSubviews() override;
};

class ZLTShareDataViewController : public BaseViewController,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate,
                                   public SharingChoiceCellDelegate,
                                   public CustomAlertViewActionDelegate {
 public:
  ZLTShareDataViewController();
  ~ZLTShareDataViewController() override;

  ZLTShareViewType viewType = ZLTShareViewType::settings;
  ZLTShareDataViewModel viewModel;

  std::shared_ptr<platform::ui::Label> statusLabel;
  std::shared_ptr<platform::ui::Button> linkButton;
  std::shared_ptr<platform::ui::Button> createZLTAccountButton;
  std::shared_ptr<platform::ui::TableView> measurementsTable;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  // The right (save) button of the navigation item.
  std::shared_ptr<platform::ui::BarButtonItem> saveButton() const;

  void createZLTAccountButtonAction();
  void linkButtonAction();
  void saveButtonAction();

  void showLinkingUnsuccessfulPopUp();
  void showAccountUnlinkedPopUp();

  void linkWithReceivedCode();
  void handleLinkFailure();
  void handleLinkResult(const platform::Dictionary& response);
  void handleUnlinkResult(const platform::Dictionary& response);
  void handleSaveResult(const platform::Dictionary& response);
  void refreshSharingSettings();
  void updateLinkStatus(bool linked);
  void sharingChoiceChanged(AppTrackingTableViewCell& cell, const std::string& item);

  // Measurement list.
  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&,
                                                             int) override;
  double heightForHeaderInSection(platform::ui::TableView&, int) override { return 44; }

  void appTrackingCellDidChange(AppTrackingTableViewCell& cell, const std::string& item) override {
    sharingChoiceChanged(cell, item);
  }
  void positiveButtonActionInView(CustomAlertView&) override {}
  void closeButtonActionInView(CustomAlertView&) override {}

 private:
  void showInformationPopUp(const std::string& message, const std::string& title);
  void stopActivity();
  // Runs the screen's handler of an answer on the main queue while the screen exists.
  ZLTShareDataViewModel::Answer onMain(
      void (ZLTShareDataViewController::*handler)(const platform::Dictionary&));
  std::vector<platform::NotificationCenter::Token> observers_;
};

}  // namespace vantaline
