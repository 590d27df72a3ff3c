// The analytics opt-out section of the account settings screen and its legal links.
#include <optional>
#include <string>

#include "account/AccountSettingsViewController.h"
#include "account/AccountSettingsViewModel.h"
#include "analytics/WQAnalytics.h"
#include "platform/graphics/AttributedString.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"

namespace vantaline {

namespace accountanalytics {

constexpr double kSectionHeight = 147;
constexpr const char* kLinkColor = "#0168B5";
// Used both to build the title and to find its link again on a tap, so both places must read the
// same key or the tested range no longer fits the text shown.
constexpr const char* kTitleKey = "accounts_settings_opt_out_analytics_tracking_us_user_label";
constexpr const char* kPrivacyPolicyKey = "account_settings_privacy_policy_label";
constexpr const char* kLearnMoreKey = "halvern_learn_more";

// The selected region's support addresses; an empty configuration's defaults when the region has
// none.
RegionAppSupportConfiguration supportConfiguration() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  // The configuration is returned by value, so callers can keep using it after the region
  // selection changes.
  if (settings && settings->appSupportConfiguration)
    return *settings->appSupportConfiguration;
  return RegionAppSupportConfiguration(platform::Dictionary{});
}

// The byte length of the UTF-8 character starting at the offset (1 past the end).
size_t utf8CharacterLength(const std::string& text, size_t offset) {
  if (offset >= text.size())
    return 1;
  const auto lead = static_cast<unsigned char>(text[offset]);
  // Each test is only a lower bound, so the order from high to low matters. A lead byte of 0xE2
  // fails the first test and gives 3, 0xC3 gives 2, and an ASCII "[" (0x5B) gives 1. With the
  // order reversed, every multi-byte character would give 2.
  if (lead >= 0xF0)
    return 4;
  if (lead >= 0xE0)
    return 3;
  if (lead >= 0xC0)
    return 2;
  return 1;
}

bool containsOffset(platform::ui::TextRange range, size_t offset) {
  return range.location != textNotFound && offset >= range.location &&
         offset < range.location + range.length;
}

// Adds the tap to the label once: the section is applied on every appearance.
void addLabelTapOnce(
    const std::shared_ptr<platform::ui::Label>& label,
    std::weak_ptr<AccountSettingsViewController> weak,
    void (AccountSettingsViewController::*action)(platform::ui::TapGestureRecognizer&)) {
  label->setUserInteractionEnabled(true);
  // Any recognizer already on the label ends the call, so the action of the first call stays in
  // place even when a later one passes another.
  if (!label->gestureRecognizers().empty())
    return;
  // The screen holds the label and the label holds the recognizer; a strong reference to the
  // screen here would close that circle and keep all three alive.
  label->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak, action](platform::ui::GestureRecognizer& gesture) {
        // The cast holds because this handler is only ever attached to the tap recognizer created
        // here.
        if (auto self = weak.lock())
          ((*self).*action)(static_cast<platform::ui::TapGestureRecognizer&>(gesture));
      }));
}

// Opens the legal page when the network is reachable; otherwise shows the error table's
// no-connection text (empty when the table has none).
void openWhenReachable(AccountSettingsViewController& screen, const std::string& address) {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // A monitor that could not be created counts as no connection.
  if (monitor && monitor->isReachable()) {
    openExternalURL(address);
    return;
  }
  const auto codes = CloudDataManager::loadErrorCodes();
  auto found = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
  screen.showAlert(found == codes.end() ? std::string() : localized(found->second));
}

// A tap on a policy link: the screen view and the action are recorded, then the address opens.
struct AccountSettingPrivacyPolicyUrlClickEvent {
  std::string screenName;
  std::string actionName;
  std::string url;

  void handle() const {
    // Both records are made before the address is opened.
    WQAnalytics::shared().trackScreen(screenName);
    WQAnalytics::shared().trackAction(actionName, screenName, {});
    openExternalURL(url);
  }
};

}  // namespace accountanalytics

