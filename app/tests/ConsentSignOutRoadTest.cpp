// The consents of the consent service across a sign-out, on the app as `vantaline` starts it
// (composition root, web-service stand-in on loopback, the consent client's stand-in; no app
// service installed here): the pulse-wave consent screen's model loads the user's consents, the
// profile's sign-out is confirmed, and the phone then holds no consent of the user who left.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "account/PPWConsentViewModel.h"
#include "account/ProfileViewController.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "legal/ConsentClient.h"
#include "legal/ConsentManager.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/FeatureInterfaces.h"
#include "region/FeatureManager.h"
#include "region/OneTrustCredential.h"
#include "region/PolicyAccepted.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::localized;

// Sign-in, signed-in mark and stored profile must all use this address, or the app would not find
// the user's profile at launch.
constexpr const char* kLeaverEmail = "consent.leaver@example.org";

// The consent service's answer for the user: two policies, the second one declined, and the
// pulse-wave consent given.
std::string leaverConsentAnswer() {
  // Unlike the other test's data, the status varies by purpose. The description is the same for
  // each and is the text the consent screen's model must show.
  auto purpose = [](const std::string& id, const char* status, const char* tag) {
    return R"({"id": ")" + id + R"(", "status": ")" + status + R"(", "label": "Label )" + id +
           R"(", "languages": [{"name": "Pulse wave", "description": "Pulse-wave data",
           "language": "en-US", "default": true}], "attributes": {"tdFeature": [")" +
           tag + R"("]}})";
  };
  return R"({"culture": {"MobileData": {"ucPurposesData": {"purposes": [)" +
         purpose("leaver-terms", "CONSENT_GIVEN", "general") + "," +
         purpose("leaver-new-terms", "NO_CONSENT", "general") + "," +
         purpose("leaver-ppw", "CONSENT_GIVEN", "ppw") + "]}}}}";
}

// The optional tells a call with an empty text from no call at all, which is what the test waits
// on.
struct LeaverTextReceiver : vantaline::PPWConsentTextReceiver {
  std::optional<std::string> text;
  void showConsentText(const std::string& shown) override { text = shown; }
};

// Runs the whole app in one process: launchSignedIn comes first, then useConsentService, and
// signOut needs the dashboard that the launch brings up.
class ConsentSignOutRoadTest : public ::testing::Test {
 public:
  void SetUp() override {
    harness_.emplace();
    // Matches the language of the consent answer, and keeps the localized texts independent of the
    // machine's own setting.
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(30));
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }

  // Account, country, record classes, database and profile have to be in place before
  // launchApplication, because the start decides from them whether it reaches the dashboard.
  void launchSignedIn() {
    signInAtStandIn(*standIn_, kLeaverEmail, "Consent#Road-207");
    markUserSignedIn(kLeaverEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    // The record classes are registered before the database is opened and the profile stored in
    // it.
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kLeaverEmail);
    profile.setCountry(std::string("US"));
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    storeRecord(profile);
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    vantaline::launchApplication();
    settleRunLoop(*harness_);
    ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << "the start reaches the dashboard";
  }

  // The region asks for the pulse-wave consent through the consent service, and the application
  // settings switch the service on.
  static void useConsentService() {
    auto& regions = vantaline::RegionSettingsManager::shared();
    // The change is made on a copy, so anyone still holding the earlier settings object does not
    // see it altered. It needs selected settings to exist, hence the call after launch.
    auto settings = std::make_shared<vantaline::RegionSettings>(*regions.selectedRegionSettings());
    settings->oneTrustEnabled = true;
    settings->ppwConsentRequired = true;
    settings->oneTrustCredential = std::make_shared<vantaline::OneTrustCredential>(
        Dictionary{{"PROD", Value(Dictionary{{"CDN_LOCATION", Value("cdn.example")},
                                             {"DOMAIN_IDENTIFIER", Value("domain-1")}})}});
    regions.setSelectedRegionSettings(settings);
    auto& features = vantaline::FeatureManager::shared();
    // The features are told directly about the new settings, so they are up to date before the
    // screen's model is used.
    features.notifyRegionSettingsChanged(settings);
    // Features that do not take a forced update give a null cast and are passed over.
    for (const auto& feature : features.features())
      if (auto* receiver = dynamic_cast<vantaline::ForceUpdateFeatureInterface*>(feature.get()))
        receiver->forceUpdate(true);
  }

  // The profile pushed on the selected tab, its sign-out tapped and confirmed.
  void signOut() {
    auto tabs = vantaline::dashboardTabBarRoot();
    ASSERT_TRUE(tabs);
    // The selected tab must hold a navigation controller, since the profile is pushed onto its
    // stack.
    auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs->selectedViewController());
    ASSERT_TRUE(stack);
    auto profile =
        platform::ui::Storyboard::named("Profile")->instantiate<vantaline::ProfileViewController>(
            "ProfileViewController");
    stack->pushViewController(profile, false);
    harness_->settle();
    auto button = profile->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(button && button->action);
    // Calls the button's action with the button itself, as a tap would.
    button->action(*button);
    harness_->settle();
    // Makes sure the alert about to be confirmed is the sign-out question and not some other one.
    ASSERT_EQ(alertMessage(), localized("profile_logout_message"));
    auto confirm = shownAlert();
    ASSERT_TRUE(confirm);
    confirm->positiveButtonAction();
    settleRunLoop(*harness_, 30);
    EXPECT_FALSE(vantaline::dashboardTabBarRoot()) << "signed out, the home is gone";
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

