/*
 * Two weakly back-linked structures carry the work here: a tree of containers (parent and
 * children) and a chain of presentations (presenter and presented). Presentation links are kept on
 * the root of a container tree, so presenting and dismissing first climb to that root and then
 * work on the chain that starts there. Both send appearance changes as a begin and an end call
 * around the moving of views and the window's layout, and each controller's appearance state
 * filters out repeats. Owning links run downwards, from parent to child and from presenter to
 * presented, so a controller must be held by a shared_ptr before it takes part.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"

namespace platform::ui {

namespace {
void warn(const std::string& message) {
  Log::write(LogLevel::Warning, "UI", message);
}
}  // namespace

ViewController::ViewController() = default;
ViewController::~ViewController() = default;

std::string ViewController::description() const {
  return "<" + className() + ">";
}

TraitCollection ViewController::traitCollection() const {
  auto container = parent();
  if (!container)
    return Screen::main().traitCollection();
  // The container's traits are resolved first, up to the root, so the override of the nearest
  // container wins. Fields merge one by one: an override with a compact horizontal class and the
  // rest unspecified changes the width class and keeps the inherited idiom and height class.
  TraitCollection traits = container->traitCollection();
  auto override = container->overrideTraitCollectionForChild(*this);
  if (!override)
    return traits;
  if (override->userInterfaceIdiom != UserInterfaceIdiom::unspecified)
    traits.userInterfaceIdiom = override->userInterfaceIdiom;
  if (override->horizontalSizeClass != UserInterfaceSizeClass::unspecified)
    traits.horizontalSizeClass = override->horizontalSizeClass;
  if (override->verticalSizeClass != UserInterfaceSizeClass::unspecified)
    traits.verticalSizeClass = override->verticalSizeClass;
  return traits;
}

std::string ViewController::className() const {
  return ClassRegistry::shared().className(*this);
}

// A view given through setView() beforehand counts as loaded, so neither loadView() nor
// viewDidLoad() runs for it. After setView(nullptr) the next call loads again and repeats
// viewDidLoad(). An override of loadView() must not call view() before it has set one, or it
// re-enters itself.
std::shared_ptr<View> ViewController::view() {
  if (!view_) {
    loadView();
    // Covers a loadView() that left no view, such as a scene loader that returned null;
    // viewDidLoad() can therefore rely on one.
    if (!view_)
      setView(std::make_shared<View>(Screen::main().bounds()));
    viewDidLoad();
  }
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  // The old view is unlinked first, so it no longer reports this screen as its owner.
  if (view_)
    view_->owner_.reset();
  view_ = std::move(view);
  if (view_)
    view_->owner_ = weak_from_this();
}

void ViewController::loadView() {
  if (sceneLoader_) {
    setView(sceneLoader_(*this));
    return;
  }
  setView(std::make_shared<View>(Screen::main().bounds()));
}

void ViewController::setStoryboard(const std::shared_ptr<Storyboard>& sb,
                                   std::string identifier,
                                   std::function<std::shared_ptr<View>(ViewController&)> loader) {
  storyboard_ = sb;
  storyboardIdentifier_ = std::move(identifier);
  sceneLoader_ = std::move(loader);
}

// Overwrites a title set separately on the navigation item. The isViewLoaded() check keeps a title
// change from loading the navigation controller's view early.
void ViewController::setTitle(std::string title) {
  title_ = std::move(title);
  navigationItem_.title = title_;
  // The bar takes a title changed while the screen is shown at its next layout.
  if (auto* navigation = navigationController(); navigation && navigation->isViewLoaded())
    navigation->view()->setNeedsLayout();
}

// The state changes before the callback, so a nested call in the same direction returns at once.
// The opposite direction is accepted midway: appearing, then disappearing, ends in
// viewDidDisappear() with no viewDidAppear() between.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  if (appearing) {
    if (appear_ == AppearState::appeared || appear_ == AppearState::appearing)
      return;
    loadViewIfNeeded();
    appear_ = AppearState::appearing;
    lastAnimated_ = animated;
    viewWillAppear(animated);
  } else {
    if (appear_ == AppearState::disappeared || appear_ == AppearState::disappearing)
      return;
    appear_ = AppearState::disappearing;
    lastAnimated_ = animated;
    viewWillDisappear(animated);
  }
  // appearanceChildren() returns its own vector, so a callback may add or remove children during
  // the loop.
  for (auto& c : appearanceChildren())
    c->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
  if (appear_ == AppearState::appearing) {
    appear_ = AppearState::appeared;
    viewDidAppear(lastAnimated_);
  } else if (appear_ == AppearState::disappearing) {
    appear_ = AppearState::disappeared;
    viewDidDisappear(lastAnimated_);
  } else {
    // With no transition open, the children are not reached either.
    return;
  }
  for (auto& c : appearanceChildren())
    c->endAppearanceTransition();
}

// Only the links change: no view is moved and no appearance call is sent. Adding a present child
// again keeps its position.
void ViewController::addChild(const std::shared_ptr<ViewController>& child) {
  if (!child || child.get() == this)
    return;
  if (child->parent().get() == this)
    return;
  child->removeFromParent();
  child->parent_ = weak_from_this();
  children_.push_back(child);
}

void ViewController::removeFromParent() {
  auto p = parent();
  if (!p)
    return;
  auto& v = p->children_;
  v.erase(std::remove_if(v.begin(), v.end(), [this](auto& c) { return c.get() == this; }), v.end());
  parent_.reset();
}

// The search starts at the parent, so a navigation controller does not find itself, and the
// nearest one wins.
NavigationController* ViewController::navigationController() const {
  for (auto p = parent(); p; p = p->parent())
    if (auto* nav = dynamic_cast<NavigationController*>(p.get()))
      return nav;
  return nullptr;
}

TabBarController* ViewController::tabBarController() const {
  for (auto p = parent(); p; p = p->parent())
    if (auto* tab = dynamic_cast<TabBarController*>(p.get()))
      return tab;
  return nullptr;
}

// Does not load the view; an unloaded screen has no window.
Window* ViewController::window() const {
  return view_ ? view_->window() : nullptr;
}

void ViewController::setNeedsUpdateOfSupportedInterfaceOrientations() {
  unsigned supported = unsigned(supportedInterfaceOrientations());
  unsigned current = 0;
  switch (Screen::main().orientation()) {
    case InterfaceOrientation::portrait:
      current = unsigned(InterfaceOrientationMask::portrait);
      break;
    case InterfaceOrientation::portraitUpsideDown:
      current = unsigned(InterfaceOrientationMask::portraitUpsideDown);
      break;
    case InterfaceOrientation::landscapeLeft:
      current = unsigned(InterfaceOrientationMask::landscapeLeft);
      break;
    case InterfaceOrientation::landscapeRight:
      current = unsigned(InterfaceOrientationMask::landscapeRight);
      break;
    case InterfaceOrientation::unknown:
      break;
  }
  // Each orientation is one mask to test against: portrait-only support while in landscapeLeft
  // shares no bit, so a turn is requested. An unknown orientation leaves current at 0 and also
  // leads to a request.
  if ((supported & current) != 0)
    return;
  WindowScene::firstConnected()->requestGeometryUpdate(InterfaceOrientationMask(supported),
                                                       nullptr);
}

void ViewController::setNeedsStatusBarAppearanceUpdate() {
  auto& application = Application::shared();
  auto key = application.keyWindow();
  // The governing screen may be another than this one, whose answer then has no effect; this
  // screen's answer counts when there is no key window or no top screen.
  auto governing = key ? key->topViewController() : nullptr;
  application.isStatusBarHidden =
      governing ? governing->prefersStatusBarHidden() : prefersStatusBarHidden();
}

void ViewController::viewWillTransition(Size size, TransitionCoordinator& coordinator) {
  // The copy keeps the children alive and the loop valid if a callback changes the containment.
  auto children = children_;
  for (auto& child : children)
    child->viewWillTransition(size, coordinator);
  if (presented_)
    presented_->viewWillTransition(size, coordinator);
}

bool ViewController::hidesPresenter(ModalPresentationStyle style) {
  return style == ModalPresentationStyle::fullScreen ||
         style == ModalPresentationStyle::currentContext;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
  std::shared_ptr<ViewController> host = parent();
  if (!host)
    return presented_;
  while (auto p = host->parent())
    host = p;
  return host->presented_;
}

std::shared_ptr<ViewController> ViewController::presentationHost() {
  auto host = shared_from_this();
  while (auto p = host->parent())
    host = p;
  return host;
}

// A refused presentation returns without calling the completion.
void ViewController::present(const std::shared_ptr<ViewController>& vc,
                             bool animated,
                             std::function<void()> completion) {
  auto host = presentationHost();
  if (!vc || vc.get() == host.get())
    return;
  if (host->presented_) {
    warn("Attempt to present " + vc->description() + " on " + host->description() +
         " which is already presenting " + host->presented_->description());
    return;
  }
  Window* w = host->window();
  if (!w) {
    warn("Attempt to present " + vc->description() + " on " + host->description() +
         " whose view is not in the window hierarchy");
    return;
  }
  if (vc->presenting_.lock() || vc->parent()) {
    warn("Attempt to present " + vc->description() + " which is already shown");
    return;
  }
  auto keep = shared_from_this();
  // Linked before the view loads, so viewDidLoad() and viewWillAppear() already see the presenter,
  // and a nested present() on the same host is refused.
  vc->presenting_ = host;
  host->presented_ = vc;
  bool hides = hidesPresenter(vc->modalPresentationStyle);
  auto view = vc->view();
  if (hides)
    host->beginAppearanceTransition(false, animated);
  vc->beginAppearanceTransition(true, animated);
  view->setFrame(w->bounds());
  view->setNeedsLayout();
  w->addSubview(view);
  // Layout runs between the begin and end calls, which puts the layout callbacks between
  // viewWillAppear() and viewDidAppear(). The presenter's view leaves the window after that,
  // followed by its viewDidDisappear().
  w->layoutIfNeeded();
  vc->endAppearanceTransition();
  if (hides) {
    if (host->view_)
      host->view_->removeFromSuperview();
    host->endAppearanceTransition();
  }
  if (completion)
    completion();
}

// If A presents B and B presents C, A takes down B and C, B takes down C, and C, presenting
// nothing, has B take it down. With nothing to dismiss the completion still runs.
void ViewController::dismiss(bool animated, std::function<void()> completion) {
  auto host = presentationHost();
  if (host->presented_) {
    host->dismissChain(animated, std::move(completion));
    return;
  }
  if (auto p = host->presenting_.lock()) {
    p->dismissChain(animated, std::move(completion));
    return;
  }
  if (completion)
    completion();
}

// Needs a non-null presented_, which dismiss() checks first.
void ViewController::dismissChain(bool animated, std::function<void()> completion) {
  auto keep = shared_from_this();
  auto target = presented_;
  // Ordered from the nearest screen to the topmost, [B, C] in that example. These strong
  // references keep the screens alive until their viewDidDisappear(), after the owning links are
  // cleared.
  std::vector<std::shared_ptr<ViewController>> chain;
  for (auto c = target; c; c = c->presented_)
    chain.push_back(c);
  Window* w = target->window();
  if (!w)
    w = window();
  bool hid = hidesPresenter(target->modalPresentationStyle);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    (*it)->beginAppearanceTransition(false, animated);
  bool reappear = hid && w && view_;
  if (reappear) {
    view_->setFrame(w->bounds());
    view_->setNeedsLayout();
    // Placed beneath the outgoing view, which is still in the window at this point.
    w->insertSubviewBelow(view_, target->view_.get());
    beginAppearanceTransition(true, animated);
  }
  for (auto& c : chain) {
    if (c->view_)
      c->view_->removeFromSuperview();
    c->presenting_.reset();
  }
  // The last screen presents nothing, so it is skipped: [B, C] clears B's link, and a chain of one
  // runs no pass.
  for (size_t i = 0; i + 1 < chain.size(); ++i)
    chain[i]->presented_.reset();
  // Cleared before the end calls and the completion, so either can present a new screen from here.
  presented_.reset();
  if (w)
    w->layoutIfNeeded();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    (*it)->endAppearanceTransition();
  if (reappear)
    endAppearanceTransition();
  if (completion)
    completion();
}

}  // namespace platform::ui
