/*
 * Shows the terms and consent options in groups with tick boxes, keeps the submit button in step
 * with them and sends the user on once they submit. The view model loads the options and reports
 * back through refreshData, which moves to the main queue and redraws header, table and button in
 * reloadTerms. Ticks and the chosen state are written into the options and the account held by the
 * view model, so a reload works from the same data. Submitting checks the network, may ask up to
 * two questions about cloud storage, and then follows the flow: the profile flow submits the
 * consent choices and opens the dashboard, the others go through proceedForSigin. Alerts are told
 * apart by their tags, so a new question needs its own tag and a branch in each alert handler.
 */
#include "account/TermsAndConditionsViewController.h"

#include "account/AccountSettingsViewModel.h"
#include "account/PolicyDocumentViewControllers.h"
#include "account/SignUpViewController.h"
#include "analytics/WQAnalytics.h"
#include "data/UserProfile.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/ViewManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomPickerView.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace termsscreen {

// Used in the sign-in flow when the loaded terms contain a state field; otherwise the header's
// height is 0.
constexpr double kStateHeaderHeight = 62;
// The state header, the options' boxes and texts and the submit button keep one side margin.
constexpr double kStateHeaderInset = 16;
constexpr double kStateHeaderGap = 8;
// The submit button's distance from the bottom edge: 40 in the sign-in flow, 100 in the others,
// chosen in viewDidLoad.
constexpr double kSignInBottomMargin = 40;
constexpr double kOtherBottomMargin = 100;
constexpr double kButtonHeight = 48;
constexpr double kFlashDelay = 0.5;
// Both the least height of an option's row and the height of a row whose text cannot be measured.
constexpr double kRowHeight = 64;
// The height for a section header that is not a TermsTopTitleHeader and so cannot measure itself.
constexpr double kHeaderHeight = 44;
// The share of a tablet's width the form's column takes.
constexpr double kPadColumnFraction = 0.67;

}  // namespace termsscreen

std::string noInternetConnectionText() {
  // Two lookups lead to the message: the error code gives a text key, and the key gives the
  // localised text.
  const auto codes = CloudDataManager::loadErrorCodes();
  auto found = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
  return localized(found == codes.end() ? std::string() : found->second);
}

bool isNetworkReachable() {
  // A monitor is made for each call, so the answer holds for this moment; failing to get one
  // counts as not reachable.
  auto monitor = platform::net::NetworkReachabilityManager::create();
  return monitor && monitor->isReachable();
}

std::shared_ptr<TermsAndConditionsViewController> TermsAndConditionsViewController::instantiate(
    bool isMigratedUserWithPendingTermsAgreement,
    std::shared_ptr<UserAccount> model,
    TermsAndConditionScreenFlow flow) {
  auto storyboard = platform::ui::Storyboard::named("Account");
  std::shared_ptr<TermsAndConditionsViewController> screen;
  if (storyboard->contains("TermsAndConditionsViewController"))
    screen = storyboard->instantiate<TermsAndConditionsViewController>(
        "TermsAndConditionsViewController");
  // Covers both a storyboard without this entry and an entry that yields no screen of this type;
  // buildViews makes the table and button in code, so such a screen works too.
  if (!screen)
    screen = std::make_shared<TermsAndConditionsViewController>();
  screen->isMigratedUserWithPendingTermsAgreement = isMigratedUserWithPendingTermsAgreement;
  // The account's value goes into the view model, not the caller's pointer; accountForm hands the
  // edited account back.
  if (model)
    screen->viewModel->userAccount = *model;
  // The flow has to be set before the view loads, since viewDidLoad picks the margin, the request
  // and the button's visibility by it.
  screen->termsAndConditionFlow = flow;
  return screen;
}

TermsAndConditionsViewController::TermsAndConditionsViewController() = default;

std::shared_ptr<UserAccount> TermsAndConditionsViewController::accountForm() {
  // Each call returns a new copy, so changing it does not change the account on the screen;
  // without an account the result is null.
  if (!viewModel->userAccount)
    return nullptr;
  return std::make_shared<UserAccount>(*viewModel->userAccount);
}

// --- View set-up

