#include "vitals/weight/WeightHistoryViewType.h"

namespace vantaline {

FeatureType weightHistoryViewType() {
  return RegionAppDisplaySettingsConfiguration::selected()->historyFeatures.weight;
}

}  // namespace vantaline
