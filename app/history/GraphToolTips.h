// The markers the history and dashboard graphs show at a touched point, and the period label of
// the compressed graphs:
// - GraphToolTipBase draws itself into the chart's context: a rounded box with a downward arrow
//   and one line of text, sized to the text when the text is set. GraphToolTipView shows whole
//   numbers (the fraction dropped), HistorySleepGraphToolTipView minutes as hours and minutes.
// - ExtendedGraphToolTipView and CompressedGraphToolTipView are views from their nibs that show
//   the text the graph put into the entry; the compressed one sizes itself to its two lines and
//   turns dark for the selected reading.
// - GraphDateLabel shows a period as one date or "start - end".
// Values without a whole 64-bit form (NaN, infinities, beyond 64 bits) show no text. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/charts/ChartMarker.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/UiTypes.h"
#include "ui/HistoryDates.h"
#include "ui/PlatformUiForward.h"
#include "ui/ThemedLabels.h"

namespace vantaline {

// The width one step of x takes in the chart's plot while it shows what it shows: the slot of
// one bar, which a bar's marker stays inside so that its neighbours' stand apart. 0 without a
// chart or without a range in view.
double visibleSlotWidth(const platform::charts::ChartViewBase* chart);

class GraphToolTipBase : public platform::charts::DrawnMarker {
 public:
  GraphToolTipBase(platform::graphics::Color color,
                   platform::graphics::Font font,
                   platform::graphics::Color textColor,
                   platform::ui::EdgeInsets insets);

  platform::graphics::Color color;
  platform::graphics::Size arrowSize{6, 6};
  platform::graphics::Font font;
  platform::graphics::Color textColor;
  // Added around the text to give the size, arrow included; the text stands the top inset below
  // the box's top, or in the box's middle where the least size makes the box taller.
  platform::ui::EdgeInsets insets;
  platform::graphics::Size minimumSize;
  bool showDecimals = true;
  std::optional<std::string> label;

  // The text, its measured size and the marker's size; nothing is drawn without text.
  void setLabel(std::optional<std::string> text);
  const platform::graphics::Size& labelSize() const { return labelSize_; }
  const platform::graphics::TextAttributes& drawAttributes() const { return drawAttributes_; }

  // The entry's value as text: the shortest decimal form, whole values without decimals,
  // showDecimals off cuts at the point (no rounding), a comma where the locale writes one.
  void refreshContent(const platform::charts::EntryPtr& entry,
                      const platform::charts::Highlight& highlight) override;
  // Centred above the point, moved to 8 points inside a chart edge it would cross.
  platform::graphics::Point offsetForDrawing(platform::graphics::Point point) override;
  // The box, its arrow tip 5 points above the point, and the text; from the point alone.
  void draw(platform::graphics::GraphicsContext& context, platform::graphics::Point point) override;
  // The box over a point, arrow included: centred above it, but never reaching left of the
  // chart's plot over the labels its left axis writes there (the arrow still points at the
  // point); where that axis writes none, the box stays centred.
  platform::ui::Rect bubbleFor(platform::graphics::Point point) const;

  // The texts of the two content refreshes (none for values without a whole 64-bit form).
  static std::optional<std::string> valueText(double value, bool showDecimals);
  static std::optional<std::string> wholeValueText(double value);

 private:
  platform::graphics::Size labelSize_;
  platform::graphics::ParagraphStyle paragraphStyle_;
  platform::graphics::TextAttributes drawAttributes_;
};

class GraphToolTipView : public GraphToolTipBase {
 public:
  using GraphToolTipBase::GraphToolTipBase;
  // The value with its fraction dropped (72.9 gives 72, -0.5 gives 0).
  void refreshContent(const platform::charts::EntryPtr& entry,
                      const platform::charts::Highlight& highlight) override;
};

// The sleep history's bar marker: the bar's minutes as hours and minutes ("7h 5min").
class HistorySleepGraphToolTipView : public GraphToolTipBase {
 public:
  using GraphToolTipBase::GraphToolTipBase;
  void refreshContent(const platform::charts::EntryPtr& entry,
                      const platform::charts::Highlight& highlight) override;
  // durationText of the whole minutes; none for values without a whole 64-bit form.
  static std::optional<std::string> hoursAndMinutesText(double minutes);
};

// The width of a shown indicator of the history reading rows (0 while hidden).
inline constexpr double historyIndicatorIconWidth = 35;

class ExtendedGraphToolTipView : public platform::charts::ViewMarker {
 public:
  ExtendedGraphToolTipView();
  // From the nib "ExtendedGraphToolTipView".
  static std::shared_ptr<ExtendedGraphToolTipView> instantiate();

  std::shared_ptr<platform::ui::View> backGroundView;
  std::shared_ptr<platform::ui::Label> markerlabel;

  // Centred 10 points above the point.
  void awakeFromNib() override;
  // The entry's text or attributed text into the label; other payloads change nothing.
  void refreshContent(const platform::charts::EntryPtr& entry,
                      const platform::charts::Highlight& highlight) override;
};

class CompressedGraphToolTipView : public platform::charts::ViewMarker {
 public:
  static constexpr const char* selectedColor = "#2A2B49";
  static constexpr const char* plainColor = "#ffffff";

  CompressedGraphToolTipView();
  // From the nib "CompressedGraphToolTipView".
  static std::shared_ptr<CompressedGraphToolTipView> instantiate();

  std::shared_ptr<platform::ui::View> backGroundView;
  std::shared_ptr<platform::ui::Label> markerlabel;
  // The point is among a graph's first readings: the tooltip extends to its right.
  bool isInitialReadings = false;

  void awakeFromNib() override;
  // The payload list [attributed text, position, selected]: the text, the background (dark when
  // the last element is true) and isInitialReadings (position below 6).
  void refreshContent(const platform::charts::EntryPtr& entry,
                      const platform::charts::Highlight& highlight) override;
  // Sized to its two lines (145 by 45 without text), then kept inside the chart.
  platform::graphics::Point offsetForDrawing(platform::graphics::Point point) override;
};

class GraphDateLabel : public LocalizedLabel {
 public:
  using LocalizedLabel::LocalizedLabel;
  // The range as every range is written (dayRangeText: "Jan 07 - Jan 08, 2025", one date when
  // both ends write alike); month and year for the yearly type ("Jan - Dec 2025"), each date at
  // its own offset from GMT, in the app language.
  void configure(const ReadingDate& startDate,
                 const ReadingDate& endDate,
                 ReadingFetchType fetchType);
};

}  // namespace vantaline
