// The account settings screen on the screen harness against the web-service stand-in, for a
// signed-in user of "DE" whose tab bar is the app delegate's window's root: which save Save
// makes and what it sends, the rows of consent-platform and full-offline accounts, a language
// change rebuilding the app from the dashboard, the cloud opt-out chain (keep or delete the cloud
// readings) and opt-in; then the view model's picture commit and language list.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/AccountSettingsViewController.h"
#include "account/AccountSettingsViewModel.h"
#include "base/Authentication.h"
#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "data/Temperature.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "network/ProfileRequestType.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Operation.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/TabBarTestSupport.h"
#include "tests/WebServiceTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomDropDownPickerView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/sleep/Sleep.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::AccountSettingsViewController;
using vantaline::AccountSettingsViewModel;
using vantaline::localized;

constexpr const char* kSettingsEmail = "ada.settings@example.org";
constexpr const char* kSettingsPassword = "Amber#Gate-77";

// What the stored profile holds when the screen opens.
struct StoredAccount {
  std::string state;
  bool cloudOpt = true;
  bool oneTrustUser = false;
  bool isFullOffline = false;
};

class AccountSettingsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    standIn_ = startStandIn();
    vantaline::registerAppClasses();
    auto& regions = vantaline::RegionSettingsManager::shared();
    regions.saveCountrySelection(std::string("DE"));
    regions.setSelectedCountry(std::string("DE"));
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    // The main thread keeps its connection: the screen's reads reuse it instead of opening the
    // file anew. (Opening waits out another connection's lock on the virtual clock, which serves
    // the main queue meanwhile, and a second open from there would wait for the first.)
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    database_ = *database;
  }
  void TearDown() override {
    settle();
    database_.reset();
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }
  sim::WebServiceStandIn& standIn() { return *standIn_; }

  void settle() { settleRunLoop(app()); }

  // The user signed in at the stand-in, with the stored profile and the cloud choice it gives.
  void signIn(const StoredAccount& account) {
    signInAtStandIn(standIn(), kSettingsEmail, kSettingsPassword);
    markUserSignedIn(kSettingsEmail);
    vantaline::UserProfile profile;
    profile.setEmailAddress(kSettingsEmail);
    profile.setName("Ada");
    profile.setCountry(std::string("DE"));
    profile.setLocale("en-US");
    profile.setState(account.state);
    profile.setCloudOpt(account.cloudOpt);
    profile.setOptIn(false);
    profile.setOptInAnalytics(true);
    profile.setOneTrustUser(account.oneTrustUser);
    profile.setIsFullOffline(account.isFullOffline);
    profile.setIsSynced(true);
    storeRecord(profile);
    // The service knows the account's profile from its sign-up.
    vantaline::CloudDataManager::performProfileRequest(vantaline::ProfileRequestType::saveUser(
        Dictionary{{"name", "Ada"}, {"country", "DE"}, {"cloudOpt", account.cloudOpt}}, false));
    settle();
    standIn().clearJournal();
    vantaline::FeatureManager::shared().notifyRegionSettingsChanged(
        vantaline::RegionSettingsManager::shared().selectedRegionSettings());
    vantaline::FeatureManager::shared().notifyUserProfileChanged(profile);
  }

  // The tab bar of four tabs labelled as the app labels them, as the app delegate's window's
  // root, its second tab selected with the account settings pushed on it.
  std::shared_ptr<AccountSettingsViewController> openScreen() {
    delegate_ = std::make_shared<vantaline::AppDelegate>();
    platform::ui::Application::shared().setDelegate(delegate_);
    delegate_->setWindow(app().window());
    tabs_ = std::make_shared<vantaline::DashboardTabBarViewController>();
    std::vector<std::shared_ptr<platform::ui::ViewController>> list;
    for (int i = 0; i < 4; ++i)
      list.push_back(vantaline::BaseNavigationController::make(
          std::make_shared<vantaline::BaseViewController>()));
    tabs_->setViewControllers(list, false);
    labelTabsAsShipped(*tabs_);
    app().show(tabs_);
    app().settle();
    // As the user gets there: the side menu's profile entry, then its account settings.
    const auto profile = tabs_->menuIndex("ProfileViewController", false);
    EXPECT_TRUE(profile) << "the side menu offers the profile";
    if (profile)
      tabs_->didSelectMenuItem(*profile);
    app().settle();
    auto screen =
        platform::ui::Storyboard::named("Profile")->instantiate<AccountSettingsViewController>(
            "AccountSettingsViewController");
    EXPECT_TRUE(screen);
    app().topNavigationController()->pushViewController(screen, false);
    app().settle();
    return screen;
  }

  std::vector<Dictionary> bodiesOf(const std::string& method, const std::string& path) const {
    std::vector<Dictionary> bodies;
    for (const auto& entry : standIn_->journal()) {
      if (entry.method != method || entry.path != path)
        continue;
      auto body = platform::Json::parse(entry.body);
      bodies.push_back(body && body->isDictionary() ? *body->asDictionary() : Dictionary{});
    }
    return bodies;
  }
  // The profile bodies the screen's saves sent: "cloudOpt" as an integer. The profile upload of
  // the synchronisation (the same path) carries it as a Boolean.
  // The screen's saves carry the analytics choice, which the profile's own upload never sends.
  static bool isSettingsSave(const platform::Value& body) {
    return body["cloudOpt"].isInteger() && body["optInAnalytics"].isPresent();
  }
  std::vector<Dictionary> settingsSaves() const {
    std::vector<Dictionary> saves;
    for (const auto& body : bodiesOf("POST", "/user"))
      if (isSettingsSave(body))
        saves.push_back(body);
    return saves;
  }
  // The requests of the screen: the settings saves and the cloud data deletion.
  std::vector<std::string> screenRequests() const {
    std::vector<std::string> found;
    for (const auto& entry : standIn_->journal()) {
      auto body = platform::Json::parse(entry.body);
      const bool save =
          entry.method == "POST" && entry.path == "/user" && body && isSettingsSave(*body);
      if (save || entry.path == "/cloud-user-data")
        found.push_back(entry.method + " " + entry.path);
    }
    return found;
  }

  static int shownTag() {
    auto alert = shownAlert();
    return alert ? alert->tag() : -1;
  }
  // Taps the button of that title on the pop-up on screen; false when there is none.
  bool tapPopUpButton(const std::string& title) {
    return apptest::tapPopUpButton(app(), title, 5.0);
  }
  // Taps segment 1 (Yes) or 2 (No) of the cloud choice, scrolled into sight.
  bool tapCloudSegment(AccountSettingsViewController& screen, int segment) {
    const auto& row = screen.cloudOptInContainerView;
    screen.scrollView->scrollRectToVisible(
        row->convertRectTo(row->bounds(), screen.scrollView.get()), false);
    app().settle();
    auto tapped = app().tap(screen.cloudOptInSegmentedControl->buttons.at(segment - 1));
    EXPECT_TRUE(tapped) << tapped.error().description();
    settle();
    return static_cast<bool>(tapped);
  }
  bool tapSave() {
    auto tapped = app().tapBarButton(localized("def_save"));
    EXPECT_TRUE(tapped) << tapped.error().description();
    settle();
    return static_cast<bool>(tapped);
  }
  static std::optional<vantaline::UserProfile> storedProfile() {
    return vantaline::UserProfile::fetch(kSettingsEmail);
  }
  static bool isCloudUser() {
    auto feature = vantaline::FeatureManager::shared().feature<vantaline::CloudUser>();
    return feature && feature->isEnabled();
  }

  // build/app/gallery/AccountSettings-<name>.png
  static void drawGallery(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto written = platform::ui::snapshot(folder / ("AccountSettings-" + name + ".png"));
    EXPECT_TRUE(written) << written.error().description();
  }

  std::shared_ptr<platform::db::Database> database_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
  std::shared_ptr<vantaline::DashboardTabBarViewController> tabs_;

 private:
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

