// TDUserType: the ECG situation of the signed-in user, which the migrated-user welcome and the
// auto-login branch on and the app-version update takes.
#pragma once

namespace vantaline {

enum class TDUserType {
  // A combined blood-pressure and ECG monitor is paired.
  tdUserWithVelmoDuetra = 0,
  // ECG data, no combined monitor.
  tdUserWithEKGDataWithoutVelmoDuetra = 1,
  // ECG data, no combined monitor, an account of the older app or the partner ECG app.
  migratedWithEKGNoDuetra = 2,
  // Neither.
  tdUserWithoutVelmoDuetraWithoutEKGData = 3,
};

}  // namespace vantaline
