/*
 * Runs one form for three jobs: adding a medication, editing a stored one, and continuing one,
 * which starts from stored values but saves as a new record. configureForViewType fills the view
 * model and the list of times; the table draws its rows from those two, and typing and taps write
 * back to them before the rows or the save button are refreshed. Handlers that open a pop-up first
 * call takeFieldsIntoModel, so the model holds what is still in the text fields. A save gathers
 * everything into the model, validates it and sends it to the cloud service; closing the screen,
 * telling the delegate and scheduling reminders wait until the answer accepts it. Callbacks hold
 * the screen weakly, and cloud answers hop to the main queue before touching it.
 */
#include "medication/add/AddMedicineViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "base/NotificationExtensions.h"
#include "history/CalendarView.h"
#include "logging/LogManager.h"
#include "medication/AddReminderViewModel.h"
#include "medication/MedicationCloudServices.h"
#include "medication/MedicationManager.h"
#include "medication/MedicationPicture.h"
#include "medication/MedicationTableCells.h"
#include "medication/ReminderDataManager.h"
#include "medication/SearchMedicationViewController.h"
#include "medication/capwell/CapwellLinkServices.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UUID.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "screen/BaseNavigationController.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DateHelpers.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/NorthAmericaRegion.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace addmedicinescreen {

// Strips spaces, tabs and line ends from both ends and leaves inner blanks alone; a text of blanks
// gives an empty string, which the save then treats as a missing name.
std::string trimmed(const std::string& text) {
  const char* blank = " \t\r\n";
  const size_t first = text.find_first_not_of(blank);
  if (first == std::string::npos)
    return "";
  // The last position is inclusive, hence the + 1: in "  Iron " the first letter is at 2 and the
  // last at 5, so the length is 5 - 2 + 1 = 4.
  return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

// The text with `range` (UTF-8 bytes) replaced; the text itself when the range lies outside it.
std::string replaced(const std::string& text,
                     platform::ui::TextRange range,
                     const std::string& by) {
  // The length is compared with what remains after the location instead of adding the two, so a
  // huge length cannot wrap around and pass. For a 5-byte text, location 3 and length 4 fail
  // because 4 exceeds 5 - 3.
  if (range.location > text.size() || range.length > text.size() - range.location)
    return text;
  return text.substr(0, range.location) + by + text.substr(range.location + range.length);
}

// Counts UTF-16 units from UTF-8 by reading the lead byte of each character, so the text must be
// well-formed. Characters of four bytes lie outside the basic plane and take a surrogate pair,
// hence two units: "5 µg" is 5 bytes but 4 units, and a single four-byte emoji counts 2.
size_t utf16Length(const std::string& text) {
  size_t units = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    units += bytes == 4 ? 2 : 1;
    i += bytes;
  }
  return units;
}

// Today at the reminder's hour and minute.
platform::Date timeToday(const ReminderTime& time) {
  // A fresh ReminderTime is built from the hour and minute alone, so a date carried by the listed
  // entry plays no part. Its date() is in milliseconds while platform::Date takes seconds, hence
  // the division.
  return platform::Date(
      static_cast<double>(
          ReminderTime(static_cast<int>(time.hour()), static_cast<int>(time.minute())).date()) /
      1000.0);
}

// The answer counts as accepted when "success" is a boolean true. A text "true" or a number 1 is
// taken as a refusal.
bool isAccepted(const platform::Dictionary& response) {
  const platform::Value success = response.get("success");
  return success.isBool() && success.boolValue();
}

}  // namespace addmedicinescreen

using addmedicinescreen::trimmed;

// The footer is not made here but in viewDidLoad, which is why the methods that touch footerView
// test it first.
AddMedicineViewController::AddMedicineViewController()
    : addMedicationTableView(std::make_shared<platform::ui::TableView>()),
      timePickerView(CustomTimeSelectionView::create()) {}

// Needs the screen to be owned by a shared_ptr already, so it cannot be used from the constructor.
// Closures keep this weak form because the screen owns the cells and views that own the closures;
// a strong capture would make a cycle.
std::weak_ptr<AddMedicineViewController> AddMedicineViewController::weakSelf() {
  return std::static_pointer_cast<AddMedicineViewController>(shared_from_this());
}

// Besides being shown, this text decides whether two times are the same: reminderTimePicked
// compares the displayed forms, so a change of format here also changes what counts as a
// duplicate.
std::string AddMedicineViewController::shownTime(platform::Date time) {
  return AddReminderViewModel::displayedTime(time);
}

// The time-zone offset is asked for the given date, not for now, so a day on the other side of a
// clock change is formatted with its own offset and does not slip to the neighbouring day.
std::string AddMedicineViewController::shownDate(platform::Date date) {
  const std::string language = appLocalizedLanguage();
  return reformatDateString(
      formatDate(date, platform::TimeZone::current().secondsFromGMT(date), language, false),
      language, false, false, false, false);
}

void AddMedicineViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setBackButton(colorFromHexString("#7D94AB", 1));
  auto self = std::static_pointer_cast<AddMedicineViewController>(shared_from_this());
  addMedicationTableView->accessibilityIdentifier = "addMedicationTable";
  addMedicationTableView->showsVerticalScrollIndicator = false;
  registerAddMedicineRows(*addMedicationTableView);
  // This cell serves the frequency row, the add row and the rows of listed times. cellForRowAt
  // dequeues it by this identifier, so it has to be registered before the table asks for rows.
  addMedicationTableView->registerCell(
      AddMedicationPropertiesTableViewCell::reuseIdentifier,
      nibCellFactory(AddMedicationPropertiesTableViewCell::reuseIdentifier));
  addMedicationTableView->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
  addMedicationTableView->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
  view()->addSubview(addMedicationTableView);
  // The footer is a single cell object kept for the life of the screen and returned as the
  // section's footer view. Since it is not dequeued, its buttons are wired once, here, and not in
  // configureFooter, which runs again and again.
  footerView = std::make_shared<AddMedicationEndDateAndSaveButtonTableViewCell>();
  std::weak_ptr<AddMedicineViewController> weak = self;
  footerView->calendarButton->setTag(viewModel.calendarButtonTagValue);
  footerView->endDateValue->setTag(viewModel.endDateTagValue);
  footerView->optInCheckBox->setTag(viewModel.optInCheckBoxTagValue);
  footerView->addToMylistButton->setTag(viewModel.saveButtonTagValue);
  onButtonTap(*footerView->calendarButton, weak, &AddMedicineViewController::calenderButtonClicked,
              "calenderButtonClicked");
  onButtonTap(*footerView->addToMylistButton, weak, &AddMedicineViewController::addToMyListAction,
              "addToMyListAction");
  onViewTap(*footerView->selectionCheckView, weak,
            &AddMedicineViewController::endDateCheckUncheckAction);
  std::weak_ptr<AddMedicineViewController> observer = self;
  auto& center = platform::NotificationCenter::defaultCenter();
  // The screen is the key under which its observers are filed, and the closure holds it weakly, so
  // a notification that arrives after the screen is gone does nothing.
  center.addObserver(this, platform::ui::keyboardWillShowNotification, platform::Value(), nullptr,
                     [observer](const platform::Notification& notification) {
                       if (auto screen = observer.lock())
                         screen->keyboardWillShowWithNotification(notification);
                     });
  center.addObserver(this, platform::ui::keyboardWillHideNotification, platform::Value(), nullptr,
                     [observer](const platform::Notification& notification) {
                       if (auto screen = observer.lock())
                         screen->keyboardWillHideWithNotification(notification);
                     });
  // This registration is taken back by handleSaveResponse and leaveScreen, so a cap paired after
  // the screen is finished with no longer changes its model.
  center.addObserver(this, notificationname::capwellDevicePaired(), platform::Value(), nullptr,
                     [observer](const platform::Notification& notification) {
                       if (auto screen = observer.lock())
                         screen->capwellDevicePaired(notification);
                     });
  // Runs once the table has its cells, data source and footer, because for a stored medication it
  // ends in a reload of the table.
  configureForViewType();
  addMedicationTableView->contentInset = {0, 0, 10, 0};
  // These two constraints hold the side margins. viewDidLayoutSubviews gives both the same
  // constant and reads it back from the first to work out the table's frame.
  spaceConstraints = {platform::ui::LayoutConstraint::constant(
                          addMedicationTableView, platform::ui::LayoutAttribute::leading, 0),
                      platform::ui::LayoutConstraint::constant(
                          addMedicationTableView, platform::ui::LayoutAttribute::trailing, 0)};
  // A tap beside the fields puts the keyboard away; the controls under it still get the tap.
  auto dismiss = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto screen = weak.lock())
          screen->dismissKeyboard();
      });
  dismiss->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(dismiss);
}

