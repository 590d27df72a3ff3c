// The help area on the app as `vantaline` starts it (composition root, web-service stand-in on
// loopback, simulated radio, virtual clock; no app service installed here): the side menu opens
// the help menu, whose options follow the region and the user; its grid on a phone and a tablet;
// the contact pop-up, the contact screen and the support e-mail; the legal, regulatory, about,
// licence and manual screens behind its tiles; and the questions page with its history, its
// links, its offline alert and the time a visit lasted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "account/HelpOptionsCollectionViewCell.h"
#include "account/HelpViewController.h"
#include "account/HelpViewModel.h"
#include "account/LegalMenuViewControllers.h"
#include "account/LicenseViewController.h"
#include "account/VersionCollectionViewCell.h"
#include "analytics/AnalyticsClient.h"
#include "base/Milliseconds.h"
#include "network/ErrorCodeTable.h"
#include "platform/app/CellularProvider.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "rewards/UserManualViewController.h"
#include "settings/AboutViewController.h"
#include "settings/ContactUsViewController.h"
#include "settings/FAQViewController.h"
#include "settings/TutorialsViewControllers.h"
#include "settings/UserManualsManager.h"
#include "settings/VideoPlayListViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/MultiButtonCustomAlertView.h"
#include "ui/ThemedButtons.h"
#include "ui/Utilities.h"

