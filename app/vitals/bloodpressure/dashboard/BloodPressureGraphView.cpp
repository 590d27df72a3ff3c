#include "vitals/bloodpressure/dashboard/BloodPressureGraphView.h"

#include <algorithm>

#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/history/BloodPressureAxisLabelFormatters.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureGraphSupport.h"

namespace vantaline {

namespace {

constexpr double kButtonRow = 28;

}  // namespace

std::shared_ptr<BloodPressureGraphView> BloodPressureGraphView::create(platform::ui::Rect frame) {
  return std::make_shared<BloodPressureGraphView>(frame);
}

BloodPressureGraphView::BloodPressureGraphView(platform::ui::Rect frame) : View(frame) {
  const auto bounds = this->bounds();
  const platform::ui::Rect chartFrame(0, kButtonRow, bounds.width(),
                                      std::max(0.0, bounds.height() - kButtonRow));
  chartView = std::make_shared<platform::charts::LineChartView>(chartFrame);
  chartView->clearValues();
  chartView->chartDescription.enabled = false;
  chartView->legend().enabled = false;
  chartView->setScaleEnabled(false);
  chartView->noDataText = "";
  noReadingsView = NoReadingsView::create(chartFrame);
  noReadingsView->setHidden(true);
  expandButton =
      std::make_shared<platform::ui::Button>(platform::ui::Rect(bounds.width() - 34, 0, 24, 24));
  expandButton->setImage(platform::ui::imageNamed("HistoryExpand"));
  addSubview(chartView);
  addSubview(noReadingsView);
  addSubview(expandButton);
}

bool BloodPressureGraphView::showsUserGoals() const {
  for (auto view = std::const_pointer_cast<View>(shared_from_this()); view;
       view = view->superview())
    if (auto controller = view->owningViewController())
      return showGoalsSelectedByUser &&
             (controller->className() == "HistoryBPViewController" ||
              controller->storyboardIdentifier() == "HistoryBPViewController");
  return false;
}

void BloodPressureGraphView::reloadChart() {
  auto* model = bloodPressureViewModel.get();
  if (!model)
    return;
  const bool pulse = graphViewType == GraphType::pulse;
  std::vector<std::shared_ptr<platform::charts::LineDataSet>> sets;
  const auto types = pulse
                         ? std::vector<DataSetType>{DataSetType::pulse}
                         : std::vector<DataSetType>{DataSetType::systolic, DataSetType::diastolic};
  for (const DataSetType type : types) {
    auto set = std::make_shared<platform::charts::LineDataSet>(
        model->chartEntries(type), type == DataSetType::systolic    ? "DataSet Systolic"
                                   : type == DataSetType::diastolic ? "DataSet Diastolic"
                                                                    : "DataSet Pulse");
    set->setColor(platform::graphics::Color::black());
    set->lineWidth = 2;
    set->circleRadius = 5;
    set->drawCircleHoleEnabled = false;
    set->circleColors =
        pulse ? std::vector<platform::graphics::Color>{platform::graphics::Color::black()}
              : model->readingColors();
    set->drawValuesEnabled = false;
    sets.push_back(set);
  }
  chartView->setData(std::make_shared<platform::charts::LineData>(std::move(sets)));
  auto& axis = *chartView->leftAxis();
  chartView->rightAxis()->enabled = false;
  axis.drawGridLinesEnabled = false;
  axis.labelFont = WQFonts::latoRegular(11);
  axis.labelTextColor = colorFromHexString("#0A1F44", 1);
  axis.setAxisMinimum(std::max(0.0, model->minimumValue(pulse) - 20));
  axis.setAxisMaximum(model->maximumValue(pulse) + 20);
  axis.setAxisMaxLabels(static_cast<int>(axis.axisMaximum()));
  axis.setLabelCount(static_cast<int>(axis.axisMaximum()));
  if (pulse) {
    axis.setValueFormatter(std::make_shared<PulseYAxisLabelFormatter>());
    axis.setLabelCount(6);
  } else if (showsUserGoals()) {
    auto formatter = std::make_shared<BloodPressureHistoryYAxisLabelFormatterForGoals>();
    if (const auto goal = bpgraph::readBloodPressureGoal()) {
      formatter->systolicGoal = static_cast<double>(goal->systolic);
      formatter->diastolicGoal = static_cast<double>(goal->diastolic);
    }
    axis.setValueFormatter(formatter);
  } else {
    auto formatter = std::make_shared<BloodPressureYAxisLabelFormatter>();
    formatter->systolicAverage = model->averageSys;
    formatter->diastolicAverage = model->averageDia;
    axis.setValueFormatter(formatter);
  }
  auto& xAxis = *chartView->xAxis();
  xAxis.labelPosition = platform::charts::XAxisLabelPosition::bottom;
  xAxis.drawGridLinesEnabled = false;
  xAxis.setGranularity(1);
  auto xFormatter = std::make_shared<BloodPressureAxisLabelFormatter>(
      std::weak_ptr<platform::charts::ChartViewBase>(chartView));
  xFormatter->dataSource = model->readings;
  xFormatter->valueFormat = model->xValueFormat();
  xAxis.setValueFormatter(xFormatter);
  chartView->setVisibleXRangeMaximum(
      static_cast<double>(std::max<int64_t>(1, model->visibleEntryCount())));
}

void BloodPressureGraphView::updateNoReadingsView() {
  auto* model = bloodPressureViewModel.get();
  if (!model)
    return;
  expandButton->setHidden(!model->latestReading);
  const bool empty = model->readings.empty();
  noReadingsView->setHidden(!empty);
  chartView->setHidden(empty);
  if (empty) {
    noReadingsView->setReadingDate(model->readingStartDate);
    noReadingsView->setType(model->latestReading ? NoReadingViewType::noReadings
                                                 : NoReadingViewType::welcome);
    noReadingsView->applyType();
  }
}

void BloodPressureGraphView::layoutSubviews() {
  View::layoutSubviews();
  const auto bounds = this->bounds();
  const platform::ui::Rect chartFrame(0, kButtonRow, bounds.width(),
                                      std::max(0.0, bounds.height() - kButtonRow));
  chartView->setFrame(chartFrame);
  noReadingsView->setFrame(chartFrame);
  expandButton->setFrame(platform::ui::Rect(bounds.width() - 34, 0, 24, 24));
}

}  // namespace vantaline
