// DashboardCard: what every vital's dashboard card does the same way: it fills its container,
// finds the screen that shows it and opens the vital's history from its trend link ("See your
// trend"). A card holds only its own content: the latest value, its texts, colours and empty state.
// Main thread only.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "ui/PlatformUiForward.h"
#include "ui/WhileAlive.h"

namespace vantaline::dashboardcard {

// The first screen up the view's chain: the one that shows the card; none while it is not shown.
std::shared_ptr<platform::ui::ViewController> owningScreen(const platform::ui::View& view);
// The view of the right bar button of the screen that shows the card (the sync button the
// tutorial points at); none without one.
std::shared_ptr<platform::ui::View> rightBarButtonView(const platform::ui::View& card);
// Pushes the screen onto the navigation of the screen that shows the card; nothing without a
// screen or a navigation.
void pushFromCard(const platform::ui::View& card,
                  const std::shared_ptr<platform::ui::ViewController>& screen);
// The trend link: the storyboard's screen pushed from the card; nothing when the storyboard or
// the screen is missing.
void openTrend(const platform::ui::View& card,
               const std::string& storyboard,
               const std::string& identifier);
// The card in its container: it follows the container's size and the container takes touches.
void fillContainer(platform::ui::View& container, const std::shared_ptr<platform::ui::View>& card);

// --- The card's content

// A card's text label (navy), added to the parent.
std::shared_ptr<platform::ui::Label> addLabel(platform::ui::View& parent);
// A card's label in that font and colour ("#RRGGBB", navy unless given), added to the parent.
std::shared_ptr<platform::ui::Label> addLabel(platform::ui::View& parent,
                                              const platform::graphics::Font& font,
                                              const char* hexColor = "#0A1F44");
// Scrolls the card's scroll view to its end (the content's bottom and the bottom inset), only
// when the content is taller than the view.
void scrollToBottom(platform::ui::ScrollView& scrollView);
// A card's link button (blue, bold text of `fontSize`), added to the parent.
std::shared_ptr<platform::ui::Button> addButton(platform::ui::View& parent, double fontSize = 15);
// The mark of a reading that came from the health store (the store's heart picture), added to the
// parent; shown by showHealthStoreMark.
std::shared_ptr<platform::ui::View> addHealthStoreMark(platform::ui::View& parent);
void showHealthStoreMark(platform::ui::View& mark, const std::string& appData);
// The latest value or the empty state: the empty view shows without a reading, the reading's
// views with one.
void showLatestOrEmpty(bool hasReading,
                       platform::ui::View& empty,
                       std::initializer_list<platform::ui::View*> reading);
// The trend link's and the manual reading button's titles ("See your trend" underlined), each on
// up to two lines.
void setLinkTitles(platform::ui::Button& trend, platform::ui::Button& manualReading);
// The height of a card's scrolling content in a tile `tileHeight` high: at least the card's
// design height (its graph at the design's height and its whole panel), so that a shorter tile
// scrolls; on a phone in landscape, which shows the graph alone, the tile's height.
double scrollingContentHeight(double tileHeight, double designHeight);
// The card's side margin: the first space constraint's constant, `fallback` without one.
double sideMargin(
    const std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>>& spaces,
    double fallback = 16);
// On a tablet the space constraints take `margin` and the card lays out again.
void setPadMargins(
    platform::ui::View& card,
    const std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>>& spaces,
    double margin);

// Each post of the notification runs the card's method while the card lives.
template <class Card, class Owner>
platform::NotificationCenter::Token observe(const std::string& name,
                                            const std::weak_ptr<Card>& card,
                                            void (Owner::*method)()) {
  return platform::NotificationCenter::defaultCenter().addObserver(name,
                                                                   callWhileAlive(card, method));
}
// Tells the card's delegate, when it still lives.
template <class Delegate>
void tell(const std::weak_ptr<Delegate>& delegate, void (Delegate::*method)()) {
  if (auto target = delegate.lock())
    ((*target).*method)();
}

}  // namespace vantaline::dashboardcard