namespace apptest::helpmenu {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::HelpOptionConditions;
using vantaline::HelpViewController;
using vantaline::HelpViewModel;
using vantaline::localized;

// Drives the help area of the started app from the side menu into the screens behind its tiles,
// after one test of the option filter that needs no app. A road test signs a user in and launches,
// opens help from the side menu, taps a tile by its identifier and asks which screen is on top.
// Region changes go into a copy of the settings that replaces the selected one, so they must come
// before the screen that reads them is made. Layout direction and network status are set for the
// whole process, and the tests that change them put them back.
constexpr const char* kPassword = "Help#Road-187";

// An option without an identifier gives "-" and is not left out, so an index in this list is also
// the option's place in the grid. tapTile relies on that.
std::vector<std::string> identifiers(const Array& options) {
  std::vector<std::string> ids;
  for (const auto& option : options)
    ids.push_back(option[HelpViewModel::KEY_IDENTIFIER].stringOr("-"));
  return ids;
}

// The filter alone: each of the three gated options against the conditions that keep it.
TEST(HelpViewModelTest, TheConditionsDropOnlyTheirOptionsAndKeepTheOrder) {
  // The second option has no identifier: no condition may drop it, and it shows as "-" in each
  // expected list. The last one is not gated either, so both remain even when nothing holds.
  const Array options{Dictionary{{"identifier", Value("VideoPlayListViewController")}},
                      Dictionary{{"name", Value("No identifier")}},
                      Dictionary{{"identifier", Value("InstructionManualViewController")}},
                      Dictionary{{"identifier", Value("RegulatoryViewController")}},
                      Dictionary{{"identifier", Value("AboutViewController")}}};
  struct Case {
    const char* what;
    HelpOptionConditions conditions;
    std::vector<std::string> shown;
  };
  // Starts from default conditions, which the first case shows to be all unmet, and turns on what
  // the case names. A case therefore fails for its own flags and not for a forgotten one.
  auto with = [](auto change) {
    HelpOptionConditions c;
    change(c);
    return c;
  };
  // The table tries the halves of each rule alone and then together. Videos need the setting and a
  // watch; manuals need the region's setting plus either a fully offline user or the ECG; the
  // regulatory entry needs EMEA with a combined monitor, or a United States or other North
  // American profile. For example, ecg and offline both set without the region's manuals still
  // give just "-" and the about entry.
  const std::vector<Case> cases{
      {"nothing holds", {}, {"-", "AboutViewController"}},
      {"videos without a watch",
       with([](auto& c) { c.helpVideosEnabled = true; }),
       {"-", "AboutViewController"}},
      {"videos and a watch",
       with([](auto& c) { c.helpVideosEnabled = c.watchSupported = true; }),
       {"VideoPlayListViewController", "-", "AboutViewController"}},
      {"manuals without ECG or offline",
       with([](auto& c) { c.showInstructionManual = true; }),
       {"-", "AboutViewController"}},
      {"manuals for a fully offline user",
       with([](auto& c) { c.showInstructionManual = c.fullOfflineUser = true; }),
       {"-", "InstructionManualViewController", "AboutViewController"}},
      {"manuals with the ECG",
       with([](auto& c) { c.showInstructionManual = c.ekgFeatureAvailable = true; }),
       {"-", "InstructionManualViewController", "AboutViewController"}},
      {"ECG without the region's manuals",
       with([](auto& c) { c.ekgFeatureAvailable = c.fullOfflineUser = true; }),
       {"-", "AboutViewController"}},
      {"EMEA without a combined monitor",
       with([](auto& c) { c.emeaCountry = true; }),
       {"-", "AboutViewController"}},
      {"combined monitor outside EMEA",
       with([](auto& c) { c.combinedMonitorPaired = true; }),
       {"-", "AboutViewController"}},
      {"EMEA with a combined monitor",
       with([](auto& c) { c.emeaCountry = c.combinedMonitorPaired = true; }),
       {"-", "RegulatoryViewController", "AboutViewController"}},
      {"a profile of the United States",
       with([](auto& c) { c.profileCountryUS = true; }),
       {"-", "RegulatoryViewController", "AboutViewController"}},
      {"another North-American profile",
       with([](auto& c) { c.otherNorthAmericaProfile = true; }),
       {"-", "RegulatoryViewController", "AboutViewController"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(identifiers(HelpViewModel::filter(options, c.conditions)), c.shown) << c.what;
}

class HelpMenuRoadTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    radio_.reset();
    standIn_.reset();
    AnalyticsAppTest::TearDown();
  }

  // A user of `country` signed in at the stand-in, as an earlier sign-in left the phone, the
  // profile in `locale`; the app starts and settles on the home.
  void launchSignedIn(const std::string& email,
                      const std::string& country,
                      const std::string& locale = "en-US") {
    // The phone is prepared as a whole before launchApplication: account, country, open database,
    // stored profile and the flags for things already seen. Storing the profile needs the open
    // database, so that step is asserted.
    signInAtStandIn(*standIn_, email, kPassword);
    markUserSignedIn(email);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(email);
    profile.setCountry(country);
    // The profile's locale decides the language of the screens: "de-DE" is what makes the help
    // screen's title "Hilfe" in the German grid test.
    profile.setLocale(locale);
    profile.setIsSynced(true);
    storeRecord(profile);
    markTutorialsSeen();
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    // Web pages and phone numbers can be opened; the contact and dialling tests below rely on both
    // schemes.
    platform::ui::Application::shared().setOpenableSchemes({"https", "tel"});
    vantaline::launchApplication();
    settleRunLoop(app());
    auto shown = topScreen();
    // A fatal assertion returns from this helper alone, so the test body carries on; the checks on
    // the help screen that follow stop it there.
    ASSERT_TRUE(vantaline::dashboardTabBarRoot())
        << "the signed-in home, not " << (shown ? shown->className() : "nothing");
  }
  // The selected region's settings as `change` leaves them, for the screens opened from now on.
  static void changeRegion(const std::function<void(vantaline::RegionSettings&)>& change) {
    // The settings are copied, changed and then selected in place of the old object. A region must
    // already be selected, as its settings are dereferenced here.
    auto& regions = vantaline::RegionSettingsManager::shared();
    auto settings = std::make_shared<vantaline::RegionSettings>(*regions.selectedRegionSettings());
    change(*settings);
    regions.setSelectedRegionSettings(settings);
  }
  static vantaline::RegionAppSupportConfiguration& support(vantaline::RegionSettings& settings) {
    // Gives a region without support settings an empty set, so that a caller can assign to a field
    // at once. The reference points into the settings passed in and must not outlive them.
    if (!settings.appSupportConfiguration)
      settings.appSupportConfiguration.emplace(Dictionary{});
    return *settings.appSupportConfiguration;
  }

  // The side menu's "Help" entry, as a person opens it from the more button.
  std::shared_ptr<HelpViewController> openHelpFromSideMenu() {
    auto tabs = vantaline::dashboardTabBarRoot();
    EXPECT_TRUE(tabs);
    // The helper returns a value, so GoogleTest's fatal assertions cannot be used in it. It
    // records the failure with EXPECT and returns null, and callers assert the result before they
    // use it.
    if (!tabs)
      return nullptr;
    EXPECT_TRUE(app().tapAt(tabs->moreMenuButton, {10, 10}));
    // The entry is found by its identifier and not by a fixed number, so the menu may differ
    // between regions and users.
    auto position = tabs->menuIndex("HelpViewController", false);
    EXPECT_TRUE(position) << "the side menu lists Help";
    if (!position)
      return nullptr;
    tabs->moreMenuButtonActionWithMenuItemSelected(true);
    tabs->didSelectMenuItem(*position);
    settleRunLoop(app(), 1);
    // The cast gives null when another screen came up; the message then names that screen.
    auto help = std::dynamic_pointer_cast<HelpViewController>(topScreen());
    EXPECT_TRUE(help) << "Help on top, not "
                      << (topScreen() ? topScreen()->className() : "nothing");
    return help;
  }
  // Taps the tile of the identifier.
  void tapTile(HelpViewController& help, const std::string& identifier) {
    // The place of the identifier among the options is the item number in the grid's one section
    // of tiles. With two options of the same identifier, the first is tapped.
    const auto ids = identifiers(help.helpOptions);
    auto found = std::find(ids.begin(), ids.end(), identifier);
    ASSERT_NE(found, ids.end()) << "no tile " << identifier;
    const platform::ui::IndexPath path(0, static_cast<int>(found - ids.begin()));
    // A cell exists only for tiles on screen, so the tile is scrolled into view and the grid
    // settles before the cell is asked for.
    help.helpCollectionView->scrollToItem(path, false);
    app().settle();
    auto cell = help.helpCollectionView->cellForItem(path);
    ASSERT_TRUE(cell) << identifier;
    ASSERT_TRUE(app().tap(cell)) << identifier;
    settleRunLoop(app(), 1);
  }
  // The second button of the questions pop-up on screen.
  void tapContactSupport() {
    // The pop-up is recognised by its type and its title text before its second button is tapped,
    // so a different message on screen fails here and not later at a missing screen.
    auto popUp = std::dynamic_pointer_cast<vantaline::MultiButtonCustomAlertView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(popUp) << "the questions pop-up";
    EXPECT_EQ(popUp->messageLabel->text(), localized("faq_pop_up_title_message"));
    ASSERT_TRUE(app().tap(popUp->secondPositiveButton));
    settleRunLoop(app(), 1);
  }
  // The OK of the alert on screen, after checking its message.
  void tapAlertOK(const std::string& message) {
    // The text is compared before the tap, since the tap takes the alert away. Callers also use
    // this to clear the screen for their next step.
    auto alert = std::dynamic_pointer_cast<vantaline::CustomAlertView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(alert) << "an alert saying " << message;
    EXPECT_EQ(alert->messageLabel->text(), message);
    ASSERT_TRUE(app().tap(alert->positiveButton));
    settleRunLoop(app(), 1);
  }
  // The top screen of the app's window, through presentations, tabs and navigation.
  static std::shared_ptr<platform::ui::ViewController> topScreen() {
    auto delegate = vantaline::AppDelegate::current();
    auto window = delegate ? delegate->window() : nullptr;
    auto shown = window ? window->topViewController() : nullptr;
    // Containers are opened one at a time until a plain screen is reached: a tab controller gives
    // its selected tab, that tab's navigation controller its top screen, for example the help
    // menu. An empty container ends the loop with null, so callers that name the screen in a
    // message test for null first.
    while (shown) {
      if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(shown))
        shown = tabs->selectedViewController();
      else if (auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(shown))
        shown = stack->topViewController();
      else
        break;
    }
    return shown;
  }
  static std::shared_ptr<platform::ui::Window> appWindow() {
    auto delegate = vantaline::AppDelegate::current();
    return delegate ? delegate->window() : nullptr;
  }
  template <class Screen>
  std::shared_ptr<Screen> top() {
    // Null when the top screen is of another type, so the same call serves to check that a screen
    // is there and that it has gone.
    return std::dynamic_pointer_cast<Screen>(topScreen());
  }
  static std::filesystem::path draw(const std::string& name) {
    // The picture goes into the "gallery" folder beside the fixtures folder: "about" becomes
    // "Help-about.png". The check is that a picture could be written; its content is not compared
    // here.
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    const auto file = folder / ("Help-" + name + ".png");
    auto written = platform::ui::snapshot(file);
    EXPECT_TRUE(written) << written.error().description();
    return file;
  }
  static bool offline(bool off) {
    using Status = platform::net::NetworkReachabilityManager::Status;
    // True forces the phone offline; false takes the forced status away, so the phone is not
    // forced online but back to its normal state. The status is static, so it outlasts the call
    // and a test has to clear it again.
    platform::net::NetworkReachabilityManager::setTestingStatus(
        off ? std::optional<Status>(Status::notReachable) : std::nullopt);
    return off;
  }

  void checkGrid(const std::string& country,
                 const std::string& locale,
                 const std::string& title,
                 const std::set<std::string>& shown,
                 const std::set<std::string>& hidden);

  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

// The grid of the side menu's help for a user of the country in their language: the screen
// titled in it, the tiles that show and hide, two a row, the version last, a back button.
void HelpMenuRoadTest::checkGrid(const std::string& country,
                                 const std::string& locale,
                                 const std::string& title,
                                 const std::set<std::string>& shown,
                                 const std::set<std::string>& hidden) {
  std::string email = "help.grid." + country + "@example.org";
  std::transform(email.begin(), email.end(), email.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  launchSignedIn(email, country, locale);
  auto help = openHelpFromSideMenu();
  ASSERT_TRUE(help);
  const auto ids = identifiers(help->helpOptions);
  // The two sets need not cover the grid: a tile in neither is left unchecked, so new tiles do not
  // break these tests.
  for (const auto& id : shown)
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  for (const auto& id : hidden)
    EXPECT_EQ(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  EXPECT_TRUE(help->navigationItem().leftBarButtonItem()) << "a back button from the side menu";
  EXPECT_EQ(help->title(), title);
  auto first = std::dynamic_pointer_cast<vantaline::HelpOptionsCollectionViewCell>(
      help->helpCollectionView->cellForItem({0, 0}));
  auto second = help->helpCollectionView->cellForItem({0, 1});
  ASSERT_TRUE(first && second);
  // Equal top edges mean that the first two tiles share a row. On a screen 375 wide each takes
  // half of what is left after 50 for margins and gap: (375 - 50) * 0.5 = 162.5.
  EXPECT_DOUBLE_EQ(first->frame().minY(), second->frame().minY());
  EXPECT_DOUBLE_EQ(first->frame().width(), (375 - 50) * 0.5);
  EXPECT_DOUBLE_EQ(first->frame().height(), 155);
  // The option's name is a text key, so it is compared after translation; in the German run this
  // checks the German text.
  EXPECT_EQ(first->titleLabel->text(), localized(help->helpOptions[0]["name"].stringValue()));
  EXPECT_TRUE(first->iconImageView->image()) << "the tile's icon loads";
  // Every word of a tile's name fits its tile's width, so no name is broken inside a word.
  for (int item = 0; item < static_cast<int>(help->helpOptions.size()); ++item) {
    auto cell = std::dynamic_pointer_cast<vantaline::HelpOptionsCollectionViewCell>(
        help->helpCollectionView->cellForItem({0, item}));
    if (!cell)
      continue;  // below the screen
    // A spare label in the tile's own font measures each word by itself. Line breaks between words
    // are fine; a single word wider than the title label would have to be split.
    platform::ui::Label word;
    word.setFont(cell->titleLabel->font());
    std::istringstream words(cell->titleLabel->text());
    for (std::string each; words >> each;) {
      word.setText(each);
      EXPECT_LE(word.intrinsicContentSize().width, cell->titleLabel->bounds().width()) << each;
    }
  }
  draw("grid-phone-" + country);
  // The version is one item beyond the options: with eight options the tiles are items 0 to 7 and
  // the version is item 8. It can lie below the screen, so it is scrolled to before its cell is
  // read.
  const int last = static_cast<int>(help->helpOptions.size());
  help->helpCollectionView->scrollToItem({0, last}, false);
  app().settle();
  auto version = std::dynamic_pointer_cast<vantaline::VersionCollectionViewCell>(
      help->helpCollectionView->cellForItem({0, last}));
  ASSERT_TRUE(version) << "the version closes the grid";
  EXPECT_EQ(version->versionLabel->text(), localized("version_label_text") + " " +
                                               vantaline::Utilities::appVersion() + " (" +
                                               vantaline::Utilities::buildNumber() + ")");
  // The version takes a row of its own, the width less 40: 335 on this phone.
  EXPECT_DOUBLE_EQ(version->frame().width(), 375 - 40);
  {
    // Below the last row of tiles on a small phone, the version scrolls whole above the tab bar.
    const auto at = version->convertRectTo(version->bounds(), nullptr);
    auto tabs = vantaline::dashboardTabBarRoot();
    ASSERT_TRUE(tabs);
    const auto& bar = tabs->tabBarView();
    ASSERT_TRUE(bar && !bar->isHidden());
    EXPECT_LE(at.maxY(), bar->convertRectTo(bar->bounds(), nullptr).minY());
  }
}

// A profile of the United States sees the regulatory labelling; in Germany it needs a paired
// combined monitor.
TEST_F(HelpMenuRoadTest, AUSUserSeesTheRegulatoryTile) {
  checkGrid("US", "en-US", "Help",
            {"FAQViewController", "ContactUsViewController", "RegulatoryViewController"}, {});
}

TEST_F(HelpMenuRoadTest, AGermanUserWithoutACombinedMonitorDoesNot) {
  checkGrid("DE", "de-DE", "Hilfe", {"FAQViewController", "AboutViewController"},
            {"RegulatoryViewController"});
}

// Tapping a tile records "HELP_TAP_" with the name upper-cased, blanks as "_".
TEST_F(HelpMenuRoadTest, ATileTapIsRecordedWithItsName) {
  launchSignedIn("help.tap@example.org", "US");
  auto help = openHelpFromSideMenu();
  ASSERT_TRUE(help);
  // Recording needs the user's consent, so it is given before the tap whose event is looked for.
  optIn();
  tapTile(*help, "RegulatoryViewController");
  const auto names = eventNames();
  // The event is searched for in the whole list, because opening the screen may record others
  // around it.
  EXPECT_NE(std::find(names.begin(), names.end(), "HELP_TAP_REGULATORY_INFORMATION"), names.end());
  EXPECT_TRUE(top<vantaline::RegulatoryViewController>()) << "a US user reaches the labelling";
}

class HelpMenuTabletTest : public HelpMenuRoadTest {
 protected:
  // Set in the constructor, which GoogleTest runs before SetUp, so that the base fixture already
  // finds the tablet profile when it sets up.
  HelpMenuTabletTest() { deviceProfile = "tablet"; }
};

// The regulatory labelling on a tablet stands in the middle column as the other forms do, its
// lines neither stretched across the screen nor cut, left to right and in Arabic.
TEST_F(HelpMenuTabletTest, TheRegulatoryLabellingStandsInTheMiddleColumn) {
  launchSignedIn("help.regulatory.tablet@example.org", "US");
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    if (rightToLeft) {
      // The language and the mirroring of views are two separate settings, and both are changed
      // before help is opened again, so that the new screens are made with them.
      vantaline::RegionSettingsManager::shared().setAppLanguage("ar");
      platform::ui::View::setDefaultSemanticContentAttribute(
          platform::ui::SemanticContentAttribute::forceRightToLeft);
    }
    auto help = openHelpFromSideMenu();
    ASSERT_TRUE(help);
    tapTile(*help, "RegulatoryViewController");
    auto regulatory = top<vantaline::RegulatoryViewController>();
    ASSERT_TRUE(regulatory);
    const double width = regulatory->view()->bounds().size.width;
    // Makes sure that this is a tablet's width; on a phone the limits below would say little about
    // a middle column.
    ASSERT_GT(width, 700);
    for (const auto& label : {regulatory->appNameLabel, regulatory->primaryAddressLabel}) {
      ASSERT_TRUE(label);
      SCOPED_TRACE(label->text());
      const auto frame = label->convertRectTo(label->bounds(), regulatory->view().get());
      // The left margin is compared with the right one, to half a point. On a width of 768 the
      // column must then measure between 384 and 537.6.
      EXPECT_NEAR(frame.minX(), width - frame.maxX(), 0.5) << "the column stands in the middle";
      EXPECT_LE(frame.size.width, width * 0.7) << "not a phone's column stretched";
      EXPECT_GE(frame.size.width, width / 2);
      EXPECT_FALSE(label->textIsCut());
    }
    draw(std::string("regulatory-tablet") + (rightToLeft ? "-ar" : ""));
    // Back to the root of the stack, so that the second round opens help from the side menu just
    // as the first did.
    topScreen()->navigationController()->popToRootViewController(false);
    settleRunLoop(app(), 1);
  }
  // This default applies to views of the whole process, so it is put back for the tests that
  // follow.
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
}

TEST_F(HelpMenuTabletTest, TheTabletGridIsCentredAndNeverLosesItsLastColumn) {
  launchSignedIn("help.tablet@example.org", "US");
  auto help = openHelpFromSideMenu();
  ASSERT_TRUE(help);
  // Upright: two tiles of 198 a row, centred.
  auto first = help->helpCollectionView->cellForItem({0, 0});
  auto third = help->helpCollectionView->cellForItem({0, 2});
  ASSERT_TRUE(first && third);
  // Two tiles of 198 and a gap of 10 make 406; the 362 left of the 768 is shared, so the first
  // tile starts at 181.
  EXPECT_DOUBLE_EQ(first->frame().width(), 198);
  EXPECT_DOUBLE_EQ(first->frame().height(), 255);
  EXPECT_DOUBLE_EQ(first->frame().minX(), (768 - 406) * 0.5);
  EXPECT_GT(third->frame().minY(), first->frame().minY()) << "the third tile starts a row";
  draw("grid-tablet");

  // Six options on a grid 1000 high: three rows of 255 and two gaps, centred.
  const Array saved = help->helpOptions;
  // The insets depend on the number of options, so six empty ones are enough to do the sums with.
  // The real options are kept aside, because the grid needs their names when it is drawn again.
  help->helpOptions = Array(6, Dictionary{});
  // Three rows of 255 and two gaps of 10 make 785, and half of the remaining 215 is 107.5. On a
  // height of 700 the rows do not fit, and the inset stops at 0 instead of turning negative.
  EXPECT_DOUBLE_EQ(help->insetForSection({768, 1000}).top, 107.5);
  EXPECT_DOUBLE_EQ(help->insetForSection({768, 700}).top, 0) << "taller than the grid";

  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  // Across, four columns of 198 do not fit 700: two, centred.
  const auto narrow = help->insetForSection({700, 768});
  // Four columns would need 4 * 198 + 3 * 10 = 822, more than 700. Two columns of 406 leave 294,
  // so 147 on each side.
  EXPECT_DOUBLE_EQ(narrow.left, (700 - 406) * 0.5);
  EXPECT_DOUBLE_EQ(narrow.right, narrow.left);
  // Narrower than two tiles: still one column, rows counted without dividing by nothing.
  const auto single = help->insetForSection({300, 2000});
  // One column leaves (300 - 198) / 2 = 51 on each side. Six options then make six rows, 1580 high
  // with their gaps, and (2000 - 1580) / 2 = 210 above them.
  EXPECT_DOUBLE_EQ(single.left, (300 - 198) * 0.5);
  EXPECT_DOUBLE_EQ(single.top, (2000 - (6 * 255 + 5 * 10)) * 0.5);

  // The real options return before the reload, and the layout pass is called by hand after the
  // frame changes, so the grid is laid out for 700 and not for the screen's own width.
  help->helpOptions = saved;
  help->helpCollectionView->setFrame({0, 0, 700, 600});
  help->viewWillLayoutSubviews();
  help->helpCollectionView->reloadData();
  app().settle();
  // Each visible tile adds its left edge to a set, so tiles of one column count once and the size
  // of the set is the number of columns. Tiles off screen have no cell and are passed over.
  std::set<double> columns;
  for (int i = 0; i < static_cast<int>(saved.size()); ++i)
    if (auto cell = help->helpCollectionView->cellForItem({0, i}))
      columns.insert(cell->frame().minX());
  EXPECT_EQ(columns.size(), 2u) << "two columns on a 700-wide grid";
  auto version = help->helpCollectionView->cellForItem({0, static_cast<int>(saved.size())});
  // The version may lie below the visible part of the grid and then has no cell, so its width is
  // checked when it is there.
  if (version) {
    EXPECT_LE(version->frame().maxX(), 700) << "the version cell stays inside the grid";
  }
}

// The licences behind the about screen on a tablet, in English and in Arabic: the list takes two
// thirds of the window's width, centred, upright and across; a foldable entry's indicator stands
// at the end of its title, on the right in English and on the left in Arabic.
TEST_F(HelpMenuTabletTest, TheLicencesTakeTwoThirdsOfTheTabletAndReadFromTheLanguagesSide) {
  launchSignedIn("help.licences@example.org", "US");
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    if (rightToLeft) {
      // As a change of the language in the account settings: the app is built again around it.
      vantaline::RegionSettingsManager::shared().setAppLanguage("ar");
      platform::ui::View::setDefaultSemanticContentAttribute(
          platform::ui::SemanticContentAttribute::forceRightToLeft);
      // The home is built anew, so screens and tabs from the previous round are no longer the ones
      // shown; openHelpFromSideMenu looks up the current tabs itself.
      vantaline::BaseViewController::showDashboardAsRoot();
      settleRunLoop(app(), 1);
    }
    auto help = openHelpFromSideMenu();
    ASSERT_TRUE(help);
    tapTile(*help, "AboutViewController");
    auto about = top<vantaline::AboutViewController>();
    ASSERT_TRUE(about) << "the about screen";
    ASSERT_TRUE(app().tap(about->licenseButton));
    settleRunLoop(app(), 1);
    auto licences = top<vantaline::LicenseViewController>();
    ASSERT_TRUE(licences) << "the licences";
    // The window's width is read at each call, so the same check holds after a rotation. On a
    // window 768 wide the list is about 514.6 wide and starts at about 126.7.
    const auto checkWidth = [&](const char* how) {
      SCOPED_TRACE(how);
      const double window = appWindow()->bounds().width();
      const auto table = licences->tableView->convertRectTo(licences->tableView->bounds(), nullptr);
      EXPECT_NEAR(table.width(), window * 0.67, 0.5);
      EXPECT_NEAR(table.minX(), (window - table.width()) / 2, 0.5) << "centred";
    };
    checkWidth("upright");

    // The foldable entry, unfolded: its text below the title, the indicator at the title's end.
    licences->tableView->userSelectRow({0, 1});
    app().settle();
    auto cell = std::dynamic_pointer_cast<vantaline::LicenseTableViewCell>(
        licences->tableView->cellForRow({0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->subtitleLabel->text(), localized("license_item_fonts_text"));
    EXPECT_FALSE(cell->toggleImageView->isHidden());
    const auto title = cell->titleLabel->frame();
    const auto indicator = cell->toggleImageView->frame();
    EXPECT_GT(title.width(), cell->bounds().width() / 2) << "the title takes the row";
    // The two frames come from the same cell, so their edges can be compared directly. The
    // indicator may touch the title but not overlap it, which the intersection check covers for
    // both directions.
    if (rightToLeft)
      EXPECT_LE(indicator.maxX(), title.minX()) << "the indicator on the title's left";
    else
      EXPECT_GE(indicator.minX(), title.maxX()) << "the indicator on the title's right";
    EXPECT_TRUE(indicator.intersection(title).isEmpty()) << "apart";
    // The tab bar is seen and takes taps.
    const auto checkTabBar = [&](const char* how) {
      SCOPED_TRACE(how);
      auto* tabs =
          dynamic_cast<vantaline::DashboardTabBarViewController*>(licences->tabBarController());
      // A fatal assertion in a lambda leaves the lambda only; the scoped trace says in which
      // orientation it failed.
      ASSERT_TRUE(tabs);
      for (size_t index = 0; index < 5; ++index) {
        auto item = tabs->tabItemView(index);
        ASSERT_TRUE(item && item->superview()) << index;
        const auto frame = item->convertRectTo(item->bounds(), nullptr);
        auto hit = appWindow()->hitTest({frame.midX(), frame.midY()});
        EXPECT_TRUE(hit && hit->isDescendantOf(item->superview().get()))
            << "a tap on tab " << index << " lands on the bar";
      }
    };
    checkTabBar("upright");
    draw(rightToLeft ? "licences-tablet-rtl" : "licences-tablet");

    app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
    settleRunLoop(app(), 1);
    checkWidth("across");
    checkTabBar("across");
    // Turned back upright before the round ends, so that the Arabic round starts in the same
    // orientation and the bar is checked after a full turn.
    app().rotate(platform::ui::InterfaceOrientation::portrait);
    settleRunLoop(app(), 1);
    checkTabBar("upright again");
    // Returns over the licences and the about screen in one step to the help menu this round
    // opened.
    licences->navigationController()->popToViewController(help.get(), false);
    settleRunLoop(app(), 1);
  }
  // The mirrored default would otherwise remain for views created by later tests.
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
}

TEST_F(HelpMenuRoadTest, TheContactPopUpOpensTheContactPageInEMEAAndTheMailElsewhere) {
  launchSignedIn("help.contact.eu@example.org", "FR");
  changeRegion([](vantaline::RegionSettings& s) {
    auto& config = support(s);
    // The number is empty here, whereas the test for the United States removes it altogether. The
    // contact page has an entry for the profile's locale, "en-US", and a fallback that must not be
    // picked while that entry exists.
    config.phoneNumberToContact = "";
    config.contactUsConfig = Dictionary{{"en-US", Value("https://help.tandry.example/eu/contact")},
                                        {"FALLBACK", Value("javascript:alert(1)")}};
  });
  auto help = openHelpFromSideMenu();
  ASSERT_TRUE(help);
  tapTile(*help, "ContactUsViewController");
  tapContactSupport();
  auto contact = top<vantaline::ContactUsViewController>();
  ASSERT_TRUE(contact) << "an empty support phone in EMEA: the contact screen";
  // With no number to call, the screen's main contact becomes the web page, which decides both the
  // heading and what a tap on the label does.
  EXPECT_EQ(contact->primaryContactType, vantaline::PrimaryContactType::OpenUrl);
  // A web address is headed as one: "Call us" stands above phone numbers only.
  EXPECT_EQ(contact->phoneNumberLabel->attributedText().string(),
            "Visit website\nhttps://help.tandry.example/eu/contact");
  EXPECT_TRUE(contact->ccpaLabel->isHidden()) << "no privacy-request page in this region";
  draw("contact-url");
  // The address itself is tapped, to show that the label under the heading leads where it says.
  ASSERT_TRUE(app().tap(contact->phoneNumberLabel));
  settleRunLoop(app(), 1);
  const auto& opened = platform::ui::Application::shared().openedURLs();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), "https://help.tandry.example/eu/contact");

  // A region's contact entry that is no web page opens nothing.
  changeRegion([](vantaline::RegionSettings& s) {
    // Now the fallback is the sole entry, so it is the one chosen, and its "tel" scheme is what
    // must stop it. The phone could open that scheme, so the refusal comes from the app.
    support(s).contactUsConfig = Dictionary{{"FALLBACK", Value("tel://0900123456")}};
  });
  // A new screen is made after the region change and is called directly without being shown, as
  // the one already open was built with the earlier settings.
  auto other = std::make_shared<vantaline::ContactUsViewController>();
  other->primaryContactType = vantaline::PrimaryContactType::OpenUrl;
  const size_t before = opened.size();
  other->openContactUsUrlLink();
  settleRunLoop(app(), 1);
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().size(), before);
}

TEST_F(HelpMenuRoadTest, WithoutASupportPhoneTheUSPopUpSendsTheSupportMail) {
  launchSignedIn("help.contact.us@example.org", "US");
  // Removes the number instead of emptying it. For a user in the United States the pop-up must
  // then lead to the mail and not to the contact screen.
  changeRegion([](vantaline::RegionSettings& s) { support(s).phoneNumberToContact.reset(); });
  auto help = openHelpFromSideMenu();
  ASSERT_TRUE(help);
  // Both rounds start from the same help screen: the alert of the first is closed with OK before
  // the loop goes on, so the tile can be tapped again.
  for (const bool canSend : {false, true}) {
    SCOPED_TRACE(canSend ? "a mail account" : "no mail account");
    platform::ui::MailComposeViewController::setCanSendMail(canSend);
    tapTile(*help, "ContactUsViewController");
    tapContactSupport();
    EXPECT_FALSE(top<vantaline::ContactUsViewController>());
    if (!canSend) {
      tapAlertOK(localized("email_capability_message"));
      continue;
    }
    auto composer = top<platform::ui::MailComposeViewController>();
    ASSERT_TRUE(composer) << "the composer";
    EXPECT_NE(composer->subject.find("Tandry"), std::string::npos) << composer->subject;
    // The subject comes from a text with a placeholder; the name must be filled in and no
    // placeholder left.
    EXPECT_EQ(composer->subject.find("{AppName}"), std::string::npos) << composer->subject;
    ASSERT_EQ(composer->toRecipients.size(), 1u);
    ASSERT_EQ(composer->attachments.size(), 1u) << "the log archive";
    EXPECT_EQ(composer->attachments[0].fileName,
              platform::Bundle::main().bundleIdentifier() + "_log.zip");
    EXPECT_EQ(composer->attachments[0].mimeType, "application/zip");
    // A failed send tells so, and the composer still closes.
    composer->finish(platform::ui::MailComposeResult::failed,
                     platform::Error::withDescription("mail", 1, "Offline"));
    settleRunLoop(app(), 1);
    EXPECT_FALSE(top<platform::ui::MailComposeViewController>());
    tapAlertOK("Offline");
  }
}

TEST_F(HelpMenuRoadTest, TheContactScreenDialsOnlyADialableNumber) {
  struct Case {
    const char* configured;
    std::optional<std::string> dialled;
  };
  // Spaces, brackets, dots and hyphens are dropped and a leading plus is kept, so "(030)
  // 555-01.00" dials 0305550100. Other characters, or a plus in the middle, refuse the whole
  // entry: "1800;ext=2" is not shortened to 1800.
  const std::vector<Case> cases{
      {"+1 800 555 0100", "tel://+18005550100"},
      {"(030) 555-01.00", "tel://0305550100"},
      {"1800;ext=2", std::nullopt},
      {"+49+30", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
  };
  launchSignedIn("help.dial@example.org", "US");
  // The phone has a carrier, so it is able to call, and a refusal below comes from the number and
  // not from the phone.
  platform::CellularProvider::setSubscriberCellularProvider(
      platform::CellularProvider::Carrier{"Carrier", "310", "01", "us"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.configured);
    // The number is set before the screen is created, since that is when the region's settings
    // count.
    changeRegion(
        [&](vantaline::RegionSettings& s) { support(s).phoneNumberToContact = c.configured; });
    auto contact = std::make_shared<vantaline::ContactUsViewController>();
    auto navigation = std::make_shared<platform::ui::NavigationController>();
    navigation->setViewControllers({contact}, false);
    // Each case puts a new navigation stack into the window, so no screen or state of the previous
    // number remains below it.
    appWindow()->setRootViewController(navigation);
    settleRunLoop(app(), 1);
    // Opened addresses add up over the cases, so each case compares with the count taken just
    // before its call.
    const size_t before = platform::ui::Application::shared().openedURLs().size();
    contact->makeCall();
    settleRunLoop(app(), 1);
    const auto& opened = platform::ui::Application::shared().openedURLs();
    if (c.dialled) {
      ASSERT_EQ(opened.size(), before + 1);
      EXPECT_EQ(opened.back(), *c.dialled);
    } else {
      EXPECT_EQ(opened.size(), before) << "nothing dialled";
      // Closing the alert also matters for the next case, whose own message must be the one on
      // screen.
      tapAlertOK(localized("no_phone_call_capability_message"));
    }
  }
}

// In Europe, the Middle East and Africa the help menu always opens the contact screen: the number
// it offers is the one of the region whose support address stands under it, never the North
// American line a region without a number of its own would fall back to.
TEST_F(HelpMenuRoadTest, TheContactScreenPairsAnEMEAAddressWithAnEMEANumber) {
  // No user signs in here: the screen takes its contact data from the selected region, so choosing
  // each country in turn is enough.
  auto& regions = vantaline::RegionSettingsManager::shared();
  int countries = 0;
  for (const auto& country : *regions.enableCountries()) {
    if (!regions.isEMEACountry(country.countryCode))
      continue;
    SCOPED_TRACE(country.countryCode);
    ++countries;
    // Selected before the screen is created, so that the address and the number both come from
    // this country.
    regions.setSelectedCountry(country.countryCode);
    auto contact = std::make_shared<vantaline::ContactUsViewController>();
    const std::string shown = contact->phoneLabelText().string();
    // The label holds a heading and the number on two lines, and the number is what follows the
    // line break. Without a line break find gives npos, and adding one wraps to 0, so the whole
    // text would be checked.
    const std::string number = shown.substr(shown.find('\n') + 1);
    EXPECT_NE(contact->supportConfig.emailToContact.find("-eu@"), std::string::npos);
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // number begins with a plus, and the next check that it does not begin with "+1".
    EXPECT_EQ(number.rfind("+", 0), 0u) << "an international number: " << number;
    EXPECT_NE(number.rfind("+1", 0), 0u) << "a North American number: " << number;
  }
  // Without a minimum the loop would also pass when no country was examined at all.
  EXPECT_GE(countries, 5);
}

TEST_F(HelpMenuRoadTest, TheTilesReachTheLegalAboutLicenceAndManualScreens) {
  launchSignedIn("help.screens@example.org", "US");
  auto help = openHelpFromSideMenu();
  ASSERT_TRUE(help);
  // Goes back to the help menu from any depth: the legal menu is one screen above it, the licences
  // are two.
  auto back = [&] {
    topScreen()->navigationController()->popToViewController(help.get(), false);
    settleRunLoop(app(), 1);
  };

  tapTile(*help, "HelpTermsAndConditionsViewController");
  auto legal = top<vantaline::HelpTermsAndConditionsViewController>();
  ASSERT_TRUE(legal) << "the legal menu";
  ASSERT_TRUE(app().tap(legal->privacyPolicyButton));
  settleRunLoop(app(), 1);
  ASSERT_FALSE(platform::ui::Application::shared().openedURLs().empty());
  // The check is that the privacy policy opens as an https page; which page it is depends on the
  // region.
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().back().rfind("https://", 0), 0u);
  back();

  tapTile(*help, "AboutViewController");
  auto about = top<vantaline::AboutViewController>();
  ASSERT_TRUE(about) << "the about screen";
  EXPECT_EQ(about->appVersionLabel->text(), localized("help_app_version") + " " +
                                                vantaline::Utilities::appVersion() + " (" +
                                                vantaline::Utilities::buildNumber() + ")");
  // The maker and the kit's maker are named, as a phone's about page names them.
  EXPECT_EQ(about->velmoInformationLabel->text(),
            "Tandry is made by Velmo Corporation for your personal health tracking.");
  EXPECT_EQ(about->copyrightLabel->text(),
            "Copyright © Velmo Corporation; ECG kit © Ritmova. All rights reserved.");
  draw("about");
  ASSERT_TRUE(app().tap(about->licenseButton));
  settleRunLoop(app(), 1);
  EXPECT_TRUE(top<vantaline::LicenseViewController>()) << "the licences";
  back();

  // Added by hand so that a manual tile is present whatever the filter left for this user. The
  // grid is reloaded before the tap, because it must learn of the extra item; the version moves
  // one place further.
  help->helpOptions.push_back(Dictionary{{"identifier", Value("InstructionManualViewController")},
                                         {"name", Value("Instruction Manuals")}});
  help->helpCollectionView->reloadData();
  tapTile(*help, "InstructionManualViewController");
  EXPECT_TRUE(top<vantaline::UserManualViewController>()) << "the manual list";
}

TEST_F(HelpMenuRoadTest, AboutShowsVersionAndBuildAndHidesTheCopyrightWithoutTheECG) {
  // Works on a copy of the shipped resources that has its own Info.plist, so the edits below do
  // not touch the file the other tests read.
  const auto folder = shippedResourcesWithRegion("help-about", [](Dictionary&) {}, {"Info.plist"});
  auto info = platform::files::readText(platform::Bundle::main().resourcePath() / "Info.plist");
  ASSERT_TRUE(info);
  std::string text = *info;
  auto replace = [&](const std::string& key, const std::string& value) {
    // A plain text edit: from the key, the next "<string>" is found, 8 steps over that tag, and
    // the text up to the closing tag is replaced. The positions are looked up anew on each call,
    // so a value of another length does no harm to the second edit.
    const auto at = text.find("<key>" + key + "</key>");
    ASSERT_NE(at, std::string::npos) << key;
    const auto open = text.find("<string>", at) + 8;
    text.replace(open, text.find("</string>", open) - open, value);
  };
  replace("CFBundleShortVersionString", "3.2.1");
  replace("CFBundleVersion", "45");
  ASSERT_TRUE(platform::files::writeTextAtomically(folder / "Info.plist", text));
  // The edited file is in place and the resource root set before the launch, so the app starts
  // with version 3.2.1 and build 45. TearDown sets the root back.
  platform::Bundle::setResourceRoot(folder);
  launchSignedIn("help.about@example.org", "US");
  changeRegion([](vantaline::RegionSettings& s) {
    if (!s.devicesConfiguration)
      s.devicesConfiguration.emplace(Dictionary{});
    s.devicesConfiguration->isEKGEnabled = false;
  });
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    // Right to left as an Arabic user reads it: the app in Arabic, its views mirrored.
    if (rightToLeft)
      vantaline::RegionSettingsManager::shared().setAppLanguage("ar");
    // Set in both rounds, so the first does not depend on what was in force before the test.
    platform::ui::View::setDefaultSemanticContentAttribute(
        rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                    : platform::ui::SemanticContentAttribute::unspecified);
    // The screen is instantiated again in each round, after the language and direction are set, as
    // it takes both on when it is built.
    auto about =
        platform::ui::Storyboard::named("Help")->instantiate<vantaline::AboutViewController>(
            "AboutViewController");
    ASSERT_TRUE(about);
    auto navigation = std::make_shared<platform::ui::NavigationController>();
    navigation->setViewControllers({about}, false);
    appWindow()->setRootViewController(navigation);
    settleRunLoop(app(), 1);
    EXPECT_EQ(about->appVersionLabel->text(), localized("help_app_version") + " 3.2.1 (45)");
    EXPECT_TRUE(about->copyrightLabel->isHidden()) << "no ECG in the region";
    EXPECT_FALSE(about->velmoInformationLabel->isHidden());
    const bool mirrored = about->licenseButton->contentHorizontalAlignment ==
                          platform::ui::ContentHorizontalAlignment::right;
    EXPECT_EQ(mirrored, rightToLeft);
    // Mirrored, the button keeps 5 on its right edge; read left to right it needs no inset there.
    EXPECT_EQ(about->licenseButton->titleEdgeInsets.right, rightToLeft ? 5 : 0);
    ASSERT_TRUE(about->licenseButtonImage->image());
    if (rightToLeft) {
      EXPECT_TRUE(about->licenseButtonImage->drawsTemplate()) << "the white mark in the tint";
      EXPECT_EQ(about->licenseButton->titleForState(platform::ui::ControlState::normal),
                localized("license_label"));
      // Shows that an Arabic text was really found; if the lookup gave the English word, the
      // comparison above would pass with both sides wrong.
      EXPECT_NE(localized("license_label"), "Licenses") << "the Arabic page";
      draw("about-rtl");
    }
  }
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
}

