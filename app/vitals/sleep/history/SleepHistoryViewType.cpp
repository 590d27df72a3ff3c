/*
 * Looks the setting up on each call, keeping no copy.
 */
#include "vitals/sleep/history/SleepHistoryViewType.h"

namespace vantaline {

FeatureType sleepHistoryViewType() {
  return RegionAppDisplaySettingsConfiguration::selected()->historyFeatures.sleep;
}

}  // namespace vantaline
