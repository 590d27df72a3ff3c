/*
 * Turns typed text or a tapped suggestion into an open add-medicine screen. An edit of
 * searchTextField leads through search to the view model, and showResults then reloads the table,
 * whose callbacks read their rows from the model's medicationList. A tapped row and the add button
 * both record the choice in medicineID and addedManualMedicine, ask isMedicationAlreadyAdded
 * whether to go on, and end in openAddMedicine, which reads that flag and so needs it set
 * beforehand. The keyboard observers are registered only between viewWillAppear and
 * viewWillDisappear.
 */
#include "medication/SearchMedicationViewController.h"

#include "analytics/WQAnalytics.h"
#include "medication/UserMedication.h"
#include "platform/db/Database.h"
#include "platform/foundation/UUID.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"

namespace vantaline {

namespace {

// Cuts leading and trailing characters found in `blanks` and keeps inner ones: "  ab c " has its
// first kept character at 2 and its last at 5, so 5 - 2 + 1 = 4 characters remain, "ab c". Text
// made only of blanks gives an empty string.
std::string trimmed(const std::string& text, const char* blanks) {
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A non-empty name decides the lookup and the id is then ignored; with an empty name the id is
// used. A database that does not open gives the same answer as no match, so the caller treats the
// medication as not yet scheduled.
std::optional<UserMedication> activeMedication(const std::string& medicineID,
                                               const std::string& name) {
  auto database = platform::db::Database::open();
  if (!database)
    return std::nullopt;
  return name.empty() ? UserMedication::activeMedication(medicineID, **database)
                      : UserMedication::activeMedicationNamed(name, **database);
}

}  // namespace

SearchMedicationViewController::SearchMedicationViewController() {
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareOutlet("medicationListTableView", medicationListTableView);
  declareOutlet("searchTextField", searchTextField);
  declareOutlet("noSuggestionLabel", noSuggestionLabel);
  declareOutlet("addButtonLabel", addButtonLabel);
  declareOutlet("addMedicationButton", addMedicationButton);
  declareOutlet("searchMedicationLabel", searchMedicationLabel);
  declareOutlet("searchMedicationField", searchMedicationField);
}

void SearchMedicationViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(localized("menu_medication_title"));
  setBackButton(colorFromHexString("#7D94AB", 1));
  // Works only while a shared_ptr owns the screen, which is why the delegates are set here and not
  // in the constructor.
  auto self = std::static_pointer_cast<SearchMedicationViewController>(shared_from_this());
  if (medicationListTableView) {
    medicationListTableView->registerCell(SearchMedicationTableViewCell::reuseIdentifier, [] {
      return std::make_shared<SearchMedicationTableViewCell>();
    });
    medicationListTableView->rowHeight = 48;
    medicationListTableView->setBackgroundColor(colorFromHexString("#FFFFFF", 1));
    medicationListTableView->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
    medicationListTableView->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
    medicationListTableView->reloadData();
  }
  if (noSuggestionLabel) {
    noSuggestionLabel->setText(localized("no_medication_search_suggestion_message"));
    // The message starts out as the opposite of the list: hidden while the list is visible, shown
    // when the list is hidden or not connected.
    noSuggestionLabel->setHidden(medicationListTableView && !medicationListTableView->isHidden());
  }
  if (addButtonLabel)
    addButtonLabel->setText(localized("add_new_medication_instruction"));
  if (searchMedicationLabel)
    searchMedicationLabel->setText(localized("search_medication_label"));
  // This field only gets a placeholder here; the edits that drive the search come from
  // searchTextField, whose delegate is set below.
  if (searchMedicationField)
    searchMedicationField->setPlaceholder(localized("enter_medication_name_label"));
  if (addMedicationButton) {
    addMedicationButton->setTitle(localized("def_add_medication_label"));
    // The screen owns the button, and the button keeps this handler. A shared pointer in the
    // capture would close a cycle and neither would be freed.
    std::weak_ptr<SearchMedicationViewController> weak = self;
    addMedicationButton->addTarget(
        platform::ui::ControlEvent::touchUpInside,
        [weak](platform::ui::Control&) {
          if (auto screen = weak.lock())
            screen->addNewMedicationAction();
        },
        "addNewMedicationAction:");
  }
  if (searchTextField) {
    searchTextField->setDelegate(std::weak_ptr<platform::ui::TextFieldDelegate>(self));
    searchTextField->autocorrectionType = platform::ui::TextAutocorrectionType::no;
  }
}

// keyboardRaised_ takes the answer of becomeFirstResponder, so a refused attempt is repeated at
// the next appearance, while a successful one keeps the keyboard down when the user comes back
// from the add-medicine screen.
void SearchMedicationViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // The keyboard is up when the screen first opens (a field takes it only once on screen).
  if (searchTextField && !keyboardRaised_)
    keyboardRaised_ = searchTextField->becomeFirstResponder();
}

void SearchMedicationViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  std::weak_ptr<SearchMedicationViewController> weak =
      std::static_pointer_cast<SearchMedicationViewController>(shared_from_this());
  auto& center = platform::NotificationCenter::defaultCenter();
  // The screen can appear many times, for instance after a pushed screen closes; removing first
  // keeps one registration per notification.
  center.removeObserver(this);
  center.addObserver(this, platform::ui::keyboardWillShowNotification, platform::Value(), nullptr,
                     [weak](const platform::Notification& notification) {
                       if (auto screen = weak.lock())
                         screen->keyboardWillShow(notification);
                     });
  center.addObserver(this, platform::ui::keyboardWillHideNotification, platform::Value(), nullptr,
                     [weak](const platform::Notification& notification) {
                       if (auto screen = weak.lock())
                         screen->keyboardWillHide(notification);
                     });
}

// Once the observers are gone, a keyboard raised on the next screen no longer changes this list's
// inset.
void SearchMedicationViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void SearchMedicationViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  updateSideMargins();
}

// Runs on every layout pass, so the margins follow a change of screen width. A width of 1000 gives
// (1000 - 670) / 2 = 165 for each constraint. Other devices keep the storyboard's constants.
void SearchMedicationViewController::updateSideMargins() {
  const auto& screen = platform::ui::Screen::main();
  if (screen.userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::pad)
    return;
  const double width = screen.bounds().size.width;
  for (const auto& constraint : spaceConstraints)
    if (constraint)
      constraint->setConstant((width - kPadContentWidthFraction * width) / 2);
}

void SearchMedicationViewController::searchAction() {
  if (searchTextField)
    searchTextField->becomeFirstResponder();
}

// Called before the field applies the edit, so field.text() is still the old text and the new one
// is built here: "asp" with "i" inserted at location 3, length 0, searches "aspi".
bool SearchMedicationViewController::textFieldShouldChangeCharactersIn(
    platform::ui::TextField& field,
    platform::ui::TextRange range,
    const std::string& text) {
  std::string updated = field.text();
  // std::string::replace throws for a location past the end. Testing the location first also keeps
  // the subtraction from wrapping below zero. A range that does not fit skips the search but still
  // lets the field make the edit.
  if (range.location > updated.size() || range.length > updated.size() - range.location)
    return true;
  updated.replace(range.location, range.length, text);
  search(updated);
  return true;
}

// Return only closes the keyboard; the search has already run during the edits.
bool SearchMedicationViewController::textFieldShouldReturn(platform::ui::TextField& field) {
  return field.resignFirstResponder();
}

void SearchMedicationViewController::search(const std::string& text) {
  const std::string wanted = trimmed(text, " \t\r\n");
  if (wanted.empty()) {
    searchViewModel.medicationList.clear();
    if (medicationListTableView)
      medicationListTableView->reloadData();
    return;
  }
  searchViewModel.search(
      wanted, [this](const std::optional<platform::Array>& found) { showResults(found); });
}

// `results` decides visibility only. The rows come from searchViewModel.medicationList, so that
// list must be up to date before this reloads the table.
void SearchMedicationViewController::showResults(const std::optional<platform::Array>& results) {
  if (!medicationListTableView)
    return;
  medicationListTableView->reloadData();
  // Only a present but empty result counts as "no match". Without a result (nullopt) the list
  // stays visible and the message hidden.
  const bool none = results && results->empty();
  medicationListTableView->setHidden(none);
  // The message behind the list shows only while the list is hidden.
  if (noSuggestionLabel)
    noSuggestionLabel->setHidden(!none);
}

int SearchMedicationViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(searchViewModel.medicationList.size());
}

std::shared_ptr<platform::ui::TableViewCell> SearchMedicationViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  // The cast succeeds because viewDidLoad registered this cell class under the same identifier;
  // otherwise a plain empty cell stands in, as a row must have one.
  auto cell = std::dynamic_pointer_cast<SearchMedicationTableViewCell>(
      table.dequeueReusableCell(SearchMedicationTableViewCell::reuseIdentifier, indexPath));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  cell->medicationTitleLabel->setAttributedText(searchViewModel.attributedTitle(indexPath));
  return cell;
}