void TermsAndConditionsViewController::buildViews() {
  const auto bounds = view()->bounds();
  termsTableView = std::make_shared<platform::ui::TableView>(bounds);
  // The y position of 0 is a placeholder until layoutViews places the button.
  agreeButton = std::make_shared<EnableGreenDisableGreyButton>(platform::ui::Rect(
      termsscreen::kStateHeaderInset, 0, bounds.size.width - 2 * termsscreen::kStateHeaderInset,
      termsscreen::kButtonHeight));
  view()->addSubview(termsTableView);
  view()->addSubview(agreeButton);
}

void TermsAndConditionsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Everything below configures the table and the button, so they have to exist first.
  buildViews();
  // The delegate is in place before loadTerms runs, so that the result of the first load finds its
  // way to refreshData.
  viewModel->delegate = std::static_pointer_cast<RefreshDataDelegate>(sharedOf(*this));
  addStateHeader();
  const bool signIn = termsAndConditionFlow == TermsAndConditionScreenFlow::signIn;
  submitButtonBottomConstraint =
      signIn ? termsscreen::kSignInBottomMargin : termsscreen::kOtherBottomMargin;

  const auto profileState = UserProfileManager::currentUserState();
  // Starts the account with the profile's state, the same one the first load asks for, so that the
  // header and the listed terms agree.
  if (viewModel->userAccount)
    viewModel->userAccount->selectedState = profileState;
  viewModel->loadTerms(profileState, termsAndConditionFlow, true);
  accountViewModel = AccountSettingsViewModel::makeFromStoredProfile();
  setBackButton();

  auto titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setText(localized("terms_and_conditions_privacy_policy_eula_label"));
  titleLabel->setNumberOfLines(2);
  titleLabel->setTextAlignment(platform::ui::TextAlignment::center);
  titleLabel->adjustsFontSizeToFitWidth = true;
  titleLabel->setFont(fontNamed("Lato-Regular", 15));
  titleLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  // As wide as its text on one line: the bar narrows it to the room its buttons leave, where it
  // takes a second line.
  titleLabel->setFrame(
      platform::ui::Rect(0, 0, std::ceil(titleLabel->sizeThatFits({0, 44}).width), 44));
  navigationItem().titleView = titleLabel;

  auto dataSource = std::static_pointer_cast<platform::ui::TableViewDataSource>(sharedOf(*this));
  termsTableView->setDataSource(dataSource);
  termsTableView->setDelegate(
      std::static_pointer_cast<platform::ui::TableViewDelegate>(sharedOf(*this)));
  // Sections take no header space by default; heightForHeaderInSection gives the space each group
  // needs.
  termsTableView->sectionHeaderHeight = 0;
  termsTableView->sectionFooterHeight = 0;
  termsTableView->tableFooterView = nullptr;
  // The identifier has to match the one cellForRowAt dequeues, and registration has to come before
  // the table asks for its first cell.
  termsTableView->registerCell("TermsTableViewCell", [] { return TermsTableViewCell::create(); });
  termsTableView->registerCell("TermsTitleTableViewCell",
                               [] { return std::make_shared<TermsTitleTableViewCell>(); });

  agreeButton->setTitle(localized("def_submit"));
  agreeButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  agreeButton->setTitleColor(platform::graphics::Color::white(1, 0.5),
                             platform::ui::ControlState::disabled);
  agreeButton->layer()->cornerRadius = 4;
  // Disabled until reloadTerms has options to judge and calls updateSubmitButton.
  agreeButton->setEnabled(false);
  // The help flow only displays the terms. With the button hidden, layoutViews lets the table run
  // to the bottom edge.
  agreeButton->setHidden(termsAndConditionFlow == TermsAndConditionScreenFlow::help);
  std::weak_ptr<TermsAndConditionsViewController> weak = weakOf(*this);
  agreeButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->agreeButtonClicked();
      },
      "agreeButtonClicked:");
  layoutViews();
}

void TermsAndConditionsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Repeated on each appearance, so the bar comes back after a screen that hid it.
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
}

void TermsAndConditionsViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // Bounds and safe area can change after loading, for example on rotation, and the frames are
  // computed by hand.
  layoutViews();
}

