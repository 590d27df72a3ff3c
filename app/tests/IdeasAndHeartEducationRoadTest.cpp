// The side menu's ideas and heart-education screens in the app as `vantaline` starts it (the
// composition root, the web-service stand-in on loopback, the virtual clock), a signed-in user
// who keeps data in the cloud; no app service is installed here. Ideas: the counter and the
// 10000-character limit, the area picker, the submit's body at the stand-in, the success pop-up
// and a new dashboard, an error code's text and the offline text. Heart education: the signed-in
// page, articles and back, "favorite" pages, the main page again on return, links that are no
// web addresses, and the introduction pop-up's buttons. Pictures go to
// build/app/gallery/MenuScreens-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "insights/HeartEducationViewController.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/PopupManager.h"
#include "settings/TutorialOverlayView.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/webservice/LoopbackCertificates.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/IdeasViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/SideMenuRoadSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomDropDownPickerView.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/IntroHeartEduPopup.h"

namespace apptest::menuscreensroad {
namespace {

namespace fs = std::filesystem;
using vantaline::HeartEducationViewController;
using vantaline::IdeasViewController;
using vantaline::localized;

constexpr const char* kEmail = "menu.screens@example.org";
constexpr const char* kHeartEducationPath = "/na/heart-education";
// The maker's heart-education pages as its site serves them, with the site's own style sheet:
// its type and ink, and its links in its own blue.
constexpr const char* kSiteHead =
    "<html><head><style>body { font-family: Lato, sans-serif; font-size: 16px; color: #0A1F44; "
    "margin: 16px }</style></head><body>";
const std::string kMainPage =
    std::string(kSiteHead) +
    "<span style=\"font-size: 22px\"><b>Your heart's health</b></span><br><br>Articles on your "
    "heart's health, chosen for you.<br><br><a style=\"color: #0168B5\" "
    "href=\"/na/heart-education/article-1\"><b>Know "
    "your numbers</b></a><br>What your blood pressure readings tell you.<br><br><a "
    "style=\"color: #0168B5\" href=\"heart-education/article-2\"><b>Resting heart "
    "rate</b></a><br>Why your pulse at rest "
    "matters.</body></html>";
const std::string kArticlePage =
    std::string(kSiteHead) +
    "<span style=\"font-size: 22px\"><b>Know your numbers</b></span><br><br>A blood pressure "
    "reading has two numbers: the pressure while your heart beats, over the pressure while it "
    "rests between beats.<br><br>Measure at the same times each day, seated and calm, and share "
    "your readings with your doctor.</body></html>";

class MenuScreensRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    platform::Locale::setCurrent(platform::Locale("en_US"));
    standIn_ = startStandIn();
    serveHeartEducationSite();
    platform::Log::setMinimumLevel(platform::LogLevel::Verbose);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::Log::removeSink(log_);
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    platform::Locale::setCurrent(std::nullopt);
    standIn_.reset();
    site_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }
  // The maker's site on this machine over TLS (its authority trusted besides the system's), and
  // the region's heart-education address pointed at it: the pages load as on a phone online.
  void serveHeartEducationSite() {
    auto certificates = sim::LoopbackCertificates::make();
    site_ = std::make_unique<sim::WebServiceStandIn>(sim::WebServiceStandIn::Options{
        0, sim::WebServiceStandIn::Tls{certificates.serverCertificatePem,
                                       certificates.serverPrivateKeyPem}});
    const fs::path folder = platform::files::makeTemporaryDirectory("heart-education-site");
    ASSERT_TRUE(platform::files::writeTextAtomically(folder / "authority.pem",
                                                     certificates.authorityCertificatePem));
    platform::net::NetworkSettings::setExtraTrustedCAFile((folder / "authority.pem").string());
    site_->setPicture(kHeartEducationPath, kMainPage);
    site_->setPicture(std::string(kHeartEducationPath) + "/article-1", kArticlePage);
    heartEducation_ = site_->baseURL() + kHeartEducationPath;
    platform::Bundle::setResourceRoot(shippedResourcesWithRegion(
        "heart-education-resources", [this](platform::Dictionary& configuration) {
          platform::Dictionary support =
              *configuration.get("APP_SUPPORT_CONFIGURATION").asDictionary();
          support.set("HEART_EDUCATION_URL",
                      platform::Dictionary{{"PROD", platform::Value(heartEducation_)}});
          configuration.set("APP_SUPPORT_CONFIGURATION", support);
        }));
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("MenuScreens-" + name + ".png");
  }