class FAQRoadTest : public HelpMenuRoadTest {
 protected:
  // The address the shipped region gives for Germany. The tests do not set it, so a change of the
  // region's page has to be followed here.
  static constexpr const char* kPage = "https://help.tandry.example/eu/faq";
  // The questions page from the help menu of a German user.
  std::shared_ptr<vantaline::FAQViewController> openFAQ() {
    // Launches the app itself, so a test that calls this must not launch first. The offline test
    // does these steps on its own, because it has to cut the network between the launch and the
    // tap.
    launchSignedIn("help.faq@example.org", "DE");
    auto help = openHelpFromSideMenu();
    EXPECT_TRUE(help);
    if (!help)
      return nullptr;
    tapTile(*help, "FAQViewController");
    auto faq = top<vantaline::FAQViewController>();
    EXPECT_TRUE(faq) << "the questions page";
    return faq;
  }
};

TEST_F(FAQRoadTest, ThePageLoadsFromItsStartAndBackWalksItsHistoryBeforeLeaving) {
  auto faq = openFAQ();
  ASSERT_TRUE(faq);
  auto web = faq->faqWebView;
  ASSERT_FALSE(web->requests().empty());
  EXPECT_EQ(web->requests().back().url, kPage);
  EXPECT_DOUBLE_EQ(web->requests().back().timeoutInterval, 60);
  settleRunLoop(app(), 1);
  // The activity overlay goes up for a load and must be gone once the page has arrived.
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(faq->view()));
  // In-page navigations join the history; back walks them before the screen closes.
  web->load(std::string(kPage) + "#pairing");
  settleRunLoop(app(), 1);
  web->load(std::string(kPage) + "#sync");
  settleRunLoop(app(), 1);
  faq->backAction();
  settleRunLoop(app(), 1);
  // The history was the page, "#pairing" and "#sync"; one step back gives "#pairing" and leaves
  // the screen open.
  EXPECT_EQ(web->url(), std::string(kPage) + "#pairing");
  EXPECT_EQ(top<vantaline::FAQViewController>(), faq);

  // Another screen over it and back: the history restarts from the first page.
  topScreen()->navigationController()->pushViewController(
      std::make_shared<vantaline::BaseViewController>(), false);
  settleRunLoop(app(), 1);
  // Coming back makes the page appear again, which loads it from the start; the visited "#pairing"
  // and "#sync" must not survive in the history.
  topScreen()->navigationController()->popViewController(false);
  settleRunLoop(app(), 1);
  EXPECT_EQ(web->url(), kPage);
  EXPECT_EQ(web->backList(), std::vector<std::string>{kPage}) << "the in-page pages are gone";

  // A tapped link never navigates the page; it opens outside the app.
  web->activateLink("https://www.tandry.example/shop");
  settleRunLoop(app(), 1);
  // The page's address is unchanged, so the link added nothing to the history that the steps back
  // below have to walk.
  EXPECT_EQ(web->url(), kPage);
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().back(),
            "https://www.tandry.example/shop");

  // The back list still holds one entry, so the first step back has a page to return to; the
  // second finds none and closes the screen.
  faq->backAction();
  settleRunLoop(app(), 1);
  faq->backAction();
  settleRunLoop(app(), 1);
  EXPECT_FALSE(top<vantaline::FAQViewController>()) << "back leaves from the first page";
}

