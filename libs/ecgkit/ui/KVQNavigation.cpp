/*
 * Turns bar specs into platform bar items, installs them with a title and colours on a screen, and
 * presents or dismisses screens. The factories tag a spec with a type. kvq_setNavigationBar() then
 * looks up the colours of the styling and has kvq_barButtonItemFromSpec() build the left and right
 * items from that type. The back or close label and the dismissal rest on the same root test, so a
 * screen that shows "back" is popped and a root screen closes its whole stack. The bar, the status
 * bar and the global appearance are shared between screens, so what one screen sets stays until
 * something else sets it.
 */
#include "ui/KVQNavigation.h"

#include <cmath>

#include "interface/KVQLocalizedString.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/KVQPresentation.h"
#include "ui/ZQColor.h"
#include "ui/ZQFont.h"
#include "ui/ZQImage.h"

namespace ritmova {

using platform::graphics::AffineTransform;
using platform::graphics::Color;
using platform::graphics::Image;
using platform::graphics::Rect;
using platform::graphics::Size;
using namespace platform::ui;

// The default spec already has type 0. Its action stays empty because kvq_barButtonItemFromSpec(),
// which knows the screen, supplies the dismissal.
KVQBarButtonSpec KVQBarButtonSpec::barButtonSpecWithBackOrCloseButton() {
  return {};
}

KVQBarButtonSpec KVQBarButtonSpec::barButtonSpecWithBackOrCloseButton(
    std::function<void()> action) {
  KVQBarButtonSpec s;
  s.type = 1;
  s.action = std::move(action);
  return s;
}

KVQBarButtonSpec KVQBarButtonSpec::barButtonSpecWithNextButton(std::function<void()> action) {
  KVQBarButtonSpec s;
  s.type = 2;
  s.action = std::move(action);
  return s;
}

// Type 3 becomes a plain titled bar item, while type 6 puts its text in a Button with a minimum
// size.
KVQBarButtonSpec KVQBarButtonSpec::barButtonSpecWithCustomText(std::string text,
                                                               std::function<void()> action) {
  KVQBarButtonSpec s;
  s.type = 3;
  s.customText = std::move(text);
  s.action = std::move(action);
  return s;
}

KVQBarButtonSpec KVQBarButtonSpec::barButtonSpecWithCustomText(std::string text,
                                                               Image image,
                                                               std::function<void()> action) {
  KVQBarButtonSpec s;
  s.type = 4;
  s.customText = std::move(text);
  s.customImage = std::move(image);
  s.action = std::move(action);
  return s;
}

KVQBarButtonSpec KVQBarButtonSpec::barButtonSpecWithCustomImage(Image image,
                                                                std::function<void()> action) {
  KVQBarButtonSpec s;
  s.type = 5;
  s.customImage = std::move(image);
  s.action = std::move(action);
  return s;
}

KVQBarButtonSpec KVQBarButtonSpec::barButtonSpecWithCustomButtonText(std::string text,
                                                                     std::function<void()> action) {
  KVQBarButtonSpec s;
  s.type = 6;
  s.customText = std::move(text);
  s.action = std::move(action);
  return s;
}

// Carries over title, image and action, but no other property of the item. A null item, or one
// with neither image nor title, gives nullopt.
std::optional<KVQBarButtonSpec> kvq_barButtonSpecFromItem(
    const std::shared_ptr<BarButtonItem>& item) {
  if (!item)
    return std::nullopt;
  // item->action is read at the tap, so an action assigned to the item after this call is still
  // the one that runs.
  auto action = [item] {
    if (item->action)
      item->action(*item);
  };
  // The combined case has to come first: an item with both parts would also pass the image test
  // below and lose its title.
  if (item->image && !item->title.empty())
    return KVQBarButtonSpec::barButtonSpecWithCustomText(item->title, *item->image, action);
  if (item->image)
    return KVQBarButtonSpec::barButtonSpecWithCustomImage(*item->image, action);
  if (!item->title.empty())
    return KVQBarButtonSpec::barButtonSpecWithCustomText(item->title, action);
  return std::nullopt;
}

// Sets text even for an empty string, and kvq_setNavigationBar() then installs an empty label
// instead of keeping the current title view.
KVQTitleSpec KVQTitleSpec::titleSpecWithText(std::string text) {
  KVQTitleSpec s;
  s.text = std::move(text);
  return s;
}

KVQTitleSpec KVQTitleSpec::titleSpecWithView(std::shared_ptr<View> view) {
  KVQTitleSpec s;
  s.view = std::move(view);
  return s;
}

namespace {

// The title colour applies to text titles; a title view supplied by the caller keeps its own
// colours.
struct BarLook {
  Color title;
  Color tint;
  StatusBarStyle statusBar;
};

std::optional<BarLook> barLook(long styling) {
  switch (styling) {
    case 0:
      return BarLook{Color::black(), ZQColors::greyLighter(), StatusBarStyle::default_};
    case 1:
      // The parsed colour is dereferenced directly, so the literal must remain a valid hex colour.
      return BarLook{Color::whiteColor(), *Color::fromHex("00AAEB"), StatusBarStyle::lightContent};
    case 2:
      return BarLook{Color::black(), Color::whiteColor(), StatusBarStyle::default_};
    case 3:
      return BarLook{Color::whiteColor(), ZQColors::blackPulsorTransparent(),
                     StatusBarStyle::default_};
    case 4:
      return BarLook{Color::whiteColor(), ZQColor::teal(), StatusBarStyle::lightContent};
    case 5:
      return BarLook{ZQColor::navy(), ZQColor::greyOne(), StatusBarStyle::default_};
    default:
      return std::nullopt;
  }
}

// back and close are image names for kvq_imageNamed(); they point to string literals, so no
// ownership is involved.
struct ItemLook {
  Color normal, highlighted, disabled;
  const char* back;
  const char* close;
};

// Covers the same stylings as barLook(). A new styling needs a case in both, or the bar would be
// coloured while its items are not, or the reverse.
std::optional<ItemLook> itemLook(long styling) {
  auto darker = [](const Color& c) { return *zq_darker(c, 0.2); };
  auto lighter = [](const Color& c) { return *zq_lighter(c, 0.2); };
  Color blue = *Color::fromHex("00AAEB");
  Color white = Color::whiteColor();
  switch (styling) {
    case 0:
    case 2:
      return ItemLook{blue, darker(blue), ZQColors::greyDark(), "Back_blue", "Close_blue"};
    case 1:
      return ItemLook{white, darker(white), ZQColors::greyDark(), "Back_white", "Close_white"};
    case 3:
    case 4:
      return ItemLook{white, darker(white), lighter(white), "Back_white", "Close_white"};
    case 5:
      return ItemLook{ZQColor::teal(), darker(ZQColor::teal()), lighter(ZQColor::teal()),
                      "Back_green", "Close_green"};
    default:
      return std::nullopt;
  }
}

// At least `height` high and `width` wide; the rest of the bounds stays.
void atLeast(View& v, double width, double height) {
  // A minimum of 0 leaves that side alone: a 60 by 30 view given (0, 44) becomes 60 by 44.
  Rect b = v.bounds();
  b.size.width = std::max(b.size.width, width);
  b.size.height = std::max(b.size.height, height);
  v.setBounds(b);
}

}  // namespace

// Type 3 yields a titled item and the other valid types yield a Button as custom view. With an
// unknown styling the item is still built, but without the styling's colours or arrow images.
std::shared_ptr<BarButtonItem> kvq_barButtonItemFromSpec(ViewController& screen,
                                                         const KVQBarButtonSpec* spec,
                                                         long styling) {
  auto item = std::make_shared<BarButtonItem>();
  if (!spec) {
    item->customView = std::make_shared<View>();
    return item;
  }
  // Rejecting other types here means that the switch below handles each type that reaches it.
  if (spec->type < 0 || spec->type > 6)
    return nullptr;
  auto look = itemLook(styling);
  // Copied because the closures below outlive the spec.
  std::function<void()> action = spec->action;
  if (spec->type == 0) {
    // The action ends up in an item installed on the screen's own navigation item, so a strong
    // reference could keep the screen alive through itself. shared_from_this() needs a screen
    // already owned by a shared_ptr, so this cannot run from the screen's constructor.
    std::weak_ptr<ViewController> weak = screen.shared_from_this();
    action = [weak] {
      if (auto s = weak.lock())
        kvq_dismissWithAnimation(*s);
    };
  }
  auto am = ZQFont::am();
  if (spec->type == 3) {
    item->title = spec->customText;
    item->style = BarButtonItemStyle::plain;
    // The test matters because calling an empty std::function throws.
    item->action = [action](BarButtonItem&) {
      if (action)
        action();
    };
    if (look) {
      item->titleTextAttributes[ControlState::normal] = {am, look->normal};
      item->titleTextAttributes[ControlState::disabled] = {am, look->disabled};
      item->titleTextAttributes[ControlState::highlighted] = {am, look->highlighted};
    }
    return item;
  }
  auto button = std::make_shared<Button>();
  button->addTarget(
      ControlEvent::touchUpInside,
      [action](Control&) {
        if (action)
          action();
      },
      "action");
  if (look) {
    button->setTitleColor(look->normal, ControlState::normal);
    button->setTitleColor(look->disabled, ControlState::disabled);
    button->setTitleColor(look->highlighted, ControlState::highlighted);
  }
  const EdgeInsets content{0, 4, 0, 4};
  switch (spec->type) {
    case 0:
    case 1: {
      // Decided once, while the item is built. A screen that has no navigation controller yet gets
      // the close look, and keeps it until the bar is set again.
      bool back = kvq_canShowBackButton(screen);
      if (look)
        button->setImage(kvq_imageNamed(back ? look->back : look->close), ControlState::normal);
      button->setTitle(back ? KVQLocalizedString::back() : KVQLocalizedString::close(),
                       ControlState::normal);
      button->titleLabel()->setFont(am);
      // Opposite insets move a part without resizing it: the image goes 4 left and the title 4
      // right, opening a gap of 8. The content insets add the same 8 to the width, so both still
      // fit.
      button->imageEdgeInsets = {0, -4, 0, 4};
      button->titleEdgeInsets = {0, 4, 0, -4};
      button->contentEdgeInsets = content;
      button->sizeToFit();
      // Has to follow sizeToFit(), which would replace the enlarged bounds.
      atLeast(*button, 0, 44);
      break;
    }
    case 2: {
      if (look)
        button->setImage(kvq_imageNamed(look->back), ControlState::normal);
      // Mirrors the back arrow so that it points forward.
      button->imageView()->setTransform(AffineTransform::scale(-1, 1));
      button->setTitle(KVQLocalizedString::next(), ControlState::normal);
      button->titleLabel()->setFont(am);
      // The label needs its size now, because its width sets how far the image moves. With a title
      // 30 wide and an image 12 wide, w is 34 and i is 16: the image moves right by 34 and the
      // title left by 16. That puts the image after the title with the usual gap of 8.
      button->titleLabel()->sizeToFit();
      double w = float(button->titleLabel()->frame().size.width + 4);
      // Without a styling look no arrow was set, so there may be no image to measure.
      Size imageSize = button->imageView()->image() ? button->imageView()->image()->size() : Size{};
      double i = float(imageSize.width + 4);
      button->imageEdgeInsets = {0, w, 0, -w};
      button->titleEdgeInsets = {0, -i, 0, i};
      button->contentEdgeInsets = content;
      button->sizeToFit();
      break;
    }
    case 4:
      // The caller's image is used as given, so the styling affects just the title colour here.
      button->setImage(spec->customImage, ControlState::normal);
      button->setTitle(spec->customText, ControlState::normal);
      button->titleLabel()->setFont(am);
      button->imageEdgeInsets = {0, -4, 0, 4};
      button->titleEdgeInsets = {0, 4, 0, -4};
      button->contentEdgeInsets = content;
      button->sizeToFit();
      break;
    case 5:
      button->setImage(spec->customImage, ControlState::normal);
      button->contentEdgeInsets = content;
      button->sizeToFit();
      // A small icon alone would give a small touch target, so both sides get a minimum.
      atLeast(*button, 44, 44);
      break;
    case 6:
      button->setTitle(spec->customText, ControlState::normal);
      button->contentEdgeInsets = {10, 10, 0, 10};
      button->sizeToFit();
      // A title 30 wide measures 50 with its side insets and is widened to 80.
      atLeast(*button, 80, 44);
      break;
    default:
      break;
  }
  item->customView = button;
  item->action = [action](BarButtonItem&) {
    if (action)
      action();
  };
  return item;
}

// A null left or right spec replaces the current item with the empty placeholder, whereas a null
// titleSpec leaves the current title view in place.
void kvq_setNavigationBar(ViewController& screen,
                          const KVQBarButtonSpec* leftSpec,
                          const KVQBarButtonSpec* rightSpec,
                          const KVQTitleSpec* titleSpec,
                          long styling) {
  auto look = barLook(styling);
  // Set on the application, so it takes effect even for a screen without a navigation controller.
  Application::shared().statusBarStyle = look ? look->statusBar : StatusBarStyle::default_;
  NavigationController* nav = screen.navigationController();
  // With an unknown styling the bar keeps the look that the previous screen gave it.
  if (nav && look) {
    auto bar = nav->navigationBar();
    bar->barTintColor = look->tint;
    // Each branch sets both images, since the screens of a stack share one bar and would otherwise
    // inherit the last screen's images. An empty Image is still a set value, unlike reset(), which
    // returns the bar to having none.
    if (styling == 2) {
      bar->backgroundImage = Image();
      bar->shadowImage = Image();
    } else if (styling == 5) {
      bar->backgroundImage = imageWithColor(look->tint);
      bar->shadowImage = imageWithColor(ZQColor::teal().withAlpha(0.4));
    } else {
      bar->backgroundImage.reset();
      bar->shadowImage.reset();
    }
  }
  NavigationItem& item = screen.navigationItem();
  // Text wins when a spec carries both text and a view.
  if (titleSpec && titleSpec->text) {
    auto label = std::make_shared<Label>();
    label->setText(*titleSpec->text);
    if (look)
      label->setTextColor(look->title);
    label->setFont(ZQFont::b());
    // A long title shrinks to as little as half its font size.
    label->adjustsFontSizeToFitWidth = true;
    label->minimumScaleFactor = 0.5;
    label->sizeToFit();
    item.titleView = label;
  } else if (titleSpec && titleSpec->view) {
    item.titleView = titleSpec->view;
    item.titleView->sizeToFit();
  }
  item.setLeftBarButtonItem(kvq_barButtonItemFromSpec(screen, leftSpec, styling));
  item.setRightBarButtonItem(kvq_barButtonItemFromSpec(screen, rightSpec, styling));
  // The bar shows the top screen's item, so a screen further down the stack must not refresh it.
  if (nav && nav->topViewController().get() == &screen)
    nav->updateNavigationBar();
}

bool kvq_isRootOnNavigationController(const ViewController& screen) {
  NavigationController* nav = screen.navigationController();
  return nav && !nav->viewControllers().empty() && nav->viewControllers().front().get() == &screen;
}

bool kvq_canShowBackButton(const ViewController& screen) {
  return screen.navigationController() && !kvq_isRootOnNavigationController(screen);
}

// A root screen has nothing beneath it to pop to, so its navigation controller is dismissed
// instead. popViewController() removes the top screen, so the call is meant for a screen that is
// on top.
void kvq_viewControllerDismissAnimated(ViewController& screen, bool animated) {
  NavigationController* nav = screen.navigationController();
  if (!nav)
    screen.dismiss(animated);
  else if (kvq_isRootOnNavigationController(screen))
    nav->dismiss(animated);
  else
    nav->popViewController(animated);
}

void kvq_dismissWithAnimation(ViewController& screen) {
  kvq_viewControllerDismissAnimated(screen, true);
}

void kvq_presentViewControllerInNewModalNavigationController(
    ViewController& presenter,
    const std::shared_ptr<ViewController>& screen,
    bool animated,
    std::function<void()> completion) {
  auto nav =
      KVQNavigationController::controllerWithOpaqueNavigationBarAndRootViewController(screen);
  presenter.present(nav, animated, std::move(completion));
}

// This overload is chosen by the type of the last argument; a call without one goes to the
// completion variant.
void kvq_presentViewControllerInNewModalNavigationController(
    ViewController& presenter,
    const std::shared_ptr<ViewController>& screen,
    bool animated,
    ModalPresentationStyle style) {
  auto nav =
      KVQNavigationController::controllerWithOpaqueNavigationBarAndRootViewController(screen);
  // Must be set before present(), which uses the style.
  nav->modalPresentationStyle = style;
  presenter.present(nav, animated);
}

// Uses create() directly because the opaque factory would switch translucency off. translucent
// comes before animated, and swapping the two bools still compiles.
void kvq_presentViewControllerInNewModalNavigationControllerTranslucent(
    ViewController& presenter,
    const std::shared_ptr<ViewController>& screen,
    bool translucent,
    bool animated) {
  auto nav = KVQNavigationController::create(screen);
  nav->navigationBar()->isTranslucent = translucent;
  presenter.present(nav, animated);
}

void kvq_presentViewControllerInNewModalPopoverNavigationController(
    ViewController& presenter,
    const std::shared_ptr<ViewController>& screen,
    bool animated,
    std::function<void()> backgroundCancelTapHandler) {
  auto nav =
      KVQNavigationController::controllerWithOpaqueNavigationBarAndRootViewController(screen);
  // The popover wraps the navigation controller, not the screen, so the screen is still the root
  // of a stack and gets a close button.
  auto popover = ZRVPopoverViewController::create(nav, std::move(backgroundCancelTapHandler));
  presenter.present(popover, animated);
}

void kvq_applyAppearanceToNavigationBarForUncustomizableViewController() {
  auto& appearance = NavigationBarGlobalAppearance::shared();
  appearance.tintColor = ZQColor::teal();
  appearance.titleTextAttributes = platform::graphics::TextAttributes(ZQFont::b(), ZQColor::navy());
  auto am = ZQFont::am();
  appearance.barItemTitleTextAttributes[ControlState::normal] = {am, ZQColor::teal()};
  // These states get the font without a colour of their own.
  for (auto state : {ControlState::selected, ControlState::highlighted, ControlState::disabled})
    appearance.barItemTitleTextAttributes[state] = {am};
}

// Clears the values instead of restoring earlier ones, so settings made elsewhere in these three
// properties are lost too.
void kvq_removeAppearanceToNavigationBarForUncustomizableViewController() {
  auto& appearance = NavigationBarGlobalAppearance::shared();
  appearance.tintColor.reset();
  appearance.titleTextAttributes.reset();
  appearance.barItemTitleTextAttributes.clear();
}

InterfaceOrientationMask kvq_supportedInterfaceOrientationsIncludingLandscape(
    bool includingLandscape) {
  return includingLandscape ? InterfaceOrientationMask::all : InterfaceOrientationMask::portrait;
}

// With landscape allowed, the current status bar orientation is kept, so presenting does not
// itself ask for a rotation.
InterfaceOrientation kvq_preferredInterfaceOrientationForPresentationIncludingLandscape(
    bool includingLandscape) {
  return includingLandscape ? Application::shared().statusBarOrientation()
                            : InterfaceOrientation::portrait;
}

// A null root gives a controller with an empty stack, for which the orientation overrides below
// have their fallbacks.
std::shared_ptr<KVQNavigationController> KVQNavigationController::create(
    std::shared_ptr<ViewController> root) {
  auto nav = std::make_shared<KVQNavigationController>();
  if (root)
    nav->setViewControllers({std::move(root)}, false);
  return nav;
}

std::shared_ptr<KVQNavigationController>
KVQNavigationController::controllerWithOpaqueNavigationBarAndRootViewController(
    std::shared_ptr<ViewController> root) {
  auto nav = create(std::move(root));
  nav->navigationBar()->isTranslucent = false;
  return nav;
}

// Asks the top screen anew on each call, so pushing or popping changes the answer with no state
// kept here.
InterfaceOrientationMask KVQNavigationController::supportedInterfaceOrientations() {
  if (auto top = topViewController())
    return top->supportedInterfaceOrientations();
  if (Screen::main().userInterfaceIdiom() == UserInterfaceIdiom::pad)
    return static_cast<InterfaceOrientationMask>(
        static_cast<unsigned>(InterfaceOrientationMask::portrait) |
        static_cast<unsigned>(InterfaceOrientationMask::portraitUpsideDown));
  return InterfaceOrientationMask::portrait;
}

InterfaceOrientation KVQNavigationController::preferredInterfaceOrientationForPresentation() {
  if (auto top = topViewController())
    return top->preferredInterfaceOrientationForPresentation();
  return InterfaceOrientation::portrait;
}

bool KVQNavigationController::shouldAutorotate() {
  if (auto top = topViewController())
    return top->shouldAutorotate();
  return false;
}

bool ZQisCompactScreen() {
  Size s = Screen::main().bounds().size;
  // Taking the shorter side makes the answer independent of rotation: 320 by 568 and 568 by 320
  // are both compact, while a side of exactly 375 is not.
  return std::min(s.width, s.height) < 375;
}

}  // namespace ritmova
