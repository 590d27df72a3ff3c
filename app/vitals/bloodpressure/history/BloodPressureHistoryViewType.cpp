/*
 * Looks the setting up on each call and keeps no copy here.
 */
#include "vitals/bloodpressure/history/BloodPressureHistoryViewType.h"

namespace vantaline {

FeatureType bloodPressureHistoryViewType() {
  return RegionAppDisplaySettingsConfiguration::selected()->historyFeatures.bloodPressure;
}

}  // namespace vantaline
