/*
 * Runs the form for adding care team members: a card per member, the vitals to share, the report
 * frequency and a finish button. Cells write typed text into the MemberInfo objects and then call
 * the controller, which refreshes the button and redraws the table from the view model. Finishing
 * validates first; an invalid form is reloaded with its messages, a valid one is sent and answered
 * by an alert. Delete buttons carry their row as a tag, so rows must be configured again after
 * members are added or removed.
 */
#include "reports/AddCareTeamMemberViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "platform/foundation/Graphemes.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "reports/CareTeamManager.h"
#include "reports/CareTeamViewModel.h"
#include "reports/ReportServices.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DecorativeViews.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/TextValidation.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace addmemberscreen {

// Without a key the label is emptied and the box hidden, because a reused cell may still show the
// message of the member it held before.
void showMessage(ErrorView* view, const std::optional<std::string>& key) {
  if (!view)
    return;
  if (view->errorLabel)
    view->errorLabel->setText(key ? localized(*key) : std::string());
  view->setHidden(!key);
}

}  // namespace addmemberscreen

// ---- AddTeamMemberTableViewCell ----

AddTeamMemberTableViewCell::AddTeamMemberTableViewCell() {
  declareOutlet("nameTextField", nameTextField);
  declareOutlet("nameErrorView", nameErrorView);
  declareOutlet("emailTextField", emailTextField);
  declareOutlet("emailErrorView", emailErrorView);
  declareOutlet("deleteButtonOutlet", deleteButtonOutlet);
  declareOutlet("emailCaption", emailCaption);
  declareAction("deleteButtonAction:", [this](platform::Object*) { deleteButtonAction(); });
}

void AddTeamMemberTableViewCell::awakeFromNib() {
  platform::ui::TableViewCell::awakeFromNib();
  // The cell is the delegate of both fields. A shared pointer to it cannot be had inside its
  // constructor, so this waits until the nib is loaded.
  const auto me = std::static_pointer_cast<platform::ui::TextFieldDelegate>(
      std::static_pointer_cast<AddTeamMemberTableViewCell>(sharedOf(*this)));
  for (const auto& field : {nameTextField, emailTextField})
    if (field)
      field->setDelegate(me);
  // Under right-to-left the card reads from the right: each caption over its field's right end,
  // the delete button at the left.
  if (nameTextField && nameTextField->superview())
    mirrorSubviewsForLayoutDirection(*nameTextField->superview());
  // The message boxes keep the places and sizes the row gives them.
  for (auto* box : {nameErrorView.get(), emailErrorView.get()})
    if (box)
      box->setTranslatesAutoresizingMaskIntoConstraints(true);
  // The key captions match textFieldShouldReturn: return in the name field moves to the email
  // field, and there it closes the keyboard.
  if (nameTextField)
    nameTextField->returnKeyType = platform::ui::ReturnKeyType::next;
  if (emailTextField)
    emailTextField->returnKeyType = platform::ui::ReturnKeyType::done;
}

void AddTeamMemberTableViewCell::configure(const std::vector<std::shared_ptr<MemberInfo>>& members,
                                           platform::ui::IndexPath indexPath) {
  if (deleteButtonOutlet) {
    // The tag brings the row to deleteButtonAction and textFieldDidEndEditing, which read it back
    // instead of asking the table.
    deleteButtonOutlet->setTag(indexPath.row);
    // With a single member the button is hidden, so the form's last card cannot be removed by it.
    deleteButtonOutlet->setHidden(members.size() < 2);
  }
  // The elements are shared pointers, so what this cell writes later reaches the same MemberInfo
  // objects that the view model holds.
  memberArray = members;
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= members.size())
    return;
  const auto& member = *members[static_cast<size_t>(indexPath.row)];
  if (nameTextField)
    nameTextField->setText(member.name.value_or(""));
  if (emailTextField)
    emailTextField->setText(member.email.value_or(""));
  addmemberscreen::showMessage(nameErrorView.get(), member.nameValidationMessage);
  addmemberscreen::showMessage(emailErrorView.get(), member.emailValidationMessage);
  // These are the same two conditions that heightForRowAt turns into row height, so the card and
  // its row grow together.
  placeFields(member.nameValidationMessage.has_value(), member.emailValidationMessage.has_value());
}

