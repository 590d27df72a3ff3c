// DuskletUsageInstructionsViewModel: the numbered usage instructions of the night-time
// measurement, in display order, in the current language.
#pragma once

#include <string>
#include <vector>

namespace vantaline {

class DuskletUsageInstructionsViewModel {
 public:
  // The texts of "dusklet_instruction_one" to "dusklet_instruction_five".
  DuskletUsageInstructionsViewModel();

  std::vector<std::string> instructions;
  // Opened from a user-manual entry of the help pages.
  bool isFromHelpUserManual = false;
};

}  // namespace vantaline
