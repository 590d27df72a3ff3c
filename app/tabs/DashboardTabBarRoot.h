// dashboardTabBarRoot: the main tab bar when it is the root of the app delegate's window; nothing
// while another screen (sign-in, splash) is the root, or without the app's delegate or a window.
#pragma once

#include <memory>

namespace vantaline {

class DashboardTabBarViewController;

std::shared_ptr<DashboardTabBarViewController> dashboardTabBarRoot();

}  // namespace vantaline