void AddMedicineViewController::dismissKeyboard() {
  view()->endEditing(true);
}

// A new medication takes only its medicine id and, if one was handed over, the cap. Editing and
// continuing both start from the stored record and part ways on four points: id, start date, end
// date and linked cap are carried over for an edit and left out for a continuation.
void AddMedicineViewController::configureForViewType() {
  if (viewType == AddMedicationViewType::addMedication) {
    viewModel.setMedicine(medicineID, "");
    if (connectedSmartCap)
      viewModel.connectedSmartMedicationCap = connectedSmartCap;
    setTitle(localized("menu_medication_title"));
    return;
  }
  const bool edit = viewType == AddMedicationViewType::editMedication;
  setTitle(localized(edit ? "add_medication_edit" : "menu_medication_title"));
  // The record has to be read before the id is reset further down, since the id is the key to it.
  // When no record is found, just the title has been set and the form stays empty.
  const auto stored = AddMedicineViewModel::storedMedication(medicationID);
  if (!stored)
    return;
  viewModel.medicationId = medicationID;
  viewModel.setMedicine(stored->medicineID(), stored->medicineName());
  for (const ReminderDay& day : stored->reminderDays())
    viewModel.day(day.day()) = {day.enable(), day.skipState()};
  // A continued medication drops the id here, so later lookups by medicationID and the upload
  // treat it as new. The start date is taken over for an edit alone; a continuation keeps the one
  // the view model already has.
  if (edit)
    viewModel.startDate = stored->startDate();
  else
    medicationID.reset();
  viewModel.dosage = stored->dosage();
  viewModel.frequencyValue = stored->frequencyDay();
  remindersPerDay.clear();
  // New entries are made from hour and minute, so changes to the list on screen do not reach into
  // the stored record before a save is accepted.
  for (const ReminderTime& time : stored->reminderTime())
    remindersPerDay.emplace_back(static_cast<int>(time.hour()), static_cast<int>(time.minute()));
  // A stored end date of 0 means there is none. Other values are milliseconds, turned into the
  // seconds that Date takes. A continuation starts with the no-end-date box ticked even when the
  // old record had an end.
  if (stored->endDate() != 0 && edit) {
    showEndDay(platform::Date(static_cast<double>(stored->endDate()) / 1000.0));
    checkEndDate = false;
  } else {
    checkEndDate = true;
    endDate.clear();
    endDay.reset();
  }
  // Both flags start level. endDatePicked later replaces this one with whether the picked day
  // differs from the stored one, and endDateChanged hands the pair to the view model for the
  // comparison.
  checkEndDateEditStatus = checkEndDate;
  loadStoredPicture(stored->medicationPicture());
  // The cap stays with the record being edited; a continued medication starts without it.
  if (!stored->smartCapId().empty() && edit)
    viewModel.loadLinkedCap(stored->smartCapId());
  viewModel.refreshSmartCapID();
  addMedicationTableView->reloadData();
}

void AddMedicineViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto* tabs = tabBarController()) {
    tabs->isTabBarHidden = true;
    // The tab bar and the navigation are remembered as weak references, because by the time the
    // screen disappears it may have been popped and can no longer reach them through its own
    // accessors.
    hiddenTabBar_ =
        std::static_pointer_cast<platform::ui::TabBarController>(tabs->shared_from_this());
  }
  // A swipe from the edge would leave without the unsaved-changes question.
  if (auto* navigation = navigationController()) {
    navigation->interactivePopGestureRecognizer()->setEnabled(false);
    swipeBackNavigation_ = std::static_pointer_cast<platform::ui::NavigationController>(
        navigation->shared_from_this());
  }
  addMedicationTableView->reloadData();
  // An edit starts with the button off; it comes on when refreshSaveButtonForEdit finds a change.
  // The other modes ask here just whether the model holds a name value at all; for a name that can
  // be typed, addToMyListAction does the check for emptiness.
  if (viewType == AddMedicationViewType::editMedication)
    setSaveButtonEnabled(false);
  else
    setSaveButtonEnabled(viewModel.medicineName.has_value());
}

void AddMedicineViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Popped, the screen has left its navigation already: the one it appeared in gets the swipe.
  if (auto navigation = swipeBackNavigation_.lock())
    navigation->interactivePopGestureRecognizer()->setEnabled(true);
  // However the screen is left (saved, backed out of, popped, another tab chosen) the tab bar
  // comes back; a screen shown above the editor within its tab keeps it hidden.
  if (auto tabs = hiddenTabBar_.lock(); tabs && !staysInSelectedTab(*tabs))
    tabs->isTabBarHidden = false;
  if (isForceConnectRequired)
    platform::Log::write(platform::LogLevel::Debug, "",
                         "start connecting and binding back to all caps");
}

// True when the editor is merely covered within its tab. With another screen pushed above it, it
// is still in the stack and its navigation belongs to the selected tab, so the bar stays hidden.
// Popped, it is missing from the stack; with another tab chosen, the walk up from the navigation
// does not meet the selected controller. Both give false and the bar returns.
bool AddMedicineViewController::staysInSelectedTab(
    const platform::ui::TabBarController& tabs) const {
  auto navigation = swipeBackNavigation_.lock();
  if (!navigation)
    return false;
  const auto& stack = navigation->viewControllers();
  if (std::none_of(stack.begin(), stack.end(), [this](const auto& vc) { return vc.get() == this; }))
    return false;
  const auto selected = tabs.selectedViewController();
  // The walk begins at the navigation itself and climbs through its parents, so it also works when
  // the tab's own controller is a container around the navigation.
  for (std::shared_ptr<platform::ui::ViewController> vc = navigation; vc; vc = vc->parent())
    if (vc == selected)
      return true;
  return false;
}

void AddMedicineViewController::keyboardWillShowWithNotification(const platform::Notification&) {
  addMedicationTableView->contentInset = {80, 0, 10, 0};
}

void AddMedicineViewController::keyboardWillHideWithNotification(const platform::Notification&) {
  // The same insets that viewDidLoad sets. Change the two together, or the table will rest in a
  // different place after the keyboard has been shown once.
  addMedicationTableView->contentInset = {0, 0, 10, 0};
}

// The frame is worked out anew on each layout pass, so rotation and changed safe areas are
// followed. With a margin of 20 in a width of 400 the table is 400 - 2 * 20 = 360 wide; the lower
// bound of 0 keeps a view that has no size yet from producing a negative one.
void AddMedicineViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const auto insets = view()->safeAreaInsets();
  for (const auto& constraint : spaceConstraints)
    constraint->setConstant(padHorizontalMargin(0.67, 0));
  const double margin = spaceConstraints.empty() ? 0 : spaceConstraints.front()->constant();
  addMedicationTableView->setFrame({margin, insets.top, std::max(0.0, size.width - 2 * margin),
                                    std::max(0.0, size.height - insets.top - insets.bottom)});
}

// --- Rows ---

int AddMedicineViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  // kFirstTimeRow is both the number of fixed rows and the offset of the first time: row r from
  // there on shows remindersPerDay[r - kFirstTimeRow]. Whoever changes the list must reload the
  // table, or the row count and the list disagree.
  return static_cast<int>(remindersPerDay.size()) + kFirstTimeRow;
}

double AddMedicineViewController::heightForRowAt(platform::ui::TableView&,
                                                 platform::ui::IndexPath indexPath) {
  switch (indexPath.row) {
    case 0:
      return 160;
    case 1:
      return 56;
    case 2:
      return 88;
    default:
      return 56;
  }
}

double AddMedicineViewController::heightForFooterInSection(platform::ui::TableView&, int) {
  return viewModel.footerViewHeightConstant;
}

