#include "history/HistoryClasses.h"

#include "history/GraphToolTips.h"
#include "history/HistoryAddNotesViewController.h"
#include "history/HistoryEmptyStateViews.h"
#include "history/HistoryViewController.h"
#include "platform/ui/ClassRegistry.h"

namespace vantaline {

namespace historyclasses {

// A collection view class of the nibs: a flow layout made by `layout`.
void addCollectionView(
    const std::string& name,
    std::function<std::shared_ptr<platform::ui::CollectionViewLayout>()> layout) {
  platform::ui::ClassRegistry::shared().add(
      name, typeid(platform::ui::CollectionView),
      [layout] {
        return std::static_pointer_cast<platform::Object>(
            std::make_shared<platform::ui::CollectionView>(platform::ui::Rect(), layout()));
      },
      [](const platform::Object& object) {
        return dynamic_cast<const platform::ui::CollectionView*>(&object) != nullptr;
      });
}

}  // namespace historyclasses

void registerHistoryClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<HistoryViewController>("HistoryViewController");
  registry.registerClass<HistoryOptionCollectionCell>("HistoryOptionCollectionCell");
  registry.registerClass<HistoryAddNotesViewController>("HistoryAddNotesViewController");
  registry.registerClass<NoReadingsView>("NoReadingsView");
  registry.registerClass<DiscardHeaderView>("DiscardHeaderView");
  registry.registerClass<DailyReadingsColectionCell>("DailyReadingsColectionCell");
  registry.registerClass<HistoryDailyReadingsTableViewCell>("HistoryDailyReadingsTableViewCell");
  registry.registerClass<ExtendedGraphToolTipView>("ExtendedGraphToolTipView");
  registry.registerClass<CompressedGraphToolTipView>("CompressedGraphToolTipView");
  registry.registerClass<GraphDateLabel>("GraphDateLabel");
  historyclasses::addCollectionView("HistoryOptionsCollectionView", [] {
    return std::make_shared<platform::ui::CollectionViewFlowLayout>();
  });
  historyclasses::addCollectionView("DailyReadingsCollectionView", [] {
    auto flow = std::make_shared<platform::ui::CollectionViewFlowLayout>();
    flow->scrollDirection = platform::ui::ScrollDirection::horizontal;
    flow->itemSize = {30, 30};
    flow->minimumInteritemSpacing = 6;
    flow->minimumLineSpacing = 6;
    return flow;
  });
}

}  // namespace vantaline
