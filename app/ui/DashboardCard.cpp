#include "ui/DashboardCard.h"

#include "ui/AppHost.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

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

void fadeInOverlay(platform::ui::View& window,
                   const std::shared_ptr<platform::ui::View>& overlay,
                   bool keepLeftToRight) {
  auto host = AppHost::current();
  auto appWindow = host ? host->window() : nullptr;
  overlay->setAlpha(0);
  window.addSubview(overlay);
  if (appWindow)
    appWindow->setUserInteractionEnabled(false);
  platform::ui::View::animate(
      0.5, [overlay] { overlay->setAlpha(1); },
      [appWindow](bool) {
        if (appWindow)
          appWindow->setUserInteractionEnabled(true);
      });
  if (keepLeftToRight && platform::ui::View::defaultSemanticContentAttribute() ==
                             platform::ui::SemanticContentAttribute::forceRightToLeft)
    overlay->setSemanticContentAttribute(platform::ui::SemanticContentAttribute::forceLeftToRight);
}

void fillContainer(platform::ui::View& container, const std::shared_ptr<platform::ui::View>& card) {
  card->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  container.addSubview(card);
  container.setUserInteractionEnabled(true);
}

}  // namespace vantaline::dashboardcard
