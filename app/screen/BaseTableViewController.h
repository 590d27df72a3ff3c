// BaseTableViewController: the base of the app's table screens. Its view is a table (the scene's,
// or one of the given style filling the screen) whose data source and delegate it is; it has no
// rows of its own. It carries the white navigation-bar style, the app's titled bar button and a
// back action. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace vantaline {

class BaseTableViewController : public platform::ui::ViewController,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate {
 public:
  explicit BaseTableViewController(
      platform::ui::TableViewStyle style = platform::ui::TableViewStyle::plain)
      : style_(style) {}

  // The screen's table; nullptr when its scene's view is not a table.
  std::shared_ptr<platform::ui::TableView> tableView();

  void loadView() override;

  int numberOfRowsInSection(platform::ui::TableView&, int) override { return 0; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override;

  // Inside a navigation controller: bar tint "#ffffff", no shadow or background image, titles in
  // "#0A1F44" Lato-Regular 15. Neither the system appearance nor the status-bar background change.
  virtual void configureNavigationBarAppearance();
  // A plain item with the title in the font for every state; disabled, its text takes the tint at
  // alpha 0.4; its tint is "#0A1F44" on the screens that keep their own look (dark bar buttons),
  // else the given one.
  virtual std::shared_ptr<platform::ui::BarButtonItem> barButtonItem(
      const std::string& title,
      const platform::graphics::Font& font,
      const platform::graphics::Color& tintColor,
      std::function<void(platform::ui::BarButtonItem&)> action);
  // Pops the top screen of its navigation controller, animated.
  virtual void backAction();

 private:
  platform::ui::TableViewStyle style_;
};

// The app's titled bar button for `screen` (see BaseTableViewController::barButtonItem).
std::shared_ptr<platform::ui::BarButtonItem> makeTitledBarButtonItem(
    const platform::ui::ViewController& screen,
    const std::string& title,
    const platform::graphics::Font& font,
    const platform::graphics::Color& tintColor,
    std::function<void(platform::ui::BarButtonItem&)> action);

}  // namespace vantaline
