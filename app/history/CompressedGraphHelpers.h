// The small pieces the history graphs share: away-from-zero rounding of chart positions, the
// loading spinner over a graph, the expand state and its rotation, the grey limit lines of the
// guide grid and the lookup of the entries at one x position. Main thread.
#pragma once

#include <any>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/charts/ChartAxis.h"
#include "platform/charts/ChartEntry.h"
#include "platform/charts/ChartViewBase.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "ui/HistoryDates.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

// The value rounded away from zero to a whole number (1.2 → 2, −1.2 → −2).
inline int awayFromZero(double value) {
  return static_cast<int>(std::copysign(std::ceil(std::abs(value)), value));
}

// The milliseconds a compressed graph adds to its last visible key for the end of the window: a
// day (weekly, monthly), an hour (all), 30 days (yearly), none for the other types.
int64_t graphWindowStep(ReadingFetchType type);

// A history graph's chart: the delegate, the background (the grid background drawn in the same
// colour, or not drawn), no borders, description or legend, dragging on at scale 1 × 1 with every
// zoom off, highlight by tap as asked and never by drag.
void configureHistoryChart(platform::charts::ChartViewBase& chart,
                           std::weak_ptr<platform::charts::ChartViewDelegate> delegate,
                           const platform::graphics::Color& background,
                           bool drawsGridBackground,
                           bool highlightPerTap);

// The loading spinner of a history graph: centred on the graph in the colour of the hex text; the
// graph takes no touches (and the chart, when given, no drags) until endGraphLoading.
void beginGraphLoading(platform::ui::View& graph,
                       std::shared_ptr<platform::ui::ActivityIndicatorView>& indicator,
                       const std::string& colorHex,
                       platform::charts::ChartViewBase* chart);
void endGraphLoading(platform::ui::View& graph,
                     std::shared_ptr<platform::ui::ActivityIndicatorView>& indicator,
                     platform::charts::ChartViewBase* chart);

// A limit line at the value: 0.5 points wide in the colour of the hex text, labelled with the
// value as the platform prints a double ("95.0") when showsValue, else unlabelled; the label in
// "Lato-Regular" 11 at the left bottom, no horizontal offset.
std::shared_ptr<platform::charts::LimitLine> makeChartLimitLine(double value,
                                                                const std::string& colorHex,
                                                                bool showsValue);

// The entries of the list whose x equals the entry's x (exact comparison), in list order.
std::vector<platform::charts::EntryPtr> entriesSharingX(
    const std::vector<platform::charts::EntryPtr>& entries,
    const platform::charts::EntryPtr& entry);
// The same; no entry gives none.
std::vector<platform::charts::EntryPtr> entriesSharingX(
    const std::vector<platform::charts::EntryPtr>& entries,
    const std::optional<platform::charts::EntryPtr>& entry);

// Places a history graph's expand button at the graph's top right: its picture is drawn 24 pt
// square 10 pt in from the right edge, and the button round it is a 44 pt target reaching down
// and to the left (the graph's top edge leaves no room above).
void placeExpandButton(platform::ui::Button& expandButton, const platform::ui::Rect& graphBounds);

// The history graphs' expand state. On a phone the key window's orientation sets it and the
// button's visibility (nothing changes without a scene or a key window); on a pad the state stays
// and the button shows only while the graph is expanded, as the header's button expands it.
void takeGraphExpandStateFromOrientation(platform::ui::Button& expandButton, bool& isExpand);
// Applies it: a tablet only shows the button while expanded; a phone asks its view controller to
// update the orientations and the window scene for landscape right or portrait (a failure is
// logged under the tag). Then the notification is posted with isExpand; a phone without a window
// scene changes and posts nothing.
void applyGraphExpandState(platform::ui::View& graph,
                           platform::ui::Button& expandButton,
                           bool isExpand,
                           const std::string& notification,
                           const char* logTag);

// Whether two readings' local wall-clock times (whole seconds since 1970, written as GMT) lie
// further apart than a graph of the period bridges with a solid line: more than 720 hours (all),
// 90 days (weekly), 365 days (monthly) or 36 months between their months' starts (yearly), counted
// on the wall clock; false for other types.
bool isLongGap(int64_t fromSeconds, int64_t toSeconds, ReadingFetchType type);

// The reading an entry carries as the third element of its data, when it is one of the type.
template <typename Reading>
const Reading* entryReading(const platform::charts::EntryPtr& entry) {
  const auto* data = entry ? entry->dataList() : nullptr;
  return data && data->size() > 2 ? std::any_cast<Reading>(&(*data)[2]) : nullptr;
}

// Whether a run's first two entries carry readings of the type that lie further apart than the
// period bridges with a solid line (isLongGap of their local times).
template <typename Reading>
bool runBridgesLongGap(const std::vector<platform::charts::EntryPtr>& run, ReadingFetchType type) {
  if (run.size() < 2)
    return false;
  const Reading* first = entryReading<Reading>(run[0]);
  const Reading* second = entryReading<Reading>(run[1]);
  return first && second &&
         isLongGap(first->measurementLocalDate() / 1000, second->measurementLocalDate() / 1000,
                   type);
}

}  // namespace vantaline
