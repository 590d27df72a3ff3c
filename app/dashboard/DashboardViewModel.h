// DashboardViewModel: the dashboard's view model. It holds no state and offers no operation; the
// dashboard makes one and keeps it. The unit captions that were kept beside it are in
// ui/UnitLabels.h, where the weight and profile screens below the dashboard can read them.
#pragma once

namespace vantaline {

class DashboardViewModel {};

}  // namespace vantaline