// Computes positions from fixed tops and not from the current frames, so repeated calls on a
// reused cell do not add up. A name message moves the email caption, field and box down by
// messageHeight and makes the card as much taller. An email message moves none of them and only
// extends the card.
void AddTeamMemberTableViewCell::placeFields(bool nameMessage, bool emailMessage) {
  // Each shown message pushes what follows it down by its height.
  const double nameShift = nameMessage ? AddCareTeamMemberViewController::messageHeight : 0;
  const double emailShift = emailMessage ? AddCareTeamMemberViewController::messageHeight : 0;
  const auto moveTo = [](platform::ui::View* view, double y) {
    if (!view)
      return;
    auto frame = view->frame();
    frame.origin.y = y;
    view->setFrame(frame);
  };
  moveTo(emailCaption.get(), kEmailCaptionTop + nameShift);
  moveTo(emailTextField.get(), kEmailCaptionTop + nameShift + kCaptionToField);
  moveTo(emailErrorView.get(), kEmailCaptionTop + nameShift + kCaptionToField + kFieldToMessage);
  if (auto card = emailTextField ? emailTextField->superview() : nullptr) {
    auto frame = card->frame();
    frame.size.height = kCardHeight + nameShift + emailShift;
    card->setFrame(frame);
  }
}

void AddTeamMemberTableViewCell::deleteButtonAction() {
  // The delegate is weak, so a tap after the controller is gone does nothing. A negative tag is
  // refused before the cast, which would turn -1 into a huge row number.
  if (auto owner = delegate.lock(); owner && deleteButtonOutlet && deleteButtonOutlet->tag() >= 0)
    owner->removeMember(static_cast<size_t>(deleteButtonOutlet->tag()));
}

void AddTeamMemberTableViewCell::textFieldDidEndEditing(platform::ui::TextField& field) {
  auto owner = delegate.lock();
  // Without a button the row is -1, which fails the test below, so no member is written.
  const int row = deleteButtonOutlet ? deleteButtonOutlet->tag() : -1;
  if (row >= 0 && static_cast<size_t>(row) < memberArray.size()) {
    auto& member = *memberArray[static_cast<size_t>(row)];
    // The member gets the trimmed text; the field itself keeps its typed spaces until a reload
    // writes the stored text back.
    const std::string text = trimmedText(field.text());
    if (&field == nameTextField.get()) {
      member.name = text;
      // Ending the edit withdraws the field's message, even when the text has not changed.
      member.nameValidationMessage.reset();
    } else {
      member.email = text;
      member.emailValidationMessage.reset();
    }
  }
  if (!owner)
    return;
  owner->updateFinishButton();
  // Going from name to email ends the name edit, and a reload at that moment would disturb the
  // cell whose email field is taking the keyboard. The flag from textFieldShouldReturn holds the
  // reload back; the finish button has been refreshed already.
  if (!owner->isKeyboardNextButtonPressed())
    owner->reloadTable(std::nullopt);
}

bool AddTeamMemberTableViewCell::textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                                                   platform::ui::TextRange range,
                                                                   const std::string& replacement) {
  // The length limit covers the name alone; email changes pass here without a check.
  if (&field != nameTextField.get())
    return true;
  const std::string current = field.text();
  // The range is applied as byte offsets, the unit of size() and substr(). One reaching past the
  // text is refused, since substr() throws for a start beyond the end.
  if (current.size() < range.location + range.length)
    return false;
  // This is the length after the change, in graphemes, so a letter or emoji of several bytes
  // counts once. Ten letters with three selected and five pasted give 10 - 3 + 5 = 12. A result of
  // exactly nameLimit is still accepted.
  const size_t length = platform::graphemeCount(current) -
                        platform::graphemeCount(current.substr(range.location, range.length)) +
                        platform::graphemeCount(replacement);
  return length <= AddCareTeamMemberViewModel::nameLimit;
}

