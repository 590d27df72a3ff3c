// bloodPressureHistoryViewType: how the selected region shows blood-pressure history: EXTENDED,
// STANDARD or COMPRESSED from its display settings' history features; STANDARD when the region
// configures none (the display settings' defaults).
#pragma once

#include "region/RegionAppDisplaySettingsConfiguration.h"

namespace vantaline {

FeatureType bloodPressureHistoryViewType();

}  // namespace vantaline
