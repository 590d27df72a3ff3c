// The device screens the base screen presents, shown as plain scenes for now;
// registerPresentedScreens() registers them by class name.
#pragma once

namespace vantaline {

void registerPresentedScreens();

}  // namespace vantaline
