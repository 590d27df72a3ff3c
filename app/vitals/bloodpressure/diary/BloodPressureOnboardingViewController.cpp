/*
 * Fills the congratulation screen with the latest blood-pressure reading and routes the taps on
 * its buttons. Loading the view reloads the view model, copies its latest reading and then runs
 * setUp, which writes texts, fonts and colours and calls showValues for the numbers. Later steps
 * read both the copy and the view model's own reading, so the reload has to come before them.
 * Labels, buttons and pictures are tested for null before use, so a missing outlet just leaves its
 * part out. The two reminder buttons do their work in the completion of the dismissal, through a
 * weak reference to the screen.
 */
#include "vitals/bloodpressure/diary/BloodPressureOnboardingViewController.h"

#include <cmath>

#include "analytics/WQAnalytics.h"
#include "base/AnalyticsEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StackView.h"
#include "region/AppIconsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/UnderlinedTitle.h"
#include "ui/WQFonts.h"
#include "ui/WhileAlive.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"

namespace vantaline {

namespace bponboarding {

constexpr const char* kInk = "#0A1F44";

// A whole number of a value truncated toward zero ("0" for a value that is not finite).
std::string whole(double value) {
  // The size is tested before the cast, because converting a double outside the range of int64_t
  // is undefined; 1e15 lies well inside that range. A value beyond it also gives "0".
  if (!std::isfinite(value) || std::fabs(value) > 1e15)
    return "0";
  // The fraction is dropped, not rounded: 128.9 becomes "128".
  return std::to_string(static_cast<int64_t>(std::trunc(value)));
}

void setText(const std::shared_ptr<platform::ui::Label>& label, const std::string& text) {
  if (label)
    label->setText(text);
}

void setColor(const std::shared_ptr<platform::ui::Label>& label,
              const platform::graphics::Color& color) {
  if (label)
    label->setTextColor(color);
}

}  // namespace bponboarding

// The view model exists from construction on, and viewDidLoad uses it without a null test. The
// outlet strings repeat the member names letter for letter, "afibDetectionVeiwHeight" and
// "setupReminderlabel" included, so renaming a member does not change its string.
BloodPressureOnboardingViewController::BloodPressureOnboardingViewController()
    : viewModel(std::make_shared<BloodPressureDashboardViewModel>()) {
  declareOutlet("congratulationLabel", congratulationLabel);
  declareOutlet("congratulationImage", congratulationImage);
  declareOutlet("congratulationSubtitle", congratulationSubtitle);
  declareOutlet("heartImageView", heartImageView);
  declareOutlet("systolicLabel", systolicLabel);
  declareOutlet("systolicUnitLabel", systolicUnitLabel);
  declareOutlet("systolicValueLabel", systolicValueLabel);
  declareOutlet("diastolicLabel", diastolicLabel);
  declareOutlet("diastolicValueLabel", diastolicValueLabel);
  declareOutlet("diastolicUnitLabel", diastolicUnitLabel);
  declareOutlet("bodyTextLabel", bodyTextLabel);
  declareOutlet("setupReminderButton", setupReminderButton);
  declareOutlet("iWillDoThisLaterButton", iWillDoThisLaterButton);
  declareOutlet("pulseLabel", pulseLabel);
  declareOutlet("pulseValueLabel", pulseValueLabel);
  declareOutlet("backgroundImageView", backgroundImageView);
  declareOutlet("pulseUnitLabel", pulseUnitLabel);
  declareOutlet("afibDetectionVeiwHeight", afibDetectionVeiwHeight);
  declareOutlet("afibDetectionLabel", afibDetectionLabel);
  declareOutlet("afibDetectionView", afibDetectionView);
  declareOutlet("setupReminderlabel", setupReminderlabel);
  declareOutlet("helpReminderLabel", helpReminderLabel);
  // The action closures hold a plain this, so they add no ownership cycle between the screen and
  // its own actions.
  declareAction("closeBtnAction:", [this](platform::Object*) { closeBtnAction(); });
  declareAction("setupReminderButtonAction:",
                [this](platform::Object*) { setupReminderButtonAction(); });
  declareAction("iWillDoThisLaterButtonAction:",
                [this](platform::Object*) { iWillDoThisLaterButtonAction(); });
}

void BloodPressureOnboardingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  viewModel->reloadReadings(true);
  WQAnalytics::shared().trackScreen(screenName);
  // A copy of the reading as it stands after the reload. A later change of the view model's
  // reading does not reach it, while showValues and the AFib test look at the view model directly.
  latestReading = viewModel->latestReading;
  setUp();
}

