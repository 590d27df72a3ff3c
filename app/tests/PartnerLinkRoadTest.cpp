// The partner health-record link in the app as `vantaline` starts it (the composition root, the
// app delegate and its window, the web-service stand-in on loopback serving the partner's
// authorisation endpoints too, the virtual clock; no app service installed here), reached as the
// user reaches it: the profile tab, its app and watch settings, the partner row, the
// introduction, its link button (the browser opens the authorisation page), the return link
// through the app delegate (a foreign state refused, the right one linking), the token exchange,
// the linked upload, a sharing change saved, the unlink, and the dashboard's partner banner.
// Pictures are drawn to build/app/gallery/PartnerLink-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/AppAndWatchSettingsViewController.h"
#include "account/ProfileViewController.h"
#include "account/ProfileViewModel.h"
#include "analytics/AnalyticsClient.h"
#include "base/NotificationExtensions.h"
#include "base/UrlSchemeInterface.h"
#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/telehealth/PartnerSettings.h"
#include "devices/telehealth/ZLTIntroductionViewController.h"
#include "devices/telehealth/ZLTShareDataViewController.h"
#include "devices/telehealth/ZLTUrlScheme.h"
#include "health/AppTrackingCells.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/InsightNotificationSectionView.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "tests/AppTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/TopViewController.h"
#include "user/UserProfileManager.h"

namespace apptest::partnerlinkroad {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::localized;
using vantaline::ZLTIntroductionViewController;
using vantaline::ZLTShareDataViewController;

constexpr const char* kUser = "partner.link@example.org";
constexpr const char* kClient = "tandry-road-client";

// The decoded query items of an address and the number of its pairs.
struct Query {
  Dictionary items;
  // Counted apart from the dictionary, which holds a name once. A repeated name, or a value split
  // by an unescaped "&", shows up as a higher count.
  size_t pairs = 0;
};

// Splits the raw query at "&" and takes the decoded value of each name from the link parser.
// "code=a%26b&x=1" gives two pairs with the code "a&b"; the same code unescaped would give three
// pairs.
Query queryOf(const std::string& address) {
  const auto link = vantaline::LinkURL::parse(address);
  const std::string text = link.query.value_or("");
  Query query;
  // The last pair has no "&" after it, so its end is the text's end; start then moves past the
  // size and the loop stops. An empty query gives no pairs.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('&', start);
    if (end == std::string::npos)
      end = text.size();
    // The smaller of the two positions ends the name, so a pair without "=" does not borrow the
    // one of a later pair. For "a&b=1" the pair ends at 1 and "=" is at 3, which gives the name
    // "a".
    const std::string name = text.substr(start, std::min(end, text.find('=', start)) - start);
    query.items.set(name, Value(link.queryItem(name).value_or("")));
    ++query.pairs;
    start = end + 1;
  }
  return query;
}

class PartnerLinkRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    standIn_->partner().setClient(kClient, "tandryapp://zlt_integration");
    log_ = std::make_shared<platform::RecordingLogSink>();
    // The detailed lines have to be recorded as well, or the later check that the code and the
    // token are not logged would miss them.
    platform::Log::setMinimumLevel(platform::LogLevel::Verbose);
    platform::Log::addSink(log_);
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::Log::removeSink(log_);
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  // A signed-in US cloud user; the region's partner section points at the stand-in.
  void launch() {
    const std::string base = standIn_->baseURL();
    const auto folder = shippedResourcesWithRegion("partner-road", [&](Dictionary& region) {
      region.set(
          "ZLT_API_CONFIGURATION",
          Value(Dictionary{
              {"PROD", Value(Dictionary{{"BASE_URL", Value(base)}, {"CLIENT_ID", Value(kClient)}})},
              {"CREATE_ZLT_BASE_URL", Value(base + "/create")}}));
    });
    platform::Bundle::setResourceRoot(folder);
    signInAtStandIn(*standIn_, kUser, "Road#Pass-11");
    markUserSignedIn(kUser);
    markTutorialsSeen();
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "deviceSelectionSkipStatus");
    defaults->setBool(true, "isFirstTimeLoginSetupDone");
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    // The order matters: classes and records are registered, then the database is opened, then the
    // profile is stored, and the launch comes last and finds a signed-in user who has opted into
    // the cloud.
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kUser);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
    // Set after the launch; without openable schemes the link buttons could not hand their
    // addresses to the browser.
    platform::ui::Application::shared().setOpenableSchemes({"http", "https"});
  }

  // The navigation of the selected tab. Null when there is no window, when its root is not a tab
  // bar, or when the tab holds another kind of controller.
  static std::shared_ptr<platform::ui::NavigationController> stack() {
    auto delegate = vantaline::AppDelegate::current();
    auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(
        delegate && delegate->window() ? delegate->window()->rootViewController() : nullptr);
    return tabs ? std::dynamic_pointer_cast<platform::ui::NavigationController>(
                      tabs->selectedViewController())
                : nullptr;
  }
  // Null when the topmost screen is of another class, so asserting on the result also checks which
  // screen the user has arrived at.
  template <class Screen>
  std::shared_ptr<Screen> top() {
    auto delegate = vantaline::AppDelegate::current();
    auto root = delegate && delegate->window() ? delegate->window()->rootViewController() : nullptr;
    return std::dynamic_pointer_cast<Screen>(vantaline::topViewController(root));
  }

  // The profile tab, its app and watch settings, then the partner row's button.
  void tapPartnerRow() {
    // Going to the profile tab and back to its root makes this work from wherever the test stands,
    // also for a second visit in the same test.
    vantaline::BaseViewController::showProfileTab();
    app().settle();
    auto navigation = stack();
    // A failed ASSERT in a helper ends the helper and not the calling test, which is why callers
    // check the top screen again afterwards.
    ASSERT_TRUE(navigation);
    navigation->popToRootViewController(false);
    app().settle();
    auto profile = std::dynamic_pointer_cast<vantaline::ProfileViewController>(
        navigation->viewControllers().front());
    ASSERT_TRUE(profile) << "the profile tab";
    const auto& options = profile->viewModel->profileOptions;
    // The row is looked up by its identifier, since its position depends on which options the
    // profile offers.
    std::optional<size_t> row;
    for (size_t i = 0; i < options.size(); ++i)
      if (options[i][vantaline::ProfileViewModel::KEY_PROFILE_IDENTIFIER] ==
          Value("AppAndWatchSettingsViewController"))
        row = i;
    ASSERT_TRUE(row) << "the profile offers the app and watch settings";
    const platform::ui::IndexPath path(0, static_cast<int64_t>(*row));
    // The row is brought into view and laid out before its cell is asked for and tapped; the
    // settings table below is treated the same way.
    profile->profileOptionsCollectionView->scrollToItem(path, false);
    app().settle();
    auto option = profile->profileOptionsCollectionView->cellForItem(path);
    ASSERT_TRUE(option && app().tap(option));
    settleRunLoop(app(), 0.5);
    auto settings = top<vantaline::AppAndWatchSettingsViewController>();
    ASSERT_TRUE(settings) << "the app and watch settings";
    const platform::ui::IndexPath linkedApps(
        vantaline::AppAndWatchSettingsViewController::linkedApps, 0);
    settings->settingsTableview->scrollToRow(linkedApps, platform::ui::TableViewScrollPosition::top,
                                             false);
    app().settle();
    auto cell = std::dynamic_pointer_cast<vantaline::AppHealthTrackingTableCell>(
        settings->settingsTableview->cellForRow(linkedApps));
    // The cell, its partner view and its button are checked before they are dereferenced.
    ASSERT_TRUE(cell && cell->zltView && cell->zltButton) << "the partner row";
    ASSERT_FALSE(cell->zltView->isHidden()) << "the region offers the partner to a cloud user";
    ASSERT_TRUE(app().tap(cell->zltButton));
    settleRunLoop(app(), 0.5);
  }

  void picture(const std::string& name) {
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(folder / ("PartnerLink-" + name)));
  }

  std::vector<sim::WebServiceStandIn::JournalEntry> requests(const std::string& method,
                                                             const std::string& path) const {
    std::vector<sim::WebServiceStandIn::JournalEntry> found;
    for (const auto& entry : standIn_->journal())
      if (entry.method == method && entry.path == path)
        found.push_back(entry);
    return found;
  }
  // The "zlt" section of the last profile upload.
  Dictionary lastPartnerUpload() const {
    // A missing upload, an unreadable body and an absent section all give an empty dictionary. A
    // caller's check on an entry then fails normally instead of crashing.
    auto uploads = requests("POST", "/user");
    if (uploads.empty())
      return {};
    auto body = platform::Json::parse(uploads.back().body);
    if (!body || !body->isDictionary())
      return {};
    // Both pointers lead into the parsed body, which ends with this function; that is why the
    // section is returned as a copy.
    const Dictionary* section = body->asDictionary()->get("partnerSettings").asDictionary();
    const Dictionary* zlt = section ? section->get("zlt").asDictionary() : nullptr;
    return zlt ? *zlt : Dictionary{};
  }
  // No stored settings and settings without a partner status both come back as no value.
  static std::optional<vantaline::ZLTVitalStatus> storedStatus() {
    auto stored = vantaline::ZLTManager::storedSettings();
    return stored ? stored->zlt() : std::nullopt;
  }
  // An item that is not a text becomes "?", so it shows up as a difference in the comparison. A
  // value that is not an array gives an empty list.
  static std::vector<std::string> texts(const Value& list) {
    std::vector<std::string> out;
    if (const auto* items = list.asArray())
      for (const auto& item : *items)
        out.push_back(item.stringOr("?"));
    return out;
  }

  // The browser at the partner's authorisation page: the return address it is sent to.
  std::optional<std::string> visit(const std::string& page) {
    const auto answer = standIn_->partner().authorize(queryOf(page).items);
    auto body = platform::Json::parse(answer.body);
    if (answer.status != 200 || !body || !body->isDictionary())
      return std::nullopt;
    return body->asDictionary()->get("redirect").stringOr("");
  }

  // Taps the introduction's link button: the authorisation page's address the browser opened.
  std::string linkFromTheIntroduction() {
    // Returns an empty text on failure because ASSERT cannot be used in a function with a result.
    tapPartnerRow();
    auto intro = top<ZLTIntroductionViewController>();
    EXPECT_TRUE(intro) << "the introduction before the first link";
    if (!intro)
      return "";
    const size_t opened = platform::ui::Application::shared().openedURLs().size();
    EXPECT_TRUE(app().tap(intro->linkMyZLTButton));
    settleRunLoop(app(), 0.5);
    const auto& urls = platform::ui::Application::shared().openedURLs();
    EXPECT_EQ(urls.size(), opened + 1) << "the browser opens the authorisation page";
    // The size is tested again as EXPECT does not stop: if nothing was opened, back() could return
    // an older address or read an empty list.
    return urls.size() > opened ? urls.back() : "";
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  // Kept so that tests can deliver the browser's return through openURL, the way a link reaches
  // the running app.
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

TEST_F(PartnerLinkRoadTest, TheIntroductionLinksWithTheRightStateOnlyThenSharingSavesAndUnlinks) {
  launch();
  tapPartnerRow();
  auto intro = top<ZLTIntroductionViewController>();
  ASSERT_TRUE(intro) << "the introduction before the first link";
  EXPECT_EQ(intro->headingLabel->text(),
            vantaline::replacingAppNamePlaceholder(localized("zlt_intro_title")));
  // The expected heading above comes from the replacing function itself, so a function that
  // replaced nothing would still match. This line catches that.
  EXPECT_EQ(intro->headingLabel->text().find("{AppName}"), std::string::npos);
  EXPECT_EQ(intro->disclaimerMessageLabel2->text(), localized("zlt_intro_point2_text"));
  EXPECT_EQ(intro->linkMyZLTButton->currentTitle(), localized("link_my_zlt_account_text"));
  EXPECT_EQ(intro->createZLTAccountLabel->text(), localized("create_new_zlt_account_text"));
  EXPECT_NE(intro->descriptionLabel->text().find(localized("velmo_zlt_disclaimer_message")),
            std::string::npos);
  // Every part of the screen is on it, one below the other.
  EXPECT_LT(intro->headingLabel->frame().maxY(), intro->disclaimerMessageLabel1->frame().minY());
  EXPECT_LT(intro->descriptionLabel->frame().maxY(), intro->linkMyZLTButton->frame().minY());
  // The last label has to end within the view, so nothing is cut off at the bottom. Touching the
  // edge is allowed.
  EXPECT_LE(intro->createZLTAccountLabel->frame().maxY(), intro->view()->bounds().height());
  picture("Introduction.png");

  const size_t opened = platform::ui::Application::shared().openedURLs().size();
  ASSERT_TRUE(app().tap(intro->linkMyZLTButton));
  settleRunLoop(app(), 0.5);
  const auto& urls = platform::ui::Application::shared().openedURLs();
  ASSERT_EQ(urls.size(), opened + 1) << "the browser opens the authorisation page";
  const std::string page = urls.back();
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("isZLTIntroScreenShown"));
  auto sharing = top<ZLTShareDataViewController>();
  ASSERT_TRUE(sharing) << "the sharing screen waits for the browser";
  // The view type tells who opened the sharing screen. It is the introduction here and becomes the
  // manager after the browser's return.
  EXPECT_EQ(sharing->viewType, vantaline::ZLTShareViewType::introductionScreen);

  // The five parameters below the partner's address.
  const std::string prefix = standIn_->baseURL() + "/apiAuthorize.action?";
  // Searching backwards from position 0 can match at the very start and nowhere else, so this is a
  // test for the prefix.
  ASSERT_EQ(page.rfind(prefix, 0), 0u) << page;
  const Query query = queryOf(page);
  // Together with the five names checked below, the count rules out an extra or repeated
  // parameter.
  EXPECT_EQ(query.pairs, 5u);
  EXPECT_EQ(query.items.get("response_type"), Value("code"));
  EXPECT_EQ(query.items.get("client_id"), Value(kClient));
  EXPECT_EQ(query.items.get("redirect_uri"), Value("tandryapp://zlt_integration"));
  // The parsed items are already decoded, so the raw text is searched too: the return address must
  // stand in the page's address unescaped.
  EXPECT_NE(page.find("redirect_uri=tandryapp://zlt_integration"), std::string::npos);
  EXPECT_EQ(query.items.get("scope"), Value("PATIENT"));
  // Kept because the return link must carry the same state; the forged link below is made from it.
  const std::string state = query.items.get("state").stringOr("");
  EXPECT_EQ(state.size(), 36u);

  // The partner signs the user in and sends the browser back with a code that holds an "&".
  standIn_->partner().setNextCode("a&b");
  const auto redirect = visit(page);
  ASSERT_TRUE(redirect) << "the partner accepts the authorisation request";

  // A return carrying another state is refused: no token is asked for.
  std::string forged = *redirect;
  // Changes just the first character: "3f..." becomes "0f...", and a state that starts with "0"
  // gets a "1". The length stays the same, so the refusal must come from comparing the value.
  forged.replace(forged.find(state), state.size(),
                 std::string(state[0] == '0' ? "1" : "0") + state.substr(1));
  // The link counts as handled even though its state is wrong. The refusal shows in the pop-up and
  // in the missing token request.
  EXPECT_TRUE(delegate_->openURL(forged, {}));
  settleRunLoop(app(), 1);
  EXPECT_TRUE(requests("POST", "/apiToken.action").empty());
  EXPECT_EQ(alertMessage(), localized("zlt_unsuccessful_message"));
  // The pop-up has to go before the test can carry on with the screens behind it.
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_close_button")));
  EXPECT_FALSE(vantaline::ZLTManager::isLinked());

  // The user goes back to the introduction; the browser's true return opens the sharing screen as
  // the link's manager, which exchanges the code and uploads the link.
  stack()->popViewController(false);
  app().settle();
  ASSERT_TRUE(top<ZLTIntroductionViewController>());
  // The refused link did not use up the expected state: the true return is still accepted after
  // it.
  EXPECT_TRUE(delegate_->openURL(*redirect, {}));
  settleRunLoop(app(), 3);
  sharing = top<ZLTShareDataViewController>();
  ASSERT_TRUE(sharing);
  EXPECT_EQ(sharing->viewType, vantaline::ZLTShareViewType::manager);

  const auto tokenRequests = requests("POST", "/apiToken.action");
  ASSERT_EQ(tokenRequests.size(), 1u);
  // The journal holds just the query, so a dummy address is put in front to let queryOf parse it.
  // Had the "&" in the code been sent unescaped, there would be five pairs and the code would read
  // "a".
  const Query sent = queryOf("http://partner/?" + tokenRequests.front().query);
  EXPECT_EQ(sent.pairs, 4u) << "the code adds no parameter";
  EXPECT_EQ(sent.items.get("code"), Value("a&b"));
  EXPECT_EQ(tokenRequests.front().queryItems.get("code"), Value("a&b"));
  EXPECT_EQ(sent.items.get("grant_type"), Value("authorization_code"));
  EXPECT_EQ(sent.items.get("client_id"), Value(kClient));
  // The parameters travel in the address; the body of the request stays empty.
  EXPECT_TRUE(tokenRequests.front().body.empty());

  ASSERT_TRUE(vantaline::ZLTManager::isLinked());
  EXPECT_TRUE(sharing->viewModel.linked);
  EXPECT_EQ(sharing->linkStatusLabel->text(), localized("def_status_linked"));
  const auto tokens = standIn_->partner().issuedAccessTokens();
  ASSERT_EQ(tokens.size(), 1u);
  // Reads the latest profile upload, which the successful link triggers. In it the link state is
  // the text "1", while the dates and the token's lifetime are numbers.
  Dictionary zlt = lastPartnerUpload();
  EXPECT_EQ(zlt.get("linked"), Value("1"));
  const Dictionary* sentTokens = zlt.get("tokens").asDictionary();
  ASSERT_TRUE(sentTokens) << "the tokens go with the first upload";
  EXPECT_EQ(sentTokens->get("access_token"), Value(tokens.front()));
  EXPECT_EQ(sentTokens->get("token_type"), Value("Bearer"));
  EXPECT_EQ(sentTokens->get("expires_in"), Value(int64_t{3600}));
  EXPECT_GT(zlt.get("linkedDt").longLongValue(), 0);
  // While linked, the link date is set and the unlink date is 0. The unlink further down turns
  // this round.
  EXPECT_EQ(zlt.get("unlinkedDt"), Value(int64_t{0}));
  // A first link shares every vital the tiles offer.
  const auto shared = texts(zlt.get("pref"));
  // Without this check two empty lists would count as equal in the next line.
  ASSERT_FALSE(shared.empty());
  EXPECT_EQ(shared, sharing->viewModel.selectedVitalTypes());
  auto status = storedStatus();
  ASSERT_TRUE(status);
  // What is stored on the phone has to agree with what was uploaded, in choice and in date.
  EXPECT_EQ(status->prefKeys(), shared);
  EXPECT_EQ(status->linkedDt(), zlt.get("linkedDt").longLongValue());
  // A successful exchange clears the code. After a missing or refused code the stored value is
  // left as it was, which a later test checks.
  EXPECT_FALSE(vantaline::ZLTUrlScheme::authorisationCode()) << "the code is used once";
  // The code is looked for both raw and escaped, as a logged address would contain the escaped
  // form.
  for (const std::string& secret : {std::string("a&b"), std::string("a%26b"), tokens.front()})
    EXPECT_FALSE(log_->contains(secret)) << "never logged: " << secret;
  picture("SharingLinked.png");

  // A sharing change is saved: the user taps "Off" on the first row.
  auto row = std::dynamic_pointer_cast<vantaline::AppTrackingTableCell>(
      sharing->measurementsTable->cellForRow(platform::ui::IndexPath{0, 0}));
  ASSERT_TRUE(row && row->trackingItem);
  // The control's selected index starts at 1 for On and 2 for Off, but its list of buttons starts
  // at 0. Off is therefore buttons[1] in the lines below.
  EXPECT_EQ(row->trackingControlSegment->selectedSegmentIndex, 1) << "shared rows show On";
  ASSERT_EQ(row->trackingControlSegment->buttons.size(), 2u);
  EXPECT_EQ(row->trackingControlSegment->buttons[1]->currentTitle(),
            " " + localized("def_off") + " ");
  // The key is read before the tap, because the expected upload is worked out from the row that
  // was switched off.
  const std::string dropped = row->trackingItem->key;
  ASSERT_TRUE(app().tap(row->trackingControlSegment->buttons[1]));
  app().settle();
  ASSERT_TRUE(sharing->saveButton()->isEnabled);
  // Remembered before the clock moves on, to compare with the date in the next upload.
  const int64_t linkedAt = zlt.get("linkedDt").longLongValue();
  // A push token the web service has not heard of waits: the screen's save leaves it waiting.
  platform::UserDefaults::standard()->setObject(Value("push-token-1"), "pushNotificationToken");
  // Taken before the save, so that a push token sent along with it would show up as a higher
  // count.
  const size_t pushTokens = requests("POST", "/push-token").size();
  // The clock has to move between link and save; otherwise a link date wrongly set anew would
  // equal the old one and go unnoticed.
  app().advance(5);
  ASSERT_TRUE(app().tapBarButton(localized("def_save")));
  settleRunLoop(app(), 3);
  EXPECT_EQ(requests("POST", "/push-token").size(), pushTokens);
  zlt = lastPartnerUpload();
  std::vector<std::string> expected = shared;
  // Removing the key keeps the order of the others, and the upload is compared with that order.
  expected.erase(std::remove(expected.begin(), expected.end(), dropped), expected.end());
  EXPECT_EQ(texts(zlt.get("pref")), expected);
  EXPECT_FALSE(zlt.contains("tokens")) << "only the first upload carries tokens";
  EXPECT_EQ(zlt.get("linked"), Value("1"));
  EXPECT_EQ(zlt.get("linkedDt").longLongValue(), linkedAt) << "the link date stays";
  status = storedStatus();
  ASSERT_TRUE(status);
  EXPECT_EQ(status->prefKeys(), expected);
  EXPECT_TRUE(status->linked());
  // The presented sharing screen is closed.
  if (auto presenter = sharing->navigationController()->presentingViewController())
    presenter->dismiss(false);
  app().settle();

  // Linked now, the partner row opens the sharing screen, whose button unlinks.
  tapPartnerRow();
  sharing = top<ZLTShareDataViewController>();
  ASSERT_TRUE(sharing);
  settleRunLoop(app(), 2);
  ASSERT_TRUE(sharing->viewModel.linked);
  // Taken before the unlink, to show that the unlink asks the partner's token endpoint for nothing
  // more.
  const size_t partnerRequests = requests("POST", "/apiToken.action").size();
  ASSERT_TRUE(app().tap(sharing->linkUnlinkButton));
  settleRunLoop(app(), 3);
  zlt = lastPartnerUpload();
  EXPECT_EQ(zlt.get("linked"), Value("0")) << "the text, never a Bool";
  // Unlinking clears the link date and sets the unlink date, but the shared vitals are still sent
  // as they were last saved.
  EXPECT_EQ(zlt.get("linkedDt"), Value(int64_t{0}));
  EXPECT_GT(zlt.get("unlinkedDt").longLongValue(), 0);
  EXPECT_EQ(texts(zlt.get("pref")), expected);
  EXPECT_FALSE(vantaline::ZLTManager::isLinked());
  EXPECT_EQ(sharing->linkStatusLabel->text(), localized("def_status_unlinked"));
  EXPECT_EQ(requests("POST", "/apiToken.action").size(), partnerRequests)
      << "the partner is not told";
}

