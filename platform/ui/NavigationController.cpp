#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/testing/Reset.h"
#include "platform/ui/ContainerView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace platform::ui {

NavigationBarGlobalAppearance& NavigationBarGlobalAppearance::shared() {
  static auto* appearance = [] {
    auto* a = new NavigationBarGlobalAppearance();
    platform::testing::registerReset("ui.NavigationBarGlobalAppearance",
                                     [a] { *a = NavigationBarGlobalAppearance(); });
    return a;
  }();
  return *appearance;
}

NavigationBar::NavigationBar() : titleLabel_(std::make_shared<Label>()) {
  titleLabel_->setTextAlignment(TextAlignment::center);
  titleLabel_->setFont(
      graphics::FontRegistry::shared().systemFont(17, graphics::SystemFontWeight::semibold));
  const auto& appearance = NavigationBarGlobalAppearance::shared();
  if (appearance.tintColor)
    setTintColor(appearance.tintColor);
  if (appearance.titleTextAttributes)
    titleTextAttributes = *appearance.titleTextAttributes;
  barItemTitleTextAttributes_ = appearance.barItemTitleTextAttributes;
}

std::shared_ptr<Button> NavigationBar::makeButton(const std::shared_ptr<BarButtonItem>& item) {
  auto b = std::make_shared<Button>();
  // An item given a tint of its own draws its picture as a template in that tint.
  if (item->image && item->tintColor &&
      item->image->renderingMode() == graphics::ImageRenderingMode::automatic)
    b->setImage(item->image->withRenderingMode(graphics::ImageRenderingMode::alwaysTemplate));
  else if (item->image)
    b->setImage(item->image);
  b->setTitle(item->title);
  if (item->tintColor)
    b->setTintColor(item->tintColor);
  const auto& attributes =
      item->titleTextAttributes.empty() ? barItemTitleTextAttributes_ : item->titleTextAttributes;
  auto normal = attributes.find(ControlState::normal);
  if (normal != attributes.end()) {
    if (normal->second.font)
      b->titleLabel()->setFont(*normal->second.font);
    if (normal->second.foregroundColor)
      b->setTitleColor(normal->second.foregroundColor);
  }
  b->setEnabled(item->isEnabled);
  // An item with no title, picture or view shows nothing: it keeps its place in the bar but is
  // nothing a finger can meet.
  if (item->title.empty() && !item->image && !item->customView)
    b->setUserInteractionEnabled(false);
  b->setTag(item->tag);
  b->accessibilityLabel = item->accessibilityLabel.empty() ? item->title : item->accessibilityLabel;
  std::weak_ptr<BarButtonItem> weak = item;
  b->addTarget(ControlEvent::touchUpInside, [weak](Control&) {
    if (auto i = weak.lock(); i && i->action && i->isEnabled)
      i->action(*i);
  });
  return b;
}

namespace {

// The back button's chevron points the way back: left, before the title, in a left-to-right bar;
// right, after it, at the outer edge of a right-to-left bar, where a mark before the text keeps
// the two in that order whatever script the title is in.
std::string backButtonTitle(const std::string& title, bool rightToLeft) {
  if (rightToLeft)
    return "\xE2\x80\x8E" + title + " \xE2\x80\xBA";
  return "\xE2\x80\xB9 " + title;
}

}  // namespace