bool AddTeamMemberTableViewCell::textFieldShouldReturn(platform::ui::TextField& field) {
  auto owner = delegate.lock();
  if (&field == nameTextField.get()) {
    // The flag must be set before the email field takes the keyboard, because that ends the name
    // edit and textFieldDidEndEditing reads the flag.
    if (owner)
      owner->setKeyboardNextButtonPressed(true);
    if (emailTextField)
      emailTextField->becomeFirstResponder();
  } else {
    // Cleared before the keyboard goes, so that the edit ending now does reload the table.
    if (owner)
      owner->setKeyboardNextButtonPressed(false);
    field.resignFirstResponder();
  }
  return true;
}

// ---- AddCareTeamMemberViewController ----

AddCareTeamMemberViewController::AddCareTeamMemberViewController() {
  declareOutlet("tableView", tableView);
  declareOutlet("finishButtonOutlet", finishButtonOutlet);
  declareAction("finishStepAction:", [this](platform::Object*) { finishStepAction(); });
}

void AddCareTeamMemberViewController::dismissKeyboard() {
  view()->endEditing(true);
}

void AddCareTeamMemberViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(localized("care_team_add_member_title"));
  // The long title shrinks to fit the bar while the form is shown.
  platform::ui::NavigationBarGlobalAppearance::shared().titleAdjustsFontSizeToFitWidth = true;
  setBackButton(colorFromHexString("#7D94AB", 1));
  if (finishButtonOutlet) {
    // The button starts inert and dimmed; updateFinishButton switches it on once the view model
    // reports the form as ready.
    finishButtonOutlet->setUserInteractionEnabled(false);
    finishButtonOutlet->setAlpha(disabledAlpha);
    finishButtonOutlet->setTitle(localized("weight_filtering_finish_setup_button"));
  }
  // A tap anywhere closes the keyboard and still reaches what it lands on.
  onViewTap(*view(), sharedOf(*this), &AddCareTeamMemberViewController::dismissKeyboard);
  // back() is meant to be the recognizer that onViewTap has just added, so nothing that adds
  // another may come between the two lines.
  view()->gestureRecognizers().back()->setCancelsTouchesInView(false);
  keyboardNextButtonPressed = false;
  if (!tableView)
    return;
  tableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(sharedOf(*this)));
  tableView->setDelegate(
      std::static_pointer_cast<platform::ui::TableViewDelegate>(sharedOf(*this)));
  // Registers the identifiers that cellForRowAt and viewForHeaderInSection dequeue by. A new kind
  // of cell or header has to be added here as well, or those methods have nothing to dequeue.
  registerCareTeamNibCell(*tableView, AddTeamMemberTableViewCell::reuseIdentifier);
  FeatureTableViewCell::registerIn(*tableView);
  for (const char* header :
       {AddMemberButtonSection::reuseIdentifier, CareTeamFeatureSection::reuseIdentifier,
        CareTeamReportFrequencyType::reuseIdentifier})
    registerCareTeamNibHeaderFooter(*tableView, header);
}

void AddCareTeamMemberViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // Repeated on each layout pass, so the form is fitted again when the size of the view changes.
  keepCareTeamFormToTheColumn(*view(), tableView.get(), finishButtonOutlet.get());
}

void AddCareTeamMemberViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // The shrinking title is a global appearance setting, so it is taken back on leaving; otherwise
  // other screens' titles would shrink too.
  platform::ui::NavigationBarGlobalAppearance::shared().titleAdjustsFontSizeToFitWidth = false;
  view()->endEditing(true);
}

// ---- Finish ----