TEST_F(AccountSettingsScreenTest, SaveStoresLocallyOrSendsTheEditedProfile) {
  struct SaveCase {
    const char* name;
    const char* storedState;
    bool editName;
    int optInTaps;
    bool webSave;
    bool optInDate;
  };
  const std::vector<SaveCase> cases{
      {"stored state, name edited", "BY", true, 0, false, false},
      {"no state, name edited", "", true, 0, true, false},
      {"opt-in alone", "BY", false, 1, true, true},
      // The opt-in's date goes with every changed opt-in, whatever else was edited first.
      {"name and opt-in, no state", "", true, 1, true, true},
      {"name and opt-in, stored state", "BY", true, 1, true, true},
      // An opt-in ticked and unticked again is no consent given: no date goes.
      {"opt-in on and off again, name edited, no state", "", true, 2, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    signIn({c.storedState});
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->saveButton()->isEnabled);
    if (c.editName) {
      ASSERT_TRUE(app().type(screen->nameTextField, " Lovelace"));
    }
    for (int tap = 0; tap < c.optInTaps; ++tap) {
      ASSERT_TRUE(app().tap(screen->optInBtn));
      settle();
    }
    settle();
    ASSERT_TRUE(screen->saveButton()->isEnabled);
    ASSERT_TRUE(tapSave());

    // The screen leaves at once; a web save's message follows on the screen below.
    EXPECT_NE(app().topViewController(), screen);
    const auto bodies = settingsSaves();
    if (!c.webSave) {
      EXPECT_TRUE(bodies.empty());
      EXPECT_EQ(shownTag(), -1);
    } else {
      ASSERT_EQ(bodies.size(), 1u);
      const Dictionary& body = bodies.front();
      EXPECT_EQ(body["name"].stringValue(), c.editName ? "Ada Lovelace" : "Ada");
      EXPECT_TRUE(body["optIn"].isBool());
      EXPECT_EQ(body["optIn"].boolValue(), c.optInTaps % 2 == 1);
      EXPECT_EQ(body.contains("state"), std::string(c.storedState) != "");
      EXPECT_EQ(body.contains("optInDate"), c.optInDate);
      EXPECT_FALSE(body["cloudOpt"].isBool());
      EXPECT_EQ(body["cloudOpt"].integerValue(), 1);
      EXPECT_EQ(shownTag(), AccountSettingsViewController::kProfileUpdatedTag);
    }
    auto stored = storedProfile();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name(), c.editName ? "Ada Lovelace" : "Ada");
    EXPECT_EQ(stored->optIn(), c.optInTaps % 2 == 1);
    platform::ui::MessagePresenter::shared().hideAll();
    TearDown();
  }
}

