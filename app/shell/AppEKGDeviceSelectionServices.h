// The ECG recorder screens' catalogue services answered by the device registry and the pairing
// screens.
#pragma once

namespace vantaline {

void installEKGDeviceSelectionServices();

}  // namespace vantaline
