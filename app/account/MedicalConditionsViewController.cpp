/*
 * Runs a table of yes/no medical conditions with a last row for adding one. The rows are drawn
 * from viewModel->medicalContionsToShow, while the answers to be saved live in the view model's
 * user record, so each edit is written to both. Cells report edits to the controller as their
 * delegate, and the controller then lets hasChanges() decide whether Save is enabled. Save
 * validates first: valid input is stored, synced and the screen popped, invalid input turns on the
 * validation flags and redraws the rows. Deletion is confirmed in an alert and synced without
 * waiting for Save.
 */
#include "account/MedicalConditionsViewController.h"

#include <algorithm>
#include <cctype>

#include "analytics/WQAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "region/AppIconsManager.h"
#include "sync/SynchronizationManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace {

constexpr const char* kScreen = "PROFILE_MEDICAL_CONDITIONS";

void track(const std::string& action) {
  WQAnalytics::shared().trackAction(action, kScreen, {});
}

// "MEDICAL_CONDITIONS_" + the title upper-cased with blanks as "_" + "_YES" or "_NO".
void trackAnswer(const platform::Dictionary& entry, bool yes) {
  std::string title = entry.get("title").stringOr("");
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes of non-ASCII text can be. A title "heart disease" answered yes gives
  // "MEDICAL_CONDITIONS_HEART_DISEASE_YES".
  for (char& c : title)
    c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  track("MEDICAL_CONDITIONS_" + title + (yes ? "_YES" : "_NO"));
}

// These two conditions carry numbers as well as an answer and use the entries cell. The comparison
// is with the stored title, not the localized one shown in the row.
bool isValueRow(const platform::Dictionary& entry) {
  const std::string title = entry.get("title").stringOr("");
  return title == MedicalConditionsViewModel::cholesterolTitle ||
         title == MedicalConditionsViewModel::bloodPressureTitle;
}

