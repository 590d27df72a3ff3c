// What the weight dashboard asks of the device layer: whether a body-composition scale counts as
// paired (the region supports one and an active device of this app is registered with included
// group 272, or else 520, in device group 1), and the set-up of the goals screen it opens.
#pragma once

namespace vantaline {

bool isBodyCompositionScalePaired();
// The dashboard's goals screen: view type profile, the dashboard told through an adapter that
// closes the screen and reloads the weight cards.
void installDashboardGoalsScreen();

}  // namespace vantaline
