/*
 * Runs the legal menu, the in-app financial-incentives page and the regulatory labelling, with the
 * helpers they share. A tap in the menu either opens an address through openOrExplain or, for the
 * incentives notice, performs a segue whose sender carries the text. prepareForSegue copies that
 * text into the page's view model, and the page's viewDidLoad turns it into HTML once, so the text
 * has to be there first. The regulatory screen fills its labels from build settings, constants and
 * localised texts while it loads.
 */
#include "account/LegalMenuViewControllers.h"

#include <cstdio>

#include "account/TermsAndConditionsViewController.h"
#include "analytics/WQAnalytics.h"
#include "base/BuildSettings.h"
#include "data/UserProfile.h"
#include "platform/foundation/Object.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/HtmlReader.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TabBarController.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/ThemeUtility.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ViewExtensions.h"
#include "ui/WebViewExtensions.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace legalmenu {

// The selected region's support configuration, or the defaults of an empty one.
RegionAppSupportConfiguration supportConfiguration() {
  // Asked for at each call and returned as a copy, so a tap uses the region selected at that
  // moment, even though the buttons' visibility was settled when the menu loaded.
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->appSupportConfiguration)
    return *settings->appSupportConfiguration;
  return RegionAppSupportConfiguration(platform::Dictionary());
}

// An empty string counts as no address, so a region that supplies one has its button hidden just
// like a region that supplies nothing.
bool present(const std::optional<std::string>& address) {
  return address && !address->empty();
}

// Looks the profile up by the current user's email at each call; without a profile the country is
// unknown and comes back as nullopt.
std::optional<std::string> profileCountry() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  return profile ? profile->country() : std::nullopt;
}

// The text handed to the financial-incentives page through the segue.
struct NoticeText : platform::Object {
  // Deriving from platform::Object lets the text travel as a segue's sender; prepareForSegue
  // recognises it again with dynamic_cast.
  explicit NoticeText(std::string text) : text(std::move(text)) {}
  std::string text;
};

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // An empty search text is found at every position, the end included, so the loop below would
  // never finish.
  if (from.empty())
    return;
  // The search resumes behind the inserted text. With "a\nb" and "<br>" the match at 1 gives
  // "a<br>b" and the next search starts at 1 + 4 = 5. This also allows a replacement that contains
  // the searched text, as the form link does, without matching it again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The localised keyword of the notice, in the app's language of the moment.
std::string rewardsKeyword() {
  return localized("financial_incentives_rewards_program");
}

platform::graphics::Color hex(const char* text) {
  return colorFromHexString(text, 1);
}

// When the HTML can't be turned into an attributed string the label is cleared, so no placeholder
// from the storyboard is left showing.
void setHTML(platform::ui::Label& label, const std::string& html) {
  auto text = platform::ui::attributedStringFromHTML(html);
  if (text)
    label.setAttributedText(*text);
  else
    label.setAttributedText(std::nullopt);
}

// Escaped because the value is placed between tags: an ampersand or angle bracket in a build
// setting has to appear as a character, not be read as markup.
std::string setting(const char* name) {
  return escapeHTML(BuildSettings::value(name));
}

}  // namespace legalmenu

// --- Legal menu

HelpTermsAndConditionsViewController::HelpTermsAndConditionsViewController() {
  // The strings are the keys that the storyboard's connections refer to, so they must stay in step
  // with the storyboard when a member is renamed. An outlet may remain null, which is why the
  // methods below test each button before using it.
  declareOutlet("privacyPolicyButton", privacyPolicyButton);
  declareOutlet("EULAButton", EULAButton);
  declareOutlet("CCPAButton", CCPAButton);
  declareOutlet("financialIncentivesButton", financialIncentivesButton);
  declareOutlet("doNotSellButton", doNotSellButton);
  declareOutlet("cookiePolicyButton", cookiePolicyButton);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  // The trailing colon belongs to the action's name and stands for the sender, which the lambdas
  // ignore. They hold a bare this and so must not outlive the controller.
  declareAction("privacyPolicyButtonAction:",
                [this](platform::Object*) { privacyPolicyButtonAction(); });
  declareAction("termsAndConditionsButtonAction:",
                [this](platform::Object*) { termsAndConditionsButtonAction(); });
  declareAction("ccpaButtonAction:", [this](platform::Object*) { ccpaButtonAction(); });
  declareAction("financialIncentivesButtonAction:",
                [this](platform::Object*) { financialIncentivesButtonAction(); });
  declareAction("doNotSellButtonAction:", [this](platform::Object*) { doNotSellButtonAction(); });
  declareAction("cookiePolicyButtonAction:",
                [this](platform::Object*) { cookiePolicyButtonAction(); });
}

void HelpTermsAndConditionsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  ThemeUtility::configureTheme(*this);
  setTitle(localized("legal_label"));
  setBackButton(platform::graphics::Color::whiteColor());
  // The pairs hold references to the outlet members, so the loop works on the buttons themselves
  // and skips those that are not connected.
  const std::pair<std::shared_ptr<TermsAndConditionButton>&, const char*> titles[] = {
      {privacyPolicyButton, "terms_privacy_policy"},
      {EULAButton, "terms_eula"},
      {CCPAButton, "terms_ccpa"},
      {financialIncentivesButton, "legal_label_financial_incentives"},
      {doNotSellButton, "legal_label_do_not_sell"},
      {cookiePolicyButton, "legal_cookie_policy_label"}};
  for (const auto& [button, key] : titles)
    if (button)
      button->setTitle(localized(key));
  if (doNotSellButton)
    doNotSellButton->titleLabel()->setTextAlignment(platform::graphics::TextAlignment::center);
  // Zero lines means no limit: a long translation wraps instead of being cut off, and the centring
  // above applies to each wrapped line.
  if (doNotSellButton)
    doNotSellButton->titleLabel()->setNumberOfLines(0);

  // One copy serves both address tests below, so the two buttons are judged by the same region
  // configuration.
  const auto support = legalmenu::supportConfiguration();
  if (CCPAButton)
    CCPAButton->setHidden(!legalmenu::present(support.ccpaNoticeURL));
  // Either test is enough: the first looks at the user, the second at the selected country. A
  // Canadian user therefore loses both entries whichever region is selected.
  const bool hideCaliforniaEntries =
      UserProfileManager::isCanadaUser() ||
      UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
  // These two buttons are only ever hidden here. When neither test holds they keep the visibility
  // the storyboard gave them, unlike the CCPA and cookie buttons, which are set either way.
  if (hideCaliforniaEntries) {
    if (financialIncentivesButton)
      financialIncentivesButton->setHidden(true);
    if (doNotSellButton)
      doNotSellButton->setHidden(true);
  }
  if (cookiePolicyButton)
    cookiePolicyButton->setHidden(!legalmenu::present(support.cookiePolicyURL));
}

void HelpTermsAndConditionsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The coloured bar belongs to this screen alone; viewWillDisappear puts the usual appearance
  // back. It is set on each appearance because returning from a pushed page does not load the view
  // again.
  setNavigationBarColored(true);
  // The controller may be shown outside a tab bar, in which case there is nothing to hide.
  if (auto* tabs = tabBarController())
    tabs->isTabBarHidden = true;
  view()->setBackgroundColor(legalmenu::hex("#0168B5"));
}

void HelpTermsAndConditionsViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Undoes the colouring from viewWillAppear, so that the next screen in the same navigation stack
  // does not inherit it.
  configureNavigationBarAppearance();
}

void HelpTermsAndConditionsViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // Laid out again at once only when a margin changed (a pass of its own would come back here).
  if (applyPadHorizontalMargin(spaceConstraints, 0.67, 28))
    view()->layoutIfNeeded();
}

platform::ui::StatusBarStyle HelpTermsAndConditionsViewController::preferredStatusBarStyle() {
  return platform::ui::StatusBarStyle::lightContent;
}

void HelpTermsAndConditionsViewController::openOrExplain(const std::string& address) {
  // Tested at the moment of the tap, so a user who was offline can simply tap again once
  // connected.
  if (!isNetworkReachable()) {
    showAlert(noInternetConnectionText());
    return;
  }
  openExternalURL(address);
}

void HelpTermsAndConditionsViewController::privacyPolicyButtonAction() {
  WQAnalytics::shared().trackScreen("HELP_TERMS_PRIVACY_POLICY");
  WQAnalytics::shared().trackAction("TERM_PRIVACY_POLICY_ACTION", screenName, {});
  openOrExplain(legalmenu::supportConfiguration().policyPageURL(true));
}

void HelpTermsAndConditionsViewController::termsAndConditionsButtonAction() {
  WQAnalytics::shared().trackScreen("HELP_TERMS_EULA");
  WQAnalytics::shared().trackAction("TERM_EULA_ACTION", screenName, {});
  openOrExplain(legalmenu::supportConfiguration().eulaPageURL(true));
}

