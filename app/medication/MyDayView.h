// MyDayView: the "My day" page of the medication screen (nib "MyDayView"): the day's heading and
// today's doses, each with the buttons its state allows (taken: undo only; skipped: taken only;
// otherwise taken and skip), or the add-medication placeholder on a day without doses. A tap sends
// the dose's new state, online only, and only once the intakes still waiting for upload have gone
// up (the host asks first). Row heights seen are kept as the rows' estimates, never forgotten.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "medication/MedicationReading.h"
#include "medication/MyDayViewModel.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class MyDayMedicationCell;

class AddMedicationPlaceholderView;

// What the page asks of the medication screen.
class MyDayViewDelegate {
 public:
  virtual ~MyDayViewDelegate() = default;
  virtual void showNoNetworkBanner(const std::string& message) = 0;
  virtual void addMedication() = 0;
  virtual void showUnsyncedReadingsAlert() = 0;
};

// How the day-history model marks the dose overlay it shows.
enum class MedicationOverlayViewType { normal, consumed, unconsumed, skip };

class MyDayView : public platform::ui::View,
                  public platform::ui::TableViewDataSource,
                  public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kScreen = "MEDICAITON_MY_DAY_SCREEN";

  MyDayView();
  explicit MyDayView(platform::ui::Rect frame);

  std::weak_ptr<MyDayViewDelegate> delegate;
  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::TableView> medicationTableView;
  std::shared_ptr<AddMedicationPlaceholderView> addMedicationPlaceholderView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  MyDayViewModel viewModel;
  double smartCapLabelHeight = 48;

  // Reloads the day (cloud users only), from the cloud's intakes of today when asked.
  void refresh(bool fromServer);
  void refreshData() { refresh(true); }
  void addMedicationClicked();
  // A state button of a row was tapped.
  void updateDose(const platform::Dictionary& dose, MedicationReadingStatus status);
  // The web answer of a state change.
  void finishIntakeUpdate(MedicationReadingStatus status,
                          const platform::Dictionary& dose,
                          const platform::Dictionary& answer);
  // Sends up to 100 intakes waiting for upload.
  void uploadPendingReadings();

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  bool canEditRowAt(platform::ui::TableView&, platform::ui::IndexPath) override { return true; }
  // The dose's card, grown by the lines its medicine's name takes.
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath indexPath) override;
  void layoutSubviews() override;

 private:
  void setUpView();
  void wireTable();
  void reloadContent(const std::optional<std::string>& errorMessage);
  void handleAnswer(const platform::Dictionary& answer,
                    std::optional<MedicationReadingStatus> status);
  void startLoader();
  void stopLoader();
  bool tableWired_ = false;
  // A cell of the list's own kind, laid out to measure rows.
  std::shared_ptr<MyDayMedicationCell> sizingCell_;
};

void registerMyDayView();

}  // namespace vantaline
