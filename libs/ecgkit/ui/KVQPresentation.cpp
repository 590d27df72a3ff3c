/*
 * Builds an in-app browser and a dimmed popover, and finds the screen to present the browser from.
 * The browser is tinted and given its delegate before it is presented. The popover comes together
 * in stages: create() stores the content, loadView() builds the background with its tap
 * recognizer, and viewDidLoad() then fits the content into that background. A tap must pass the
 * touch filter before it reaches the cancel handler.
 */
#include "ui/KVQPresentation.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "ui/ZQColor.h"

namespace ritmova {

using platform::graphics::Color;
using platform::graphics::Point;
using platform::graphics::Rect;
using namespace platform::ui;

std::shared_ptr<BrowserViewController> ZQSafariViewController::viewControllerForURLString(
    const std::string& url,
    std::weak_ptr<BrowserViewControllerDelegate> delegate) {
  auto browser = std::make_shared<BrowserViewController>(url);
  browser->preferredBarTintColor = ZQColor::greyOne();
  browser->preferredControlTintColor = ZQColor::teal();
  // The default argument is an empty weak pointer, which counts as expired, so setDelegate() is
  // skipped for it as for a delegate already destroyed.
  if (!delegate.expired())
    browser->setDelegate(std::move(delegate));
  return browser;
}

std::shared_ptr<BrowserViewController> ZQSafariViewController::showViewControllerForURLString(
    const std::string& url,
    bool animated,
    std::weak_ptr<BrowserViewControllerDelegate> delegate) {
  auto browser = viewControllerForURLString(url, std::move(delegate));
  showAnimated(browser, animated);
  return browser;
}

void ZQSafariViewController::showAnimated(const std::shared_ptr<BrowserViewController>& browser,
                                          bool) {
  // Without a key window or root screen nothing is presented, yet showViewControllerForURLString()
  // still returns the browser.
  if (auto top = topViewController())
    top->present(browser, true);
}

std::shared_ptr<ViewController> ZQSafariViewController::topViewController() {
  auto window = Application::shared().keyWindow();
  if (!window)
    return nullptr;
  auto top = window->rootViewController();
  // Follows the chain to its end: if the root presents A and A presents B, the answer is B.
  while (top && top->presentedViewController())
    top = top->presentedViewController();
  return top;
}

ZRVPopoverView::ZRVPopoverView(const Rect& frame) : View(frame) {
  setBackgroundColor(Color(0, 0, 0, 0.5));
}

std::shared_ptr<ZRVPopoverViewController> ZRVPopoverViewController::create(
    std::shared_ptr<ViewController> content,
    std::function<void()> backgroundCancelTapHandler) {
  auto popover = std::make_shared<ZRVPopoverViewController>();
  popover->modalPresentationStyle = ModalPresentationStyle::overCurrentContext;
  popover->content_ = std::move(content);
  popover->cancelTapHandler_ = std::move(backgroundCancelTapHandler);
  return popover;
}

void ZRVPopoverViewController::loadView() {
  auto view = std::make_shared<ZRVPopoverView>(Screen::main().bounds());
  view->setTag(kBackgroundTag);
  // shared_from_this() needs a controller already owned by a shared_ptr, as create() makes it. The
  // tap closure holds it weakly, so that the controller does not keep itself alive through its own
  // view.
  auto self = std::static_pointer_cast<ZRVPopoverViewController>(shared_from_this());
  std::weak_ptr<ZRVPopoverViewController> weak = self;
  auto tap = std::make_shared<TapGestureRecognizer>([weak](GestureRecognizer&) {
    if (auto s = weak.lock())
      s->didPressBackground();
  });
  tap->setDelegate(std::weak_ptr<GestureRecognizerDelegate>(self));
  view->addGestureRecognizer(tap);
  popoverView_ = view;
  setView(view);
}

void ZRVPopoverViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  displayContentController(content_);
}

void ZRVPopoverViewController::displayContentController(
    const std::shared_ptr<ViewController>& content) {
  if (!content)
    return;
  addChild(content);
  Rect b = view()->bounds();
  auto contentView = content->view();
  // Bounds of 400 x 800 give a frame at (40, 160) of 320 x 480.
  contentView->setFrame(
      Rect(b.size.width * 0.1, b.size.height * 0.2, b.size.width * 0.8, b.size.height * 0.6));
  contentView->layer()->cornerRadius = 8;
  contentView->setClipsToBounds(true);
  view()->addSubview(contentView);
}

bool ZRVPopoverViewController::gestureRecognizerShouldReceiveTouch(GestureRecognizer& recognizer,
                                                                   Point inView) {
  auto host = recognizer.view();
  if (!host)
    return false;
  // A touch on the content finds a view with another tag and is refused, so views inside the
  // content must not use kBackgroundTag.
  auto touched = host->hitTest(inView);
  return touched && touched->tag() == kBackgroundTag;
}

void ZRVPopoverViewController::didPressBackground() {
  if (cancelTapHandler_)
    cancelTapHandler_();
}

}  // namespace ritmova