  // A signed-in cloud user, the app started on the dashboard; with an article published, the
  // region's heart education is on.
  // A first use (`tutorialsSeen` false) starts with the dashboard's tutorial.
  void launchSignedIn(bool articlePublished, bool tutorialsSeen = true) {
    tokens_ = signInAtStandIn(*standIn_, kEmail, "Road#Pass-18");
    markUserSignedIn(kEmail);
    if (tutorialsSeen)
      markTutorialsSeen();
    else
      markTutorialsUnseen();
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "deviceSelectionSkipStatus");
    defaults->setBool(true, "isFirstTimeLoginSetupDone");
    defaults->setBool(articlePublished, "cmsArticleAvailable");
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    profile.setDateOfBirth("19800502");
    profile.setGender("male");
    storeRecord(profile);
    vantaline::launchApplication();
    settleRunLoop(app());
  }
  template <class Screen>
  std::shared_ptr<Screen> openFromSideMenu(const std::string& title) {
    if (!tapSideMenuEntry(app(), title))
      return nullptr;
    settleRunLoop(app(), 2);
    auto screen = std::dynamic_pointer_cast<Screen>(innermostAppScreen());
    EXPECT_TRUE(screen) << "the side menu's \"" << title << "\" opens its screen";
    return screen;
  }
  std::vector<sim::WebServiceStandIn::JournalEntry> sent(const std::string& path) const {
    std::vector<sim::WebServiceStandIn::JournalEntry> out;
    for (const auto& entry : standIn_->journal())
      if (entry.path == path)
        out.push_back(entry);
    return out;
  }
  static std::shared_ptr<vantaline::CustomDropDownPickerView> shownPicker() {
    return std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
        platform::ui::MessagePresenter::shared().current());
  }
  void expectNoTokenLogged() const {
    for (const std::string& secret : {tokens_.accessToken, tokens_.refreshToken})
      EXPECT_FALSE(log_->contains(secret)) << "a token reached the log";
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::unique_ptr<sim::WebServiceStandIn> site_;
  std::string heartEducation_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  sim::WebServiceStandIn::Tokens tokens_;
};

// --- Ideas