TEST_F(FAQRoadTest, AVisitReportsItsMillisecondsAndAFailedLoadStillLetsTheUserLeave) {
  auto faq = openFAQ();
  ASSERT_TRUE(faq);
  optIn();
  // The failure is prepared for this address first, and viewWillAppear is then called by hand to
  // start the load that meets it.
  faq->faqWebView->scriptFailure(kPage, platform::Error("web", -1001, "timed out"));
  faq->viewWillAppear(false);  // a fresh load that fails
  settleRunLoop(app(), 1);
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(faq->view()))
      << "the overlay comes down after a failed load";
  // Opening the page already took time on the virtual clock, so the start is set to now. Advancing
  // 1.5 seconds then gives exactly 1500; the settling after the back action no longer counts.
  faq->startTime = vantaline::currentTimeMilliseconds();
  app().advance(1.5);
  faq->backAction();
  settleRunLoop(app(), 1);
  EXPECT_FALSE(top<vantaline::FAQViewController>());
  const Dictionary people = vantaline::AnalyticsClient::shared().peopleProperties();
  // The time is reported as text, so it is compared with "1500" and not with a number.
  EXPECT_EQ(people.get("TIME_SPENT_ON_FAQ_WEBVIEW"), Value("1500"));
}

TEST_F(FAQRoadTest, OfflineTheAlertsOKLeavesAndNoLinkOpens) {
  launchSignedIn("help.faq.offline@example.org", "DE");
  auto help = openHelpFromSideMenu();
  ASSERT_TRUE(help);
  // The network goes after the launch, so sign-in and home work as usual and the questions page is
  // the first to meet the missing connection.
  offline(true);
  tapTile(*help, "FAQViewController");
  ASSERT_TRUE(top<vantaline::FAQViewController>());
  // Not a failed load but none at all: the connection is checked before the page is asked for.
  EXPECT_TRUE(top<vantaline::FAQViewController>()->faqWebView->requests().empty());
  tapAlertOK(vantaline::localizedNoConnectionText());
  EXPECT_EQ(top<HelpViewController>(), help) << "OK leaves the page";

  // Online again for a page that opens normally; the network is then cut while it is on screen, so
  // that the tapped link is what meets the lost connection.
  offline(false);
  tapTile(*help, "FAQViewController");
  auto faq = top<vantaline::FAQViewController>();
  ASSERT_TRUE(faq);
  offline(true);
  const size_t opened = platform::ui::Application::shared().openedURLs().size();
  faq->faqWebView->activateLink("https://www.tandry.example/shop");
  settleRunLoop(app(), 1);
  // The link is held back and the alert appears in its place; its OK closes the page just as it
  // did when the page could not open.
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().size(), opened);
  tapAlertOK(vantaline::localizedNoConnectionText());
  EXPECT_EQ(top<HelpViewController>(), help);
  // The forced status belongs to the process and would reach the tests that follow.
  offline(false);
}

