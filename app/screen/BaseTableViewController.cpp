/*
 * Builds a table-backed screen that acts as its own data source and delegate, and makes titled bar
 * buttons. loadView takes the table from the storyboard or creates one, then fills whichever of
 * the two roles is still empty. The button method forwards to a free function, so a screen that
 * does not derive from this class can get the same button.
 */
#include "screen/BaseTableViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screen/ThemeUtility.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"

namespace vantaline {

std::shared_ptr<platform::ui::TableView> BaseTableViewController::tableView() {
  return std::dynamic_pointer_cast<platform::ui::TableView>(view());
}

// The screen must already be owned by a shared_ptr, because it hands itself to the table through
// shared_from_this().
void BaseTableViewController::loadView() {
  if (storyboard())
    ViewController::loadView();
  else
    setView(
        std::make_shared<platform::ui::TableView>(platform::ui::Screen::main().bounds(), style_));
  auto table = std::dynamic_pointer_cast<platform::ui::TableView>(view());
  if (!table)
    return;
  auto self = std::dynamic_pointer_cast<BaseTableViewController>(shared_from_this());
  // A data source or delegate the table already has, such as one connected in the scene, is kept.
  if (!table->dataSource())
    table->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
  if (!table->delegate())
    table->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
}

std::shared_ptr<platform::ui::TableViewCell> BaseTableViewController::cellForRowAt(
    platform::ui::TableView&,
    platform::ui::IndexPath) {
  // A blank cell as fallback. The default row count is 0, so a subclass that reports rows
  // overrides this method too.
  return std::make_shared<platform::ui::TableViewCell>();
}

void BaseTableViewController::configureNavigationBarAppearance() {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  auto bar = navigation->navigationBar();
  bar->barTintColor = colorFromHexString("#ffffff", 1);
  bar->shadowImage = platform::graphics::Image();
  bar->backgroundImage = platform::graphics::Image();
  bar->titleTextAttributes = platform::graphics::TextAttributes(WQFonts::latoRegular15(),
                                                                colorFromHexString("#0A1F44", 1));
  bar->applyTitleAttributes();
}

std::shared_ptr<platform::ui::BarButtonItem> BaseTableViewController::barButtonItem(
    const std::string& title,
    const platform::graphics::Font& font,
    const platform::graphics::Color& tintColor,
    std::function<void(platform::ui::BarButtonItem&)> action) {
  return makeTitledBarButtonItem(*this, title, font, tintColor, std::move(action));
}

void BaseTableViewController::backAction() {
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

std::shared_ptr<platform::ui::BarButtonItem> makeTitledBarButtonItem(
    const platform::ui::ViewController& screen,
    const std::string& title,
    const platform::graphics::Font& font,
    const platform::graphics::Color& tintColor,
    std::function<void(platform::ui::BarButtonItem&)> action) {
  auto item = std::make_shared<platform::ui::BarButtonItem>(title, std::move(action));
  item->style = platform::ui::BarButtonItemStyle::plain;
  using State = platform::ui::ControlState;
  item->titleTextAttributes[State::normal] = platform::graphics::TextAttributes(font);
  item->titleTextAttributes[State::highlighted] = platform::graphics::TextAttributes(font);
  // Fades the given tint, not the dark one chosen below, so a disabled title on a theme-exempt
  // screen still follows the caller's colour.
  item->titleTextAttributes[State::disabled] =
      platform::graphics::TextAttributes(font, tintColor.withAlpha(0.4));
  // The screens that keep their own look ask for the dark tint.
  item->tintColor =
      ThemeUtility::isThemeExempt(screen) ? colorFromHexString("#0A1F44", 1) : tintColor;
  return item;
}

}  // namespace vantaline
