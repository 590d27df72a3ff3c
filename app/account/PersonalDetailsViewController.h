// PersonalDetailsViewController: the screen on which the user enters or edits the personal details
// the app and the devices need (height, weight, walking stride, date of birth, gender, age group)
// and answers the routine questions. Opened from the profile (Save in the title bar; after a save
// the registered scales and watches get the new details, one transfer after another), at first
// use and in device flows (Next under the table, on to the goals or the telehealth pairing). All
// editing happens in one PersonalSettingsFieldsTableViewCell and one PersonalRoutinesTableViewCell
// per question, on the screen's view model, which is loaded from the stored profile once, when the
// view loads. Storyboard "Profile", identifier "PersonalDetailsViewController". Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "account/PersonalDetailsViewModel.h"
#include "account/PersonalRoutinesTableViewCell.h"
#include "account/PersonalSettingsFieldsTableViewCell.h"
#include "account/ProfileScreens.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"
#include "screen/PersonalDetailsTarget.h"
#include "ui/HeaderViews.h"

namespace platform::ui {
class LayoutConstraint;
}

namespace vantaline {

class PairDeviceModel;
class TeleHealthPairDeviceModel;

class PersonalDetailsViewController : public BaseViewController,
                                      public platform::ui::TableViewDataSource,
                                      public platform::ui::TableViewDelegate,
                                      public PersonalSettingsFieldsTableViewCellDelegate,
                                      public PersonalRoutinesTableViewCellDelegate,
                                      public CustomHeaderFooterDelegate,
                                      public GoalsViewControllerDelegate,
                                      public PersonalDetailsTarget {
 public:
  static constexpr double routineRowHeight = 44;
  static constexpr double routineHeaderHeight = 44;
  static constexpr double detailsHeaderHeight = 100;
  static constexpr double lastFooterHeight = 86;
  static constexpr double nextButtonWidth = 200;
  static constexpr double textMargin = 16;
  static constexpr int footerTag = 109;

  PersonalDetailsViewController();

  std::shared_ptr<PersonalDetailsViewModel> personalDetails;
  std::shared_ptr<platform::ui::TableView> tableView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  InfoViewType viewType = InfoViewType::initial;
  PairingViewType pairingViewType = PairingViewType::add;
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;
  std::shared_ptr<TeleHealthPairDeviceModel> selectedTelehealthDeviceModel;
  std::weak_ptr<PersonalDetailsViewDelegate> delegate;

  void setPairingTarget(std::shared_ptr<PairDeviceModel> model, int type) override {
    selectedDeviceModel = std::move(model);
    viewType = static_cast<InfoViewType>(type);
  }
  void setPairingFlow(PairingViewType type,
                      std::weak_ptr<PersonalDetailsViewDelegate> listener) override {
    pairingViewType = type;
    delegate = std::move(listener);
  }

  // --- Life cycle
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // --- Title bar and actions
  void setupNavigationBar();
  void saveButtonAction();
  void skipButtonAction();
  void closeKeyboard();
  void heightHelpIcon();
  void saveDetails();
  bool isAdult(platform::Date dateOfBirth) const;
  bool isWatchFlow() const;

  // --- Rule sets: validate, save on success and answer whether they succeeded.
  bool saveWithWatchRules();
  bool saveWithBodyCompositionRules();
  bool saveWithGeneralRules();
  void sendSettingsToRegisteredDevices();
  void goToNextStep();
  void uploadProfileBeforePairing();
  // Uploads the profile behind the activity overlay; on "success" runs next, else shows the
  // response's error text and stays.
  void uploadProfileThen(std::function<void(PersonalDetailsViewController&)> next);
  void handleProfileUploadResponse(const platform::Dictionary& response,
                                   const std::function<void(PersonalDetailsViewController&)>& next);
  void openPairingScreen();
  // Opens the goal set-up (pair, or add at first use) with this screen as its delegate.
  void showGoals();
  void updateFooterButtonState();

  // --- Table
  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath indexPath) override;
  double heightForHeaderInSection(platform::ui::TableView&, int section) override;
  double heightForFooterInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&,
                                                             int section) override;
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView& table,
                                                             int section) override;

  // --- Cells, footer and goals
  void refreshLayout() override;
  void updateSaveButtonState() override;
  void routineSegmentChanged(CustomSegmentedControl& control) override;
  void footerButtonTapped() override;
  void dismissGoalsViewController() override {}
  void goalDidSaved() override;

  // The details cell (row 0 of section 0) while it is shown.
  std::shared_ptr<PersonalSettingsFieldsTableViewCell> detailsCell() const;

 protected:
  struct RuleInput {
    UserProfile profile;
    std::shared_ptr<PersonalSettingsFieldsTableViewCell> cell;
  };
  // Ends editing, builds the profile and finds the details cell; none without them.
  std::optional<RuleInput> prepareRules(bool includingAgeGroup);
  void showRuleError(const std::shared_ptr<ErrorView>& view, const std::string& message);
  // Height, date of birth and gender as a body-composition scale needs them: every message is
  // shown at once; false when one was.
  bool checkBodyCompositionDetails(const RuleInput& input);
  // The nib and reuse identifier of the details row, and its set-up before it is shown.
  virtual const char* detailsCellIdentifier() const {
    return PersonalSettingsFieldsTableViewCell::reuseIdentifier;
  }
  virtual void configureDetailsCell(PersonalSettingsFieldsTableViewCell& cell);
  // The continue button's title key and enabled state (building: the footer is being made).
  virtual std::string footerButtonTitleKey() const;
  virtual bool footerButtonEnabled(bool building) const;

 private:
  void setupTableView();
  void applyFirstUseDefaults();
  void updateSideMargins();
  void enableSaveButtonForChanges();
  // The bar shows the items again (an item's enabled state is read when it is shown).
  void showBarItems();
  void keyboardWillShow(const platform::Notification& notification);
  void keyboardWillHide(const platform::Notification& notification);
  void save(const UserProfile& profile);
  void updateFooterButtonState(const std::shared_ptr<HeaderFooterContent>& content, bool building);

  std::vector<platform::NotificationCenter::Token> keyboardObservers_;
};

// Registers the screen and its two cells by class name.
void registerPersonalDetailsClasses();

}  // namespace vantaline