// The user's other phone changes the account's name or marketing opt-in while the settings are
// open on this one; this phone then saves what its user changed. What the other phone changed
// stays unless this user changed it too, in the request, at the service and in the stored profile.
TEST_F(AccountSettingsScreenTest, AChangeFromTheOtherPhoneStaysUnlessThisUserMadeHisOwn) {
  struct OtherPhoneCase {
    const char* name;
    Dictionary otherPhone;
    const char* typed;  // appended to the name shown; none: the name is left alone
    bool tickHere;
    const char* savedName;
    bool savedOptIn;
  };
  const std::vector<OtherPhoneCase> cases{
      {"renamed there, opt-in ticked here",
       {{"name", Value("Ada King")}},
       nullptr,
       true,
       "Ada King",
       true},
      {"renamed there and here",
       {{"name", Value("Ada King")}},
       " Lovelace",
       true,
       "Ada Lovelace",
       true},
      {"opted in there, renamed here",
       {{"optIn", Value(int64_t{1})}},
       " Lovelace",
       false,
       "Ada Lovelace",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    signIn({""});
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    standIn().updateProfile(kSettingsEmail, c.otherPhone);
    if (c.typed) {
      ASSERT_TRUE(app().type(screen->nameTextField, c.typed));
    }
    if (c.tickHere) {
      ASSERT_TRUE(app().tap(screen->optInBtn));
    }
    settle();
    ASSERT_TRUE(tapSave());

    const auto bodies = settingsSaves();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies.front()["name"].stringValue(), c.savedName);
    EXPECT_EQ(bodies.front()["optIn"], Value(c.savedOptIn));
    const Dictionary atService = standIn().profile(kSettingsEmail);
    EXPECT_EQ(atService.get("name").stringValue(), c.savedName);
    auto stored = storedProfile();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name(), c.savedName);
    EXPECT_EQ(stored->optIn(), c.savedOptIn);
    platform::ui::MessagePresenter::shared().hideAll();
    TearDown();
  }
}