void TermsAndConditionsViewController::addStateHeader() {
  // Keeps a second call from stacking another header on the first.
  if (termsStateHeader)
    return;
  termsStateHeader = TermsStateHeader::create();
  if (!termsStateHeader)
    return;
  view()->addSubview(termsStateHeader);
  // Hidden and of no height until reloadTerms finds a state field in the loaded terms.
  termsStateHeader->setHidden(true);
  stateHeaderHeightConstraint = 0;
}

// The state header on top (inset 16, at the safe-area top), the table 8 below it down to the
// submit button, the button its bottom margin above the bottom edge. On a phone they take the
// screen's width; on a tablet its middle column, as the app's other forms.
void TermsAndConditionsViewController::layoutViews() {
  // A layout pass may arrive before buildViews has made the views.
  if (!termsTableView || !agreeButton)
    return;
  const auto bounds = view()->bounds();
  const double top = view()->safeAreaInsets().top;
  const double headerHeight = stateHeaderHeightConstraint.value_or(0);
  const double side = padHorizontalMargin(termsscreen::kPadColumnFraction, defaultSideMargin);
  // The widths are held at 0 or more, so a very narrow view cannot produce a negative frame.
  const double column = std::max(0.0, bounds.size.width - 2 * side);
  const double inset = termsscreen::kStateHeaderInset;
  if (termsStateHeader)
    termsStateHeader->setFrame(
        platform::ui::Rect(side + inset, top, std::max(0.0, column - 2 * inset), headerHeight));
  // On a view 800 high the button's top is at 800 - 40 - 48 = 712 when signing in and at 800 - 100
  // - 48 = 652 otherwise.
  const double buttonY =
      bounds.size.height - submitButtonBottomConstraint - termsscreen::kButtonHeight;
  agreeButton->setFrame(platform::ui::Rect(side + inset, buttonY, std::max(0.0, column - 2 * inset),
                                           termsscreen::kButtonHeight));
  // With a safe-area top of 44 the table starts at 44 + 62 + 8 = 114 under a state header, and at
  // 52 without one.
  const double tableTop = top + headerHeight + termsscreen::kStateHeaderGap;
  // A visible button leaves a gap of 8, so with its top at 712 the table ends at 704.
  const double tableBottom = agreeButton->isHidden() ? bounds.size.height : buttonY - 8;
  termsTableView->setFrame(
      platform::ui::Rect(side, tableTop, column, std::max(0.0, tableBottom - tableTop)));
}

void TermsAndConditionsViewController::prepareForSegue(platform::ui::StoryboardSegue& segue,
                                                       platform::Object*) {
  if (segue.identifier != "EULAViewController")
    return;
  if (auto eula = std::dynamic_pointer_cast<EULAViewController>(segue.destination)) {
    eula->isMigratedUserWithPendingTermsAgreement = isMigratedUserWithPendingTermsAgreement;
    // The view model itself is shared, not copied, so both screens work on the same options and
    // account.
    eula->viewModel = viewModel;
  }
}

// --- List

int TermsAndConditionsViewController::numberOfSections(platform::ui::TableView&) {
  // Until the terms have arrived there are no groups, and the table is empty.
  return viewModel->termsGroups ? static_cast<int>(viewModel->termsGroups->size()) : 0;
}

int TermsAndConditionsViewController::numberOfRowsInSection(platform::ui::TableView&, int section) {
  // The sign is tested before the cast, because a negative section would become a huge index.
  if (!viewModel->termsGroups || section < 0 ||
      static_cast<size_t>(section) >= viewModel->termsGroups->size())
    return 0;
  return static_cast<int>(
      (*viewModel->termsGroups)[static_cast<size_t>(section)]->termsInfoList.size());
}

CustomCheckBox::CustomCheckBoxStatus TermsAndConditionsViewController::checkBoxStatus(
    const std::shared_ptr<TermsInfo>& option,
    TermsAndConditionScreenFlow flow) {
  using Status = CustomCheckBox::CustomCheckBoxStatus;
  // A missing option, or one without a stored choice, shows as ticked. An unset choice is thus
  // checked when signing in, while a choice of false in the help flow gives uncheckedDisabled.
  const bool ticked = !option || option->selected.value_or(true);
  if (flow == TermsAndConditionScreenFlow::help)
    return ticked ? Status::checkedDisabled : Status::uncheckedDisabled;
  return ticked ? Status::checked : Status::unchecked;
}

