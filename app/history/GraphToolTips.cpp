/*
 * Gives the chart markers their text, size and place, and writes the period label of the
 * compressed graphs. A marker is first handed its entry through refreshContent and is then asked
 * for its offset; the later steps rely on what that first one stored. The self-drawn bubbles share
 * setLabel, which measures the text for draw and bubbleFor, and differ only in how they turn the
 * entry's number into words. The nib-built markers copy ready text from the entry into their
 * labels and take their offset from their own frame.
 */
#include "history/GraphToolTips.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <sstream>
#include <vector>

#include "base/AppLanguage.h"
#include "platform/charts/ChartViewBase.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/DecimalSeparator.h"
#include "ui/DisplayFormat.h"
#include "ui/RequiredOutlet.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace graphtooltips {

using platform::graphics::Point;
using platform::graphics::Size;

// The value as a 64-bit integer after dropping the fraction; none where that is undefined.
std::optional<int64_t> truncatedInteger(double value) {
  // NaN has to go here: it compares false with both bounds below and would reach the cast, which
  // is undefined for it.
  if (!std::isfinite(value))
    return std::nullopt;
  // Truncating before the range check makes the check see the number that is cast: -0.5 becomes 0,
  // 72.9 becomes 72.
  const double whole = std::trunc(value);
  // 2^63 is the first double beyond the range; -2^63 itself fits.
  if (whole >= 9223372036854775808.0 || whole < -9223372036854775808.0)
    return std::nullopt;
  return static_cast<int64_t>(whole);
}

// The shortest decimal text that reads back as the value ("120" for 120.0, "36.55").
std::string shortestText(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// any_cast matches the stored type exactly and converts nothing, so each number type a graph may
// put into a payload needs its own try. int64_t and long long can be distinct types of the same
// size, hence both. A payload of another type, bool included, gives none.
std::optional<double> numberOf(const std::any& value) {
  if (const auto* d = std::any_cast<double>(&value))
    return *d;
  if (const auto* f = std::any_cast<float>(&value))
    return *f;
  if (const auto* i = std::any_cast<int>(&value))
    return *i;
  if (const auto* l = std::any_cast<int64_t>(&value))
    return static_cast<double>(*l);
  if (const auto* l = std::any_cast<long long>(&value))
    return static_cast<double>(*l);
  return std::nullopt;
}

// Loads the nib of the given name and returns its view as the wanted marker class. A missing nib
// and a view of another class both end in the exception, so callers never get null.
template <class Marker>
std::shared_ptr<Marker> fromNib(const char* name) {
  auto nib = platform::ui::Storyboard::nibNamed(name);
  auto marker =
      nib ? std::dynamic_pointer_cast<Marker>(nib->instantiateNib(name, nullptr)) : nullptr;
  if (!marker)
    throw platform::Exception("NSInternalInconsistencyException",
                              std::string(name) + ": the nib has no marker view");
  return marker;
}

// Sets the offset from the touched point to the view's top left corner. A view of 100 by 40 gets
// {-50, -50}: centred, with its bottom edge 10 points above the point. It reads the frame, so the
// view must already have its size.
void placeAbovePoint(platform::charts::ViewMarker& marker) {
  const Size size = marker.frame().size;
  marker.markerOffset = Point{-size.width / 2, -(size.height + 10)};
}

}  // namespace graphtooltips

// ---- GraphToolTipBase ----

GraphToolTipBase::GraphToolTipBase(platform::graphics::Color color,
                                   platform::graphics::Font font,
                                   platform::graphics::Color textColor,
                                   platform::ui::EdgeInsets insets)
    : color(color), font(std::move(font)), textColor(textColor), insets(insets) {
  // Matters when minimumSize makes the box wider than its text: the text is drawn into the full
  // box width and centred there.
  paragraphStyle_.alignment = platform::graphics::TextAlignment::center;
}

// Must run again after a change of font, textColor, insets or minimumSize, since draw uses the
// attributes and sizes stored here. The attributes are rebuilt before the text is measured with
// them. Without text the measured size is zero, but markerSize still holds the insets or the
// minimum.
void GraphToolTipBase::setLabel(std::optional<std::string> text) {
  label = std::move(text);
  drawAttributes_ = platform::graphics::TextAttributes(font, textColor);
  labelSize_ =
      label ? platform::graphics::AttributedString(*label, drawAttributes_, paragraphStyle_).size()
            : platform::graphics::Size();
  markerSize.width = std::max(minimumSize.width, labelSize_.width + insets.left + insets.right);
  markerSize.height = std::max(minimumSize.height, labelSize_.height + insets.top + insets.bottom);
}

