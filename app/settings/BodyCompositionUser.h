// Whether the signed-in user counts as a body-composition user: a body-composition scale is
// paired, else the profile is marked as one, else a kept weight reading holds a body-fat or
// skeletal-muscle percentage above 0. The paired-scale check belongs to the device layer, which
// installs it as the app starts (no scale counts as paired until then).
#pragma once

#include <functional>

namespace vantaline {

bool isBodyCompositionUser();
std::function<bool()>& bodyCompositionDevicePaired();

}  // namespace vantaline
