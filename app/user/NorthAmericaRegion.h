// isNorthAmericaRegion: whether the selected country lies in the region "NA" of the region
// manager's country list; false when no country is selected or it is not listed. Decides the
// order of day and month where the user types dates.
#pragma once

namespace vantaline {

bool isNorthAmericaRegion();

}  // namespace vantaline
