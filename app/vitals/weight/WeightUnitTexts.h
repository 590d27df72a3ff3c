// Weight unit texts: what a screen shows for a weight unit number (0 pounds, 1 kilograms, 2
// stones, the numbering of the weight screens; any larger number counts as stones), and the
// segment numbers that preselect the weight and height unit controls. The localised unit label,
// weightUnitLabel(for:), lives with the common components (ui/WeightUnitLabel.h), since the shared
// history headers show it too; it is included here so the weight screens have all four in one
// place.
#pragma once

#include <string>

#include "ui/WeightUnitLabel.h"

namespace vantaline {

// "lbs" for 0, "kg" for 1, "st" for any other number.
std::string weightUnitSymbol(int unitIndex);
// The unit control's segment: the number plus 1 (pounds 1, kilograms 2, stones 3); never 0.
int weightUnitSegment(int unitIndex);
// The height unit control's segment: 2 for centimetres, 1 for feet and inches.
int heightUnitSegment(bool isCentimetre);

}  // namespace vantaline
