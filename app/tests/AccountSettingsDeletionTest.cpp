// The account settings screen's deletion row and analytics section on the screen harness against
// the web-service stand-in: the confirmations by region, the deletion request and what it clears,
// a refused deletion, a full-offline account's local deletion; the analytics section's display
// modes, its policy links and the opt-out control.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/AccountSettingsViewController.h"
#include "account/AccountSettingsViewModel.h"
#include "base/AppLanguage.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "network/ProfileRequestType.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/AttributedString.h"
#include "platform/keychain/Keychain.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/FeatureManager.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "shell/AppClasses.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "sync/CloudDataManager.h"
#include "tests/WebServiceTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::AccountSettingsViewController;
using vantaline::localized;

constexpr const char* kDeletionEmail = "grace.deletion@example.org";
constexpr const char* kDeletionPassword = "Quartz#Lane-42";
// The two addresses differ so that openedURLs shows which of the pages was opened.
constexpr const char* kCookieAddress = "https://legal.example.org/cookies";
constexpr const char* kSensitiveAddress = "https://legal.example.org/sensitive";

// Each test begins with start, which builds the app and the web service, signs the user in and
// returns the pushed screen. The helpers that tap, scroll or read the journal dereference harness_
// or standIn_, so they must not run before it.
class AccountSettingsDeletionTest : public ::testing::Test {
 protected:
  void TearDown() override { stop(); }

  // A fresh app for a signed-in user of the country, the account settings pushed on a navigation
  // controller that is the window's root.
  std::shared_ptr<AccountSettingsViewController> start(const std::string& country,
                                                       bool fullOffline = false,
                                                       bool oneTrustUser = false) {
    // Tests that loop over cases call start once per case, so the previous app is taken down
    // before a new harness is built.
    stop();
    harness_.emplace();
    standIn_ = startStandIn();
    platform::ui::Application::shared().setOpenableSchemes({"https"});
    vantaline::registerAppClasses();
    auto& regions = vantaline::RegionSettingsManager::shared();
    // The deletion tests look at the "countrySelection" default afterwards: it must be gone after
    // a deletion and still there after a refused one.
    regions.saveCountrySelection(country);
    regions.setSelectedCountry(country);
    // The database has to be open before storeRecord writes the profile further down.
    EXPECT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());

