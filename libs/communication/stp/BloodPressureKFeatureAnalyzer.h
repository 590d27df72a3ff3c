// BloodPressureKFeatureAnalyzer: the two-byte feature value of the maker's blood-pressure
// service, least significant byte first, split into BloodPressureKFeature (the parser of
// BloodPressureFeatureAnalyzer).
#pragma once

#include "stp/BloodPressureFeatureAnalyzer.h"
#include "stp/BloodPressureKFeature.h"

namespace velmo {

class BloodPressureKFeatureAnalyzer
    : public BloodPressureFeatureValueAnalyzer<BloodPressureKFeatureAnalyzer,
                                               BloodPressureKFeature> {};

}  // namespace velmo
