// The onboarding that a user who comes from another app is shown: the migrated user's kind and
// the kind of a US user.
#pragma once

namespace vantaline {

enum class MigratedUserType { noOnboarding, combinedMonitor, ekgData };
enum class MigratedUSUserType { noOnboarding, sixLeadData };

}  // namespace vantaline