    signInAtStandIn(*standIn_, kDeletionEmail, kDeletionPassword);
    markUserSignedIn(kDeletionEmail);
    vantaline::UserProfile profile;
    profile.setEmailAddress(kDeletionEmail);
    profile.setName("Grace");
    profile.setCountry(country);
    profile.setLocale("en-US");
    // Cloud storage and full offline exclude each other here: start("DE", true) gives a user with
    // cloud opt false and full offline true.
    profile.setCloudOpt(!fullOffline);
    // The opt-out control test relies on this starting value: it first opts out and then returns
    // to it.
    profile.setOptInAnalytics(true);
    profile.setIsFullOffline(fullOffline);
    profile.setOneTrustUser(oneTrustUser);
    profile.setIsSynced(true);
    storeRecord(profile);
    vantaline::FeatureManager::shared().notifyRegionSettingsChanged(
        regions.selectedRegionSettings());
    vantaline::FeatureManager::shared().notifyUserProfileChanged(profile);
    settle();
    // Drops the requests made by signing in and starting up, so that the counts in the tests cover
    // only what happens from opening the screen on.
    standIn_->clearJournal();
    return openScreen();
  }

  std::shared_ptr<AccountSettingsViewController> openScreen() {
    // The plain root controller lies under the settings screen, so the screen is pushed as in the
    // app and has a navigation controller that can present over it.
    auto root = std::make_shared<vantaline::BaseViewController>();
    harness_->show(vantaline::BaseNavigationController::make(root));
    harness_->settle();
    auto screen =
        platform::ui::Storyboard::named("Profile")->instantiate<AccountSettingsViewController>(
            "AccountSettingsViewController");
    EXPECT_TRUE(screen);
    harness_->topNavigationController()->pushViewController(screen, false);
    harness_->settle();
    return screen;
  }

  void stop() {
    if (!harness_)
      return;
    // Pending work runs out while the harness and the web service still exist; only then are they
    // released, the service first.
    settle();
    standIn_.reset();
    harness_.reset();
  }

  void settle() { settleRunLoop(*harness_); }

  // The selected region's settings with the support addresses, the privacy-policy display flag and
  // the consent platform given; an absent address is removed.
  static void configureRegion(std::optional<std::string> cookie,
                              std::optional<std::string> sensitive,
                              bool privacyPolicyShown,
                              bool consentPlatform = false) {
    auto& regions = vantaline::RegionSettingsManager::shared();
    // A copy of the selected settings is edited and then selected in its place, so what is not
    // named here keeps the region's values. Because start selects the region's settings itself,
    // this has to be called after start.
    auto settings = std::make_shared<vantaline::RegionSettings>(*regions.selectedRegionSettings());
    // The next lines write through the optional, so a region without support configuration gets an
    // empty one first.
    if (!settings->appSupportConfiguration)
      settings->appSupportConfiguration.emplace(Dictionary{});
    settings->appSupportConfiguration->cookiePolicyURL = std::move(cookie);
    settings->appSupportConfiguration->limitSensitivePersonalInformationURL = std::move(sensitive);
    settings->appDisplayConfiguration->isAccountSettingsPrivacyPolicyEnabled = privacyPolicyShown;
    settings->oneTrustEnabled = consentPlatform;
    regions.setSelectedRegionSettings(settings);
  }

  // Answers the bodies of the matching requests in journal order. A request without a body still
  // adds an empty string, so the size of the result is the number of requests; the path must match
  // exactly.
  std::vector<std::string> requests(const std::string& method, const std::string& path) const {
    std::vector<std::string> found;
    for (const auto& entry : standIn_->journal())
      if (entry.method == method && entry.path == path)
        found.push_back(entry.body);
    return found;
  }

  // Without an alert the text is empty, so a comparison fails with a readable message instead of
  // reading an empty optional.
  static std::string shownMessage() { return alertMessage().value_or(""); }
  bool tapPopUpButton(const std::string& title) {
    // The qualification is needed because this member's name hides the free function of the same
    // name.
    return apptest::tapPopUpButton(*harness_, title, 5.0);
  }
  // Scrolls the row into sight and taps the view.
  bool tapInRow(AccountSettingsViewController& screen,
                const std::shared_ptr<platform::ui::View>& row,
                const std::shared_ptr<platform::ui::View>& target) {
    // scrollRectToVisible works in the scroll view's coordinates, so the row's bounds are
    // converted from the row's own first.
    screen.scrollView->scrollRectToVisible(
        row->convertRectTo(row->bounds(), screen.scrollView.get()), false);
    harness_->settle();
    auto tapped = harness_->tap(target);
    // The error is read only when the expectation fails, since gtest evaluates the streamed part
    // in that case alone. The result is returned as well, so that the caller can stop the test
    // with ASSERT_TRUE.
    EXPECT_TRUE(tapped) << tapped.error().description();
    // Work started by the tap finishes before the return, so tests can check alerts and requests
    // straight away.
    settle();
    return static_cast<bool>(tapped);
  }
  // Scrolls the form to its end, as a person scrolls down to its last button; answers the room
  // left on screen under that button.
  double scrollToEnd(AccountSettingsViewController& screen,
                     const std::shared_ptr<platform::ui::View>& last) {
    auto& scroll = *screen.scrollView;
    // The offset at which the content's end, with its bottom inset, meets the lower edge of the
    // view: content 1200 high, inset 34 and a view of 800 give 434.
    const double end =
        scroll.contentSize().height + scroll.contentInset.bottom - scroll.bounds().size.height;
    // Content shorter than the view would give a negative end, such as 500 + 34 - 800 = -266; the
    // offset then stays at the resting position, -88 for a top inset of 88.
    scroll.setContentOffset({scroll.contentOffset().x, std::max(end, -scroll.contentInset.top)});
    harness_->settle();
    // The scroll view's bounds move with its offset, so both edges are in content coordinates: at
    // offset 434 a view of 800 ends at 1234, less the inset of 34 is 1200, and a button ending at
    // 1170 leaves 30.
    const auto shown = last->convertRectTo(last->bounds(), &scroll);
    return scroll.bounds().maxY() - scroll.contentInset.bottom - shown.maxY();
  }
  // Taps the label on the character at the byte offset of its text, placed as the tap test places
  // it: the text's used rectangle centred in the label.
  bool tapLabelCharacter(AccountSettingsViewController& screen,
                         const std::shared_ptr<platform::ui::Label>& label,
                         size_t offset) {
    // The row scrolled to is fixed, so this helper serves only labels inside the analytics
    // section.
    const auto& row = screen.analyticsOptOutContainerView;
    screen.scrollView->scrollRectToVisible(
        row->convertRectTo(row->bounds(), screen.scrollView.get()), false);
    harness_->settle();
    // Where the label draws the character: laid out in the label's alignment, in the middle of
    // its height.
    platform::graphics::AttributedString text = label->attributedText();
    auto style = text.paragraphStyle();
    style.alignment = label->textAlignment();
    text.setParagraphStyle(style);
    const platform::graphics::Size box = label->bounds().size;
    auto rect = text.characterRect(offset, box);
    EXPECT_TRUE(rect) << offset;
    // An offset the layout has no character for has already been reported above; returning here
    // avoids reading the missing rectangle.
    if (!rect)
      return false;
    const platform::graphics::Rect used = text.usedRect(box);
    // Only the height needs centring, as the layout has already placed the text across the full
    // width. In a label 40 high with text 20 high, a character centred at 10 is tapped at (40 -
    // 20) / 2 + 10 = 20.
    const platform::graphics::Point point{rect->midX(),
                                          (box.height - used.size.height) / 2 + rect->midY()};
    // Checks the computed point against the label's own hit test before tapping, so that a
    // misplaced tap can be told from a link that does not react.
    EXPECT_EQ(label->characterIndexAt(point), offset) << "the label draws it there";
    auto tapped = harness_->tapAt(label, point);
    EXPECT_TRUE(tapped) << tapped.error().description();
    settle();
    return static_cast<bool>(tapped);
  }
  // Empty when the keychain holds no token, which the tests take as the sign of a signed-out user.
  static std::optional<std::string> accessToken() {
    return platform::Keychain::string(vantaline::Authentication::keychainService(), "accessToken");
  }
  // The list keeps growing during a test, so the checks look at its size and at the newest index.
  static std::vector<std::string> openedURLs() {
    return platform::ui::Application::shared().openedURLs();
  }

  // build/app/gallery/AccountSettings-<name>.png
  static void drawGallery(const std::string& name) {
    // The gallery lies beside the fixtures folder; create_directories accepts a folder that is
    // already there, so every test may call this.
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto written = platform::ui::snapshot(folder / ("AccountSettings-" + name + ".png"));
    EXPECT_TRUE(written) << written.error().description();
  }

  platform::ui::AppHarness& app() { return *harness_; }
  sim::WebServiceStandIn& standIn() { return *standIn_; }

 private:
  // Members are destroyed in reverse order, so the web service goes before the harness even
  // without stop.
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