TEST_F(PartnerLinkRoadTest, TheDashboardsPartnerBannerOpensTheSharingScreenOfTheLinkedAccount) {
  launch();
  // The introduction has already pushed the sharing screen when the browser opens, so it is on top
  // when the return link arrives below.
  const std::string page = linkFromTheIntroduction();
  const auto redirect = visit(page);
  ASSERT_TRUE(redirect);
  // The browser returns while the sharing screen waits on top: it links in place.
  EXPECT_TRUE(delegate_->openURL(*redirect, {}));
  settleRunLoop(app(), 3);
  ASSERT_TRUE(vantaline::ZLTManager::isLinked());
  stack()->popToRootViewController(false);
  app().settle();

  // The dashboard is told of the partner; its banner's learn-more opens the sharing screen.
  platform::UserDefaults::standard()->setBool(true, "showZLTDashboardBanner");
  // The banner flag is set before the dashboard comes back, so the dashboard appears with the flag
  // already in place.
  vantaline::BaseViewController::returnToDashboardHome();
  settleRunLoop(app(), 1);
  auto dashboard = top<vantaline::DashboardViewController>();
  ASSERT_TRUE(dashboard);
  // Pop-ups and an older banner are cleared first, so the banner found below is the one the posted
  // notification brings.
  platform::ui::MessagePresenter::shared().hideAll();
  dashboard->hideNotificationBanner();
  platform::NotificationCenter::defaultCenter().post("ZLTNotificationReceived");
  // The banner is looked up after the clock has moved on, to give it time to appear.
  app().advance(1);
  auto banner = std::dynamic_pointer_cast<vantaline::InsightNotificationSectionView>(
      dashboard->notificationBannerView);
  ASSERT_TRUE(banner) << "the partner banner";
  EXPECT_EQ(dashboard->notificationBannerViewType, vantaline::BannerViewType::zltView);
  ASSERT_TRUE(banner->learnMoreButton && app().tap(banner->learnMoreButton));
  settleRunLoop(app(), 2);
  auto sharing = top<ZLTShareDataViewController>();
  ASSERT_TRUE(sharing) << "the sharing screen";
  // The opener is recorded as the notification, unlike the settings row or the link's manager in
  // the other tests.
  EXPECT_EQ(sharing->viewType, vantaline::ZLTShareViewType::notification);
  EXPECT_TRUE(sharing->viewModel.linked);
  EXPECT_EQ(sharing->linkStatusLabel->text(), localized("def_status_linked"));
  // The button's title has two spaces on both sides, which the comparison has to include.
  EXPECT_EQ(sharing->linkUnlinkButton->currentTitle(), "  " + localized("def_unlink") + "  ");
}

