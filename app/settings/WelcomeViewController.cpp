#include "settings/WelcomeViewController.h"

#include "platform/ui/Label.h"
#include "ui/Localization.h"

namespace vantaline {

WelcomeViewController::WelcomeViewController() {
  declareOutlet("titleLabel", titleLabel);
}

void WelcomeViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (titleLabel)
    titleLabel->setText(replacingAppNamePlaceholder(localized("def_app_welcome")));
}

}  // namespace vantaline
