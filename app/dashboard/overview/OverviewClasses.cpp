// The overview's classes by the names its nibs give them.
#include "dashboard/overview/Overview.h"
#include "dashboard/overview/OverviewCards.h"
#include "dashboard/overview/OverviewDashboardBaseView.h"
#include "dashboard/overview/OverviewRepositionMeasurementsView.h"
#include "dashboard/overview/SnapshotDetailCells.h"
#include "dashboard/overview/SnapshotSectionTitleCell.h"
#include "dashboard/overview/SnapshotView.h"
#include "platform/ui/ClassRegistry.h"
#include "ui/ThemedLabels.h"

namespace vantaline {

// Names given here must match the class names in the nibs, and for the cards also the identifiers
// configuredCell dequeues with. Most types need just a name; those that must be made with a frame,
// a layout or their own create() go through add(), which takes a factory and a type check.
void registerOverviewClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<OverviewBpCollectionCell>("OverviewBpCollectionCell");
  registry.registerClass<OverviewActivityCollectionCell>("OverviewActivityCollectionCell");
  registry.registerClass<OverviewSleepCollectionCell>("OverviewSleepCollectionCell");
  registry.registerClass<OverviewWeightWithBodyCompositionCell>(
      "OverviewWeightWithBodyCompositionCell");
  registry.registerClass<OverviewMuscleFatCollectionCell>("OverviewMuscleFatCollectionCell");
  registry.registerClass<OverviewWeightBMICollectionCell>("OverviewWeightBMICollectionCell");
  registry.registerClass<OverviewSleepWithBodyCompositionCell>(
      "OverviewSleepWithBodyCompositionCell");
  registry.registerClass<OverviewWeightWithoutMuscleBodyCompositionCell>(
      "OverviewWeightWithoutMuscleBodyCompositionCell");
  registry.registerClass<OverviewWeightCollectionCell>("OverviewWeightCollectionCell");
  // Not a card: the blood pressure nib uses this label for its systolic and diastolic outlets.
  registry.registerClass<SystolicDiastolicLabel>("SystolicDiastolicLabel");
  // The cards' nibs name the themed label; screens registered without the shared views still
  // get their overview.
  if (!registry.contains("DefaultLabel"))
    registry.registerClass<DefaultLabel>("DefaultLabel");
  registry.registerClass<Overview>("Overview");
  // No C++ class has this name. It stands for an ordinary CollectionView made with an
  // OverviewFlowLayout, which is why it needs its own factory.
  registry.add(
      "OverviewCollectionView", typeid(platform::ui::CollectionView),
      [] {
        return std::static_pointer_cast<platform::Object>(
            std::make_shared<platform::ui::CollectionView>(platform::ui::Rect(),
                                                           std::make_shared<OverviewFlowLayout>()));
      },
      [](const platform::Object& object) {
        // Accepts any CollectionView, because the layout that sets this one apart is not visible
        // in its type.
        return dynamic_cast<const platform::ui::CollectionView*>(&object) != nullptr;
      });
  registry.registerClass<SnapshotSectionTitleCell>("SnapshotSectionTitleCell");
  registry.registerClass<SnapshotDisableCell>("SnapshotDisableCell");
  registry.registerClass<BloodPressureDetailCell>("BloodPressureDetailCell");
  registry.registerClass<ActivityDetailCell>("ActivityDetailCell");
  registry.registerClass<MedicationDetailCell>("MedicationDetailCell");
  // The EKG cells have their own registration function, which receives this same registry.
  registerEKGCellClasses(registry);
  registry.registerClass<MuscleAndFatDetailCell>("MuscleAndFatDetailCell");
  // OverviewDashboardBaseView::setUp asks for this name when the layout is EXTENDED. If the entry
  // were missing or renamed, the dashboard would keep its empty placeholder view.
  registry.add(
      "SnapshotView", typeid(SnapshotView),
      [] {
        // The frame is only a starting size; when the dashboard hosts the snapshot, its
        // constraints determine the final one.
        return std::static_pointer_cast<platform::Object>(
            SnapshotView::create(platform::ui::Rect(0, 0, 375, 600)));
      },
      [](const platform::Object& object) {
        return dynamic_cast<const SnapshotView*>(&object) != nullptr;
      });
  registry.add(
      "OverviewRepositionMeasurementsView", typeid(OverviewRepositionMeasurementsView),
      [] {
        return std::static_pointer_cast<platform::Object>(
            OverviewRepositionMeasurementsView::create(platform::ui::Rect(0, 0, 375, 80)));
      },
      [](const platform::Object& object) {
        return dynamic_cast<const OverviewRepositionMeasurementsView*>(&object) != nullptr;
      });
  registry.add(
      "OverviewDashboardBaseView", typeid(OverviewDashboardBaseView),
      [] {
        // Goes through create() so that the hosted view is already installed. The factory runs
        // when an instance is requested, not during registration, so the region's layout is read
        // at that later moment.
        return std::static_pointer_cast<platform::Object>(
            OverviewDashboardBaseView::create(platform::ui::Rect(0, 0, 375, 400)));
      },
      [](const platform::Object& object) {
        return dynamic_cast<const OverviewDashboardBaseView*>(&object) != nullptr;
      });
}

}  // namespace vantaline