void AddCareTeamMemberViewController::finishStepAction() {
  WQAnalytics::shared().trackAction("CARE_TEAM_SEND_REPORT_ACTION", "ADD_CARE_TEAM_MEMBER_SCREEN",
                                    {});
  // Closing the keyboard first makes the focused field store its text through
  // textFieldDidEndEditing, so validation sees what was typed last.
  view()->endEditing(true);
  if (!viewModel.validateMembers()) {
    // The reload shows the members' messages and asks for the row heights again, which makes room
    // for them.
    reloadTable(std::nullopt);
    return;
  }
  startLoadingIndicator();
  // The callback owns a shared pointer to the screen, so the screen still exists when the response
  // arrives, even if the user has left it.
  viewModel.addMembers([screen = sharedOf(*this)](const platform::Dictionary& response) {
    screen->handleAddMembersResponse(response);
  });
}

void AddCareTeamMemberViewController::handleAddMembersResponse(
    const platform::Dictionary& response) {
  // Hidden before the outcome is looked at, so no branch below can leave the indicator up.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  const platform::Value success = response.get("success");
  if (success.isBool() && success.boolValue()) {
    showAddSuccessAlert();
    return;
  }
  // The response's own error text is used only when "success" is present and false. A missing or
  // non-Boolean "success", or an empty text, leads to the general message.
  auto message =
      success.isBool() ? ReportServices::shared()->localizedErrorMessage(response) : std::nullopt;
  showAlert(message && !message->empty() ? *message : localized("def_something_went_wrong"));
}

