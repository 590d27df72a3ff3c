// weightUnitLabel: the localised label of a weight unit index: 0 pounds ("def_lbs"), 1 kilograms
// ("def_kg"), any other stones ("def_stone").
#pragma once

#include <string>

namespace vantaline {

std::string weightUnitLabel(int unitIndex);

}  // namespace vantaline
