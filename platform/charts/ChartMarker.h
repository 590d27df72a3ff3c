// Markers: what a chart draws at each highlighted value. Before drawing, the chart gives the
// marker the entry and its highlight (refreshContent), then asks where to draw relative to the
// point (offsetForDrawing) and has it draw (draw). DrawnMarker draws itself into the chart's
// context (by default its image, if it has one); subclasses replace the three calls.
// ViewMarker is a view of the UI layer, laid out and drawn at the point plus its offset;
// subclasses are registered with the class registry and made from it like any other view.
// Both keep their chart weakly and, by default, move the offset so that the marker stays inside
// the chart: across, between the plot's left and right edges; up and down, within its bounds.
#pragma once

#include <memory>
#include <optional>

#include "platform/charts/ChartEntry.h"
#include "platform/charts/Highlight.h"
#include "platform/charts/ViewPort.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace platform::graphics {
class GraphicsContext;
}

namespace platform::charts {

class ChartViewBase;

class ChartMarker {
 public:
  virtual ~ChartMarker() = default;
  virtual graphics::Point offset() const = 0;
  virtual graphics::Size size() const = 0;
  virtual std::shared_ptr<ChartViewBase> chartView() const = 0;
  virtual void setChartView(std::weak_ptr<ChartViewBase> chart) = 0;
  virtual void refreshContent(const EntryPtr& entry, const Highlight& highlight) = 0;
  virtual graphics::Point offsetForDrawing(graphics::Point point) = 0;
  virtual void draw(graphics::GraphicsContext& context, graphics::Point point) = 0;
};

// The offset moved so that a marker of `size` drawn at point + offset stays inside the chart:
// across within its content rectangle (or its bounds before it has a size), up and down within
// its bounds. A marker wider than the content starts at the content's left edge. One above or
// below its point stands at least 2 points clear of the point as the chart draws it (its circle
// or icon). One above its point without room there turns below the point, the same distance
// from it, where that fits.
// One that would cover another drawn point moves beside its point where it covers none; where
// every such place covers some, it rises higher above its point over them, room allowing.
graphics::Point offsetKeptInChart(graphics::Point offset,
                                  graphics::Size size,
                                  graphics::Point point,
                                  const ChartViewBase* chart);

class DrawnMarker : public ChartMarker {
 public:
  graphics::Point markerOffset;
  graphics::Size markerSize;
  std::optional<graphics::Image> image;

  graphics::Point offset() const override { return markerOffset; }
  // The size set, or the image's where the size is zero.
  graphics::Size size() const override;
  std::shared_ptr<ChartViewBase> chartView() const override { return chart_.lock(); }
  void setChartView(std::weak_ptr<ChartViewBase> chart) override { chart_ = std::move(chart); }
  void refreshContent(const EntryPtr&, const Highlight&) override {}
  graphics::Point offsetForDrawing(graphics::Point point) override;
  void draw(graphics::GraphicsContext& context, graphics::Point point) override;

 private:
  std::weak_ptr<ChartViewBase> chart_;
};

class ViewMarker : public ui::View, public ChartMarker {
 public:
  using ui::View::View;
  graphics::Point markerOffset;

  graphics::Point offset() const override { return markerOffset; }
  graphics::Size size() const override { return frame().size; }
  std::shared_ptr<ChartViewBase> chartView() const override { return chart_.lock(); }
  void setChartView(std::weak_ptr<ChartViewBase> chart) override { chart_ = std::move(chart); }
  void refreshContent(const EntryPtr&, const Highlight&) override {}
  graphics::Point offsetForDrawing(graphics::Point point) override;
  // Lays the view out and draws it with its subviews at point + offsetForDrawing(point).
  void draw(graphics::GraphicsContext& context, graphics::Point point) override;
  // The view's own content stays the UI layer's.
  void draw(graphics::GraphicsContext& context, const Rect& rect) override {
    ui::View::draw(context, rect);
  }

 private:
  std::weak_ptr<ChartViewBase> chart_;
};

}  // namespace platform::charts