void NavigationBar::show(NavigationItem& item,
                         std::optional<std::string> backTitle,
                         std::function<void()> backAction) {
  for (auto& v : std::vector<std::shared_ptr<View>>(subviews()))
    v->removeFromSuperview();
  left_.clear();
  right_.clear();
  leftShown_.clear();
  rightShown_.clear();
  made_.clear();
  backButton_.reset();
  // The bar shows each item as a bar made now would: in the direction the views' appearance
  // gives at this moment, so a language chosen in the app turns the bar with its screens.
  if (View::defaultSemanticContentAttribute() != SemanticContentAttribute::unspecified)
    setSemanticContentAttribute(View::defaultSemanticContentAttribute());
  titleView_ = item.titleView;
  titleLabel_->setText(item.title);
  titleLabel_->adjustsFontSizeToFitWidth =
      NavigationBarGlobalAppearance::shared().titleAdjustsFontSizeToFitWidth;
  shownTitle_ = item.title;
  shownLeftItems_ = item.leftBarButtonItems;
  shownRightItems_ = item.rightBarButtonItems;
  shownHidesBackButton_ = item.hidesBackButton;
  applyTitleAttributes();
  addSubview(titleView_ ? titleView_ : titleLabel_);
  if (backTitle && !item.hidesBackButton && item.leftBarButtonItems.empty()) {
    backButton_ = std::make_shared<Button>();
    backTitle_ = *backTitle;
    backButton_->setTitle(backButtonTitle(backTitle_, false));
    backButton_->accessibilityLabel = "Back";
    backButton_->addTarget(
        ControlEvent::touchUpInside,
        [backAction](Control&) {
          if (backAction)
            backAction();
        },
        "backAction");
    addSubview(backButton_);
  }
  // An item whose custom view is a button is listed as that button, the one the bar shows.
  auto listed = [this](const std::shared_ptr<BarButtonItem>& i) {
    if (auto shown = std::dynamic_pointer_cast<Button>(i->customView))
      return shown;
    made_.push_back(makeButton(i));
    return made_.back();
  };
  for (auto& i : item.leftBarButtonItems) {
    auto b = listed(i);
    left_.push_back(b);
    leftShown_.push_back(i->customView ? i->customView : b);
    addSubview(leftShown_.back());
  }
  for (auto& i : item.rightBarButtonItems) {
    auto b = listed(i);
    right_.push_back(b);
    rightShown_.push_back(i->customView ? i->customView : b);
    addSubview(rightShown_.back());
  }
  setNeedsLayout();
}

bool NavigationBar::shows(const NavigationItem& item) const {
  return item.title == shownTitle_ && item.titleView == titleView_ &&
         item.leftBarButtonItems == shownLeftItems_ &&
         item.rightBarButtonItems == shownRightItems_ &&
         item.hidesBackButton == shownHidesBackButton_;
}

void NavigationBar::applyTitleAttributes() {
  const auto& attributes =
      standardAppearance ? standardAppearance->titleTextAttributes : titleTextAttributes;
  if (attributes.font)
    titleLabel_->setFont(*attributes.font);
  if (attributes.foregroundColor)
    titleLabel_->setTextColor(*attributes.foregroundColor);
}

