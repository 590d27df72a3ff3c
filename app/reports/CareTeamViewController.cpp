/*
 * Drives the care-team screen: it asks the view model for the members, puts either the member list
 * or the no-member view into the container, and turns taps into edits, saves and deletes. Edits
 * change the view model's working list, after which the Save link is set from a comparison with
 * the saved list and the table is reloaded. Saves and deletes go to the web service through the
 * view model, whose answer comes back here to stop the indicator, redraw the screen and report a
 * failure. The row callbacks read the working list and the set of open rows, so the table has to
 * be reloaded after either changes. Handlers of running requests hold the screen strongly until
 * the answer is in, while observers and delayed blocks hold it weakly.
 */
#include "reports/CareTeamViewController.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TransitionCoordinator.h"
#include "reports/ReportServices.h"
#include "screen/BaseNavigationController.h"
#include "ui/DecorativeViews.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/UnderlinedTitle.h"
#include "ui/ViewExtensions.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace careteamscreen {

constexpr const char* kScreenName = "CARE_TEAM_MEMBER_LISTING_SCREEN";

void track(const std::string& action) {
  WQAnalytics::shared().trackAction(action, kScreenName, {});
}

// Success needs a boolean true under "success"; a missing value or one of another type reads as a
// failure, so an incomplete answer ends in an error message.
bool succeeded(const platform::Dictionary& response) {
  const platform::Value success = response["success"];
  return success.isBool() && success.boolValue();
}

}  // namespace careteamscreen

CareTeamViewController::CareTeamViewController() {
  declareOutlet("noCareTeamMemberView", noCareTeamMemberView);
  declareOutlet("containerView", containerView);
  declareOutlet("tellMeMoreButtonOutlet", tellMeMoreButtonOutlet);
  declareOutlet("memberView", memberView);
  declareOutlet("tableView", tableView);
  declareOutlet("saveChangeButtonOutlet", saveChangeButtonOutlet);
  declareOutlet("sendReportNowOutlet", sendReportNowOutlet);
  declareOutlet("addMemberButton", addMemberButton);
  declareOutlet("disclaimerTitle", disclaimerTitle);
  declareOutlet("bottomPaddingConstraint", bottomPaddingConstraint);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  // The handlers capture this because self() cannot work in a constructor: shared_from_this()
  // needs an owning shared_ptr, which does not exist until construction is over. Whatever needs
  // self() waits for viewDidLoad().
  declareAction("addMember:", [this](platform::Object*) { addMember(); });
  declareAction("tellMeMore:", [this](platform::Object*) { tellMeMore(); });
  declareAction("saveChangeButtonAction:", [this](platform::Object*) { saveChangeButtonAction(); });
  declareAction("sendReportNowAction:", [this](platform::Object*) { sendReportNowAction(); });
}

std::shared_ptr<CareTeamViewController> CareTeamViewController::self() {
  return std::static_pointer_cast<CareTeamViewController>(shared_from_this());
}

void CareTeamViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (tableView) {
    MemberListingTableViewCell::registerIn(*tableView);
    tableView->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self()));
    tableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self()));
    tableView->separatorColor = platform::graphics::Color::clear();
    tableView->rowHeight = estimatedRowHeight;
    // Each card stands 8 inside its row; 8 more above the first keeps it as far under the
    // header as it stands from the sides.
    auto lead = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 0, 8));
    lead->setBackgroundColor(platform::graphics::Color::clear());
    tableView->tableHeaderView = lead;
  }
  if (tellMeMoreButtonOutlet)
    setUnderlinedTitle(*tellMeMoreButtonOutlet, localized("care_team_tell_me_more_link_text"));
  if (saveChangeButtonOutlet)
    saveChangeButtonOutlet->setTitle(localized("add_medication_save_changes"));
  if (sendReportNowOutlet)
    setUnderlinedTitle(*sendReportNowOutlet, localized("care_team_send_report_link_text"));
  // The member view waits outside the container until the first member is listed.
  if (memberView)
    memberView->removeFromSuperview();
  updateAddMemberBarButton();
  if (addMemberButton)
    addMemberButton->setTitle(localized("care_team_add_member_button_text"));
  if (disclaimerTitle)
    disclaimerTitle->setText(localized("care_team_email_invitation_message") + "\n\n" +
                             localized("care_team_disclaimer_message"));
  // Both links start hidden and inert. updateContent() unhides them once members are listed, and
  // refreshAfterChange() decides separately whether they react to a tap.
  for (auto* link : {saveChangeButtonOutlet.get(), sendReportNowOutlet.get()})
    if (link) {
      link->setHidden(true);
      setLink(link, false);
    }
  setTitle(localized("care_team_title"));
  // A weak reference, so that the observer's block, held for as long as the observer is
  // registered, does not keep the screen alive. It does nothing once the screen is gone.
  std::weak_ptr<CareTeamViewController> weak = self();
  unsavedObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      notificationname::careTeamUnsavedPopup(), platform::Value(), platform::DispatchQueue::main(),
      [weak](const platform::Notification&) {
        if (auto screen = weak.lock())
          screen->showUnsavedChangesPopup();
      });
}

void CareTeamViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Comes after the base call, here and in themeChangeAction(), so that the container's colour
  // goes over what the theme has painted.
  paintBesideTheColumn();
  showAllowCloudUploadsIfNeeded();
}

void CareTeamViewController::themeChangeAction() {
  BaseViewController::themeChangeAction();
  paintBesideTheColumn();
}

void CareTeamViewController::paintBesideTheColumn() {
  // The theme paints the screen white; on a tablet the content stands in the centred column, and
  // the sides beside it (and the buttons under it) show the content's grey, as the app's other
  // forms show one colour across the column and its sides. A phone's column is the whole width.
  if (!containerView ||
      platform::ui::Screen::main().userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::pad)
    return;
  view()->setBackgroundColor(containerView->backgroundColor());
}

// Loads on each appearance, so coming back from the add-member form shows the new member. The load
// also puts the fetched team in place of the working list, edits included, which is why the ways
// off this screen ask about unsaved changes first.
void CareTeamViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  if (UserProfileManager::isCloudFeatureEnabled())
    loadMembers();
  else
    updateContent();
}

void CareTeamViewController::viewWillTransition(platform::ui::Size size,
                                                platform::ui::TransitionCoordinator& coordinator) {
  BaseViewController::viewWillTransition(size, coordinator);
  std::weak_ptr<CareTeamViewController> weak = self();
  // showContent() computes frames by hand from the container's bounds, so they are stale after a
  // rotation. The new pass is queued on the main queue from the transition's second handler, so
  // that it measures the container at its new size.
  coordinator.animateAlongsideTransition(nullptr, [weak] {
    platform::DispatchQueue::main()->async([weak] {
      if (auto screen = weak.lock())
        screen->updateContent();
    });
  });
}

// Governs reaction and alpha but not visibility, which updateContent() sets by itself. A null link
// is accepted because an outlet may not be connected.
void CareTeamViewController::setLink(platform::ui::Button* link, bool enabled) {
  if (!link)
    return;
  link->setUserInteractionEnabled(enabled);
  link->setAlpha(enabled ? 1.0 : disabledLinkAlpha);
}

// The service's own message wins; when there is none, or it is empty, the general "something went
// wrong" text stands in, so the alert has words in it.
void CareTeamViewController::showFailure(const platform::Dictionary& response) {
  auto message = ReportServices::shared()->localizedErrorMessage(response);
  showAlert(message && !message->empty() ? *message : localized("def_something_went_wrong"));
}