// A user whose partner settings hold a partner status (linked, or unlinked since) has met the
// partner before: the settings' partner row opens the sharing screen even where the introduction
// was never shown on this phone, and marks it shown. Without a status the introduction comes.
TEST_F(PartnerLinkRoadTest, APartnerStatusOnRecordOpensTheSharingScreenWithoutTheIntroduction) {
  // Three states are needed: a status that is linked, one that is not, and none. A status with its
  // link set to false still means the user has met the partner.
  struct Case {
    const char* what;
    std::optional<bool> linked;  // the stored status's link; none: no status
  };
  for (const Case& c : {Case{"linked", true}, Case{"unlinked since", false},
                        Case{"no partner status", std::nullopt}}) {
    SCOPED_TRACE(c.what);
    launch();
    auto defaults = platform::UserDefaults::standard();
    // Cleared after the launch, so that the stored partner status alone decides which screen the
    // row opens.
    defaults->setBool(false, "isZLTIntroScreenShown");
    vantaline::PartnerSettings partner;
    partner.setEmailAddress(kUser);
    if (c.linked) {
      vantaline::ZLTVitalStatus status;
      status.setLinked(*c.linked);
      // One of the two dates is 0 in both cases: a linked status has a link date, an unlinked one
      // an unlink date.
      status.setLinkedDt(*c.linked ? 1700000000000 : 0);
      status.setUnlinkedDt(*c.linked ? 0 : 1700000500000);
      partner.setZlt(status);
    }
    // Saved while the app is already running, so the row has to look at the stored status when it
    // is tapped.
    ASSERT_TRUE(vantaline::UserProfileManager::savePartnerSettings(partner));
    tapPartnerRow();
    if (c.linked) {
      auto sharing = top<ZLTShareDataViewController>();
      ASSERT_TRUE(sharing) << "the sharing screen";
      EXPECT_EQ(sharing->viewType, vantaline::ZLTShareViewType::settings);
      EXPECT_EQ(sharing->viewModel.linked, *c.linked);
      EXPECT_TRUE(defaults->boolForKey("isZLTIntroScreenShown"));
    } else {
      EXPECT_TRUE(top<ZLTIntroductionViewController>()) << "the introduction";
      // The introduction alone does not set the flag; the first test sees it set after the link
      // button was tapped.
      EXPECT_FALSE(defaults->boolForKey("isZLTIntroScreenShown"));
    }
    // Each round gets a fresh app. The SetUp after the TearDown also serves the last round,
    // because gtest runs its own TearDown once more at the end and needs a complete fixture for
    // it.
    TearDown();
    SetUp();
  }
}

