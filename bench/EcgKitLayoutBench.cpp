// The ECG kit's layout toolkit: a mapping of ten views built and applied, a linear run of ten
// views, and one layout pass of the outlined text field.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ui/PRJLinearLayout.h"
#include "ui/PRJMapping.h"
#include "ui/ZQTextField.h"

namespace ecg_kit_layout_bench {

using namespace ritmova;

namespace {

// Measures the layout toolkit on views whose size never depends on the space offered, so the cost
// of measuring content stays negligible. The two mapping benchmarks share a helper that makes ten
// such views, and create a new mapping in each pass, so that creation is part of their time. The
// text field is created once and laid out again in each pass.
class FixedView : public platform::ui::View {
 public:
  Size sizeThatFits(Size) const override { return {40, 20}; }
};

std::vector<std::shared_ptr<platform::ui::View>> tenViews() {
  std::vector<std::shared_ptr<platform::ui::View>> views;
  for (int i = 0; i < 10; ++i)
    views.push_back(std::make_shared<FixedView>());
  return views;
}

void BM_MappingOfTenViews(benchmark::State& state) {
  auto views = tenViews();
  for (auto _ : state) {
    auto mapping = PRJMapping::mappingWithBounds(Rect(0, 0, 375, 667));
    // View i sits at y = 10 + 30 * i, so the last one spans 280 to 304.3 and stays inside the 667
    // high bounds.
    for (size_t i = 0; i < views.size(); ++i)
      (*mapping)[views[i]].setFrame(Rect(10, 10 + 30.0 * double(i), 355, 24.3));
    mapping->apply();
    benchmark::DoNotOptimize(mapping->convexHull());
  }
}
BENCHMARK(BM_MappingOfTenViews)
    ->Name("EcgKitLayoutBench/BM_MappingOfTenViews")
    ->Unit(benchmark::kMicrosecond);

void BM_LinearRunOfTenViews(benchmark::State& state) {
  auto views = tenViews();
  // Twenty elements, as a "-" follows each view, the last one included. The run is built once and
  // reused by all passes.
  std::vector<PRJElement> run;
  for (auto& v : views) {
    run.emplace_back(v);
    run.emplace_back("-");
  }
  for (auto _ : state) {
    auto mapping = PRJMapping::mappingWithBounds(Rect(0, 0, 375, 667));
    // The mapping is filled but not applied here, unlike in BM_MappingOfTenViews, so the time
    // covers working out the layout and not setting it on the views.
    auto r = PRJLinearLayout::layoutElements(run, mapping.get(), *mapping->bounds(),
                                             PRJLayoutDirectionVertical, PRJLayoutJustifyCenter);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_LinearRunOfTenViews)
    ->Name("EcgKitLayoutBench/BM_LinearRunOfTenViews")
    ->Unit(benchmark::kMicrosecond);

void BM_TextFieldLayout(benchmark::State& state) {
  auto field = ZQTextField::create(Rect(0, 0, 300, 40));
  field->setPlaceholder("Name");
  field->setText("Ada");
  for (auto _ : state) {
    // Requests a fresh layout in each pass; without it layoutIfNeeded would find nothing pending
    // after the first.
    field->setNeedsLayout();
    field->layoutIfNeeded();
    benchmark::DoNotOptimize(field->hintLabel()->frame());
  }
}
BENCHMARK(BM_TextFieldLayout)
    ->Name("EcgKitLayoutBench/BM_TextFieldLayout")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace ecg_kit_layout_bench