// --- Deletion

TEST_F(AccountSettingsDeletionTest, TheRegionDecidesTheConfirmationsBeforeTheAccountIsDeleted) {
  struct RegionCase {
    const char* country;
    // The texts of the confirmations in order; the last one's Yes deletes.
    std::vector<std::string> messages;
  };
  // The US asks once, JP asks twice and DE asks once with a text of its own.
  const RegionCase cases[] = {
      {"US", {localized("account_settings_delete_confirmation_message")}},
      {"JP",
       {localized("account_settings_delete_confirmation_message"),
        vantaline::replacingAppNamePlaceholder(
            localized("account_settings_delete_confirmation_message_jp"))}},
      {"DE",
       {vantaline::replacingAppNamePlaceholder(
           localized("account_settings_delete_confirmation_message_eu"))}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.country);
    auto screen = start(c.country);
    // The form's last button, with room under it at the end of the form.
    EXPECT_GE(scrollToEnd(*screen, screen->deleteAccountButton), 24) << c.country;
    ASSERT_TRUE(tapInRow(*screen, screen->deleteAccountView, screen->deleteAccountButton));
    for (size_t i = 0; i < c.messages.size(); ++i) {
      ASSERT_TRUE(shownAlert()) << i;
      if (i == c.messages.size() - 1)
        drawGallery(std::string("DeleteConfirmation-") + c.country);
      EXPECT_EQ(shownMessage(), c.messages[i]);
      // Only the last confirmation carries the deleting tag: for JP, i = 0 expects
      // kAsianDeletionTag and i = 1 kDeleteAccountTag, while for US and DE i = 0 is already the
      // last.
      EXPECT_EQ(shownAlert()->tag(), i + 1 < c.messages.size()
                                         ? AccountSettingsViewController::kAsianDeletionTag
                                         : AccountSettingsViewController::kDeleteAccountTag);
      // Checked before each Yes, so a request sent by opening the alert, or by JP's first Yes,
      // fails here.
      EXPECT_TRUE(requests("DELETE", "/user").empty());
      ASSERT_TRUE(tapPopUpButton(localized("def_yes")));
    }
    if (std::string(c.country) == "DE") {
      // The expected text went through the same replacement as the shown one, so their being equal
      // does not prove that a name was put in; this does.
      EXPECT_NE(c.messages[0].find("Tandry"), std::string::npos);
    }

    // One request in all, and after it the profile, the token and the country choice are gone from
    // the phone too.
    EXPECT_EQ(requests("DELETE", "/user").size(), 1u);
    EXPECT_FALSE(vantaline::UserProfile::fetch(kDeletionEmail));
    EXPECT_FALSE(accessToken());
    EXPECT_TRUE(platform::UserDefaults::standard()->objectForKey("countrySelection").isAbsent());
    // The account-deleted screen is presented full screen over the navigation controller, when
    // the storyboard has it.
    auto presented = screen->navigationController()->presentedViewController();
    if (platform::ui::Storyboard::named("Profile")->contains(
            "DeleteAccountSuccessViewController")) {
      auto navigation = std::dynamic_pointer_cast<vantaline::BaseNavigationController>(presented);
      ASSERT_TRUE(navigation);
      EXPECT_EQ(navigation->viewControllers().front()->className(),
                "DeleteAccountSuccessViewController");
    } else {
      EXPECT_FALSE(presented);
    }
  }
}