std::shared_ptr<platform::ui::TableViewCell> TermsAndConditionsViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto dequeued = table.dequeueReusableCell("TermsTableViewCell", ip);
  auto cell = std::dynamic_pointer_cast<TermsTableViewCell>(dequeued);
  // The table must get some cell back, so an unexpected type is answered with a plain empty one.
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  // Stays null if the row lies outside the loaded groups; the cell is then shown without being
  // configured.
  std::shared_ptr<TermsInfo> option;
  if (viewModel->termsGroups && static_cast<size_t>(ip.section) < viewModel->termsGroups->size()) {
    const auto& list = (*viewModel->termsGroups)[static_cast<size_t>(ip.section)]->termsInfoList;
    if (static_cast<size_t>(ip.row) < list.size())
      option = list[static_cast<size_t>(ip.row)];
  }
  if (option)
    cell->configure(option);
  // Set before the box's status below, because setting the status already calls the change
  // handler.
  cell->delegate = std::static_pointer_cast<TermsCheckboxDelegate>(sharedOf(*this));
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  cell->setBackgroundColor(platform::graphics::Color::clear());
  // setStatus redraws and tells the box's change handler.
  cell->checkBox->setStatus(checkBoxStatus(option, termsAndConditionFlow));
  return cell;
}

std::shared_ptr<platform::ui::View> TermsAndConditionsViewController::viewForHeaderInSection(
    platform::ui::TableView&,
    int section) {
  if (!viewModel->termsGroups || static_cast<size_t>(section) >= viewModel->termsGroups->size())
    return nullptr;
  const auto& group = (*viewModel->termsGroups)[static_cast<size_t>(section)];
  // Groups of this type have no title; the null view makes heightForHeaderInSection answer 0.
  if (group->type == TermsGroup::TermsGroupType::none)
    return nullptr;
  auto header = TermsTopTitleHeader::create();
  // The empty view keeps the title's place, with the fixed height of 44.
  if (!header)
    return std::make_shared<platform::ui::View>();
  header->configure(group);
  return header;
}

double TermsAndConditionsViewController::heightForHeaderInSection(platform::ui::TableView& table,
                                                                  int section) {
  // Builds the same header that would be shown, so the measured height fits its text at the
  // table's present width. No header gives 0.
  auto header = viewForHeaderInSection(table, section);
  if (!header)
    return 0;
  if (auto title = std::dynamic_pointer_cast<TermsTopTitleHeader>(header))
    return title->heightFitting(table.bounds().size.width);
  return termsscreen::kHeaderHeight;
}

// A row takes the lines its option's text needs (a long translation among them), at least the
// height of one with two lines.
double TermsAndConditionsViewController::heightForRowAt(platform::ui::TableView& table,
                                                        platform::ui::IndexPath ip) {
  if (!viewModel->termsGroups || ip.section < 0 || ip.row < 0 ||
      static_cast<size_t>(ip.section) >= viewModel->termsGroups->size())
    return termsscreen::kRowHeight;
  const auto& list = (*viewModel->termsGroups)[static_cast<size_t>(ip.section)]->termsInfoList;
  if (static_cast<size_t>(ip.row) >= list.size() || !list[static_cast<size_t>(ip.row)]->description)
    return termsscreen::kRowHeight;
  // One cell is made on first need and reused for measuring only; it is not handed to the table.
  if (!sizingCell_)
    sizingCell_ = TermsTableViewCell::create();
  // Filled by the same configure call as the visible cell, so that the measured text is the one
  // shown.
  sizingCell_->configure(list[static_cast<size_t>(ip.row)]);
  return sizingCell_->heightFitting(table.bounds().size.width, termsscreen::kRowHeight);
}

// --- Options, ticks and the state