TEST_F(AccountSettingsScreenTest, RowsFollowConsentPlatformAndFullOfflineAccounts) {
  struct RowsCase {
    const char* name;
    bool oneTrust;
    bool fullOffline;
    bool promotionShown;
    bool cloudShown;
    bool emailShown;
    double promotionHeight;
  };
  const std::vector<RowsCase> cases{
      {"cloud account", false, false, true, true, true, 54},
      {"consent platform", true, false, false, false, true, 20},
      {"full offline", false, true, true, false, false, 54},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    platform::UserDefaults::standard()->setBool(c.oneTrust, "onetrustenabled");
    signIn({"", !c.fullOffline, c.oneTrust, c.fullOffline});
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(vantaline::isConsentPlatformActive(), c.oneTrust);
    EXPECT_EQ(!screen->promotionView->isHidden(), c.promotionShown);
    EXPECT_EQ(!screen->cloudOptInContainerView->isHidden(), c.cloudShown);
    EXPECT_EQ(!screen->emailAddressView->isHidden(), c.emailShown);
    EXPECT_EQ(screen->biometricView->isHidden(), c.fullOffline);
    EXPECT_EQ(screen->promotionViewHeightConstraints->constant(), c.promotionHeight);
    EXPECT_EQ(screen->cloudOptInViewHeightConstraints->constant(), c.cloudShown ? 42 : 0);
    // The rows hidden for this account leave no room: the rows shown follow one another, none
    // more than 24 points under the one before.
    std::optional<platform::ui::Rect> above;
    for (const auto& row : screen->scrollView->subviews().front()->subviews()) {
      if (row->isHidden() || row->frame().height() == 0)
        continue;
      if (above) {
        EXPECT_LE(row->frame().minY() - above->maxY(), 24)
            << "a gap above a row at " << row->frame().minY();
      }
      above = row->frame();
    }
    if (!c.oneTrust && !c.fullOffline) {
      EXPECT_EQ(blankTabs(*tabs_), std::vector<size_t>{})
          << "every tab shows its title and picture";
      EXPECT_EQ(slotsLookingSelected(*tabs_),
                std::vector<size_t>{platform::ui::TabBarController::maximumVisibleTabs - 1})
          << "a screen of the side menu lights \"More\" alone";
      drawGallery("cloud-user");
      // Scrolled to the end, as far as a finger takes the form: "Delete account" stands whole
      // over the tab bar, with a margin under it.
      auto& scroll = *screen->scrollView;
      scroll.setContentOffset(
          {0, std::max(0.0, scroll.contentSize().height + scroll.contentInset.bottom -
                                scroll.bounds().height())});
      app().settle();
      drawGallery("cloud-user-lower");
      const auto& last = screen->deleteAccountView;
      const auto button = last->convertRectTo(last->bounds(), nullptr);
      const auto visible = scroll.convertRectTo(scroll.bounds(), nullptr);
      const auto bar = tabs_->tabBarView()->convertRectTo(tabs_->tabBarView()->bounds(), nullptr);
      EXPECT_GE(button.minY(), visible.minY()) << "the button shows whole";
      EXPECT_LE(button.maxY(), std::min(visible.maxY(), bar.minY()) - 16)
          << "a margin between the button and the tab bar";
      EXPECT_GE(button.maxY(), std::min(visible.maxY(), bar.minY()) - 40)
          << "the form ends under its last button, with no blank page below it";
    }
    TearDown();
  }
}

// The name, the e-mail address and the country are drawn without a frame: each value starts where
// its caption above it starts, not indented from it.
TEST_F(AccountSettingsScreenTest, EachValueStandsInLineWithItsCaption) {
  signIn({""});
  auto screen = openScreen();
  ASSERT_TRUE(screen);
  for (const auto& field :
       {screen->nameTextField, screen->emailTextField, screen->countryTextField}) {
    ASSERT_TRUE(field);
    SCOPED_TRACE(field->text());
    EXPECT_FALSE(field->text().empty());
    std::shared_ptr<platform::ui::Label> caption;
    for (const auto& sibling : field->superview()->subviews())
      if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(sibling))
        caption = label;
    ASSERT_TRUE(caption);
    platform::graphics::RecordingContext ctx(field->bounds().size);
    field->draw(ctx, field->bounds());
    const auto texts = ctx.operations(platform::graphics::OperationKind::drawText);
    ASSERT_EQ(texts.size(), 1u);
    const auto value = field->convertRectTo(texts[0].bounds, nullptr);
    const auto words = caption->convertRectTo(caption->drawnTextRect(), nullptr);
    EXPECT_NEAR(value.minX(), words.minX(), 1);
  }
}

