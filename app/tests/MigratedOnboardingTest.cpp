// The welcome and the privacy screen of users who come from the older app generation, in the app
// as `vantaline` starts it (composition root, web-service stand-in on loopback, virtual clock):
// the routing's onboarding with its 15-day count, the partner app's consent and store page, the
// support links in the text; the privacy screen's two openers, its consent-platform variant and
// its logout. Pictures: build/app/gallery/MigratedOnboarding.png, MigratedPrivacy.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/TermsAndConditionsViewController.h"
#include "account/UserAccount.h"
#include "base/BuildSettings.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "migration/TDMigratedOnboardingViewController.h"
#include "migration/TDMigratedPrivacyViewController.h"
#include "platform/app/CellularProvider.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/MigrationTestSupport.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/Utilities.h"

namespace apptest::migratedonboarding {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::localized;
using vantaline::TDMigratedOnboardingViewController;
using vantaline::TDMigratedPrivacyViewController;
using vantaline::TDUserType;

constexpr const char* kUser = "older.welcome@example.com";
constexpr const char* kWarningDate = "dateOfShowingDisableEKGWarning";

class MigratedOnboardingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    setOnline(true);
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }
  // The top screen of the started app's window, and its navigation stack.
  std::shared_ptr<platform::ui::ViewController> shownTop() const {
    return delegate_ && delegate_->window() ? shownScreen(*delegate_->window()) : nullptr;
  }
  platform::ui::NavigationController* shownNavigation() const {
    auto shown = shownTop();
    return shown ? shown->navigationController() : nullptr;
  }

  // A signed-in user of the older app (its data moved) with ECG data in the cloud, in the country,
  // the app started as `vantaline` starts it.
  void launch(const std::string& country) {
    platform::UserDefaults::standard()->setBool(true, "ekgDataAvailableInCloud");
    delegate_ = launchOlderAppUser(app(), *standIn_, kUser, country);
    platform::ui::Application::shared().setOpenableSchemes({"https", "tel"});
  }
  template <class Screen>
  std::shared_ptr<Screen> top() {
    return std::dynamic_pointer_cast<Screen>(shownTop());
  }
  std::string shownName() {
    auto shown = shownTop();
    return shown ? shown->storyboardIdentifier() : "no screen";
  }
  // The onboarding of the state pushed as the routing pushes it.
  std::shared_ptr<TDMigratedOnboardingViewController> pushOnboarding(TDUserType state) {
    auto base = top<vantaline::BaseViewController>();
    EXPECT_TRUE(base) << shownName();
    if (base)
      base->pushMigratedOnboarding(std::nullopt, state, std::nullopt);
    settleRunLoop(app(), 1);
    return top<TDMigratedOnboardingViewController>();
  }
  std::optional<Dictionary> lastUserBody() const {
    return lastRequestBody(*standIn_, "POST", "/user");
  }
  // Taps the label on the first character of the part.
  void tapText(const std::shared_ptr<platform::ui::Label>& label, const std::string& part) {
    const size_t at = label->attributedText().string().find(part);
    ASSERT_NE(at, std::string::npos) << part;
    const auto size = label->bounds().size;
    for (double y = 1; y < size.height; y += 2)
      for (double x = 1; x < size.width; x += 2)
        if (auto index = label->characterIndexAt({x, y}); index && *index == at) {
          ASSERT_TRUE(app().tapAt(label, {x, y}));
          app().settle();
          return;
        }
    FAIL() << "no point on " << part;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

// A Canadian account of the older apps with ECG data and no app version: the start shows the
// onboarding of its state with 15 days and stores the first showing; the partner app asks for the
// consent first: offline the error table's text, then confirmed "zqEkgDataShare" true is sent,
// the profile keeps it, the store page opens and the routing goes on.
TEST_F(MigratedOnboardingTest, TheStartShowsTheOnboardingAndTheConsentOpensThePartnerApp) {
  launch("CA");
  auto onboarding = top<TDMigratedOnboardingViewController>();
  ASSERT_TRUE(onboarding) << shownName();
  EXPECT_EQ(onboarding->tdUserType, TDUserType::migratedWithEKGNoDuetra);
  const std::string text = onboarding->descriptionLabel->attributedText().string();
  EXPECT_EQ(text, TDMigratedOnboardingViewController::descriptionText(
                      TDUserType::migratedWithEKGNoDuetra));
  EXPECT_NE(text.find("15"), std::string::npos) << text;
  EXPECT_EQ(platform::UserDefaults::standard()->objectForKey(kWarningDate).kind(),
            Value::Kind::Int);
  EXPECT_FALSE(onboarding->takeMeToPulsorButton->isHidden());
  EXPECT_TRUE(onboarding->navigationItem().hidesBackButton);
  const auto window = delegate_->window()->bounds();
  for (const auto& button :
       {onboarding->takeMeToPulsorButton, onboarding->continueOnboardingButton})
    EXPECT_LE(button->convertRectTo(button->bounds(), nullptr).maxY(), window.maxY())
        << "the buttons stand inside the window";
  // The state's text follows the top at once: the empty title, name and subtitle take no room.
  EXPECT_LE(onboarding->descriptionLabel->frame().origin.y,
            onboarding->titleLabel->frame().origin.y)
      << "no blank above the text";
  EXPECT_GE(onboarding->descriptionLabel->frame().size.height,
            onboarding->descriptionLabel
                ->sizeThatFits({onboarding->descriptionLabel->frame().size.width, 10000})
                .height);
  galleryPicture(delegate_, "MigratedOnboarding.png");

  setOnline(false);
  ASSERT_TRUE(app().tap(onboarding->takeMeToPulsorButton));
  EXPECT_EQ(shownAlert()->tag(), TDMigratedOnboardingViewController::consentPopupTag);
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_confirm")));
  EXPECT_EQ(alertMessage(), std::optional<std::string>(localized("def_error_no_internet")));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok")));
  EXPECT_FALSE(lastUserBody()) << "nothing is sent offline";
  setOnline(true);

  const size_t opened = platform::ui::Application::shared().openedURLs().size();
  ASSERT_TRUE(app().tap(onboarding->takeMeToPulsorButton));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_confirm")));
  settleRunLoop(app(), 3);
  auto body = lastUserBody();
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["zqEkgDataShare"], Value(true));
  auto stored = vantaline::UserProfile::fetch(kUser);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->zqEKGDataShare());
  const auto& urls = platform::ui::Application::shared().openedURLs();
  ASSERT_GT(urls.size(), opened);
  EXPECT_EQ(urls[opened], TDMigratedOnboardingViewController::partnerAppStoreURL());
  EXPECT_FALSE(top<TDMigratedOnboardingViewController>()) << "the routing goes on";
}

