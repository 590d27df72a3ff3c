// The unit captions of the weight, personal-details and questionnaire screens: the localised
// texts of "def_lb", "def_lbs", "def_stone", "def_kg" and "def_cm". Each is resolved in the
// language active when it is first read and kept for the life of the process (tests reset them).
// Main thread only.
#pragma once

#include <string>

namespace vantaline {

const std::string& unitLabelLb();
const std::string& unitLabelLbs();
const std::string& unitLabelStone();
const std::string& unitLabelKg();
const std::string& unitLabelCm();

}  // namespace vantaline