// The name, the value a person types here before Save, reads as a field: a light line runs along
// the whole bottom of it on the drawn screen.
TEST_F(AccountSettingsScreenTest, TheNameStandsOnAFieldLine) {
  signIn({""});
  auto screen = openScreen();
  ASSERT_TRUE(screen);
  const auto& name = *screen->nameTextField;
  EXPECT_TRUE(name.isEnabled());
  auto image = platform::ui::snapshotImage();
  ASSERT_TRUE(image) << image.error().description();
  const double scale = image->scale();
  const auto box = name.convertRectTo(name.bounds(), nullptr);
  const auto line = vantaline::colorFromHexString("#D3DCE6", 1);
  const int y = int((box.maxY() - 0.5) * scale);
  int drawn = 0, across = 0;
  for (int x = int(box.minX() * scale); x < int(box.maxX() * scale); ++x, ++across)
    if (auto p = image->pixel(x, y); p && std::abs(p->red - line.red * 255) < 6 &&
                                     std::abs(p->green - line.green * 255) < 6 &&
                                     std::abs(p->blue - line.blue * 255) < 6)
      ++drawn;
  ASSERT_GT(across, 0);
  EXPECT_EQ(drawn, across) << "the line along the name's bottom at y " << box.maxY();
}

TEST_F(AccountSettingsScreenTest, ALanguageChangeRebuildsTheAppFromTheDashboard) {
  signIn({"BY"});
  auto screen = openScreen();
  ASSERT_TRUE(screen);
  // Offered in the order of their English names: Arabic, English, German.
  ASSERT_EQ(screen->viewModel->languageAndCode.size(), 3u);
  EXPECT_EQ(screen->countryIndex, 1);
  // The language row opens a list: an arrow at its trailing end, clear of the language shown.
  EXPECT_EQ(dropDownArrowFault(*screen->languageTextFiled, screen->languageArrow,
                               *screen->languageTextFiled, false),
            std::nullopt);
  ASSERT_TRUE(app().tap(screen->languageChangeButton));
  settle();
  auto picker = std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(picker);
  ASSERT_TRUE(app().pickRow(picker->customSelectionPicker, 2));
  platform::ui::MessagePresenter::shared().hideAll();
  settle();
  EXPECT_EQ(screen->viewModel->languageCode, "de-DE");
  EXPECT_TRUE(screen->saveButton()->isEnabled);

  ASSERT_TRUE(tapSave());
  EXPECT_EQ(vantaline::appLocalizedLanguage(), "de-DE");
  EXPECT_EQ(storedProfile()->locale(), "de-DE");
  ASSERT_EQ(settingsSaves().size(), 1u);
  ASSERT_EQ(shownTag(), AccountSettingsViewController::kProfileUpdatedTag);
  const size_t before = standIn().requestCount();
  // The message speaks the new language.
  ASSERT_TRUE(tapPopUpButton(localized("def_ok")));
  app().advance(0.5);
  settle();
  // "DE" offers heart education: its availability is asked first, then the dashboard is root.
  EXPECT_GT(standIn().requestCount(), before);
  auto root = app().window()->rootViewController();
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(root));
  EXPECT_NE(root, tabs_);
}

