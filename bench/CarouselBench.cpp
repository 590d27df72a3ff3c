// The carousel's work on one scroll step: the attributes of a 50-item carousel for the visible
// rectangle after the content offset moved, with the side-item effect on each (microseconds per
// step; the layout is set up once outside the timing).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/ui/CollectionView.h"
#include "ui/CarouselFlowLayout.h"

namespace carousel_bench {

namespace {

class BenchCarouselItems : public platform::ui::CollectionViewDataSource {
 public:
  int numberOfItemsInSection(platform::ui::CollectionView&, int) override { return 50; }
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView&,
      platform::ui::IndexPath) override {
    return std::make_shared<platform::ui::CollectionViewCell>();
  }
};

void BM_CarouselScrollStep(benchmark::State& state) {
  auto layout = std::make_shared<vantaline::CarouselFlowLayout>("WelcomeViewController");
  layout->scrollDirection = platform::ui::ScrollDirection::horizontal;
  layout->itemSize = {300, 500};
  auto view =
      std::make_shared<platform::ui::CollectionView>(platform::ui::Rect(0, 0, 375, 600), layout);
  auto items = std::make_shared<BenchCarouselItems>();
  view->setDataSource(items);
  layout->prepare();
  double x = 0;
  for (auto _ : state) {
    x = x > 50 * layout->pageLength() ? 0 : x + 7;
    view->setContentOffset({x, 0});
    layout->prepare();
    auto attributes = layout->layoutAttributesForElementsInRect(view->bounds());
    benchmark::DoNotOptimize(attributes.data());
  }
}
BENCHMARK(BM_CarouselScrollStep)
    ->Name("CarouselBench/BM_CarouselScrollStep")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace carousel_bench
