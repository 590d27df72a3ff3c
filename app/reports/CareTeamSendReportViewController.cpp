/*
 * Runs the form on which the user sets a report period and ticks vitals before choosing
 * recipients. A date arrives typed or from the calendar popup; both ways write it to `viewModel`,
 * which may move the other end of the period, and then reload the table so that the period row
 * shows both dates again. Ticks go through CareTeamManager straight to the database, and the next
 * button's look is worked out from what is stored there. `cell` is filled when the table builds
 * the period row, and until then the date errors and the next action do nothing.
 */
#include "reports/CareTeamSendReportViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "history/CalendarView.h"
#include "platform/foundation/Graphemes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CalendarMonthView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "reports/CareTeamManager.h"
#include "reports/SelectRecipientsViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DecorativeViews.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/TextValidation.h"
#include "ui/ThemedLabels.h"
#include "ui/ViewExtensions.h"
#include "user/NorthAmericaRegion.h"

namespace vantaline {

namespace careteamsendreport {

// Compared with grapheme counts, not bytes, so a digit that takes several bytes still counts as
// one character.
constexpr size_t kFullDateLength = 10;

}  // namespace careteamsendreport

namespace ctsr = careteamsendreport;

CareTeamSendReportViewController::CareTeamSendReportViewController() {
  declareOutlet("selectRecipientsButton", selectRecipientsButton);
  declareOutlet("tableView", tableView);
  declareAction("selectRecipientsButtonAction:",
                [this](platform::Object*) { selectRecipientsButtonAction(); });
}

void CareTeamSendReportViewController::dismissKeyboard() {
  view()->endEditing(true);
}

void CareTeamSendReportViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  setBackButton(colorFromHexString("#7D94AB", 1));
  setTitle(localized("care_team_send_report_title"));
  if (tableView) {
    // Registered before the data source is set, because cellForRowAt dequeues the vital rows by
    // this cell's identifier.
    FeatureTableViewCell::registerIn(*tableView);
    tableView->setDataSource(
        std::static_pointer_cast<platform::ui::TableViewDataSource>(sharedOf(*this)));
    tableView->setDelegate(
        std::static_pointer_cast<platform::ui::TableViewDelegate>(sharedOf(*this)));
  }
  if (selectRecipientsButton)
    selectRecipientsButton->setTitle(localized("care_team_send_report_next"));
  // Ticks are stored, so a vital left ticked on an earlier visit makes the button react as soon as
  // the screen loads.
  setNextReacts(CareTeamSendReportViewModel::isAnyVitalSelected());
  // A tap anywhere closes the keyboard and still reaches what it lands on.
  onViewTap(*view(), sharedOf(*this), &CareTeamSendReportViewController::dismissKeyboard);
  // Relies on onViewTap having just appended its recognizer. If another one were added between
  // these two statements, back() would change that one instead.
  view()->gestureRecognizers().back()->setCancelsTouchesInView(false);
}

void CareTeamSendReportViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  keepCareTeamFormToTheColumn(*view(), tableView.get(), selectRecipientsButton.get());
}

void CareTeamSendReportViewController::prepareForSegue(platform::ui::StoryboardSegue& segue,
                                                       platform::Object* sender) {
  BaseViewController::prepareForSegue(segue, sender);
  WQAnalytics::shared().trackAction("CARE_TEAM_SELECT_RECIPIENT_ACTION",
                                    "CARE_TEAM_VITAL_LISTING_SCREEN", {});
  // Only the period is handed over, as it stands when the segue starts. The ticks need no handing
  // over here, being stored already as the features' `active` flags.
  if (auto recipients =
          std::dynamic_pointer_cast<SelectRecipientsViewController>(segue.destination)) {
    recipients->viewModel.startDate = viewModel.startDate;
    recipients->viewModel.endDate = viewModel.endDate;
  }
}

// Leaves the button's enabled state alone, since that belongs to the date checks. Keeping the two
// apart means that ticking a vital cannot bring the button back after a refused date, and an
// accepted date cannot bring it back while no vital is ticked.
void CareTeamSendReportViewController::setNextReacts(bool reacts) {
  if (!selectRecipientsButton)
    return;
  selectRecipientsButton->setUserInteractionEnabled(reacts);
  selectRecipientsButton->setAlpha(reacts ? 1.0 : dimmedAlpha);
}

// ---- Period ----

void CareTeamSendReportViewController::showDateError(const std::string& key) {
  // Null until the table has built the period row.
  if (!cell || !cell->dateErrorView)
    return;
  if (cell->dateErrorView->errorLabel)
    cell->dateErrorView->errorLabel->setText(localized(key));
  cell->dateErrorView->setHidden(false);
}

void CareTeamSendReportViewController::hideDateError() {
  if (cell && cell->dateErrorView)
    cell->dateErrorView->setHidden(true);
}

