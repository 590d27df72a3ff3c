// AboutViewController: the app's version and build, the copyright of the app and its ECG kit
// (shown only where the region offers the ECG), the maker's information and the button to the
// licence texts (storyboard "Help"; the button performs the segue to LicenseViewController). Every
// text is set once when the view loads. Under a forced right-to-left appearance the button's title
// is right-aligned 5 points in from its edge and its disclosure mark points the other way.
#pragma once

#include <memory>

#include "screen/BaseViewController.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class DayBlackNightWhiteTextColorButton;

class AboutViewController : public BaseViewController {
 public:
  static constexpr const char* licenseSegue = "LicenseViewController";

  AboutViewController();

  std::shared_ptr<platform::ui::Label> appVersionLabel;
  std::shared_ptr<platform::ui::Label> copyrightLabel;
  std::shared_ptr<platform::ui::Label> velmoInformationLabel;
  std::shared_ptr<DayBlackNightWhiteTextColorButton> licenseButton;
  std::shared_ptr<platform::ui::ImageView> licenseButtonImage;

  void viewDidLoad() override;
  void configureLabels();
};

}  // namespace vantaline