TEST_F(MenuScreensRoadTest, AnIdeaWithItsAreaReachesTheStandInThenANewDashboard) {
  launchSignedIn(false);
  auto ideas = openFromSideMenu<IdeasViewController>("Ideas");
  ASSERT_TRUE(ideas);
  EXPECT_EQ(ideas->textLimitLabel->text(), "0/10,000");
  EXPECT_FALSE(ideas->submitButton->isEnabled());
  EXPECT_FALSE(ideas->ideaTextViewPlaceholderLabel->isHidden());
  EXPECT_EQ(ideas->ideaTextViewPlaceholderLabel->text(), "Type your idea here");

  // The picker lists the bundle's areas; a row picked chooses it.
  ASSERT_TRUE(app().tap(ideas->ideaAreasDropDownButton));
  auto picker = shownPicker();
  ASSERT_TRUE(picker);
  ASSERT_EQ(picker->customSelectionPicker->numberOfRowsInComponent(0), 9);
  EXPECT_EQ(picker->rowText(2), localized("def_weight"));
  ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, 2));
  EXPECT_EQ(ideas->ideaIndex, 2);
  EXPECT_EQ(ideas->ideaAreasDropDownButton->titleForState(platform::ui::ControlState::normal),
            localized("def_weight"));
  EXPECT_FALSE(ideas->submitButton->isEnabled()) << "an area without a text";
  ASSERT_TRUE(platform::ui::snapshot(gallery("IdeasPicker")));
  picker->closeButtonAction();
  app().settle();
  EXPECT_EQ(ideas->ideaIndex, 2);

  ASSERT_TRUE(ideas->ideaTextView->becomeFirstResponder());
  EXPECT_TRUE(ideas->ideaTextViewPlaceholderLabel->isHidden());
  const std::string idea = "Let me \"tag\" readings — ü";
  ASSERT_TRUE(ideas->ideaTextView->replaceCharacters({0, 0}, idea));
  EXPECT_EQ(ideas->textLimitLabel->text(), "25/10,000");
  EXPECT_TRUE(ideas->submitButton->isEnabled());
  app().settle();
  ASSERT_TRUE(platform::ui::snapshot(gallery("Ideas")));
  // As the user sees it: the area above the text, the counter under it at its right edge, the
  // disclaimer, then Cancel beside Submit; a disabled Submit's title is white at half strength.
  const auto area = ideas->ideaAreasDropDownButton->frame();
  const auto box = ideas->ideaTextView->frame();
  const auto counter = ideas->textLimitLabel->frame();
  EXPECT_LE(area.maxY(), box.minY());
  // The area box shows it opens a list: an arrow inside its trailing end, clear of its title.
  ASSERT_TRUE(ideas->ideaAreasArrow && ideas->ideaAreasArrow->image());
  const auto arrow = ideas->ideaAreasArrow->frame();
  EXPECT_EQ(ideas->ideaAreasArrow->superview(), ideas->ideaAreasDropDownButton);
  EXPECT_GT(arrow.minX(), area.width() / 2);
  EXPECT_LE(arrow.maxX(), area.width());
  EXPECT_LE(ideas->ideaAreasDropDownButton->titleLabel()->frame().maxX(), arrow.minX());
  EXPECT_GE(counter.minY(), box.maxY());
  EXPECT_EQ(counter.maxX(), box.maxX());
  EXPECT_LE(counter.maxY(), ideas->ideaDisclaimerLabel->frame().minY());
  EXPECT_LE(ideas->ideaDisclaimerLabel->frame().maxY(), ideas->submitButton->frame().minY());
  EXPECT_EQ(ideas->cancelButton->frame().minY(), ideas->submitButton->frame().minY());
  EXPECT_LT(ideas->cancelButton->frame().maxX(), ideas->submitButton->frame().minX());
  EXPECT_EQ(ideas->submitButton->titleColorForState(platform::ui::ControlState::disabled).alpha,
            0.5);

  standIn_->clearJournal();
  auto oldRoot = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(app().tap(ideas->submitButton));
  settleRunLoop(app(), 3);
  const auto posts = sent("/feature-idea");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].method, "POST");
  EXPECT_EQ(posts[0].body, R"({"functionalArea":"Weight","idea":"Let me \"tag\" readings — ü",)"
                           R"("featureCode":"WEIGHT","locale":"en-US"})");
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(alertMessage(), "Your idea has been sent.");
  EXPECT_EQ(shownAlert()->tag(), IdeasViewController::successPopUpTag);
  ASSERT_TRUE(platform::ui::snapshot(gallery("IdeasSent")));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok"), 2));
  auto newRoot = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(newRoot);
  EXPECT_NE(newRoot, oldRoot) << "a new dashboard tab bar at the window's root";
  expectNoTokenLogged();
}