// The help menu's own roads to the picture guides, the videos and the manuals: each tile opens
// its screen on the started app, and that screen goes on to its next one.
class HelpMenuGuidesRoadTest : public HelpMenuRoadTest {
 protected:
  void TearDown() override {
    // The folder is set by shipVideos alone, so tests without videos have nothing to remove. The
    // base fixture then takes the resource root away from it.
    if (!folder_.empty())
      std::filesystem::remove_all(folder_);
    HelpMenuRoadTest::TearDown();
  }
  // The region's videos at the stand-in: one list of one video.
  void shipVideos() {
    const Dictionary videos{
        {"URL", Value(standIn_->baseURL() + sim::WebServiceStandIn::playlistItemsPath +
                      "?part=snippet&playlistId=PLAYLIST_ID&key=API_KEY")},
        {"IOS", Value(Dictionary{{"API_KEY", Value("road-key")}})},
        {"PLAYLIST_ID", Value("road-list")},
        {"EKG_VIDEO_ID", Value(Dictionary{{"FALLBACK", Value("ecg")}})}};
    folder_ = shippedResourcesWithRegion("help-guides", [](Dictionary& region) {
      // The region names the file without its ending; it is written as RoadVideos.json in the same
      // folder.
      region.set("YOUTUBE_CONFIGURATION", Value("RoadVideos"));
    });
    ASSERT_TRUE(platform::files::writeTextAtomically(folder_ / "RoadVideos.json",
                                                     *platform::Json::serialize(Value(videos))));
    // The root has to point here before the app starts, so a test calls shipVideos ahead of
    // launchSignedIn.
    platform::Bundle::setResourceRoot(folder_);
    // The video comes with its still for a thumbnail, as every video the service lists does.
    const Dictionary still{{"url", Value(standIn_->baseURL() + "/images/video-mobile-ekg.png")}};
    const Dictionary snippet{{"title", Value("Recording an ECG")},
                             {"description", Value("Step by step")},
                             {"resourceId", Value(Dictionary{{"videoId", Value("ecg")}})},
                             {"thumbnails", Value(Dictionary{{"default", Value(still)}})}};
    standIn_->setPlaylist(
        "road-key", "road-list",
        Value(Dictionary{{"items", Value(Array{Value(Dictionary{{"snippet", Value(snippet)}})})}}));
  }
  // The folder made for the changed resources, empty until shipVideos runs; TearDown deletes it.
  std::filesystem::path folder_;
};