void HelpTermsAndConditionsViewController::ccpaButtonAction() {
  WQAnalytics::shared().trackScreen("CCPA_SCREEN");
  WQAnalytics::shared().trackAction("CCPA_NOTICE_ACTION", screenName, {});
  // Read again instead of being remembered from viewDidLoad, so the region may have changed in
  // between; without an address the tap ends here, after its analytics were recorded.
  const auto address = legalmenu::supportConfiguration().ccpaNoticeURL;
  if (!address)
    return;
  openOrExplain(*address);
}

void HelpTermsAndConditionsViewController::financialIncentivesButtonAction() {
  WQAnalytics::shared().trackScreen("TERM_FINANCIAL_INCENTIVES");
  WQAnalytics::shared().trackAction("TERM_FINANCIAL_INCENTIVES_ACTION", "TERM_FINANCIAL_INCENTIVES",
                                    {});
  // The notice lives only in this stack frame. The segue's receiver must copy the text, as
  // prepareForSegue does, and not keep the pointer.
  legalmenu::NoticeText notice(localized("financial_incentives_description"));
  performSegue(financialIncentivesSegue, &notice);
}

void HelpTermsAndConditionsViewController::doNotSellButtonAction() {
  WQAnalytics::shared().trackScreen("TERM_DO_NOT_SELL");
  WQAnalytics::shared().trackAction("TERM_DO_NOT_SELL_ACTION", "TERM_DO_NOT_SELL", {});
  // Comes from the build settings and not from the region's configuration, so the page is the same
  // whichever region is selected.
  openOrExplain(BuildSettings::value(BuildSettings::doNotSellURL));
}

void HelpTermsAndConditionsViewController::cookiePolicyButtonAction() {
  const auto address = legalmenu::supportConfiguration().cookiePolicyURL;
  // Checked before anything is recorded: a tap without a usable address leaves no analytics entry.
  // Past this point the optional can be dereferenced.
  if (!legalmenu::present(address))
    return;
  WQAnalytics::shared().trackAction("TERM_COOKIE_POLICY", screenName, {});
  openOrExplain(*address);
}

void HelpTermsAndConditionsViewController::prepareForSegue(platform::ui::StoryboardSegue& segue,
                                                           platform::Object* sender) {
  BaseViewController::prepareForSegue(segue, sender);
  // Both casts have to succeed. A segue to another screen, or one started by a different sender,
  // passes through without touching any view model.
  auto page = std::dynamic_pointer_cast<FinancialIncentivesViewController>(segue.destination);
  auto* notice = dynamic_cast<legalmenu::NoticeText*>(sender);
  if (page && notice)
    page->viewModel->stringContents = notice->text;
}

// --- Financial incentives

std::string FinancialIncentivesViewModel::html() const {
  std::string html = "<span style=\"font-family: 'Lato-Regular', 'Lato-Regular'; font-size: 17\">" +
                     stringContents + "</span>";
  const std::string& keyword = legalmenu::rewardsKeyword();
  // Only the first match becomes bold. An empty keyword is ruled out beforehand, since find would
  // report it at position 0 and an empty bold pair would land in front of the opening span.
  if (!keyword.empty())
    if (size_t at = html.find(keyword); at != std::string::npos)
      html.replace(at, keyword.size(), "<b>" + keyword + "</b>");
  legalmenu::replaceAll(html, "\n", "<br>");
  const std::string phone = BuildSettings::value(BuildSettings::customerPhoneNumber);
  // The unescaped number is passed separately from the replacement, where it stands as element
  // text and is therefore escaped.
  html = styledPhoneNumberText(
      html, phone,
      "<span style=\"color:blue;text-decoration:underline;\"> " + escapeHTML(phone) + "</span>");
  const std::string formText = localized("financial_incentives_form");
  const std::string form = BuildSettings::value(BuildSettings::financialIncentiveFormURL);
  // Matches only where the notice contains the localised form text word for word; otherwise no
  // link appears, and an empty form text changes nothing. Done last, so the earlier replacements
  // never run over the form's address and can't alter it.
  legalmenu::replaceAll(html, formText,
                        "<a href=\"" + escapeHTML(form) + "\">" + formText + "</a>");
  return html;
}

FinancialIncentivesViewController::FinancialIncentivesViewController() {
  declareOutlet("webView", webView);
}

void FinancialIncentivesViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Without a connected outlet the page makes its own web view over the whole view, so the code
  // below can rely on having one.
  if (!webView) {
    webView = std::make_shared<platform::ui::WebView>(view()->bounds());
    view()->addSubview(webView);
  }
  setTitle(localized("legal_label_financial_incentives"));
  setBackButton(legalmenu::hex("#7D94AB"));
  // Set before the HTML is loaded, so that this controller already hears of the first navigation.
  // shared_from_this needs the controller to be owned by a shared_ptr by now.
  webView->setNavigationDelegate(
      std::dynamic_pointer_cast<platform::ui::WebViewNavigationDelegate>(shared_from_this()));
  webView->setBackgroundColor(platform::graphics::Color::whiteColor());
  loadHTMLWithViewport(*webView, viewModel->html());
}

void FinancialIncentivesViewController::didFinishNavigation(platform::ui::WebView& page) {
  // The scripts set styles on the document's root element, which exists only once the page has
  // loaded. The styles go with the document, so they are applied after each finished navigation.
  page.evaluateJavaScript(userSelectScript);
  page.evaluateJavaScript(touchCalloutScript);
  hideDataDetectorStyling(page);
}

bool FinancialIncentivesViewController::decidePolicyForNavigation(
    platform::ui::WebView&,
    const std::string& url,
    platform::ui::NavigationType type) {
  // Loading the notice itself is also a navigation, but not a tapped link, so it must be let
  // through here or the page would stay blank.
  if (type != platform::ui::NavigationType::linkActivated)
    return true;
  openExternalURL(url);
  return false;
}

// --- Regulatory information