// In Arabic the form reads from the right: the area box's title against its right edge with the
// arrow at its left end, clear of each other; Cancel on the leading (right) side, Submit on the
// left, each as far in from its edge as in English.
TEST_F(MenuScreensRoadTest, InArabicTheFormReadsFromTheRight) {
  launchSignedIn(false);
  vantaline::RegionSettingsManager::shared().setAppLanguage("ar");
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  auto ideas = openFromSideMenu<IdeasViewController>(localized("menu_ideas_title"));
  ASSERT_TRUE(ideas);
  ideas->view()->layoutIfNeeded();
  const double width = ideas->cancelButton->superview()->bounds().width();
  const auto cancel = ideas->cancelButton->frame();
  const auto submit = ideas->submitButton->frame();
  EXPECT_EQ(cancel.minY(), submit.minY());
  EXPECT_GE(cancel.minX(), submit.maxX());
  EXPECT_DOUBLE_EQ(width - cancel.maxX(), 24);
  EXPECT_DOUBLE_EQ(submit.minX(), 24);
  auto& area = *ideas->ideaAreasDropDownButton;
  area.layoutIfNeeded();
  const auto title = area.titleLabel()->frame();
  const auto arrow = ideas->ideaAreasArrow->frame();
  EXPECT_DOUBLE_EQ(area.bounds().width() - title.maxX(), 12) << "the title starts at the right";
  EXPECT_DOUBLE_EQ(arrow.minX(), 12) << "the arrow stands at the left end";
  EXPECT_GE(title.minX(), arrow.maxX()) << "the title clear of the arrow";
  // The character counter stands at the trailing (left) end under the text box, as far in as the
  // box's left edge.
  auto& counter = *ideas->textLimitLabel;
  const auto counted = counter.convertRectTo(counter.drawnTextRect(), ideas->view().get());
  ASSERT_FALSE(counted.isEmpty());
  EXPECT_NEAR(counted.minX(), ideas->ideaTextView->frame().minX(), 1) << "counter at the left";
  EXPECT_LT(counted.maxX(), width / 2);
  // The screen alone: the tab bar below was built before the language changed.
  auto picture = platform::ui::snapshotImage(*ideas->view());
  ASSERT_TRUE(picture);
  auto png = picture->pngData();
  ASSERT_TRUE(png);
  ASSERT_TRUE(platform::files::writeFileAtomically(gallery("Ideas-ar"), *png));
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

TEST_F(MenuScreensRoadTest, AnErrorCodeOrNoNetworkKeepsTheFormAndTellsWhy) {
  launchSignedIn(false);
  auto ideas = openFromSideMenu<IdeasViewController>("Ideas");
  ASSERT_TRUE(ideas);
  ideas->selectIdeaArea(0);
  ASSERT_TRUE(ideas->ideaTextView->replaceCharacters({0, 0}, "An idea"));

  standIn_->clearJournal();
  standIn_->addFault("/feature-idea",
                     sim::WebServiceStandIn::Fault::withErrorCode("INVALID_GRANT"));
  ASSERT_TRUE(app().tap(ideas->submitButton));
  settleRunLoop(app(), 3);
  EXPECT_EQ(sent("/feature-idea").size(), 1u);
  EXPECT_EQ(alertMessage(), localized("def_error_invalid_grant"));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok"), 1));
  EXPECT_EQ(innermostAppScreen(), ideas) << "the form stays";
  EXPECT_EQ(ideas->ideaTextView->text(), "An idea");
  EXPECT_TRUE(ideas->submitButton->isEnabled());

  setOnline(false);
  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(ideas->submitButton));
  settleRunLoop(app(), 3);
  EXPECT_TRUE(sent("/feature-idea").empty()) << "nothing is sent offline";
  EXPECT_EQ(alertMessage(), localized("def_error_no_internet"));
  EXPECT_EQ(ideas->ideaTextView->text(), "An idea");
  setOnline(true);
}

TEST_F(MenuScreensRoadTest, TheTextStopsAtTenThousandAndSubmitNeedsAnAreaAndAWord) {
  launchSignedIn(false);
  auto ideas = openFromSideMenu<IdeasViewController>("Ideas");
  ASSERT_TRUE(ideas);
  auto& text = *ideas->ideaTextView;

  // A paste that would pass the limit is refused whole; up to the limit it is taken.
  EXPECT_TRUE(text.replaceCharacters({0, 0}, std::string(9999, 'a')));
  EXPECT_FALSE(text.replaceCharacters({9999, 0}, "bc"));
  EXPECT_EQ(text.text().size(), 9999u);
  EXPECT_EQ(ideas->textLimitLabel->text(), "9,999/10,000");
  EXPECT_TRUE(text.replaceCharacters({9999, 0}, "b"));
  EXPECT_EQ(ideas->textLimitLabel->text(), "10,000/10,000");
  EXPECT_FALSE(text.replaceCharacters({10000, 0}, "c"));
  // A character outside the basic plane counts twice, as the platform counts lengths.
  EXPECT_FALSE(text.replaceCharacters({0, 1}, "\xF0\x9F\x92\x93"));
  EXPECT_TRUE(text.replaceCharacters({0, 2}, "\xF0\x9F\x92\x93"));

  struct Case {
    std::optional<int> area;
    std::string text;
    bool enabled;
  };
  const Case cases[] = {
      {std::nullopt, "idea", false}, {0, "", false},     {0, " \t  ", false},
      {8, "  idea ", true},          {99, "idea", true},  // an index outside the list is ignored
  };
  for (const auto& c : cases) {
    if (c.area)
      ideas->selectIdeaArea(*c.area);
    ASSERT_TRUE(text.replaceCharacters({0, text.text().size()}, c.text));
    EXPECT_EQ(ideas->submitButton->isEnabled(), c.enabled) << "\"" << c.text << "\"";
  }
  EXPECT_EQ(ideas->ideaIndex, 8);

  // The picker's value report chooses only while no area is chosen: the row on the wheel.
  ideas->ideaIndex.reset();
  ideas->showIdeaAreaPicker();
  app().settle();
  auto picker = shownPicker();
  ASSERT_TRUE(picker);
  picker->customSelectionPicker->selectRow(4, 0, false);
  ideas->pickerView(*picker, "", 0);
  EXPECT_EQ(ideas->ideaIndex, 4);
  picker->customSelectionPicker->selectRow(6, 0, false);
  ideas->pickerView(*picker, "", 0);
  EXPECT_EQ(ideas->ideaIndex, 4) << "the value report no longer chooses";
  ideas->changedPickerIndexWithIndex(6);
  EXPECT_EQ(ideas->ideaIndex, 6) << "the index report always does";
  picker->closeButtonAction();
  app().settle();

  // A tap beside the text with the text emptied: the placeholder again, submit off.
  ASSERT_TRUE(text.becomeFirstResponder());
  ASSERT_TRUE(text.replaceCharacters({0, text.text().size()}, ""));
  ideas->endTextEditing();
  EXPECT_FALSE(ideas->ideaTextViewPlaceholderLabel->isHidden());
  EXPECT_FALSE(ideas->submitButton->isEnabled());
  EXPECT_FALSE(text.isFirstResponder());

  // Cancel: a new dashboard.
  auto oldRoot = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(app().tap(ideas->cancelButton));
  settleRunLoop(app(), 2);
  EXPECT_NE(vantaline::dashboardTabBarRoot(), oldRoot);
}

