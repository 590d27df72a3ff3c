// The small pieces the history graphs share: away-from-zero rounding of chart positions, the
// loading spinner over a graph, the expand state and its rotation, the grey limit lines of the
// guide grid and the lookup of the entries at one x position. Main thread.
#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/charts/ChartAxis.h"
#include "platform/charts/ChartEntry.h"
#include "platform/charts/ChartViewBase.h"
#include "platform/ui/ActivityIndicatorView.h"

namespace platform::ui {
class Button;
}

namespace vantaline {

// The value rounded away from zero to a whole number (1.2 → 2, −1.2 → −2).
inline int awayFromZero(double value) {
  return static_cast<int>(std::copysign(std::ceil(std::abs(value)), value));
}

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

// The history graphs' expand state. On a phone the key window's orientation sets it and the
// button's visibility (nothing changes without a scene or a key window).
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

}  // namespace vantaline