// Mode 1 folds the section away, mode 0 shows two texts with bracketed links, and any other value
// shows a plain title with an underlined "learn more" text. It can be called again with another
// mode, as each branch sets the texts it needs.
void AccountSettingsViewController::applyAnalyticsSection(int mode) {
  using namespace accountanalytics;
  const bool consentMode = isConsentPlatformActive();
  if (mode == 1) {
    // The return below comes before any tap is added, so a section that has only been in this mode
    // has no active links.
    analyticsOptOutTitleLabel->setText("");
    analyticsOptOutContainerView->setHidden(true);
    analyticsOptOutContainterViewHeightConst->setConstant(0);
    return;
  }
  // Visibility and height are both set again because an earlier call with mode 1 may have hidden
  // the container and set its height to 0.
  analyticsOptOutContainerView->setHidden(consentMode);
  analyticsOptOutContainterViewHeightConst->setConstant(kSectionHeight);
  const auto linkColor = colorFromHexString(kLinkColor, 1);
  if (mode == 0) {
    analyticsOptOutTitleLabel->setAttributedText(
        linkAttributedString(localized(kTitleKey), "[", "]", linkColor, 15));
    addLabelTapOnce(analyticsOptOutTitleLabel, weakOf(*this),
                    &AccountSettingsViewController::analyticsOptOutLearnMoreTapLabelWithGesture);
    analyticsOptOutLearnMoreLabel->setTextColor(platform::graphics::Color::black());
    analyticsOptOutLearnMoreLabel->setAttributedText(
        linkAttributedString(localized(kPrivacyPolicyKey), "[", "]", linkColor, 15));
  } else {
    analyticsOptOutTitleLabel->setText(
        localized("accounts_settings_opt_out_analytics_tracking_label"));
    platform::graphics::TextAttributes underlined(analyticsOptOutLearnMoreLabel->font(), linkColor);
    analyticsOptOutLearnMoreLabel->setAttributedText(
        platform::graphics::AttributedString(localized(kLearnMoreKey), underlined.withUnderline()));
  }
  // Both remaining layouts share this handler, which works out from the texts what was tapped and
  // is not told the mode.
  addLabelTapOnce(analyticsOptOutLearnMoreLabel, weakOf(*this),
                  &AccountSettingsViewController::openPrivacyPolicyLinkWithGesture);
}

void AccountSettingsViewController::analyticsOptOutSegmentControlAction(
    CustomSegmentedControl& control) {
  // Only index 1 means opting out; any other index, including one that stands for no selection,
  // counts as opting in. The choice stays in the view model until it is saved.
  viewModel->optInAnalytics = control.selectedSegmentIndex != 1;
  refreshSaveButton();
}

void AccountSettingsViewController::analyticsOptOutLearnMoreTapLabelWithGesture(
    platform::ui::TapGestureRecognizer& gesture) {
  using namespace accountanalytics;
  // The range is found from the same localized text and brackets that built the title; a
  // translation without brackets has no link to tap.
  const platform::ui::TextRange link = markedTextRange(localized(kTitleKey), "[", "]");
  if (link.location == textNotFound)
    return;
  // The tested range starts one character after the link's start, with the link's length.
  const std::string shown = analyticsOptOutTitleLabel->attributedText().string();
  // The step is the byte length of the character at the link's start, so that the range does not
  // begin inside a character. With a link at 10 of length 6 and a one-byte character there,
  // offsets 11 to 16 are tested; with a three-byte character, 13 to 18.
  const platform::ui::TextRange shifted{link.location + utf8CharacterLength(shown, link.location),
                                        link.length};
  if (tapInLabelTextRange(gesture, *analyticsOptOutTitleLabel, shifted))
    openCookiePolicy();
}

// The privacy-policy link is tried first; only when the tap misses it is the "learn more" text
// looked for in what the label shows.
void AccountSettingsViewController::openPrivacyPolicyLinkWithGesture(
    platform::ui::TapGestureRecognizer& gesture) {
  using namespace accountanalytics;
  const platform::ui::TextRange privacyPolicy =
      markedTextRange(localized(kPrivacyPolicyKey), "[", "]");
  if (privacyPolicy.location != textNotFound &&
      tapInLabelTextRange(gesture, *analyticsOptOutLearnMoreLabel, privacyPolicy)) {
    const std::string address = supportConfiguration().policyPageURL(true);
    // Without an address nothing is recorded either, so a recorded action means that there was a
    // page to open.
    if (address.empty())
      return;
    // The privacy policy opens without a reachability test.
    AccountSettingPrivacyPolicyUrlClickEvent{kScreenName, "TERM_PRIVACY_POLICY_ACTION", address}
        .handle();
    return;
  }
  const std::string shown = analyticsOptOutLearnMoreLabel->attributedText().string();
  const std::string learnMore = localized(kLearnMoreKey);
  // An empty search text would be found at offset 0 of any string, so it is turned into "not
  // found" here. A text of 10 bytes at the start of the label gives the range {0, 10}.
  const size_t found = learnMore.empty() ? std::string::npos : shown.find(learnMore);
  if (found == std::string::npos)
    return;
  if (tapInLabelTextRange(gesture, *analyticsOptOutLearnMoreLabel, {found, learnMore.size()}))
    openCookiePolicy();
}

void AccountSettingsViewController::sensitiveInfoButtonAction() {
  const auto address =
      accountanalytics::supportConfiguration().limitSensitivePersonalInformationURL;
  // A missing and an empty address are treated alike, and the test comes before the tracking call
  // so that taps without a target are not counted.
  if (!address || address->empty())
    return;
  WQAnalytics::shared().trackAction("PRIVACY_WEB_POLICY", kScreenName, {});
  accountanalytics::openWhenReachable(*this, *address);
}

// Reached from the title's link and from the "learn more" text; unlike the privacy policy, this
// page is opened only with a connection.
void AccountSettingsViewController::openCookiePolicy() {
  const auto address = accountanalytics::supportConfiguration().cookiePolicyURL;
  if (!address || address->empty())
    return;
  WQAnalytics::shared().trackAction("TERM_COOKIE_POLICY", kScreenName, {});
  accountanalytics::openWhenReachable(*this, *address);
}

}  // namespace vantaline