void TermsAndConditionsViewController::refreshData() {
  // Moves the redraw to the main queue whatever thread reports the new terms, and drops it if the
  // screen has gone by then.
  std::weak_ptr<TermsAndConditionsViewController> weak = weakOf(*this);
  platform::DispatchQueue::main()->async([weak] {
    if (auto screen = weak.lock())
      screen->reloadTerms();
  });
}

void TermsAndConditionsViewController::reloadTerms() {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  // Comes before reloadData, so that the cloud box is drawn with the stored choice.
  showStoredCloudChoice();
  // The header is filled when the terms have a state field in any flow, but gets its height of 62
  // only when signing in.
  if (viewModel->stateFieldTermGroup && termsStateHeader) {
    termsStateHeader->setHidden(false);
    termsStateHeader->configure(viewModel->userAccount);
    termsStateHeader->delegate =
        std::static_pointer_cast<TermsStateHeaderDelegate>(sharedOf(*this));
    termsStateHeader->showState(viewModel->userAccount ? viewModel->userAccount->selectedState
                                                       : std::nullopt);
  }
  stateHeaderHeightConstraint =
      viewModel->stateFieldTermGroup && termsAndConditionFlow == TermsAndConditionScreenFlow::signIn
          ? termsscreen::kStateHeaderHeight
          : 0;
  // The frames come first, because row and header heights are measured from the table's width
  // during the reload.
  layoutViews();
  termsTableView->reloadData();
  // With several groups part of the list may lie below the edge; half a second later the flash
  // counter goes up by one.
  if (viewModel->termsGroups && viewModel->termsGroups->size() > 1) {
    std::weak_ptr<TermsAndConditionsViewController> weak = weakOf(*this);
    platform::DispatchQueue::main()->asyncAfter(termsscreen::kFlashDelay, [weak] {
      if (auto screen = weak.lock())
        ++screen->scrollIndicatorFlashes;
    });
  }
  // Last, so that the button is judged by the options after the stored cloud choice has been
  // applied.
  updateSubmitButton();
}

// The options list ships the cloud opt-out unticked. An existing account that keeps its readings
// on the phone sees it ticked, as it chose before: submitting the box as shown keeps that choice,
// and only unticking it moves the account to the cloud.
void TermsAndConditionsViewController::showStoredCloudChoice() {
  if (!isMigratedUserWithPendingTermsAgreement)
    return;
  auto cloudOption = firstOption(TermsInfo::FeatureType::cloud);
  // An option tied to a purpose, or one that already carries a user's selection, keeps its value;
  // the stored choice must not replace an answer given here.
  if (!cloudOption || cloudOption->purposeId || cloudOption->userSelection)
    return;
  // Without a stored profile there is no earlier choice to show.
  if (!UserProfile::fetch(UserProfileManager::currentUserEmail()))
    return;
  // The option is an opt-out, so the tick stands for the cloud feature being off.
  if (!UserProfileManager::isCloudFeatureEnabled())
    cloudOption->selected = true;
}

void TermsAndConditionsViewController::updateSubmitButton() {
  bool enabled = viewModel->allMandatoryAccepted();
  // With every mandatory option accepted but nothing altered, the button is enabled when signing
  // in and stays disabled in the profile flow, which would have nothing to submit.
  if (termsAndConditionFlow == TermsAndConditionScreenFlow::profile)
    enabled = enabled && viewModel->hasConsentChanges();
  agreeButton->setEnabled(enabled);
}

void TermsAndConditionsViewController::checkboxDidChange(CustomCheckBox& checkBox) {
  const bool checked = checkBox.status() == CustomCheckBox::CustomCheckBoxStatus::checked;
  // The box knows its option only by tag, which must equal the option's id. All groups are
  // searched without stopping, so for a repeated id the last match would win.
  std::shared_ptr<TermsInfo> changed;
  if (viewModel->termsGroups)
    for (const auto& group : *viewModel->termsGroups)
      for (const auto& option : group->termsInfoList)
        if (option->id && *option->id == checkBox.tag())
          changed = option;
  if (changed) {
    changed->userSelection = checked;
    // The promotional option is recognised by its text in the current language, so its description
    // must come from this same key for the account's opt-in to follow the tick.
    if (changed->description == localized("terms_condition_promotional_description") &&
        viewModel->userAccount)
      viewModel->userAccount->optinStatus = checked;
  }
  // The number is the tag minus one: ticking the box with tag 3 reports "TERM_CONDITION_YES_2".
  const std::string name = std::string(checked ? "TERM_CONDITION_YES_" : "TERM_CONDITION_NO_") +
                           std::to_string(checkBox.tag() - 1);
  WQAnalytics::shared().trackAction(name, screenName, {});
  // Runs after the selection is stored, as the button's state is worked out from the options.
  updateSubmitButton();
}