TEST_F(AccountSettingsScreenTest, LeavingTheCloudAsksTwiceThenSwitchesKeepingOrDeleting) {
  struct OptOutCase {
    const char* name;
    bool deleteCloudReadings;
  };
  for (const auto& c : {OptOutCase{"keep", false}, OptOutCase{"delete", true}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    signIn({"BY"});
    ASSERT_TRUE(isCloudUser());
    platform::UserDefaults::standard()->setObject(Value(int64_t{1700000000000}),
                                                  "bloodPressureLastSyncTime");
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->cloudOptInSegmentedControl->selectedIndex(), 1);
    // A download waiting in the vital queue.
    auto never = platform::BlockOperation::create([] {});
    auto waiting = platform::BlockOperation::create([] {});
    waiting->addDependency(never);
    vantaline::SynchronizationManager::shared().vitalOperationQueue->addOperation(waiting);

    ASSERT_TRUE(tapCloudSegment(*screen, 2));
    ASSERT_EQ(shownTag(), AccountSettingsViewController::kCloudOptOutTag);
    // Confirm works only once the acknowledgement is ticked.
    EXPECT_FALSE(shownAlert()->positiveButton->isEnabled());
    ASSERT_TRUE(app().tap(shownAlert()->checkBox));
    EXPECT_TRUE(shownAlert()->positiveButton->isEnabled());
    ASSERT_TRUE(tapPopUpButton(localized("def_confirm")));
    app().advance(0.2);
    settle();
    ASSERT_EQ(shownTag(), AccountSettingsViewController::kDeleteReadingsTag);
    EXPECT_NE(shownAlert()->messageLabel->text().find("Tandry"), std::string::npos);
    EXPECT_TRUE(screenRequests().empty());

    ASSERT_TRUE(tapPopUpButton(localized(c.deleteCloudReadings ? "def_yes" : "def_no")));
    app().advance(0.2);
    settle();
    app().advance(0.5);
    settle();

    const std::vector<std::string> expected =
        c.deleteCloudReadings ? std::vector<std::string>{"DELETE /cloud-user-data", "POST /user"}
                              : std::vector<std::string>{"POST /user"};
    EXPECT_EQ(screenRequests(), expected);
    const auto bodies = settingsSaves();
    ASSERT_FALSE(bodies.empty());
    EXPECT_EQ(bodies.back()["cloudOpt"].integerValue(), 0);
    EXPECT_TRUE(waiting->isCancelled());
    EXPECT_FALSE(isCloudUser());
    EXPECT_FALSE(storedProfile()->cloudOpt());
    EXPECT_EQ(screen->cloudOptInSegmentedControl->selectedIndex(), 2);
    // Only the deletion forgets the download cursors and returns to the first tab.
    EXPECT_EQ(
        platform::UserDefaults::standard()->objectForKey("bloodPressureLastSyncTime").isAbsent(),
        c.deleteCloudReadings);
    if (c.deleteCloudReadings) {
      EXPECT_EQ(tabs_->selectedIndex(), 0u);
    }
    // The message, twice after a deletion.
    int messages = 0;
    while (shownTag() == AccountSettingsViewController::kProfileUpdatedTag && messages < 3) {
      ++messages;
      platform::ui::MessagePresenter::shared().hide();
      settle();
    }
    EXPECT_EQ(messages, c.deleteCloudReadings ? 2 : 1);
    platform::ui::MessagePresenter::shared().hideAll();
    TearDown();
  }
}

// The switch to phone-only storage is refused: the account stays in the cloud, and the form says
// so. A later Save of another change keeps the account in the cloud on the phone as at the
// service, instead of making the phone alone call it phone-only.
TEST_F(AccountSettingsScreenTest, ARefusedSwitchToThePhoneLeavesTheCloudChoiceAsTheServiceHasIt) {
  signIn({"BY"});
  auto screen = openScreen();
  standIn().addFault(
      "/user",
      sim::WebServiceStandIn::Fault::withErrorCode("INTERNAL_SERVER_ERROR", 500).onlyFor("POST"));
  ASSERT_TRUE(tapCloudSegment(*screen, 2));
  ASSERT_TRUE(app().tap(shownAlert()->checkBox));
  ASSERT_TRUE(tapPopUpButton(localized("def_confirm")));
  app().advance(0.2);
  settle();
  ASSERT_EQ(shownTag(), AccountSettingsViewController::kDeleteReadingsTag);
  ASSERT_TRUE(tapPopUpButton(localized("def_no")));
  settle();
  platform::ui::MessagePresenter::shared().hideAll();
  settle();
  ASSERT_TRUE(storedProfile()->cloudOpt());
  ASSERT_TRUE(isCloudUser());
  EXPECT_EQ(screen->cloudOptInSegmentedControl->selectedIndex(), 1);
  EXPECT_TRUE(screen->viewModel->cloudOptinStatus);

  ASSERT_TRUE(app().type(screen->nameTextField, " Lovelace"));
  settle();
  ASSERT_TRUE(screen->saveButton()->isEnabled);
  ASSERT_TRUE(tapSave());
  const auto stored = storedProfile();
  EXPECT_EQ(stored->name(), "Ada Lovelace");
  EXPECT_TRUE(stored->cloudOpt());
  EXPECT_TRUE(isCloudUser());
}

