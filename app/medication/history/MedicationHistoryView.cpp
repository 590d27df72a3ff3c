/*
 * Shows the medications in a two-part table, current ones in section 0 and discontinued ones after
 * them. reloadMedications reads both lists into viewModel and reloads the table, whose callbacks
 * then look rows up by index in those lists. Tapping a discontinued row asks the delegate to
 * restart it, or to show an alert when that medicine is already active. syncMedicationHistory just
 * downloads and reports; the lists change at the next reloadMedications.
 */
#include "medication/history/MedicationHistoryView.h"

#include "analytics/WQAnalytics.h"
#include "medication/MedicationCloudServices.h"
#include "medication/MedicationTableCells.h"
#include "medication/MyMedicationsCells.h"
#include "medication/history/MedicationHistoryCalendarView.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Label.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace medicationhistory {

constexpr double kDiscontinuedRowHeight = 96;

}  // namespace medicationhistory

// The completion can run in two ways: at once, inside this call and without an error, when the
// cloud feature is off, or later on the main queue after the download. Callers have to cope with
// both.
void MedicationHistoryViewModel::syncMedicationHistory(Completion completion) {
  if (!UserProfileManager::isCloudFeatureEnabled()) {
    if (completion)
      completion(std::nullopt);
    return;
  }
  // The callback captures the completion and not the view model, so the model may be gone when the
  // answer arrives.
  MedicationCloudServices::shared()->downloadMedicationReadings(
      [completion](const platform::Dictionary& answer) {
        auto error = MedicationCloudServices::shared()->localizedErrorMessage(answer);
        platform::DispatchQueue::main()->async([completion, error] {
          if (completion)
            completion(error);
        });
      });
}

MedicationHistoryView::MedicationHistoryView(platform::ui::Rect frame)
    : View(frame), medicationTableView(std::make_shared<platform::ui::TableView>()) {
  setBackgroundColor(platform::graphics::Color::whiteColor());
  medicationTableView->accessibilityIdentifier = "medicationHistoryList";
  addSubview(medicationTableView);
  registerCells();
}

// Each identifier must be registered before its first dequeue, with the type that cellForRowAt or
// viewForHeaderInSection casts to.
void MedicationHistoryView::registerCells() {
  medicationTableView->registerCell(MyMedicationsTableCell::reuseIdentifier,
                                    [] { return std::make_shared<MyMedicationsTableCell>(); });
  medicationTableView->registerCell(
      DiscontinuedMedicationTableViewCell::reuseIdentifier,
      nibCellFactory(DiscontinuedMedicationTableViewCell::reuseIdentifier));
  medicationTableView->registerHeaderFooter(
      kHeaderIdentifier, [] { return std::make_shared<MedicationHistoryHeaderView>(); });
}

// Not possible in the constructor, where no shared_ptr owns the view; until one does, wired_ stays
// false and the next reload or layout tries again.
void MedicationHistoryView::wire() {
  if (wired_ || weak_from_this().expired())
    return;
  wired_ = true;
  auto self = std::static_pointer_cast<MedicationHistoryView>(shared_from_this());
  medicationTableView->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(self));
  medicationTableView->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(self));
}

// The table is reloaded right after the lists are replaced, because the rows it already shows were
// built from the old ones.
void MedicationHistoryView::reloadMedications() {
  wire();
  viewModel.currentMedications = UserMedication::activeMedications(true);
  viewModel.discontinuedMedications = UserMedication::discontinuedMedications(true);
  medicationTableView->reloadData();
}

int MedicationHistoryView::numberOfRowsInSection(platform::ui::TableView&, int section) {
  return static_cast<int>(section == 0 ? viewModel.currentMedications.size()
                                       : viewModel.discontinuedMedications.size());
}