// Starts from the shortest form and corrects it. 36.55 stays "36.55", or becomes "36" with
// showDecimals off; the cut happens before the separator is swapped, so it can look for a point in
// every locale.
std::optional<std::string> GraphToolTipBase::valueText(double value, bool showDecimals) {
  if (!std::isfinite(value))
    return std::nullopt;
  std::string text = graphtooltips::shortestText(value);
  if (!showDecimals) {
    const size_t point = text.find('.');
    if (point != std::string::npos)
      return text.substr(0, point);
  }
  // The shortest form of a whole number may use an exponent: 100000 comes out as "1e+05". Writing
  // it again through an integer gives "100000", and turns negative zero into "0".
  if (std::trunc(value) == value) {
    auto whole = graphtooltips::truncatedInteger(value);
    if (!whole)
      return std::nullopt;
    text = std::to_string(*whole);
  }
  if (currentDecimalSeparator().find(',') != std::string::npos)
    for (char& c : text)
      if (c == '.')
        c = ',';
  return text;
}

std::optional<std::string> GraphToolTipBase::wholeValueText(double value) {
  return wholeCountText(value);
}

void GraphToolTipBase::refreshContent(const platform::charts::EntryPtr& entry,
                                      const platform::charts::Highlight&) {
  setLabel(entry ? valueText(entry->y, showDecimals) : std::nullopt);
}

// Works on a copy, so markerOffset keeps its configured value for the next point. ax and ay are
// the top left corner of a box standing centred on the point; adding the offset gives the final
// corner.
platform::graphics::Point GraphToolTipBase::offsetForDrawing(platform::graphics::Point point) {
  platform::graphics::Point offset = markerOffset;
  const platform::graphics::Size s = size();
  const double ax = point.x - s.width / 2;
  const double ay = point.y - s.height;
  auto chart = chartView();
  // With the point at x 20 and a width of 60, ax is -10 and the offset 18 puts the left edge at 8.
  // In a chart 300 wide with the point at 290, ax is 260 and the offset -28 puts the right edge at
  // 292. The left edge is checked first, so it wins when the box is wider than the chart.
  if (offset.x + ax < 0)
    offset.x = 8 - ax;
  else if (chart && chart->bounds().size.width < offset.x + s.width + ax)
    offset.x = chart->bounds().size.width - ax - s.width - 8;
  // A box that would cross the top is moved below the point: the offset of its height plus 8 puts
  // its top edge 8 points under the point.
  if (offset.y + ay < 0)
    offset.y = s.height + 8;
  else if (chart && chart->bounds().size.height < offset.y + s.height + ay)
    offset.y = chart->bounds().size.height - ay - s.height - 8;
  return offset;
}

namespace {

// Whether the chart's left axis writes any text in the column left of its plot: an axis whose
// formatter answers only empty texts (a weight graph without a goal) leaves that column blank.
bool writesLabelsLeftOfPlot(const platform::charts::ChartViewBase& chart) {
  const auto& axis = chart.leftAxis();
  if (!axis || !axis->enabled || !axis->drawLabelsEnabled ||
      axis->labelPosition != platform::charts::YAxisLabelPosition::outsideChart)
    return false;
  // One non-empty label is enough to keep the bubble out of the column.
  for (size_t i = 0; i < axis->entryCount(); ++i)
    if (!axis->label(i).empty())
      return true;
  return false;
}

}  // namespace

// The returned height includes the arrow, so the rectangle's bottom edge is the arrow tip. With
// the point at {50, 100}, a 60 by 30 marker and labels left of a plot starting at 40, x moves from
// 20 to 40 and y is 65, which puts the tip at 95.
platform::ui::Rect GraphToolTipBase::bubbleFor(platform::graphics::Point point) const {
  const double w = markerSize.width;
  const double h = markerSize.height;
  double x = point.x - w / 2;
  if (auto chart = chartView(); chart && writesLabelsLeftOfPlot(*chart)) {
    const double plotLeft = chart->viewPortHandler()->contentRect().minX();
    // A point left of the plot keeps its centred box; pushing that box to the plot's edge would
    // part it from its arrow.
    if (point.x >= plotLeft)
      x = std::max(x, plotLeft);
  }
  return platform::ui::Rect(x, point.y - 5 - h, w, h);
}