// The sharing screen opened the ways the app opens it (the top screen's showZLTShareData with
// the opener's view type), against the stand-in.
class ZLTShareDataScreenTest : public PartnerLinkRoadTest {
 protected:
  // Adds the launch to the inherited set-up, so these tests start with the running app and can
  // store links and open the sharing screen directly.
  void SetUp() override {
    PartnerLinkRoadTest::SetUp();
    launch();
  }
  void TearDown() override {
    // The code is static state that outlives a test. A code left here would be exchanged by the
    // next test that opens the screen as manager.
    vantaline::ZLTUrlScheme::authorisationCode().reset();
    PartnerLinkRoadTest::TearDown();
  }
  // Opens the screen from whichever one is on top, so a test that opens it repeatedly pops it
  // first.
  std::shared_ptr<ZLTShareDataViewController> open(vantaline::ZLTShareViewType type) {
    auto from = top<vantaline::BaseViewController>();
    EXPECT_TRUE(from);
    if (!from)
      return nullptr;
    from->showZLTShareData(type);
    settleRunLoop(app(), 1);
    auto screen = top<ZLTShareDataViewController>();
    EXPECT_TRUE(screen) << "the sharing screen is pushed";
    return screen;
  }
  // The user's stored link, sharing those vitals.
  static void storeLink(bool linked, const std::vector<std::string>& shared) {
    // Writes the link as a stored record, without going through the screen. The shared vitals are
    // kept for an unlinked account too, because its rows still show them.
    vantaline::PartnerSettings settings;
    settings.setEmailAddress(kUser);
    vantaline::ZLTVitalStatus status;
    status.setLinked(linked);
    status.setLinkedDt(linked ? 1700000000000 : 0);
    std::vector<vantaline::ZLTVitalsTracking> pref;
    for (const auto& key : shared)
      pref.emplace_back(key);
    status.setPref(pref);
    settings.setZlt(status);
    storeRecord(settings);
  }
  // Counts the events recorded so far. A test that loops over cases compares with an earlier
  // count, as the events are not cleared between rounds.
  static int recorded(const std::string& name) {
    int count = 0;
    for (const auto& event : vantaline::AnalyticsClient::shared().events())
      count += event.name == name;
    return count;
  }
  // Null when there is no cell at that index or it is of another class.
  static std::shared_ptr<vantaline::AppTrackingTableCell> row(ZLTShareDataViewController& screen,
                                                              int index) {
    return std::dynamic_pointer_cast<vantaline::AppTrackingTableCell>(
        screen.measurementsTable->cellForRow(platform::ui::IndexPath{0, index}));
  }
  // Taps On or Off on the row.
  bool switchRow(ZLTShareDataViewController& screen, int index, bool on) {
    // Returns false when the row is missing, when its control does not have two buttons, or when
    // the tap fails. Callers assert on it, because a switch that did not move would make the
    // checks after it meaningless.
    auto cell = row(screen, index);
    if (!cell || cell->trackingControlSegment->buttons.size() != 2)
      return false;
    const bool tapped = app().tap(cell->trackingControlSegment->buttons[on ? 0 : 1]).has_value();
    app().settle();
    return tapped;
  }
  static bool loading(ZLTShareDataViewController& screen) {
    // The overlay on the screen's view is what shows that work is still running, so tests can
    // check that a failed request does not leave it behind.
    return platform::ui::ActivityIndicatorOverlay::overlayOn(screen.view()) != nullptr;
  }
  static std::optional<std::string> alertTitle() {
    auto alert = shownAlert();
    if (!alert || !alert->titleMessageLabel)
      return std::nullopt;
    return alert->titleMessageLabel->text();
  }
};

