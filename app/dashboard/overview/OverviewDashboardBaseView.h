// OverviewDashboardBaseView: the dashboard's overview area. When it is made it picks, once, what
// it hosts from the region's overview layout: the card collection (Overview) for STANDARD, the
// daily snapshot (the class "SnapshotView", when the app has one) for EXTENDED, nothing for
// COMPRESSED; the hosted view fills it. The delegate and
// reloads are handed to the hosted view when it is of the kind the layout names at that moment:
// the card collection reloads at once, the snapshot through its debouncer. Main thread.
#pragma once

#include <memory>

#include "platform/ui/View.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"

namespace vantaline {

class OverviewDelegate;

class OverviewDashboardBaseView : public platform::ui::View {
 public:
  OverviewDashboardBaseView();
  // Made and set up (the hosted view installed).
  static std::shared_ptr<OverviewDashboardBaseView> create(platform::ui::Rect frame);
  void setUp();

  // The `overview` layout of the selected region's dashboard (STANDARD without one).
  static FeatureType overviewFeatureType();

  bool isMeasurementReposition = false;
  std::shared_ptr<platform::ui::View> overviewView;

  // Hands the delegate to a hosted card collection while the layout is STANDARD, and to a hosted
  // snapshot (when it also is a SnapshotDelegate) while the layout is EXTENDED.
  void setDelegate(const std::shared_ptr<OverviewDelegate>& delegate);
  void reloadView(bool isUpdate);
  // The snapshot reloads its medication section (nothing for another hosted view).
  void reloadViewMedication();
};

}  // namespace vantaline