void NavigationBar::layoutSubviews() {
  // Attributes or an appearance set while an item is shown apply to its title.
  applyTitleAttributes();
  double top = frame().size.height - height;
  // Bar items stand at the bar's 16-pt layout margin, as the page's content does; only the back
  // button's chevron sits nearer the edge.
  constexpr double kItemMargin = 16;
  double x = backButton_ ? 8 : kItemMargin;
  // A custom view keeps its own size (its width when it has no intrinsic one) and is centred. A
  // button the bar makes is a target a finger hits: at least 44 pt wide, as high as the bar.
  // An item with nothing to show (the bar made its button from no title, picture or view) takes
  // no room, so that the title stays in the middle of the bar.
  auto showsNothing = [&](const std::shared_ptr<View>& v) {
    auto isView = [&v](const std::shared_ptr<Button>& b) { return b.get() == v.get(); };
    return std::any_of(made_.begin(), made_.end(), isView) && !v->isUserInteractionEnabled();
  };
  auto frameAt = [&](const std::shared_ptr<View>& v, double atX) {
    auto isView = [&v](const std::shared_ptr<Button>& b) { return b.get() == v.get(); };
    const bool custom = v != backButton_ && std::none_of(made_.begin(), made_.end(), isView);
    if (showsNothing(v))
      return Rect(atX, top, 0, height);
    constexpr double kMinimumWidth = 44;
    Size s = v->intrinsicContentSize();
    double w = s.width > 0 ? std::max(s.width, kMinimumWidth)
                           : std::max(v->frame().size.width, kMinimumWidth);
    if (custom && v->frame().size.width > 0)
      w = v->frame().size.width;
    double h =
        custom && v->frame().size.height > 0 ? std::min(v->frame().size.height, height) : height;
    return Rect(atX, top + (height - h) / 2, w, h);
  };
  const bool rightToLeft =
      effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::rightToLeft;
  // A title-only button the bar makes shows its title at the bar's outer edge, where the margin
  // puts it; a target widened to 44 pt grows towards the middle of the bar.
  auto titleAtOuterEdge = [&](const std::shared_ptr<View>& v, bool leadingSide) {
    for (auto& b : made_)
      if (b.get() == v.get() && !b->imageForState(ControlState::normal)) {
        const auto edge = leadingSide == rightToLeft ? ContentHorizontalAlignment::right
                                                     : ContentHorizontalAlignment::left;
        if (b->contentHorizontalAlignment != edge) {
          b->contentHorizontalAlignment = edge;
          b->setNeedsLayout();
        }
      }
  };
  for (auto& v : leftShown_)
    titleAtOuterEdge(v, true);
  for (auto& v : rightShown_)
    titleAtOuterEdge(v, false);
  if (backButton_) {
    if (auto title = backButtonTitle(backTitle_, rightToLeft);
        backButton_->titleForState(ControlState::normal) != title)
      backButton_->setTitle(title);
    auto f = frameAt(backButton_, x);
    backButton_->setFrame(f);
    x += f.size.width + 8;
  }
  for (auto& v : leftShown_) {
    auto f = frameAt(v, x);
    v->setFrame(f);
    if (!showsNothing(v))
      x += f.size.width + 8;
  }
  double left = x;
  double rx = frame().size.width - kItemMargin;
  for (auto& v : rightShown_) {
    auto f = frameAt(v, 0);
    rx -= f.size.width;
    f.origin.x = rx;
    v->setFrame(f);
    if (!showsNothing(v))
      rx -= 8;
  }
  double margin = std::max(left, frame().size.width - rx);
  auto title = titleView_ ? titleView_ : std::static_pointer_cast<View>(titleLabel_);
  const double centredWidth = std::max(0.0, frame().size.width - 2 * margin);
  // A title view is as wide as its content (a label: its text; another view: its own frame) and
  // stands in the middle of the bar; one with no width of either kind takes the centred space.
  double viewWidth = 0;
  if (titleView_) {
    const double own = titleView_->intrinsicContentSize().width;
    viewWidth = own > 0 ? own : titleView_->frame().size.width;
  }
  // A title view keeps its own height (its content's, else its frame's) up to the bar's and
  // stands in the bar's middle, as a bar button does: a picture is not stretched to the bar.
  double titleHeight = height;
  if (titleView_) {
    const double own = titleView_->intrinsicContentSize().height;
    const double viewHeight = own > 0 ? own : titleView_->frame().size.height;
    if (viewHeight > 0)
      titleHeight = std::min(viewHeight, height);
  }
  // A title view that is a label of several lines, narrowed below its one-line width, takes the
  // lines its text needs at the width it gets, up to the bar's height.
  auto titleHeightAt = [&](double width) {
    auto label = std::dynamic_pointer_cast<Label>(titleView_);
    if (!label || label->numberOfLines() == 1 || width <= 0)
      return titleHeight;
    const double needed = std::ceil(label->sizeThatFits(Size(width, 0)).height);
    return std::min(std::max(titleHeight, needed), height);
  };
  const double needed = titleView_ ? viewWidth : titleLabel_->intrinsicContentSize().width;
  if (titleView_ ? viewWidth <= 0 : needed <= centredWidth) {
    const double shownHeight = titleHeightAt(centredWidth);
    title->setFrame(Rect(margin, top + (height - shownHeight) / 2, centredWidth, shownHeight));
  } else {
    // A title longer than the centred space takes the whole space the bar buttons leave, as
    // near the centre as it fits, and is cut only when that space is too short as well.
    const double space = std::max(0.0, rx - left);
    const double width = std::min(needed, space);
    const double centred = (frame().size.width - width) / 2;
    const double shownHeight = titleHeightAt(width);
    title->setFrame(Rect(std::clamp(centred, left, left + space - width),
                         top + (height - shownHeight) / 2, width, shownHeight));
  }
  // A right-to-left bar is the mirror image: the back button and the leading items on the right,
  // the trailing items on the left.
  if (rightToLeft) {
    const double width = frame().size.width;
    auto mirror = [width](const std::shared_ptr<View>& v) {
      auto f = v->frame();
      f.origin.x = width - f.maxX();
      v->setFrame(f);
    };
    if (backButton_)
      mirror(backButton_);
    for (auto& v : leftShown_)
      mirror(v);
    for (auto& v : rightShown_)
      mirror(v);
    mirror(title);
  }
  View::layoutSubviews();
}

