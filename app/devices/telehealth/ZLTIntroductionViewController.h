// ZLTIntroductionViewController: the partner health-record service's introduction (storyboard
// "ZLT", its class name), shown from the app and watch settings before the first link. It explains
// the service and offers to create an account at the partner (the region's page in the browser) or
// to link an existing one: the partner's authorisation page opens in the browser and the sharing
// screen is pushed, so that it is on top when the browser returns. Both need the network; without
// it the no-connection alert shows and nothing opens. Main thread only.
#pragma once

#include <memory>

#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vantaline {

// The introduction's view model: it holds nothing.
class ZLTIntroductionViewModel {};

class ZLTIntroductionViewController : public BaseViewController {
 public:
  static constexpr const char* screenName = "ZLT_INTRO_SCREEN";

  std::shared_ptr<platform::ui::Label> headingLabel;
  std::shared_ptr<platform::ui::Label> disclaimerMessageLabel1;
  std::shared_ptr<platform::ui::Label> disclaimerMessageLabel2;
  std::shared_ptr<platform::ui::Label> disclaimerMessageLabel3;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::Label> createZLTAccountLabel;
  std::shared_ptr<platform::ui::Button> linkMyZLTButton;
  ZLTIntroductionViewModel viewModel;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;

  void createZLTAccountTapped();
  void linkMyZLTTapped();
};

}  // namespace vantaline