TEST_F(AccountSettingsDeletionTest, CancelOrARefusedDeletionKeepsTheAccount) {
  // One screen serves both halves, so the second also shows that the deletion can be started again
  // after a cancel.
  auto screen = start("US");
  ASSERT_TRUE(tapInRow(*screen, screen->deleteAccountView, screen->deleteAccountButton));
  ASSERT_TRUE(tapPopUpButton(localized("def_cancel")));
  EXPECT_FALSE(shownAlert());
  EXPECT_TRUE(requests("DELETE", "/user").empty());

  // From here on the service answers /user with an error code, so the request is sent and refused.
  standIn().addFault("/user", sim::WebServiceStandIn::Fault::withErrorCode("INVALID_RESPONSE"));
  ASSERT_TRUE(tapInRow(*screen, screen->deleteAccountView, screen->deleteAccountButton));
  ASSERT_TRUE(tapPopUpButton(localized("def_yes")));
  EXPECT_EQ(requests("DELETE", "/user").size(), 1u);
  // rfind with position 0 is a prefix test: the alert must start with the title and a blank line,
  // while the reason after it is left open.
  EXPECT_EQ(shownMessage().rfind(localized("def_alert") + "\n\n", 0), 0u) << shownMessage();
  // The counterpart of the successful deletion: the profile, the token and the country choice must
  // all survive, and no account-deleted screen may appear.
  EXPECT_TRUE(vantaline::UserProfile::fetch(kDeletionEmail));
  EXPECT_TRUE(accessToken());
  EXPECT_FALSE(platform::UserDefaults::standard()->objectForKey("countrySelection").isAbsent());
  EXPECT_FALSE(screen->navigationController()->presentedViewController());
}

