// MedicationHistoryView: the history's list of the user's medications in two sections, those
// taken now (the my-medications card) and those discontinued, ended or deleted (a compact card
// with their dates), each under its header; both by start date, oldest first.
// A current medication's card offers its smart cap's pairing; a tap on a discontinued one restarts
// it unless an active copy of the same medicine exists (then an alert says so).
// MedicationHistoryViewModel: the two lists and the download of the intakes the history shows.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "medication/UserMedication.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "screen/PairingViewType.h"

namespace platform::ui {
class NavigationController;
}

namespace vantaline {

class MedicationHistoryViewModel {
 public:
  using Completion = std::function<void(const std::optional<std::string>& errorMessage)>;
  std::vector<UserMedication> currentMedications;
  std::vector<UserMedication> discontinuedMedications;
  // Downloads the intakes of a cloud user; the completion runs once on the main queue with the
  // refusal's text or nothing. Without cloud sync nothing is downloaded and it runs at once with
  // nothing.
  void syncMedicationHistory(Completion completion);
};

class MedicationHistoryViewDelegate {
 public:
  virtual ~MedicationHistoryViewDelegate() = default;
  virtual void restartMedication(const UserMedication& medication) = 0;
  virtual void openCapwellPairing(PairingViewType viewType,
                                  platform::ui::NavigationController* navigationController) = 0;
  virtual void showHistoryAlert(const std::string& message) = 0;
};

class MedicationHistoryView : public platform::ui::View,
                              public platform::ui::TableViewDataSource,
                              public platform::ui::TableViewDelegate {
 public:
  static constexpr double kHeaderHeight = 60;
  static constexpr const char* kHeaderIdentifier = "MedicationHistoryHeaderView";

  explicit MedicationHistoryView(platform::ui::Rect frame = platform::ui::Rect());

  std::weak_ptr<MedicationHistoryViewDelegate> delegate;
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
  void didSelectRowAt(platform::ui::TableView&, platform::ui::IndexPath indexPath) override;
  void layoutSubviews() override;

 private:
  void wire();
  bool wired_ = false;
};

}  // namespace vantaline
