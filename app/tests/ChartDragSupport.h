// Paging a history graph back to its oldest end by dragging it, as a person does.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/charts/ChartViewBase.h"
#include "platform/ui/AppHarness.h"
#include "tests/AppTestSupport.h"

namespace apptest {

// Drags the chart to the right, towards older readings, three of its widths at a time, until a
// drag neither moves it nor (where `loaded` counts what its screen holds) loads more. After each
// drag the app settles, for `seconds` of the clock when above 0. Fails after `limit` drags.
inline ::testing::AssertionResult dragChartToItsOldestEnd(
    platform::ui::AppHarness& app,
    const std::shared_ptr<platform::charts::ChartViewBase>& chart,
    int limit,
    double seconds = 0,
    const std::function<size_t()>& loaded = {}) {
  for (int i = 0; i < limit; ++i) {
    const auto content = chart->viewPortHandler()->contentRect();
    const size_t before = loaded ? loaded() : 0;
    const double lowest = chart->lowestVisibleX();
    auto dragged =
        app.drag(chart, {content.minX() + 10, content.midY()}, {content.width() * 3, 0}, 3);
    if (!dragged)
      return ::testing::AssertionFailure() << dragged.error().description();
    if (seconds > 0)
      settleRunLoop(app, seconds);
    else
      app.settle();
    if ((loaded ? loaded() : 0) == before && chart->lowestVisibleX() >= lowest)
      return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the graph kept moving or loading";
}

}  // namespace apptest
