// BloodPressureOnboardingViewController: the congratulation screen shown once over the dashboard
// after the first blood-pressure reading came from a monitor: the reading (Quorel averages for a
// Quorel reading) in its category colour, a possible-AFib note for pulse-wave monitors, and the
// offer of a measurement reminder. Close only closes; "set up reminder" closes and then opens the
// reminders; "later" closes and then tells the delegate, by flow, to go on with the dashboard's
// own handling of the new reading. Main thread.
#pragma once

#include <memory>
#include <optional>

#include "screen/BaseViewController.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class BloodPressureDashboardViewModel;
class DayGreenNightBlueButton;

enum class FlowType { BP = 0, BPEKG = 1 };

class BloodPressureOnboardingDelegate {
 public:
  virtual ~BloodPressureOnboardingDelegate() = default;
  virtual void didChooseLaterForBloodPressureAndECG() = 0;
  virtual void didChooseLaterForBloodPressure() = 0;
};

class BloodPressureOnboardingViewController : public BaseViewController {
 public:
  static constexpr const char* screenName = "BP_CONGRATULATIONS_SCREEN";
  static constexpr double afibNoteHeight = 60;

  BloodPressureOnboardingViewController();

  std::shared_ptr<platform::ui::Label> congratulationLabel;
  std::shared_ptr<platform::ui::ImageView> congratulationImage;
  std::shared_ptr<platform::ui::Label> congratulationSubtitle;
  std::shared_ptr<platform::ui::ImageView> heartImageView;
  std::shared_ptr<platform::ui::Label> systolicLabel;
  std::shared_ptr<platform::ui::Label> systolicUnitLabel;
  std::shared_ptr<platform::ui::Label> systolicValueLabel;
  std::shared_ptr<platform::ui::Label> diastolicLabel;
  std::shared_ptr<platform::ui::Label> diastolicValueLabel;
  std::shared_ptr<platform::ui::Label> diastolicUnitLabel;
  std::shared_ptr<platform::ui::Label> bodyTextLabel;
  std::shared_ptr<DayGreenNightBlueButton> setupReminderButton;
  std::shared_ptr<platform::ui::Button> iWillDoThisLaterButton;
  std::shared_ptr<platform::ui::Label> pulseLabel;
  std::shared_ptr<platform::ui::Label> pulseValueLabel;
  std::shared_ptr<platform::ui::ImageView> backgroundImageView;
  std::shared_ptr<platform::ui::Label> pulseUnitLabel;
  std::shared_ptr<platform::ui::LayoutConstraint> afibDetectionVeiwHeight;
  std::shared_ptr<platform::ui::Label> afibDetectionLabel;
  std::shared_ptr<platform::ui::StackView> afibDetectionView;
  std::shared_ptr<platform::ui::Label> setupReminderlabel;
  std::shared_ptr<platform::ui::Label> helpReminderLabel;
  std::optional<BloodPressure> latestReading;
  std::shared_ptr<BloodPressureDashboardViewModel> viewModel;
  FlowType flowType = FlowType::BP;
  // Held strongly, as the presenter hands it over.
  std::shared_ptr<BloodPressureOnboardingDelegate> delegate;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void closeBtnAction();
  void setupReminderButtonAction();
  void iWillDoThisLaterButtonAction();

 protected:
  // Opens the reminders list (once the screen is gone).
  virtual void openMyReminders();

 private:
  void setUp();
  void showValues();
};

}  // namespace vantaline