TEST_F(ConsentSignOutRoadTest, AfterASignOutThePhoneHoldsNoConsentOfTheUserWhoLeft) {
  launchSignedIn();
  useConsentService();
  auto client = vantaline::ConsentClientStandIn::shared();
  ASSERT_TRUE(client);
  // The same answer is queued twice because its declined policy makes the manager try a second
  // time.
  client->queueAnswer({true, leaverConsentAnswer(), std::nullopt});
  client->queueAnswer({true, leaverConsentAnswer(), std::nullopt});

  // The pulse-wave consent screen's model starts the consent manager with the user's consents.
  auto receiver = std::make_shared<LeaverTextReceiver>();
  vantaline::PPWConsentViewModel model;
  model.loadConsentText(receiver);
  // Waits for the text itself, since loadConsentText hands it over through the receiver and not as
  // a return value.
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return receiver->text.has_value(); },
                                                 std::chrono::seconds(10)));
  EXPECT_EQ(*receiver->text, "Pulse-wave data");
  EXPECT_TRUE(vantaline::PPWConsentViewModel::isPPWConsentAccepted()) << "given by this user";
  auto policy = std::dynamic_pointer_cast<vantaline::PolicyAccepted>(
      vantaline::FeatureManager::shared().feature<vantaline::PolicyAccepted>());
  ASSERT_TRUE(policy);
  // The answer has three purposes, but the pulse-wave one lacks the "general" tag and is no
  // policy.
  EXPECT_EQ(policy->policyConsents().size(), 2u);
  EXPECT_FALSE(policy->isEnabled()) << "the new policy is still declined";

  // Taken after the retry and just before the sign-out, so an equal count later means that signing
  // out did not start the client again.
  const size_t starts = client->startCalls().size();
  signOut();
  EXPECT_EQ(client->startCalls().size(), starts);
  EXPECT_EQ(client->clearCount(), 1) << "the client's stored data cleared";
  EXPECT_FALSE(vantaline::ConsentManager::shared().isInitialized) << "the next user starts afresh";
  EXPECT_TRUE(vantaline::ConsentManager::shared().consents.empty());
  EXPECT_FALSE(
      platform::UserDefaults::standard()->objectForKey("onlineConsentCachingKey").isPresent())
      << "the user's answer is not handed to the next start";
  EXPECT_FALSE(vantaline::PPWConsentViewModel::isPPWConsentAccepted())
      << "no one on this phone has given the pulse-wave consent since";
  // This is the object fetched before the sign-out, so its consents were really removed and not
  // just left behind in a replaced feature.
  EXPECT_TRUE(policy->policyConsents().empty()) << "the declined policy left with its user";
}

}  // namespace
}  // namespace apptest