void NavigationBar::draw(graphics::GraphicsContext& ctx, const Rect& rect) {
  if (standardAppearance) {
    if (standardAppearance->backgroundColor) {
      ctx.setFillColor(*standardAppearance->backgroundColor);
      ctx.fillRect(rect);
    }
    auto hairline = standardAppearance->shadowColor.value_or(Color::white(0, 0.3));
    if (hairline.alpha > 0) {
      ctx.setFillColor(hairline);
      ctx.fillRect(Rect(rect.origin.x, rect.maxY() - 0.5, rect.size.width, 0.5));
    }
    return;
  }
  if (backgroundImage && !backgroundImage->isEmpty()) {
    ctx.drawImage(*backgroundImage, rect);
  } else {
    ctx.setFillColor(barTintColor.value_or(Color::white(0.97)));
    ctx.fillRect(rect);
  }
  if (!shadowImage) {
    ctx.setFillColor(Color::white(0, 0.3));
    ctx.fillRect(Rect(rect.origin.x, rect.maxY() - 0.5, rect.size.width, 0.5));
  } else if (!shadowImage->isEmpty()) {
    // A shadow image is the hairline, stretched along the bottom edge.
    ctx.drawImage(*shadowImage, Rect(rect.origin.x, rect.maxY() - 0.5, rect.size.width, 0.5));
  }
}

NavigationController::NavigationController() = default;

std::shared_ptr<NavigationController> NavigationController::create(
    std::shared_ptr<ViewController> root) {
  auto nav = std::make_shared<NavigationController>();
  if (root)
    nav->setViewControllers({std::move(root)}, false);
  return nav;
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
  return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
  if (auto p = presentedViewController())
    return p;
  return topViewController();
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
  if (!bar_)
    bar_ = std::make_shared<NavigationBar>();
  return bar_;
}

const std::shared_ptr<PanGestureRecognizer>&
NavigationController::interactivePopGestureRecognizer() {
  if (!popGesture_) {
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The back swipe starts at the leading edge and goes back once the finger has carried the
    // screen at least half way across, as a phone's does.
    popGesture_ = std::make_shared<ScreenEdgePanGestureRecognizer>([weak](GestureRecognizer& g) {
      auto self = std::static_pointer_cast<NavigationController>(weak.lock());
      if (!self || g.state() != GestureRecognizerState::ended || self->stack_.size() < 2)
        return;
      const auto& edge = static_cast<ScreenEdgePanGestureRecognizer&>(g);
      const auto view = self->view();
      if (edge.translationInView(view.get()).x * edge.inward() >= view->bounds().width() / 2)
        self->popViewController(true);
    });
    view()->addGestureRecognizer(popGesture_);
  }
  return popGesture_;
}

void NavigationController::loadView() {
  std::weak_ptr<ViewController> weak = weak_from_this();
  auto v = std::make_shared<ContainerView>(Screen::main().bounds(), [weak] {
    if (auto self = weak.lock())
      static_cast<NavigationController*>(self.get())->layoutContainer();
  });
  setView(v);
  v->addSubview(navigationBar());
  if (auto top = topViewController())
    v->insertSubview(top->view(), 0);
  interactivePopGestureRecognizer();
  updateNavigationBar();
}

void NavigationController::layoutContainer() {
  auto v = view();
  Rect b = v->bounds();
  double top = 0;
  bool barShown = !barHidden_;
  bar_->setHidden(!barShown);
  // A title or bar button the top screen set after the bar took its item (as it appeared, or
  // once its data came) shows from this layout on.
  if (auto t = topViewController(); t && !bar_->shows(t->navigationItem()))
    showTopItem();
  if (barShown) {
    double inset = v->window() ? v->safeAreaInsets().top : Screen::main().safeAreaInsets().top;
    bar_->setFrame(Rect(0, 0, b.size.width, inset + NavigationBar::height));
    top = bar_->frame().maxY();
  }
  if (auto t = topViewController(); t && t->isViewLoaded()) {
    Rect f(0, top, b.size.width, b.size.height - top);
    if (!(t->view()->frame() == f))
      t->view()->setFrame(f);
  }
}

void NavigationController::updateNavigationBar() {
  if (!isViewLoaded())
    return;
  auto top = topViewController();
  if (!top) {
    NavigationItem empty;
    bar_->show(empty, std::nullopt, nullptr);
    return;
  }
  showTopItem();
  view()->setNeedsLayout();
}

void NavigationController::showTopItem() {
  auto top = topViewController();
  if (!top)
    return;
  std::optional<std::string> back;
  if (stack_.size() > 1) {
    auto& prev = stack_[stack_.size() - 2];
    back = prev->navigationItem().backBarButtonItem
               ? prev->navigationItem().backBarButtonItem->title
           : prev->title().empty() ? std::string("Back")
                                   : prev->title();
  }
  std::weak_ptr<ViewController> weak = weak_from_this();
  bar_->show(top->navigationItem(), back, [weak] {
    if (auto self = weak.lock())
      static_cast<NavigationController*>(self.get())->popViewController(true);
  });
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
  barHidden_ = hidden;
  if (isViewLoaded())
    view()->setNeedsLayout();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
  if (auto t = topViewController())
    return {t};
  return {};
}

