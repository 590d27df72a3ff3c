// Which blood-pressure guideline the user's region classifies readings by: the European one when
// the selected region's blood-pressure configuration names "ESH", the US one otherwise (also
// without region settings, as the configuration's default). The badge under a reading and the
// tutorial step that explains it both ask here, so they never name different guidelines.
#pragma once

namespace vantaline {

bool usesEuropeanBPGuideline();

}  // namespace vantaline