void TermsAndConditionsViewController::showStatePicker(
    const std::vector<platform::Dictionary>& states,
    int selectedIndex,
    bool isUnset) {
  view()->endEditing(true);
  const bool inRange = selectedIndex >= 0 && static_cast<size_t>(selectedIndex) < states.size();
  // Puts the preselected row's state into the account at once, so accepting it without moving the
  // wheel still counts. An index outside the list clears the state; with isUnset the account is
  // left alone.
  if (!states.empty() && !isUnset && viewModel->userAccount) {
    const std::string* key =
        inRange ? states[static_cast<size_t>(selectedIndex)]["KEY"].asString() : nullptr;
    viewModel->userAccount->selectedState = key ? std::optional<std::string>(*key) : std::nullopt;
  }
  auto picker = CustomPickerView::create();
  picker->setTag(TermsStateHeader::statePickerTag);
  picker->items.assign(states.begin(), states.end());
  // The picker reports to the state header and not to this screen, so the header has to exist by
  // now.
  picker->delegate = std::static_pointer_cast<CustomPickerViewDelegate>(termsStateHeader);
  std::weak_ptr<TermsAndConditionsViewController> weak = weakOf(*this);
  // The state is read from the account when this closure's queued block runs, not captured here,
  // so the request uses the latest choice.
  SwiftCustomMessage::show(picker, [weak] {
    // didSelectState queues its write on the same main queue, so a choice queued earlier is in the
    // account before this load reads it.
    platform::DispatchQueue::main()->async([weak] {
      auto screen = weak.lock();
      if (!screen)
        return;
      screen->startLoadingIndicator();
      screen->viewModel->loadTerms(screen->viewModel->userAccount
                                       ? screen->viewModel->userAccount->selectedState
                                       : std::nullopt,
                                   screen->termsAndConditionFlow, false);
    });
  });
  // Moves the wheel to the current state without animation; with no state set, or an index outside
  // the list, it stays at its starting row.
  if (!isUnset && inRange)
    picker->pickerView->selectRow(selectedIndex, 0, false);
}

void TermsAndConditionsViewController::didSelectState(const std::optional<std::string>& code) {
  std::weak_ptr<TermsAndConditionsViewController> weak = weakOf(*this);
  // The code is copied into the block because the caller's reference may be gone when it runs. An
  // empty optional clears the state.
  platform::DispatchQueue::main()->async([weak, code] {
    auto screen = weak.lock();
    if (screen && screen->viewModel->userAccount)
      screen->viewModel->userAccount->selectedState = code;
  });
}

// --- Submit

std::shared_ptr<TermsInfo> TermsAndConditionsViewController::firstOption(
    TermsInfo::FeatureType feature) const {
  // The search follows display order and stops at the first match; null means no such option, or
  // terms not loaded yet.
  if (!viewModel->termsGroups)
    return nullptr;
  for (const auto& group : *viewModel->termsGroups)
    for (const auto& option : group->termsInfoList)
      if (option->feature.type == feature)
        return option;
  return nullptr;
}

void TermsAndConditionsViewController::agreeButtonClicked() {
  // Checked before anything else, so that without a network no question is asked and no choice is
  // sent.
  if (!isNetworkReachable()) {
    showAlert(noInternetConnectionText());
    return;
  }
  auto cloudOption = firstOption(TermsInfo::FeatureType::cloud);
  // The question is asked when submitting would turn the cloud off. An account that already keeps
  // its readings on the phone is not asked again.
  if (cloudOption && cloudOption->selected.value_or(false) &&
      UserProfileManager::isCloudFeatureEnabled()) {
    showNonCloudConfirmation();
    return;
  }
  if (termsAndConditionFlow == TermsAndConditionScreenFlow::profile) {
    submitConsentChoices([] { showDashboardOnMain(); });
    return;
  }
  // False keeps the past readings; true is passed further down, after the user has agreed to
  // delete them.
  proceedForSigin(false);
}

