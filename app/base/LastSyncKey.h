// lastSyncKey: the user-default key of a data kind's last-sync time; none for userMedication,
// sivaro and ppwData.
#pragma once

#include <optional>
#include <string>

#include "base/VitalDataCategory.h"

namespace vantaline {

std::optional<std::string> lastSyncKey(VitalDataCategory category);

}  // namespace vantaline
