// Whether a pulse oximeter is paired, as the device registry answers it: the blood-oxygen screens
// sit below the devices and ask through this seam. The registry installs its answer as the
// library loads; until then no oximeter is paired.
#pragma once

#include <functional>

namespace vantaline {

bool isPulseOximeterPaired();
void setPulseOximeterPairedSource(std::function<bool()> source);

}  // namespace vantaline
