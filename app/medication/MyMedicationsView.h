// MyMedicationsView: the my-medications page of the medication screen: the user's active
// medications by start date, each with edit (a medicine of the medicine list keeps its name),
// delete (after a confirmation, online only) and the smart cap's pairing or sync. Without
// medications, or for a user who keeps no data in the cloud, the empty state: the medicine search
// where the region has a medicine list, else the add-medication placeholder.
// MyMedicationsViewModel: the deletion sent to the cloud. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "medication/MyMedicationsCells.h"
#include "medication/UserMedication.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "screen/PairingViewType.h"
#include "ui/CustomAlertView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class AddMedicationPlaceholderView;

class MyMedicationsViewDelegate {
 public:
  virtual ~MyMedicationsViewDelegate() = default;
  virtual void openCapwellPairing(PairingViewType viewType,
                                  platform::ui::NavigationController* navigationController) = 0;
  virtual void stopObservingCapPairing() = 0;
};

class MyMedicationsViewModel {
 public:
  double smartCapLabelHeight = 48;
  std::vector<UserMedication> medications;
  // Whether the region has a medicine list to search (no region settings: the default list).
  static bool isMedicineSearchEnabled();
  // The medication's upload form with "deleteFlag" "1" and "endDate" the end of today.
  static platform::Dictionary deletionRecord(const UserMedication& medication);
  // Sends it; an accepted answer (its schedules stored by the upload) removes the medication's
  // waiting and shown reminders, takes its smart cap off it and starts a transfer with a paired
  // watch; a refusal changes nothing here. The completion runs on the main queue with the answer.
  static void deleteMedication(const UserMedication& medication,
                               std::function<void(const platform::Dictionary&)> completion);
};

class MyMedicationsView : public platform::ui::View,
                          public platform::ui::TableViewDataSource,
                          public platform::ui::TableViewDelegate,
                          public platform::ui::SwipeTableViewCellDelegate,
                          public CustomAlertViewActionDelegate {
 public:
  static constexpr const char* kScreen = "MY_MEDICAITON_SCREEN";

  explicit MyMedicationsView(platform::ui::Rect frame = platform::ui::Rect());

  std::shared_ptr<platform::ui::TableView> tableView;
  std::shared_ptr<AddMedicationView> addMedicationView;
  std::shared_ptr<AddMedicationPlaceholderView> addMedicationPlaceholderView;
  std::weak_ptr<MyMedicationsViewDelegate> delegate;
  std::vector<UserMedication> medications;
  std::optional<UserMedication> selectedMedication;
  std::weak_ptr<platform::ui::SwipeTableViewCell> swipedCell;

  void reloadMedications();
  void editMedication(const UserMedication& medication);
  void confirmDeletion(const UserMedication& medication);
  void deleteSelectedMedication();
  void positiveButtonActionInView(CustomAlertView& alert) override;
  void swipeTableCellDidChangeSwipeState(platform::ui::SwipeTableViewCell& cell,
                                         platform::ui::SwipeState state) override;

  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath indexPath) override;
  bool canEditRowAt(platform::ui::TableView&, platform::ui::IndexPath) override { return true; }
  void layoutSubviews() override;

 private:
  void wire();
  void fillMedications();
  bool wired_ = false;
};

}  // namespace vantaline
