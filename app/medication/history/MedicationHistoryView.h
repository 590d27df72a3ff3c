// MedicationHistoryView: the history's list of the user's medications in two sections, those
// taken now (the my-medications card) and those discontinued, ended or deleted (a compact card
// with their dates), each under its header; both by start date, oldest first.
// MedicationHistoryViewModel: the two lists. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "medication/UserMedication.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace vantaline {

class MedicationHistoryViewModel {
 public:
  std::vector<UserMedication> currentMedications;
  std::vector<UserMedication> discontinuedMedications;
};

class MedicationHistoryView : public platform::ui::View,
                              public platform::ui::TableViewDataSource,
                              public platform::ui::TableViewDelegate {
 public:
  static constexpr double kHeaderHeight = 60;
  static constexpr const char* kHeaderIdentifier = "MedicationHistoryHeaderView";

  explicit MedicationHistoryView(platform::ui::Rect frame = platform::ui::Rect());

  MedicationHistoryViewModel viewModel;
  std::shared_ptr<platform::ui::TableView> medicationTableView;

  void registerCells();
  // Refills both lists from the database and redraws the table.
  void reloadMedications();

  int numberOfSections(platform::ui::TableView&) override { return 2; }
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;
  double heightForHeaderInSection(platform::ui::TableView&, int) override { return kHeaderHeight; }
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath indexPath) override;
  void layoutSubviews() override;

 private:
  void wire();
  bool wired_ = false;
};

}  // namespace vantaline
