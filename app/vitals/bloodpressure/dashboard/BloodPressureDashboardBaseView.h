// BloodPressureDashboardBaseView: the blood-pressure tile as the dashboard holds it. When it is
// made it chooses its variant once from the selected region's display settings: the tile with a
// symptoms page when the region offers symptoms; else by the blood-pressure tile layout, the
// latest-reading view (EXTENDED), the day graph with its readings panel (STANDARD, also for a
// region without a dashboard section) or nothing (COMPRESSED: the tile stays an empty view). It
// pins the variant to its edges and afterwards only forwards the dashboard's calls to it: the
// delegate hand-over, reloads, the segment spacing and the symptom upload. A later region change
// does not replace the variant. Made only as the dashboard's archive makes it (create()); main
// thread.
#pragma once

#include <memory>

#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class BPDashboardLatestReadingView;
class RegionAppDisplaySettingsConfiguration;

enum class BloodPressureTileVariant { symptoms, latestReading, standard, none };

class BloodPressureDashboardBaseView : public platform::ui::View {
 public:
  static constexpr const char* standardScreenName = "BP_DASHBOARD_SCREEN";

  // The tile as the dashboard's archive makes it: the variant chosen, pinned and spaced.
  static std::shared_ptr<BloodPressureDashboardBaseView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 500));
  explicit BloodPressureDashboardBaseView(platform::ui::Rect frame);

  // The variant a region's display settings ask for.
  static BloodPressureTileVariant variantFor(
      const RegionAppDisplaySettingsConfiguration& configuration);

  // The variant shown; an empty view until the set-up replaces it (and for COMPRESSED).
  std::shared_ptr<platform::ui::View> bpView;

  // Hands the dashboard to the variant as the delegates it adopts; none changes nothing.
  virtual void setDashboardDelegate(const std::shared_ptr<platform::ui::ViewController>& screen);
  virtual void reloadView(bool isUpdate);
  // Only the symptoms variant: its segmented control's side spaces, then its layout.
  virtual void updateSegmentSpacing();
  virtual void setUpView();
  // Only the symptoms variant: the symptoms it reports as changed go up with POST.
  virtual void uploadChangedSymptoms();
  // Leading, trailing, bottom and top of bpView equal to this view's.
  virtual void pinVariantView();

  BloodPressureTileVariant variant() const { return variant_; }
  // The latest-reading view the variant shows: the EXTENDED tile itself or the symptoms
  // variant's latest-reading page; none for the other variants.
  std::shared_ptr<BPDashboardLatestReadingView> latestReadingView() const;

 private:
  BloodPressureTileVariant variant_ = BloodPressureTileVariant::none;
};

}  // namespace vantaline
