// The smart cap's screens as the storyboards name them: registerCapwellScreens() registers the
// pairing intro, pairing and result screens and the order screens.
#pragma once

namespace vantaline {

void registerCapwellScreens();

}  // namespace vantaline
