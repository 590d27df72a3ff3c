#include "settings/AboutViewController.h"

#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedViewSupport.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace about {

// Without a selected region, or with one that has no devices configuration, a configuration built
// from an empty dictionary answers, so its built-in default decides.
bool isEKGFeatureAvailable() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->devicesConfiguration
             ? settings->devicesConfiguration->isEKGFeatureAvailable()
             : RegionDevicesConfiguration(platform::Dictionary()).isEKGFeatureAvailable();
}

}  // namespace about

AboutViewController::AboutViewController() {
  declareOutlet("appVersionLabel", appVersionLabel);
  declareOutlet("copyrightLabel", copyrightLabel);
  declareOutlet("velmoInformationLabel", velmoInformationLabel);
  declareOutlet("licenseButton", licenseButton);
  declareOutlet("licenseButtonImage", licenseButtonImage);
  declareAction("licenseButtonAction:",
                [this](platform::Object*) { performSegue(licenseSegue, this); });
}

void AboutViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(localized("help_about_button_title"));
  setBackButton(colorFromHexString("#7D94AB", 1));
  configureLabels();
}

// Every outlet is tested before use, so an unconnected one only loses its own text.
void AboutViewController::configureLabels() {
  if (appVersionLabel)
    appVersionLabel->setText(localized("help_app_version") + " " + Utilities::appVersion() + " (" +
                             Utilities::buildNumber() + ")");
  if (copyrightLabel) {
    copyrightLabel->setText(localized("velmo_ritmova_copyright_description"));
    copyrightLabel->setHidden(!about::isEKGFeatureAvailable());
  }
  if (velmoInformationLabel)
    velmoInformationLabel->setText(
        replacingAppNamePlaceholder(localized("help_about_copy_right_velmo_corporation_label")));
  if (licenseButton)
    licenseButton->setTitle(localized("license_label"));
  // Everything below applies to right-to-left layouts only.
  if (!themedviews::appearanceIsRightToLeft())
    return;
  // A centred title keeps its alignment and direction; the 5-point inset below is set either way.
  if (licenseButton && licenseButton->contentHorizontalAlignment !=
                           platform::ui::ContentHorizontalAlignment::center) {
    licenseButton->contentHorizontalAlignment = platform::ui::ContentHorizontalAlignment::right;
    licenseButton->setSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::forceRightToLeft);
  }
  if (licenseButton)
    licenseButton->titleEdgeInsets = platform::ui::EdgeInsets{0, 0, 0, 5};
  if (licenseButtonImage)
    if (auto mark = platform::ui::imageNamed("NightDashboardTellUsAccessoryMark"))
      // Drawn in the view's tint: the mark itself is white, as on the night theme.
      licenseButtonImage->setImage(themedviews::horizontallyFlipped(*mark).withRenderingMode(
          platform::graphics::ImageRenderingMode::alwaysTemplate));
}

}  // namespace vantaline
