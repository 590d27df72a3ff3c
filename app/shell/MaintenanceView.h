// MaintenanceView: the full-screen page laid over the whole app while the service is under
// maintenance. It shows the selected region's maintenance page in a CustomWebView pinned to its
// edges (fresh from the network, a tapped link leaves the notice as it is, its text cannot be
// selected; nothing loads when the region gives no usable address; the cover stays all the same),
// and one second after it is made it takes down every pop-up and banner. Nothing removes it: it
// lasts until the app ends. Main thread only.
#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace vantaline {

class CustomWebView;

class MaintenanceView : public platform::ui::View {
 public:
  // Makes the view with the frame and loads the page.
  static std::shared_ptr<MaintenanceView> create(platform::ui::Rect frame);

  std::shared_ptr<CustomWebView> wkWebView;

  void loadMaintenancePage();
};

}  // namespace vantaline
