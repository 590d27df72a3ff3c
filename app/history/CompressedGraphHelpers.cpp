/*
 * Gives the history graphs one shared set of rules for chart set-up, gaps between readings, the
 * loading state and the expanded state. The functions keep nothing between calls: the spinner and
 * the expand flag belong to the caller and are passed by reference, so a graph must hand in the
 * same variables each time. Loading is a pair of calls, one that blocks input and one that
 * restores it. Expanding on a phone works through rotation: one function requests the orientation
 * and announces the wish, another reads the orientation back into the flag and the button.
 */
#include "history/CompressedGraphHelpers.h"

#include "data/UploadFields.h"
#include "platform/charts/ChartEntry.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"
#include "ui/ColorHelpers.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

using platform::charts::EntryPtr;

bool isLongGap(int64_t fromSeconds, int64_t toSeconds, ReadingFetchType type) {
  using Component = platform::Calendar::Component;
  // The times are wall-clock times written as GMT: they are counted on a GMT calendar, so that
  // a change of the phone's clocks between them adds or takes no hour.
  const platform::Calendar calendar(platform::TimeZone::gmt(), platform::Locale::current());
  const platform::Date from(static_cast<double>(fromSeconds));
  const platform::Date to(static_cast<double>(toSeconds));
  switch (type) {
    case ReadingFetchType::all: {
      // Only whole hours count and the limit itself is not yet long: 720 hours 59 minutes gives
      // 720 and false, 721 hours gives true. Times in reverse order give a negative count, hence
      // false; so does a missing component.
      auto hours =
          calendar.dateComponents(platform::Calendar::ComponentSet(Component::hour), from, to).hour;
      return hours && *hours > 720;
    }
    case ReadingFetchType::weekly:
    case ReadingFetchType::monthly: {
      auto days =
          calendar.dateComponents(platform::Calendar::ComponentSet(Component::day), from, to).day;
      return days && *days > (type == ReadingFetchType::weekly ? 90 : 365);
    }
    case ReadingFetchType::yearly: {
      // The months from the start of the earlier one's month to the start of the later one's.
      auto monthIndex = [&](platform::Date date) {
        return int64_t{calendar.component(Component::year, date)} * 12 +
               calendar.component(Component::month, date);
      };
      // Days within the month play no part. From 31 January 2020 (2020 × 12 + 1 = 24241) to 1
      // February 2023 (24278) is 37, a long gap; from 1 January 2020 to 31 January 2023 is 36,
      // which is not.
      return monthIndex(to) - monthIndex(from) > 36;
    }
    default:
      return false;
  }
}

void configureHistoryChart(platform::charts::ChartViewBase& chart,
                           std::weak_ptr<platform::charts::ChartViewDelegate> delegate,
                           const platform::graphics::Color& background,
                           bool drawsGridBackground,
                           bool highlightPerTap) {
  chart.setDelegate(std::move(delegate));
  chart.setBackgroundColor(background);
  chart.drawGridBackgroundEnabled = drawsGridBackground;
  chart.gridBackgroundColor = background;
  chart.drawBordersEnabled = false;
  chart.chartDescription.enabled = false;
  chart.legend().enabled = false;
  // endGraphLoading switches dragging back on without looking at its earlier state, which relies
  // on this setting.
  chart.dragEnabled = true;
  chart.zoom(1, 1, chart.frame().minX(), chart.frame().minY());
  chart.pinchZoomEnabled = false;
  chart.doubleTapToZoomEnabled = false;
  chart.setScaleEnabled(false);
  chart.highlightPerTapEnabled = highlightPerTap;
  chart.highlightPerDragEnabled = false;
}

int64_t graphWindowStep(ReadingFetchType type) {
  switch (type) {
    case ReadingFetchType::weekly:
    case ReadingFetchType::monthly:
      return 86'400'000;
    case ReadingFetchType::all:
      return 3'600'000;
    case ReadingFetchType::yearly:
      // Larger than a 32-bit integer can hold (2,147,483,647), so the result and sums made with it
      // must stay 64-bit.
      return 2'592'000'000;
    default:
      return 0;
  }
}

std::vector<EntryPtr> entriesSharingX(const std::vector<EntryPtr>& entries, const EntryPtr& entry) {
  std::vector<EntryPtr> sharing;
  if (!entry)
    return sharing;
  // The entry itself is among the results when the list contains it. Null items are skipped, and
  // the result shares the entries instead of copying them.
  for (const auto& candidate : entries)
    if (candidate && candidate->x == entry->x)
      sharing.push_back(candidate);
  return sharing;
}

std::vector<EntryPtr> entriesSharingX(const std::vector<EntryPtr>& entries,
                                      const std::optional<EntryPtr>& entry) {
  if (!entry)
    return {};
  return entriesSharingX(entries, *entry);
}

std::shared_ptr<platform::charts::LimitLine> makeChartLimitLine(double value,
                                                                const std::string& colorHex,
                                                                bool showsValue) {
  auto line = std::make_shared<platform::charts::LimitLine>(
      value, showsValue ? shortestDecimalText(value) : std::string());
  line->setLineWidth(0.5);
  line->xOffset = 0;
  line->valueFont = fontNamed("Lato-Regular", 11);
  line->lineColor = colorFromHexString(colorHex, 1);
  line->labelPosition = platform::charts::LimitLabelPosition::leftBottom;
  return line;
}