TEST_F(AccountSettingsScreenTest, CancellingTheOptOutOrTurningYesBackToNoChangesNothing) {
  {
    SCOPED_TRACE("cloud user cancels");
    signIn({"BY"});
    auto screen = openScreen();
    ASSERT_TRUE(tapCloudSegment(*screen, 2));
    ASSERT_EQ(shownTag(), AccountSettingsViewController::kCloudOptOutTag);
    ASSERT_TRUE(tapPopUpButton(localized("def_cancel")));
    EXPECT_EQ(screen->cloudOptInSegmentedControl->selectedIndex(), 1);
    EXPECT_TRUE(screen->viewModel->cloudOptinStatus);
    EXPECT_FALSE(screen->saveButton()->isEnabled);
    EXPECT_TRUE(screenRequests().empty());
    TearDown();
  }
  {
    SCOPED_TRACE("non-cloud user: Yes, then No");
    SetUp();
    signIn({"BY", false});
    ASSERT_FALSE(isCloudUser());
    auto screen = openScreen();
    ASSERT_TRUE(tapCloudSegment(*screen, 1));
    EXPECT_TRUE(screen->viewModel->cloudOptinStatus);
    EXPECT_TRUE(screen->saveButton()->isEnabled);
    ASSERT_TRUE(tapCloudSegment(*screen, 2));
    EXPECT_EQ(shownTag(), -1);
    EXPECT_FALSE(screen->viewModel->cloudOptinStatus);
    EXPECT_FALSE(screen->saveButton()->isEnabled);
    EXPECT_FALSE(screen->viewModel->hasChanges());
    EXPECT_TRUE(screenRequests().empty());
    TearDown();
  }
  {
    // The help pop-up closed shows the choice again: Yes, still not saved. No then is no
    // leaving of a cloud the user never joined.
    SCOPED_TRACE("non-cloud user: Yes, the help read, then No");
    SetUp();
    signIn({"BY", false});
    auto screen = openScreen();
    ASSERT_TRUE(tapCloudSegment(*screen, 1));
    ASSERT_TRUE(app().tap(screen->cloudOptInHelpButton));
    settle();
    ASSERT_TRUE(shownAlert());
    ASSERT_TRUE(app().tap(shownAlert()->closeButton));
    settle();
    EXPECT_EQ(screen->cloudOptInSegmentedControl->selectedIndex(), 1);
    ASSERT_TRUE(tapCloudSegment(*screen, 2));
    EXPECT_EQ(shownTag(), -1);
    EXPECT_FALSE(screen->viewModel->cloudOptinStatus);
    EXPECT_FALSE(screen->saveButton()->isEnabled);
    EXPECT_TRUE(screenRequests().empty());
  }
}

TEST_F(AccountSettingsScreenTest, ChoosingTheCloudKeepsTheScreenUntilTheMessage) {
  signIn({"BY", false});
  auto screen = openScreen();
  ASSERT_TRUE(tapCloudSegment(*screen, 1));
  ASSERT_TRUE(tapSave());
  const auto bodies = settingsSaves();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies.front()["cloudOpt"].integerValue(), 1);
  EXPECT_EQ(app().topViewController(), screen);
  ASSERT_EQ(shownTag(), AccountSettingsViewController::kProfileUpdatedTag);
  EXPECT_TRUE(storedProfile()->cloudOpt());
  ASSERT_TRUE(tapPopUpButton(localized("def_ok")));
  EXPECT_NE(app().topViewController(), screen);
}

// A new picture saved while its upload cannot reach the service: the profile's next download,
// which still names the service's old picture, leaves the new one on the phone, and the next
// synchronisation of the profile sends it again.
TEST_F(AccountSettingsScreenTest, APictureWhoseUploadFailedIsKeptAndSentAgain) {
  signIn({"BY"});
  const platform::graphics::Image old(12, 12);
  auto oldBytes = old.pngData();
  ASSERT_TRUE(oldBytes);
  standIn().setPicture("/pictures/ada.png", std::string(oldBytes->begin(), oldBytes->end()));
  standIn().updateProfile(
      kSettingsEmail, Dictionary{{"profilePicture", standIn().pictureURL("/pictures/ada.png")}});
  auto screen = openScreen();
  ASSERT_TRUE(app().tap(screen->changeImageButton));
  ASSERT_TRUE(app().tapAlertButton(localized("choose_photo_title")));
  auto library =
      std::dynamic_pointer_cast<platform::ui::PhotoPickerViewController>(app().presented());
  ASSERT_TRUE(library);
  library->pick({platform::graphics::Image(40, 30)});
  settle();
  standIn().addFault(
      "/user/profile-image",
      sim::WebServiceStandIn::Fault::withErrorCode("INTERNAL_SERVER_ERROR", 500).onlyFor("POST"));
  ASSERT_TRUE(tapSave());
  settle();
  auto kept = AccountSettingsViewModel::loadStoredProfilePicture();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->pixelWidth(), 40);
  EXPECT_EQ(storedProfile()->profilePicture(), AccountSettingsViewModel::kProfilePicFileName);
  EXPECT_EQ(bodiesOf("POST", "/user/profile-image").size(), 1u);

  standIn().clearJournal();
  vantaline::SynchronizationManager::shared().syncProfile();
  settle();
  kept = AccountSettingsViewModel::loadStoredProfilePicture();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->pixelWidth(), 40);
  EXPECT_EQ(bodiesOf("POST", "/user/profile-image").size(), 1u);
  EXPECT_NE(standIn().profile(kSettingsEmail)["profilePicture"].stringOr(""),
            standIn().pictureURL("/pictures/ada.png"));
}

