// MedicationViewController: the medication screen (storyboard "Medication"): a segment control
// over three pages, my day (1), my medications (2) and the history with its calendar (3); a
// screen opened from elsewhere shows a back button. It answers the pages: the no-network banner,
// adding a medication (the medicine search where the region has a medicine list, else the add
// screen), the alert of intakes still waiting for upload (tag 101, its OK sends them), the day
// screen of a calendar day. It opens the smart cap
// pairing intro (presented in a navigation controller of its own, or pushed onto one it is given),
// stores a cap whose pairing is announced ("capwellDevicePaired", heard while the tab lives, also
// under other screens), and once a pairing flow has closed ("capwellDeviceRePaired") or the intro
// was left, shows my day and links the user's caps again.
#pragma once

#include <cstdint>
#include <memory>

#include "medication/AddMedicationPlaceholderView.h"
#include "medication/MyDayView.h"
#include "medication/MyMedicationsView.h"
#include "medication/SearchMedicationViewController.h"
#include "medication/add/AddMedicineViewController.h"
#include "medication/capwell/CapwellAvailabilityController.h"
#include "medication/capwell/CapwellPairingIntroViewController.h"
#include "medication/history/MyMedicationHistory.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/NotificationCenter.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
class NavigationController;
}  // namespace platform::ui

namespace vantaline {

class CustomSegmentedControl;

class MyDayView;

class MedicationViewController : public BaseViewController,
                                 public CapwellPairingIntroViewControllerDelegate,
                                 public CapwellAvailabilityControllerDelegate,
                                 public MyDayViewDelegate,
                                 public AddMedicationPlaceholderDelegate,
                                 public MyHistoryViewDelegate,
                                 public MedicationHistoryViewDelegate,
                                 public MyMedicationsViewDelegate,
                                 public AddMedicationViewDelegate,
                                 public SearchMedicationViewControllerDelegate,
                                 public AddMedicineViewControllerDelegate,
                                 public CustomAlertViewActionDelegate {
 public:
  static constexpr const char* kScreen = "MEDICATION_SCREEN";
  static constexpr int64_t kUnsyncedReadingsAlertTag = 101;

  bool isBackButtonVisible = false;

  // --- The pages (my day 1, my medications 2, history 3) ---
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  // Shows the page the control's selected index names.
  void selectSegment(CustomSegmentedControl& control);
  // The page control, made when the view loads.
  std::shared_ptr<CustomSegmentedControl> segment;
  // The page shown; 1 (my day) until another is selected.
  int64_t shownSegment = 1;
  std::shared_ptr<MyDayView> myDayView;
  std::shared_ptr<MyMedicationHistory> historyView;
  std::shared_ptr<MyMedicationsView> myMedicationsView;

  // --- What the pages ask ---
  void showNoNetworkBanner(const std::string& message) override;
  // The medicine search where the region has a medicine list, else the add screen.
  void addMedication() override;
  void openAddMedicine();
  // Records the search's opening and pushes it.
  void openMedicineSearch();
  // The empty state's search box, which recorded the tap itself.
  void searchMedicationTapped() override { pushMedicineSearch(); }
  void medicationListDidChange() override;
  // A saved schedule: my medications shows it.
  void didSaveMedication(AddMedicationViewType) override { medicationListDidChange(); }
  void showUnsyncedReadingsAlert() override;
  void positiveButtonActionInView(CustomAlertView& alert) override;
  // Shows the page of shownSegment; my day reloads from the cloud when shown.
  void showPage();
  // Pushes the day screen of the day.
  void openDay(platform::Date day) override;
  // Pushes the add screen continuing the discontinued medication.
  void restartMedication(const UserMedication& medication) override;
  void showHistoryAlert(const std::string& message) override { showAlert(message); }
  // The history's bar button: pushes the report screen of the Medication storyboard.
  void createReportAction() override;

  // --- The smart cap ---
  // Opens the cap's pairing intro: pushed onto the navigation controller when one is given,
  // else presented in a new one, full screen.
  void openCapwellPairing(PairingViewType viewType,
                          platform::ui::NavigationController* navigationController) override;
  // Stops hearing "capwellDevicePaired" (an edit of a medication was opened).
  void stopObservingCapPairing() override;
  // The tab's button that opens the intro for a new cap.
  std::shared_ptr<platform::ui::Button> capwellPairingButton;
  void capwellDevicePaired(const platform::Notification& notification);
  void capwellDeviceRePaired();
  void capwellPairingIntroDidSkip() override;
  // The user has a cap: its pairing intro (for a new cap) goes into that navigation controller.
  void didConfirmCapwellAvailability(
      const std::shared_ptr<BaseNavigationController>& navigationController) override;

 private:
  void pushMedicineSearch();
};

}  // namespace vantaline
