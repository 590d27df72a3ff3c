// ViewController: one screen. Its view is made on first use (loadView, then viewDidLoad); the
// life-cycle calls come in the platform's order: viewWillAppear, the layout calls
// (viewWillLayoutSubviews, viewDidLayoutSubviews), viewDidAppear; viewWillDisappear,
// viewDidDisappear. Containers (navigation and tab-bar controllers) pass the calls to the child
// on show. present() shows a screen over this one: the full-screen and current-context styles
// take the presenter's view out of the window and make the presenter disappear; the other styles
// (over full screen, sheets, alerts) leave it in place, appeared, underneath. dismiss() takes
// down what this screen presents (or this screen, when it presents nothing), then calls the
// completion. Transitions finish at once; `animated` is recorded only. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/OutletOwner.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class View;
class Window;
class NavigationController;
class TabBarController;
class Storyboard;
class TransitionCoordinator;

class ViewController;

struct StoryboardSegue {
  std::string identifier;
  std::shared_ptr<ViewController> source;
  std::shared_ptr<ViewController> destination;
};

enum class AppearState { disappeared, appearing, appeared, disappearing };

class ViewController : public Object,
                       public OutletOwner,
                       public std::enable_shared_from_this<ViewController> {
 public:
  ViewController();
  ~ViewController() override;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  std::string description() const override;
  // The registered class name (analytics screen names and storyboard identifiers use it).
  std::string className() const;

  // The view, loaded on first use.
  std::shared_ptr<View> view();
  bool isViewLoaded() const { return view_ != nullptr; }
  void loadViewIfNeeded() { view(); }
  void setView(std::shared_ptr<View> view);

  // Life cycle; subclasses call the base first, as on the platform.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  virtual void didReceiveMemoryWarning() {}

  AppearState appearState() const { return appear_; }
  bool isVisible() const { return appear_ == AppearState::appeared; }
  // Drives the appearance calls (containers and presentation use them; tests may too).
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();
  // The children that receive the appearance calls with this screen: all by default.
  virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const {
    return children_;
  }

  const std::string& title() const { return title_; }
  virtual void setTitle(std::string title);
  NavigationItem& navigationItem() { return navigationItem_; }
  TabBarItem& tabBarItem() { return tabBarItem_; }

  // Containment.
  std::shared_ptr<ViewController> parent() const { return parent_.lock(); }
  const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
  void addChild(const std::shared_ptr<ViewController>& child);
  void removeFromParent();
  NavigationController* navigationController() const;
  TabBarController* tabBarController() const;
  // While a navigation stack holds this screen above its root, the tab bar around that stack is
  // hidden; it shows again once the stack holds no such screen.
  bool hidesBottomBarWhenPushed = false;

  // Presentation.
  ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::automatic;
  bool isModalInPresentation = false;
  void present(const std::shared_ptr<ViewController>& vc,
               bool animated,
               std::function<void()> completion = nullptr);
  void dismiss(bool animated, std::function<void()> completion = nullptr);
  // The screen presented over this one. Screens inside containers present through the container
  // at the root of their containers, so they all answer what that container presents.
  std::shared_ptr<ViewController> presentedViewController() const;
  std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
  // True for the styles that take the presenter off screen.
  static bool hidesPresenter(ModalPresentationStyle style);

  // Answers to the system.
  virtual bool shouldAutorotate() { return true; }
  virtual InterfaceOrientationMask supportedInterfaceOrientations() {
    return InterfaceOrientationMask::allButUpsideDown;
  }
  virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() {
    return InterfaceOrientation::portrait;
  }
  // The screen's supported orientations changed: when the current orientation is no longer among
  // them, the connected window scene is asked to turn to one of them (its geometry request).
  void setNeedsUpdateOfSupportedInterfaceOrientations();
  virtual StatusBarStyle preferredStatusBarStyle() { return StatusBarStyle::default_; }
  virtual bool prefersStatusBarHidden() { return false; }
  // The screen's answer to prefersStatusBarHidden() changed: the application's status bar takes
  // the answer of the screen that governs it (the key window's top screen, through its
  // containers).
  void setNeedsStatusBarAppearanceUpdate();
  // The window scene is about to turn to `size`: the default tells the children and the screen
  // presented over this one; an override calls the base to keep that.
  virtual void viewWillTransition(Size size, TransitionCoordinator& coordinator);

  // The traits the screen lays out for: the screen's, or, inside a container, the container's
  // traits with what the container overrides for this child.
  TraitCollection traitCollection() const;
  // What a container gives a child in place of its own traits; none: the child inherits them.
  virtual std::optional<TraitCollection> overrideTraitCollectionForChild(
      const ViewController& /*child*/) {
    return std::nullopt;
  }

  // The storyboard the screen came from and its identifier there.
  std::shared_ptr<Storyboard> storyboard() const { return storyboard_.lock(); }
  const std::string& storyboardIdentifier() const { return storyboardIdentifier_; }
  // Set by the storyboard: builds the scene's view in loadView().
  void setStoryboard(const std::shared_ptr<Storyboard>& sb,
                     std::string identifier,
                     std::function<std::shared_ptr<View>(ViewController&)> sceneLoader);

  // Follows the scene's segue of that identifier: makes the destination, calls
  // prepareForSegue, then shows it (pushed in a navigation controller, else presented). False
  // when the scene has no such segue.
  bool performSegue(const std::string& identifier, Object* sender = nullptr);
  virtual void prepareForSegue(StoryboardSegue& /*segue*/, Object* /*sender*/) {}

  // The window the screen's view is in.
  Window* window() const;

 private:
  friend class View;
  friend class Window;
  void dismissChain(bool animated, std::function<void()> completion);
  std::shared_ptr<ViewController> presentationHost();

  std::shared_ptr<View> view_;
  std::string title_;
  NavigationItem navigationItem_;
  TabBarItem tabBarItem_;
  std::weak_ptr<ViewController> parent_;
  std::vector<std::shared_ptr<ViewController>> children_;
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  AppearState appear_ = AppearState::disappeared;
  bool lastAnimated_ = false;
  std::weak_ptr<Storyboard> storyboard_;
  std::string storyboardIdentifier_;
  std::function<std::shared_ptr<View>(ViewController&)> sceneLoader_;
};

}  // namespace platform::ui