void CareTeamViewController::loadMembers() {
  startLoadingIndicator();
  // Passing false has a side effect: when there is no connection, the view model also reads the
  // stored members into `members`, and the offline branch below depends on that.
  auto offline = viewModel->offlineMessage(false);
  auto screen = self();
  if (!offline) {
    viewModel->fetchMembers([screen](const platform::Dictionary& response) {
      // fetchMembers() updates `members` alone; finishFetch() then copies it into the working and
      // saved lists. The screen is refreshed before a failure is shown, so the stored members
      // already stand behind the message.
      screen->viewModel->finishFetch(response, [screen](const platform::Dictionary& answer) {
        platform::ui::ActivityIndicatorOverlay::hide(screen->view());
        screen->refreshAfterChange();
        if (!careteamscreen::succeeded(answer))
          screen->showFailure(answer);
      });
    });
    return;
  }
  // The offline branch does by hand what finishFetch() does online. Both lists have to be filled
  // before resetBaseline(), which takes the saved frequencies from newMemberList.
  viewModel->newMemberList = viewModel->members;
  viewModel->existingMemberList = viewModel->members;
  viewModel->resetBaseline();
  platform::ui::ActivityIndicatorOverlay::hide(view());
  refreshAfterChange();
  showAlert(*offline);
}

// Meant for the moment when the working list equals the saved one, since it turns Save off without
// comparing them. A caller that leaves edits on the list, as deleteMember() can, must set the Save
// link again afterwards.
void CareTeamViewController::refreshAfterChange() {
  setLink(saveChangeButtonOutlet.get(), false);
  setLink(sendReportNowOutlet.get(), viewModel->hasApprovedMember());
  updateContent();
  if (tableView)
    tableView->reloadData();
}

// Can be called repeatedly: a view already in the container gets just its frame renewed, which is
// how a rotation is handled. With no container or no view to show it returns before removing
// anything, so the present content stays.
void CareTeamViewController::showContent(const std::shared_ptr<platform::ui::View>& shown,
                                         const std::shared_ptr<platform::ui::View>& hidden) {
  if (!containerView || !shown)
    return;
  const auto bounds = containerView->bounds();
  shown->setFrame(platform::ui::Rect(0, 0, bounds.size.width, bounds.size.height));
  if (hidden)
    hidden->removeFromSuperview();
  if (shown->superview() != containerView)
    containerView->addSubview(shown);
  if (shown == noCareTeamMemberView)
    layoutNoMemberText();
}

void CareTeamViewController::viewWillLayoutSubviews() {
  // The margins are set before the base call so that they count in the layout pass about to run.
  applyPadHorizontalMargin(spaceConstraints, 0.67, defaultSideMargin);
  BaseViewController::viewWillLayoutSubviews();
}

void CareTeamViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // The buttons under the content keep its column, 16 points in from its sides.
  if (!containerView)
    return;
  // Read after the base layout, when the container has its final frame. Its x is used without
  // conversion, which holds for buttons that share the container's superview. A column from x 100
  // with width 500 gives buttons at x 116 with width 468.
  const auto column = containerView->frame();
  for (auto* button : {saveChangeButtonOutlet.get(), sendReportNowOutlet.get()}) {
    if (!button)
      continue;
    auto frame = button->frame();
    frame.origin.x = column.minX() + 16;
    frame.size.width = std::max(0.0, column.width() - 32);
    // A button already in place is left alone, so repeated layout passes settle instead of setting
    // the same frame again.
    if (frame != button->frame())
      button->setFrame(frame);
  }
}

