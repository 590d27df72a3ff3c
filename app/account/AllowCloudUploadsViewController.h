// AllowCloudUploadsViewController: the screen that offers a user who keeps data on the phone to
// allow cloud uploads (storyboard "CloudNonCloud"), shown in place of a feature that works on
// cloud data. Its one button uploads the profile with "cloudOpt" true; offline it shows the
// no-connection text and sends nothing. An accepted upload withdraws the "cloudOpt" consent in
// consent-platform mode, uploads the push token, refreshes the tab flags and puts a new main tab
// bar in the window in a 0.5 s flip, after which the tab last chosen is selected and the side-menu
// entry last chosen, if any, opened again. A refused one shows its error text, if any. Main thread
// only.
#pragma once

#include <functional>
#include <memory>

#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vantaline {

enum class CloudUploadViewFrom { tabSelection, menuSelection };

class AllowCloudUploadsViewModel {
 public:
  // A new main tab bar becomes the app delegate's window's root in a 0.5 s flip from the left;
  // the completion runs when the flip ends. Nothing (and no completion) without a window.
  static void reloadMainTabBar(std::function<void()> completion);
};

class AllowCloudUploadsViewController : public BaseViewController {
 public:
  std::shared_ptr<platform::ui::Label> allowCloudDescriptionLabel;
  std::shared_ptr<platform::ui::Button> allowCloudButton;
  CloudUploadViewFrom viewType = CloudUploadViewFrom::menuSelection;
  std::shared_ptr<AllowCloudUploadsViewModel> viewModel =
      std::make_shared<AllowCloudUploadsViewModel>();

  void viewDidLoad() override;
  void allowCloudButtonAction();

 private:
  void buildViews();
  void handleUploadAnswer(const platform::Dictionary& answer);
  // Selects the tab last chosen on the new tab bar and reopens the menu entry last chosen.
  static void restoreLastChoice();
};

}  // namespace vantaline