TEST_F(ZLTShareDataScreenTest, ARefusedOrMissingCodeShowsTheLinkingUnsuccessfulPopUp) {
  struct Case {
    const char* name;
    std::optional<std::string> code;
    size_t tokenRequests;
  };
  // Without a code the partner is not asked; with a stale one it is asked once and refuses. The
  // user sees the same pop-up both ways.
  for (const Case& c : {Case{"no code", std::nullopt, 0},
                        Case{"a code the partner refuses", std::string("stale-code"), 1}}) {
    SCOPED_TRACE(c.name);
    // Emptied in each round so that the token requests can be compared with absolute numbers.
    standIn_->clearJournal();
    vantaline::ZLTUrlScheme::authorisationCode() = c.code;
    const int failures = recorded("ZLT_POP_UP_UNSUCCESSFUL_ACTION");
    auto screen = open(vantaline::ZLTShareViewType::manager);
    ASSERT_TRUE(screen);
    settleRunLoop(app(), 2);
    EXPECT_EQ(requests("POST", "/apiToken.action").size(), c.tokenRequests);
    EXPECT_EQ(alertMessage(), localized("zlt_unsuccessful_message"));
    EXPECT_EQ(alertTitle(), localized("zlt_linking_unsuccessful"));
    EXPECT_EQ(recorded("ZLT_POP_UP_UNSUCCESSFUL_ACTION"), failures + 1);
    EXPECT_FALSE(loading(*screen));
    EXPECT_EQ(screen->linkStatusLabel->text(), localized("def_status_unlinked"));
    EXPECT_FALSE(screen->saveButton()->isEnabled);
    EXPECT_FALSE(vantaline::ZLTManager::isLinked());
    // A failed attempt does not clear the code, in contrast to a successful exchange, which uses
    // it up.
    EXPECT_EQ(vantaline::ZLTUrlScheme::authorisationCode(), c.code) << "the code stays";
    ASSERT_TRUE(tapPopUpButton(app(), localized("def_close_button")));
    // Back to the screen below, so that the next round opens a new sharing screen from the same
    // place.
    stack()->popViewController(false);
    app().settle();
  }
}

TEST_F(ZLTShareDataScreenTest, ACodeWhileLinkedSendsNothingAndTheUnlinkedNoticeShowsOnce) {
  storeLink(true, {"bp"});
  auto defaults = platform::UserDefaults::standard();
  // This flag lets the unlinked notice appear. Showing the notice clears it, which is why a later
  // appearance stays quiet.
  defaults->setBool(true, "isZLTSettingsScreenShown");
  vantaline::ZLTUrlScheme::authorisationCode() = std::string("unused-code");
  auto screen = open(vantaline::ZLTShareViewType::manager);
  ASSERT_TRUE(screen);
  // The manager type and a waiting code would start an exchange; the stored link prevents it.
  EXPECT_TRUE(requests("POST", "/apiToken.action").empty()) << "no link attempt while linked";
  EXPECT_EQ(alertMessage(), localized("zlt_account_unlinked_message"));
  EXPECT_EQ(alertTitle(), localized("zlt_account_unlinked_text"));
  EXPECT_EQ(recorded("ZLT_POP_UP_UNLINKED_ACTION"), 1);
  EXPECT_FALSE(defaults->boolForKey("isZLTSettingsScreenShown"));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_close_button")));

  // A code arriving now starts nothing: no indicator is left running.
  platform::NotificationCenter::defaultCenter().post(vantaline::notificationname::zltAuth());
  settleRunLoop(app(), 1);
  // The handler has to see the existing link before it shows the indicator, since without a
  // request nothing would come back to hide it.
  EXPECT_FALSE(loading(*screen));
  EXPECT_TRUE(requests("POST", "/apiToken.action").empty());

  // The dashboard's unlinked notice shows the pop-up without an action and keeps the state.
  const std::string status = screen->linkStatusLabel->text();
  platform::NotificationCenter::defaultCenter().post(vantaline::notificationname::zltUnlinked());
  app().settle();
  EXPECT_EQ(alertTitle(), localized("zlt_account_unlinked_text"));
  // The count is still one: the pop-up brought by this notification is shown without recording the
  // action again.
  EXPECT_EQ(recorded("ZLT_POP_UP_UNLINKED_ACTION"), 1);
  EXPECT_EQ(screen->linkStatusLabel->text(), status);
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_close_button")));

  // Another appearance shows nothing more.
  screen->viewDidAppear(false);
  // The appearance is called directly, which runs the same check as coming back to the screen; the
  // cleared flag must keep it from showing the notice.
  app().settle();
  EXPECT_FALSE(shownAlert());
}

TEST_F(ZLTShareDataScreenTest, LinkAndCreateAccountOpenThePartnersPagesOrSayThereIsNoConnection) {
  auto screen = open(vantaline::ZLTShareViewType::settings);
  ASSERT_TRUE(screen);
  auto& application = platform::ui::Application::shared();
  const auto codes = vantaline::CloudDataManager::loadErrorCodes();
  // The at() below throws for a missing key, so the presence of the code is asserted first.
  ASSERT_TRUE(codes.count("NO_INTERNET_CONNECTION"));
  const size_t opened = application.openedURLs().size();
  setOnline(false);
  // Both buttons lead to the partner's pages, so both must notice the missing connection and show
  // the same message.
  for (const auto& button : {screen->linkUnlinkButton, screen->createZltAccountButton}) {
    ASSERT_TRUE(app().tap(button));
    app().settle();
    EXPECT_EQ(alertMessage(), localized(codes.at("NO_INTERNET_CONNECTION")));
    ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok")));
  }
  // Counted after both taps: offline, neither button may hand an address to the browser.
  EXPECT_EQ(application.openedURLs().size(), opened);

  setOnline(true);
  // Create account is tapped first and link second. The checks rely on that order: the first new
  // address is the account page, the second the authorisation page.
  ASSERT_TRUE(app().tap(screen->createZltAccountButton));
  ASSERT_TRUE(app().tap(screen->linkUnlinkButton));
  app().settle();
  ASSERT_EQ(application.openedURLs().size(), opened + 2);
  EXPECT_EQ(application.openedURLs()[opened], standIn_->baseURL() + "/create");
  EXPECT_EQ(
      application.openedURLs()[opened + 1].rfind(standIn_->baseURL() + "/apiAuthorize.action?", 0),
      0u);
  // Two events for one tap offline and one online: the action is recorded whether or not a page
  // could be opened.
  EXPECT_EQ(recorded("CREATE_ZLT_ACTION"), 2);
  EXPECT_EQ(recorded("ZLT_SETTING_LINK_ACTION"), 2);
}