// The count runs from the first showing: three whole days later 12; a stored date that is not an
// integer counts 15 and stays. Each state's text and partner-app button.
TEST_F(MigratedOnboardingTest, TheWarningPeriodCountsDownAndEachStateHasItsText) {
  launch("DE");
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey(kWarningDate);
  auto onboarding = pushOnboarding(TDUserType::tdUserWithEKGDataWithoutVelmoDuetra);
  ASSERT_TRUE(onboarding);
  EXPECT_NE(onboarding->descriptionLabel->text().find("15"), std::string::npos);
  auto* clock = platform::Clock::virtualClock();
  ASSERT_TRUE(clock);
  clock->setWallTime(platform::Date::now().addingTimeInterval(3 * 86400 + 60));
  onboarding->viewWillAppear(false);
  EXPECT_EQ(TDMigratedOnboardingViewController::daysLeftInEcgWarningPeriod(), 12);
  EXPECT_NE(onboarding->descriptionLabel->text().find("12"), std::string::npos)
      << onboarding->descriptionLabel->text();

  defaults->setObject(Value("yesterday"), kWarningDate);
  onboarding->viewWillAppear(false);
  EXPECT_EQ(TDMigratedOnboardingViewController::daysLeftInEcgWarningPeriod(), 15);
  EXPECT_EQ(defaults->objectForKey(kWarningDate), Value("yesterday")) << "not overwritten";

  struct Case {
    TDUserType state;
    bool buttonHidden;
    bool textEmpty;
  };
  for (const Case& c : {Case{TDUserType::tdUserWithVelmoDuetra, true, false},
                        Case{TDUserType::tdUserWithEKGDataWithoutVelmoDuetra, false, false},
                        Case{TDUserType::migratedWithEKGNoDuetra, false, false},
                        Case{TDUserType::tdUserWithoutVelmoDuetraWithoutEKGData, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.state));
    auto shown = pushOnboarding(c.state);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->takeMeToPulsorButton->isHidden(), c.buttonHidden);
    EXPECT_EQ(shown->descriptionLabel->text().empty(), c.textEmpty);
    EXPECT_EQ(shown->userNameLabel->text(), "");
  }

  // Without a state the partner app's page opens at once.
  auto direct = top<TDMigratedOnboardingViewController>();
  direct->tdUserType = TDUserType::tdUserWithEKGDataWithoutVelmoDuetra;
  const size_t opened = platform::ui::Application::shared().openedURLs().size();
  auto tapped = app().tap(direct->takeMeToPulsorButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  EXPECT_FALSE(shownAlert());
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().size(), opened + 1);
}

