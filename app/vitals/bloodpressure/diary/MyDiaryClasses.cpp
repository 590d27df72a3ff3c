/*
 * Ties class names given as text to C++ types, so that the registry can build the diary's screens
 * and views by name; a plain class needs its name alone, while the collection view brings its own
 * factory and type check.
 */
#include "vitals/bloodpressure/diary/MyDiaryClasses.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/CollectionView.h"
#include "vitals/bloodpressure/diary/BPSymptomsView.h"
#include "vitals/bloodpressure/diary/CustomAccessoryView.h"
#include "vitals/bloodpressure/diary/MyDiaryViewController.h"
#include "vitals/bloodpressure/diary/SymptomCollectionViewCell.h"

namespace vantaline {

void registerMyDiaryClasses(platform::ui::ClassRegistry& registry) {
  registry.registerClass<MyDiaryViewController>("MyDiaryViewController");
  registry.registerClass<SymptomCollectionViewCell>("SymptomCollectionViewCell");
  registry.registerClass<BPSymptomsView>("BPSymptomsView");
  registry.registerClass<CustomAccessoryView>("CustomAccessoryView");
  // The chip grid: one-point gaps, so that three chips of (width - 4) / 3 fill a row.
  registry.add(
      "BPSymptomsCollectionView", typeid(platform::ui::CollectionView),
      [] {
        // The factory makes a fresh layout on each call, so no two grids share spacing settings,
        // and the view starts with an empty frame.
        auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
        layout->minimumInteritemSpacing = 1;
        layout->minimumLineSpacing = 1;
        return std::static_pointer_cast<platform::Object>(
            std::make_shared<platform::ui::CollectionView>(platform::ui::Rect(), layout));
      },
      [](const platform::Object& object) {
        // The cast also accepts classes derived from CollectionView, which a comparison of type
        // ids would refuse.
        return dynamic_cast<const platform::ui::CollectionView*>(&object) != nullptr;
      });
}

}  // namespace vantaline