// Draws the box, then the arrow, then the text over both. The box gives up the arrow's height at
// its bottom, so box and arrow together fill the rectangle from bubbleFor.
void GraphToolTipBase::draw(platform::graphics::GraphicsContext& context,
                            platform::graphics::Point point) {
  if (!label)
    return;
  const platform::ui::Rect bubble = bubbleFor(point);
  const double w = bubble.width();
  const double h = bubble.height();
  const double aw = arrowSize.width;
  const double ah = arrowSize.height;
  const double x = bubble.minX();
  const double y = bubble.minY();
  // The saved state is restored at the end so that the fill colour does not leak into what the
  // chart draws next.
  context.saveGState();
  context.setFillColor(color);
  context.fill(platform::graphics::Path::roundedRect(platform::ui::Rect(x, y, w, h - ah), 3));
  platform::graphics::Path arrow;
  // The arrow points at the point; at the plot's edge it leaves the box from its corner.
  arrow.moveTo({std::max(x, point.x - aw / 2), y + h - ah});
  arrow.lineTo({point.x, y + h});
  arrow.lineTo({std::min(x + w, point.x + aw / 2), y + h - ah});
  arrow.closePath();
  context.fill(arrow);
  // The text stands its inset below the box's top, or lower, in the box's middle, where a least
  // size makes the box taller than the text needs.
  const double textTop = std::max(insets.top, (h - ah - labelSize_.height) / 2);
  // Uses the attributes and style setLabel measured with, so the text fits the computed size. The
  // height never falls below the measured one, even when the insets leave less room.
  context.drawText(platform::graphics::AttributedString(*label, drawAttributes_, paragraphStyle_),
                   platform::ui::Rect(x, y + textTop, w,
                                      std::max(h - textTop - insets.bottom, labelSize_.height)));
  context.restoreGState();
}

// ---- GraphToolTipView ----

void GraphToolTipView::refreshContent(const platform::charts::EntryPtr& entry,
                                      const platform::charts::Highlight&) {
  // Goes through wholeValueText, so showDecimals has no effect on this marker.
  setLabel(entry ? wholeValueText(entry->y) : std::nullopt);
}

// The fraction of a minute is dropped before the split into hours: 425.9 counts as 425, which is 7
// hours and 5 minutes.
std::optional<std::string> HistorySleepGraphToolTipView::hoursAndMinutesText(double minutes) {
  const auto whole = graphtooltips::truncatedInteger(minutes);
  if (!whole)
    return std::nullopt;
  return durationText(*whole);
}

void HistorySleepGraphToolTipView::refreshContent(const platform::charts::EntryPtr& entry,
                                                  const platform::charts::Highlight&) {
  setLabel(entry ? hoursAndMinutesText(entry->y) : std::nullopt);
}

// ---- ExtendedGraphToolTipView ----

ExtendedGraphToolTipView::ExtendedGraphToolTipView() {
  // The outlet names tie the nib's views to these members; refreshContent relies on markerlabel
  // being connected.
  declareOutlet("backGroundView", backGroundView);
  declareOutlet("markerlabel", markerlabel);
}

std::shared_ptr<ExtendedGraphToolTipView> ExtendedGraphToolTipView::instantiate() {
  return graphtooltips::fromNib<ExtendedGraphToolTipView>("ExtendedGraphToolTipView");
}

void ExtendedGraphToolTipView::awakeFromNib() {
  ViewMarker::awakeFromNib();
  // Comes after the base call and uses the frame the view has by then; the offset is not worked
  // out again for longer texts.
  graphtooltips::placeAbovePoint(*this);
}

void ExtendedGraphToolTipView::refreshContent(const platform::charts::EntryPtr& entry,
                                              const platform::charts::Highlight&) {
  auto& label = requiredOutlet(markerlabel, "ExtendedGraphToolTipView", "markerlabel");
  if (!entry)
    return;
  // Plain text is tried first. An entry with neither kind leaves the label with the text of the
  // entry shown before.
  if (const std::string* text = entry->dataText())
    label.setText(*text);
  else if (const auto* attributed = entry->dataAttributedText())
    label.setAttributedText(*attributed);
}

// ---- CompressedGraphToolTipView ----

CompressedGraphToolTipView::CompressedGraphToolTipView() {
  declareOutlet("backGroundView", backGroundView);
  declareOutlet("markerlabel", markerlabel);
}

std::shared_ptr<CompressedGraphToolTipView> CompressedGraphToolTipView::instantiate() {
  return graphtooltips::fromNib<CompressedGraphToolTipView>("CompressedGraphToolTipView");
}