std::shared_ptr<platform::ui::View> AddMedicineViewController::viewForFooterInSection(
    platform::ui::TableView&,
    int) {
  // Filling the footer whenever the table asks for it means that a reload of the table also brings
  // the end date, the box and, in an edit, the save button up to date.
  configureFooter();
  return footerView;
}

// Cells are reused, so each branch sets whatever another use of the same cell may have changed,
// including hidden flags, alpha and closures. Values come from the view model and the list of
// times, so state that exists just in a cell is lost at the next reload.
std::shared_ptr<platform::ui::TableViewCell> AddMedicineViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto weak = weakSelf();
  const int row = indexPath.row;
  if (row == 0) {
    auto cell = std::static_pointer_cast<AddMedicationImageAndTitleTableViewCell>(
        table.dequeueReusableCell(AddMedicationImageAndTitleTableViewCell::reuseIdentifier));
    // nameView_ and dosageField_ point at the fields of the cells configured last;
    // takeFieldsIntoModel reads the typed text through them.
    nameView_ = cell->medicineNameTextView;
    const std::string name = viewModel.medicineName.value_or("");
    // A name that may be typed is shown in the text view with its underline, a fixed one in the
    // label. Both are switched together so that exactly one of them is visible.
    cell->medicineNameTextView->isEditable = medicineNameShouldEnable;
    cell->medicineNameUnderlineView->setHidden(!medicineNameShouldEnable);
    cell->medicineNameTextView->setHidden(!medicineNameShouldEnable);
    cell->medicineNameLabel->setHidden(medicineNameShouldEnable);
    if (medicineNameShouldEnable) {
      cell->medicineNameTextView->setText(name);
      cell->medicineNameTextView->setDelegate(
          std::weak_ptr<platform::ui::TextViewDelegate>(weak.lock()));
    } else {
      cell->medicineNameLabel->setText(name);
    }
    cell->medicineNamePlaceholderLabel->setHidden(!name.empty() || !medicineNameShouldEnable);
    // The picture when one is loaded; else the image the model names, which after a save attempt
    // is the stored picture's web address and names no image: the placeholder then.
    std::optional<platform::graphics::Image> shown;
    // checkImage alone is not enough: loadStoredPicture sets it before the download has delivered
    // an image, so the image is tested too.
    if (viewModel.checkImage && medicineImage)
      shown = medicineImage;
    else if (viewModel.medicineImage)
      shown = platform::ui::imageNamed(*viewModel.medicineImage);
    cell->medicineImageView->setImage(shown ? shown
                                            : platform::ui::imageNamed("MedicationPlaceholder"));
    cell->changeImageButtonClickActionBlock = [weak](auto&, platform::ui::Button&) {
      if (auto screen = weak.lock())
        screen->changeImageTapped();
    };
    cell->linkMedicineButtonClickActionBlock = [weak](auto&, platform::ui::Button&) {
      if (auto screen = weak.lock()) {
        WQAnalytics::shared().trackAction("LINK_WITH_CAP_TAP_ACTION", kScreen, {});
        screen->takeFieldsIntoModel();
      }
    };
    configureLinkButton(*cell);
    return cell;
  }
  if (row == 1) {
    auto cell = std::static_pointer_cast<AddMedicationDosageTableViewCell>(
        table.dequeueReusableCell(AddMedicationDosageTableViewCell::reuseIdentifier));
    dosageField_ = cell->dosageTextfield;
    cell->dosageTextfield->setText(viewModel.dosage.value_or(""));
    cell->dosageTextfield->setDelegate(std::weak_ptr<platform::ui::TextFieldDelegate>(weak.lock()));
    return cell;
  }
  if (row == 2) {
    auto cell = std::static_pointer_cast<AddMedicationWeekDaySectionTableViewCell>(
        table.dequeueReusableCell(AddMedicationWeekDaySectionTableViewCell::reuseIdentifier));
    cell->weekDaysLabel->setText(localized("add_medication_days_message"));
    cell->configure(viewModel.monday.enable, viewModel.tuesday.enable, viewModel.wednesday.enable,
                    viewModel.thursday.enable, viewModel.friday.enable, viewModel.saturday.enable,
                    viewModel.sunday.enable);
    cell->dayButtonClickActionBlock = [weak](auto&, platform::ui::Button& button) {
      if (auto screen = weak.lock())
        screen->dayButtonTapped(button.tag());
    };
    return cell;
  }
  // The remaining rows share one kind of cell. The frequency row, the add row and the time rows
  // differ in arrow, line, alpha and swipe button, and each branch below sets its own.
  auto cell = std::static_pointer_cast<AddMedicationPropertiesTableViewCell>(
      table.dequeueReusableCell(AddMedicationPropertiesTableViewCell::reuseIdentifier));
  // A cell that last showed a time still carries that time's delete button; without this it could
  // be swiped on the frequency or add row, or gather a second button.
  cell->removeRightButtons();
  cell->propertiesTitleLabel->setHidden(false);
  cell->propertiesValueLabel->setHidden(false);
  cell->editReminderView->setHidden(true);
  cell->addTimeButtonView->setHidden(true);
  if (row == 3) {
    cell->propertiesTitleLabel->setText(localized("add_medication_frequency_message"));
    cell->propertiesValueLabel->setText(std::to_string(viewModel.frequencyValue));
    cell->propertiesValueLabel->setAlpha(1);
    cell->dropDownButton->setUserInteractionEnabled(true);
    cell->dropDownImageButton->setHidden(false);
    cell->upperLineView->setHidden(false);
    if (cell->addButtonLeadingConstraint)
      cell->addButtonLeadingConstraint->setConstant(viewModel.frequencyButtonLeadingConstant);
    cell->dropDownClickActionBlock = [weak](auto&, platform::ui::Button&) {
      if (auto screen = weak.lock())
        screen->frequencyTapped();
    };
    // The arrow beside the count opens the same pop-up.
    cell->dropDownImageButton->removeTarget("frequencyTapped");
    // The name passed here is the one removeTarget takes just above. The pair keeps a reused cell
    // at a single target; adding alone would open the pop-up once more per tap each time the row
    // was configured.
    onButtonTap(*cell->dropDownImageButton, weak, &AddMedicineViewController::frequencyTapped,
                "frequencyTapped");
    return cell;
  }
  cell->dropDownImageButton->setHidden(true);
  cell->upperLineView->setHidden(true);
  // Without the arrow the value ends where the arrow would, under the count's arrow.
  if (cell->addButtonLeadingConstraint)
    cell->addButtonLeadingConstraint->setConstant(viewModel.frequencyLabelLeadingConstant);
  // With no times listed, row 4 is the last row and asks for the first reminder. Otherwise row 4
  // offers a further one and the rows after it are titled as reminders.
  const bool none = remindersPerDay.empty();
  cell->propertiesTitleLabel->setText(
      localized(none ? "add_medication_set_first_reminder"
                     : (row == 4 ? "add_medication_set_reminder" : "def_reminder")));
  if (row == 4) {
    std::string add = localized("def_add");
    std::transform(add.begin(), add.end(), add.begin(), ::toupper);
    // A reused cell may still hold the coloured time and edit text of a reminder row, so the
    // attributed text is cleared before the plain one is set.
    cell->propertiesValueLabel->setAttributedText(std::nullopt);
    cell->propertiesValueLabel->setText(add);
    // The add row closes when the number of times reaches the chosen frequency: with a frequency
    // of 2 and two times listed its button is off and its value dimmed. Deleting a time or raising
    // the frequency opens it again, and this is why both redraw row 4.
    const bool full = viewModel.frequencyValue == static_cast<int64_t>(remindersPerDay.size());
    cell->dropDownButton->setUserInteractionEnabled(!full);
    // A disabled value reads dimmed.
    cell->propertiesValueLabel->setAlpha(full ? 0.5 : 1);
  } else if (static_cast<size_t>(row - kFirstTimeRow) < remindersPerDay.size()) {
    // The bound tested in the branch above guards this access in case the list has shrunk since
    // the table asked for its row count.
    const ReminderTime time = remindersPerDay[static_cast<size_t>(row - kFirstTimeRow)];
    cell->propertiesValueLabel->setAlpha(1);
    cell->dropDownButton->setUserInteractionEnabled(true);
    platform::graphics::AttributedString value(
        shownTime(addmedicinescreen::timeToday(time)) + "  ",
        platform::graphics::TextAttributes(fontNamed("Lato-Bold", 15),
                                           colorFromHexString("#0A1F44", 1)));
    value.append(localized("def_edit"),
                 platform::graphics::TextAttributes(fontNamed("Lato-Bold", 15),
                                                    colorFromHexString("#0168B5", 1)));
    cell->propertiesValueLabel->setAttributedText(value);
    // The closure keeps a copy of the time and not its index. The list may be sorted or shortened
    // before the swipe is used, and an index would then point at another entry.
    auto deleteButton = cell->addRightButton("", [weak, time](platform::ui::SwipeTableViewCell&) {
      if (auto screen = weak.lock())
        screen->deleteReminderTime(time);
      return true;
    });
    deleteButton->setImage(platform::ui::imageNamed("Delete"));
    deleteButton->setBackgroundColor(colorFromHexString("#BF1919", 1));
  }
  cell->dropDownClickActionBlock = [weak, row](auto&, platform::ui::Button&) {
    if (auto screen = weak.lock())
      screen->reminderTimeTapped(row);
  };
  return cell;
}

