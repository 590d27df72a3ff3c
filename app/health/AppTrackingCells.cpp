#include "health/AppTrackingCells.h"

#include "analytics/WQAnalytics.h"
#include "health/HealthScreenFonts.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "region/AppIconsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/DashedView.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"

namespace vantaline {

// --- One switchable row

AppTrackingTableCell::AppTrackingTableCell() {
  declareOutlet("trackingImageView", trackingImageView);
  declareOutlet("trackingTitleLabel", trackingTitleLabel);
  declareOutlet("trackingControlSegment", trackingControlSegment);
  declareOutlet("dashedLineSeperator", dashedLineSeperator);
  declareOutlet("helpButton", helpButton);
  declareAction("trackingSegmentValueChanged:",
                [this](platform::Object*) { trackingSegmentValueChanged(); });
  declareAction("helpButtonAction:", [this](platform::Object*) { helpButtonAction(); });
}

void AppTrackingTableCell::awakeFromNib() {
  platform::ui::TableViewCell::awakeFromNib();
  if (!trackingControlSegment)
    return;
  styleOnOffSegment(*trackingControlSegment);
}

void AppTrackingTableCell::styleOnOffSegment(CustomSegmentedControl& control) {
  control.setTextColor(colorFromHexString(textColor, 0.5));
  control.setSelectorColor(colorFromHexString(selectorColor, 1));
  control.font = fontOrSystemFont("Lato-Bold", 13);
  control.setOptions(" " + localized("def_on") + " | " + localized("def_off") + " ");
  control.updateView();
}

void AppTrackingTableCell::configureTrackingItem() {
  if (!trackingItem) {
    if (trackingTitleLabel)
      trackingTitleLabel->setText("");
    if (trackingImageView)
      trackingImageView->setImage(std::nullopt);
    return;
  }
  if (trackingTitleLabel)
    trackingTitleLabel->setText(localized(trackingItem->title));
  if (trackingImageView)
    trackingImageView->setImage(
        AppIconsManager::shared().image(trackingItem->image, RegionImageFolder::dashboard));
}

void AppTrackingTableCell::setTrackingStatus(bool on) {
  trackingStatus = on;
  if (trackingControlSegment)
    trackingControlSegment->setSelectedIndex(on ? 1 : 2);
}

void AppTrackingTableCell::trackingSegmentValueChanged() {
  if (auto target = delegate.lock(); target && trackingControlSegment)
    target->trackingSegmentChanged(*trackingControlSegment, trackingItem);
}

void AppTrackingTableCell::helpButtonAction() {
  if (!trackingTitleLabel || trackingTitleLabel->text().empty())
    return;
  if (auto target = delegate.lock())
    target->helpButtonClicked(trackingTitleLabel->text());
}

// --- The linked apps row

AppHealthTrackingTableCell::AppHealthTrackingTableCell() {
  declareOutlet("tandryAppView", tandryAppView);
  declareOutlet("healthAppWidth", healthAppWidth);
  declareOutlet("appleHealthView", appleHealthView);
  declareOutlet("appleHealthImageView", appleHealthImageView);
  declareOutlet("appleHealthButton", appleHealthButton);
  declareOutlet("zltView", zltView);
  declareOutlet("zltImageView", zltImageView);
  declareOutlet("zltButton", zltButton);
  declareOutlet("tandryButton", tandryButton);
  declareOutlet("shareTitleLabel", shareTitleLabel);
  declareAction("healthAppButtonClicked:", [this](platform::Object*) { healthAppButtonClicked(); });
  declareAction("zltButtonClicked:", [this](platform::Object*) { zltButtonClicked(); });
  declareAction("tandryButtonClicked:", [this](platform::Object*) { tandryButtonClicked(); });
}

void AppHealthTrackingTableCell::awakeFromNib() {
  platform::ui::TableViewCell::awakeFromNib();
  if (shareTitleLabel)
    shareTitleLabel->setText(localized("app_setting_share_data"));
  if (appleHealthButton)
    appleHealthButton->setTitle(localized("apple_health_button_title"));
  if (tandryButton)
    tandryButton->setTitle(localized("def_app_name"));
  if (zltButton)
    zltButton->setTitle(localized("def_zlt"));
  auto& icons = AppIconsManager::shared();
  if (appleHealthImageView)
    appleHealthImageView->setImage(
        icons.image("AppleHealthIcon", RegionImageFolder::appAndWatchSettings));
  if (zltImageView)
    zltImageView->setImage(icons.image("ZLTSymbol", RegionImageFolder::zlt));
}

void AppHealthTrackingTableCell::healthAppButtonClicked() {
  auto target = delegate.lock();
  if (!target)
    return;
  WQAnalytics::shared().trackAction(healthAppAction, settingsScreenName, {});
  target->performSegueWithIdentifier(linkedAppsSegue, this);
}

void AppHealthTrackingTableCell::zltButtonClicked() {
  if (auto target = delegate.lock())
    target->zltButtonTapped();
}

void AppHealthTrackingTableCell::tandryButtonClicked() {
  if (auto target = delegate.lock())
    target->tandryButtonTapped();
}

void registerAppTrackingCells() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<AppTrackingTableCell>("AppTrackingTableCell");
  registry.registerClass<AppHealthTrackingTableCell>("AppHealthTrackingTableCell");
}

}  // namespace vantaline
