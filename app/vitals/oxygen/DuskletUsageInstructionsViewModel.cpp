#include "vitals/oxygen/DuskletUsageInstructionsViewModel.h"

#include "ui/Localization.h"

namespace vantaline {

DuskletUsageInstructionsViewModel::DuskletUsageInstructionsViewModel() {
  for (const char* key :
       {"dusklet_instruction_one", "dusklet_instruction_two", "dusklet_instruction_three",
        "dusklet_instruction_four", "dusklet_instruction_five"})
    instructions.push_back(localized(key));
}

}  // namespace vantaline