// Draws the footer from checkEndDate and endDate. With the box ticked the calendar button is off
// and the date is hidden, though its text stays, so unticking brings the same date back.
void AddMedicineViewController::configureFooter() {
  if (!footerView)
    return;
  footerView->calendarButton->setEnabled(!checkEndDate);
  footerView->endDateValue->setHidden(checkEndDate);
  footerView->endDateValue->setText(endDate);
  footerView->addToMylistButton->setTitle(localized(
      viewType == AddMedicationViewType::editMedication ? "add_medication_save_changes"
                                                        : "add_medication_add_to_my_list"));
  // Ticked: no end date.
  footerView->optInCheckBox->setChecked(checkEndDate);
  if (viewType == AddMedicationViewType::editMedication)
    refreshSaveButtonForEdit();
}

void AddMedicineViewController::configureLinkButton(AddMedicationImageAndTitleTableViewCell& row) {
  // The model's connected cap is the single source for this title. capwellDevicePaired and
  // unlinkCap also set the button directly, so a visible row changes without waiting for a reload.
  const bool linked = viewModel.connectedSmartMedicationCap.has_value();
  row.linkMedicineButton->setTitle(
      localized(linked ? "add_medication_unlink_cap" : "add_medication_pair_smart_cap"));
  row.linkMedicineButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
}

// Can be null, for instance while the row is not on screen, so callers test it. Skipping the
// update then loses nothing, as they have changed the model as well and cellForRowAt draws from it
// later.
std::shared_ptr<AddMedicationImageAndTitleTableViewCell> AddMedicineViewController::titleRow()
    const {
  return std::dynamic_pointer_cast<AddMedicationImageAndTitleTableViewCell>(
      addMedicationTableView->cellForRow({0, 0}));
}

std::shared_ptr<AddMedicationWeekDaySectionTableViewCell> AddMedicineViewController::weekDayRow()
    const {
  return std::dynamic_pointer_cast<AddMedicationWeekDaySectionTableViewCell>(
      addMedicationTableView->cellForRow({0, 2}));
}

void AddMedicineViewController::setSaveButtonEnabled(bool enabled) {
  if (!footerView)
    return;
  footerView->addToMylistButton->setEnabled(enabled);
  // The alpha is set along with the enabled state so that a button that cannot be used also looks
  // dimmed.
  footerView->addToMylistButton->setAlpha(enabled ? 1 : 0.5);
}

// An edit can be saved when something differs from the stored record and the name is not empty.
// The times and the end-date flags live in this screen and not in the view model, so they are
// passed in for the comparison.
void AddMedicineViewController::refreshSaveButtonForEdit() {
  setSaveButtonEnabled(viewModel.hasChanges(medicationID, remindersPerDay, endDateChanged()) &&
                       !viewModel.medicineName.value_or("").empty());
}

void AddMedicineViewController::refreshSaveButtonForAdd() {
  setSaveButtonEnabled(viewModel.canSave());
}

// Handlers call this before they open a pop-up, compare or save, for two reasons: the model gets
// the current text, and the keyboard goes away. The name is trimmed here, whereas typing stores it
// untrimmed. A field whose row has not been built yet is null and leaves the model's value alone,
// as does a name that may not be edited.
void AddMedicineViewController::takeFieldsIntoModel() {
  if (dosageField_) {
    viewModel.dosage = dosageField_->text();
    dosageField_->resignFirstResponder();
  }
  if (medicineNameShouldEnable && nameView_) {
    viewModel.medicineName = trimmed(nameView_->text());
    nameView_->resignFirstResponder();
  }
}

// --- Typing ---

bool AddMedicineViewController::shouldChangeTextIn(platform::ui::TextView& view,
                                                   platform::ui::TextRange range,
                                                   const std::string& text) {
  // The view asks before it changes, so view.text() is still the old text and the result has to be
  // worked out here. Returning false refuses the change; this happens before the placeholder, the
  // model or the button is touched.
  const std::string updated = addmedicinescreen::replaced(view.text(), range, text);
  if (platform::codePointCount(updated) > kNameLimit)
    return false;
  if (auto row = titleRow()) {
    row->medicineNamePlaceholderLabel->setHidden(!updated.empty());
    // The field takes the row's height below its top; past that, the name scrolls in it.
    const double room = row->bounds().size.height - 25;
    // With the 160 points that heightForRowAt gives this row, room is 160 - 25 = 135. A name whose
    // laid-out height at the view's width reaches that starts to scroll; a shorter one has
    // scrolling switched off.
    row->medicineNameTextViewHeight = room;
    const bool overflows =
        height(updated, view.bounds().size.width, fontNamed("Lato-Bold", 19)) >= room;
    view.isScrollEnabled = overflows;
    view.showsVerticalScrollIndicator = overflows;
    row->setNeedsLayout();
  }
  // Stored as typed, blanks at the ends included, since trimming during typing would take away the
  // space before the next word. takeFieldsIntoModel trims it later.
  viewModel.medicineName = updated;
  if (viewType == AddMedicationViewType::editMedication)
    refreshSaveButtonForEdit();
  else
    refreshSaveButtonForAdd();
  return true;
}

bool AddMedicineViewController::textFieldShouldChangeCharactersIn(platform::ui::TextField& field,
                                                                  platform::ui::TextRange range,
                                                                  const std::string& text) {
  const std::string updated = addmedicinescreen::replaced(field.text(), range, text);
  // This limit counts UTF-16 units, while the name's limit counts code points: an emoji outside
  // the basic plane uses two of the dosage's places but one of the name's.
  if (addmedicinescreen::utf16Length(updated) > dosageMaxCharacterLimit)
    return false;
  viewModel.dosage = updated;
  if (viewType == AddMedicationViewType::editMedication)
    refreshSaveButtonForEdit();
  return true;
}

bool AddMedicineViewController::textFieldShouldReturn(platform::ui::TextField& field) {
  WQAnalytics::shared().trackAction("DOSAGE_VALUE_ADDED", kScreen, {});
  // Return stores the field's text once more and puts the keyboard away; the text itself already
  // reached the model character by character.
  viewModel.dosage = field.text();
  field.setText(field.text());
  field.resignFirstResponder();
  if (viewType == AddMedicationViewType::editMedication)
    refreshSaveButtonForEdit();
  return true;
}

// --- Weekdays and times per day ---

