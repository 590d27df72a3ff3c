// NavigationController: a stack of screens with a navigation bar. Push, pop, pop to root, pop to
// a screen and setting the whole stack change which screen is on top; while the controller is
// shown the screen leaving gets viewWillDisappear and viewDidDisappear and the one arriving
// viewWillAppear, its layout calls and viewDidAppear (will-disappear, will-appear, layout,
// did-disappear, did-appear). The bar shows the top screen's navigation item: its title, a back
// button (unless hidden or at the root) and its bar buttons, as buttons that can be tapped. An
// interactive-pop gesture pops the top screen when its delegate lets it begin.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

class NavigationController;

class NavigationControllerDelegate {
 public:
  virtual ~NavigationControllerDelegate() = default;
  virtual void willShow(NavigationController&, ViewController&, bool /*animated*/) {}
  virtual void didShow(NavigationController&, ViewController&, bool /*animated*/) {}
};

// How a bar looks when an appearance is installed: it takes the place of the bar's own tint,
// shadow image and title attributes.
struct NavigationBarAppearance {
  std::optional<Color> backgroundColor;
  // Absent: the default hairline; clear draws none.
  std::optional<Color> shadowColor;
  std::optional<Image> shadowImage;
  graphics::TextAttributes titleTextAttributes;
};

// The process-wide look of navigation bars made from now on (the platform's appearance proxy):
// the bar's tint and title attributes, and the title attributes per state of the bar items shown
// in a bar that has none of their own. Bars made earlier keep theirs. Reset between tests.
struct NavigationBarGlobalAppearance {
  std::optional<Color> tintColor;
  std::optional<graphics::TextAttributes> titleTextAttributes;
  std::map<ControlState, graphics::TextAttributes> barItemTitleTextAttributes;
  // Whether the title label of a bar shrinks its text to fit its width, as the bar shows each
  // item from now on.
  bool titleAdjustsFontSizeToFitWidth = false;

  static NavigationBarGlobalAppearance& shared();
};

class NavigationBar : public View {
 public:
  static constexpr double height = 44;
  NavigationBar();

  std::optional<Color> barTintColor;
  bool isTranslucent = true;
  std::optional<Image> shadowImage;
  std::optional<Image> backgroundImage;
  graphics::TextAttributes titleTextAttributes;
  // The appearance of the bar at rest and when content is scrolled to its edge; the bar draws
  // the standard one.
  std::optional<NavigationBarAppearance> standardAppearance;
  std::optional<NavigationBarAppearance> scrollEdgeAppearance;

  // Shows the item: title, back button (when `backTitle` is set) and bar buttons (an item's
  // custom view in its place, at its own height, centred in the bar). The first right item is
  // the outermost.
  void show(NavigationItem& item,
            std::optional<std::string> backTitle,
            std::function<void()> backAction);
  // Whether the bar still shows what the item holds (its title, title view, bar buttons and
  // back-button setting): a screen may change its item after the bar took it, as it appears.
  bool shows(const NavigationItem& item) const;
  const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
  std::shared_ptr<Button> backButton() const { return backButton_; }
  // The title takes the standard appearance's attributes, else the bar's own.
  void applyTitleAttributes();
  // The buttons of the left and right items, in item order. An item whose custom view is a
  // button gives that button; one with another custom view gives a button that stands for the
  // item and is not drawn.
  const std::vector<std::shared_ptr<Button>>& leftButtons() const { return left_; }
  const std::vector<std::shared_ptr<Button>>& rightButtons() const { return right_; }

  void layoutSubviews() override;
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  std::shared_ptr<Button> makeButton(const std::shared_ptr<BarButtonItem>& item);
  std::map<ControlState, graphics::TextAttributes> barItemTitleTextAttributes_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<View> titleView_;
  std::shared_ptr<Button> backButton_;
  // The title the back button was given, shown with the chevron of the bar's direction.
  std::string backTitle_;
  std::vector<std::shared_ptr<Button>> left_;
  std::vector<std::shared_ptr<Button>> right_;
  // The views shown for the left and right items: an item's custom view, else its button.
  std::vector<std::shared_ptr<View>> leftShown_;
  std::vector<std::shared_ptr<View>> rightShown_;
  // The buttons the bar made for items (an item's own custom view is not among them).
  std::vector<std::shared_ptr<Button>> made_;
  // What the shown item held when the bar took it.
  std::string shownTitle_;
  std::vector<std::shared_ptr<BarButtonItem>> shownLeftItems_;
  std::vector<std::shared_ptr<BarButtonItem>> shownRightItems_;
  bool shownHidesBackButton_ = false;
};

class NavigationController : public ViewController {
 public:
  NavigationController();
  static std::shared_ptr<NavigationController> create(std::shared_ptr<ViewController> root);

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
  std::shared_ptr<ViewController> topViewController() const;
  // The top screen, or what it presents.
  std::shared_ptr<ViewController> visibleViewController() const;

  void pushViewController(const std::shared_ptr<ViewController>& vc, bool animated);
  std::shared_ptr<ViewController> popViewController(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* vc,
                                                                   bool animated);
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> stack, bool animated);

  std::shared_ptr<NavigationBar> navigationBar();
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated);
  const std::shared_ptr<PanGestureRecognizer>& interactivePopGestureRecognizer();

  void setDelegate(std::weak_ptr<NavigationControllerDelegate> d) { delegate_ = std::move(d); }

  void loadView() override;
  std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;
  // The top screen answers.
  bool shouldAutorotate() override;
  StatusBarStyle preferredStatusBarStyle() override;
  bool prefersStatusBarHidden() override;

  // Lays out the bar and the top screen's view (the container's layout).
  void layoutContainer();
  // Shows the top screen's navigation item in the bar again.
  void updateNavigationBar();
  // Hands the top screen's item to the bar, with the back title the screen below gives.
  void showTopItem();

 private:
  void transition(std::vector<std::shared_ptr<ViewController>> stack, bool animated);
  // The tab bar follows the stack's screens that hide it when pushed.
  void updateBottomBar();

  std::vector<std::shared_ptr<ViewController>> stack_;
  std::shared_ptr<NavigationBar> bar_;
  std::shared_ptr<PanGestureRecognizer> popGesture_;
  bool barHidden_ = false;
  // This stack hid the tab bar.
  bool bottomBarHiddenByPush_ = false;
  std::weak_ptr<NavigationControllerDelegate> delegate_;
};

}  // namespace platform::ui