// An accepted cloud data deletion whose answer lacks the user's data (no "data", an empty one, no
// country) is handed on unchanged and leaves the download cursors and the profile alone.
TEST_F(AccountSettingsDeletionTest, AnAcceptedCloudDeletionWithoutTheUsersDataChangesNothingHere) {
  // The screen itself is not needed, only the signed-in user and the running web service.
  start("US");
  auto defaults = platform::UserDefaults::standard();
  for (const char* body : {R"({"success": true})", R"({"success": true, "data": {}})",
                           R"({"success": true, "data": {"attributes": {"country": ""}}})"}) {
    SCOPED_TRACE(body);
    // The cursor is planted anew in each pass, so finding it afterwards shows that this answer did
    // not clear it.
    defaults->setObject(Value(int64_t{1700000000000}), "weightLastSyncTime");
    standIn().addFault("/cloud-user-data", sim::WebServiceStandIn::Fault::withBody(body));
    auto model = vantaline::AccountSettingsViewModel::makeFromStoredProfile();
    // Being optional, it tells a callback that never came from one that brought an empty
    // dictionary.
    std::optional<Dictionary> answer;
    model->deleteCloudUserData([&](const Dictionary& received) { answer = received; });
    // The callback holds a reference to answer, so it has to run before this pass ends.
    settle();
    ASSERT_TRUE(answer);
    EXPECT_TRUE((*answer)["success"].boolValue());
    EXPECT_FALSE(defaults->objectForKey("weightLastSyncTime").isAbsent());
    auto profile = vantaline::UserProfile::fetch(kDeletionEmail);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->country().value_or(""), "US");
  }
}

TEST_F(AccountSettingsDeletionTest, AFullOfflineAccountIsDeletedOnThePhoneWithItsDatabase) {
  auto screen = start("DE", /*fullOffline=*/true);
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
  ASSERT_TRUE(vantaline::UserProfileManager::isFullOfflineUser());
  // The user reads the app in German, the language of the profile, on an English phone.
  auto profile = vantaline::UserProfile::fetch(kDeletionEmail);
  ASSERT_TRUE(profile);
  // The change is made on a detached copy of the fetched profile and then stored, so the other
  // fields stay as start set them.
  vantaline::UserProfile german(profile->detachedCopy());
  german.setLocale("de-DE");
  storeRecord(german);
  // Called after the profile is stored, because the language to apply is the one the profile now
  // names.
  vantaline::RegionSettingsManager::shared().applyAppLanguage();
  // These two must hold first: were the app not in German at this point, finding English after the
  // deletion would prove nothing.
  ASSERT_EQ(vantaline::appLocalizedLanguage(), "de-DE");
  ASSERT_EQ(localized("def_yes"), "Ja");
  ASSERT_TRUE(tapInRow(*screen, screen->deleteAccountView, screen->deleteAccountButton));
  // The title is looked up while the app is still in German, so the button tapped is "Ja".
  ASSERT_TRUE(tapPopUpButton(localized("def_yes")));
  settle();
  // The signed-out start that follows speaks the phone's language again.
  EXPECT_EQ(vantaline::appLocalizedLanguage(), "en-US");
  EXPECT_EQ(localized("def_yes"), "Yes");

  // Unlike a cloud user's deletion, this one sends nothing to the service, and it presents no
  // account-deleted screen either.
  EXPECT_TRUE(requests("DELETE", "/user").empty());
  // The user's database went: the file open now holds no profile of the user.
  EXPECT_FALSE(vantaline::UserProfile::fetch(kDeletionEmail));
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("isUserLoggedIn"));
  EXPECT_FALSE(accessToken());
  EXPECT_FALSE(screen->navigationController()->presentedViewController());
}

