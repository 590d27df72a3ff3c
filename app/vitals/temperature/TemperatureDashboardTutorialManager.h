// TemperatureDashboardTutorialManager: the steps of the temperature tile's tutorial. Its one
// instance, made on first use, names the screen temperatureDashboard. The tile takes its steps from
// the end, so they are listed in the reverse of the order they show in: recording, manual entry,
// then (with a latest reading) the unit switch and the latest reading; so the latest reading shows
// first and the recording step last. With onlyUnseen a step whose
// shown mark is set is left out. Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "data/Temperature.h"
#include "history/SharedTutorialOverlayManager.h"

namespace vantaline {

class TemperatureDashboardTutorialManager
    : public SharedTutorialOverlayManager<TemperatureDashboardTutorialManager,
                                          TutorialScreenName::temperatureDashboard> {
 public:
  static constexpr const char* latestReadingStep = "TUTORIAL_OVERLAY_TEMPERATURE_LATEST_READING";
  static constexpr const char* unitToggleStep = "TUTORIAL_OVERLAY_TEMPERATURE_UNIT_TOGGLE_BUTTON";
  static constexpr const char* startRecordingStep = "TUTORIAL_OVERLAY_TEMPERATURE_START_RECORDING";
  static constexpr const char* manualReadingStep = "TUTORIAL_OVERLAY_TEMPERATURE_MANUALLY_READING";

  std::optional<std::vector<TutorialOverlayDetailItem>> prepareOverlays(bool onlyUnseen) override;

  // The newest valid reading, set by whoever starts the tutorial.
  std::optional<Temperature> latestReading;

 private:
  friend SharedTutorialOverlayManager;
  TemperatureDashboardTutorialManager() = default;
};

}  // namespace vantaline