void TermsAndConditionsViewController::showDashboardOnMain() {
  // Captures nothing of the screen, so it works even if the screen is gone when the submission
  // ends. The tabs are refreshed before the dashboard becomes the root.
  platform::DispatchQueue::main()->async([] {
    ViewManager::shared().refreshAvailableTabs(false);
    showDashboardAsRoot();
  });
}

// --- Alerts

void TermsAndConditionsViewController::showErrorAlert(const std::string& message) {
  // Sets neither of the two question tags, so pressing its button ends in popToSignUpScreen.
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->delegate = std::static_pointer_cast<CustomAlertViewActionDelegate>(sharedOf(*this));
  alert->configure(message, localized("def_ok"), "", CustomAlertButtons::positiveOnly);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void TermsAndConditionsViewController::positiveButtonActionInView(CustomAlertView& alert) {
  const bool profile = termsAndConditionFlow == TermsAndConditionScreenFlow::profile;
  if (alert.tag() == nonCloudConfirmationTag) {
    // Confirming the first question leads to the second, about past readings, only for a North
    // American country and a user whose profile is already set up; for anyone else the submission
    // goes on.
    const bool northAmerica = UserProfileManager::isNorthAmericaCountry(
        RegionSettingsManager::shared().selectedCountry());
    if (northAmerica && !UserProfileManager::needsProfileSetup()) {
      // The first alert is hidden and 0.3 seconds pass before the next one is shown.
      platform::ui::MessagePresenter::shared().hide();
      std::weak_ptr<TermsAndConditionsViewController> weak = weakOf(*this);
      platform::DispatchQueue::main()->asyncAfter(0.3, [weak] {
        if (auto screen = weak.lock())
          screen->showDeletePastReadingsQuestion();
      });
      return;
    }
    proceedForSigin(false);
    return;
  }
  if (alert.tag() == deletePastReadingsTag) {
    // Outside the profile flow the wish to delete travels with the sign-in request; the profile
    // flow deletes the readings itself, below.
    if (!profile) {
      proceedForSigin(true);
      return;
    }
    std::weak_ptr<TermsAndConditionsViewController> weak = weakOf(*this);
    platform::DispatchQueue::main()->asyncAfter(0.5, [weak] {
      auto screen = weak.lock();
      if (!screen)
        return;
      // Deletion comes first and the choices are submitted only if it succeeds; after a failure
      // the consents are not sent from here.
      screen->deleteCloudData([weak](bool success) {
        // Locked again because the screen may have closed while the deletion was running.
        auto self = weak.lock();
        if (success && self)
          self->submitConsentChoices([] { showDashboardOnMain(); });
      });
    });
    return;
  }
  popToSignUpScreen();
}

void TermsAndConditionsViewController::destructiveButtonActionInView(CustomAlertView& alert) {
  // Declining the first question sends nothing; the user is back at the list with the ticks as
  // they were.
  if (alert.tag() == nonCloudConfirmationTag)
    return;
  // Declining here refuses only the deletion: the submission continues and the past readings stay.
  if (alert.tag() == deletePastReadingsTag) {
    if (termsAndConditionFlow == TermsAndConditionScreenFlow::profile)
      submitConsentChoices([] { showDashboardOnMain(); });
    else
      proceedForSigin(false);
    return;
  }
  popToSignUpScreen();
}

void TermsAndConditionsViewController::closeButtonActionInView(CustomAlertView& alert) {
  // Closing either question cancels the submission, unlike declining the second one, which carries
  // on without deleting.
  if (alert.tag() == nonCloudConfirmationTag || alert.tag() == deletePastReadingsTag)
    return;
  popToSignUpScreen();
}

void registerTermsClasses() {
  // The name has to equal the class name given in the storyboard for a lookup by name to find this
  // type, and registration has to precede the first lookup.
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<TermsAndConditionsViewController>("TermsAndConditionsViewController");
}

}  // namespace vantaline
