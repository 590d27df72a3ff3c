/*
 * Shows the URL as a centred label on a white screen, and closes in a fixed order: the dismissal
 * comes first, then the delegate hears of it.
 */
#include "platform/ui/BrowserViewController.h"

#include "platform/ui/Label.h"

namespace platform::ui {

BrowserViewController::BrowserViewController(std::string url) : url_(std::move(url)) {}

void BrowserViewController::loadView() {
  auto root = std::make_shared<View>();
  root->setBackgroundColor(Color::whiteColor());
  auto address = std::make_shared<Label>();
  address->setText(url_);
  address->setTextAlignment(TextAlignment::center);
  address->setFrame(Rect(0, 20, 375, 44));
  address->setAutoresizingMask(flexibleWidth);
  if (preferredBarTintColor)
    address->setBackgroundColor(preferredBarTintColor);
  root->addSubview(address);
  setView(root);
}

void BrowserViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  appearedAnimated_ = animated;
}

void BrowserViewController::done() {
  // The closure holds the screen, which therefore lives until the delegate has been told; done()
  // needs the screen to be owned by a shared_ptr.
  auto self = std::static_pointer_cast<BrowserViewController>(shared_from_this());
  dismiss(true, [self] {
    if (auto d = self->delegate())
      d->browserViewControllerDidFinish(*self);
  });
}

}  // namespace platform::ui
