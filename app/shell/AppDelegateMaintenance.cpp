#include "shell/AppDelegate.h"

namespace vantaline {

// The maintenance page is laid by the server-settings code; until it is linked in, the
// notification is only received.
void AppDelegate::openMaintenancePageWithNotification(const platform::Notification& /*n*/) {}

}  // namespace vantaline
