// The legal section of the help menu on the app as `vantaline` starts it (virtual clock, web
// service stand-in on loopback): the legal menu's entries by region and country and its browser
// entries online and offline, the notice of financial incentives built as HTML, the regulatory
// information by profile country, and the licences with their folding entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "account/LegalMenuViewControllers.h"
#include "account/LicenseViewController.h"
#include "account/TermsAndConditionsViewController.h"
#include "base/BuildSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "reports/AddCareTeamMemberViewModel.h"
#include "screen/BaseViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "ui/Localization.h"
#include "ui/TableViewSync.h"

namespace apptest::legalscreens {
namespace {

using vantaline::HelpTermsAndConditionsViewController;
using vantaline::LicenseViewController;
using vantaline::localized;
using vantaline::RegulatoryViewController;

constexpr const char* kEmail = "legal.reader@example.com";
// These two addresses are handed to the region in start() and compared unchanged with what the
// browser was asked to open.
constexpr const char* kCcpaAddress = "https://www.tandry.example/ccpa-notice";
constexpr const char* kCookieAddress = "https://www.tandry.example/cookies";

// A case calls start() to launch the app for a country and profile, then open() to put one Help
// scene on the window, and drives that scene with taps. The order matters: open() uses the window
// of the delegate that start() creates, and the scene reads region settings that start() has
// replaced. Table-driven cases call restart() between rows.
class LegalScreensTest : public AnalyticsAppTest {
 protected:
  // The app is not launched here, because the selected country and the resource root must be
  // settled before launch and differ from case to case.
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    standIn_ = startStandIn();
  }
  void TearDown() override {
    stop();
    AnalyticsAppTest::TearDown();
  }
  void stop() {
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    navigation_.reset();
    delegate_.reset();
    standIn_.reset();
  }
  // A fresh phone for the next case of a table.
  void restart() {
    // resources_ is deliberately not cleared: stop() puts the bundle back to the shipped root, and
    // the next start() applies the case's own folder again.
    stop();
    AnalyticsAppTest::TearDown();
    AnalyticsAppTest::SetUp();
    standIn_ = startStandIn();
  }

  // The app started in the selected country; a signed-in profile of `profileCountry` when given;
  // the region's CCPA and cookie addresses as given.
  void start(const std::string& selected,
             std::optional<std::string> profileCountry,
             std::optional<std::string> ccpa = std::nullopt,
             std::optional<std::string> cookie = std::nullopt) {
    if (resources_)
      platform::Bundle::setResourceRoot(*resources_);
    // Selected before the launch, so that the app comes up with this country's region settings.
    selectCountry(selected);
    platform::ui::Application::shared().setOpenableSchemes({"https"});
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
    // A null country leaves nobody signed in, which the screens treat differently from any
    // particular country.
    if (profileCountry)
      signIn(kEmail, "0a1b-2c3d-4e5f",
             [&](vantaline::UserProfile& p) { p.setCountry(*profileCountry); });
    auto& regions = vantaline::RegionSettingsManager::shared();
    // The settings are copied, changed and selected as a whole, so the object the app already
    // holds is not altered under it.
    auto settings = std::make_shared<vantaline::RegionSettings>(*regions.selectedRegionSettings());
    if (!settings->appSupportConfiguration)
      settings->appSupportConfiguration.emplace(platform::Dictionary{});
    // Null overwrites the region's own address, so an argument left out means "no address" and not
    // "the region's default".
    settings->appSupportConfiguration->ccpaNoticeURL = std::move(ccpa);
    settings->appSupportConfiguration->cookiePolicyURL = std::move(cookie);
    regions.setSelectedRegionSettings(settings);
  }

  // The Help storyboard's scene pushed over a plain screen on the window's navigation.
  template <class Screen>
  std::shared_ptr<Screen> open(const std::string& identifier) {
    // A function that returns a value cannot use ASSERT, so a missing scene is only recorded here
    // and callers must check the pointer themselves.
    auto screen = platform::ui::Storyboard::named("Help")->instantiate<Screen>(identifier);
    EXPECT_TRUE(screen) << identifier;
    navigation_ = std::make_shared<platform::ui::NavigationController>();
    // The plain screen underneath makes the scene a pushed one, as it is when reached from the
    // menu, and not the root of the stack.
    navigation_->setViewControllers({std::make_shared<vantaline::BaseViewController>(), screen},
                                    false);
    delegate_->window()->setRootViewController(navigation_);
    settleRunLoop(app(), 1);
    return screen;
  }

