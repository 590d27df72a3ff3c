// The theme walk: registering the themed views of a 2,000-view tree for "themeChange" and
// delivering one post to them (microseconds per iteration; the registrations are removed again
// outside the timing).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "screen/ThemeUtility.h"
#include "ui/ThemeObservers.h"

namespace theme_bench {

namespace {

class BenchThemedLabel : public platform::ui::Label, public vantaline::ThemeChangeObserver {
 public:
  int themed = 0;
  void themeChangeAction() override { ++themed; }
};

// 2,000 views: 40 sections of 49 views, every other one a themed label, three levels deep.
std::shared_ptr<platform::ui::View> benchTree() {
  auto root = std::make_shared<platform::ui::View>();
  size_t count = 1;
  while (count < 2000) {
    auto section = std::make_shared<platform::ui::View>();
    root->addSubview(section);
    ++count;
    for (int i = 0; i < 48 && count < 2000; ++i, ++count) {
      std::shared_ptr<platform::ui::View> child;
      if (i % 2 == 0)
        child = std::make_shared<BenchThemedLabel>();
      else
        child = std::make_shared<platform::ui::View>();
      section->addSubview(child);
    }
  }
  return root;
}

void BM_AddThemeObserversAndPost(benchmark::State& state) {
  platform::ui::ClassRegistry::shared().registerClass<BenchThemedLabel>("DefaultLabel");
  auto root = benchTree();
  auto& center = platform::NotificationCenter::defaultCenter();
  for (auto _ : state) {
    vantaline::ThemeUtility::addThemeObservers(root);
    center.post(vantaline::notificationname::themeChange());
    state.PauseTiming();
    vantaline::ThemeUtility::removeThemeObservers(root);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddThemeObserversAndPost)
    ->Name("ThemeBench/BM_AddThemeObserversAndPost")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace theme_bench
