// What the weight dashboard asks of the device layer: whether a body-composition scale counts as
// paired (the region supports one and an active device of this app is registered with included
// group 272, or else 520, in device group 1).
#pragma once

namespace vantaline {

bool isBodyCompositionScalePaired();

}  // namespace vantaline