// Reads a typed number: "120" gives 120, while a missing field, "", "12.5" and "-3" all give 0. A
// caller therefore cannot tell an absent number from a typed zero.
int64_t integerOf(const platform::Dictionary& entry, const char* key) {
  const std::string text = entry.get(key).stringOr("");
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(c); }))
    return 0;
  try {
    // Twenty nines pass the digit check but do not fit in 64 bits; stoll then throws and the
    // result is 0.
    return std::stoll(text);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

// --- An ordinary condition row

std::shared_ptr<MedicalConditionsTableCell> MedicalConditionsTableCell::create() {
  auto cell = std::make_shared<MedicalConditionsTableCell>();
  cell->build();
  return cell;
}

void MedicalConditionsTableCell::build() {
  medicalConditionTitleLabel = std::make_shared<platform::ui::Label>();
  // The starting frames suit a content width of 375: the toggle ends at 224 + 135 = 359, which
  // leaves the margin of 16. layoutSubviews replaces them with frames for the real width.
  medicalConditionTitleLabel->setFrame({16, 16, 200, 24});
  medicalConditionTitleLabel->setFont(fontNamed("Lato-Regular", mainScreenIsPad() ? 16 : 15));
  medicalConditionTitleLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  toggleSegmentControl =
      std::make_shared<CustomSegmentedControl>(platform::ui::Rect(224, 12, 135, 32));
  toggleSegmentControl->setTextColor(colorFromHexString("#0A1F44", 0.5));
  toggleSegmentControl->setSelectorColor(colorFromHexString("#0168B5", 1));
  toggleSegmentControl->font = fontNamed("Lato-Bold", 13);
  toggleSegmentControl->setButtonBorderWidth(1);
  toggleSegmentControl->setOptions(" " + localized("def_yes") + " | " + localized("def_no") + " ");
  toggleSegmentControl->updateView();
  toggleSegmentControl->addTarget(platform::ui::ControlEvent::valueChanged,
                                  [this](platform::ui::Control&) { segmentControlValueChanged(); });
  bottomLineView = std::make_shared<platform::ui::View>();
  bottomLineView->setFrame({16, height - 1, 343, 1});
  bottomLineView->setBackgroundColor(colorFromHexString("#C5D0DE", 1));
  contentView()->addSubview(medicalConditionTitleLabel);
  contentView()->addSubview(toggleSegmentControl);
  contentView()->addSubview(bottomLineView);
}

void MedicalConditionsTableCell::layoutSubviews() {
  SwipeTableViewCell::layoutSubviews();
  constexpr double kMargin = 16;
  constexpr double kToggleWidth = 135;
  constexpr double kGap = 8;
  const double width = contentView()->bounds().width();
  // At width 375 the toggle starts at 375 - 16 - 135 = 224 and the title gets 224 - 8 - 16 = 200.
  // At width 150 the start would be -1, so it is held at 16, and the title's width, which would be
  // -8, becomes 0.
  const double toggleX = std::max(kMargin, width - kMargin - kToggleWidth);
  // Frames are worked out left to right and mirrored here for the layout direction. A frame that
  // has not changed is not set again, so repeating a layout at the same width touches nothing.
  const auto place = [width](platform::ui::View& part, platform::ui::Rect frame) {
    const auto placed = mirroredForLayoutDirection(frame, width);
    if (placed != part.frame())
      part.setFrame(placed);
  };
  place(*medicalConditionTitleLabel, {kMargin, 16, std::max(0.0, toggleX - kGap - kMargin), 24});
  place(*toggleSegmentControl, {toggleX, 12, kToggleWidth, 32});
  place(*bottomLineView, {kMargin, height - 1, std::max(0.0, width - 2 * kMargin), 1});
}

void MedicalConditionsTableCell::configure() {
  // The control counts from 1: 1 is yes, 2 is no and 0 means no answer yet. Starting from 0 also
  // clears the choice a reused cell showed for its previous row.
  int64_t index = 0;
  if (medicalConditionItem) {
    // An entry without a text key leaves the previous itemKey in place; the key is what
    // segmentControlValueChanged reports to the controller.
    itemKey = medicalConditionItem->get("key").stringOr(itemKey);
    medicalConditionTitleLabel->setText(localized(medicalConditionItem->get("title").stringOr("")));
    const platform::Value value = medicalConditionItem->get("value");
    if (value.isBool())
      index = value.boolValue() ? 1 : 2;
  } else {
    medicalConditionTitleLabel->setText("");
  }
  toggleSegmentControl->setSelectedIndex(index);
  toggleSegmentControl->updateView();
  medicalConditionTitleLabel->adjustsFontSizeToFitWidth = true;
}

void MedicalConditionsTableCell::segmentControlValueChanged() {
  // The delegate is held weakly, so a change that arrives after the screen is gone is dropped.
  if (auto owner = medicalConditionCellDelegate.lock())
    owner->segmentControlValueChanged(*toggleSegmentControl, itemKey);
}

// --- The screen

MedicalConditionsViewController::MedicalConditionsViewController() {
  declareOutlet("medicalConditionsTableView", medicalConditionsTableView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

void MedicalConditionsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The model is filled before the table gets its data source, because cellForRowAt and
  // heightForRowAt use viewModel without a null check. The custom marks are set last, after both
  // the defaults and the user's own conditions are loaded.
  viewModel = std::make_shared<MedicalConditionsViewModel>();
  viewModel->loadDefaultConditions();
  viewModel->loadUserMedicalConditions();
  viewModel->markCustomConditions();

  // Without a connected outlet the table is made here and follows the view's size, so the rest of
  // the setup can count on having one.
  if (!medicalConditionsTableView) {
    medicalConditionsTableView = std::make_shared<platform::ui::TableView>();
    medicalConditionsTableView->setFrame(view()->bounds());
    medicalConditionsTableView->setAutoresizingMask(platform::ui::AutoresizingMask::flexibleWidth |
                                                    platform::ui::AutoresizingMask::flexibleHeight);
    view()->addSubview(medicalConditionsTableView);
  }
  auto& table = *medicalConditionsTableView;
  auto me = sharedOf(*this);
  table.setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  table.setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  table.separatorColor = platform::graphics::Color::clear();
  table.showsVerticalScrollIndicator = false;
  table.allowsSelection = false;
  // The cell kinds must be registered before the first reload, since cellForRowAt dequeues them by
  // these identifiers.
  table.registerCell(MedicalConditionsTableCell::reuseIdentifier,
                     [] { return MedicalConditionsTableCell::create(); });
  table.registerCell(MedicalConditionEntriesTableCell::reuseIdentifier,
                     [] { return MedicalConditionEntriesTableCell::create(); });
  table.registerCell(AddMedicalConditionTableCell::reuseIdentifier,
                     [] { return AddMedicalConditionTableCell::create(); });
  setTitle(localized("medical_conditions_title"));
  setBackButton(colorFromHexString("#7D94AB", 1));
  std::weak_ptr<MedicalConditionsViewController> weak = me;
  // A tap on the view ends editing. The view holds the recognizer and the screen holds the view,
  // so a strong capture would form a cycle that keeps the screen alive.
  view()->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto screen = weak.lock())
          screen->view()->endEditing(true);
      }));
  reloadTable();
}

void MedicalConditionsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  addSaveButton();
}

void MedicalConditionsViewController::viewWillLayoutSubviews() {
  applyPadHorizontalMargin(spaceConstraints, 0.67, defaultSideMargin);
  BaseViewController::viewWillLayoutSubviews();
}

void MedicalConditionsViewController::addSaveButton() {
  // viewWillAppear can run more than once. Keeping the existing button preserves its enabled
  // state, which a new one, made disabled, would lose after an edit.
  if (navigationItem().rightBarButtonItem())
    return;
  std::weak_ptr<MedicalConditionsViewController> weak = sharedOf(*this);
  auto save = barButtonItem(localized("def_save"), fontNamed("Lato-Bold", 15),
                            colorFromHexString("#0168B5", 1), [weak] {
                              if (auto screen = weak.lock())
                                screen->saveAction();
                            });
  save->isEnabled = false;
  navigationItem().setRightBarButtonItem(save);
}

void MedicalConditionsViewController::setSaveEnabled(bool enabled) {
  auto item = navigationItem().rightBarButtonItem();
  if (!item || item->isEnabled == enabled)
    return;
  item->isEnabled = enabled;
  // The bar is refreshed only while this screen is on top; at other times it shows another
  // screen's items.
  if (auto navigation = navigationController();
      navigation && navigation->topViewController() == sharedOf(*this))
    navigation->updateNavigationBar();
}

void MedicalConditionsViewController::reloadTable() {
  if (medicalConditionsTableView)
    medicalConditionsTableView->reloadData();
}

// --- Table

int MedicalConditionsViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  // The extra row is the one for adding a condition: with 8 entries there are 9 rows, and row 8 is
  // the add row. Before viewDidLoad there is no model and the table is empty.
  return viewModel ? static_cast<int>(viewModel->medicalContionsToShow.size()) + 1 : 0;
}

std::shared_ptr<platform::ui::TableViewCell> MedicalConditionsViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  const auto& entries = viewModel->medicalContionsToShow;
  const auto row = static_cast<size_t>(indexPath.row);
  // Any row past the entries is the add row; heightForRowAt makes the same test, and the two must
  // agree.
  if (row >= entries.size()) {
    auto cell = std::dynamic_pointer_cast<AddMedicalConditionTableCell>(
        table.dequeueReusableCell(AddMedicalConditionTableCell::reuseIdentifier, indexPath));
    // If the dequeued cell has another type, a plain cell is returned so that the table does not
    // receive null.
    if (!cell)
      return std::make_shared<platform::ui::TableViewCell>();
    cell->delegate =
        std::static_pointer_cast<AddMedicalConditionTableCellDelegate>(sharedOf(*this));
    return cell;
  }
  const auto& entry = entries[row];
  if (isValueRow(entry)) {
    auto cell = std::dynamic_pointer_cast<MedicalConditionEntriesTableCell>(
        table.dequeueReusableCell(MedicalConditionEntriesTableCell::reuseIdentifier, indexPath));
    if (!cell)
      return std::make_shared<platform::ui::TableViewCell>();
    configureValueRow(*cell, entry);
    cell->delegate =
        std::static_pointer_cast<MedicalConditionEntriesTableCellDelegate>(sharedOf(*this));
    cell->itemSegmentedControl->applySegmentStyle();
    cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<MedicalConditionsTableCell>(
      table.dequeueReusableCell(MedicalConditionsTableCell::reuseIdentifier, indexPath));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  // The entry must be in place before configure(), which reads the key, title and answer from it.
  cell->medicalConditionItem = entry;
  cell->configure();
  cell->medicalConditionCellDelegate =
      std::static_pointer_cast<MedicalConditionsTableViewCellDelegate>(sharedOf(*this));
  // A reused cell may carry the delete button of an added condition shown before.
  cell->removeRightButtons();
  // Both the presence and the type of isCustom are checked, so an entry without the mark gets no
  // delete button.
  if (entry.get("isCustom").isBool() && entry.get("isCustom").boolValue()) {
    std::weak_ptr<MedicalConditionsViewController> weak = sharedOf(*this);
    // The handler reads the item from the swiped cell when it runs and does not capture the entry,
    // so it acts on what the cell shows at that moment.
    auto button = cell->addRightButton("", [weak](platform::ui::SwipeTableViewCell& swiped) {
      auto screen = weak.lock();
      auto row = dynamic_cast<MedicalConditionsTableCell*>(&swiped);
      if (screen && row && row->medicalConditionItem) {
        // The entry is copied, so the choice survives a table reload while the alert is up.
        screen->selectedMedicalConditionForDeletion = *row->medicalConditionItem;
        screen->showDeleteConfirmation();
      }
      return true;
    });
    button->setImage(AppIconsManager::shared().image("Delete", RegionImageFolder::history));
    button->setBackgroundColor(colorFromHexString("#BF1919", 1));
  }
  cell->toggleSegmentControl->applySegmentStyle();
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  return cell;
}