TEST_F(ZLTShareDataScreenTest, TheRowsFollowTheLinkAndTheOpener) {
  struct Case {
    const char* name;
    bool linked;
    vantaline::ZLTShareViewType opener;
    bool firstRowOn;
    double alpha;
  };
  // The stored choice is "bp" in all three cases. An unlinked account opened from the settings
  // still shows that row as On, but from the introduction it starts as Off. Unlinked rows are
  // dimmed to 0.5 and cannot be switched.
  for (const Case& c : {Case{"linked", true, vantaline::ZLTShareViewType::settings, true, 1.0},
                        Case{"unlinked", false, vantaline::ZLTShareViewType::settings, true, 0.5},
                        Case{"unlinked from the introduction", false,
                             vantaline::ZLTShareViewType::introductionScreen, false, 0.5}}) {
    SCOPED_TRACE(c.name);
    storeLink(c.linked, {"bp"});
    auto screen = open(c.opener);
    ASSERT_TRUE(screen);
    auto first = row(*screen, 0);
    ASSERT_TRUE(first && first->trackingItem);
    EXPECT_EQ(first->trackingItem->key, "bp");
    // The control's index 1 is On and 2 is Off.
    EXPECT_EQ(first->trackingControlSegment->selectedSegmentIndex, c.firstRowOn ? 1 : 2);
    EXPECT_DOUBLE_EQ(first->trackingControlSegment->alpha(), c.alpha);
    EXPECT_EQ(first->trackingControlSegment->isEnabled(), c.linked);
    EXPECT_TRUE(first->helpButton->isHidden());
    EXPECT_EQ(screen->measurementsTable->rectForRow({0, 0}).height(),
              ZLTShareDataViewController::rowHeight);
    // The page holds the whole table: the rows end where the table does.
    const int rows = screen->measurementsTable->numberOfRowsInSection(0);
    // The table has to be exactly as high as its header and rows together. A smaller frame would
    // cut rows off, a larger one would leave a gap below.
    EXPECT_DOUBLE_EQ(
        screen->measurementsTable->frame().height(),
        ZLTShareDataViewController::headerHeight + rows * ZLTShareDataViewController::rowHeight);
    EXPECT_EQ(screen->linkStatusLabel->text(),
              localized(c.linked ? "def_status_linked" : "def_status_unlinked"));
    EXPECT_EQ(screen->linkUnlinkButton->isSelected(), c.linked);
    EXPECT_EQ(screen->createZltAccountButton->isHidden(), c.linked);
    // Hiding the button does not free its space, so its height constraint goes to 0 as well while
    // the account is linked.
    EXPECT_DOUBLE_EQ(screen->createZltAccountBtnHeight->constant(), c.linked ? 0 : 40);
    // The button is visible just when unlinked; then it must sit between the link button and the
    // table without overlapping either.
    if (!c.linked) {
      EXPECT_EQ(screen->createZltAccountButton->currentTitle(),
                "  " + localized("create_new_zlt_account_text"));
      EXPECT_GE(screen->createZltAccountButton->frame().minY(),
                screen->linkUnlinkButton->frame().maxY());
      EXPECT_LE(screen->createZltAccountButton->frame().maxY(),
                screen->measurementsTable->frame().minY());
    }
    // Closes the screen so that the next case builds a new one from the newly stored link.
    stack()->popViewController(false);
    app().settle();
  }
}

TEST_F(ZLTShareDataScreenTest, SaveIsOfferedOnlyForAChangedChoiceAndAFailedSaveKeepsTheScreen) {
  storeLink(true, {"bp", "weight"});
  auto screen = open(vantaline::ZLTShareViewType::settings);
  ASSERT_TRUE(screen);
  auto header = screen->viewForHeaderInSection(*screen->measurementsTable, 0);
  ASSERT_TRUE(header);
  std::shared_ptr<platform::ui::Label> title;
  // The search calls itself for the subviews, which a lambda stored in an auto variable could not
  // do by name; hence std::function and the capture by reference. The last label met is the one
  // kept.
  std::function<void(const std::shared_ptr<platform::ui::View>&)> find =
      [&](const std::shared_ptr<platform::ui::View>& view) {
        if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(view))
          title = label;
        for (const auto& sub : view->subviews())
          find(sub);
      };
  find(header);
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), localized("measurements_to_share_text"));
  EXPECT_EQ(title->textColor(), vantaline::colorFromHexString("#0A1F44", 1));

  EXPECT_FALSE(screen->saveButton()->isEnabled);
  ASSERT_TRUE(switchRow(*screen, 0, false));
  EXPECT_TRUE(screen->saveButton()->isEnabled) << "the choice differs from the saved one";
  // Off and then On again ends at the saved choice, so Save goes back to disabled. What counts is
  // the difference from what was saved, not whether a switch was touched.
  ASSERT_TRUE(switchRow(*screen, 0, true));
  EXPECT_FALSE(screen->saveButton()->isEnabled) << "back to the saved choice";
  ASSERT_TRUE(switchRow(*screen, 0, false));

  // The web service refuses: its error is shown, the screen and its Save stay.
  standIn_->addFault("/user", sim::WebServiceStandIn::Fault::withErrorCode("INVALID_RESPONSE"));
  ASSERT_TRUE(app().tapBarButton(localized("def_save")));
  settleRunLoop(app(), 2);
  EXPECT_FALSE(loading(*screen));
  // The expected text comes from the app's own mapping of the same refusal, so the test does not
  // depend on the wording.
  EXPECT_EQ(alertMessage(),
            vantaline::localizedErrorMessage(
                Dictionary{{"success", Value(false)}, {"errorCode", Value("INVALID_RESPONSE")}}));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok")));
  // The very same screen object must still be on top, not a newly opened one.
  EXPECT_EQ(top<ZLTShareDataViewController>(), screen);
  EXPECT_TRUE(screen->saveButton()->isEnabled);
  // The row is switched off on the screen, but storage still holds both vitals: the phone's record
  // changes after the service has accepted the upload.
  EXPECT_EQ(storedStatus()->prefKeys(), (std::vector<std::string>{"bp", "weight"}));

  // Saved: the choice is sent and stored, and the screen closes.
  ASSERT_TRUE(app().tapBarButton(localized("def_save")));
  // The fault was used up by the first save, so the same choice now goes through.
  settleRunLoop(app(), 2);
  EXPECT_EQ(texts(lastPartnerUpload().get("pref")), std::vector<std::string>{"weight"});
  EXPECT_EQ(storedStatus()->prefKeys(), std::vector<std::string>{"weight"});
  EXPECT_NE(top<ZLTShareDataViewController>(), screen);
  // Two uploads are recorded, the refused one and the accepted one.
  EXPECT_EQ(recorded("ZLT_SETTING_UPLOAD_ACTION"), 2);
}