RegulatoryViewController::RegulatoryViewController() {
  declareOutlet("appNameLabel", appNameLabel);
  declareOutlet("appNameREFLabel", appNameREFLabel);
  declareOutlet("versionLabel", versionLabel);
  declareOutlet("primaryAddressLabel", primaryAddressLabel);
  declareOutlet("CEView", CEView);
  declareOutlet("secondaryAddressView", secondaryAddressView);
  declareOutlet("secondaryAddressLabel", secondaryAddressLabel);
  declareOutlet("modelNumberLabel", modelNumberLabel);
  declareOutlet("ukcaView", ukcaView);
  declareOutlet("infoLogoView", infoLogoView);
  declareOutlet("dateOfManufactureView", dateOfManufactureView);
  declareOutlet("ecgVersionView", ecgVersionView);
  declareOutlet("dateOfManufactureLabel", dateOfManufactureLabel);
  declareOutlet("importerEULabel", importerEULabel);
  declareOutlet("healthcareAddressView", healthcareAddressView);
  declareOutlet("importerUKLabel", importerUKLabel);
  declareOutlet("velmoHealthcareTitleLabel", velmoHealthcareTitleLabel);
  declareOutlet("healthCareAddressLabel", healthCareAddressLabel);
  declareOutlet("udiNumberLabel", udiNumberLabel);
  declareOutlet("udiNumberView", udiNumberView);
  declareOutlet("modelNumberView", modelNumberView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

void RegulatoryViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // Laid out again at once only when a margin changed (a pass of its own would come back here).
  if (applyPadHorizontalMargin(spaceConstraints, 0.67, 16))
    view()->layoutIfNeeded();
}

// For a GTIN of 123 the result is "(01)123(8012)0.7.17": the bracketed prefixes mark where each
// part begins, and no separator is added.
std::string RegulatoryViewController::udiText() {
  return "(01)" + BuildSettings::value(BuildSettings::udiGTIN) + "(8012)" + ecgSoftwareVersion;
}

// Either test is enough. The second is given the stored profile's country, which is nullopt when
// there is no profile.
bool RegulatoryViewController::showsReducedScreen() {
  return UserProfileManager::isUSUser() ||
         UserProfileManager::isOtherNorthAmericaCountry(legalmenu::profileCountry());
}

std::string RegulatoryViewController::primaryAddressHTML() {
  using legalmenu::setting;
  // Reads as the name in bold, then the address with the country code in bold between brackets,
  // then the web address, each on its own line. The tags are literal and only the settings are
  // escaped.
  return "<span style=\"font-size: 12px;\"><span style=\"font-weight: bold;\">" +
         setting(BuildSettings::manufacturerName) + "</span><br/>" +
         setting(BuildSettings::manufacturerAddress) + " (<span style=\"font-weight: bold;\">" +
         setting(BuildSettings::manufacturerCountryCode) + "</span>)<br/>" +
         setting(BuildSettings::manufacturerWebAddress) + "</span>";
}

std::string RegulatoryViewController::secondaryAddressHTML() {
  using legalmenu::setting;
  // Taken unescaped, because the capitals have to be made first: escaping beforehand would let the
  // loop change the letters inside the entities too.
  std::string country = BuildSettings::value(BuildSettings::euRepresentativeCountry);
  for (char& c : country)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "<span style=\"font-size: 12px;\">" + setting(BuildSettings::euRepresentativeAddress) +
         ",<br/>" + escapeHTML(country) + " (<span style=\"font-weight: bold;\">" +
         setting(BuildSettings::euRepresentativeCountryCode) + "</span>)</span>";
}

std::string RegulatoryViewController::healthCareAddressHTML() {
  using legalmenu::setting;
  return "<span style=\"font-size: 10px;\">" + setting(BuildSettings::ukImporterStreet) + ", " +
         setting(BuildSettings::ukImporterDistrict) + ", " +
         setting(BuildSettings::ukImporterTown) + ", <br/>" +
         setting(BuildSettings::ukImporterPostcode) + ", " +
         setting(BuildSettings::ukImporterCountry) + " (<span style=\"font-weight: bold;\">" +
         setting(BuildSettings::ukImporterCountryCode) + "</span>)</span>";
}

std::string RegulatoryViewController::healthCareTitleHTML() {
  return "<span style=\"font-size: 12px; font-weight: bold;\">" +
         legalmenu::setting(BuildSettings::ukImporterName) + "</span>";
}

void RegulatoryViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setBackButton();
  configureNavigationBarAppearance();
  setTitle(localized("help_regulatory_information_button_title"));
  // Only visibility depends on the profile. The labels are filled below in either case, so the
  // hidden ones hold their texts as well.
  if (showsReducedScreen()) {
    // The list's type is spelled out because it mixes labels with plain views; each label pointer
    // is converted to a view pointer, and unconnected outlets are skipped.
    for (const std::shared_ptr<platform::ui::View>& hidden :
         std::initializer_list<std::shared_ptr<platform::ui::View>>{
             versionLabel, secondaryAddressView, CEView, ukcaView, infoLogoView,
             dateOfManufactureView, ecgVersionView, dateOfManufactureLabel, healthcareAddressView,
             udiNumberView, modelNumberView})
      if (hidden)
        hidden->setHidden(true);
  }
  static const std::string appName = localized("def_app_name");
  static const std::string displayName = localized("about_screen_app_display_name");
  if (appNameLabel)
    appNameLabel->setText(appName);
  if (appNameREFLabel)
    appNameREFLabel->setText(displayName);
  if (primaryAddressLabel)
    legalmenu::setHTML(*primaryAddressLabel, primaryAddressHTML());
  if (secondaryAddressLabel)
    legalmenu::setHTML(*secondaryAddressLabel, secondaryAddressHTML());
  if (healthCareAddressLabel)
    legalmenu::setHTML(*healthCareAddressLabel, healthCareAddressHTML());
  if (velmoHealthcareTitleLabel)
    legalmenu::setHTML(*velmoHealthcareTitleLabel, healthCareTitleHTML());
  // With the texts "ECG" and "version" the label reads "ECG version: 0.7.17". The number is the
  // same constant that ends the UDI, so the two can't differ.
  if (versionLabel)
    versionLabel->setText(localized("def_ekg") + " " + localized("version_label_text") + ": " +
                          ecgSoftwareVersion);
  if (dateOfManufactureLabel)
    dateOfManufactureLabel->setText(dateOfManufacture);
  // No EU importer is named: its line takes no room between the groups.
  if (importerEULabel) {
    importerEULabel->setText("");
    importerEULabel->setHidden(true);
  }
  if (udiNumberLabel)
    udiNumberLabel->setText(udiText());
  if (modelNumberLabel)
    modelNumberLabel->setText(modelDesignation);
}

// Makes the controllers and the button available by name, so it has to run before a storyboard
// that uses them is loaded. The strings must equal the class names written there.
void registerLegalMenuClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<HelpTermsAndConditionsViewController>(
      "HelpTermsAndConditionsViewController");
  registry.registerClass<FinancialIncentivesViewController>("FinancialIncentivesViewController");
  registry.registerClass<RegulatoryViewController>("RegulatoryViewController");
  registry.registerClass<TermsAndConditionButton>("TermsAndConditionButton");
}

}  // namespace vantaline