// A tap on the support address opens the mail composer with the app name put into the subject; a
// tap on the number dials it.
TEST_F(MigratedOnboardingTest, TheSupportAddressAndNumberInTheTextAreLinks) {
  launch("DE");
  auto onboarding = pushOnboarding(TDUserType::tdUserWithVelmoDuetra);
  ASSERT_TRUE(onboarding);
  const auto text = onboarding->descriptionLabel->attributedText();
  bool underlined = false;
  for (const auto& run : text.runs())
    if (run.text == TDMigratedOnboardingViewController::supportEmailAddress())
      underlined = run.attributes.underline && run.attributes.link;
  EXPECT_TRUE(underlined) << "the address is marked as a link";

  platform::ui::MailComposeViewController::setCanSendMail(true);
  tapText(onboarding->descriptionLabel, TDMigratedOnboardingViewController::supportEmailAddress());
  auto mail = std::dynamic_pointer_cast<platform::ui::MailComposeViewController>(shownTop());
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->toRecipients,
            std::vector<std::string>{TDMigratedOnboardingViewController::supportEmailAddress()});
  EXPECT_EQ(mail->subject,
            vantaline::replacingAppNamePlaceholder(localized("help_support_email_subject")));
  EXPECT_EQ(mail->subject.find("{AppName}"), std::string::npos);
  mail->dismiss(false);
  app().settle();

  platform::CellularProvider::setSubscriberCellularProvider(
      platform::CellularProvider::Carrier{"Carrier", "302", "610", "ca"});
  const size_t opened = platform::ui::Application::shared().openedURLs().size();
  tapText(onboarding->descriptionLabel, TDMigratedOnboardingViewController::supportPhoneNumber());
  const auto& urls = platform::ui::Application::shared().openedURLs();
  ASSERT_EQ(urls.size(), opened + 1);
  EXPECT_EQ(urls.back(), "tel://" + TDMigratedOnboardingViewController::supportPhoneNumber());
}

// A composer that fails shows its error in a one-button pop-up and closes; any other end only
// closes it.
TEST_F(MigratedOnboardingTest, AFailedSupportMailShowsItsErrorAndClosesTheComposer) {
  launch("DE");
  auto onboarding = pushOnboarding(TDUserType::tdUserWithVelmoDuetra);
  ASSERT_TRUE(onboarding);
  platform::ui::MailComposeViewController::setCanSendMail(true);
  struct Case {
    const char* name;
    platform::ui::MailComposeResult result;
    bool popUp;
  };
  const platform::Error failure("MailDomain", 7, Value());
  for (const Case& c : {Case{"failed", platform::ui::MailComposeResult::failed, true},
                        Case{"sent", platform::ui::MailComposeResult::sent, false},
                        Case{"cancelled", platform::ui::MailComposeResult::cancelled, false}}) {
    SCOPED_TRACE(c.name);
    tapText(onboarding->descriptionLabel,
            TDMigratedOnboardingViewController::supportEmailAddress());
    auto mail = std::dynamic_pointer_cast<platform::ui::MailComposeViewController>(shownTop());
    ASSERT_TRUE(mail);
    mail->finish(c.result, failure);
    settleRunLoop(app(), 1);
    EXPECT_EQ(shownTop(), onboarding) << "the composer is closed";
    if (c.popUp) {
      EXPECT_EQ(alertMessage(), std::optional<std::string>(failure.description()));
      ASSERT_TRUE(tapPopUpButton(app(), localized("Ok")));
    }
    EXPECT_FALSE(shownAlert());
  }
}