TEST_F(HelpMenuGuidesRoadTest, TheTutorialsTileOpensTheGridWhoseTileOpensItsPage) {
  launchSignedIn("help.tutorials@example.org", "US");
  auto help = openHelpFromSideMenu();
  ASSERT_TRUE(help);
  optIn();
  tapTile(*help, "TutorialsViewController");
  const auto names = eventNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "HELP_TAP_TUTORIALS"), names.end());
  auto grid = top<vantaline::TutorialsViewController>();
  ASSERT_TRUE(grid) << "the tutorials grid, not "
                    << (topScreen() ? topScreen()->className() : "nothing");
  EXPECT_EQ(grid->navigationItem().title, localized("tutorial_screen_title"));
  ASSERT_GE(grid->tutorialOptions.size(), 2u);
  EXPECT_TRUE(grid->navigationItem().leftBarButtonItem()) << "back to the help menu";
  draw("tutorials-grid");

  // The second tile is used because a pager that ignored the chosen index would open on the first
  // and still look right if the first were tapped.
  auto tile = grid->tutorialCollectionView->cellForItem({0, 1});
  ASSERT_TRUE(tile);
  ASSERT_TRUE(app().tap(tile));
  settleRunLoop(app(), 1);
  auto pager = std::dynamic_pointer_cast<vantaline::TutorialDetailsViewController>(topScreen());
  ASSERT_TRUE(pager) << "the pager, not " << (topScreen() ? topScreen()->className() : "nothing");
  EXPECT_EQ(pager->selectedTutorialIndex, 1);
  EXPECT_EQ(pager->pageControl->currentPage(), 1);
  // Drawn as HelpTutorials-Pager shows the pager opened on its second tutorial.
  EXPECT_TRUE(platform::ui::snapshotImage());
  ASSERT_TRUE(app().tap(pager->skipButton));
  settleRunLoop(app(), 1);
  EXPECT_EQ(top<vantaline::TutorialsViewController>(), grid) << "skip closes the pager";
}

