// sleepHistoryViewType: how the selected region shows sleep history: EXTENDED, STANDARD or
// COMPRESSED from its display settings' history features; STANDARD when the region configures
// none.
#pragma once

#include "region/RegionAppDisplaySettingsConfiguration.h"

namespace vantaline {

FeatureType sleepHistoryViewType();

}  // namespace vantaline