bool NavigationController::shouldAutorotate() {
  auto t = visibleViewController();
  return t ? t->shouldAutorotate() : ViewController::shouldAutorotate();
}

StatusBarStyle NavigationController::preferredStatusBarStyle() {
  auto t = visibleViewController();
  return t ? t->preferredStatusBarStyle() : StatusBarStyle::default_;
}

bool NavigationController::prefersStatusBarHidden() {
  auto t = topViewController();
  return t ? t->prefersStatusBarHidden() : false;
}

void NavigationController::transition(std::vector<std::shared_ptr<ViewController>> stack,
                                      bool animated) {
  auto keep = shared_from_this();
  auto oldTop = topViewController();
  auto newTop = stack.empty() ? nullptr : stack.back();
  bool shown = appearState() == AppearState::appeared;
  // Children leaving the stack leave the container.
  for (auto& old : stack_)
    if (std::find(stack.begin(), stack.end(), old) == stack.end())
      old->removeFromParent();
  for (auto& vc : stack)
    addChild(vc);
  // Keep the stack's order as given.
  stack_ = std::move(stack);
  updateBottomBar();
  if (oldTop == newTop) {
    updateNavigationBar();
    return;
  }
  if (auto d = delegate_.lock(); d && newTop)
    d->willShow(*this, *newTop, animated);
  if (!isViewLoaded()) {
    if (auto d = delegate_.lock(); d && newTop)
      d->didShow(*this, *newTop, animated);
    return;
  }
  if (newTop)
    newTop->loadViewIfNeeded();
  if (shown && oldTop)
    oldTop->beginAppearanceTransition(false, animated);
  if (shown && newTop)
    newTop->beginAppearanceTransition(true, animated);
  if (oldTop && oldTop->isViewLoaded() && oldTop->view()->superview().get() == view().get())
    oldTop->view()->removeFromSuperview();
  // A screen that pushed or popped while it was about to appear has had its own transition put
  // the stack's top in place: this one's screen stays out of the container.
  if (newTop && topViewController() == newTop) {
    view()->insertSubview(newTop->view(), 0);
    newTop->view()->setNeedsLayout();
  }
  updateNavigationBar();
  view()->setNeedsLayout();
  if (Window* w = window())
    w->layoutIfNeeded();
  else
    view()->layoutIfNeeded();
  if (shown && oldTop)
    oldTop->endAppearanceTransition();
  if (shown && newTop)
    newTop->endAppearanceTransition();
  if (auto d = delegate_.lock(); d && newTop)
    d->didShow(*this, *newTop, animated);
}

void NavigationController::updateBottomBar() {
  const bool hide = std::any_of(stack_.begin() + (stack_.empty() ? 0 : 1), stack_.end(),
                                [](const auto& vc) { return vc->hidesBottomBarWhenPushed; });
  if (hide == bottomBarHiddenByPush_)
    return;
  TabBarController* tabs = tabBarController();
  if (!tabs)
    return;
  bottomBarHiddenByPush_ = hide;
  tabs->isTabBarHidden = hide;
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& vc,
                                              bool animated) {
  if (!vc || std::find(stack_.begin(), stack_.end(), vc) != stack_.end() || vc.get() == this)
    return;
  auto stack = stack_;
  stack.push_back(vc);
  transition(std::move(stack), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
  if (stack_.size() < 2)
    return nullptr;
  auto popped = stack_.back();
  auto stack = stack_;
  stack.pop_back();
  transition(std::move(stack), animated);
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(
    bool animated) {
  if (stack_.size() < 2)
    return {};
  std::vector<std::shared_ptr<ViewController>> popped(stack_.begin() + 1, stack_.end());
  transition({stack_.front()}, animated);
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const ViewController* vc,
    bool animated) {
  auto it = std::find_if(stack_.begin(), stack_.end(), [vc](auto& x) { return x.get() == vc; });
  if (it == stack_.end())
    return {};
  std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
  if (popped.empty())
    return {};
  transition(std::vector<std::shared_ptr<ViewController>>(stack_.begin(), it + 1), animated);
  return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> stack,
                                              bool animated) {
  stack.erase(std::remove(stack.begin(), stack.end(), nullptr), stack.end());
  transition(std::move(stack), animated);
}

}  // namespace platform::ui
