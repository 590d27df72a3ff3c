// ChartViewBase: a chart with an x axis and a left and a right y axis, the view the line and bar
// charts share. It owns the axes, the legend, the view port with a transformer per y axis, the
// highlights and the marker, and does what a person does with a chart:
//  - a tap highlights the nearest entry (within maxHighlightDistance points) and tells the
//    delegate; a tap on the highlighted entry, or far from any, clears it. The tap recogniser
//    lets touches through, so recognisers others add to the view still see the tap;
//  - a drag moves the content along x only, within the x axis's range, and tells the delegate
//    after each step that moved it (chartTranslated); with drag off nothing moves (a drag may
//    highlight instead when highlightPerDragEnabled);
//  - zoom, visible range limits, moveViewToX and the lowest and highest visible x drive paging.
// Each frame computes the axes' label values over the visible range, asks each formatter once per
// label, and draws only the entries inside the visible x range (lines keep one neighbour on each
// side), so a frame costs the same for a long series as for a short one. Data, values, icons and
// limit lines stay inside the content rectangle; axis labels and markers are drawn over it.
// When the view is resized the lowest visible x stays where it was. A chart that keeps its drawing
// (it was marked for display) is marked again whenever what it shows moves or changes through it:
// a drag or zoom, a move of the view, new data, highlights or marker.
// Used on the main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/charts/ChartAxis.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartMarker.h"
#include "platform/charts/Highlight.h"
#include "platform/charts/Legend.h"
#include "platform/charts/ViewPort.h"
#include "platform/charts/YAxisRenderer.h"
#include "platform/ui/View.h"

namespace platform::ui {
class GestureRecognizer;
class ClassRegistry;
}  // namespace platform::ui

namespace platform::charts {

class ChartViewBase;

class ChartViewDelegate {
 public:
  virtual ~ChartViewDelegate() = default;
  virtual void chartValueSelected(ChartViewBase& /*chart*/,
                                  const EntryPtr& /*entry*/,
                                  const Highlight& /*highlight*/) {}
  virtual void chartValueNothingSelected(ChartViewBase& /*chart*/) {}
  virtual void chartTranslated(ChartViewBase& /*chart*/, double /*dX*/, double /*dY*/) {}
  virtual void chartScaled(ChartViewBase& /*chart*/, double /*scaleX*/, double /*scaleY*/) {}
};

struct ChartDescription {
  bool enabled = true;
  std::string text;
  graphics::Font font = chartFont(8);
  graphics::Color textColor = graphics::Color::black();
  // Where the text's right end sits; absent: the content's bottom right corner.
  std::optional<Point> position;
};

// One x-axis label as the chart draws it: its text and where it stands, in the chart's points.
struct XAxisLabelFrame {
  std::string text;
  Rect frame;
};

class ChartViewBase : public ui::View {
 public:
  explicit ChartViewBase(Rect frame = {});
  ~ChartViewBase() override;

