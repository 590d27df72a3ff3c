/*
 * Places a y axis's label texts beside or inside the content rectangle. renderAxisLabels picks the
 * anchor and alignment, transformedPositions turns the axis entries into points, and drawYLabels
 * draws one text per position through drawChartText. Labels are matched to positions by index, so
 * the order of the entries must be kept from one step to the next.
 */
#include "platform/charts/YAxisRenderer.h"

#include "platform/graphics/GraphicsContext.h"

namespace platform::charts {

namespace {
// Wide enough for any label; texts are drawn unbroken inside it.
constexpr double kTextBox = 4000;
}  // namespace

// The alignment works inside the text box, so the box is shifted until its matching edge or centre
// falls on at.x: for right alignment at 50 it spans -3950 to 50. Empty text draws nothing and
// answers a default Size.
graphics::Size drawChartText(graphics::GraphicsContext& context,
                             const std::string& text,
                             Point at,
                             graphics::TextAlignment alignment,
                             const graphics::Font& font,
                             const graphics::Color& color) {
  if (text.empty())
    return {};
  graphics::AttributedString s(text, {font, color},
                               {alignment, graphics::LineBreakMode::byClipping});
  double x = at.x;
  if (alignment == graphics::TextAlignment::right)
    x -= kTextBox;
  else if (alignment == graphics::TextAlignment::center)
    x -= kTextBox / 2;
  return context.drawText(s, Rect(x, at.y, kTextBox, kTextBox));
}

YAxisRenderer::YAxisRenderer(std::shared_ptr<const ViewPort> viewPort,
                             std::shared_ptr<YAxis> axis,
                             std::shared_ptr<const Transformer> transformer)
    : viewPort_(std::move(viewPort)),
      axis_(std::move(axis)),
      transformer_(std::move(transformer)) {}

// Centred labels take their heights from centeredEntries(). The x value passed to the transformer
// is arbitrary, because only the resulting y is used.
std::vector<Point> YAxisRenderer::transformedPositions() const {
  std::vector<Point> out;
  const auto& values = axis_->centerAxisLabelsEnabled ? axis_->centeredEntries() : axis_->entries();
  out.reserve(values.size());
  for (double v : values)
    out.push_back({viewPort_->contentRect().minX(), transformer_->pixelForValues(0, v).y});
  return out;
}

void YAxisRenderer::renderAxisLabels(graphics::GraphicsContext& context) {
  const YAxis& a = *axis_;
  if (!a.enabled || !a.drawLabelsEnabled)
    return;
  const Rect& c = viewPort_->contentRect();
  bool left = a.axisDependency() == AxisDependency::left;
  bool outside = a.labelPosition == YAxisLabelPosition::outsideChart;
  double x;
  graphics::TextAlignment align;
  // The texts end before the left axis's edge outside the chart and before the right edge
  // inside it; they start after the right edge outside and after the left edge inside.
  if (left == outside) {
    // This branch serves a left axis outside and a right axis inside; xOffset is the gap between
    // the text's end and the content edge.
    x = (left ? c.minX() : c.maxX()) - a.xOffset;
    align = graphics::TextAlignment::right;
  } else {
    x = (left ? c.minX() : c.maxX()) + a.xOffset;
    align = graphics::TextAlignment::left;
  }
  // Texts are placed by their top, so half a line height is taken off to centre a one-line label
  // on its value: a line of 12 starts 6 above it, before yOffset is added.
  drawYLabels(context, x, transformedPositions(), a.yOffset - a.labelFont.lineHeight() / 2, align);
}

void YAxisRenderer::drawYLabels(graphics::GraphicsContext& context,
                                double fixedX,
                                const std::vector<Point>& positions,
                                double offset,
                                graphics::TextAlignment alignment) {
  const YAxis& a = *axis_;
  size_t from = a.drawBottomYLabelEntryEnabled ? 0 : 1;
  // The empty case is handled apart because size() - 1 would wrap round to a huge index. With five
  // positions and both end labels off, indices 1 to 3 are drawn; with a single position, none are.
  size_t to = a.drawTopYLabelEntryEnabled ? positions.size()
                                          : (positions.empty() ? 0 : positions.size() - 1);
  for (size_t i = from; i < to; ++i)
    drawChartText(context, a.label(i), {fixedX, positions[i].y + offset}, alignment, a.labelFont,
                  a.labelTextColor);
}

}  // namespace platform::charts
