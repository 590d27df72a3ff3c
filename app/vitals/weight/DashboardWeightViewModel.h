// DashboardWeightViewModel: the model behind the dashboard's weight section. It holds the readings
// the section shows (oldest first), the reading the section describes at the moment (the newest,
// the one before it or the starting reading) and every text of the section: weight, BMI, resting
// metabolism, date and time, change since the previous reading, goal, distance and progress to the
// goal, and the one-time body-composition disclaimer. It feeds the section's graph model. Reads
// the database synchronously on the main thread; writes only the disclaimer's user default.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/Weight.h"
#include "platform/foundation/Date.h"
#include "platform/graphics/AttributedString.h"
#include "settings/TutorialObserver.h"
#include "settings/TutorialOverlayManager.h"
#include "vitals/weight/WeightGraphViewModel.h"

namespace vantaline {

class DashboardWeightViewModel {
 public:
  // Sets the period end to now and loads the readings.
  DashboardWeightViewModel();
  virtual ~DashboardWeightViewModel() = default;

  int showingNumberOfDays = 7;
  std::optional<Weight> selectedReading;
  std::optional<platform::Date> readingStartDate;
  platform::Date readingEndDate;
  std::vector<Weight> readings;
  WeightGraphViewModel graphViewModel;
  // The card's pending tour steps (the last is handed out next) and the step handed out.
  std::optional<std::vector<TutorialOverlayDetailItem>> weightTutorialOverlays;
  TutorialObserver<TutorialOverlayDetailItem> tutorialOverlayObserver;

  // Hands the next pending step to the observer (none when nothing is pending); a step reached
  // by a dismissal is marked seen as it is handed out, for the data fetch type.
  void showNextTutorialOverlay(TutorialFetchType fetchType, bool isDismissed);

  // Reloads the readings, selects the newest and hands the readings to the graph model.
  void loadReadings();
  // "first" (oldest), "current" (newest), "last" (the one before the newest, or the only one);
  // any other text leaves the selection as it is.
  void selectReading(const std::string& type);

  struct WeightChange {
    std::string text;
    bool isGain = false;
  };
  // The change from the reading before the newest to the newest; equal weights count as gain.
  WeightChange weightChangeText() const;
  // 0 to 1: how far the newest reading has come from the oldest toward the goal.
  float goalProgress() const;
  // " " without readings, goal or profile.
  std::string awayFromGoalText() const;
  std::string selectedReadingDateText() const;
  std::string lastReadingDateTimeText() const;
  // The reading's date and time at its own offset, inside "weight_last_weight_reading_label" for
  // the newest reading; that format with "-" without a reading.
  static std::string lastReadingDateTimeText(const std::optional<Weight>& reading, bool isNewest);
  std::string bmiText() const;
  std::string restingMetabolismText() const;
  platform::graphics::Font bmiValueFont() const;
  platform::graphics::Font restingMetabolismValueFont() const;
  std::optional<double> selectedWeightValue() const;
  // The selected weight for the manual entry screen: pounds to 1 decimal for "lbs" and "st",
  // kilograms to 2 otherwise; none without profile or selection.
  std::optional<double> previousWeightForEntry() const { return selectedWeightValue(); }
  std::string selectedWeightText() const;
  platform::graphics::AttributedString selectedWeightAttributedText() const;
  // True once: after the first reading was added by hand with a body-composition scale paired.
  bool shouldShowBCMDisclaimer(bool isManualReadingAdded) const;

  // The signed-in user's goal weight in kg; none without a positive goal.
  static std::optional<double> goalWeight();
  static std::string goalWeightText();
  // "<value> <unit>"; stones and pounds for "st" (ending in a blank).
  static std::string formatWeightDifference(const std::string& unit, double value);
  static platform::graphics::AttributedString noReadingsMessage(bool withInstruction);
  // Whether a body-composition scale counts as paired; the device layer installs the real check.
  static std::function<bool()>& bodyCompositionScalePaired();

  static constexpr const char* bcmDisclaimerDisplayedKey = "isBCMDisclaimerDisplayed";

 private:
  bool isNewestSelected() const;
  platform::graphics::Font valueFont(double value) const;
};

}  // namespace vantaline
