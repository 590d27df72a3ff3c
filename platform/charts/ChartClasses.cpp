/*
 * Makes the line and bar chart views known to a class registry, each under its own class name.
 */
#include "platform/charts/BarChartView.h"
#include "platform/charts/LineChartView.h"
#include "platform/ui/ClassRegistry.h"

namespace platform::charts {

void ChartViewBase::registerClasses(ui::ClassRegistry& registry) {
  registry.registerClass<LineChartView>("LineChartView");
  registry.registerClass<BarChartView>("BarChartView");
}

}  // namespace platform::charts