void CareTeamSendReportViewController::checkTypedDate(DateTextField& field) {
  // Any other length counts as unfinished typing and leaves the message and the button as they
  // were: the ninth character changes nothing, the tenth starts the check. A text shortened after
  // being accepted is caught by validateDateField when the button is tapped.
  if (platform::graphemeCount(field.text()) != ctsr::kFullDateLength)
    return;
  const bool accepted = applyTypedDate(field);
  if (selectRecipientsButton)
    selectRecipientsButton->setEnabled(accepted);
  if (accepted)
    hideDateError();
  else
    showDateError("add_reading_re_enter_date_validation_message");
}

void CareTeamSendReportViewController::dateTextFieldDidChange(DateTextField& field) {
  checkTypedDate(field);
}

bool CareTeamSendReportViewController::applyTypedDate(DateTextField& field) {
  const auto typed = validatedReportDate(field, isNorthAmericaRegion());
  if (!typed.isValid || !typed.date)
    return false;
  // The field is told apart by its address, not its content, so it must be the very object held by
  // the current period row. A valid date in some other field leaves the period alone but still
  // returns true.
  if (cell && &field == cell->fromDateField.get()) {
    viewModel.updateStartDate(*typed.date);
    // Shown again from the view model rather than left as typed, so that the field and the stored
    // period agree.
    setDisplayedDate(field, viewModel.startDate.value_or(platform::Date::now()));
  } else if (cell && &field == cell->toDateField.get()) {
    viewModel.updateEndDate(*typed.date);
    setDisplayedDate(field, viewModel.endDate);
  }
  // The update may also have moved the other end of the period. The reload passes through
  // configurePeriodRow, which fills both fields from the view model.
  if (tableView)
    tableView->reloadData();
  return true;
}

void CareTeamSendReportViewController::showCalendar(platform::Date date, bool isStartDate) {
  auto calendar = CalendarView::create();
  calendar->selectedDate = date;
  calendar->isFutureDate = false;
  setPopupHeight(*calendar, calendarHeight);
  // Held weakly, so an open calendar does not keep a closed screen alive; a day chosen after the
  // screen is gone is dropped.
  calendar->didSelectDate = [weak = weakOf(*this), isStartDate](platform::Date chosen) {
    if (auto screen = weak.lock())
      screen->didSelectCalendarDate(chosen, isStartDate);
  };
  SwiftCustomMessage::show(calendar, calendarHeight, nullptr);
  if (calendar->calendarCollectionView) {
    calendar->calendarCollectionView->reloadData();
    calendar->calendarCollectionView->scrollToDate(date, true, false);
  }
}

void CareTeamSendReportViewController::didSelectCalendarDate(platform::Date date,
                                                             bool isStartDate) {
  if (isStartDate) {
    viewModel.updateStartDate(date);
    viewModel.startDate = date;
    // The field is filled directly here, while the other date, which the update may have moved, is
    // shown by the reload at the end.
    if (cell && cell->fromDateField)
      setDisplayedDate(*cell->fromDateField, date);
  } else {
    viewModel.updateEndDate(date);
    viewModel.endDate = date;
    if (cell && cell->toDateField)
      setDisplayedDate(*cell->toDateField, date);
  }
  SwiftCustomMessage::dismissCurrent();
  hideDateError();
  // A chosen day is always a valid date, also after a refused typed one.
  if (selectRecipientsButton)
    selectRecipientsButton->setEnabled(true);
  if (tableView)
    tableView->reloadData();
}

// Looks at the length alone. Whether ten characters form an acceptable date is settled earlier by
// checkTypedDate, which disables the button for a refused one. Text that trims to nothing asks for
// a date, and any other wrong length asks for it to be entered again.
bool CareTeamSendReportViewController::validateDateField(platform::ui::TextField& field) {
  const std::string text = trimmedText(field.text());
  if (text.empty()) {
    showDateError("add_reading_enter_date_validation_message");
    return false;
  }
  if (platform::graphemeCount(text) != ctsr::kFullDateLength) {
    showDateError("add_reading_re_enter_date_validation_message");
    return false;
  }
  hideDateError();
  return true;
}

void CareTeamSendReportViewController::selectRecipientsButtonAction() {
  if (!cell || !cell->fromDateField || !cell->toDateField)
    return;
  // Both fields share one message box, and a field that passes hides it. The && stops at the first
  // field that fails; checking the second one regardless would let a good to date wipe out the
  // message about a bad from date.
  if (validateDateField(*cell->fromDateField) && validateDateField(*cell->toDateField))
    performSegue(recipientSegue, this);
}

// ---- Table ----

int CareTeamSendReportViewController::numberOfRowsInSection(platform::ui::TableView&, int section) {
  if (section == 0)
    return 1;
  // The count and the cells come from separate fetches, so they match as long as the enabled
  // features do not change in between.
  return static_cast<int>(CareTeamManager::shared().enabledSupportedFeatures().size());
}

