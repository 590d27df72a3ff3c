// CareTeamViewController: the care-team screen (storyboard "CareTeam"). Without members it shows
// the no-member view (add a first member, read the tutorial); with members the list, one
// MemberListingTableViewCell per member of the view model's working list, where the user changes
// a member's report frequency and shared vitals and deletes members. The edits go to the web
// service together with the save link; while they are unsaved the send-report link, the
// navigation-bar add button and the tab bar ("careTeamUnsavedPopup") offer to save instead of
// leaving. A user who keeps no data in the cloud sees the no-member view and nothing is asked.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/DispatchWorkItem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "reports/AddCareTeamMemberViewController.h"
#include "reports/CareTeamCells.h"
#include "reports/CareTeamViewModel.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomDropDownPickerView.h"

namespace platform::ui {
class Button;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class CareTeamViewController : public BaseViewController,
                               public platform::ui::TableViewDataSource,
                               public platform::ui::TableViewDelegate,
                               public MemberListingTableViewCellDelegate,
                               public AddCareTeamMemberDelegate,
                               public CustomDropDownPickerViewDelegate,
                               public CustomAlertViewActionDelegate {
 public:
  // The estimate every member row starts from, and the height of the drop-down picker pop-up
  // whatever the number of its choices.
  static constexpr double estimatedRowHeight = 200.0;
  static constexpr double pickerPopupHeight = 150.0;
  // Space under the content with members and without.
  static constexpr double bottomPaddingWithMembers = 110.0;
  static constexpr double bottomPaddingWithoutMembers = 0.0;
  // Alpha of a link that does not react.
  static constexpr double disabledLinkAlpha = 0.6;
  // Space between the no-member view's invitation text and its add-member button.
  static constexpr double noMemberTextToButton = 24.0;
  // The wait after a pop-up before the next indicator or message, and the opening of a member's
  // vitals.
  static constexpr double afterPopupDelay = 0.2;
  static constexpr double vitalListAnimation = 1.0;

  CareTeamViewController();

  std::shared_ptr<platform::ui::View> noCareTeamMemberView;
  std::shared_ptr<platform::ui::View> containerView;
  std::shared_ptr<platform::ui::Button> tellMeMoreButtonOutlet;
  std::shared_ptr<platform::ui::View> memberView;
  std::shared_ptr<platform::ui::TableView> tableView;
  std::shared_ptr<platform::ui::Button> saveChangeButtonOutlet;
  std::shared_ptr<platform::ui::Button> sendReportNowOutlet;
  std::shared_ptr<platform::ui::Button> addMemberButton;
  std::shared_ptr<platform::ui::Label> disclaimerTitle;
  std::shared_ptr<platform::ui::LayoutConstraint> bottomPaddingConstraint;
  // The content's side margins: on a tablet the members, the invitation and the buttons under them
  // stand in the column of the app's other forms.
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<CareTeamViewModel> viewModel = std::make_shared<CareTeamViewModel>();

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;
  void viewDidLayoutSubviews() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void themeChangeAction() override;
  void viewWillTransition(platform::ui::Size size,
                          platform::ui::TransitionCoordinator& coordinator) override;

  void loadMembers();
  void refreshAfterChange();
  void updateContent();
  void updateAddMemberBarButton();
  void saveChanges();
  void showUnsavedChangesPopup();

  // Storyboard actions.
  void addMember();
  void tellMeMore();
  void saveChangeButtonAction();
  void sendReportNowAction();
  void addCareTeamMemberAction() override;

  // Member rows.
  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath path) override;

  // What the member cells ask.
  std::shared_ptr<CareTeamViewModel> careTeamViewModel() override { return viewModel; }
  void showFrequencyPicker(platform::ui::IndexPath indexPath) override;
  void shareInfoToggled(platform::ui::IndexPath memberIndexPath,
                        platform::ui::IndexPath featureIndexPath) override;
  void reloadMembers(std::optional<platform::ui::IndexPath> indexPath) override;
  bool checkConnection(bool dismissingPopup) override;
  void deleteMember(size_t row) override;

  // The frequency picker's choice.
  void pickerView(CustomDropDownPickerView&, const std::string& value, int pickerType) override;
  // The unsaved-changes pop-up: Save and Do not save.
  void positiveButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;

  // The tab bar may change tab (false while edits are unsaved).
  bool shouldSelectTab() const;

 private:
  // On a tablet the screen beside the content's column takes the content's colour.
  void paintBesideTheColumn();
  std::shared_ptr<CareTeamViewController> self();
  void showFailure(const platform::Dictionary& response);
  void setLink(platform::ui::Button* link, bool enabled);
  void openCareTeamScreen(const std::string& identifier, bool push);
  // Shows the member view or the no-member view in the container.
  void showContent(const std::shared_ptr<platform::ui::View>& shown,
                   const std::shared_ptr<platform::ui::View>& hidden);
  // Fits the no-member view's invitation text to its lines and puts the buttons under it.
  void layoutNoMemberText();

  // A save or a delete shows the activity indicator a moment after it starts; its answer
  // cancels that start, so an answer within the moment leaves no indicator over the screen.
  void startIndicatorShortly();
  void stopIndicator();

  platform::NotificationCenter::Token unsavedObserver_;
  std::shared_ptr<platform::DispatchWorkItem> pendingIndicator_;
};

}  // namespace vantaline
