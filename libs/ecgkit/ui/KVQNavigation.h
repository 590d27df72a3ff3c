// How the kit's screens build their navigation bars and present one another. A screen describes
// its bar items with KVQBarButtonSpec values and its title with a KVQTitleSpec, and
// kvq_setNavigationBar() colours the bar and the status bar for one of six stylings (0 grey, 1
// blue, 2 clear, 3 dark, 4 teal, 5 light grey with teal items and a navy title; any other styling
// sets no colours and the default status bar) and turns each spec into a bar item. Screens are
// presented inside KVQNavigationController and dismissed by popping or by closing the whole
// stack. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace ritmova {

using platform::ui::BarButtonItem;
using platform::ui::ViewController;

struct KVQBarButtonSpec {
  // 0 back or close (dismisses the screen), 1 back or close with an action, 2 next, 3 text,
  // 4 text and image, 5 image, 6 text button.
  int32_t type = 0;
  std::string customText;
  std::optional<platform::graphics::Image> customImage;
  // Runs on touch-up-inside; it holds what it needs (the spec lives while the bar is built).
  std::function<void()> action;

  static KVQBarButtonSpec barButtonSpecWithBackOrCloseButton();
  static KVQBarButtonSpec barButtonSpecWithBackOrCloseButton(std::function<void()> action);
  static KVQBarButtonSpec barButtonSpecWithNextButton(std::function<void()> action);
  static KVQBarButtonSpec barButtonSpecWithCustomText(std::string text,
                                                      std::function<void()> action);
  static KVQBarButtonSpec barButtonSpecWithCustomText(std::string text,
                                                      platform::graphics::Image image,
                                                      std::function<void()> action);
  static KVQBarButtonSpec barButtonSpecWithCustomImage(platform::graphics::Image image,
                                                       std::function<void()> action);
  static KVQBarButtonSpec barButtonSpecWithCustomButtonText(std::string text,
                                                            std::function<void()> action);
};

// The spec of a bar item a delegate hands over: its image and title, with its action. The
// spec's action keeps the item, whose only reference the delegate may have returned.
std::optional<KVQBarButtonSpec> kvq_barButtonSpecFromItem(
    const std::shared_ptr<BarButtonItem>& item);

struct KVQTitleSpec {
  std::optional<std::string> text;
  std::shared_ptr<platform::ui::View> view;

  static KVQTitleSpec titleSpecWithText(std::string text);
  static KVQTitleSpec titleSpecWithView(std::shared_ptr<platform::ui::View> view);
};

void kvq_setNavigationBar(ViewController& screen,
                          const KVQBarButtonSpec* leftSpec,
                          const KVQBarButtonSpec* rightSpec,
                          const KVQTitleSpec* titleSpec,
                          long styling);
// The bar item of one spec: an empty placeholder without a spec, nullptr for an unknown type.
std::shared_ptr<BarButtonItem> kvq_barButtonItemFromSpec(ViewController& screen,
                                                         const KVQBarButtonSpec* spec,
                                                         long styling);

void kvq_viewControllerDismissAnimated(ViewController& screen, bool animated);
void kvq_dismissWithAnimation(ViewController& screen);
bool kvq_isRootOnNavigationController(const ViewController& screen);
bool kvq_canShowBackButton(const ViewController& screen);

void kvq_presentViewControllerInNewModalNavigationController(
    ViewController& presenter,
    const std::shared_ptr<ViewController>& screen,
    bool animated,
    std::function<void()> completion = nullptr);
void kvq_presentViewControllerInNewModalNavigationController(
    ViewController& presenter,
    const std::shared_ptr<ViewController>& screen,
    bool animated,
    platform::ui::ModalPresentationStyle style);
void kvq_presentViewControllerInNewModalNavigationControllerTranslucent(
    ViewController& presenter,
    const std::shared_ptr<ViewController>& screen,
    bool translucent,
    bool animated);
void kvq_presentViewControllerInNewModalPopoverNavigationController(
    ViewController& presenter,
    const std::shared_ptr<ViewController>& screen,
    bool animated,
    std::function<void()> backgroundCancelTapHandler);

// The process-wide bar look for platform screens the kit cannot style, and its removal.
void kvq_applyAppearanceToNavigationBarForUncustomizableViewController();
void kvq_removeAppearanceToNavigationBarForUncustomizableViewController();

platform::ui::InterfaceOrientationMask kvq_supportedInterfaceOrientationsIncludingLandscape(
    bool includingLandscape);
platform::ui::InterfaceOrientation
kvq_preferredInterfaceOrientationForPresentationIncludingLandscape(bool includingLandscape);

class KVQNavigationController : public platform::ui::NavigationController {
 public:
  static std::shared_ptr<KVQNavigationController> create(std::shared_ptr<ViewController> root);
  static std::shared_ptr<KVQNavigationController>
  controllerWithOpaqueNavigationBarAndRootViewController(std::shared_ptr<ViewController> root);

  // The top screen answers; without one: portrait (and upside down on a tablet), portrait, NO.
  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() override;
  platform::ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() override;
  bool shouldAutorotate() override;
};

// Whether the main screen's shorter side is under 375 points.
bool ZQisCompactScreen();

}  // namespace ritmova