void CompressedGraphToolTipView::awakeFromNib() {
  ViewMarker::awakeFromNib();
  graphtooltips::placeAbovePoint(*this);
}

// Reads the payload by position: the text first, the selected flag last. A missing list leaves the
// marker as it was, while an empty one only resets the background to the plain colour.
void CompressedGraphToolTipView::refreshContent(const platform::charts::EntryPtr& entry,
                                                const platform::charts::Highlight&) {
  auto& label = requiredOutlet(markerlabel, "CompressedGraphToolTipView", "markerlabel");
  auto& background = requiredOutlet(backGroundView, "CompressedGraphToolTipView", "backGroundView");
  const auto* list = entry ? entry->dataList() : nullptr;
  if (!list)
    return;
  if (!list->empty())
    if (const auto* text = std::any_cast<platform::graphics::AttributedString>(&list->front()))
      label.setAttributedText(*text);
  const bool* selected = list->empty() ? nullptr : std::any_cast<bool>(&list->back());
  background.setBackgroundColor(
      colorFromHexString(selected && *selected ? selectedColor : plainColor, 1));
  // The position is read only from three elements on; in a list of two, index 1 would be the last
  // element, where the flag is read. Position 5 counts as initial, 6 does not. Without a readable
  // number the former value stays.
  if (list->size() >= 3)
    if (auto position = graphtooltips::numberOf((*list)[1]))
      isInitialReadings = *position < 6;
}

// Must follow refreshContent, since the width comes from the label's text and the shift from
// isInitialReadings. The frame is set first because the offset is derived from it.
platform::graphics::Point CompressedGraphToolTipView::offsetForDrawing(
    platform::graphics::Point point) {
  auto& label = requiredOutlet(markerlabel, "CompressedGraphToolTipView", "markerlabel");
  double width = 145;
  if (label.hasAttributedText()) {
    std::vector<std::string> lines;
    std::istringstream text(label.attributedText().string());
    for (std::string line; std::getline(text, line, '\n');)
      lines.push_back(line);
    // The first line is measured in the small font and the last in the large one; the wider of the
    // two plus 10 points decides. A text of one line is measured in both.
    if (!lines.empty())
      width = std::max(vantaline::width(lines.back(), 45, fontNamed("Lato-Bold", 18)) + 10,
                       vantaline::width(lines.front(), 45, fontNamed("Lato-Bold", 12)) + 10);
  }
  setFrame(platform::ui::Rect(frame().origin.x, frame().origin.y, width, 45));
  layoutIfNeeded();
  // For a width of 150 the divisor 2 shifts the view left by 75, which centres it; 25 shifts it by
  // only 6, so 144 points lie right of the point and the first readings do not push it over the
  // left edge.
  const double divisor = isInitialReadings ? 25 : 2;
  markerOffset = {-frame().size.width / divisor, -(frame().size.height + 10)};
  return ViewMarker::offsetForDrawing(point);
}

// ---- GraphDateLabel ----

void GraphDateLabel::configure(const ReadingDate& startDate,
                               const ReadingDate& endDate,
                               ReadingFetchType fetchType) {
  // The same language goes into the format and the written dates, so month names and their order
  // agree.
  const std::string language = appLocalizedLanguage();
  const bool months = fetchType == ReadingFetchType::yearly;
  const std::string format = localizedDateFormat(dateFormatTemplate(months), language);
  const std::string withoutYear = localizedDateFormat(months ? "MMM" : "MMM dd", language);
  // Each end is written at its own reading's offset: as its wall-clock moment read in GMT.
  auto local = [](const ReadingDate& value) {
    // A reading taken at 23:30 GMT with an offset of 3600 becomes 00:30 of the next day, and is
    // then written with offset 0 so that the shift is not applied twice.
    return value.date.addingTimeInterval(static_cast<double>(value.timeZone));
  };
  auto day = [&](platform::Date wallClock, bool withYear) {
    return readingDateString({wallClock, 0}, language, withYear ? format : withoutYear);
  };
  // The last argument says whether the localized format puts the year first, which decides where a
  // shared year belongs in the range.
  setText(dayRangeText(local(startDate), local(endDate), day, format.starts_with('y')));
}

// A plot 300 points wide showing a range of 30 gives 10 points a slot. The test for a positive
// range also keeps the division from running on zero.
double visibleSlotWidth(const platform::charts::ChartViewBase* chart) {
  if (!chart)
    return 0;
  const double range = chart->visibleXRange();
  return range > 0 ? chart->viewPortHandler()->contentRect().width() / range : 0;
}

}  // namespace vantaline
