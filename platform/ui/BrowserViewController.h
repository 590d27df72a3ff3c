// BrowserViewController: the in-app web browser screen. Nothing is fetched: it records the URL it
// was made for, the bar and control tints it was given and whether it appeared animated. A
// person's tap on Done (done()) dismisses it and then tells its delegate that it closed.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ViewController.h"

namespace platform::ui {

class BrowserViewController;

class BrowserViewControllerDelegate {
 public:
  virtual ~BrowserViewControllerDelegate() = default;
  virtual void browserViewControllerDidFinish(BrowserViewController&) {}
};

class BrowserViewController : public ViewController {
 public:
  explicit BrowserViewController(std::string url);

  const std::string& url() const { return url_; }
  std::optional<Color> preferredBarTintColor;
  std::optional<Color> preferredControlTintColor;

  void setDelegate(std::weak_ptr<BrowserViewControllerDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<BrowserViewControllerDelegate> delegate() const { return delegate_.lock(); }

  // Whether the last appearance was animated; nullopt before the screen appeared.
  std::optional<bool> appearedAnimated() const { return appearedAnimated_; }

  // The Done button: dismisses the screen, then tells the delegate.
  void done();

  void loadView() override;
  void viewWillAppear(bool animated) override;

 private:
  std::string url_;
  std::weak_ptr<BrowserViewControllerDelegate> delegate_;
  std::optional<bool> appearedAnimated_;
};

}  // namespace platform::ui
