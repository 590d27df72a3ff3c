// BloodPressureDashboardTutorialManager: the steps of the blood-pressure tile's tutorial, in
// order, for the newest reading and the selected region. A pulse-wave AFib reading in a region
// that asks for the pulse-wave consent gets the AFib step alone; any other reading gets the
// morning/evening (EU countries), movement, heartbeat and heart-zone steps it calls for, then the
// guideline status and the latest reading; every case ends with manual entry (when the region
// allows it) and the data-sync step. A reading no longer stored (or marked deleted) counts as
// none. Its one instance, made on first use, names the screen bloodPressureDashboard. Main thread.
#pragma once

#include <optional>
#include <vector>

#include "history/SharedTutorialOverlayManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class BloodPressureDashboardTutorialManager
    : public SharedTutorialOverlayManager<BloodPressureDashboardTutorialManager,
                                          TutorialScreenName::bloodPressureDashboard> {
 public:
  static constexpr const char* afibNoReadingStep = "TUTORIAL_OVERLAY_AFIB_NO_READING_VIEW";
  static constexpr const char* morningEveningStep = "TUTORIAL_OVERLAY_MORNING_EVENING_READING";
  static constexpr const char* movementStep = "TUTORIAL_OVERLAY_DETECT_MOVEMENT";
  static constexpr const char* heartbeatStep = "TUTORIAL_OVERLAY_DETECT_HEARTBEAT";
  static constexpr const char* heartZoneStep = "TUTORIAL_OVERLAY_DETECT_HEARTZONE_ERROR";
  static constexpr const char* guidelinesStatusStep =
      "TUTORIAL_OVERLAY_BLOOD_PRESSURE_GUIDELINES_STATUS";
  static constexpr const char* latestReadingStep = "TUTORIAL_OVERLAY_BLOOD_PRESSURE_LATEST_READING";
  // The key is spelled with three L: stored shown marks use it.
  static constexpr const char* manualReadingStep =
      "TUTORIAL_OVERLAY_BLOOD_PRESSURE_MANUALLLY_READING";

  std::optional<std::vector<TutorialOverlayDetailItem>> prepareOverlays(bool onlyUnseen) override;

  std::optional<BloodPressure> latestReading;

 private:
  friend SharedTutorialOverlayManager;
  BloodPressureDashboardTutorialManager() = default;
  // The latest reading when it is still stored and not marked deleted.
  std::optional<BloodPressure> storedLatestReading() const;
  void addReadingSteps(const BloodPressure& reading, bool onlyUnseen);
};

}  // namespace vantaline
