// Chart costs on long series, as the history graphs use them: 24 positions of a long series in
// a 390 x 200 chart. Series of 900, 9,000 and 90,000 entries (two line sets with an icon on every
// entry; one bar set) show that a frame, a drag step and a touch cost the same however long the
// series is; setting the data grows with it. Times are reported in microseconds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/charts/BarChartView.h"
#include "platform/charts/LineChartView.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/ui/GestureRecognizer.h"

namespace chart_bench {

using namespace platform::charts;
using platform::graphics::BitmapContext;
using platform::graphics::Color;
using platform::graphics::Image;
using platform::graphics::Rect;

namespace {

// A small opaque square for the line entries, so that line frames include the cost of drawing
// pictures.
Image icon() {
  Image image(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      image.setPixel(x, y, {220, 40, 40, 255});
  return image;
}

// Entries sit at x = 0, 1, 2 and so on, with y swinging 20 either side of base: 130 gives 110 to
// 150 and 80 gives 60 to 100, inside the fixed 0 to 200 axis of pagedChart. The picture is
// dereferenced for line entries, so it must not be null there; with bars set it is not touched and
// null is fine.
std::vector<EntryPtr> entries(size_t count, double base, bool bars, const Image* picture) {
  std::vector<EntryPtr> out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    double y = base + 20 * std::sin(double(i) / 5);
    if (bars)
      out.push_back(std::make_shared<BarEntry>(double(i), y));
    else
      out.push_back(std::make_shared<ChartEntry>(double(i), y, *picture));
  }
  return out;
}

std::shared_ptr<ChartData> lineData(size_t count) {
  static const Image picture = icon();
  auto systolic = std::make_shared<LineDataSet>(entries(count, 130, false, &picture), "sys");
  auto diastolic = std::make_shared<LineDataSet>(entries(count, 80, false, &picture), "dia");
  // The braced list copies the two pointers, not the sets, so these settings land on the same
  // objects that go into LineData below.
  for (auto& set : {systolic, diastolic}) {
    set->mode = LineMode::horizontalBezier;
    set->lineWidth = 3;
    set->drawCirclesEnabled = false;
    set->drawValuesEnabled = false;
  }
  return std::make_shared<LineData>(std::vector{systolic, diastolic});
}

std::shared_ptr<ChartData> barData(size_t count) {
  auto set = std::make_shared<BarDataSet>(entries(count, 100, true, nullptr), "steps");
  set->drawValuesEnabled = false;
  return std::make_shared<BarData>(std::vector{set});
}

// Both chart types get the same frame, axes and page, so their times can be compared. The fixed
// left axis keeps the vertical scale the same for all series lengths.
template <class Chart>
std::shared_ptr<Chart> pagedChart(std::shared_ptr<ChartData> data) {
  auto chart = std::make_shared<Chart>(Rect(0, 0, 390, 200));
  chart->awakeFromNib();
  chart->setBackgroundColor(Color::whiteColor());
  chart->xAxis()->labelPosition = XAxisLabelPosition::bottom;
  chart->xAxis()->setGranularity(1);
  chart->leftAxis()->setAxisMinimum(0);
  chart->leftAxis()->setAxisMaximum(200);
  chart->rightAxis()->enabled = false;
  // The parameter is moved from here, so the last step reads the data back through the chart and
  // has to come after this one.
  chart->setData(std::move(data));
  // An equal minimum and maximum pin the zoom at 24 positions, whatever the length of the series.
  chart->setVisibleXRange(24, 24);
  // Starts in the middle, which leaves room to drag both ways: 900 entries end at x = 899, so the
  // view moves to 449.5.
  chart->moveViewToX(chart->data()->xMax() / 2);
  return chart;
}

std::shared_ptr<ChartData> dataFor(bool bars, size_t count) {
  return bars ? barData(count) : lineData(count);
}

// The same data object is set again on a chart that already holds it, so building the entries
// stays outside the timing.
template <class Chart>
void BM_SetData(benchmark::State& state) {
  bool bars = std::is_same_v<Chart, BarChartView>;
  auto data = dataFor(bars, size_t(state.range(0)));
  auto chart = pagedChart<Chart>(data);
  for (auto _ : state)
    chart->setData(data);
}

template <class Chart>
void BM_Frame(benchmark::State& state) {
  auto chart =
      pagedChart<Chart>(dataFor(std::is_same_v<Chart, BarChartView>, size_t(state.range(0))));
  auto context = *BitmapContext::create({390, 200});
  for (auto _ : state)
    chart->drawHierarchy(*context);
}

template <class Chart>
void BM_DragStepAndRedraw(benchmark::State& state) {
  auto chart =
      pagedChart<Chart>(dataFor(std::is_same_v<Chart, BarChartView>, size_t(state.range(0))));
  auto context = *BitmapContext::create({390, 200});
  std::shared_ptr<platform::ui::PanGestureRecognizer> pan;
  // The drag is driven through the chart's own pan recogniser, which has to be among its
  // recognisers; if there were several, the last one would be used.
  for (auto& g : chart->gestureRecognizers())
    if (auto p = std::dynamic_pointer_cast<platform::ui::PanGestureRecognizer>(g))
      pan = p;
  pan->setState(platform::ui::GestureRecognizerState::began);
  double step = 0, direction = -1;
  for (auto _ : state) {
    // Back and forth within the series, 10 points a step.
    step += 10 * direction;
    // The offset turns at -2010 and 2010. At 390 / 24, about 16 points a position, that is some
    // 124 positions from the middle, well short of the 449 on either side in the shortest series.
    if (std::abs(step) > 2000)
      direction = -direction;
    // The translation is the total since the drag began, not the last 10 points, so step
    // accumulates.
    pan->setTranslation({step, 0});
    pan->setState(platform::ui::GestureRecognizerState::changed);
    chart->drawHierarchy(*context);
  }
}

template <class Chart>
void BM_TouchHighlight(benchmark::State& state) {
  auto chart =
      pagedChart<Chart>(dataFor(std::is_same_v<Chart, BarChartView>, size_t(state.range(0))));
  auto c = chart->viewPortHandler()->contentRect();
  for (auto _ : state) {
    auto h = chart->highlightByTouchPoint({c.midX(), c.midY()});
    chart->highlightValue(h, false);
    benchmark::DoNotOptimize(h);
  }
}

// Registers fn for both chart types at three lengths, giving names such as
// ChartBench/BM_Frame<LineChartView>/900. The last line has no semicolon, because the place of use
// supplies it.
#define CHART_BENCH(fn)                           \
  BENCHMARK_TEMPLATE(fn, LineChartView)           \
      ->Name("ChartBench/" #fn "<LineChartView>") \
      ->Arg(900)                                  \
      ->Arg(9000)                                 \
      ->Arg(90000)                                \
      ->Unit(benchmark::kMicrosecond);            \
  BENCHMARK_TEMPLATE(fn, BarChartView)            \
      ->Name("ChartBench/" #fn "<BarChartView>")  \
      ->Arg(900)                                  \
      ->Arg(9000)                                 \
      ->Arg(90000)                                \
      ->Unit(benchmark::kMicrosecond)

CHART_BENCH(BM_SetData);
CHART_BENCH(BM_Frame);
CHART_BENCH(BM_DragStepAndRedraw);
CHART_BENCH(BM_TouchHighlight);
#undef CHART_BENCH

}  // namespace

}  // namespace chart_bench
