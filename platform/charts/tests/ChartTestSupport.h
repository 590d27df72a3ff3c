// Helpers for the chart tests: series of entries, a chart shown in an AppHarness window, pixels
// of a rendered chart.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/charts/BarChartView.h"
#include "platform/charts/LineChartView.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ViewController.h"

namespace charttest {

using namespace platform::charts;
using platform::graphics::Color;
using platform::graphics::Image;
using platform::graphics::Pixel;
using platform::graphics::Point;
using platform::graphics::Rect;

// Entries at x = 0, 1, ... count - 1 with y = f(x).
template <class E = ChartEntry, class F>
std::vector<EntryPtr> series(size_t count, F f) {
  std::vector<EntryPtr> out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i)
    out.push_back(std::make_shared<E>(double(i), f(double(i))));
  return out;
}

// A chart as the only view of the harness's screen, at the frame given.
template <class Chart>
std::shared_ptr<Chart> showChart(platform::ui::AppHarness& harness, Rect frame) {
  auto screen = std::make_shared<platform::ui::ViewController>();
  auto chart = std::make_shared<Chart>(frame);
  screen->view()->addSubview(chart);
  harness.show(screen);
  harness.settle();
  return chart;
}

// The chart rendered at `scale` pixels per point.
Image render(platform::ui::View& view, double scale = 1);
// Writes the picture beside the test program (charts-<name>.png) for a person to look at.
void keepPicture(const Image& image, const std::string& name);

bool near(const Pixel& p, const Color& c, int tolerance = 40);
// The first pixel of the colour in column x between rows y0 and y1, or nullopt.
std::optional<int> findInColumn(const Image& image, int x, int y0, int y1, const Color& c);

}  // namespace charttest
