/*
 * Ties names to classes in the shared registry, so this has to run before a scene or nib that uses
 * them is loaded.
 */
#include "ecg/symptoms/EKGSymptomsClasses.h"

#include "ecg/symptoms/EKGOptionsCollectionViewCell.h"
#include "platform/ui/ClassRegistry.h"

namespace vantaline {

void registerEKGSymptomsClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<EKGOptionsCollectionViewCell>("EKGOptionsCollectionViewCell");
  // A plain CollectionView with a preset layout needs its own factory; the dynamic_cast test also
  // accepts subclasses of CollectionView.
  registry.add(
      "EKGOptionsCollectionView", typeid(platform::ui::CollectionView),
      [] {
        auto flow = std::make_shared<platform::ui::CollectionViewFlowLayout>();
        flow->minimumInteritemSpacing = 10;
        flow->minimumLineSpacing = 0;
        return std::static_pointer_cast<platform::Object>(
            std::make_shared<platform::ui::CollectionView>(platform::ui::Rect(), flow));
      },
      [](const platform::Object& object) {
        return dynamic_cast<const platform::ui::CollectionView*>(&object) != nullptr;
      });
}

}  // namespace vantaline
