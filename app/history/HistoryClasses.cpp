#include "history/HistoryClasses.h"

#include "history/HistoryViewController.h"
#include "platform/ui/ClassRegistry.h"

namespace vantaline {

void registerHistoryClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<HistoryViewController>("HistoryViewController");
  registry.registerClass<HistoryOptionCollectionCell>("HistoryOptionCollectionCell");
  registry.add(
      "HistoryOptionsCollectionView", typeid(platform::ui::CollectionView),
      [] {
        return std::static_pointer_cast<platform::Object>(
            std::make_shared<platform::ui::CollectionView>(
                platform::ui::Rect(), std::make_shared<platform::ui::CollectionViewFlowLayout>()));
      },
      [](const platform::Object& object) {
        return dynamic_cast<const platform::ui::CollectionView*>(&object) != nullptr;
      });
}

}  // namespace vantaline