void beginGraphLoading(platform::ui::View& graph,
                       std::shared_ptr<platform::ui::ActivityIndicatorView>& indicator,
                       const std::string& colorHex,
                       platform::charts::ChartViewBase* chart) {
  // A second call before endGraphLoading reuses the spinner, so two never lie over one graph.
  // Calls are not counted: a single end lifts the block however often loading was begun.
  if (!indicator)
    indicator = std::make_shared<platform::ui::ActivityIndicatorView>();
  const auto bounds = graph.bounds();
  // Half the spinner's 50 × 24 is taken off the centre: a graph of 320 × 200 puts it at (135, 88).
  // The place is worked out only here and does not follow a later change of size.
  indicator->setFrame(
      platform::ui::Rect(bounds.width() / 2 - 25, bounds.height() / 2 - 12, 50, 24));
  indicator->setBackgroundColor(platform::graphics::Color::clear());
  indicator->color = colorFromHexString(colorHex, 1);
  graph.setUserInteractionEnabled(false);
  if (chart)
    chart->dragEnabled = false;
  graph.addSubview(indicator);
  indicator->startAnimating();
}

void endGraphLoading(platform::ui::View& graph,
                     std::shared_ptr<platform::ui::ActivityIndicatorView>& indicator,
                     platform::charts::ChartViewBase* chart) {
  // Input comes back even when there is no spinner. The chart must be the one given at the start,
  // as without it dragging stays off.
  graph.setUserInteractionEnabled(true);
  if (chart)
    chart->dragEnabled = true;
  if (indicator) {
    indicator->stopAnimating();
    indicator->removeFromSuperview();
    indicator.reset();
  }
}

void placeExpandButton(platform::ui::Button& expandButton, const platform::ui::Rect& graphBounds) {
  constexpr double kPicture = 24;
  constexpr double kTarget = 44;
  constexpr double kRightMargin = 10;
  // The side is (44 − 24) / 2 = 10. In a graph 320 wide the button starts at 320 − 10 − 24 − 10 =
  // 276 and ends flush with the right edge, with the picture from 286 to 310. A right margin below
  // 10 would push the button past the edge.
  const double side = (kTarget - kPicture) / 2;
  expandButton.setFrame(platform::ui::Rect(graphBounds.width() - kRightMargin - kPicture - side, 0,
                                           kTarget, kTarget));
  expandButton.contentEdgeInsets = {0, side, kTarget - kPicture, side};
}

namespace {

// The graph's own button shows only while the graph is expanded, and then it offers the way back:
// the collapse glyph, not the expand one.
void showGraphExpandButton(platform::ui::Button& expandButton, bool isExpand) {
  expandButton.setImage(platform::ui::imageNamed(isExpand ? "HistoryCollapse" : "HistoryExpand"));
  expandButton.setHidden(!isExpand);
}

}  // namespace

void takeGraphExpandStateFromOrientation(platform::ui::Button& expandButton, bool& isExpand) {
  if (platform::ui::Screen::main().userInterfaceIdiom() !=
      platform::ui::UserInterfaceIdiom::phone) {
    // The history header's own button expands a pad's graph; the graph's shows only to collapse.
    showGraphExpandButton(expandButton, isExpand);
    return;
  }
  const auto scene = platform::ui::WindowScene::firstConnected();
  if (!scene || !scene->keyWindow())
    return;
  const auto orientation = scene->interfaceOrientation();
  // On a phone the caller's flag is overwritten: the actual orientation wins over what was asked
  // for, so a refused rotation does not leave the graph marked as expanded.
  isExpand = isLandscapeOrientation(orientation);
  showGraphExpandButton(expandButton, isExpand);
}

void applyGraphExpandState(platform::ui::View& graph,
                           platform::ui::Button& expandButton,
                           bool isExpand,
                           const std::string& notification,
                           const char* logTag) {
  if (platform::ui::Screen::main().userInterfaceIdiom() !=
      platform::ui::UserInterfaceIdiom::phone) {
    showGraphExpandButton(expandButton, isExpand);
  } else {
    const auto scene = platform::ui::WindowScene::firstConnected();
    if (!scene)
      return;
    // Climbs from the graph to the nearest view that has a controller and stops there. The graph
    // must be owned by a shared_ptr, or shared_from_this throws. The controller refreshes its
    // orientations first because the system checks the geometry request against them.
    for (auto current = graph.shared_from_this(); current; current = current->superview())
      if (auto controller = current->owningViewController()) {
        controller->setNeedsUpdateOfSupportedInterfaceOrientations();
        break;
      }
    // The block outlives this call, so it takes its own copy of the tag instead of the caller's
    // pointer, which must not be null.
    const std::string tag = logTag;
    platform::DispatchQueue::main()->async([scene, isExpand, tag] {
      scene->requestGeometryUpdate(isExpand ? platform::ui::InterfaceOrientationMask::landscapeRight
                                            : platform::ui::InterfaceOrientationMask::portrait,
                                   [tag](const platform::Error& error) {
                                     platform::Log::write(platform::LogLevel::Debug, tag,
                                                          error.description());
                                   });
    });
  }
  // On a phone this is posted while the rotation request still waits in the main queue, so
  // receivers learn the wish, not the outcome, and a refusal sends no second notification.
  platform::NotificationCenter::defaultCenter().post(notification, platform::Value(isExpand));
}

}  // namespace vantaline