void AddMedicineViewController::dayButtonTapped(int tag) {
  WQAnalytics::shared().trackAction("DAYS_OR_WEEK_SELECTION_ACTION", kScreen, {});
  takeFieldsIntoModel();
  const auto& names = AddMedicineViewModel::weekDayNames();
  // Tags 101 to 107 map to indices 0 to 6 of weekDayNames, so its order has to match the order of
  // the buttons' tags. A tag outside the range flips nothing but still refreshes the row and the
  // button.
  if (tag >= 101 && tag <= 107) {
    MedicineWeekDay& day = viewModel.day(names[static_cast<size_t>(tag - 101)]);
    day.enable = !day.enable;
  }
  refreshSaveButtonForAdd();
  hasChangedWeekDay = true;
  // The visible row is restyled in place; a table reload is not needed for a change of day.
  if (auto row = weekDayRow())
    row->configure(viewModel.monday.enable, viewModel.tuesday.enable, viewModel.wednesday.enable,
                   viewModel.thursday.enable, viewModel.friday.enable, viewModel.saturday.enable,
                   viewModel.sunday.enable);
  // The rule for adding has already set the button above. In an edit this second call has the last
  // word, so the order of the two matters.
  if (viewType == AddMedicationViewType::editMedication)
    refreshSaveButtonForEdit();
}

void AddMedicineViewController::frequencyTapped() {
  WQAnalytics::shared().trackAction("FREQUENCY_SELECTION_TAP_ACTION", kScreen, {});
  takeFieldsIntoModel();
  // The pop-up reports the chosen count to didSetFrequency through the weak delegate.
  frequencyView = FrequencyView::show(static_cast<int>(viewModel.frequencyValue),
                                      std::weak_ptr<FrequencyViewDelegate>(weakSelf().lock()));
}

// Lowering the frequency below the number of listed times drops the earliest ones and keeps the
// last `count`. With 08:00, 12:00 and 20:00 listed and a new count of 2, the erase runs from the
// start to end - 2 and removes 08:00. This relies on the list being sorted by time.
void AddMedicineViewController::didSetFrequency(int count) {
  if (count <= viewModel.frequencyValue && static_cast<size_t>(count) < remindersPerDay.size()) {
    // count is known to be smaller than the list here, so end - count lies inside it and the erase
    // is in range.
    remindersPerDay.erase(remindersPerDay.begin(),
                          remindersPerDay.end() - static_cast<std::ptrdiff_t>(count));
    sortReminderTimesByDate(remindersPerDay);
    viewModel.frequencyValue = count;
    // Rows have disappeared, so the whole table is reloaded; the branch below keeps the number of
    // rows and can redraw just two.
    addMedicationTableView->reloadData();
    return;
  }
  viewModel.frequencyValue = count;
  // Row 3 shows the count, and row 4 depends on it to decide whether another time may be added.
  addMedicationTableView->reloadRows({{0, 3}, {0, 4}});
  if (viewType == AddMedicationViewType::editMedication)
    refreshSaveButtonForEdit();
}

// --- Reminder times ---

void AddMedicineViewController::reminderTimeTapped(int row) {
  WQAnalytics::shared().trackAction("ADD_OR_EDIT_REMINDER_TAP_ACTION", kScreen, {});
  takeFieldsIntoModel();
  std::optional<platform::Date> preset;
  int tag = viewModel.addReminderButtonTagValue;
  if (!remindersPerDay.empty() && row != 4 &&
      static_cast<size_t>(row - kFirstTimeRow) < remindersPerDay.size()) {
    // The first listed time, in row kFirstTimeRow, gives index 0 and tag 0, the next one 1 and 1.
    // The picker opens at that entry's time; for an addition it opens at the present time.
    reminderIndex = static_cast<size_t>(row - kFirstTimeRow);
    tag = static_cast<int>(reminderIndex);
    preset = addmedicinescreen::timeToday(remindersPerDay[reminderIndex]);
  } else {
    reminderIndex = 0;
  }
  WQAnalytics::shared().trackScreen(CustomTimeSelectionView::kScreen);
  // A new picker is made for each tap and kept as a member, because hideTimeSelection and
  // reminderTimePicked read its time and tag after it has been used.
  timePickerView = CustomTimeSelectionView::create();
  timePickerView->tag = tag;
  auto self = weakSelf().lock();
  timePickerView->delegate = std::weak_ptr<CustomTimeSelectionViewDelegate>(self);
  timePickerView->delegateToHideSelectionView =
      std::weak_ptr<CustomHideTimeSelectionViewDelegate>(self);
  timePickerView->setTime(preset.value_or(platform::Clock::now()));
  SwiftCustomMessage::show(timePickerView, viewModel.timeSelectionViewHeight, nullptr);
}

void AddMedicineViewController::timeSelected(platform::Date time) {
  reminderTimePicked(time);
  SwiftCustomMessage::dismissCurrent();
}

// Closing the picker this way also counts as a choice: the time it shows is taken.
// cancelTimeSelection is the way out that leaves the list as it was.
void AddMedicineViewController::hideTimeSelection(bool) {
  reminderTimePicked(timePickerView ? timePickerView->time() : platform::Clock::now());
  SwiftCustomMessage::dismissCurrent();
}

void AddMedicineViewController::cancelTimeSelection() {
  SwiftCustomMessage::dismissCurrent();
}

// Decides in order: a time already listed is not added again; an entry being changed is replaced;
// otherwise the time is appended while there is room under the frequency. The first case returns
// early, so sorting and reloading happen just for a real change to the list.
void AddMedicineViewController::reminderTimePicked(platform::Date time) {
  const std::string shown = shownTime(time);
  const platform::Calendar calendar = platform::Calendar::current();
  ReminderTime chosen(calendar.component(platform::Calendar::Component::hour, time),
                      calendar.component(platform::Calendar::Component::minute, time));
  // Compared by displayed text, so entries that differ in seconds or date but look the same on
  // screen are one and the same.
  auto same =
      std::find_if(remindersPerDay.begin(), remindersPerDay.end(), [&](const ReminderTime& listed) {
        return shownTime(addmedicinescreen::timeToday(listed)) == shown;
      });
  const bool edit = viewType == AddMedicationViewType::editMedication;
  if (same != remindersPerDay.end()) {
    // A time already listed is never listed twice: the listed entry takes the edited entry's
    // state with the chosen time, and the rows stay as they are.
    if (reminderIndex < remindersPerDay.size()) {
      // A copy is altered so that giving it the chosen time does not change the entry it was taken
      // from, which stays in the list.
      ReminderTime copy(remindersPerDay[reminderIndex].detachedCopy());
      copy.setHour(chosen.hour());
      copy.setMinute(chosen.minute());
      copy.setDate(chosen.date());
      *same = copy;
    }
    return;
  }
  const bool full = static_cast<int64_t>(remindersPerDay.size()) >= viewModel.frequencyValue;
  // The picker's tag separates change from addition. With a frequency of 3 and two times listed, a
  // tap on the second time carries tag 1 and replaces entry 1, while a tap on the add row carries
  // the add tag and appends a third.
  if ((full || !timePickerView || timePickerView->tag != viewModel.addReminderButtonTagValue) &&
      reminderIndex < remindersPerDay.size()) {
    remindersPerDay[reminderIndex] = chosen;
  } else if (full) {
    return;
  } else {
    remindersPerDay.push_back(chosen);
  }
  // The new time may belong anywhere in the day, and didSetFrequency counts on this order when it
  // drops the earliest times. Indices may shift here, which is harmless since reminderTimeTapped
  // sets reminderIndex anew on each tap.
  sortReminderTimesByDate(remindersPerDay);
  if (edit)
    refreshSaveButtonForEdit();
  reloadTimeRows();
}

// The reload is queued instead of made at once. Callers may be inside a callback from one of the
// table's own cells, such as the swipe's delete button, and the table is rebuilt after that
// callback has returned.
void AddMedicineViewController::reloadTimeRows() {
  std::weak_ptr<AddMedicineViewController> weak = weakSelf();
  platform::DispatchQueue::main()->async([weak] {
    if (auto screen = weak.lock())
      screen->addMedicationTableView->reloadData();
  });
}

// Looks the entry up by hour and minute and removes the first match. That pair is enough as a key
// because reminderTimePicked does not list the same time twice.
void AddMedicineViewController::deleteReminderTime(const ReminderTime& time) {
  WQAnalytics::shared().trackAction("MEDICATION_REMINDER_DELETE_ACTION", kScreen, {});
  auto found =
      std::find_if(remindersPerDay.begin(), remindersPerDay.end(), [&](const ReminderTime& listed) {
        return listed.hour() == time.hour() && listed.minute() == time.minute();
      });
  // A time no longer listed (the list changed under the swipe) removes nothing.
  if (found != remindersPerDay.end())
    remindersPerDay.erase(found);
  reloadTimeRows();
  if (viewType == AddMedicationViewType::editMedication)
    refreshSaveButtonForEdit();
}