// Dereferences noCareTeamMemberView without a check; showContent() calls it after finding that
// this very view is the non-null one shown. Widths come first, then the text's height, then the
// buttons' positions, because each step builds on the one before.
void CareTeamViewController::layoutNoMemberText() {
  if (!disclaimerTitle)
    return;
  // Text and buttons fill the content's column on a tablet and stand 24 points from the edges on
  // a phone.
  const double width = noCareTeamMemberView->bounds().size.width;
  const double margin = padHorizontalMargin(1, 24);
  for (platform::ui::View* view : std::initializer_list<platform::ui::View*>{
           disclaimerTitle.get(), addMemberButton.get(), tellMeMoreButtonOutlet.get()}) {
    if (!view)
      continue;
    auto column = view->frame();
    column.origin.x = margin;
    // On a view 375 wide with a margin of 24 the column is 327 wide. The lower bound keeps a view
    // narrower than its two margins from getting a negative width.
    column.size.width = std::max(0.0, width - 2 * margin);
    view->setFrame(column);
  }
  // The invitation text takes the height of its lines, whatever the width makes of them, and the
  // add-member button and the tell-me-more link follow it, so a wide screen leaves no band of
  // nothing between the picture, the text and the button.
  auto frame = disclaimerTitle->frame();
  // The huge height leaves the text unlimited room, so the width alone decides the number of
  // lines. Rounding up keeps a fraction, such as 101.3 becoming 102, from cutting into the last
  // line.
  frame.size.height = std::ceil(disclaimerTitle->sizeThatFits({frame.size.width, 1e6}).height);
  disclaimerTitle->setFrame(frame);
  // Text ending at 200 puts a 44-point add-member button at 224, and the link at 224 + 44 + 8 =
  // 276. If the button is missing, the link takes its place at 224.
  double y = frame.maxY() + noMemberTextToButton;
  for (auto* button : {addMemberButton.get(), tellMeMoreButtonOutlet.get()}) {
    if (!button)
      continue;
    auto buttonFrame = button->frame();
    buttonFrame.origin.y = y;
    button->setFrame(buttonFrame);
    y = buttonFrame.maxY() + 8;
  }
}

// Brings everything that depends on whether there are members into line with the working list;
// calling it again without a change does no harm. It leaves the table's rows alone, so
// refreshAfterChange() reloads them after it.
void CareTeamViewController::updateContent() {
  const bool hasMembers = !viewModel->newMemberList.empty();
  if (bottomPaddingConstraint)
    bottomPaddingConstraint->setConstant(hasMembers ? bottomPaddingWithMembers
                                                    : bottomPaddingWithoutMembers);
  // The new padding changes the container's height, and showContent() reads the container's
  // bounds, so the layout has to be carried out between the two.
  view()->layoutIfNeeded();
  if (hasMembers)
    showContent(memberView, noCareTeamMemberView);
  else
    showContent(noCareTeamMemberView, memberView);
  for (auto* link : {saveChangeButtonOutlet.get(), sendReportNowOutlet.get()})
    if (link)
      link->setHidden(!hasMembers);
  updateAddMemberBarButton();
}

void CareTeamViewController::updateAddMemberBarButton() {
  // Cleared first, so repeated calls do not pile up buttons. With an empty list the bar stays
  // without one, as the no-member view has an add button of its own.
  navigationItem().rightBarButtonItems.clear();
  if (viewModel->newMemberList.empty())
    return;
  setRightBarButton(localized("care_team_add_member_button_text"), "AddMedicationBarButton",
                    RightBarButtonType::addCareTeamMember, true);
}

// ---- Rows ----

int CareTeamViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel->newMemberList.size());
}