// --- Heart education

TEST_F(MenuScreensRoadTest, HeartEducationWalksArticlesAndStartsOverOnTheMainPage) {
  launchSignedIn(true);
  // The introduction pop-up is the subject of its own test.
  platform::ui::MessagePresenter::shared().hideAll();
  if (auto presented = innermostAppScreen();
      std::dynamic_pointer_cast<vantaline::IntroHeartEduViewController>(presented)) {
    presented->dismiss(false);
    app().settle();
  }
  auto screen = openFromSideMenu<HeartEducationViewController>("Heart Education");
  ASSERT_TRUE(screen);
  auto& web = *screen->heartEduWebView;
  const std::string main = heartEducation_ + "?accessToken=" + tokens_.accessToken +
                           "&refreshToken=" + tokens_.refreshToken + "&locale=en-US";
  ASSERT_FALSE(web.requests().empty());
  EXPECT_EQ(web.requests().back().url, main);
  EXPECT_EQ(web.requests().back().timeoutInterval, 30);
  EXPECT_EQ(screen->title(), "Heart education");
  auto backShown = [&] { return screen->navigationItem().leftBarButtonItem() != nullptr; };
  EXPECT_FALSE(backShown()) << "the main page";

  // The main page as the site serves it, its articles as links; a tap on one opens it, which
  // shows the back button; back to the main page hides it.
  ASSERT_TRUE(platform::RunLoop::main().runUntil(
      [&] { return web.shownText().find("Your heart's health") == 0; }, std::chrono::seconds(10)))
      << web.shownText();
  EXPECT_EQ(web.links(), (std::vector<std::string>{"/na/heart-education/article-1",
                                                   "heart-education/article-2"}));
  EXPECT_FALSE(web.linkAt({20, 20})) << "the page's heading is no link";
  const auto article = web.pointOfLink("/na/heart-education/article-1");
  ASSERT_TRUE(article);
  ASSERT_TRUE(platform::ui::snapshot(gallery("HeartEducationMain")));
  ASSERT_TRUE(app().tapAt(screen->heartEduWebView, *article));
  EXPECT_EQ(web.url(), heartEducation_ + "/article-1");
  EXPECT_TRUE(backShown());
  // The article as the site serves it, under the title.
  ASSERT_TRUE(platform::RunLoop::main().runUntil(
      [&] { return web.shownText().find("Know your numbers") == 0; }, std::chrono::seconds(10)))
      << web.shownText();
  EXPECT_NE(web.shownText().find("share your readings with your doctor"), std::string::npos);
  ASSERT_TRUE(platform::ui::snapshot(gallery("HeartEducationArticle")));
  screen->backAction();
  app().settle();
  EXPECT_EQ(web.url(), main);
  EXPECT_FALSE(backShown());

  // A "favorite" page shows none, even deep in the history; a link that is no web address
  // loads nothing.
  // A link written beside the page's own address opens from the page's folder.
  ASSERT_TRUE(platform::RunLoop::main().runUntil(
      [&] { return web.shownText().find("Your heart's health") == 0; }, std::chrono::seconds(10)));
  const auto second = web.pointOfLink("heart-education/article-2");
  ASSERT_TRUE(second);
  EXPECT_EQ(web.linkAt(*second), heartEducation_ + "/article-2");
  ASSERT_TRUE(app().tapAt(screen->heartEduWebView, *second));
  app().settle();
  EXPECT_EQ(web.url(), heartEducation_ + "/article-2");
  web.activateLink(heartEducation_ + "/favorite/3");
  app().settle();
  EXPECT_FALSE(backShown());
  const size_t loads = web.requests().size();
  for (const char* link :
       {"javascript://www.tandry.example/%0Aalert(document.cookie)", "ftp://files.example/a",
        "file:///etc/passwd", "tel:+15551234", "not an address"}) {
    web.activateLink(link);
    app().settle();
  }
  EXPECT_EQ(web.requests().size(), loads);
  EXPECT_EQ(web.url(), heartEducation_ + "/favorite/3");

  // With no history left, back only hides itself.
  screen->setBackButton();
  auto fresh = std::make_shared<vantaline::CustomWebView>(web.frame());
  screen->heartEduWebView = fresh;
  screen->backAction();
  EXPECT_FALSE(backShown());
  screen->heartEduWebView =
      std::static_pointer_cast<vantaline::CustomWebView>(web.shared_from_this());

  // Shown again (the user comes back to it): the main page, without a back button.
  auto leaveAndReturn = [&] {
    screen->viewWillDisappear(false);
    screen->viewWillAppear(false);
    settleRunLoop(app(), 1);
  };
  leaveAndReturn();
  EXPECT_EQ(web.url(), main);
  EXPECT_EQ(web.requests().back().url, main);
  EXPECT_FALSE(backShown());

  // Offline: the alert, nothing loaded.
  setOnline(false);
  const size_t before = web.requests().size();
  leaveAndReturn();
  EXPECT_EQ(web.requests().size(), before);
  EXPECT_EQ(alertMessage(), localized("def_error_no_internet"));
  setOnline(true);
  expectNoTokenLogged();
}