  void setDelegate(std::weak_ptr<ChartViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<ChartViewDelegate> delegate() const { return delegate_.lock(); }

  // Data.
  const std::shared_ptr<ChartData>& data() const { return data_; }
  // Clears the highlights and lays the chart out for the new data.
  void setData(std::shared_ptr<ChartData> data);
  // Empties the data's sets (the data object stays).
  void clearValues();
  // Removes the data: the chart shows its no-data text.
  void clear();
  // Reads the data's ranges again after entries or sets changed, and lays out.
  void notifyDataSetChanged();
  bool isEmpty() const { return !data_ || data_->entryCount() == 0; }

  // Appearance.
  bool drawGridBackgroundEnabled = false;
  graphics::Color gridBackgroundColor = graphics::Color::white(240 / 255.0);
  bool drawBordersEnabled = false;
  graphics::Color borderColor = graphics::Color::black();
  double borderLineWidth = 1;
  ChartDescription chartDescription;
  std::string noDataText = "No chart data available.";
  graphics::Font noDataFont = chartFont(12);
  graphics::Color noDataTextColor = graphics::Color::black();
  // Value texts are drawn while fewer entries than this (times the x scale) are in the data.
  int maxVisibleCount = 100;
  double minOffset = 10;
  // Lines and bars are cut at the content rectangle (the line charts' circles and icons are
  // drawn whole, for the entries whose centre is in it).
  bool clipDataToContentEnabled = true;
  // Value texts are cut at the content rectangle; off, the text of an entry near an edge shows
  // whole beside it.
  bool clipValuesToContentEnabled = false;
  double extraLeftOffset = 0, extraTopOffset = 0, extraRightOffset = 0, extraBottomOffset = 0;
  void setExtraOffsets(double left, double top, double right, double bottom);

  // Interaction.
  bool dragEnabled = true;
  bool pinchZoomEnabled = false;
  bool doubleTapToZoomEnabled = true;
  bool scaleXEnabled = true;
  bool scaleYEnabled = true;
  void setScaleEnabled(bool on) { scaleXEnabled = scaleYEnabled = on; }
  bool highlightPerTapEnabled = true;
  bool highlightPerDragEnabled = true;
  double maxHighlightDistance = 500;
  bool drawMarkers = true;
  const std::shared_ptr<ChartMarker>& marker() const { return marker_; }
  // Gives the marker this chart (weakly).
  void setMarker(std::shared_ptr<ChartMarker> marker);

  // Zoom: scales by the factors about a point of the view, within the scale limits.
  void zoom(double scaleX, double scaleY, double x, double y);
  // The smallest scales allowed (1 and above).
  void setScaleMinima(double scaleX, double scaleY);

  // Axes and their drawing.
  const std::shared_ptr<XAxis>& xAxis() const { return xAxis_; }
  const std::shared_ptr<YAxis>& leftAxis() const { return leftAxis_; }
  const std::shared_ptr<YAxis>& rightAxis() const { return rightAxis_; }
  const std::shared_ptr<YAxis>& axis(AxisDependency which) const {
    return which == AxisDependency::left ? leftAxis_ : rightAxis_;
  }
  Legend& legend() { return legend_; }
  const std::shared_ptr<ViewPort>& viewPortHandler() const { return viewPort_; }
  std::shared_ptr<Transformer> transformer(AxisDependency which) const {
    return which == AxisDependency::left ? leftTransformer_ : rightTransformer_;
  }
  const std::shared_ptr<YAxisRenderer>& leftYAxisRenderer() const { return leftRenderer_; }
  void setLeftYAxisRenderer(std::shared_ptr<YAxisRenderer> renderer);
  const std::shared_ptr<YAxisRenderer>& rightYAxisRenderer() const { return rightRenderer_; }
  void setRightYAxisRenderer(std::shared_ptr<YAxisRenderer> renderer);

  // The visible x range: at most / at least this many x units are shown at once.
  void setVisibleXRangeMaximum(double range);
  void setVisibleXRangeMinimum(double range);
  void setVisibleXRange(double minRange, double maxRange);
  // Scrolls so that x is at the content's left edge (as far as the axis range allows).
  void moveViewToX(double x);
  double lowestVisibleX() const;
  double highestVisibleX() const;
  double visibleXRange() const { return highestVisibleX() - lowestVisibleX(); }
  double chartYMin() const;
  double chartYMax() const;

  // Conversions between view points and values of a y axis.
  Point valueForTouchPoint(Point point, AxisDependency axis) const;
  Point pixelForValues(double x, double y, AxisDependency axis) const;
  // The highlight nearest the point, or nullopt when none is within maxHighlightDistance.
  std::optional<Highlight> highlightByTouchPoint(Point point) const;
  EntryPtr entryForTouchPoint(Point point) const;

  // Highlights the entry of the set nearest x (and y); a set index outside the data clears.
  void highlightValue(double x,
                      double y,
                      int dataSetIndex,
                      int dataIndex = -1,
                      bool callDelegate = true);
  // nullopt clears the highlights.
  void highlightValue(std::optional<Highlight> highlight, bool callDelegate = false);
  // Replaces every highlight without telling the delegate; nullopt or empty clears.
  void highlightValues(std::optional<std::vector<Highlight>> highlights);
  const std::vector<Highlight>& highlighted() const { return highlights_; }
  bool valuesToHighlight() const { return !highlights_.empty(); }
  std::optional<Highlight> lastHighlighted;

  // The x axis' labels of the last layout, as they are drawn (empty texts included), left to
  // right per row.
  std::vector<XAxisLabelFrame> xAxisLabelFrames() const;

  // View.
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;
  void didMoveToSuperview() override { installGestures(); }
  void didMoveToWindow() override { installGestures(); }
  void awakeFromNib() override { installGestures(); }

  // Registers LineChartView and BarChartView with the class registry.
  static void registerClasses(ui::ClassRegistry& registry);

 protected:
  void boundsSizeChanged(Size old) override;

  // What the chart kinds draw, in chart points, within the visible x range [fromX, toX].
  virtual void drawData(graphics::GraphicsContext& context, double fromX, double toX) = 0;
  virtual void drawValues(graphics::GraphicsContext& context, double fromX, double toX) = 0;
  virtual void drawHighlighted(graphics::GraphicsContext& context) = 0;
  // What is drawn over the data without the data's clip (the line charts' circles and icons), so
  // that an entry on the plot's edge shows whole.
  virtual void drawExtras(graphics::GraphicsContext& /*context*/,
                          double /*fromX*/,
                          double /*toX*/) {}
  // How far a touch is from an entry drawn at `entry`.
  virtual double touchDistance(Point touch, Point entry) const;
  // The data's x range as the axis should cover it.
  virtual std::pair<double, double> dataXRange() const;

  // Whether value texts may be drawn for this many entries.
  bool drawingValuesAllowed() const;
  // Where an entry of the set is drawn.
  Point pixelForEntry(const ChartDataSet& set, const ChartEntry& entry) const;

 private:
  void installGestures();
  void onTap(ui::GestureRecognizer& g);
  void onPan(ui::GestureRecognizer& g);
  // Axis ranges, scale limits and transformers from the data's cached ranges: cheap, and run
  // before every query so that axis settings made since are honoured.
  void updateRanges() const;
  // Label values of the y axes (asking their formatters), the offsets around the content and the
  // pending move.
  void calculateOffsets();
  // The content rectangle inside the axes' labels, the legend and the extra offsets.
  void applyOffsets();
  void computeXAxis();
  std::vector<LegendEntry> legendEntries() const;
  double legendHeight() const;

  void drawNoData(graphics::GraphicsContext& context);
  void drawGridBackground(graphics::GraphicsContext& context);
  void drawGrid(graphics::GraphicsContext& context);
  void drawLimitLines(graphics::GraphicsContext& context, bool behindData);
  void drawAxisLines(graphics::GraphicsContext& context);
  void drawXAxisLabels(graphics::GraphicsContext& context);
  std::vector<XAxisLabelFrame> xAxisLabelRow(double top, bool above) const;
  void drawHighlightMarkers(graphics::GraphicsContext& context);
  void drawLegend(graphics::GraphicsContext& context);
  void drawDescription(graphics::GraphicsContext& context);

  std::weak_ptr<ChartViewDelegate> delegate_;
  std::shared_ptr<ChartData> data_;
  std::shared_ptr<XAxis> xAxis_;
  std::shared_ptr<YAxis> leftAxis_;
  std::shared_ptr<YAxis> rightAxis_;
  Legend legend_;
  std::shared_ptr<ViewPort> viewPort_;
  std::shared_ptr<Transformer> leftTransformer_;
  std::shared_ptr<Transformer> rightTransformer_;
  std::shared_ptr<YAxisRenderer> leftRenderer_;
  std::shared_ptr<YAxisRenderer> rightRenderer_;
  std::shared_ptr<ChartMarker> marker_;
  std::vector<Highlight> highlights_;
  std::optional<double> visibleXRangeMaximum_;
  std::optional<double> visibleXRangeMinimum_;
  double scaleMinimumX_ = 1, scaleMinimumY_ = 1;
  std::optional<double> pendingMoveToX_;
  std::shared_ptr<ui::GestureRecognizer> tapRecognizer_;
  std::shared_ptr<ui::GestureRecognizer> panRecognizer_;
  Point lastPanTranslation_;
};

}  // namespace platform::charts
