// DashboardCard: what every vital's dashboard card does the same way: it fills its container,
// finds the screen that shows it and opens the vital's history from its trend link ("See your
// trend"). A card holds only its own content: the latest value, its texts, colours and empty state.
// Main thread only.
#pragma once

#include <memory>
#include <string>

namespace platform::ui {
class View;
class ViewController;
}  // namespace platform::ui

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
// A card's tutorial overlay over the window: it fades in while the app's window takes no touches;
// `keepLeftToRight` keeps its own layout left to right in a right-to-left app. The caller pins it
// to the window's edges.
void fadeInOverlay(platform::ui::View& window,
                   const std::shared_ptr<platform::ui::View>& overlay,
                   bool keepLeftToRight);
// The card in its container: it follows the container's size and the container takes touches.
void fillContainer(platform::ui::View& container, const std::shared_ptr<platform::ui::View>& card);

}  // namespace vantaline::dashboardcard