TEST_F(MenuScreensRoadTest, TheIntroductionComesOnceAndItsButtonsLeadOnOrClose) {
  launchSignedIn(true);
  // The launched dashboard offers the introduction: on screen, it marks itself shown.
  auto intro =
      std::dynamic_pointer_cast<vantaline::IntroHeartEduViewController>(innermostAppScreen());
  ASSERT_TRUE(intro) << "the dashboard offers the heart-education introduction";
  EXPECT_EQ(intro->titleLabel->text(), "Introducing heart education");
  EXPECT_EQ(intro->mainView->backgroundColor(), vantaline::colorFromHexString("#002F50", 1));
  EXPECT_LT(intro->titleLabel->frame().maxY(), intro->takeMeToHeartEduButton->frame().minY());
  EXPECT_EQ(intro->takeMeToHeartEduButton->titleForState(platform::ui::ControlState::normal),
            "Take me to heart education");
  EXPECT_TRUE(
      platform::UserDefaults::standard()->boolForKey(vantaline::IntroHeartEduPopup::userKey()));
  EXPECT_TRUE(vantaline::PopupManager::shared().showablePopups.empty()) << "none after it";
  ASSERT_TRUE(platform::ui::snapshot(gallery("HeartEducationIntroduction")));
  EXPECT_FALSE(vantaline::IntroHeartEduPopup().makeViewController()) << "once per address";

  // Take me there: the heart-education screen, without the dismissal handler.
  bool handled = false;
  intro->dismissalHandler = [&] { handled = true; };
  ASSERT_TRUE(app().tap(intro->takeMeToHeartEduButton));
  settleRunLoop(app(), 2);
  EXPECT_FALSE(handled);
  EXPECT_TRUE(std::dynamic_pointer_cast<HeartEducationViewController>(innermostAppScreen()));

  // Close: dismissed, then the handler.
  auto again = vantaline::IntroHeartEduViewController::makeFromStoryboard();
  ASSERT_TRUE(again);
  auto top = innermostAppScreen();
  top->present(again, false);
  app().settle();
  again->dismissalHandler = [&] { handled = true; };
  ASSERT_TRUE(app().tap(again->closeButton));
  settleRunLoop(app(), 1);
  EXPECT_TRUE(handled);
  EXPECT_EQ(innermostAppScreen(), top);
}