double MedicalConditionsViewController::heightForRowAt(platform::ui::TableView& table,
                                                       platform::ui::IndexPath indexPath) {
  const auto& entries = viewModel->medicalContionsToShow;
  const auto row = static_cast<size_t>(indexPath.row);
  if (row >= entries.size())
    return AddMedicalConditionTableCell::height;
  if (!isValueRow(entries[row]))
    return MedicalConditionsTableCell::height;
  // The height depends on the content, so a cell is filled exactly as for display and then
  // measured. The table's own cell is used if it has one for this row; otherwise a temporary cell
  // does the measuring.
  auto cell =
      std::dynamic_pointer_cast<MedicalConditionEntriesTableCell>(table.cellForRow(indexPath));
  if (!cell)
    cell = MedicalConditionEntriesTableCell::create();
  configureValueRow(*cell, entries[row]);
  return cell->preferredHeight();
}

void MedicalConditionsViewController::configureValueRow(MedicalConditionEntriesTableCell& cell,
                                                        const platform::Dictionary& entry) {
  // The callers pass value rows alone, so a title other than cholesterol means blood pressure
  // here. The flag and the entry are set before updateCell(), so that the refresh can use both.
  cell.needValidation =
      entry.get("title").stringOr("") == MedicalConditionsViewModel::cholesterolTitle
          ? needCholestrolValidation
          : needPressureValidation;
  cell.medicalConditionItem = entry;
  cell.updateCell();
}

// --- Rows

void MedicalConditionsViewController::segmentControlValueChanged(CustomSegmentedControl& control,
                                                                 const std::string& itemKey) {
  const bool yes = control.selectedSegmentIndex != 2;
  // The shown entry is updated as well as the record; otherwise the row would return to its old
  // answer the next time a cell is configured from it. No reload is needed, as the control already
  // shows the choice.
  for (auto& entry : viewModel->medicalContionsToShow)
    if (entry.get("key").stringOr("") == itemKey) {
      trackAnswer(entry, yes);
      entry.set("value", platform::Value(control.selectedSegmentIndex == 1));
      viewModel->setCondition(itemKey, control.selectedSegmentIndex == 1);
    }
  setSaveEnabled(viewModel->hasChanges());
}