// --- End date ---

void AddMedicineViewController::calenderButtonClicked() {
  WQAnalytics::shared().trackScreen("MEDICATION_CALENDAR_POPUP_SCREEN");
  WQAnalytics::shared().trackAction("CALENDAR_END_DATE_SELECTION_ACTION", kScreen, {});
  takeFieldsIntoModel();
  auto calendar = CalendarView::create();
  calendar->isFutureDate = true;
  std::weak_ptr<AddMedicineViewController> weak = weakSelf();
  calendar->didSelectDate = [weak](platform::Date date) {
    if (auto screen = weak.lock())
      screen->endDatePicked(date);
  };
  SwiftCustomMessage::show(calendar, viewModel.calendarViewHeight, nullptr);
  calendar->calendarCollectionView->scrollToDate(platform::Clock::now(), false, false);
  calendar->calendarCollectionView->reloadData();
}

// Sets the day and its text together. addToMyListAction saves from endDay, while endDate is for
// display and tells endDateCheckUncheckAction whether a day was ever chosen, so setting one
// without the other would show one date and save another.
void AddMedicineViewController::showEndDay(platform::Date day) {
  endDay = day;
  endDate = shownDate(day);
}

void AddMedicineViewController::endDatePicked(platform::Date date) {
  showEndDay(date);
  if (footerView)
    footerView->endDateValue->setText(endDate);
  SwiftCustomMessage::dismissCurrent();
  if (viewType != AddMedicationViewType::editMedication)
    return;
  if (auto stored = AddMedicineViewModel::storedMedication(medicationID)) {
    // The picked day is moved to its end before comparing, because that is how addToMyListAction
    // saves it. Picking the stored day again therefore counts as no change, whatever time of day
    // the calendar returned.
    checkEndDateEditStatus = milliseconds(endOfDay(date)) != stored->endDate();
    refreshSaveButtonForEdit();
  }
}

bool AddMedicineViewController::endDateChanged() const {
  const auto stored = AddMedicineViewModel::storedMedication(medicationID);
  // Without a stored record the end passed on is 0, the same value that stands for no end date.
  return AddMedicineViewModel::endDateChanged(checkEndDate, checkEndDateEditStatus,
                                              stored ? stored->endDate() : 0);
}

// The handler flips checkEndDate itself and configureFooter then draws the box from it, so the box
// and the flag cannot drift apart.
void AddMedicineViewController::endDateCheckUncheckAction() {
  WQAnalytics::shared().trackAction("NO_END_DATE_CHECKBOX_TAP_ACTION", kScreen, {});
  takeFieldsIntoModel();
  checkEndDate = !checkEndDate;
  // Unticking without a day chosen earlier fills in today, so the date shown is never blank while
  // an end date is in force. A day chosen before is kept.
  if (!checkEndDate && endDate.empty())
    showEndDay(platform::Clock::now());
  configureFooter();
}

// --- Saving ---

void AddMedicineViewController::addToMyListAction() {
  WQAnalytics::shared().trackAction("ADD_MEDICINE_TO_MY_LIST_ACTION", kScreen, {});
  takeFieldsIntoModel();
  weekDaysDict.clear();
  // Each day goes in as 1 or 0 under its name; hasSelectedDay reads this form to refuse a week
  // without days.
  for (const std::string& name : AddMedicineViewModel::weekDayNames())
    weekDaysDict.emplace_back(name, viewModel.day(name).enable ? 1 : 0);
  viewModel.weekDays = viewModel.makeReminderDays();
  viewModel.refreshSmartCapID();
  viewModel.weekDaysDict = weekDaysDict;
  // 0 stands for no end date. Otherwise the end of the chosen day is used, so reminders later on
  // that last day still fall before it; without a chosen day it is today.
  if (checkEndDate) {
    viewModel.endDate = 0;
  } else {
    viewModel.endDate = milliseconds(endOfDay(endDay.value_or(platform::Clock::now())));
  }
  viewModel.reminderTime = remindersPerDay;
  viewModel.medicineImage = medicineImageURLString;
  if (viewType == AddMedicationViewType::continueMedication)
    viewModel.medicinePicUrl = medicineImageURLString;
  if (!AddMedicineViewModel::hasSelectedDay(weekDaysDict)) {
    auto alert = CustomAlertView::create();
    alert->configure(localized("add_medication_empty_day_message"), localized("def_ok"), "",
                     CustomAlertButtons::positiveOnly);
    SwiftCustomMessage::show(alert);
    return;
  }
  // A picture that was not touched in an edit keeps its stored address. Once it has been replaced
  // or deleted, deletePhoto has cleared the address or applyPickedImage has put the new data in
  // the model, and writing the old address back would undo that.
  if (viewType == AddMedicationViewType::editMedication && !viewModel.medicinePicEdited)
    viewModel.medicinePicUrl = medicineImageURLString;
  // A fixed name came with its medicine, so the checks for an empty or existing name apply just to
  // a name that can be typed.
  if (medicineNameShouldEnable) {
    const bool empty = viewModel.medicineName.value_or("").empty();
    if (empty)
      showAlert(localized("add_medicine_name_error_message"));
    if (viewType == AddMedicationViewType::addMedication) {
      // A medicine typed in by hand gets a random id of its own. It is made anew on each attempt,
      // so an id from a refused save is not reused.
      viewModel.medicineID = platform::lowercased(platform::UUID().uuidString());
      if (!empty) {
        std::optional<UserMedication> existing;
        // When the database does not open, the error is logged and the name is treated as not
        // taken: the save goes on without the duplicate check.
        if (auto database = platform::db::Database::open())
          existing = UserMedication::activeMedicationNamed(*viewModel.medicineName, **database);
        else
          LogManager::addError(database.error(), "Add medicine: the medications were not read");
        if (existing) {
          showAlert(localized("medication_exists_error_message"));
          return;
        }
      }
    }
    if (empty)
      return;
  }
  // medicationID is set for an edit and was dropped for a continuation, which is how the upload
  // tells a change from a new record.
  const platform::Array records = viewModel.uploadDictionaries(medicationID);
  startLoadingIndicator();
  std::weak_ptr<AddMedicineViewController> weak = weakSelf();
  MedicationCloudServices::shared()->sendMedicationDetails(
      records, [weak](const platform::Dictionary& response) {
        // The answer is handled on the main queue because it hides the indicator and moves between
        // screens. If the screen is gone by then, the answer is dropped here.
        platform::DispatchQueue::main()->async([weak, response] {
          if (auto screen = weak.lock())
            screen->handleSaveResponse(response);
        });
      });
}

// Refused, the form stays open with its values, so the save can be tried again. Accepted, the
// order counts: cap state is stored, the pairing observer goes, the screen is popped, then the
// delegate is told and the reminders are dealt with.
void AddMedicineViewController::handleSaveResponse(const platform::Dictionary& response) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (!addmedicinescreen::isAccepted(response)) {
    if (auto message = MedicationCloudServices::shared()->localizedErrorMessage(response)) {
      showAlert(*message);
      viewModel.currentKVEnabledNotificationCount = ReminderDataManager::enabledReminderTimeCount();
    }
    return;
  }
  viewModel.storeCapState();
  platform::NotificationCenter::defaultCenter().removeObserver(
      this, notificationname::capwellDevicePaired());
  // The pop may release the last outside reference to this screen. The lines after it still use
  // its members, so one reference is held until the method ends.
  auto keepAlive = shared_from_this();
  // Held across the pop: a delegate that the pop takes off the stack still hears of the save.
  auto owner = delegate.lock();
  if (auto navigation = navigationController())
    navigation->popToRootViewController(false);
  if (viewType == AddMedicationViewType::editMedication) {
    if (owner)
      owner->didSaveMedication(AddMedicationViewType::editMedication);
    if (medicationID) {
      // The reminders filed for this medication: "reminder_<id>_" and what follows, so those of
      // a medication whose id merely starts with this one stay.
      const std::string prefix = "reminder_" + *medicationID + "_";
      std::weak_ptr<AddMedicineViewController> weak = weakSelf();
      auto& notifications = WQNotifications::shared();
      // Old requests have to be gone before new ones are scheduled: both carry the same prefix, so
      // a removal that ran later would sweep away the new ones too. This is why scheduling sits in
      // the removal's completion.
      notifications.notificationCenter.getPendingNotificationRequests(
          [weak, prefix, &notifications](std::vector<platform::NotificationRequest> pending) {
            notifications.removePendingAndDeliveredRequests(pending, prefix, [weak] {
              if (auto screen = weak.lock())
                screen->scheduleNewNotifications();
            });
          });
    }
  } else {
    // A continued medication is reported as added too, since it was saved under a new record. It
    // has no earlier requests of its own, so scheduling can start at once.
    if (owner)
      owner->didSaveMedication(AddMedicationViewType::addMedication);
    scheduleNewNotifications();
  }
  MedicationCloudServices::shared()->startWatchTransferIfPaired();
}