void CareTeamSendReportViewController::configurePeriodRow(SendReportDateSelectionCell& row) {
  if (row.fromLabel)
    row.fromLabel->setText(localized("premium_report_from_date"));
  if (row.toLabel)
    row.toLabel->setText(localized("premium_report_to_date"));
  // The message box keeps the place and size the row gives it.
  if (row.dateErrorView)
    row.dateErrorView->setTranslatesAutoresizingMaskIntoConstraints(true);
  for (const auto& field : {row.fromDateField, row.toDateField}) {
    if (!field)
      continue;
    // An empty view of `textPadding` width serves as the left inset of the text. It is made anew
    // whenever the row is configured and replaces the former one, so reloads do not pile up
    // insets.
    field->leftView = std::make_shared<platform::ui::View>(
        platform::ui::Rect(0, 0, viewModel.textPadding, field->frame().size.height));
    field->customDelegate = std::static_pointer_cast<DateTextFieldDelegate>(sharedOf(*this));
  }
  if (row.fromDateField)
    setDisplayedDate(*row.fromDateField, viewModel.startDate.value_or(platform::Date::now()));
  if (row.toDateField)
    setDisplayedDate(*row.toDateField, viewModel.endDate);
  // Each button checks its field's typed date, then opens the calendar on the field's date.
  const auto calendarButton = [weak = weakOf(*this)](bool isStartDate) {
    // The screen keeps this row in `cell` and the row keeps this block, so a strong capture would
    // form a cycle and neither would be freed.
    return [weak, isStartDate](SendReportDateSelectionCell& period, platform::ui::Button&) {
      auto screen = weak.lock();
      if (!screen)
        return;
      if (const auto& field = isStartDate ? period.fromDateField : period.toDateField)
        screen->checkTypedDate(*field);
      // Read after the check above, so a newly accepted date is already in it. A refused text
      // leaves the period untouched, and the calendar then opens on the last accepted date.
      const auto& dates = screen->viewModel;
      screen->showCalendar(
          isStartDate ? dates.startDate.value_or(platform::Date::now()) : dates.endDate,
          isStartDate);
    };
  };
  row.fromButtonClickActionBlock = calendarButton(true);
  row.toButtonClickActionBlock = calendarButton(false);
}

std::shared_ptr<platform::ui::TableViewCell> CareTeamSendReportViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  if (path.section == 0) {
    auto row = std::dynamic_pointer_cast<SendReportDateSelectionCell>(
        table.dequeueReusableCell("SendReportDateSelectionCell", path));
    // A blank cell stands in when the dequeued one is not of the expected type, so the table is
    // not given null.
    if (!row)
      return std::make_shared<platform::ui::TableViewCell>();
    configurePeriodRow(*row);
    // The date checks, the message box and the next action all reach the fields through this
    // pointer. It has to follow each rebuild of the row, or they would work on a row no longer
    // shown.
    cell = row;
    return row;
  }
  auto row = std::dynamic_pointer_cast<FeatureTableViewCell>(
      table.dequeueReusableCell(FeatureTableViewCell::reuseIdentifier, path));
  if (!row)
    return std::make_shared<platform::ui::TableViewCell>();
  row->delegate = std::static_pointer_cast<CareTeamFeatureTableViewCellDelegate>(sharedOf(*this));
  const auto features = CareTeamManager::shared().enabledSupportedFeatures();
  // Fetched again after the rows were counted, so the list can be empty by now; the row then stays
  // unconfigured.
  if (!features.empty())
    row->configure(features, path);
  row->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  row->leadingInset = 16;
  return row;
}

double CareTeamSendReportViewController::heightForRowAt(platform::ui::TableView&,
                                                        platform::ui::IndexPath path) {
  return path.section == 0 ? periodRowHeight : vitalRowHeight;
}

// A row's selection ticks nothing (the boxes do): Next keeps following the ticked vitals, so a tap
// on the period row does not take it away from a user who has ticked some.
void CareTeamSendReportViewController::didSelectRowAt(platform::ui::TableView& table,
                                                      platform::ui::IndexPath path) {
  if (path.section == 0)
    table.deselectRow(path, false);
  setNextReacts(CareTeamSendReportViewModel::isAnyVitalSelected());
}

void CareTeamSendReportViewController::didDeselectRowAt(platform::ui::TableView&,
                                                        platform::ui::IndexPath) {
  setNextReacts(CareTeamSendReportViewModel::isAnyVitalSelected());
}

void CareTeamSendReportViewController::didTapFeature(platform::ui::IndexPath indexPath) {
  // Checked before the cast, where -1 would turn into a huge unsigned row.
  if (indexPath.row < 0)
    return;
  const auto toggle =
      CareTeamManager::shared().toggleEnabledFeature(static_cast<size_t>(indexPath.row));
  // There is no longer an enabled feature at this row, so nothing was written and there is nothing
  // to redraw.
  if (toggle == CareTeamManager::Toggle::nothing)
    return;
  if (toggle == CareTeamManager::Toggle::failed) {
    showAlert(localized("def_something_went_wrong"));
    return;
  }
  // Read back after the write: unticking one of two ticked vitals keeps the button active, while
  // unticking the last one dims it.
  setNextReacts(CareTeamSendReportViewModel::isAnyVitalSelected());
  // Rebuilding the tapped row is enough, since cellForRowAt fetches the features again and so
  // picks up the new flag.
  if (tableView)
    tableView->reloadRows({indexPath}, platform::ui::TableViewRowAnimation::automatic);
}

}  // namespace vantaline