void MedicalConditionsViewController::medicalConditionEntryChanged(
    const platform::Dictionary& changed) {
  const std::string key = changed.get("key").stringOr("");
  const platform::Value value = changed.get("value");
  for (auto& entry : viewModel->medicalContionsToShow) {
    if (entry.get("key").stringOr("") != key)
      continue;
    // Fields missing from the change are erased, not kept. If "subTitleValue" is absent after its
    // text was cleared, the old number disappears from the row, and integerOf below stores 0 for
    // it.
    for (const char* field : {"value", "titleValue", "subTitleValue"}) {
      if (changed.contains(field))
        entry.set(field, changed.get(field));
      else
        entry.erase(field);
    }
  }
  auto& record = *viewModel->userMedicalCondtion;
  if (value.isBool()) {
    viewModel->setCondition(key, value.boolValue());
    trackAnswer(changed, value.boolValue());
  } else {
    // A change without a yes/no answer, such as a number typed first, must not overwrite an answer
    // already in the record. The condition is added as no only if its key is not there yet.
    bool present = false;
    for (const auto& condition : MedicalConditionsViewModel::conditions(record))
      present = present || condition.first == key;
    if (!present)
      viewModel->setCondition(key, false);
  }
  auto& edited = *viewModel->userMedicalCondtion;
  const bool no = value.isBool() && !value.boolValue();
  // For blood pressure, "titleValue" is the systolic number and "subTitleValue" the diastolic, so
  // "120" and "80" are stored as 120 and 80. For cholesterol the same fields hold HDL and the
  // total. Answering no switches off the row's validation, but the numbers are still written.
  if (key == "bloodpressure") {
    if (no)
      needPressureValidation = false;
    edited.set(UserMedicalConditions::kSystolic, platform::Value(integerOf(changed, "titleValue")));
    edited.set(UserMedicalConditions::kDiastolic,
               platform::Value(integerOf(changed, "subTitleValue")));
  } else if (key == "cholesterol") {
    if (no)
      needCholestrolValidation = false;
    edited.set(UserMedicalConditions::kHdl, platform::Value(integerOf(changed, "titleValue")));
    edited.set(UserMedicalConditions::kTotalCholestrol,
               platform::Value(integerOf(changed, "subTitleValue")));
  }
  // The reload comes after the flags are updated, because the rows and their heights are both
  // configured from them.
  reloadTable();
  setSaveEnabled(viewModel->hasChanges());
}

void MedicalConditionsViewController::addMedicalCondition(const std::string& name) {
  // The event does not carry the name the user typed.
  track("MEDICAL_CONDITION_ADD_NEW_CONDITION_ACTION");
  setSaveEnabled(true);
  // The condition goes through the model and the table is reloaded afterwards, so the row count
  // and the new row come from the same list.
  viewModel->addCondition(name);
  reloadTable();
}

// selectedMedicalConditionForDeletion must be set before this is called, since the alert itself
// does not carry the condition. The delegate and the rotation setting are put in place before the
// alert is shown.
void MedicalConditionsViewController::showDeleteConfirmation() {
  auto alert = CustomAlertView::create();
  alert->configure(localized("delete_medical_condition_alert_message"), localized("def_yes"),
                   localized("def_no"), CustomAlertButtons::positiveAndDestructive);
  alert->delegate = std::static_pointer_cast<CustomAlertViewActionDelegate>(sharedOf(*this));
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void MedicalConditionsViewController::deleteSelectedMedicalCondition() {
  if (selectedMedicalConditionForDeletion.empty())
    return;
  const platform::Value key = selectedMedicalConditionForDeletion.get("key");
  // The profile is synced only when the model reports the deletion as done. The row is taken out
  // of the shown list below in either case.
  if (key.isString() && viewModel->deleteCondition(*key.asString()))
    SynchronizationManager::shared().syncProfile();
  auto& entries = viewModel->medicalContionsToShow;
  auto found = std::find_if(entries.begin(), entries.end(), [&](const platform::Dictionary& entry) {
    return entry.get("key") == key;
  });
  // The entry may no longer be in the list, and erasing end() would be undefined.
  if (found != entries.end())
    entries.erase(found);
  reloadTable();
}

void MedicalConditionsViewController::saveAction() {
  track("MEDICAL_CONDITION_SAVE_ACTION");
  // Ending the edit first lets a field that still has the focus hand over its text before
  // isValid() looks at the values.
  view()->endEditing(true);
  if (viewModel->isValid()) {
    needCholestrolValidation = false;
    needPressureValidation = false;
    // The screen closes only after a successful save; otherwise it stays open with the edits in
    // place.
    if (viewModel->saveMedicalConditions()) {
      SynchronizationManager::shared().syncProfile();
      if (auto navigation = navigationController())
        navigation->popViewController(true);
    }
    return;
  }
  // Only invalid input gets here. A value row answered yes turns its validation on and one
  // answered no turns it off; an unanswered row keeps its flag. With blood pressure yes and
  // cholesterol no, the reload shows validation for blood pressure alone.
  for (const auto& entry : viewModel->medicalContionsToShow) {
    const platform::Value value = entry.get("value");
    if (!value.isBool())
      continue;
    const std::string key = entry.get("key").stringOr("");
    if (key == "bloodpressure")
      needPressureValidation = value.boolValue();
    else if (key == "cholesterol")
      needCholestrolValidation = value.boolValue();
  }
  reloadTable();
}

}  // namespace vantaline
