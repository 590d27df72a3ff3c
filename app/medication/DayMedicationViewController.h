// DayMedicationViewController: the doses of one day (storyboard "Medication", its class name the
// identifier), opened from the history calendar with the day's start. The previous-day button
// always goes back; the next-day button is off (alpha 0.4) on today. Within today and the 7 days
// before it each dose offers the buttons its state allows (taken: undo; skipped: taken;
// otherwise taken and skip); a taken dose asks for the time taken (never past now on today). A
// change is sent online only and once the intakes waiting for upload went up; a refusal keeps the
// row as it was. A day without doses says so under the day links. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/DayChange.h"
#include "medication/history/DayMedicationHistoryViewModel.h"
#include "platform/foundation/Date.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"
#include "vitals/bloodpressure/dashboard/CustomTimeSelectionView.h"

namespace vantaline {

class DayMedicationViewController : public BaseViewController,
                                    public CustomAlertViewActionDelegate,
                                    public CustomTimeSelectionViewDelegate,
                                    public CustomHideTimeSelectionViewDelegate,
                                    public platform::ui::TableViewDataSource,
                                    public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kScreen = "DAY_MEDICATION_DETAILS_SCREEN";
  static constexpr double kTimePickerHeight = 300;
  static constexpr int kEditableDays = 7;

  std::shared_ptr<platform::ui::TableView> dayHistoryTableView;
  platform::Date selectedDate;
  DayMedicationHistoryViewModel viewModel;
  std::shared_ptr<platform::ui::Button> previousDayButton;
  std::shared_ptr<platform::ui::Button> nextDayButton;
  std::shared_ptr<platform::ui::Label> dateLabel;
  // Shown in place of the list when the day has no doses: "no medication today" on today, "none
  // was scheduled" on an earlier day.
  std::shared_ptr<platform::ui::Label> noDosesLabel;
  std::shared_ptr<CustomTimeSelectionView> timePickerView;

  DayMedicationViewController();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void backAction() override;

  // Title, buttons and list of selectedDate; with the loader also from the cloud.
  void reloadViews(bool withLoader);
  void refreshData() { reloadViews(false); }
  void previousDaySelected();
  void nextDaySelected();
  // Whether the day shown takes changes: today and the 7 days before it.
  bool isEditableDay() const;
  // A state button of a row.
  void markDose(const platform::Dictionary& dose, MedicationReadingStatus status);
  // The time taken: the wheel's, or the time it was preset to when Set closed it unmoved.
  void timeSelected(platform::Date time) override;
  void hideTimeSelection(bool isTimeSelected) override;
  void cancelTimeSelection() override {}
  void positiveButtonActionInView(CustomAlertView& alert) override;
  // The answer of a change or of the upload of waiting intakes.
  void handleAnswer(const platform::Dictionary& answer,
                    std::optional<MedicationReadingStatus> status);

  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;

 private:
  std::string noConnectionText() const;
  void reloadTable();

  // While shown: a new day moves today's limits (the next-day button, the editable days).
  std::unique_ptr<DayChange::Observation> dayChangeObserver_;
};

void registerDayMedicationViewController();

}  // namespace vantaline