// --- Analytics section

TEST_F(AccountSettingsDeletionTest, TheAnalyticsSectionFollowsItsModeAndConsentMode) {
  struct ModeCase {
    const char* name;
    std::optional<std::string> cookie;
    bool privacyPolicyShown;
    bool consentMode;
    int mode;
    bool hidden;
    double height;
    std::string title;
  };
  // The mode follows from the region alone: 0 with a cookie address and the privacy policy shown,
  // 2 with the address only, 1 without an address. Consent mode leaves the number as it is but
  // hides the section, whose height stays at 147; mode 1 is hidden with height 0 and no title.
  const ModeCase cases[] = {
      {"linked", kCookieAddress, true, false, 0, false, 147,
       "Opt out of analytics tracking. Cookie policy"},
      {"linked, consent mode", kCookieAddress, true, true, 0, true, 147,
       "Opt out of analytics tracking. Cookie policy"},
      {"no cookie policy", std::nullopt, true, false, 1, true, 0, ""},
      {"learn more", kCookieAddress, false, false, 2, false, 147,
       localized("accounts_settings_opt_out_analytics_tracking_label")},
      {"learn more, consent mode", kCookieAddress, false, true, 2, true, 147,
       localized("accounts_settings_opt_out_analytics_tracking_label")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = start("US", false, c.consentMode);
    configureRegion(c.cookie, kSensitiveAddress, c.privacyPolicyShown, c.consentMode);
    // Consent mode is set in three places: the user's profile through start, the region's
    // settings, and this default. The assertion on isConsentPlatformActive confirms the combined
    // result before the screen is checked.
    platform::UserDefaults::standard()->setBool(c.consentMode, "onetrustenabled");
    ASSERT_EQ(vantaline::AccountSettingsViewModel::analyticsOptOutDisplayMode(), c.mode);
    ASSERT_EQ(vantaline::isConsentPlatformActive(), c.consentMode);
    // The screen was opened before the region was changed, so the section is applied again by
    // hand.
    screen->applyAnalyticsSection(c.mode);
    EXPECT_EQ(screen->analyticsOptOutContainerView->isHidden(), c.hidden);
    EXPECT_EQ(screen->analyticsOptOutContainterViewHeightConst->constant(), c.height);
    EXPECT_EQ(screen->analyticsOptOutTitleLabel->attributedText().string(), c.title);
  }
}

TEST_F(AccountSettingsDeletionTest, PolicyLinksOpenTheirPagesAndNeedTheNetworkForCookies) {
  auto screen = start("US");
  configureRegion(kCookieAddress, kSensitiveAddress, true);
  screen->applyAnalyticsSection(0);
  settle();
  const auto& row = screen->analyticsOptOutContainerView;
  screen->scrollView->scrollRectToVisible(
      row->convertRectTo(row->bounds(), screen->scrollView.get()), false);
  app().settle();
  drawGallery("AnalyticsLinked");

  // The bracketed words of the title open the cookie policy, elsewhere nothing.
  const std::string title = screen->analyticsOptOutTitleLabel->attributedText().string();
  // Character 0 belongs to the plain words before the link: the tap must arrive and yet open
  // nothing.
  ASSERT_TRUE(tapLabelCharacter(*screen, screen->analyticsOptOutTitleLabel, 0));
  EXPECT_TRUE(openedURLs().empty());
  // Three characters into the link keeps clear of its edge: "Cookie policy" starts at 31 in this
  // title, so the tap lands on 34, the "k".
  ASSERT_TRUE(tapLabelCharacter(*screen, screen->analyticsOptOutTitleLabel,
                                title.find("Cookie policy") + 3));
  EXPECT_EQ(openedURLs(), std::vector<std::string>{kCookieAddress});

  // The bracketed words of the second label open the privacy policy page.
  const std::string policy = screen->analyticsOptOutLearnMoreLabel->attributedText().string();
  ASSERT_TRUE(tapLabelCharacter(*screen, screen->analyticsOptOutLearnMoreLabel,
                                policy.find("privacy policy") + 3));
  ASSERT_EQ(openedURLs().size(), 2u);
  const std::string policyPage = vantaline::RegionSettingsManager::shared()
                                     .selectedRegionSettings()
                                     ->appSupportConfiguration->policyPageURL(true);
  // Only the part before "?" is compared, so differing query parameters do not matter; without a
  // "?" find gives npos and substr keeps the whole address.
  EXPECT_EQ(openedURLs()[1].substr(0, openedURLs()[1].find('?')),
            policyPage.substr(0, policyPage.find('?')));

  // Mode 2: the underlined learn-more text opens the cookie policy.
  screen->applyAnalyticsSection(2);
  settle();
  drawGallery("AnalyticsLearnMore");
  // The two links of the section are set at one size: "Learn more" as large as the
  // sensitive-information link under it.
  const auto& learnMore = *screen->analyticsOptOutLearnMoreLabel;
  const auto learnMoreText = learnMore.attributedText();
  ASSERT_FALSE(learnMoreText.runs().empty());
  const auto& runFont = learnMoreText.runs().front().attributes.font;
  // A run without a font of its own is measured by the label's font instead.
  EXPECT_EQ(runFont ? runFont->pointSize() : learnMore.font().pointSize(),
            screen->sensitiveInfoButton->titleLabel()->font().pointSize());
  ASSERT_TRUE(tapLabelCharacter(*screen, screen->analyticsOptOutLearnMoreLabel, 1));
  ASSERT_EQ(openedURLs().size(), 3u);
  EXPECT_EQ(openedURLs()[2], kCookieAddress);

  // The sensitive-information page opens when reachable; offline, the cookie policy and that
  // page show the no-connection text instead.
  screen->sensitiveInfoButtonAction();
  ASSERT_EQ(openedURLs().size(), 4u);
  EXPECT_EQ(openedURLs()[3], kSensitiveAddress);
  // Switched off only after the online checks, so the four addresses opened so far are the count
  // that must not grow.
  setOnline(false);
  // Pointers to the two member functions put both actions through the same check; each alert is
  // dismissed before the next action, so the second text cannot be a leftover of the first.
  for (auto action : {&AccountSettingsViewController::openCookiePolicy,
                      &AccountSettingsViewController::sensitiveInfoButtonAction}) {
    ((*screen).*action)();
    settle();
    EXPECT_EQ(shownMessage(), localized("def_error_no_internet"));
    ASSERT_TRUE(tapPopUpButton(localized("def_ok")));
  }
  EXPECT_EQ(openedURLs().size(), 4u);
}

TEST_F(AccountSettingsDeletionTest, TheOptOutControlEditsTheChoiceUntilSave) {
  auto screen = start("DE");
  auto& control = *screen->analyticsOptOutSegmentControl;
  // The stored choice is opted in, and Save is disabled as long as nothing differs from it; the
  // steps below build on both.
  ASSERT_EQ(control.selectedSegmentIndex, 2);
  ASSERT_FALSE(screen->saveButton()->isEnabled);
  ASSERT_TRUE(tapInRow(*screen, screen->analyticsOptOutContainerView, control.buttons.at(0)));
  EXPECT_FALSE(screen->viewModel->optInAnalytics);
  EXPECT_TRUE(screen->saveButton()->isEnabled);
  // Going back to the stored choice disables Save again, so the button follows the difference from
  // the profile and not the mere fact of a tap.
  ASSERT_TRUE(tapInRow(*screen, screen->analyticsOptOutContainerView, control.buttons.at(1)));
  EXPECT_TRUE(screen->viewModel->optInAnalytics);
  EXPECT_FALSE(screen->saveButton()->isEnabled);
  // Neither tap may send the profile: the choice stays in the view model until Save.
  EXPECT_TRUE(requests("POST", "/user").empty());
}

}  // namespace
}  // namespace apptest
