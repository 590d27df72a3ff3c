#include "ui/DashboardCard.h"

#include <algorithm>

#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/UnderlinedTitle.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline::dashboardcard {

std::shared_ptr<platform::ui::ViewController> owningScreen(const platform::ui::View& view) {
  if (auto owner = view.owningViewController())
    return owner;
  for (auto above = view.superview(); above; above = above->superview())
    if (auto owner = above->owningViewController())
      return owner;
  return nullptr;
}

std::shared_ptr<platform::ui::View> rightBarButtonView(const platform::ui::View& card) {
  auto owner = owningScreen(card);
  auto button = owner ? owner->navigationItem().rightBarButtonItem() : nullptr;
  return button ? button->customView : nullptr;
}

void pushFromCard(const platform::ui::View& card,
                  const std::shared_ptr<platform::ui::ViewController>& screen) {
  if (!screen)
    return;
  if (auto owner = owningScreen(card))
    if (auto* navigation = owner->navigationController())
      navigation->pushViewController(screen, true);
}

void openTrend(const platform::ui::View& card,
               const std::string& storyboard,
               const std::string& identifier) {
  auto board = platform::ui::Storyboard::named(storyboard);
  pushFromCard(card, board ? board->instantiateViewController(identifier) : nullptr);
}

void fillContainer(platform::ui::View& container, const std::shared_ptr<platform::ui::View>& card) {
  card->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  container.addSubview(card);
  container.setUserInteractionEnabled(true);
}

// --- The card's content

std::shared_ptr<platform::ui::Label> addLabel(platform::ui::View& parent) {
  auto made = std::make_shared<platform::ui::Label>();
  made->setTextColor(colorFromHexString("#0A1F44", 1));
  parent.addSubview(made);
  return made;
}

std::shared_ptr<platform::ui::Label> addLabel(platform::ui::View& parent,
                                              const platform::graphics::Font& font,
                                              const char* hexColor) {
  auto made = addLabel(parent);
  made->setFont(font);
  made->setTextColor(colorFromHexString(hexColor, 1));
  return made;
}

void scrollToBottom(platform::ui::ScrollView& scrollView) {
  const double content = scrollView.contentSize().height;
  const double visible = scrollView.bounds().height();
  if (content <= visible)
    return;
  scrollView.setContentOffset({0, content - visible + scrollView.contentInset.bottom}, false);
}

std::shared_ptr<platform::ui::Button> addButton(platform::ui::View& parent, double fontSize) {
  auto made = std::make_shared<platform::ui::Button>();
  made->setTitleColor(colorFromHexString("#0168B5", 1));
  made->titleLabel()->setFont(appFont(FontStyle::bold, fontSize));
  parent.addSubview(made);
  return made;
}

std::shared_ptr<platform::ui::View> addHealthStoreMark(platform::ui::View& parent) {
  // The health store's own picture, as the activity and weight histories show it.
  auto mark = std::make_shared<platform::ui::ImageView>(platform::ui::Rect(0, 0, 14, 14));
  mark->setImage(platform::ui::imageNamed("AppleHealthIcon"));
  parent.addSubview(mark);
  return mark;
}

void showHealthStoreMark(platform::ui::View& mark, const std::string& appData) {
  mark.setHidden(appData != "AH");
}

void showLatestOrEmpty(bool hasReading,
                       platform::ui::View& empty,
                       std::initializer_list<platform::ui::View*> reading) {
  empty.setHidden(hasReading);
  for (auto* view : reading)
    view->setHidden(!hasReading);
}

void setLinkTitles(platform::ui::Button& trend, platform::ui::Button& manualReading) {
  trend.titleLabel()->setTextAlignment(platform::ui::TextAlignment::center);
  trend.setTitle("  " + localized("def_see_your_trend"));
  setUnderlinedTitle(trend, "  " + localized("def_see_your_trend"));
  manualReading.setTitle("  " + localized("bp_manual_reading"));
  // Each link has half the row: a long title (German) goes on to a second line rather than
  // losing its last word.
  for (auto* link : {&trend, &manualReading}) {
    link->titleLabel()->setNumberOfLines(2);
    link->titleLabel()->setLineBreakMode(platform::ui::LineBreakMode::byWordWrapping);
  }
}

double scrollingContentHeight(double tileHeight, double designHeight) {
  // A phone in landscape shows the graph alone, the tile's height.
  return mainScreenIsPhone() && statusBarIsLandscape() ? tileHeight
                                                       : std::max(tileHeight, designHeight);
}

double sideMargin(
    const std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>>& spaces,
    double fallback) {
  return spaces && !spaces->empty() ? spaces->front()->constant() : fallback;
}

void setPadMargins(
    platform::ui::View& card,
    const std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>>& spaces,
    double margin) {
  if (platform::ui::Screen::main().userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::pad ||
      !spaces)
    return;
  for (const auto& constraint : *spaces)
    constraint->setConstant(margin);
  card.setNeedsLayout();
}

}  // namespace vantaline::dashboardcard
