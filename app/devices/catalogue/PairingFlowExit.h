// Leaving a pairing flow for the dashboard: "isPairFlowToDashboard" set and saved, the tabs'
// availability refreshed and the dashboard made the root.
#pragma once

namespace vantaline {

void leavePairingFlowForDashboard();

}  // namespace vantaline