  // The list grows through a case in the order the pages were opened, so checks by position depend
  // on the order of the taps.
  static std::vector<std::string> opened() {
    return platform::ui::Application::shared().openedURLs();
  }
  // The picture is written to a gallery folder beside the fixtures for people to look at. It is
  // compared with nothing; only a failed write fails the test.
  static void draw(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto written = platform::ui::snapshot(folder / ("Legal-" + name + ".png"));
    EXPECT_TRUE(written) << written.error().description();
  }
  // A failed tap ends only this helper; the calling case carries on with its next check.
  void tap(const std::shared_ptr<platform::ui::Button>& button) {
    ASSERT_TRUE(app().tap(button));
    settleRunLoop(app(), 1);
  }

  std::shared_ptr<vantaline::AppDelegate> delegate_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  // The resources the app starts with, when not the shipped ones.
  std::optional<std::filesystem::path> resources_;
};

TEST_F(LegalScreensTest, TheMenuShowsTheEntriesTheRegionAndTheCountriesAllow) {
  struct Case {
    const char* name;
    const char* selected;
    std::optional<std::string> profile;
    std::optional<std::string> ccpa;
    std::optional<std::string> cookie;
    // One flag for two entries that appear and disappear together: the financial incentives and
    // "do not sell".
    bool californiaEntries;
    bool ccpaShown;
    bool cookieShown;
  };
  // Selection and profile both count for the Californian entries: with "US" selected they show for
  // a US profile or none and hide for a Canadian one, while with "DE" selected a US profile does
  // not bring them back. The CCPA and cookie entries go with their addresses here, and an empty
  // address hides an entry just as a null one does.
  const std::vector<Case> cases = {
      {"Canadian profile in North America", "US", "ca", kCcpaAddress, kCookieAddress, false, true,
       true},
      {"no profile in North America", "US", std::nullopt, kCcpaAddress, kCookieAddress, true, true,
       true},
      {"European country selected", "DE", "US", std::nullopt, std::nullopt, false, false, false},
      {"empty addresses", "US", "US", std::string(), std::string(), true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.selected, c.profile, c.ccpa, c.cookie);
    auto menu = open<HelpTermsAndConditionsViewController>("HelpTermsAndConditionsViewController");
    // A button that is set shows that the scene has loaded its view and connected its outlets; the
    // other buttons are then used without a check.
    ASSERT_TRUE(menu && menu->privacyPolicyButton);
    EXPECT_EQ(menu->title(), localized("legal_label"));
    EXPECT_FALSE(menu->privacyPolicyButton->isHidden());
    EXPECT_FALSE(menu->EULAButton->isHidden());
    EXPECT_EQ(menu->financialIncentivesButton->isHidden(), !c.californiaEntries);
    EXPECT_EQ(menu->doNotSellButton->isHidden(), !c.californiaEntries);
    EXPECT_EQ(menu->CCPAButton->isHidden(), !c.ccpaShown);
    EXPECT_EQ(menu->cookiePolicyButton->isHidden(), !c.cookieShown);
    EXPECT_EQ(menu->doNotSellButton->currentTitle(), localized("legal_label_do_not_sell"));
    // Only in this case are all six entries visible, so the layout is measured and the menu drawn
    // here.
    if (std::string(c.name) == "no profile in North America") {
      // The long entry shows its whole title, on more lines than a short one, and the entry
      // after it stands below it.
      const auto& label = menu->doNotSellButton->titleLabel();
      // With height 0, sizeThatFits is asked how tall the title needs to be at its present width.
      // A frame at least that tall cuts nothing off.
      EXPECT_GE(label->frame().height(), label->sizeThatFits({label->frame().width(), 0}).height);
      // A title on one line would give a ratio of about 1 and one on two lines about 2, so 1.5
      // tells them apart without depending on exact font heights.
      EXPECT_GT(label->frame().height(),
                1.5 * menu->privacyPolicyButton->titleLabel()->frame().height());
      // The button grows with its title: 36 points of room above and below together, however many
      // lines the title takes.
      EXPECT_DOUBLE_EQ(menu->doNotSellButton->frame().height(), label->frame().height() + 36);
      EXPECT_GE(menu->cookiePolicyButton->frame().minY(),
                menu->doNotSellButton->frame().maxY() + 16);
      draw("Menu");
    }
    restart();
  }
}

TEST_F(LegalScreensTest, BrowserEntriesOpenOnlineAndExplainOffline) {
  start("US", std::nullopt, kCcpaAddress, kCookieAddress);
  // Done before the first tap, because the taps are checked below through the event names they
  // record.
  optIn();
  auto menu = open<HelpTermsAndConditionsViewController>("HelpTermsAndConditionsViewController");
  ASSERT_TRUE(menu);
  const auto doNotSell = vantaline::BuildSettings::value(vantaline::BuildSettings::doNotSellURL);

  // Offline: every browser entry records its events and shows the no-connection text.
  setOnline(false);
  // Each alert is closed before the next button is tapped, so the message read belongs to the
  // button just tapped and no pop-up covers the menu.
  for (const auto& button : {menu->privacyPolicyButton, menu->EULAButton, menu->CCPAButton,
                             menu->doNotSellButton, menu->cookiePolicyButton}) {
    tap(button);
    EXPECT_EQ(alertMessage(), vantaline::noInternetConnectionText());
    ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok")));
  }
  // Besides proving that nothing opened offline, this makes the exact count of four pages further
  // down belong to the online taps alone.
  EXPECT_TRUE(opened().empty());
  const auto names = eventNames();
  // Nine names for five buttons. Only their presence is asked for, so other events may be recorded
  // between them and the order is free.
  for (const char* expected :
       {"HELP_TERMS_PRIVACY_POLICY", "TERM_PRIVACY_POLICY_ACTION", "HELP_TERMS_EULA",
        "TERM_EULA_ACTION", "CCPA_SCREEN", "CCPA_NOTICE_ACTION", "TERM_DO_NOT_SELL",
        "TERM_DO_NOT_SELL_ACTION", "TERM_COOKIE_POLICY"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;

  // Online: the pages open in the browser.
  setOnline(true);
  tap(menu->CCPAButton);
  tap(menu->doNotSellButton);
  tap(menu->cookiePolicyButton);
  tap(menu->privacyPolicyButton);
  ASSERT_EQ(opened().size(), 4u);
  EXPECT_EQ(opened()[0], kCcpaAddress);
  EXPECT_EQ(opened()[1], doNotSell);
  EXPECT_EQ(opened()[2], kCookieAddress);
  const std::string policy = vantaline::RegionSettingsManager::shared()
                                 .selectedRegionSettings()
                                 ->appSupportConfiguration->policyPageURL(true);
  // The page address carries the time of the request.
  EXPECT_EQ(opened()[3].substr(0, opened()[3].find('?')), policy.substr(0, policy.find('?')));
}

TEST_F(LegalScreensTest, TheNoticeIsBuiltAsHtmlAndItsFormLinkOpensInTheBrowser) {
  // The text rules, on the view model.
  vantaline::FinancialIncentivesViewModel model;
  const std::string keyword = localized("financial_incentives_rewards_program");
  const std::string form = localized("financial_incentives_form");
  // The sample has the keyword twice, three line ends and the form's words once, so that each rule
  // of html() can be counted in one result.
  model.stringContents = "A " + keyword + " and a " + keyword + "\nB\nC\nD " + form;
  const std::string html = model.html();
  // Only the keyword's first mention is made bold: the first "<b>" is the one around it and no
  // second follows. The breaks do not disturb the search, since "<br>" does not contain "<b>".
  EXPECT_EQ(html.find("<b>" + keyword + "</b>"), html.find("<b>"));
  EXPECT_EQ(html.find("<b>", html.find("<b>") + 1), std::string::npos);
  size_t breaks = 0;
  for (size_t at = html.find("<br>"); at != std::string::npos; at = html.find("<br>", at + 1))
    ++breaks;
  // Four lines of text have three line ends; each becomes one break and no raw line end is left.
  EXPECT_EQ(breaks, 3u);
  EXPECT_EQ(html.find('\n'), std::string::npos);
  const auto address =
      vantaline::BuildSettings::value(vantaline::BuildSettings::financialIncentiveFormURL);
  EXPECT_NE(html.find("<a href=\"" + address + "\">" + form + "</a>"), std::string::npos);
  // Position 0 means the span opens the text, so its font covers everything after it.
  EXPECT_EQ(
      html.find("<span style=\"font-family: 'Lato-Regular', 'Lato-Regular'; font-size: 17\">"), 0u);

  // The page from the menu: the notice loaded in the viewport page, its link handed over.
  start("US", std::nullopt);
  auto menu = open<HelpTermsAndConditionsViewController>("HelpTermsAndConditionsViewController");
  tap(menu->financialIncentivesButton);
  auto page = std::dynamic_pointer_cast<vantaline::FinancialIncentivesViewController>(
      navigation_->topViewController());
  ASSERT_TRUE(page);
  // The page fills the model with the localized notice itself; the case sets nothing on it.
  EXPECT_EQ(page->viewModel->stringContents, localized("financial_incentives_description"));
  EXPECT_EQ(page->title(), localized("legal_label_financial_incentives"));
  const std::string& loaded = page->webView->lastHTML();
  // rfind with position 0 tests how the text begins. The model's own HTML starts with the span, so
  // a page that starts with the viewport tag shows that the controller has wrapped it.
  EXPECT_EQ(loaded.rfind("<html><header><meta name='viewport'", 0), 0u);
  EXPECT_NE(loaded.find("<a href=\"" + address + "\">"), std::string::npos);
  settleRunLoop(app(), 1);
  // What the user reads: the notice's paragraphs a blank line apart, and the request form's
  // words drawn as a link (the browser's blue) that shows there is a form to tap.
  EXPECT_NE(page->webView->shownText().find("information.\n\nYou may"), std::string::npos)
      << page->webView->shownText();
  draw("FinancialIncentives");
  {
    // Taken at scale 1, so that pixel columns can be added to positions in points below.
    auto picture = platform::ui::snapshotImage(*page->webView, 1);
    ASSERT_TRUE(picture);
    int blue = 0;
    for (int y = 0; y < picture->pixelHeight(); ++y)
      for (int x = 0; x < picture->pixelWidth(); ++x) {
        auto p = *picture->pixel(x, y);
        // The condition adds 1 for a blue pixel and 0 otherwise: pure blue (0, 0, 255) counts,
        // black fails on its blue part and white on its red and green.
        blue += p.blue > 150 && p.red < 80 && p.green < 80;
      }
    EXPECT_GT(blue, 40) << "the request form's link";
    // The notice's lines keep 16 points from the screen's edges, as the other pages' texts do.
    const auto shown = page->webView->convertRectTo(page->webView->bounds(), nullptr);
    const double screenWidth = page->view()->window()->bounds().size.width;
    // Both start beyond the picture's edges, so the first drawn pixel replaces them; a right of -1
    // after the loops means that nothing was drawn.
    int left = picture->pixelWidth(), right = -1;
    for (int y = 0; y < picture->pixelHeight(); ++y)
      for (int x = 0; x < picture->pixelWidth(); ++x) {
        auto p = *picture->pixel(x, y);
        // This catches the text and the link alike: black is low in both parts, the link's blue is
        // low in red, and a white background is low in neither.
        if (p.red < 128 || p.blue < 128) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    ASSERT_GE(right, 0) << "the notice is drawn";
    EXPECT_GE(shown.minX() + left, 16);
    // right is the index of the last drawn column, whose far edge lies one further. On a screen
    // 320 wide with the view at 0, a last column of 303 leaves 320 - 304 = 16, which just passes.
    EXPECT_GE(screenWidth - (shown.minX() + right + 1), 16);
  }
  const auto& scripts = page->webView->evaluatedScripts();
  ASSERT_GE(scripts.size(), 2u);
  // The first two scripts are checked in order; more may follow them.
  EXPECT_EQ(scripts[0], vantaline::FinancialIncentivesViewController::userSelectScript);
  EXPECT_EQ(scripts[1], vantaline::FinancialIncentivesViewController::touchCalloutScript);
  // Counted after the notice has loaded, so that any growth can come only from the link. The
  // address must go to the browser while the web view keeps the notice and the page stays on top.
  const auto before = page->webView->loadedURLs().size();
  page->webView->activateLink(address);
  settleRunLoop(app(), 1);
  EXPECT_EQ(opened(), std::vector<std::string>{address});
  EXPECT_EQ(page->webView->loadedURLs().size(), before);
  EXPECT_EQ(navigation_->topViewController(), page);
}

TEST_F(LegalScreensTest, RegulatoryInformationIsReducedForTheUnitedStatesAndItsNeighbours) {
  struct Case {
    std::optional<std::string> profile;
    bool reduced;
  };
  // The profile's country code is matched in either letter case. Canada gets the full page
  // although it is North American too, and so does a user without a profile, even though "US" is
  // selected in every row: the selection does not stand in for a missing profile here.
  const std::vector<Case> cases = {{"us", true},  {"US", true},  {"MX", true},
                                   {"CA", false}, {"DE", false}, {std::nullopt, false}};
  // The shipped countries with a third North-American one.
  resources_ = shippedResourcesWithRegion("legal-regulatory", [](platform::Dictionary&) {},
                                          {"Country.json"});
  {
    // The bundle still points at the shipped resources, because resources_ takes effect only in
    // start(). The shipped list can therefore be read here and its extended copy written to the
    // new folder, which was made without that file.
    auto text = platform::files::readText(platform::Bundle::main().resourcePath() / "Country.json");
    ASSERT_TRUE(text);
    auto shipped = platform::Json::parse(*text);
    ASSERT_TRUE(shipped && shipped->asArray());
    platform::Array countries = *shipped->asArray();
    countries.push_back(platform::Dictionary{{"RegionName", "North America"},
                                             {"RegionCode", "NA"},
                                             {"CountryName", "country_name_mx"},
                                             {"CountryCode", "MX"},
                                             {"Enabled", true},
                                             {"FullOffline", false},
                                             {"States", platform::Array{}}});
    auto written = platform::Json::serialize(countries);
    ASSERT_TRUE(written);
    ASSERT_TRUE(
        platform::files::writeTextAtomically((*resources_ / "Country.json").string(), *written));
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile.value_or("no profile"));
    start("US", c.profile);
    auto screen = open<RegulatoryViewController>("RegulatoryViewController");
    ASSERT_TRUE(screen && screen->udiNumberLabel);
    EXPECT_EQ(screen->udiNumberView->isHidden(), c.reduced);
    EXPECT_EQ(screen->CEView->isHidden(), c.reduced);
    EXPECT_EQ(screen->healthcareAddressView->isHidden(), c.reduced);
    EXPECT_EQ(screen->versionLabel->isHidden(), c.reduced);
    EXPECT_FALSE(screen->primaryAddressLabel->isHidden());
    EXPECT_FALSE(screen->appNameLabel->isHidden());
    // Texts are set in every case, hidden or not.
    EXPECT_EQ(screen->udiNumberLabel->text(),
              "(01)" + vantaline::BuildSettings::value(vantaline::BuildSettings::udiGTIN) +
                  "(8012)0.7.17");
    // The same version number ends the UDI text above, so both expectations have to change
    // together when the app's version does.
    EXPECT_EQ(screen->versionLabel->text(),
              localized("def_ekg") + " " + localized("version_label_text") + ": 0.7.17");
    EXPECT_EQ(screen->dateOfManufactureLabel->text(), "2023-02-23");
    EXPECT_EQ(screen->modelNumberLabel->text(), "Tandry");
    EXPECT_NE(screen->primaryAddressLabel->attributedText().string().find(
                  vantaline::BuildSettings::value(vantaline::BuildSettings::manufacturerName)),
              std::string::npos);
    // The layout is measured on a full page, where no group is hidden, and one such row is enough.
    if (!c.profile) {
      screen->view()->layoutIfNeeded();
      // The labels sit in different groups, whose frames cannot be compared directly, so every
      // rectangle is first brought into the screen's coordinates.
      auto inScreen = [&](const platform::ui::View& v) {
        return v.convertRectTo(v.bounds(), screen->view().get());
      };
      // Looks only at the row's direct subviews and skips hidden labels, so a match is something
      // the reader can see. It returns null when there is none, which the callers assert on.
      auto labelIn = [](const platform::ui::View& row, const std::string& text) {
        for (const auto& sub : row.subviews())
          if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(sub);
              label && !label->isHidden() && label->text() == text)
            return label;
        return std::shared_ptr<platform::ui::Label>();
      };
      const auto name = inScreen(*screen->appNameLabel);
      // The reference name stands after the REF symbol, on its line, not as a second heading.
      auto ref = labelIn(*screen->appNameREFLabel->superview(), "REF");
      ASSERT_TRUE(ref);
      const auto refRect = inScreen(*ref);
      const auto reference = inScreen(*screen->appNameREFLabel);
      EXPECT_DOUBLE_EQ(refRect.minX(), name.minX());
      EXPECT_LT(refRect.maxX(), reference.minX());
      EXPECT_NEAR(refRect.midY(), reference.midY(), 1);
      // The border makes the word a boxed symbol and not plain text.
      EXPECT_GT(ref->layer()->borderWidth, 0);
      // The information symbol says what it asks, beside it at the column's start.
      auto ifu = labelIn(*screen->infoLogoView, localized("regulatory_instructions_for_use"));
      ASSERT_TRUE(ifu);
      const auto logo = inScreen(*screen->infoLogoView);
      EXPECT_DOUBLE_EQ(logo.minX(), name.minX());
      // The words start more than 24 points in from the group's edge, which leaves room for the
      // symbol before them.
      EXPECT_GT(inScreen(*ifu).minX(), logo.minX() + 24);
      EXPECT_GT(inScreen(*ifu).size.height, 0);
      // Every value stands as close under its caption as the others do, and every group as far
      // below the one before it.
      auto date =
          labelIn(*screen->dateOfManufactureView, localized("regulatory_date_of_manufacture"));
      auto software = labelIn(*screen->ecgVersionView, localized("regulatory_ecg_software"));
      ASSERT_TRUE(date && software);
      // The distance from caption to value is measured in the date group and must equal that in
      // the model group, whose first subview is its caption.
      EXPECT_DOUBLE_EQ(inScreen(*screen->dateOfManufactureLabel).minY() - inScreen(*date).maxY(),
                       inScreen(*screen->modelNumberLabel).minY() -
                           inScreen(*screen->modelNumberView->subviews().front()).maxY());
      // The gap between the date and the software groups serves as the measure for two others:
      // software to healthcare address, and secondary address to model number.
      const double groupGap = inScreen(*screen->ecgVersionView).minY() -
                              inScreen(*screen->dateOfManufactureView).maxY();
      EXPECT_DOUBLE_EQ(inScreen(*screen->healthcareAddressView).minY() -
                           inScreen(*screen->ecgVersionView).maxY(),
                       groupGap);
      EXPECT_DOUBLE_EQ(groupGap, inScreen(*screen->modelNumberView).minY() -
                                     inScreen(*screen->secondaryAddressView).maxY());
      draw("RegulatoryFull");
    }
    // An empty optional is unequal to any string, so the row without a profile passes through here
    // unharmed; "us" does not match either, so the picture is drawn once.
    if (c.profile == std::string("US"))
      draw("RegulatoryReduced");
    restart();
  }
  // The GTIN is 14 digits and the UDI has no spaces.
  const auto gtin = vantaline::BuildSettings::value(vantaline::BuildSettings::udiGTIN);
  EXPECT_EQ(gtin.size(), 14u);
  EXPECT_EQ(RegulatoryViewController::udiText().find(' '), std::string::npos);
}

TEST_F(LegalScreensTest, SettingTextsAreEscapedInTheAddressBlocks) {
  const std::string file = (platform::Sandbox::library() / "vantaline.settings").string();
  // The names are written raw, with characters that mean something in HTML. Unescaped, "<Chips>"
  // would be taken for a tag and disappear from the address.
  ASSERT_TRUE(platform::files::writeTextAtomically(
      file, "MANUFACTURER_NAME=Fish & <Chips>\nUK_IMPORTER_NAME=\"Q\" Ltd\n"));
  EXPECT_NE(RegulatoryViewController::primaryAddressHTML().find("Fish &amp; &lt;Chips&gt;"),
            std::string::npos);
  // The quotes around Q belong to the value: they are not stripped when the setting is read, and
  // they appear as entities in the HTML.
  EXPECT_NE(RegulatoryViewController::healthCareTitleHTML().find("&quot;Q&quot; Ltd"),
            std::string::npos);
}

TEST_F(LegalScreensTest, LicencesFoldAndUnfold) {
  start("US", std::nullopt);
  auto screen = open<LicenseViewController>("LicenseViewController");
  ASSERT_TRUE(screen && screen->tableView);
  EXPECT_EQ(screen->title(), localized("license_label"));
  // The rows below are addressed by position: 0 is a fixed entry and 1 a foldable one.
  ASSERT_EQ(screen->viewModel->datasource.size(), 3u);
  // Asks the table for the cell on every use, so no check depends on a cell kept from before a
  // tap.
  auto cell = [&](int row) {
    return std::dynamic_pointer_cast<vantaline::LicenseTableViewCell>(
        screen->tableView->cellForRow({0, row}));
  };
  // A fixed entry shows its text, has no indicator and ignores taps.
  ASSERT_TRUE(cell(0));
  EXPECT_FALSE(cell(0)->subtitleLabel->text().empty());
  EXPECT_TRUE(cell(0)->toggleImageView->isHidden());
  screen->tableView->userSelectRow({0, 0});
  app().settle();
  EXPECT_FALSE(cell(0)->subtitleLabel->text().empty());
  // A foldable one starts folded, unfolds with its indicator turned, and folds again.
  ASSERT_TRUE(cell(1));
  EXPECT_TRUE(cell(1)->subtitleLabel->text().empty());
  EXPECT_FALSE(cell(1)->toggleImageView->isHidden());
  EXPECT_EQ(cell(1)->toggleImageView->transform(), platform::graphics::AffineTransform::identity());
  // Measured before the tap, so that the unfolded height has something to be compared with.
  const double folded = screen->tableView->rectForRow({0, 1}).height();
  screen->tableView->userSelectRow({0, 1});
  app().settle();
  EXPECT_EQ(cell(1)->subtitleLabel->text(), localized("license_item_fonts_text"));
  // Unfolding turns the indicator by pi, half a turn, from the identity it had while folded.
  EXPECT_EQ(cell(1)->toggleImageView->transform(),
            platform::graphics::AffineTransform::rotation(std::numbers::pi));
  EXPECT_GT(screen->tableView->rectForRow({0, 1}).height(), folded);
  draw("Licences");
  screen->tableView->userSelectRow({0, 1});
  app().settle();
  EXPECT_TRUE(cell(1)->subtitleLabel->text().empty());
  // Asked once the row is folded again: even without its text a row must have an estimate above 0.
  EXPECT_GT(screen->estimatedHeightForRow({0, 1}), 0);
}

TEST_F(LegalScreensTest, MalformedLicenceEntriesAreSkipped) {
  const auto folder = shippedResourcesWithRegion("legal-licences", [](platform::Dictionary&) {},
                                                 {"LicenseItems.plist"});
  // Three of the four entries fall out: "a" gives its collapsible flag as text instead of a
  // boolean, the second is empty, and "c" has no description. Only "d" has all three values in the
  // right types.
  ASSERT_TRUE(platform::files::writeTextAtomically((folder / "LicenseItems.plist").string(),
                                                   R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
<dict><key>title</key><string>a</string><key>description</key><string>b</string><key>collapsible</key><string>true</string></dict>
<dict/>
<dict><key>title</key><string>c</string><key>collapsible</key><true/></dict>
<dict><key>title</key><string>d</string><key>description</key><string>e</string><key>collapsible</key><true/></dict>
</array></plist>)"));
  // Set before the model is built, since the model reads its list on construction.
  platform::Bundle::setResourceRoot(folder);
  vantaline::LicenseViewModel model;
  ASSERT_EQ(model.datasource.size(), 1u);
  EXPECT_EQ(model.datasource[0]->title, "d");
  EXPECT_TRUE(model.datasource[0]->collapsible);
  EXPECT_FALSE(model.datasource[0]->expanded);

  ASSERT_TRUE(platform::files::writeTextAtomically((folder / "LicenseItems.plist").string(),
                                                   "<plist><dict/></plist>"));
  // A list whose root is a dictionary instead of an array gives no entries. A new model is needed
  // to see it, as the first one has already read the earlier file.
  EXPECT_TRUE(vantaline::LicenseViewModel().datasource.empty());
}

// A data source whose counts change under a table that has not reloaded.
struct Rows : platform::ui::TableViewDataSource {
  int sections = 1;
  int rows = 2;
  int numberOfSections(platform::ui::TableView&) override { return sections; }
  int numberOfRowsInSection(platform::ui::TableView&, int) override { return rows; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override {
    return std::make_shared<platform::ui::TableViewCell>();
  }
};

TEST_F(LegalScreensTest, ATableIsOutOfSyncWhenItsSourceCountsDiffer) {
  platform::ui::TableView table(platform::ui::Rect(0, 0, 320, 480));
  // A table without any data source counts as in sync.
  EXPECT_FALSE(vantaline::isOutOfSyncWithDataSource(table));
  auto source = std::make_shared<Rows>();
  table.setDataSource(source);
  table.reloadData();
  table.layoutSubviews();
  EXPECT_FALSE(vantaline::isOutOfSyncWithDataSource(table));
  // The table still holds the two rows it loaded, so 2 against 3 is a difference until the next
  // reload.
  source->rows = 3;
  EXPECT_TRUE(vantaline::isOutOfSyncWithDataSource(table));
  table.reloadData();
  table.layoutSubviews();
  EXPECT_FALSE(vantaline::isOutOfSyncWithDataSource(table));
  // The rows still agree at three, so the section count alone is enough to put the table out of
  // sync.
  source->sections = 2;
  EXPECT_TRUE(vantaline::isOutOfSyncWithDataSource(table));

  // A data source that gives no section count: the table shows one section, the source answers
  // none, so they differ.
  struct RowsOnly : platform::ui::TableViewDataSource {
    int numberOfRowsInSection(platform::ui::TableView&, int) override { return 2; }
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                              platform::ui::IndexPath) override {
      return std::make_shared<platform::ui::TableViewCell>();
    }
  };
  auto rowsOnly = std::make_shared<RowsOnly>();
  table.setDataSource(rowsOnly);
  table.reloadData();
  table.layoutSubviews();
  // Confirms that the table itself falls back to one section, so the result below comes from the
  // count the source does not give and not from its rows.
  ASSERT_EQ(table.numberOfSections(), 1);
  EXPECT_TRUE(vantaline::isOutOfSyncWithDataSource(table));
}

}  // namespace
}  // namespace apptest::legalscreens

namespace apptest::legalscreens {
namespace {

TEST_F(LegalScreensTest, ANewCareTeamFormHoldsOneEmptyMemberAndTheStoredFeatures) {
  start("US", std::nullopt);
  // Built before any feature is stored, while the second model is built after. Each takes the
  // features it finds at that moment.
  vantaline::AddCareTeamMemberViewModel empty;
  ASSERT_TRUE(empty.careTeamMembers);
  ASSERT_EQ(empty.careTeamMembers->size(), 1u);
  const auto& member = *empty.careTeamMembers->front();
  // Any one of the four fields being set would make the whole condition true, so this shows that
  // they are all unset.
  EXPECT_FALSE(member.name || member.email || member.emailValidationMessage ||
               member.nameValidationMessage);
  EXPECT_FALSE(empty.reportFrequencyType);
  // With nothing stored the list is unset, which is not the same as an empty list; callers have to
  // test it before use.
  EXPECT_FALSE(empty.supportedFeature) << "no stored feature: none";

  // Both features are enabled and only their active value differs, so the checks below show that
  // an inactive feature is still listed and keeps its 0.
  for (const auto& [title, active] : {std::pair{"Blood pressure", 1}, std::pair{"Weight", 0}}) {
    vantaline::CareTeamSupportedFeature feature;
    feature.setTitle(title);
    feature.setType(title);
    feature.setEnabled(1);
    feature.setActive(active);
    storeRecord(feature);
  }
  vantaline::AddCareTeamMemberViewModel stored;
  ASSERT_TRUE(stored.supportedFeature);
  ASSERT_EQ(stored.supportedFeature->size(), 2u);
  EXPECT_EQ((*stored.supportedFeature)[0].title(), "Blood pressure");
  EXPECT_EQ((*stored.supportedFeature)[0].active(), 1);
  EXPECT_EQ((*stored.supportedFeature)[1].active(), 0);
}

}  // namespace
}  // namespace apptest::legalscreens