// The cell is filled from an unmanaged copy, so edits have to go through the view model to reach
// the list. The delegate is set ahead of configure(), which already uses it. A path beyond the
// list leaves the cell unconfigured instead of reading out of range.
std::shared_ptr<platform::ui::TableViewCell> CareTeamViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  auto cell = std::dynamic_pointer_cast<MemberListingTableViewCell>(
      table.dequeueReusableCell(MemberListingTableViewCell::reuseIdentifier, path));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  // The cell hands the merged vitals of its member to the view model as it is filled.
  cell->delegate = std::static_pointer_cast<MemberListingTableViewCellDelegate>(self());
  if (path.row >= 0 && static_cast<size_t>(path.row) < viewModel->newMemberList.size())
    cell->configure(viewModel->newMemberList[static_cast<size_t>(path.row)].unmanagedCopy(), path);
  // Open rows are remembered by position, not by member. A reused cell may come from a row in the
  // other state, so arrow and vitals are set both ways, open and closed.
  const auto& open = viewModel->selectedCellIndexPath;
  const bool isOpen = std::find(open.begin(), open.end(), path) != open.end();
  platform::ui::View::animate(vitalListAnimation, [cell, isOpen] {
    if (cell->arrowImg)
      cell->arrowImg->setImage(platform::ui::imageNamed(isOpen ? "UpArrow" : "DownArrow"));
    if (isOpen)
      cell->openVitalList();
    else
      cell->closeVitalList();
  });
  return cell;
}

// Has to agree with cellForRowAt() about which rows are open, so both look in
// selectedCellIndexPath. The row is its closed height plus what the name needs at this table
// width, and an open row adds the height of its vitals.
double CareTeamViewController::heightForRowAt(platform::ui::TableView& table,
                                              platform::ui::IndexPath path) {
  if (path.row < 0 || static_cast<size_t>(path.row) >= viewModel->newMemberList.size())
    return MemberListingTableViewCell::closedHeight;
  const auto& member = viewModel->newMemberList[static_cast<size_t>(path.row)];
  const double closed =
      MemberListingTableViewCell::closedHeight +
      MemberListingTableViewCell::nameGrowth(member.name(), table.bounds().size.width);
  const auto& open = viewModel->selectedCellIndexPath;
  if (std::find(open.begin(), open.end(), path) == open.end())
    return closed;
  return closed + MemberListingTableViewCell::vitalListHeight(member);
}

// ---- Frequency, vitals, reloads ----

void CareTeamViewController::showFrequencyPicker(platform::ui::IndexPath indexPath) {
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= viewModel->newMemberList.size())
    return;
  // The picker's answer carries a title but no row, so the row is kept here for pickerView() to
  // use.
  viewModel->selectedCellIndex = indexPath;
  auto picker = CustomDropDownPickerView::create();
  picker->pickerListArray = reportfrequency::localizedTitles();
  picker->delegate = std::static_pointer_cast<CustomDropDownPickerViewDelegate>(self());
  picker->pickerType = 0;
  // The frequency's numeric value serves directly as the picker's index, so the localized titles
  // must stand in the same order as the values. It is set before scrollToSelectedRow(), which
  // works from it.
  picker->selectedIndex = static_cast<int>(
      viewModel->newMemberList[static_cast<size_t>(indexPath.row)].reportFrequency());
  picker->scrollToSelectedRow();
  setPopupHeight(*picker, pickerPopupHeight);
  SwiftCustomMessage::show(picker);
}

// setFrequency() ignores an empty or unchanged title. Save is then decided by comparison, not by
// the fact of a choice: going from one frequency to another and back to the saved one turns the
// link off again.
void CareTeamViewController::pickerView(CustomDropDownPickerView&, const std::string& value, int) {
  if (viewModel->selectedCellIndex && viewModel->selectedCellIndex->row >= 0)
    viewModel->setFrequency(value, static_cast<size_t>(viewModel->selectedCellIndex->row));
  setLink(saveChangeButtonOutlet.get(), viewModel->hasUnsavedChanges());
  setLink(sendReportNowOutlet.get(), viewModel->hasApprovedMember());
  if (tableView)
    tableView->reloadData();
}

void CareTeamViewController::shareInfoToggled(platform::ui::IndexPath memberIndexPath,
                                              platform::ui::IndexPath featureIndexPath) {
  // The view model may refuse the switch, for instance for the last active vital. The reload below
  // runs in that case too and draws the row from the list again.
  viewModel->toggleShareInfo(memberIndexPath, featureIndexPath);
  setLink(saveChangeButtonOutlet.get(), viewModel->hasUnsavedChanges());
  if (tableView)
    tableView->reloadData();
}