TEST_F(HelpMenuGuidesRoadTest, TheVideosTileListsTheRegionsVideosAndARowPlaysIt) {
  shipVideos();
  launchSignedIn("help.videos@example.org", "US");
  auto help = openHelpFromSideMenu();
  ASSERT_TRUE(help);
  optIn();
  tapTile(*help, "VideoPlayListViewController");
  settleRunLoop(app(), 2);
  auto list = top<vantaline::VideoPlayListViewController>();
  ASSERT_TRUE(list) << "the video list, not "
                    << (topScreen() ? topScreen()->className() : "nothing");
  EXPECT_EQ(list->viewType, vantaline::VideoViewType::HelpVideo);
  EXPECT_EQ(list->navigationItem().title, localized("def_video_title"));
  ASSERT_EQ(list->viewModel.youtubeVideos.size(), 1u) << "the list the stand-in serves";
  auto names = eventNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "BP_VIDEO_TUTORIALS"), names.end());
  auto row = list->videoListTableView->cellForRow(platform::ui::IndexPath{0, 0});
  ASSERT_TRUE(row);
  auto video = std::dynamic_pointer_cast<vantaline::VideoTableViewCell>(row);
  ASSERT_TRUE(video);
  EXPECT_TRUE(video->videoThubmnailImageView->image()) << "the row shows the video's still";
  draw("videos-list");

  ASSERT_TRUE(app().tap(row));
  settleRunLoop(app(), 1);
  // The names are read again, since the earlier list was taken before the row was tapped. The
  // event ends with the video's id, "ecg", the same id the player must have loaded.
  names = eventNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "PLAY_VIDEO_ACTION_ecg"), names.end());
  auto player = top<vantaline::VideoPlayerViewController>();
  ASSERT_TRUE(player && player->videoPlayer)
      << "the player, not " << (topScreen() ? topScreen()->className() : "nothing");
  EXPECT_EQ(player->videoPlayer->loadedVideoId(), std::optional<std::string>("ecg"));
}

TEST_F(HelpMenuGuidesRoadTest, TheManualsTileListsTheRegionsManuals) {
  launchSignedIn("help.manuals@example.org", "US");
  auto help = openHelpFromSideMenu();
  ASSERT_TRUE(help);
  tapTile(*help, "InstructionManualViewController");
  auto manuals = top<vantaline::UserManualViewController>();
  ASSERT_TRUE(manuals) << "the manual list, not "
                       << (topScreen() ? topScreen()->className() : "nothing");
  // The expected list comes from the manager for the selected region and not from a fixed number,
  // so the catalogue may grow; the check that it is not empty keeps the comparison from passing on
  // nothing.
  const auto expected = vantaline::UserManualsManager::shared().userManuals();
  ASSERT_FALSE(expected.empty()) << "the shipped catalogue has manuals for this region";
  ASSERT_EQ(manuals->viewModel.userManualList.size(), expected.size());
  EXPECT_EQ(manuals->viewModel.userManualList.front().deviceName, expected.front().deviceName);
  EXPECT_GT(manuals->tableView->numberOfRowsInSection(0), 0);
  draw("manuals");
}

}  // namespace
}  // namespace apptest::helpmenu