// The dashboard's sync hint, still to be seen, points at the Sync button on the dashboard: going on
// to heart education from the introduction takes it away with the dashboard (the heart-education
// page has no Sync button to point at), and back on the dashboard it points at the button again.
TEST_F(MenuScreensRoadTest, TheSyncHintStaysWithTheDashboardsSyncButton) {
  launchSignedIn(true, false);
  auto window = platform::ui::Application::shared().keyWindow();
  ASSERT_TRUE(window);
  auto hint = [&]() -> std::shared_ptr<vantaline::TutorialOverlayView> {
    for (const auto& subview : window->subviews())
      if (auto overlay = std::dynamic_pointer_cast<vantaline::TutorialOverlayView>(subview);
          overlay && !overlay->isHidden())
        return overlay;
    return nullptr;
  };
  auto intro =
      std::dynamic_pointer_cast<vantaline::IntroHeartEduViewController>(innermostAppScreen());
  ASSERT_TRUE(intro) << "the dashboard offers the heart-education introduction";
  ASSERT_TRUE(app().tap(intro->takeMeToHeartEduButton));
  settleRunLoop(app(), 3);
  auto education = std::dynamic_pointer_cast<HeartEducationViewController>(innermostAppScreen());
  ASSERT_TRUE(education);
  // The main page as the site serves it.
  ASSERT_TRUE(platform::RunLoop::main().runUntil(
      [&] { return education->heartEduWebView->shownText().find("Your heart's health") == 0; },
      std::chrono::seconds(10)))
      << education->heartEduWebView->shownText();
  // Drawn as HeartEducationMain shows the page: with no hint over it.
  ASSERT_TRUE(platform::ui::snapshotImage());
  EXPECT_FALSE(hint()) << "no hint over heart education: nothing there for it to point at";

  // Back on the dashboard, the hint points at its Sync button, which shows in the cut-out.
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  ASSERT_TRUE(tabs->userSelectTab(0));
  settleRunLoop(app(), 3);
  auto dashboard =
      std::dynamic_pointer_cast<vantaline::DashboardViewController>(innermostAppScreen());
  ASSERT_TRUE(dashboard) << innermostAppScreen()->className();
  auto shown = hint();
  ASSERT_TRUE(shown) << "the step is not seen yet";
  // Drawn as Dashboard-FirstUseTutorial shows the hint at its first showing.
  ASSERT_TRUE(platform::ui::snapshotImage());
  auto item = dashboard->navigationItem().rightBarButtonItem();
  auto sync = item ? item->customView : nullptr;
  ASSERT_TRUE(sync && sync->window()) << "the dashboard's Sync button on screen";
  const auto at = sync->convertRectTo(sync->bounds(), window.get());
  EXPECT_FALSE(shown->visibleFrame.intersection(at).isEmpty())
      << "the cut-out holds the Sync button";
  // The cut-out has the button's shape: no corner of the button lies under the dimming.
  auto dimmed = platform::ui::snapshotImage();
  ASSERT_TRUE(dimmed) << dimmed.error().description();
  shown->setHidden(true);
  auto plain = platform::ui::snapshotImage();
  shown->setHidden(false);
  ASSERT_TRUE(plain) << plain.error().description();
  const double scale = dimmed->scale();
  // Where each rounded corner of the border meets its straight edges, a point in from either.
  const double r = sync->layer()->cornerRadius;
  ASSERT_GT(r, 0);
  for (const auto& [dx, dy] : {std::pair{1.0, r}, std::pair{r, 1.0}})
    for (double x : {at.minX() + dx, at.maxX() - dx})
      for (double y : {at.minY() + dy, at.maxY() - dy}) {
        const auto p = dimmed->pixel(int(x * scale), int(y * scale));
        const auto q = plain->pixel(int(x * scale), int(y * scale));
        ASSERT_TRUE(p && q);
        EXPECT_EQ(*p, *q) << "the button's border at " << x << "," << y << " is dimmed";
      }
}

}  // namespace
}  // namespace apptest::menuscreensroad