std::shared_ptr<platform::ui::TableViewCell> MedicationHistoryView::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  const auto& list =
      indexPath.section == 0 ? viewModel.currentMedications : viewModel.discontinuedMedications;
  const size_t row = static_cast<size_t>(indexPath.row);
  // The table may ask for a row the lists no longer have; it gets a blank cell instead of a read
  // past the end. A negative row turns into a huge size_t and is caught as well.
  if (row >= list.size())
    return std::make_shared<platform::ui::TableViewCell>();
  const MyMedicationsTableCellViewModel model(list[row]);
  if (indexPath.section == 0) {
    if (auto cell = std::dynamic_pointer_cast<MyMedicationsTableCell>(
            table.dequeueReusableCell(MyMedicationsTableCell::reuseIdentifier, indexPath))) {
      cell->configure(model);
      // heightForRowAt uses the same endDateText to decide whether the row gets room for this
      // line, so a change to the text's source has to be made in both places.
      cell->endDateLabel->setText(medicationcells::endDateText(model.endDate));
      cell->setBackgroundColor(platform::graphics::Color::clear());
      // The block holds the delegate weakly, so a cell waiting for reuse does not keep the screen
      // alive. It is the delegate of this moment: one set later reaches the cell when it is
      // configured again.
      std::weak_ptr<MedicationHistoryViewDelegate> host = delegate;
      cell->connectActionBlock = [host] {
        if (auto screen = host.lock())
          screen->openCapwellPairing(PairingViewType::edit, nullptr);
      };
      return cell;
    }
  } else if (auto cell = std::dynamic_pointer_cast<DiscontinuedMedicationTableViewCell>(
                 table.dequeueReusableCell(DiscontinuedMedicationTableViewCell::reuseIdentifier,
                                           indexPath))) {
    cell->configure(model);
    cell->setBackgroundColor(platform::graphics::Color::clear());
    return cell;
  }
  // Also reached when a dequeued cell is not of the expected type.
  return std::make_shared<platform::ui::TableViewCell>();
}

std::shared_ptr<platform::ui::View> MedicationHistoryView::viewForHeaderInSection(
    platform::ui::TableView& table,
    int section) {
  auto header = std::dynamic_pointer_cast<MedicationHistoryHeaderView>(
      table.dequeueReusableHeaderFooterView(kHeaderIdentifier));
  if (!header)
    return nullptr;
  header->headerLabel->setText(localized(section == 0
                                             ? "medication_history_current_medication"
                                             : "medication_history_discontinued_medication"));
  return header;
}

// Discontinued rows have a fixed height; a current row is measured from its content at the table's
// present width, so the result depends on the table having been laid out.
double MedicationHistoryView::heightForRowAt(platform::ui::TableView& table,
                                             platform::ui::IndexPath indexPath) {
  if (indexPath.section != 0)
    return medicationhistory::kDiscontinuedRowHeight;
  const size_t row = static_cast<size_t>(indexPath.row);
  if (row >= viewModel.currentMedications.size())
    return MyMedicationsTableCell::kHeight;
  const MyMedicationsTableCellViewModel model(viewModel.currentMedications[row]);
  return MyMedicationsTableCell::height(model, table.bounds().size.width,
                                        !medicationcells::endDateText(model.endDate).empty());
}

void MedicationHistoryView::didSelectRowAt(platform::ui::TableView&,
                                           platform::ui::IndexPath indexPath) {
  WQAnalytics::shared().trackAction("MY_DAY_MEDICINE_CANCEL_CONSUME_ACTION",
                                    "DAY_MEDICATION_DETAILS_SCREEN", {});
  const size_t row = static_cast<size_t>(indexPath.row);
  // Current medications do nothing on a tap beyond the tracking above.
  if (indexPath.section != 1 || row >= viewModel.discontinuedMedications.size())
    return;
  auto screen = delegate.lock();
  if (!screen)
    return;
  // A copy, so that it stays valid if the screen's response reloads the lists.
  const UserMedication medication = viewModel.discontinuedMedications[row];
  auto database = platform::db::Database::open();
  // Restarting a medicine whose medicineID already has an active entry would give the user two of
  // it, so an alert is shown instead.
  if (database && UserMedication::activeMedication(medication.medicineID(), **database))
    screen->showHistoryAlert(localized("medication_exists_error_message"));
  else
    screen->restartMedication(medication);
}

void MedicationHistoryView::layoutSubviews() {
  wire();
  View::layoutSubviews();
  medicationTableView->setFrame(bounds());
}

}  // namespace vantaline
