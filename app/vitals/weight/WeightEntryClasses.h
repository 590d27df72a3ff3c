// registerWeightEntryClasses: the weight entry, explanation and set-up screens the storyboards
// name.
#pragma once

namespace vantaline {

void registerWeightEntryClasses();

}  // namespace vantaline
