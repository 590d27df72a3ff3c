/*
 * Runs the welcome screen. Loading sets the texts, the button's action and the carousel's
 * delegate; each appearance then hands the carousel newly made pages and starts a repeating timer.
 * The timer steps the carousel, and didMoveToItem restyles the button for the item it is given.
 * Items are positions in the strip, so right to left the pages go in reversed and the last page is
 * item 0.
 */
#include "settings/WelcomeViewController.h"

#include <algorithm>

#include "platform/graphics/FontRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "screen/BaseNavigationController.h"
#include "ui/AppHost.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"

namespace vantaline {

using platform::graphics::AttributedString;
using platform::graphics::Color;
using platform::graphics::TextAttributes;

namespace welcomescreen {

struct Page {
  const char* textKey;
  const char* imageName;
};

constexpr Page kPages[] = {{"welcome_screen_first_message", "WelcomeWWUser"},
                           {"welcome_screen_second_message", "WelcomeHealthManage"},
                           {"welcome_screen_third_message", "WelcomeHealthDataShare"}};

}  // namespace welcomescreen

WelcomeViewController::WelcomeViewController() {
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("welcomeCarouselView", welcomeCarouselView);
  declareOutlet("skipButton", skipButton);
}

// Stops a timer still scheduled if the screen goes without viewWillDisappear; the timer's closure
// holds the screen weakly, so it does not keep the screen alive.
WelcomeViewController::~WelcomeViewController() {
  stopTimer();
}

void WelcomeViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setUpView();
}

void WelcomeViewController::setUpView() {
  titleLabel->setText(replacingAppNamePlaceholder(localized("device_selection_title")));
  const auto font = platform::graphics::FontRegistry::shared().systemFont(15);
  // append adds to the member strings, so running setUpView twice would repeat the text in both
  // titles.
  skipAttributedString.append(localized("def_skip"),
                              TextAttributes(font, Color::whiteColor()).withUnderline());
  letsBeginAttributedString.append(localized("def_lets_begin"),
                                   TextAttributes(font, Color::whiteColor()));
  welcomeCarouselView->delegate =
      std::dynamic_pointer_cast<WelcomeCarouselViewDelegate>(shared_from_this());
  std::weak_ptr<WelcomeViewController> weak =
      std::static_pointer_cast<WelcomeViewController>(shared_from_this());
  skipButton->addTarget(platform::ui::ControlEvent::touchUpInside, [weak](platform::ui::Control&) {
    if (auto self = weak.lock())
      self->skipButtonEvent();
  });
  // Gives the button its first look. With viewList still empty this passes 0, or -1 right to left;
  // neither counts as the last page (0 + 1 is not 0, -1 is not 0), so Skip shows.
  didMoveToItem(welcomeCarouselView->rightToLeft()
                    ? static_cast<int>(welcomeCarouselView->viewList.size()) - 1
                    : 0);
}

std::vector<std::shared_ptr<platform::ui::View>> WelcomeViewController::makeWelcomePages() const {
  std::vector<std::shared_ptr<platform::ui::View>> pages;
  for (const auto& page : welcomescreen::kPages) {
    auto view = BaseView::create<WelcomeCarouselCellView>();
    view->titleString = localized(page.textKey);
    view->imageName = page.imageName;
    // Must follow the two assignments, since it shows what they set.
    view->configure();
    pages.push_back(view);
  }
  return pages;
}

void WelcomeViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The screen stands on its own, without a bar above it.
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(true, false);
  auto pages = makeWelcomePages();
  // Pages 0, 1, 2 become 2, 1, 0, which puts the first page at item 2, where setViews starts right
  // to left.
  if (welcomeCarouselView->rightToLeft())
    std::reverse(pages.begin(), pages.end());
  welcomeCarouselView->setViews(std::move(pages));
  // An appearance without a disappearance before it would otherwise drop the handle of a timer
  // that is still scheduled.
  stopTimer();
  std::weak_ptr<WelcomeViewController> weak =
      std::static_pointer_cast<WelcomeViewController>(shared_from_this());
  timer = platform::Timer::scheduledTimer(pagingInterval, true, [weak](platform::Timer&) {
    if (auto self = weak.lock())
      self->autoScroll();
  });
}

void WelcomeViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  stopTimer();
}

void WelcomeViewController::stopTimer() {
  if (timer)
    timer->invalidate();
  timer.reset();
}

void WelcomeViewController::autoScroll() {
  welcomeCarouselView->moveToNextPage();
}

void WelcomeViewController::skipButtonEvent() {
  auto host = AppHost::current();
  auto window = host ? host->window() : nullptr;
  // Without a window the tap does nothing and the welcome screen stays; a missing sign-in scene
  // below ends the same way.
  if (!window)
    return;
  auto storyboard = platform::ui::Storyboard::named("Account");
  if (!storyboard || !storyboard->contains("SignInViewController"))
    return;
  window->setRootViewController(BaseNavigationController::make(
      storyboard->instantiateViewController("SignInViewController")));
  window->makeKeyAndVisible();
}

void WelcomeViewController::didMoveToItem(int item) {
  const int count = static_cast<int>(welcomeCarouselView->viewList.size());
  // With three pages the last is item 2 left to right (2 + 1 == 3) and item 0 right to left, which
  // relies on the reversal in viewWillAppear.
  const bool last = welcomeCarouselView->rightToLeft() ? item == 0 : item + 1 == count;
  if (last) {
    skipButton->setBackgroundColor(colorFromHexString("469C6E", 1));
    skipButton->setAttributedTitle(letsBeginAttributedString);
  } else {
    // Undoes the green ground when the carousel wraps from the last page to the first.
    skipButton->setBackgroundColor(Color::clear());
    skipButton->setAttributedTitle(skipAttributedString);
  }
}

}  // namespace vantaline