// In a consent-managed region the privacy screen of a user marked for the consent platform has
// the sign-up title and no logout; a user not marked keeps the plain title and the logout.
TEST_F(MigratedOnboardingTest, TheConsentPlatformsUserSeesTheSignUpPrivacyTitleWithoutLogout) {
  launch("DE");
  auto region = vantaline::RegionSettingsManager::shared().selectedRegionSettings();
  ASSERT_TRUE(region && region->oneTrustEnabled) << "the region manages consents";
  platform::UserDefaults::standard()->setBool(true, "onetrustenabled");
  struct Case {
    bool oneTrustUser;
    const char* title;
    bool logout;
  };
  for (const Case& c : {Case{true, "onboarding_privacy_title_for_signup_flow", false},
                        Case{false, "onboarding_privacy_title", true}}) {
    SCOPED_TRACE(c.title);
    auto profile = vantaline::UserProfile::fetch(kUser);
    ASSERT_TRUE(profile);
    vantaline::UserProfile copy(profile->detachedCopy());
    copy.setOneTrustUser(c.oneTrustUser);
    storeRecord(copy);
    top<vantaline::BaseViewController>()->showMigratedPrivacy(nullptr);
    settleRunLoop(app(), 1);
    auto privacy = top<TDMigratedPrivacyViewController>();
    ASSERT_TRUE(privacy);
    EXPECT_EQ(privacy->titleLabel->text(), localized(c.title));
    EXPECT_EQ(privacy->subTitleLabel->text(), localized("onboarding_privacy_info"));
    EXPECT_EQ(privacy->nextButton->titleForState(platform::ui::ControlState::normal),
              std::optional<std::string>(localized("def_continue")));
    EXPECT_EQ(privacy->navigationItem().rightBarButtonItem() != nullptr, c.logout);
    if (c.oneTrustUser)
      galleryPicture(delegate_, "MigratedPrivacy-ConsentPlatform.png");
    shownNavigation()->popViewController(false);
    settleRunLoop(app(), 1);
  }
}

// Opened by the routing: no back button and the terms screen gets the sign-in's account; from the
// onboarding: a back button and no account. A consent-region user not marked for the consent
// platform sees the plain title and keeps the logout; a confirmed logout signs out on a later turn.
TEST_F(MigratedOnboardingTest, ThePrivacyScreenCarriesItsOpenersAccountAndSignsOut) {
  launch("DE");
  auto account = std::make_shared<vantaline::UserAccount>();
  account->email = kUser;
  top<vantaline::BaseViewController>()->showMigratedPrivacy(account);
  settleRunLoop(app(), 1);
  auto privacy = top<TDMigratedPrivacyViewController>();
  ASSERT_TRUE(privacy);
  EXPECT_TRUE(privacy->navigationItem().hidesBackButton);
  EXPECT_EQ(privacy->titleLabel->text(), localized("onboarding_privacy_title"));
  EXPECT_EQ(privacy->descriptionLabel->text(), localized("onboarding_privacy_info_description"));
  ASSERT_TRUE(privacy->navigationItem().rightBarButtonItem()) << "the logout stays";
  // The text follows its subtitle: no blank between them.
  const auto subtitle = privacy->subTitleLabel->frame();
  EXPECT_LE(privacy->descriptionLabel->frame().origin.y, subtitle.maxY() + 16);
  galleryPicture(delegate_, "MigratedPrivacy.png");
  auto tapped = app().tap(privacy->nextButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  settleRunLoop(app(), 2);
  auto terms = top<vantaline::TermsAndConditionsViewController>();
  ASSERT_TRUE(terms);
  ASSERT_TRUE(terms->viewModel->userAccount);
  EXPECT_EQ(terms->viewModel->userAccount->email, account->email) << "the sign-in's account";
  shownNavigation()->popViewController(false);
  settleRunLoop(app(), 1);

  // From the onboarding without a state.
  auto onboarding = pushOnboarding(TDUserType::tdUserWithVelmoDuetra);
  ASSERT_TRUE(onboarding);
  onboarding->tdUserType.reset();
  tapped = app().tap(onboarding->continueOnboardingButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  settleRunLoop(app(), 1);
  auto fromOnboarding = top<TDMigratedPrivacyViewController>();
  ASSERT_TRUE(fromOnboarding);
  EXPECT_FALSE(fromOnboarding->navigationItem().hidesBackButton);
  EXPECT_TRUE(fromOnboarding->navigationItem().leftBarButtonItem()) << "a back button";
  tapped = app().tap(fromOnboarding->nextButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  settleRunLoop(app(), 2);
  terms = top<vantaline::TermsAndConditionsViewController>();
  ASSERT_TRUE(terms);
  EXPECT_FALSE(terms->viewModel->userAccount && terms->viewModel->userAccount->email)
      << "no account from the onboarding";
  shownNavigation()->popViewController(false);
  settleRunLoop(app(), 1);

  std::vector<std::string> posted;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "forceLogoutUser", [&](const platform::Notification& n) { posted.push_back(n.name); });
  fromOnboarding->logoutButtonAction();
  app().settle();
  auto confirmation = shownAlert();
  ASSERT_TRUE(confirmation);
  EXPECT_EQ(alertMessage(), std::optional<std::string>(localized("profile_logout_message")));
  confirmation->delegate->positiveButtonActionInView(*confirmation);
  EXPECT_TRUE(posted.empty()) << "posted on a later turn";
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(posted.size(), 1u);
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace
}  // namespace apptest::migratedonboarding