void BloodPressureOnboardingViewController::showValues() {
  using bponboarding::setText;
  using bponboarding::whole;
  const auto& reading = viewModel->latestReading;
  // The averages are shown when the reading has a non-empty quorel() and a systolic value other
  // than 0; in all other cases the reading's own numbers are written below.
  if (reading && !reading->quorel().empty() && reading->systolic() != 0) {
    setText(systolicValueLabel, whole(viewModel->quorelAverageSys));
    setText(diastolicValueLabel, whole(viewModel->quorelAverageDia));
    // A pulse of 0 counts as not measured and shows as "--"; systolic and diastolic have no such
    // substitute.
    setText(pulseValueLabel,
            viewModel->quorelAveragePulse == 0 ? "--" : whole(viewModel->quorelAveragePulse));
    return;
  }
  // With no reading at all, systolic and diastolic show "0" and the pulse shows "--".
  setText(systolicValueLabel, std::to_string(latestReading ? latestReading->systolic() : 0));
  setText(diastolicValueLabel, std::to_string(latestReading ? latestReading->diastolic() : 0));
  setText(pulseValueLabel, latestReading && latestReading->pulse() != 0
                               ? std::to_string(latestReading->pulse())
                               : std::string("--"));
}

void BloodPressureOnboardingViewController::setUp() {
  using bponboarding::setColor;
  using bponboarding::setText;
  const auto ink = colorFromHexString(bponboarding::kInk, 1);
  setText(congratulationLabel, localized("reading_transferred_successful_label"));
  setColor(congratulationLabel, ink);
  setText(congratulationSubtitle, localized("bp_first_reading"));
  if (congratulationLabel)
    congratulationLabel->setFont(fontNamed("Lato-Bold", 24));
  setText(systolicLabel, localized("def_systolic"));
  setText(systolicUnitLabel, localized("def_mm_hg"));
  setText(diastolicLabel, localized("def_diastolic"));
  setText(diastolicUnitLabel, localized("def_mm_hg"));
  setText(pulseLabel, localized("def_pulse"));
  setText(pulseUnitLabel, localized("def_pulse_unit"));
  setText(setupReminderlabel, localized("bp_reminder_at_preferred_time"));
  setText(helpReminderLabel, localized("bp_like_to_set_reminder"));
  // One colour, chosen from the systolic and diastolic values together, goes to the six labels of
  // that pair. The pulse labels are left out, as their colour depends on the background chosen
  // further down. Without a reading the six keep the colours they had.
  if (latestReading) {
    const auto color =
        latestReading->classificationColor(latestReading->systolic(), latestReading->diastolic());
    for (const auto& label : {systolicLabel, systolicValueLabel, systolicUnitLabel, diastolicLabel,
                              diastolicValueLabel, diastolicUnitLabel})
      setColor(label, color);
  }
  showValues();
  const auto& reading = viewModel->latestReading;
  // Both conditions are needed: the "ppw" series and a detection value above 0. Otherwise neither
  // the note nor its height is touched, and they stay as they were loaded.
  if (reading && reading->deviceSeries() == "ppw" && reading->atrialFibrillationDetection() > 0) {
    if (afibDetectionView)
      afibDetectionView->setHidden(false);
    if (afibDetectionVeiwHeight)
      afibDetectionVeiwHeight->setConstant(afibNoteHeight);
    setText(afibDetectionLabel, localized("bp_dashboard_possible_afib_detected_text"));
    if (afibDetectionLabel)
      afibDetectionLabel->setFont(fontNamed("Lato-Regular", 16));
  }
  // Modes 2, 3 and 4 take the dark heart picture, and the pulse captions turn white to stay
  // readable on it. Mode 3, for example, gives "BPDarkHeartSymbol" and "#ffffff"; mode 0, which
  // also stands in for no reading, gives "BPFadedHeartSymbol" and the ink colour.
  const int64_t mode = reading ? reading->measurementMode() : 0;
  const bool dark = mode == 2 || mode == 3 || mode == 4;
  if (backgroundImageView) {
    backgroundImageView->setImage(AppIconsManager::shared().image(
        dark ? "BPDarkHeartSymbol" : "BPFadedHeartSymbol", RegionImageFolder::dashboard));
    backgroundImageView->accessibilityLabel = localized("def_button");
  }
  const auto pulseColor = colorFromHexString(dark ? "#ffffff" : bponboarding::kInk, 1);
  setColor(pulseLabel, pulseColor);
  setColor(pulseUnitLabel, pulseColor);
  setText(bodyTextLabel, localized("bp_first_reading_message"));
  for (const auto& label : {bodyTextLabel, setupReminderlabel, helpReminderLabel}) {
    setColor(label, ink);
    if (label)
      label->setFont(fontNamed("Lato-Regular", 15));
  }
  if (setupReminderButton) {
    setupReminderButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
    setupReminderButton->setTitle(localized("bp_set_up_reminder"));
  }
  if (iWillDoThisLaterButton) {
    iWillDoThisLaterButton->titleLabel()->setFont(fontNamed("Lato-Regular", 16));
    iWillDoThisLaterButton->setTitleColor(colorFromHexString("#0168B5", 1));
    setUnderlinedTitle(*iWillDoThisLaterButton, localized("bp_do_later"));
    // Set once more after the underlined title, so that the label ends in this blue whatever
    // colour the helper gave it.
    iWillDoThisLaterButton->titleLabel()->setTextColor(colorFromHexString("#0168B5", 1));
  }
}

void BloodPressureOnboardingViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Success feedback is given for a reading that was not entered by hand; with a manual reading or
  // none the screen appears without it. It relies on viewDidLoad having filled latestReading.
  if (latestReading && !latestReading->isManual())
    platform::ui::NotificationFeedbackGenerator().notificationOccurred(
        platform::ui::NotificationFeedbackType::success);
}

void BloodPressureOnboardingViewController::closeBtnAction() {
  dismiss(true);
}

// Called from the completion in setupReminderButtonAction; being virtual, it lets a subclass open
// something else.
void BloodPressureOnboardingViewController::openMyReminders() {
  openRemindersTab();
}

void BloodPressureOnboardingViewController::setupReminderButtonAction() {
  analyticsEvents().trackAction("BP_CONGRATULATIONS_SET_UP_REMINDER", screenName);
  // The weak reference keeps the pending completion from prolonging the life of the screen.
  auto weak = weakOf(*this);
  dismiss(true, callWhileAlive(weak, &BloodPressureOnboardingViewController::openMyReminders));
}

void BloodPressureOnboardingViewController::iWillDoThisLaterButtonAction() {
  analyticsEvents().trackAction("BP_CONGRATULATIONS_DO_LATER", screenName);
  auto weak = weakOf(*this);
  // The delegate is told after the dismissal, so it can present something of its own. Locking
  // keeps the screen alive during the call; if the screen is gone or has no delegate, nobody is
  // told. flowType is read at this moment, and any value but BPEKG takes the plain blood-pressure
  // path.
  dismiss(true, [weak] {
    auto self = weak.lock();
    if (!self || !self->delegate)
      return;
    if (self->flowType == FlowType::BPEKG)
      self->delegate->didChooseLaterForBloodPressureAndECG();
    else
      self->delegate->didChooseLaterForBloodPressure();
  });
}

}  // namespace vantaline