void AddCareTeamMemberViewController::showAddSuccessAlert() {
  auto alert = CustomAlertView::create();
  alert->configure(localized("care_team_add_successful_alert_message"), localized("def_ok"), "",
                   CustomAlertButtons::positiveOnly, std::nullopt, std::nullopt, "");
  alert->popupConfig.shouldAutorotate = true;
  // Through this delegate the OK tap arrives in positiveButtonActionInView, which closes the form.
  alert->delegate = std::static_pointer_cast<CustomAlertViewActionDelegate>(sharedOf(*this));
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void AddCareTeamMemberViewController::positiveButtonActionInView(CustomAlertView&) {
  // The opener is held weakly and may be gone or have no view model; the form is popped in either
  // case.
  if (auto opener = addMemberDelegate.lock())
    if (auto careTeam = opener->careTeamViewModel())
      careTeam->selectedCellIndexPath.clear();
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

void AddCareTeamMemberViewController::updateFinishButton() {
  if (!finishButtonOutlet)
    return;
  // One answer drives both settings, so the button cannot look active while it ignores taps.
  const bool enabled = viewModel.isFinishEnabled();
  finishButtonOutlet->setUserInteractionEnabled(enabled);
  finishButtonOutlet->setAlpha(enabled ? 1.0 : disabledAlpha);
}

void AddCareTeamMemberViewController::reloadTable(
    std::optional<platform::ui::IndexPath> indexPath) {
  if (!tableView)
    return;
  if (indexPath)
    tableView->reloadRows({*indexPath}, platform::ui::TableViewRowAnimation::automatic);
  else
    tableView->reloadData();
}

// ---- Rows ----

void AddCareTeamMemberViewController::addAnotherMember() {
  // The list is optional and may not exist yet; an empty one is created so that push_back has a
  // target.
  if (!viewModel.careTeamMembers)
    viewModel.careTeamMembers.emplace();
  viewModel.careTeamMembers->push_back(std::make_shared<MemberInfo>());
  reloadTable(std::nullopt);
  // Comes after the blank member is added, so the view model judges the form with that member
  // included.
  updateFinishButton();
}

void AddCareTeamMemberViewController::removeMember(size_t row) {
  // A row past the end, or a missing list, removes nothing.
  if (viewModel.careTeamMembers && row < viewModel.careTeamMembers->size())
    viewModel.careTeamMembers->erase(viewModel.careTeamMembers->begin() +
                                     static_cast<std::ptrdiff_t>(row));
  // Later rows move up, and their delete buttons need new tags: after row 1 of three is removed,
  // the former row 2 must carry tag 1.
  reloadTable(std::nullopt);
  updateFinishButton();
}

void AddCareTeamMemberViewController::didTapFeature(platform::ui::IndexPath indexPath) {
  if (indexPath.row < 0)
    return;
  const auto toggle =
      CareTeamManager::shared().toggleEnabledFeature(static_cast<size_t>(indexPath.row));
  if (toggle == CareTeamManager::Toggle::failed)
    showAlert(localized("def_something_went_wrong"));
  // A failure has shown its alert by now; an outcome that is neither failed nor toggled leaves the
  // screen unchanged without a message.
  if (toggle != CareTeamManager::Toggle::toggled)
    return;
  // The view model's features are refreshed before the redraw and the button check, so both work
  // with the new selection.
  viewModel.reloadSupportedFeatures();
  reloadTable(std::nullopt);
  updateFinishButton();
}

void AddCareTeamMemberViewController::showFrequencyPicker(const std::vector<std::string>& options,
                                                          int pickerType,
                                                          int selectedIndex) {
  auto picker = CustomDropDownPickerView::create();
  picker->pickerListArray = options;
  picker->pickerType = pickerType;
  picker->selectedIndex = selectedIndex;
  picker->delegate = std::static_pointer_cast<CustomDropDownPickerViewDelegate>(sharedOf(*this));
  // Has to follow the list and the selected index, which determine the row to scroll to.
  picker->scrollToSelectedRow();
  setPopupHeight(*picker, customSelectionViewHeight);
  SwiftCustomMessage::show(picker);
}

void AddCareTeamMemberViewController::pickerView(CustomDropDownPickerView&,
                                                 const std::string& value,
                                                 int) {
  // The choice is recognised by its translated title: the second title means monthly, and other
  // non-empty text means weekly. The size test keeps titles[1] from being read when there is no
  // second title.
  if (!value.empty()) {
    const auto titles = reportfrequency::localizedTitles();
    viewModel.reportFrequencyType = titles.size() > 1 && value == titles[1]
                                        ? ReportFrequency::monthly
                                        : ReportFrequency::weekly;
  } else if (!viewModel.reportFrequencyType) {
    // An empty value keeps an earlier choice and sets weekly only when there was none.
    viewModel.reportFrequencyType = ReportFrequency::weekly;
  }
  updateFinishButton();
  reloadTable(std::nullopt);
}

int AddCareTeamMemberViewController::numberOfRowsInSection(platform::ui::TableView&, int section) {
  if (section == members)
    return viewModel.careTeamMembers ? static_cast<int>(viewModel.careTeamMembers->size()) : 0;
  if (section == vitals) {
    // Without a vital to share, one row says so under the heading.
    const auto shared = CareTeamManager::shared().enabledSupportedFeatures().size();
    return std::max(1, static_cast<int>(shared));
  }
  // The add-another and frequency sections have no rows; their content is the header alone.
  return 0;
}

std::shared_ptr<platform::ui::TableViewCell> AddCareTeamMemberViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  if (path.section == members && viewModel.careTeamMembers) {
    if (auto row = std::dynamic_pointer_cast<AddTeamMemberTableViewCell>(
            table.dequeueReusableCell(AddTeamMemberTableViewCell::reuseIdentifier, path))) {
      row->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
      row->delegate = std::static_pointer_cast<AddTeamMemberTableViewCellDelegate>(sharedOf(*this));
      row->configure(*viewModel.careTeamMembers, path);
      return row;
    }
  }
  // Must be tested before the feature cell below: numberOfRowsInSection reports one row even for
  // an empty list, and configuring a feature cell for it would refer to a feature that is not
  // there.
  if (path.section == vitals && CareTeamManager::shared().enabledSupportedFeatures().empty()) {
    auto row = std::make_shared<platform::ui::TableViewCell>();
    row->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
    auto& label = *row->textLabel();
    label.setText(localized("care_team_no_vitals_to_share"));
    label.setFont(fontNamed("Lato-Regular", 15));
    label.setTextColor(colorFromHexString("#53627C", 1));
    // Zero means no limit on lines, so a long translation wraps.
    label.setNumberOfLines(0);
    return row;
  }
  if (path.section == vitals) {
    if (auto row = std::dynamic_pointer_cast<FeatureTableViewCell>(
            table.dequeueReusableCell(FeatureTableViewCell::reuseIdentifier, path))) {
      row->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
      row->delegate =
          std::static_pointer_cast<CareTeamFeatureTableViewCellDelegate>(sharedOf(*this));
      row->leadingInset = 16;
      // The list is the one numberOfRowsInSection counts, so the row number is also the index of
      // the feature.
      row->configure(CareTeamManager::shared().enabledSupportedFeatures(), path);
      return row;
    }
  }
  // Reached when dequeuing gives no cell of the wanted type or the section has no rows of its own;
  // the table gets an empty cell instead of a null pointer.
  return std::make_shared<platform::ui::TableViewCell>();
}

double AddCareTeamMemberViewController::heightForRowAt(platform::ui::TableView&,
                                                       platform::ui::IndexPath path) {
  if (path.section == vitals)
    return vitalRowHeight;
  // A path that no longer matches the list, such as one from before a removal, gives 0 instead of
  // reading past the end.
  if (path.section != members || !viewModel.careTeamMembers || path.row < 0 ||
      static_cast<size_t>(path.row) >= viewModel.careTeamMembers->size())
    return 0;
  const auto& member = *(*viewModel.careTeamMembers)[static_cast<size_t>(path.row)];
  // Each message adds the same messageHeight that placeFields uses, so two messages add it twice.
  // Change both places together, or the card no longer fits its row.
  return memberRowHeight + (member.nameValidationMessage ? messageHeight : 0) +
         (member.emailValidationMessage ? messageHeight : 0);
}

double AddCareTeamMemberViewController::heightForHeaderInSection(platform::ui::TableView&,
                                                                 int section) {
  if (section == addAnother)
    return addAnotherHeaderHeight;
  // The members section has no header view, so it reserves no space for one.
  return section == members ? 0 : sectionHeaderHeight;
}

std::shared_ptr<platform::ui::View> AddCareTeamMemberViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int section) {
  if (section == addAnother) {
    auto header = std::dynamic_pointer_cast<AddMemberButtonSection>(
        table.dequeueReusableHeaderFooterView(AddMemberButtonSection::reuseIdentifier));
    if (header && header->addAnotherMemberButtonOutlet) {
      header->addAnotherMemberButtonOutlet->setTitle(
          localized("care_team_add_another_member_button_text"));
      header->addAnotherMemberButtonOutlet->contentEdgeInsets = {0, 10, 0, 10};
    }
    if (header)
      header->delegate = std::static_pointer_cast<AddMemberButtonSectionDelegate>(sharedOf(*this));
    return header;
  }
  if (section == vitals)
    return table.dequeueReusableHeaderFooterView(CareTeamFeatureSection::reuseIdentifier);
  if (section == frequency) {
    auto header = std::dynamic_pointer_cast<CareTeamReportFrequencyType>(
        table.dequeueReusableHeaderFooterView(CareTeamReportFrequencyType::reuseIdentifier));
    if (!header)
      return nullptr;
    header->delegate =
        std::static_pointer_cast<CareTeamReportFrequencyTypeDelegate>(sharedOf(*this));
    // The enum's number is the index into the titles, so both must keep the same order; pickerView
    // relies on it too when it takes titles[1] as monthly. Until a frequency is chosen, no title
    // is set here.
    if (viewModel.reportFrequencyType && header->typeButtonOutlet)
      header->typeButtonOutlet->setTitle(reportfrequency::localizedTitles().at(
          static_cast<size_t>(*viewModel.reportFrequencyType)));
    return header;
  }
  return nullptr;
}

}  // namespace vantaline