void CareTeamViewController::reloadMembers(std::optional<platform::ui::IndexPath> indexPath) {
  if (!tableView)
    return;
  if (indexPath)
    tableView->reloadRows({*indexPath}, platform::ui::TableViewRowAnimation::automatic);
  else
    tableView->reloadData();
}

bool CareTeamViewController::checkConnection(bool dismissingPopup) {
  // Passing true leaves `members` untouched, as this is a question and not a load. An empty
  // message still means offline: it is the presence of the optional that counts, not its text.
  auto message = viewModel->offlineMessage(true);
  if (!message)
    return true;
  if (dismissingPopup) {
    platform::ui::MessagePresenter::shared().hide();
    std::weak_ptr<CareTeamViewController> weak = self();
    // The alert waits 0.2 so that it does not come up while the pop-up is still leaving. The text
    // is copied into the block because `message` is gone by the time it runs.
    platform::DispatchQueue::main()->asyncAfter(afterPopupDelay, [weak, text = *message] {
      if (auto screen = weak.lock())
        screen->showAlert(text);
    });
  } else {
    showAlert(*message);
  }
  return false;
}

// ---- Save and delete ----

void CareTeamViewController::startIndicatorShortly() {
  // An earlier start still waiting is cancelled, because its handle is about to be overwritten and
  // stopIndicator() could no longer reach it.
  if (pendingIndicator_)
    pendingIndicator_->cancel();
  std::weak_ptr<CareTeamViewController> weak = self();
  pendingIndicator_ = platform::DispatchWorkItem::create([weak] {
    if (auto screen = weak.lock())
      screen->startLoadingIndicator();
  });
  platform::DispatchQueue::main()->asyncAfter(afterPopupDelay, pendingIndicator_);
}

// Covers both cases without asking which applies: a start still waiting is cancelled, and an
// indicator already up is hidden. An answer after 0.1 meets the first, an answer after 1.0 the
// second.
void CareTeamViewController::stopIndicator() {
  if (pendingIndicator_)
    pendingIndicator_->cancel();
  pendingIndicator_.reset();
  platform::ui::ActivityIndicatorOverlay::hide(view());
}

void CareTeamViewController::saveChanges() {
  auto screen = self();
  startIndicatorShortly();
  // The whole working list is sent, not just the changed members. On success the answer is that of
  // the fetch which follows the update, so the lists are equal again and refreshAfterChange() may
  // turn Save off. When the update itself is refused, the edits and the link stay as they were for
  // another try.
  viewModel->updateMembers(viewModel->newMemberList, [screen](const platform::Dictionary& answer) {
    screen->stopIndicator();
    if (!careteamscreen::succeeded(answer)) {
      screen->showFailure(answer);
      return;
    }
    screen->refreshAfterChange();
    auto alert = CustomAlertView::create();
    alert->configure(localized("care_team_update_success_alert_message"), localized("def_ok"), "",
                     CustomAlertButtons::positiveOnly, std::nullopt, std::nullopt, "");
    platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
  });
}

void CareTeamViewController::deleteMember(size_t row) {
  // Checked before the indicator is started: the view model returns without calling its completion
  // for a row beyond the list, and then nothing would stop the indicator.
  if (row >= viewModel->newMemberList.size())
    return;
  auto screen = self();
  startIndicatorShortly();
  // The size before the request tells two failures apart. With 3 members listed, a failed answer
  // that leaves 2 means the removal went through and a later step failed, so the screen is
  // refreshed and the message shown; 3 left means no member went, and the message comes alone.
  const size_t listed = viewModel->newMemberList.size();
  viewModel->deleteMember(row, [screen, listed](const platform::Dictionary& answer) {
    screen->stopIndicator();
    const bool succeeded = careteamscreen::succeeded(answer);
    // A removal that went through shows, also when the team could not be fetched after it; the
    // other members' unsaved changes keep Save offered.
    if (succeeded || screen->viewModel->newMemberList.size() != listed) {
      screen->refreshAfterChange();
      // Has to follow refreshAfterChange(), which has just turned Save off without comparing the
      // lists.
      screen->setLink(screen->saveChangeButtonOutlet.get(), screen->viewModel->hasUnsavedChanges());
    }
    if (!succeeded)
      screen->showFailure(answer);
  });
}

