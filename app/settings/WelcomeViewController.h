// WelcomeViewController: the first screen of a new install (storyboard "Welcome"): the welcome
// title, the carousel of three illustrated pages that moves on by itself every 3 seconds, its page
// dots, and one button: an underlined Skip on the first pages, "Let's begin" on a green ground on
// the last. Either way the button makes the sign-in screen the window's root. The screen stores
// nothing (signing in acknowledges it) and records no analytics. The paging timer runs only while
// the screen is shown; each appearance rebuilds the pages from the first. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/dispatch/Timer.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/ViewController.h"
#include "settings/WelcomeCarouselView.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vantaline {

class WelcomeViewController : public platform::ui::ViewController,
                              public WelcomeCarouselViewDelegate {
 public:
  static constexpr double pagingInterval = 3.0;

  WelcomeViewController();
  ~WelcomeViewController() override;

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<WelcomeCarouselView> welcomeCarouselView;
  std::shared_ptr<platform::ui::Button> skipButton;
  std::shared_ptr<platform::Timer> timer;
  platform::graphics::AttributedString skipAttributedString;
  platform::graphics::AttributedString letsBeginAttributedString;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void setUpView();
  // The three pages in reading order.
  std::vector<std::shared_ptr<platform::ui::View>> makeWelcomePages() const;
  void autoScroll();
  void skipButtonEvent();
  // Skip, or "Let's begin" on the last page.
  void didMoveToItem(int item) override;

 private:
  void stopTimer();
};

}  // namespace vantaline
