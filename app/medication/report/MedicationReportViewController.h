// MedicationReportViewController: the medication report (storyboard "Medication", its class name
// the identifier): for a period of at most 30 days, one row per medicine scheduled in it with its
// skipped, taken and open doses and its adherence ring. It opens on the month of
// medicationHistorySelectedDate (up to now in the current month, else the first plus 30 days),
// or on this month up to now, and refreshes the intake records from the cloud once; the rows are
// fixed before that download and recount when it ends. The date button opens the custom period;
// a period of more than 30 days is refused in the panel and changes nothing. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "medication/report/MedicationReportViewModel.h"
#include "platform/foundation/Date.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomReadingsDateSelectionView;

class MedicationReportViewController : public BaseViewController,
                                       public platform::ui::TableViewDataSource,
                                       public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kScreen = "MEDICATION_REPORT_SCREEN";

  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::TableView> reportsTableView;
  std::shared_ptr<platform::ui::Button> dateSelectionButton;
  std::shared_ptr<CustomReadingsDateSelectionView> customDateSelectionView;
  std::shared_ptr<platform::ui::View> noReportsView;
  std::shared_ptr<platform::ui::Label> noReportsDescriptionLabel;
  std::optional<platform::Date> customReadingEndDate;
  std::optional<platform::Date> customReadingStartDate;
  std::optional<platform::Date> medicationHistorySelectedDate;
  MedicationReportViewModel viewModel;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void backAction() override;

  void showCustomeDateViewTap();
  void updateView();
  // A period from the panel: taken when it spans at most 30 whole days, else refused there.
  void applyCustomRange(platform::Date start, platform::Date end);
  void showDateSelection(bool show);
  void loadReadings(std::function<void()> completion);
  void showDownloadError(const std::string& message);

  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  // The medicine's row, grown by the lines its name takes.
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath indexPath) override;

 private:
  void setupDateSelectionView();
  void applyPeriod(platform::Date start, platform::Date end);
  double sideSpacing() const;
};

void registerMedicationReportViewController();

}  // namespace vantaline