TEST_F(AccountSettingsScreenTest, APictureWrittenInTheBackgroundIsCommittedBeforeTheSave) {
  signIn({"BY"});
  auto model = AccountSettingsViewModel::makeFromStoredProfile();
  // Nothing picked: the commit keeps the reference.
  model->commitProfilePicture();
  EXPECT_EQ(model->profilePicUrl, "");

  const platform::graphics::Image image(8, 8);
  model->saveTemporaryProfilePictureInBackground(image);
  model->commitProfilePicture();
  EXPECT_EQ(model->profilePicUrl, AccountSettingsViewModel::kProfilePicFileName);
  EXPECT_TRUE(platform::files::exists(platform::Sandbox::documents() /
                                      AccountSettingsViewModel::kProfilePicFileName));
  EXPECT_TRUE(AccountSettingsViewModel::loadStoredProfilePicture());
}

// Readings a phone-only user took before choosing the cloud were never sent: the switch sends
// them with the synchronisation it starts, so the service keeps the account's whole history.
TEST_F(AccountSettingsScreenTest, ChoosingTheCloudSendsTheReadingsTakenOnThePhone) {
  signIn({"BY", false});
  const int64_t taken = vantaline::currentTimeMilliseconds() - 2 * 86'400'000;
  struct Taken {
    std::string path;
    std::string dateKey;
    int64_t startDate;
  };
  const std::vector<Taken> readings{{"/v2/sync/weight", "measurementDate", taken},
                                    {"/v2/sync/sleep", "measurementDateFrom", taken + 1000},
                                    {"/v2/sync/bp", "measurementDate", taken + 2000},
                                    {"/v2/sync/temp", "measurementDate", taken + 3000}};
  {
    vantaline::Weight weight;
    weight.setStartDate(readings[0].startDate);
    weight.updateMeasurementLocalDate();
    weight.setMeasurement(71.5);
    weight.setUpdatedTimestamp(taken);
    storeRecord(weight);
    vantaline::Sleep night;
    night.setStartDate(readings[1].startDate);
    night.setEndDate(readings[1].startDate + 7 * 3'600'000);
    night.setMeasurementLocalDateFrom(readings[1].startDate);
    night.setMeasurementLocalDateTo(readings[1].startDate + 7 * 3'600'000);
    night.setTotalSleepTime(420);
    night.setUpdatedTimestamp(taken);
    storeRecord(night);
    vantaline::BloodPressure pressure;
    pressure.setStartDate(readings[2].startDate);
    pressure.updateMeasurementLocalDate();
    pressure.setSystolic(121);
    pressure.setDiastolic(79);
    pressure.setPulse(63);
    pressure.setUpdatedTimestamp(taken);
    storeRecord(pressure);
    vantaline::Temperature temperature;
    temperature.setStartDate(readings[3].startDate);
    temperature.setMeasurementLocalDate(readings[3].startDate);
    temperature.setTemperatureInCelsius(36.6);
    temperature.setUpdatedTimestamp(taken);
    storeRecord(temperature);
  }
  auto screen = openScreen();
  ASSERT_TRUE(tapCloudSegment(*screen, 1));
  ASSERT_TRUE(tapSave());
  ASSERT_TRUE(tapPopUpButton(localized("def_ok")));
  app().advance(5.0);
  settle();
  for (const auto& reading : readings) {
    std::vector<int64_t> sent;
    for (const auto& record : standIn().records(kSettingsEmail, reading.path))
      sent.push_back(record[reading.dateKey].integerValue());
    EXPECT_EQ(sent, std::vector<int64_t>{reading.startDate}) << reading.path;
  }
}

}  // namespace
}  // namespace apptest
