// MedicationViewController: the medication tab (storyboard "Medication"): a segment control over
// three views, my day (1), my medications (2) and the history with its calendar (3); a screen
// pushed from elsewhere shows a back button. The first appearance shows my day when the shell
// asked for it ("showMedicationTodayTab") or when something is due today, else my medications;
// later appearances keep what the user left. The right-hand bar button follows the segment (add
// medication, or create report on the history). Leaving the tab sends medications and intakes
// still waiting for upload. The screen answers its views: adding a medication (the medicine
// search where the region has a medicine list, else the add screen), the day screen of a calendar
// day, restarting a medication, the report, the smart cap pairing intro (presented in a
// navigation controller of its own, or pushed onto one it is given). On appearing it shows the
// missed-reminder banner when the tab bar counts missed reminders and clears that badge; it shows
// the no-network banner its views ask for, the saved confirmations and the alert of intakes still
// waiting for upload (tag 101, its OK sends them; tag 102 after a save through the search reloads
// my day 0.2 s later). A cap whose pairing is announced ("capwellDevicePaired", heard while the
// tab lives, also under other screens, registered once) is stored, and assigned to the card the
// user chose when that card's pairing flow announced it; once a pairing flow has closed
// ("capwellDeviceRePaired") or the intro was left, the tab shows my day and links the user's caps
// again. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "medication/AddMedicationPlaceholderView.h"
#include "medication/MedicationViewModel.h"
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
class LayoutConstraint;
class NavigationController;
}  // namespace platform::ui

namespace vantaline {

class CustomSegmentedControl;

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
  static constexpr int64_t kSavedFromSearchAlertTag = 102;
  // User defaults.
  static constexpr const char* kFirstTimeAppearKey = "isMedicationScreenFirstTimeAppear";
  static constexpr const char* kShowTodayKey = "showMedicationTodayTab";
  static constexpr const char* kNotificationCountKey = "localNotificationCount";

  MedicationViewController();

  // Outlets of the scene.
  std::shared_ptr<MyDayView> allDayView;
  std::shared_ptr<MyMedicationsView> myMedicationsView;
  std::shared_ptr<MyMedicationHistory> historyView;
  std::shared_ptr<CustomSegmentedControl> segment;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;

  // Set by an opener that pushes the screen: the screen shows a back button.
  bool isBackButtonVisible = false;
  MedicationViewModel viewModel;

  // --- Life cycle ---
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // --- The segments ---
  // Shows the view of the control's selectedSegmentIndex (also the value-changed action).
  void selectSegment(CustomSegmentedControl& control);
  // A tap on the segment already shown: my medications from its empty state's search.
  void segmentOptionTapped(CustomSegmentedControl& control);
  void showAddMedicationButton();
  void showCreateReportButton();
  // My medications always, and the day or the history when it shows.
  void reloadSegments(bool fromServer);
  void reloadViews() { reloadSegments(false); }
  void refreshDataAndReloadViews() { reloadSegments(true); }
  // The host app became active: the history and my medications.
  void updateViews();
  // The local day changed while the screen is up: the segment shown moves to the new day.
  void showNewDay();
  // My day, as a medication reminder opened while the screen is loaded asks for it.
  void showTodayPage() { selectMyDay(); }

  // --- What the views ask ---
  void showNoNetworkBanner(const std::string& message) override;
  void addMedicationAction() override;
  // The medicine search where the region has a medicine list, else the add screen.
  void addMedication() override;
  void openAddMedicine();
  // Records the search's opening and pushes it.
  void openMedicineSearch();
  // The empty state's search box, which recorded the tap itself.
  void searchMedicationTapped() override { pushMedicineSearch(); }
  // The search screen saved a medication: the saved confirmation whose OK reloads my day.
  void medicationListDidChange() override { showMedicationSavedFromSearch(); }
  void showMedicationSavedFromSearch();
  void didSaveMedication(AddMedicationViewType viewType) override;
  void showUnsyncedReadingsAlert() override;
  void positiveButtonActionInView(CustomAlertView& alert) override;
  void openDay(platform::Date day) override;
  // Pushes the add screen continuing the discontinued medication.
  void restartMedication(const UserMedication& medication) override;
  void showHistoryAlert(const std::string& message) override { showAlert(message); }
  void createReportAction() override;
  // The missed-reminder banner when the count differs from the one last offered.
  void showReminderBannerIfNeeded(const std::string& count);
  void showReminderBanner(const std::string& count);

  // --- The smart cap ---
  void openCapwellPairing(PairingViewType viewType,
                          platform::ui::NavigationController* navigationController) override;
  // Stops hearing "capwellDevicePaired" (the search or an edit of a medication was opened).
  void stopObservingCapPairing() override;
  void capwellDevicePaired(const platform::Notification& notification);
  void finishCapLink(const platform::Dictionary& response);
  void capwellDeviceRePaired();
  void capwellPairingIntroDidSkip() override;
  // The user has a cap: its pairing intro (for a new cap) goes into that navigation controller.
  void didConfirmCapwellAvailability(
      const std::shared_ptr<BaseNavigationController>& navigationController) override;

 private:
  void selectInitialSegment();
  void selectMyDay();
  void observeWhileShown();
  void pushMedicineSearch();
  void updateSideMargins();
  void showSavedAlert(const std::string& messageKey, std::optional<int64_t> tag);

  // Owner of the tab's own observers, apart from the base screen's (which use the screen).
  int observerKey_ = 0;
  // The pairing flow a card's pair presented, while it is on screen: only a cap it announces is
  // assigned to the card's medicine (a reconnect, or a pairing another screen runs, links none).
  std::weak_ptr<platform::ui::ViewController> cardPairingFlow_;
};

}  // namespace vantaline
