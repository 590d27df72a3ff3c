// BloodPressureKFeature: the supported features of the maker's blood-pressure service, split from
// its 16-bit feature value. The value has the layout of the standard Blood Pressure Feature, so
// the fields and their reading are BloodPressureFeature's.
#pragma once

#include "stp/BloodPressureFeature.h"

namespace velmo {

struct BloodPressureKFeature : BloodPressureFeature {
  using BloodPressureFeature::BloodPressureFeature;
};

}  // namespace velmo