void CareTeamViewController::showUnsavedChangesPopup() {
  // The notification can arrive when nothing was edited, so the question is asked here again
  // before a pop-up is shown.
  if (!viewModel->hasUnsavedChanges())
    return;
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(localized("medication_not_saved_message"), localized("def_save"),
                   localized("edit_medication_do_not_save_label"),
                   CustomAlertButtons::positiveAndDestructive);
  // Without the close button the pop-up offers the two answers, save or drop. They come back
  // through the delegate set below.
  if (alert->closeButton)
    alert->closeButton->setHidden(true);
  alert->delegate = std::static_pointer_cast<CustomAlertViewActionDelegate>(self());
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void CareTeamViewController::positiveButtonActionInView(CustomAlertView&) {
  // checkConnection(true) puts the offline message in place of this pop-up; the save is then not
  // started and the edits stay on the list.
  if (checkConnection(true))
    saveChanges();
}

void CareTeamViewController::destructiveButtonActionInView(CustomAlertView&) {
  // Loading again is what drops the edits: the fetched or stored members replace the working list,
  // and the baseline is taken from them.
  loadMembers();
}

bool CareTeamViewController::shouldSelectTab() const {
  return !viewModel->hasUnsavedChanges();
}

// ---- Other screens ----

void CareTeamViewController::openCareTeamScreen(const std::string& identifier, bool push) {
  auto storyboard = platform::ui::Storyboard::named("CareTeam");
  auto screen = storyboard->instantiateViewController(identifier);
  auto* navigation = navigationController();
  if (!screen || !navigation)
    return;
  if (auto form = std::dynamic_pointer_cast<AddCareTeamMemberViewController>(screen))
    form->addMemberDelegate = std::static_pointer_cast<AddCareTeamMemberDelegate>(self());
  if (push) {
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
    return;
  }
  auto wrapped = BaseNavigationController::make(screen);
  wrapped->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  navigation->present(wrapped, true);
}

// Needs no check for unsaved edits when it comes from the no-member view: the working list is
// empty there, and hasUnsavedChanges() is false for an empty list.
void CareTeamViewController::addMember() {
  careteamscreen::track("ADD_CARE_TEAM_MEMBER_ACTION");
  openCareTeamScreen("AddCareTeamMemberViewController", true);
}

void CareTeamViewController::tellMeMore() {
  careteamscreen::track("CARE_TEAM_TELL_ME_MORE_ACTION");
  openCareTeamScreen("CareTeamTutorialViewController", false);
}

void CareTeamViewController::saveChangeButtonAction() {
  careteamscreen::track("CARE_TEAM_SAVE_CHANGES_ACTION");
  saveChanges();
}

// The link can be enabled while edits are unsaved, since an approved member is enough for it; the
// check therefore sits here.
void CareTeamViewController::sendReportNowAction() {
  if (viewModel->hasUnsavedChanges()) {
    showUnsavedChangesPopup();
    return;
  }
  openCareTeamScreen("CareTeamSendReportViewController", true);
}

// Differs from addMember() in asking about unsaved edits first. The list is loaded again when the
// form closes and this screen reappears, which would replace them.
void CareTeamViewController::addCareTeamMemberAction() {
  if (viewModel->hasUnsavedChanges()) {
    showUnsavedChangesPopup();
    return;
  }
  openCareTeamScreen("AddCareTeamMemberViewController", true);
}

}  // namespace vantaline