// Opened while linked, the screen fetches the profile: the shared vitals the service holds (chosen
// on another phone) are the switches shown and the saved choice.
TEST_F(ZLTShareDataScreenTest, TheFetchedProfilesSharedVitalsAreTheSwitchesShown) {
  // The phone holds one vital and the service two. They have to differ, or the test could not tell
  // which of them the screen shows.
  storeLink(true, {"bp"});
  standIn_->updateProfile(
      kUser,
      Dictionary{{"country", Value("US")},
                 {"partnerSettings",
                  Value(Dictionary{
                      {"zlt", Value(Dictionary{
                                  {"linked", Value("1")},
                                  {"linkedDt", Value(int64_t{1700000000000})},
                                  {"pref", Value(platform::Array{Value("bp"), Value("weight")})},
                              })}})}});
  auto screen = open(vantaline::ZLTShareViewType::settings);
  ASSERT_TRUE(screen);
  // The fetch ends after the screen has opened, so the rows first drawn from the stored link have
  // to be brought up to date.
  settleRunLoop(app(), 2);
  ASSERT_FALSE(requests("GET", "/user").empty());
  ASSERT_EQ(storedStatus()->prefKeys(), (std::vector<std::string>{"bp", "weight"}));
  EXPECT_EQ(screen->viewModel.selectedVitalTypes(), (std::vector<std::string>{"bp", "weight"}));
  // The saved choice must move along with the switches. If just the switches followed the fetched
  // profile, the screen would see an unsaved change and offer Save.
  EXPECT_EQ(screen->viewModel.currentEnabledVitals, screen->viewModel.selectedVitalTypes());
  int on = 0;
  // Counts the rows whose control stands on On; a row without a cell is passed over and would make
  // the count too low.
  for (int index = 0; index < screen->measurementsTable->numberOfRowsInSection(0); ++index)
    if (auto cell = row(*screen, index))
      on += cell->trackingControlSegment->selectedIndex() == 1;
  EXPECT_EQ(on, 2) << "the rows show both vitals shared";
  EXPECT_FALSE(screen->saveButton()->isEnabled);
}

TEST_F(ZLTShareDataScreenTest, UnlinkDropsUnsavedChoicesFirstAndAFailureKeepsTheLink) {
  storeLink(true, {"bp", "weight"});
  auto screen = open(vantaline::ZLTShareViewType::settings);
  ASSERT_TRUE(screen);
  // An unsaved change is made first, to see what the unlink does with it.
  ASSERT_TRUE(switchRow(*screen, 0, false));
  ASSERT_TRUE(screen->saveButton()->isEnabled);

  standIn_->addFault("/user", sim::WebServiceStandIn::Fault::withErrorCode("INVALID_RESPONSE"));
  ASSERT_TRUE(app().tap(screen->linkUnlinkButton));
  settleRunLoop(app(), 2);
  EXPECT_FALSE(loading(*screen));
  EXPECT_TRUE(alertMessage().has_value()) << "the refusal is told";
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok")));
  EXPECT_TRUE(vantaline::ZLTManager::isLinked());
  EXPECT_EQ(screen->linkStatusLabel->text(), localized("def_status_linked"));
  EXPECT_FALSE(screen->saveButton()->isEnabled) << "the unsaved choice was dropped";
  // The switch is back to On, so the unsaved change was dropped although the upload was refused.
  EXPECT_EQ(row(*screen, 0)->trackingControlSegment->selectedSegmentIndex, 1);

  // The second row this time, so it is "weight" that is unsaved. The upload must contain both
  // vitals all the same.
  ASSERT_TRUE(switchRow(*screen, 1, false));
  ASSERT_TRUE(app().tap(screen->linkUnlinkButton));
  settleRunLoop(app(), 2);
  const Dictionary zlt = lastPartnerUpload();
  EXPECT_EQ(zlt.get("linked"), Value("0"));
  EXPECT_EQ(texts(zlt.get("pref")), (std::vector<std::string>{"bp", "weight"}))
      << "the saved choice goes with the unlink";
  EXPECT_FALSE(vantaline::ZLTManager::isLinked());
  EXPECT_EQ(screen->linkStatusLabel->text(), localized("def_status_unlinked"));
  EXPECT_EQ(screen->linkUnlinkButton->currentTitle(), "  " + localized("def_link") + "  ");
  EXPECT_FALSE(screen->createZltAccountButton->isHidden());
  // With the link gone the rows can no longer be switched, without the screen being opened again.
  EXPECT_FALSE(row(*screen, 0)->trackingControlSegment->isEnabled());
  // The refused attempt and the successful one are both recorded.
  EXPECT_EQ(recorded("ZLT_SETTING_UNLINK_ACTION"), 2);
  picture("SharingUnlinked.png");
}

TEST_F(ZLTShareDataScreenTest, BackReturnsToTheAppAndWatchSettingsSkippingTheScreensBetween) {
  storeLink(true, {"bp"});
  tapPartnerRow();
  auto screen = top<ZLTShareDataViewController>();
  ASSERT_TRUE(screen);
  auto navigation = stack();
  auto screens = navigation->viewControllers();
  // The settings must lie directly below the sharing screen, so at least two screens are needed
  // before the index is computed.
  ASSERT_GE(screens.size(), 2u);
  auto settings = screens[screens.size() - 2];
  ASSERT_EQ(settings->className(), "AppAndWatchSettingsViewController");
  // Puts a plain screen between the two: settings, sharing becomes settings, plain, sharing. Going
  // back one step would land on the plain screen, so reaching the settings shows that it was
  // skipped.
  screens.insert(screens.end() - 1, std::make_shared<vantaline::BaseViewController>());
  navigation->setViewControllers(screens, false);
  app().settle();
  screen->backAction();
  app().settle();
  EXPECT_EQ(navigation->topViewController(), settings);

  // Without the settings below, back goes one screen back.
  vantaline::BaseViewController::returnToDashboardHome();
  settleRunLoop(app(), 1);
  // Remembered before the sharing screen opens. Starting from the dashboard there are no settings
  // further down to return to, so back has to end on this screen.
  auto below = top<vantaline::BaseViewController>();
  ASSERT_TRUE(below);
  screen = open(vantaline::ZLTShareViewType::notification);
  ASSERT_TRUE(screen);
  screen->backAction();
  app().settle();
  EXPECT_EQ(top<vantaline::BaseViewController>(), below);
}

}  // namespace
}  // namespace apptest::partnerlinkroad