// Works from the values addToMyListAction put in the model for the upload, so the reminders match
// what was sent. Without times nothing is scheduled.
void AddMedicineViewController::scheduleNewNotifications() {
  if (viewModel.reminderTime && !viewModel.reminderTime->empty())
    viewModel.scheduleReminders(*viewModel.reminderTime, viewModel.startDate, viewModel.endDate,
                                viewModel.weekDays, viewModel.medicationIDValue);
}

// --- Back ---

void AddMedicineViewController::backAction() {
  if (viewType == AddMedicationViewType::editMedication) {
    takeFieldsIntoModel();
    if (viewModel.hasChanges(medicationID, remindersPerDay, endDateChanged())) {
      showUnsavedChangesAlert();
      return;
    }
  }
  leaveScreen();
}

void AddMedicineViewController::showUnsavedChangesAlert() {
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(localized("medication_not_saved_message"), localized("def_save"),
                   localized("edit_medication_do_not_save_label"),
                   CustomAlertButtons::positiveAndDestructive);
  // The two answers return through the delegate: positiveButtonActionInView saves,
  // destructiveButtonActionInView leaves without saving.
  alert->delegate = alertDelegateOf(*this);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void AddMedicineViewController::positiveButtonActionInView(CustomAlertView&) {
  std::weak_ptr<AddMedicineViewController> weak = weakSelf();
  // The save starts 0.2 seconds after the answer and not inside the alert's own callback.
  // addToMyListAction may put up an alert itself, for a missing day or name.
  platform::DispatchQueue::main()->asyncAfter(0.2, [weak] {
    if (auto screen = weak.lock())
      screen->addToMyListAction();
  });
}

void AddMedicineViewController::destructiveButtonActionInView(CustomAlertView&) {
  leaveScreen();
}

// Goes back to the nearest medication search below the editor, or to the root if there is none. A
// stack of list, search, editor returns to search; list, editor returns to the list.
void AddMedicineViewController::leaveScreen() {
  // Done before the pop, so that a cap paired from now on does not act on a form being abandoned.
  platform::NotificationCenter::defaultCenter().removeObserver(
      this, notificationname::capwellDevicePaired());
  auto navigation = navigationController();
  if (!navigation)
    return;
  const auto& stack = navigation->viewControllers();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (std::dynamic_pointer_cast<SearchMedicationViewController>(*it)) {
      // The return right after the pop matters, since popping changes the very stack the loop is
      // walking.
      navigation->popToViewController(it->get(), true);
      return;
    }
  navigation->popToRootViewController(true);
}

// --- The picture ---

void AddMedicineViewController::changeImageTapped() {
  WQAnalytics::shared().trackAction("ADD_OR_EDIT_IMAGE_TAP_ACTION", kScreen, {});
  takeFieldsIntoModel();
  auto sheet =
      platform::ui::AlertController::create(localized("account_settings_change_image"), "",
                                            platform::ui::AlertControllerStyle::actionSheet);
  std::weak_ptr<AddMedicineViewController> weak = weakSelf();
  // Builds one handler for the sheet's entries: it records the event, if given, then calls the
  // member function, if given. The camera entry passes no event because openCamera records one of
  // two itself; cancel passes no function because there is nothing to do.
  auto act = [weak](const char* event, void (AddMedicineViewController::*then)()) {
    return [weak, event, then](platform::ui::AlertAction&) {
      if (event)
        WQAnalytics::shared().trackAction(event, kScreen, {});
      if (auto screen = weak.lock(); screen && then)
        ((*screen).*then)();
    };
  };
  // Deleting is offered while checkImage is set, which loadStoredPicture and applyPickedImage do
  // and deletePhoto undoes.
  if (viewModel.checkImage)
    sheet->addAction(platform::ui::AlertAction::create(
        localized("delete_photo_title"), platform::ui::AlertActionStyle::destructive,
        act("MEDICATION_DELETE_IMAGE_ACTION", &AddMedicineViewController::deletePhoto)));
  sheet->addAction(platform::ui::AlertAction::create(
      localized("take_photo_title"), platform::ui::AlertActionStyle::default_,
      act(nullptr, &AddMedicineViewController::openCamera)));
  sheet->addAction(platform::ui::AlertAction::create(
      localized("choose_photo_title"), platform::ui::AlertActionStyle::default_,
      act("MEDICATION_GALLERY_POP_UP_ACTION", &AddMedicineViewController::openPhotoLibrary)));
  sheet->addAction(platform::ui::AlertAction::create(
      localized("def_cancel"), platform::ui::AlertActionStyle::cancel,
      act("MEDICATION_CANCEL_POP_UP_ACTION", nullptr)));
  // On a pad an action sheet appears as a popover and needs a view to point at; the change-picture
  // button serves as that anchor when its row is visible.
  if (platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad)
    if (auto row = titleRow())
      sheet->popoverAnchor = platform::ui::AlertController::PopoverAnchor{
          row->changeImageButton, row->changeImageButton->bounds(),
          platform::ui::PopoverArrowDirection::up};
  present(sheet, true);
}

void AddMedicineViewController::openCamera() {
  // The camera is checked first because a picker cannot be shown for a source the device lacks;
  // the user gets a message instead.
  if (!platform::ui::ImagePickerController::isSourceTypeAvailable(
          platform::ui::ImagePickerSourceType::camera)) {
    WQAnalytics::shared().trackAction("MEDICATION_NO_CAMERA_POP_UP_ACTION", kScreen, {});
    showAlert(localized("no_camera_message"));
    return;
  }
  WQAnalytics::shared().trackAction("MEDICATION_CAMERA_POP_UP_ACTION", kScreen, {});
  // The camera picker is made on first use and kept, so its delegate is set once, while the
  // settings below are applied on each opening.
  if (!imagePicker) {
    imagePicker = std::make_shared<platform::ui::ImagePickerController>();
    imagePicker->setDelegate(
        std::weak_ptr<platform::ui::ImagePickerControllerDelegate>(weakSelf().lock()));
  }
  imagePicker->allowsEditing = true;
  imagePicker->sourceType = platform::ui::ImagePickerSourceType::camera;
  imagePicker->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  present(imagePicker, true);
  imagePicker->isNavigationBarHidden = true;
}

void AddMedicineViewController::openPhotoLibrary() {
  auto picker = std::make_shared<platform::ui::PhotoPickerViewController>();
  picker->selectionLimit = 1;
  picker->imagesOnly = true;
  picker->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  picker->setDelegate(std::weak_ptr<platform::ui::PhotoPickerDelegate>(weakSelf().lock()));
  present(picker, true);
}

void AddMedicineViewController::didFinishPickingImage(
    platform::ui::ImagePickerController& picker,
    const platform::graphics::Image& original,
    const std::optional<platform::graphics::Image>&) {
  picker.dismiss(true);
  applyPickedImage(original);
}

void AddMedicineViewController::didFinishPicking(
    platform::ui::PhotoPickerViewController& picker,
    const std::vector<platform::graphics::Image>& images) {
  picker.dismiss(true);
  // The list is empty when the picker was closed without a choice; the present picture then stays.
  if (!images.empty())
    applyPickedImage(images.front());
}

void AddMedicineViewController::didCancel(platform::ui::ImagePickerController& picker) {
  picker.dismiss(true);
}

// Shows the picture at once and encodes it for the upload: JPEG at half quality first, PNG if that
// fails. The model's upload fields change just when one of them succeeded. medicinePicEdited then
// keeps addToMyListAction from restoring the stored address in an edit.
void AddMedicineViewController::applyPickedImage(const platform::graphics::Image& image) {
  medicineImage = image;
  viewModel.checkImage = true;
  if (auto row = titleRow())
    row->medicineImageView->setImage(image);
  platform::Result<platform::Data> encoded = image.jpegData(0.5);
  if (!encoded)
    encoded = image.pngData();
  if (encoded) {
    viewModel.medicinePicData = platform::Base64::encode(*encoded);
    viewModel.medicationPicDeleted = false;
    viewModel.medicinePicEdited = true;
  }
  if (viewType == AddMedicationViewType::editMedication)
    refreshSaveButtonForEdit();
}

// Clears both forms of the picture, address and data, and marks it as deleted and edited, so that
// the save sends the removal instead of filling the old address in again. With checkImage off and
// no image held, a redrawn row shows no loaded picture and the sheet no longer offers to delete.
void AddMedicineViewController::deletePhoto() {
  viewModel.medicinePicUrl.clear();
  viewModel.medicinePicData.reset();
  viewModel.medicationPicDeleted = true;
  viewModel.medicinePicEdited = true;
  viewModel.checkImage = false;
  medicineImage.reset();
  if (auto row = titleRow())
    row->medicineImageView->setImage(platform::ui::imageNamed("MedicationPlaceholder"));
  if (viewType == AddMedicationViewType::editMedication)
    refreshSaveButtonForEdit();
}

void AddMedicineViewController::loadStoredPicture(const std::string& address) {
  // The address is kept whatever its kind, because addToMyListAction puts it back into the model
  // when the picture was not changed; fetching it is a separate matter, decided below.
  medicineImageURLString = address;
  medicineImage.reset();
  // Only a web address is fetched, through the image downloader; any other text keeps the
  // placeholder.
  if (medicationPictureSource(address) != MedicationPictureSource::webAddress)
    return;
  viewModel.checkImage = true;
  std::weak_ptr<AddMedicineViewController> weak = weakSelf();
  // The download may finish after the screen has closed, hence the weak reference, or while the
  // row is out of sight. The image is therefore stored first, and cellForRowAt shows it when the
  // row comes back.
  downloadMedicationPicture(address, [weak](const platform::graphics::Image& image) {
    auto screen = weak.lock();
    if (!screen)
      return;
    screen->medicineImage = image;
    if (auto row = screen->titleRow())
      row->medicineImageView->setImage(image);
  });
}

// --- The smart cap ---

void AddMedicineViewController::capwellDevicePaired(const platform::Notification& notification) {
  isForceConnectRequired = true;
  const platform::Dictionary* announced = notification.userInfo.asDictionary();
  if (!announced) {
    unlinkCap();
    return;
  }
  viewModel.connectedSmartMedicationCap = *announced;
  if (auto row = titleRow()) {
    row->linkMedicineButton->setTitle(localized("add_medication_unlink_cap"));
    row->linkMedicineButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
    row->linkMedicineButton->layer()->borderColor = colorFromHexString("#0168B5", 1);
  }
  // The cap's id in the model follows from the connected cap, so it is refreshed after that has
  // been set or cleared and before linkCapToSavedMedication uses the model.
  viewModel.refreshSmartCapID();
  if (viewType == AddMedicationViewType::editMedication)
    if (const std::string* uuid = announced->get("uuid").asString())
      linkCapToSavedMedication(*uuid);
}

// Sends the stored record with the new cap id, not the values on screen, so unsaved edits are not
// uploaded by pairing a cap.
void AddMedicineViewController::linkCapToSavedMedication(const std::string& uuid) {
  const auto stored = AddMedicineViewModel::storedMedication(medicationID);
  if (!stored)
    return;
  // Every stored query compares caps in lower case; the link is sent the same way.
  const std::string cap = platform::lowercased(uuid);
  platform::Dictionary linked = AddMedicineViewModel::uploadDictionary(*stored);
  linked.set("smartCapId", platform::Value(cap));
  platform::Array records{platform::Value(linked)};
  // A cap belongs to one medication at a time. If it was on A and is now linked to B, the request
  // carries B with the cap id and A with an empty one, so the change of hands travels in a single
  // request.
  if (auto others = viewModel.otherMedicationsOnLinkedCap())
    for (const UserMedication& other : *others) {
      platform::Dictionary released = AddMedicineViewModel::uploadDictionary(other);
      released.set("smartCapId", platform::Value(std::string()));
      records.push_back(platform::Value(released));
    }
  startLoadingIndicator();
  std::weak_ptr<AddMedicineViewController> weak = weakSelf();
  MedicationCloudServices::shared()->sendMedicationDetails(
      records, [weak, cap](const platform::Dictionary& response) {
        platform::DispatchQueue::main()->async([weak, cap, response] {
          auto screen = weak.lock();
          if (!screen)
            return;
          platform::ui::ActivityIndicatorOverlay::hide(screen->view());
          if (!addmedicinescreen::isAccepted(response)) {
            if (auto message = MedicationCloudServices::shared()->localizedErrorMessage(response))
              screen->showAlert(*message);
            return;
          }
          // The model takes over the link after the answer accepts it, then reads the cap back and
          // redraws the table. A refusal leaves this through the return above, with a message if
          // there is one.
          screen->viewModel.storeCapState();
          screen->viewModel.loadLinkedCap(cap);
          screen->viewModel.refreshSmartCapID();
          screen->addMedicationTableView->reloadData();
        });
      });
}

// Unlike a link, nothing is sent from here. In an edit the save button is checked again, and the
// unlinking goes out with the save.
void AddMedicineViewController::unlinkCap() {
  viewModel.connectedSmartMedicationCap.reset();
  if (auto row = titleRow()) {
    row->linkMedicineButton->setTitle(localized("add_medication_pair_smart_cap"));
    row->linkMedicineButton->setBackgroundColor(colorFromHexString("#7B92AA", 1));
    row->linkMedicineButton->layer()->borderColor = colorFromHexString("#D3D3D3", 1);
  }
  viewModel.refreshSmartCapID();
  if (viewType == AddMedicationViewType::editMedication) {
    viewModel.isSmartCapLinked = true;
    refreshSaveButtonForEdit();
  }
}

void AddMedicineViewController::openCapPairing(
    const std::shared_ptr<platform::ui::NavigationController>& from,
    bool push) {
  // Cleared while pairing is under way. A skipped introduction or a pairing notification sets it
  // again.
  isForceConnectRequired = false;
  auto intro =
      platform::ui::Storyboard::named("CapwellPairing")
          ->instantiate<CapwellPairingIntroViewController>("CapwellPairingIntroViewController");
  if (!intro || !from)
    return;
  auto navigation = BaseNavigationController::make(intro);
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  intro->selectedDeviceModel = CapwellLinkServices::shared()->capModel();
  intro->delegate = std::weak_ptr<CapwellPairingIntroViewControllerDelegate>(weakSelf().lock());
  // The same introduction is used in two ways: pushed onto the caller's navigation as purchaseCap,
  // or presented full screen in a navigation of its own as add. The view type is set before it is
  // shown in both.
  if (push) {
    intro->viewType = PairingViewType::purchaseCap;
    from->pushViewController(intro, true);
    return;
  }
  intro->viewType = PairingViewType::add;
  from->present(navigation, true);
}

void AddMedicineViewController::capwellPairingIntroDidSkip() {
  // Skipping ends the pairing that openCapPairing began, so the flag it cleared is put back before
  // the introduction is dismissed.
  isForceConnectRequired = true;
  dismiss(true);
}

void AddMedicineViewController::didConfirmCapwellAvailability(
    const std::shared_ptr<BaseNavigationController>& navigationController) {
  openCapPairing(std::static_pointer_cast<platform::ui::NavigationController>(navigationController),
                 true);
}

// Has to run before anything looks the screen up by this name in the registry.
void registerAddMedicineViewController() {
  platform::ui::ClassRegistry::shared().registerClass<AddMedicineViewController>(
      "AddMedicineViewController");
}

}  // namespace vantaline