void SearchMedicationViewController::didSelectRowAt(platform::ui::TableView&,
                                                    platform::ui::IndexPath indexPath) {
  const auto& list = searchViewModel.medicationList;
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= list.size())
    return;
  const platform::Dictionary* entry = list[static_cast<size_t>(indexPath.row)].asDictionary();
  const std::string* id = entry ? entry->get("medicineID").asString() : nullptr;
  medicineID = id ? *id : std::string();
  // Set before openAddMedicine, which would otherwise follow the branch of an earlier typed name.
  addedManualMedicine = false;
  // Despite its name, the call answers true when the screen may open; on false the tap ends here.
  if (isMedicationAlreadyAdded(medicineID, ""))
    openAddMedicine(medicineID, "");
}

void SearchMedicationViewController::addNewMedication() {
  // Counted before the name is checked, so taps with an empty field are tracked too.
  WQAnalytics::shared().trackAction("ADD_MEDICATION_TAP_ACTION", kScreen, {});
  const std::string name = trimmed(searchTextField ? searchTextField->text() : "", " \t");
  if (name.empty())
    return;
  // The name and the flag stay recorded even when the check below stops the step.
  manualMedicineName = name;
  addedManualMedicine = true;
  if (!isMedicationAlreadyAdded(medicineID, name))
    return;
  // A typed name has no id from the medicine list, so it gets a fresh one. openAddMedicine uses it
  // only when no active medication bears that name.
  medicineID = platform::UUID().uuidString();
  openAddMedicine(medicineID, name);
}

// Chooses between adding and editing. A typed name is looked up by name, a picked suggestion by
// id, and a hit switches the editor to edit mode on the stored medication. The editor is fully set
// up before it is pushed.
void SearchMedicationViewController::openAddMedicine(const std::string& pickedMedicineID,
                                                     const std::string& medicineName) {
  auto editor = platform::ui::Storyboard::named("Medication")
                    ->instantiate<AddMedicineViewController>("AddMedicineViewController");
  if (!editor)
    return;
  editor->delegate = std::static_pointer_cast<SearchMedicationViewController>(shared_from_this());
  if (addedManualMedicine) {
    // A typed name stays editable in the editor, while one picked from the list is locked in the
    // other branch.
    editor->medicineNameShouldEnable = true;
    if (auto scheduled = activeMedication("", medicineName)) {
      editor->viewType = AddMedicationViewType::editMedication;
      editor->medicationID = scheduled->id();
      // The stored medicine id and name replace the ones passed in: typing the name of a scheduled
      // medication edits that record, and the id just generated is dropped.
      editor->viewModel.setMedicine(scheduled->medicineID(), scheduled->medicineName());
    } else {
      editor->viewModel.setMedicine(pickedMedicineID, medicineName);
    }
  } else {
    editor->medicineID = pickedMedicineID;
    if (auto scheduled = activeMedication(pickedMedicineID, "")) {
      editor->viewType = AddMedicationViewType::editMedication;
      editor->medicationID = scheduled->id();
    }
    editor->medicineNameShouldEnable = false;
  }
  if (auto* navigation = navigationController())
    navigation->pushViewController(editor, true);
}

void SearchMedicationViewController::keyboardWillShow(const platform::Notification& notification) {
  auto frame = platform::ui::keyboardFrame(notification.userInfo,
                                           platform::ui::keyboardFrameBeginUserInfoKey);
  if (!frame || !medicationListTableView)
    return;
  // The inset lets the last rows scroll clear of the keyboard. A reported height of 0 falls back
  // to defaultKeyboardHeight, 220 unless changed.
  medicationListTableView->contentInset.bottom =
      frame->size.height > 0 ? frame->size.height : defaultKeyboardHeight;
}

// Resets all four insets, not just the bottom one, so an inset set elsewhere on another side would
// be lost too.
void SearchMedicationViewController::keyboardWillHide(const platform::Notification&) {
  if (medicationListTableView)
    medicationListTableView->contentInset = {};
}

// The view type is ignored: adding and editing both refresh the listener's list. A listener that
// is already gone is skipped.
void SearchMedicationViewController::didSaveMedication(AddMedicationViewType) {
  if (auto listener = delegate.lock())
    listener->medicationListDidChange();
}

}  // namespace vantaline
