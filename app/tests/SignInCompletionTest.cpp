// The hand-over after sign-in, the biometric resume, the full-offline start, the password reset
// and the e-mail verification, driven on the screen harness against the web-service stand-in on
// loopback with the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "account/CountryView.h"
#include "account/EmailVerificationViewController.h"
#include "account/PasswordResetViewController.h"
#include "account/SignInCompletion.h"
#include "account/TermsAndConditionsViewController.h"
#include "account/UserAccount.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "network/AuthenticationRequestType.h"
#include "network/ProfileRequestType.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "platform/localauth/LocalAuthentication.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "settings/TutorialOverlayManager.h"
#include "shell/AppClasses.h"
#include "shell/AppRecords.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "tests/WebServiceTestSupport.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;
using platform::localauth::BiometricDevice;

constexpr const char* kCompletionEmail = "Ada.Signin@Example.com";
// The secrets test searches files and log lines for this exact text, so it has to stay a string
// that would not turn up there by chance.
constexpr const char* kCompletionPassword = "Quiet#Lamp-42";

// The sign-in screen as the completion sees it: it records the errors shown and the routing.
class CompletionScreen : public vantaline::BaseViewController,
                         public vantaline::SignInCompletionHost {
 public:
  // Tests compare the whole list, so a message shown twice fails as surely as a wrong one.
  std::vector<std::string> errors;
  std::vector<std::shared_ptr<vantaline::UserAccount>> routed;
  std::string emailText = kCompletionEmail;
  // Made once and handed out by pointer, which lets a test check that the routed user is this very
  // object and not a copy.
  std::shared_ptr<vantaline::UserAccount> account = std::make_shared<vantaline::UserAccount>();
  // The screen owns its completion. It can only be set once the screen is held by a shared
  // pointer, because the completion is built from that pointer; showScreen does both steps.
  std::shared_ptr<vantaline::SignInCompletion> completion;

  void showSignInError(const std::string& message) override { errors.push_back(message); }
  std::string signInEmailText() override { return emailText; }
  // The country is read from the region settings at each call, not when the screen is made, so the
  // routed account carries the selection as it stands at the hand-over.
  std::shared_ptr<vantaline::UserAccount> ensureSelectedCountry() override {
    account->selectedCountry = vantaline::RegionSettingsManager::shared().selectedCountry();
    return account;
  }
  void routeSignedInUser(const std::shared_ptr<vantaline::UserAccount>& user) override {
    routed.push_back(user);
  }
};

class SignInCompletionTest : public ::testing::Test {
 protected:
  // The device the harness draws (set before SetUp).
  std::string deviceProfile = "phone";
  // A derived fixture must choose its device in its constructor, because deviceProfile is read by
  // the first line here and changing it later has no effect until SetUp runs again.
  void SetUp() override {
    // The harness comes first: the database path below is taken from its sandbox.
    harness_.emplace(deviceProfile);
    standIn_ = startStandIn();
    vantaline::registerAppClasses();
    // The terms screen reads the stored profile when it loads.
    platform::db::Configuration configuration;
    // With the database inside the sandbox, the search for secrets walks over this file too.
    configuration.fileURL = app().sandbox() / "signin.db";
    configuration.schemaVersion = 1;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    // The saved selection and the selected country are set separately. The password reset tests
    // clear only the saved one to make the country field appear, while ensureSelectedCountry reads
    // the selected one.
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
    // The recorder is attached last, so it holds the lines of the test and none of the set-up
    // above.
    logLines_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(logLines_);
  }
  void TearDown() override {
    // The log is shared by the whole process; a sink left attached would go on collecting lines
    // from later tests.
    platform::Log::removeSink(logLines_);
    platform::RunLoop::main().runUntilIdle();
    standIn_.reset();
    harness_.reset();
  }

  // Dereferences the optional without a check, so it is valid only between SetUp and TearDown.
  platform::ui::AppHarness& app() { return *harness_; }
  sim::WebServiceStandIn& standIn() { return *standIn_; }

  void settle() { settleRunLoop(app()); }

  // The sign-in screen inside a navigation controller, with its completion.
  std::shared_ptr<CompletionScreen> showScreen() {
    auto screen = std::make_shared<CompletionScreen>();
    // The completion gets the screen twice, as a shared view controller and as a plain host
    // pointer. The host pointer owns nothing, so the screen must outlive the completion's use of
    // it; tests keep the returned screen for that.
    screen->completion = std::make_shared<vantaline::SignInCompletion>(screen, screen.get());
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({screen}, false);
    app().show(navigation);
    app().settle();
    return screen;
  }

  // "/login" as the sign-in screen sends it, its answer through the web client's sign-in
  // completion, then the screen's completion.
  void signIn(CompletionScreen& screen, const std::string& country) {
    // Copied into a string of its own because the nested callbacks below capture it by value and
    // run after this statement has returned.
    const std::string email = kCompletionEmail;
    // The callbacks hold the completion weakly, so a late answer does not keep it alive; if it has
    // gone by then, the assertion below reports it.
    std::weak_ptr<vantaline::SignInCompletion> weak = screen.completion;
    // Two steps in a row: the login answer goes to handleSignInResponse, and only the details that
    // one passes on reach the completion. A test that changes the completion, such as its
    // initialEmailAddress, must do so before calling signIn.
    vantaline::CloudDataManager::performAuthenticationRequest(
        vantaline::AuthenticationRequestType::login(email, kCompletionPassword, country),
        [weak, email, country](const Dictionary& answer) {
          vantaline::CloudDataManager::handleSignInResponse(
              answer, email, country, [weak, email](const Dictionary& details) {
                // An assertion that fails in here leaves only this callback, not the test. The
                // test then goes on and finds nothing routed, so both failures appear in the
                // output.
                auto completion = weak.lock();
                ASSERT_TRUE(completion);
                ASSERT_TRUE(details.get("success").boolValue());
                completion->handleSignInAnswer(details, email);
              });
        });
    // The callbacks run during this call, so when signIn returns the sign-in has been either
    // routed or refused and the test can check at once.
    settle();
  }

  // A finished sign-in gives 4 and a cleared one 0; a number between them means that a token set
  // was only partly written or partly removed.
  static size_t tokenItems() {
    const std::string service = vantaline::Authentication::keychainService();
    size_t count = 0;
    for (const char* item : {"accessToken", "refreshToken", "idToken", "expiresIn"})
      count += platform::Keychain::data(service, item).has_value() ? 1 : 0;
    return count;
  }
  std::vector<std::string> requestedPaths() const {
    std::vector<std::string> paths;
    for (const auto& entry : standIn_->journal())
      paths.push_back(entry.method + " " + entry.path);
    return paths;
  }
  static bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }

  // The signed-in user's address and stored profile, as an earlier sign-in left them.
  static void storeLocalProfile() {
    // Also marks the user as signed in. A test that wants a signed-out user with a stored profile
    // has to remove that mark after this call, not before it.
    markUserSignedIn("ada.signin@example.com");
    // The database must be open before storeRecord runs. A failure here returns from this helper
    // only, and the calling test continues.
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress("ada.signin@example.com");
    profile.setCountry(std::string("US"));
    storeRecord(profile);
  }

  // build/app/gallery/SignIn-<name>.png
  static void drawGallery(const std::string& name) {
    // The gallery is a sibling of the fixtures folder, outside the sandbox, so the pictures
    // outlive the harness. A later picture under the same name takes the place of the earlier one.
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    // A picture that cannot be written fails the test but does not stop it, so the checks after it
    // still run.
    auto written = platform::ui::snapshot(folder / ("SignIn-" + name + ".png"));
    EXPECT_TRUE(written) << written.error().description();
  }

  // Shared with the log while attached, and kept here so that a test can read the lines and
  // TearDown can remove the same sink.
  std::shared_ptr<platform::RecordingLogSink> logLines_;

 private:
  // An optional, because the harness can only be built once the device is known, and because a
  // test may tear it down and build another for a second device.
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
};

// Follows a complete sign-in from the login request to the routing, then searches what it left
// behind in the sandbox and in the log.
TEST_F(SignInCompletionTest, ASignInWithTheCountryIsRoutedAndLeavesNoSecretOutsideTheKeychain) {
  standIn().addUser(kCompletionEmail, kCompletionPassword);
  auto screen = showScreen();
  signIn(*screen, "US");

  // signIn itself sends only the login, so this request comes from the hand-over that follows it.
  EXPECT_TRUE(contains(requestedPaths(), "GET /force-update"));
  ASSERT_EQ(screen->routed.size(), 1u) << "the routing is reached with the account";
  // Compares pointers: the account the host handed out has to be the one that is routed.
  EXPECT_EQ(screen->routed[0], screen->account);
  EXPECT_EQ(screen->routed[0]->selectedCountry, std::optional<std::string>("US"));
  EXPECT_TRUE(screen->errors.empty());
  EXPECT_EQ(tokenItems(), 4u);
  EXPECT_TRUE(vantaline::Authentication::isUserLoggedIn());
  auto defaults = platform::UserDefaults::standard();
  EXPECT_TRUE(defaults->objectForKey("isUserLoggedIn").boolValue());
  EXPECT_TRUE(defaults->objectForKey("WelcomeScreenLoadedAcknowledgementKey").boolValue());
  // The entry holds the lower-case address in Base64, so the plain-text search below does not
  // match it.
  EXPECT_EQ(defaults->stringForKey("emailAddress"),
            platform::Base64::encode(std::string("ada.signin@example.com")));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));

  // No file of the sandbox but the keychain's, and no log line, holds a token, the password or
  // the address.
  const std::string service = vantaline::Authentication::keychainService();
  // The search is case-sensitive, so the address is listed both as typed and in lower case.
  std::vector<std::string> secrets = {kCompletionPassword, kCompletionEmail,
                                      "ada.signin@example.com"};
  // expiresIn is left out: it is a lifetime and no secret, and its short text could occur in a
  // file by chance.
  for (const char* item : {"accessToken", "refreshToken", "idToken"})
    secrets.push_back(*platform::Keychain::string(service, item));
  const fs::path keychain = app().sandbox() / "Library" / "Keychain";
  for (const auto& entry : fs::recursive_directory_iterator(app().sandbox())) {
    // The keychain's own folder is skipped by its path prefix, since that is the one place where
    // the tokens are meant to be.
    if (!entry.is_regular_file() || entry.path().string().starts_with(keychain.string()))
      continue;
    std::string bytes = platform::files::readText(entry.path()).value_or("");
    for (const auto& secret : secrets)
      EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path() << " holds a secret";
  }
  for (const auto& line : logLines_->lines())
    for (const auto& secret : secrets)
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// The listed devices are stored as the catalogue knows them: a model it does not know is left out.
TEST_F(SignInCompletionTest, AFreshPhoneStoresTheProfileAndTheListedDevicesOfTheSignIn) {
  standIn().addUser(kCompletionEmail, kCompletionPassword);
  standIn().updateProfile(kCompletionEmail,
                          {{"country", platform::Value("US")}, {"name", platform::Value("Ada")}});
  std::vector<platform::Dictionary> listed;
  // The first name starts with a capital and is expected back as "nodarvix_00000200aa", so the
  // test covers the change of case along with the filter on models.
  for (const char* name : {"Nodarvix_00000200aa", "nodarvix_00010110bb", "nodarvix_12345678zz"})
    listed.push_back(platform::Dictionary{{"deviceLocalName", platform::Value(name)},
                                          {"uuid", platform::Value(std::string("U-") + name)},
                                          {"app", platform::Value("TDM")}});
  standIn().storeRecords(kCompletionEmail, "/user-device", listed);
  auto screen = showScreen();
  signIn(*screen, "US");

  ASSERT_EQ(screen->routed.size(), 1u);
  auto profile = vantaline::UserProfile::fetch("ada.signin@example.com");
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->name(), "Ada");
  EXPECT_EQ(profile->emailAddress(), "ada.signin@example.com");
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  std::vector<std::string> stored;
  for (const auto& device : (*database)->objects<vantaline::ConnectedDevice>().toVector())
    stored.push_back(device.deviceLocalName());
  // Sorted so that the comparison does not depend on the order in which the database returns its
  // objects.
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, (std::vector<std::string>{"nodarvix_00000200aa", "nodarvix_00010110bb"}));
  for (const auto& line : logLines_->lines())
    EXPECT_EQ(line.find("Profile fetch failed"), std::string::npos) << line;
}

TEST_F(SignInCompletionTest, AForcedSignOutAfterARefusedRefreshLeavesNoTokenItem) {
  vantaline::CloudDataManager::shared();  // answers "forceLogoutUser" with the sign-out reset
  standIn().addUser(kCompletionEmail, kCompletionPassword);
  auto screen = showScreen();
  signIn(*screen, "US");
  // Without all four items at the start, the zero at the end would prove nothing.
  ASSERT_EQ(tokenItems(), 4u);
  // The access token runs out and the refresh token is refused.
  ASSERT_TRUE(platform::Keychain::setString(
      "refused-refresh", vantaline::Authentication::keychainService(), "refreshToken"));
  app().advance(3600);
  vantaline::CloudDataManager::performProfileRequest(
      vantaline::ProfileRequestType(vantaline::ProfileRequestType::Case::getUser));
  // The refresh is tried again a few times before the user is signed out.
  for (int step = 0; step < 24 && vantaline::Authentication::isUserLoggedIn(); ++step) {
    // Each round first lets the requests under way finish and then moves the clock 5 seconds, so
    // that a waiting retry comes due. With 24 rounds the wait ends after at most 120 virtual
    // seconds, or as soon as the user is signed out.
    settle();
    app().advance(5);
  }
  EXPECT_TRUE(contains(requestedPaths(), "POST /login"));
  EXPECT_FALSE(vantaline::Authentication::isUserLoggedIn());
  EXPECT_EQ(tokenItems(), 0u);
}

// A sign-in that fails after the tokens have arrived must leave the same state as none at all: no
// routing, no login mark, no tokens, and one error on the screen.
TEST_F(SignInCompletionTest, InitialDetailsWithoutTheCountryUndoTheWholeSignIn) {
  standIn().addUser(kCompletionEmail, kCompletionPassword);
  auto screen = showScreen();
  // Only the country passed along with the login is empty; the region settings still hold US from
  // SetUp. The refusal therefore comes from the details of the sign-in, not from a missing
  // selection.
  signIn(*screen, "");

  EXPECT_TRUE(screen->routed.empty());
  EXPECT_EQ(screen->errors,
            std::vector<std::string>{vantaline::localized("def_something_went_wrong")});
  EXPECT_FALSE(vantaline::Authentication::isUserLoggedIn());
  auto defaults = platform::UserDefaults::standard();
  // Checks that the key is absent, which is stricter than reading false: a stored false would fail
  // here.
  EXPECT_FALSE(defaults->objectForKey("isUserLoggedIn").isPresent());
  EXPECT_FALSE(defaults->objectForKey("countrySelection").isPresent());
  EXPECT_EQ(tokenItems(), 0u) << "the new tokens go with the half sign-in";
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
}

TEST_F(SignInCompletionTest, ADifferentUserResetsTheTutorialStateBeforeTheRouting) {
  standIn().addUser(kCompletionEmail, kCompletionPassword);
  auto screen = showScreen();
  // Must be set before signIn, because the completion compares the address while it handles the
  // answer. It differs from the signing-in address in more than case, so the user counts as
  // another one.
  screen->completion->initialEmailAddress = "someone.else@example.com";
  auto defaults = platform::UserDefaults::standard();
  // Any stored value would do; it is there so that its removal can be seen afterwards.
  defaults->setInteger(3, "heartEducationIndex");
  signIn(*screen, "US");
  ASSERT_EQ(screen->routed.size(), 1u);
  EXPECT_TRUE(screen->completion->isDifferentUser);
  EXPECT_FALSE(defaults->objectForKey("heartEducationIndex").isPresent());
  EXPECT_FALSE(vantaline::TutorialOverlayManager::shared().tutorialOverlayDetailList.empty())
      << "the tutorial list is loaded again, not left empty";
}

TEST_F(SignInCompletionTest, TheBiometricResumeNeedsTheStoredSignIn) {
  using Outcome = BiometricDevice::Outcome;
  // One row describes the state before the resume and what must follow. A missing outcome means
  // that no answer is scripted, which fits the row where no prompt may appear at all.
  struct Case {
    const char* name;
    bool tokensStored;
    std::optional<Outcome> outcome;
    bool prompted;
    bool resumed;
  };
  // A prompt needs stored tokens and a resume needs a prompt that succeeds, so "cancelled" is
  // prompted but not resumed, and "keychain emptied" is neither.
  const Case cases[] = {
      {"success", true, Outcome::succeeded(), true, true},
      {"cancelled", true, Outcome::failed(-2), true, false},
      {"failed match", true, Outcome::failed(-1), true, false},
      {"keychain emptied", false, std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows run on the same fixture, so everything the row before may have left is put back
    // first: faults, tokens, login marks, and the device's prompts and scripted answers.
    standIn().clearFaults();
    standIn().addUser(kCompletionEmail, kCompletionPassword);
    auto tokens = standIn().issueTokens(kCompletionEmail);
    // Cleared for every row and saved again only where the row asks for it; otherwise the last row
    // would still find the tokens of the one before.
    vantaline::Authentication::clearTokens();
    if (c.tokensStored)
      apptest::saveStandInTokens(tokens);
    auto defaults = platform::UserDefaults::standard();
    storeLocalProfile();
    // Has to follow storeLocalProfile, which marks the user as signed in. With the mark left in
    // place, the check for a resume would pass without any prompt.
    vantaline::Authentication::removeUserLoggedIn();
    defaults->removeObjectForKey("isUserLoggedIn");
    // With this off, biometricSignIn shows the set-up explanation instead of prompting, as the
    // next test checks.
    defaults->setBool(true, "enabledBiometric");
    // Empties the list of prompts, so each row can expect exactly one or none instead of a running
    // total.
    BiometricDevice::shared().reset();
    BiometricDevice::shared().setBiometry(platform::localauth::LABiometryType::touchID);
    if (c.outcome)
      BiometricDevice::shared().scriptEvaluation(*c.outcome);
    // The journal keeps growing over the rows, so only entries from this position on belong to the
    // current one. If 3 entries exist now, the loop below starts at index 3.
    const size_t before = standIn().journal().size();

    auto screen = showScreen();
    screen->completion->biometricSignIn();
    settle();

    EXPECT_EQ(BiometricDevice::shared().prompts().size(), c.prompted ? 1u : 0u);
    EXPECT_EQ(vantaline::Authentication::isUserLoggedIn(), c.resumed);
    EXPECT_EQ(defaults->objectForKey("isUserLoggedIn").boolValue(), c.resumed);
    bool profileRequested = false;
    auto journal = standIn().journal();
    for (size_t i = before; i < journal.size(); ++i)
      profileRequested |= journal[i].path == "/user";
    EXPECT_EQ(screen->routed.size(), c.resumed ? 1u : 0u);
    EXPECT_EQ(profileRequested, c.resumed) << "the profile download goes before the routing";
    // Holds for the refused prompts too: cancelling or failing the match leaves the screen as it
    // was, without a sign-in error.
    EXPECT_TRUE(screen->errors.empty());
  }
}

// The title depends on the kind of biometry while the message is the same for both, and the device
// is not asked to evaluate anything.
TEST_F(SignInCompletionTest, BiometricsOffExplainTheSetUpForTheDevicesBiometry) {
  struct Case {
    platform::localauth::LABiometryType type;
    const char* title;
  };
  for (const Case& c :
       {Case{platform::localauth::LABiometryType::faceID, "face_id_alert_message"},
        Case{platform::localauth::LABiometryType::touchID, "finger_print_not_setup_title"}}) {
    SCOPED_TRACE(c.title);
    platform::UserDefaults::standard()->setBool(false, "enabledBiometric");
    BiometricDevice::shared().reset();
    BiometricDevice::shared().setBiometry(c.type);
    auto screen = showScreen();
    screen->completion->biometricSignIn();
    app().settle();
    // The cast checks the kind of view as well: an ordinary alert, or none, gives null and stops
    // the test before the labels are read.
    auto info = std::dynamic_pointer_cast<vantaline::CustomInfoAlertView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->titleTextLabel->text(), vantaline::localized(c.title));
    EXPECT_EQ(info->messageLabel->text(), vantaline::localized("def_bio_metric_not_setup_msg"));
    EXPECT_TRUE(BiometricDevice::shared().prompts().empty());
    // The presenter is shared, so the first explanation is closed before the second round looks
    // for its own.
    info->closeButtonAction();
    app().settle();
  }
}

TEST_F(SignInCompletionTest, TheFullOfflineStartClearsTheTokensAndOpensTheTerms) {
  // Signs in first, so that there are tokens whose removal can be seen.
  signInAtStandIn(standIn(), kCompletionEmail, kCompletionPassword);
  auto screen = showScreen();
  screen->completion->getStartedOffline(std::nullopt);
  settle();
  EXPECT_EQ(tokenItems(), 0u);
  EXPECT_TRUE(contains(requestedPaths(), "GET /force-update"));
  auto terms = std::dynamic_pointer_cast<vantaline::TermsAndConditionsViewController>(
      app().topViewController());
  ASSERT_TRUE(terms);
  EXPECT_EQ(terms->termsAndConditionFlow, vantaline::TermsAndConditionScreenFlow::signIn);
  EXPECT_FALSE(terms->isMigratedUserWithPendingTermsAgreement);
  ASSERT_TRUE(terms->viewModel->userAccount);
  // The two accounts are compared by address and country rather than by pointer, so the terms
  // screen may work on an object of its own.
  EXPECT_EQ(terms->viewModel->userAccount->email, screen->account->email);
  EXPECT_EQ(terms->viewModel->userAccount->selectedCountry, screen->account->selectedCountry);
  // This start goes straight to the terms screen and does not pass through the host's routing.
  EXPECT_TRUE(screen->routed.empty());
}

TEST_F(SignInCompletionTest, TheFullOfflineStartWithoutNetworkOnlyAlerts) {
  // Switched off before the start is requested, so the check for a connection already sees the
  // phone offline.
  setOnline(false);
  auto screen = showScreen();
  screen->completion->getStartedOffline(std::nullopt);
  settle();
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  // The expected text takes two lookups: the error code gives a text key, and the key gives the
  // text in the app's language.
  const auto codes = vantaline::CloudDataManager::loadErrorCodes();
  auto key = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
  ASSERT_NE(key, codes.end());
  EXPECT_EQ(alert->messageLabel->text(), vantaline::localized(key->second));
  EXPECT_EQ(app().topViewController(), screen);
  // Not even the force-update request may go out, unlike in the online start above.
  EXPECT_TRUE(standIn().journal().empty());
}

// --- Password reset

// The red box ends a whole gap above the reset button (as the one-line box does), however many
// lines its message takes, and the message label stays below the button.
void expectBoxClearAboveTheButton(const vantaline::PasswordResetViewController& screen) {
  const auto box = screen.errorView->frame();
  const auto button = screen.resetButton->frame();
  // With a button starting at 314, a box ending at 300 passes and one ending at 301 fails. Both
  // frames are measured in their parent's coordinates, so the comparison needs box and button to
  // share one parent.
  EXPECT_GE(button.minY() - box.maxY(), 14)
      << "the box ends at " << box.maxY() << ", the button starts at " << button.minY();
  EXPECT_GE(screen.messageLabel->frame().minY(), button.maxY());
}

class PasswordResetTest : public SignInCompletionTest {
 protected:
  // The address is set before the screen is shown, because it has to be there when the view loads.
  // The empty root beneath gives the navigation bar a back button, which the layout test looks
  // for.
  std::shared_ptr<vantaline::PasswordResetViewController> showReset(const std::string& email) {
    auto screen =
        platform::ui::Storyboard::named("Account")
            ->instantiate<vantaline::PasswordResetViewController>("PasswordResetViewController");
    screen->emailString = email;
    auto root = std::make_shared<vantaline::BaseViewController>();
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({root, screen}, false);
    app().show(navigation);
    app().settle();
    return screen;
  }
  // A failed tap returns from this helper only. Tests that go on to read the journal or the labels
  // then fail there as well.
  void reset(vantaline::PasswordResetViewController& screen) {
    ASSERT_TRUE(app().tap(screen.resetButton));
    settle();
  }
  // The app as a user of that language starts it: the phone in that language, whose app language
  // an earlier start stored, and the launch taking its texts and its layout direction from it.
  static void launchIn(const std::string& language) {
    platform::Locale::setPreferredLanguages(std::vector<std::string>{language});
    auto& regions = vantaline::RegionSettingsManager::shared();
    regions.setAppLanguage(language);
    // Applied last, because it works from the app language stored just above. The region manager
    // is shared, so the tests that switch languages set "en-US" again at their end.
    regions.applyAppLanguage();
  }
};

// Nobody is signed in at this point, so the request must go out without an Authorization header.
// The address is sent as typed, capitals included.
TEST_F(PasswordResetTest, TheRequestCarriesTheAddressAndTheAppOnly) {
  auto screen = showReset("Ada@Example.com");
  reset(*screen);
  auto journal = standIn().journal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].method, "POST");
  EXPECT_EQ(journal[0].path, "/forgot-password");
  EXPECT_FALSE(journal[0].header("Authorization"));
  auto body = platform::Json::parse(journal[0].body);
  ASSERT_TRUE(body && body->isDictionary());
  // Comparing the whole dictionary makes any additional field fail the test, not only a missing
  // one.
  EXPECT_EQ(*body->asDictionary(),
            (Dictionary{{"emailAddress", "Ada@Example.com"}, {"app", "TDM"}}));
}

TEST_F(PasswordResetTest, TheCountryPickerOffersTheSelectableCountries) {
  // SetUp saved a country, and with one saved the field stays hidden; clearing it is what makes
  // the screen ask.
  vantaline::RegionSettingsManager::shared().saveCountrySelection(std::nullopt);
  auto screen = showReset("ada@example.com");
  ASSERT_FALSE(screen->countryView->isHidden());
  ASSERT_TRUE(app().tap(screen->showPickerButton));
  auto picker = std::dynamic_pointer_cast<vantaline::CountryView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->countries, screen->viewModel->userAccount->selectableCountries());
  // The first row is taken at once; a pick takes another.
  EXPECT_EQ(screen->viewModel->userAccount->selectedCountry, picker->countries[0].countryCode);
  // Rows count from 0, so this picks the third country. It differs from the row taken at opening,
  // which shows that the pick replaces the first choice.
  ASSERT_TRUE(app().pickRow(picker->countryPicker, 2));
  EXPECT_EQ(screen->countryTextField->text(),
            vantaline::localized(picker->countries[2].countryName));
  EXPECT_EQ(screen->viewModel->userAccount->selectedCountry, picker->countries[2].countryCode);
  EXPECT_EQ(screen->countryIndex, 2);
  platform::ui::MessagePresenter::shared().hide();
  settle();
}

TEST_F(PasswordResetTest, ThreeCodesShowTheirTextAndEveryOtherAnswerTheConfirmation) {
  const std::string confirmation =
      vantaline::PasswordResetViewModel().resetMessageAttributedText().string();
  // confirmed says which text is expected: the confirmation that a success shows, or the text
  // belonging to the error code.
  struct Case {
    const char* name;
    std::optional<std::string> code;
    bool confirmed;
  };
  const Case cases[] = {
      {"success", std::nullopt, true},
      {"processing error in lower case", "processing_error", false},
      {"invalid response", "INVALID_RESPONSE", false},
      {"wrong grant", "INVALID_GRANT", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the fault of the previous row, which would otherwise still be in place for this one.
    standIn().clearFaults();
    if (c.code)
      standIn().addFault("/forgot-password", sim::WebServiceStandIn::Fault::withErrorCode(*c.code));
    auto screen = showReset("ada@example.com");
    reset(*screen);
    if (c.confirmed) {
      EXPECT_EQ(screen->messageLabel->attributedText().string(), confirmation);
    } else {
      // The lower-case "processing_error" must give the same text as "PROCESSING_ERROR", so the
      // expected text is looked up under the upper-case code.
      std::string upper = *c.code;
      std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
      EXPECT_EQ(screen->messageLabel->text(), vantaline::localizedErrorMessage(Dictionary{
                                                  {"success", false}, {"errorCode", upper}}));
      // Guards the check above: if the error text happened to equal the confirmation, the two
      // outcomes could not be told apart.
      EXPECT_NE(screen->messageLabel->text(), confirmation);
    }
  }
}

// The picture shows an address a reader sees is malformed (one with a stray space at its start is
// refused the same way, but looks right).
// In every language the red box shows its whole message (the German one takes two lines) and ends
// above the reset button; right to left the back arrow stands at the right and the message keeps to
// the box's right side.
TEST_F(PasswordResetTest, AMalformedAddressIsRefusedWithoutARequest) {
  // Three languages with two addresses each make six rounds, each with a new screen and an emptied
  // journal.
  for (const char* language : {"en-US", "de-DE", "ar"})
    for (const char* typed : {" ada@example.com", "ada@example"}) {
      SCOPED_TRACE(std::string(language) + " " + typed);
      const bool rightToLeft = std::string(language) == "ar";
      // Has to come before showReset, so that the screen is built with the texts and the layout
      // direction of this language.
      launchIn(language);
      standIn().clearJournal();
      auto screen = showReset(typed);
      // The button stays enabled for a malformed address; the refusal comes with the tap.
      EXPECT_TRUE(screen->resetButton->isEnabled());
      reset(*screen);
      EXPECT_FALSE(screen->errorView->isHidden());
      EXPECT_EQ(screen->errorView->errorLabel->text(), vantaline::localized("def_invalid_email"));
      EXPECT_TRUE(standIn().journal().empty());
      settle();
      // An empty result means that the box shows its whole message; otherwise the returned fault
      // is printed with the failure.
      EXPECT_EQ(errorBoxFault(*screen->errorView, *screen->emailTextField), std::nullopt);
      expectBoxClearAboveTheButton(*screen);
      const auto& label = *screen->errorView->errorLabel;
      // Measures where the glyphs are drawn inside the label, because the label's own frame looks
      // the same whichever side the text keeps to.
      const auto text = label.drawnTextRect();
      const double width = label.bounds().size.width;
      if (rightToLeft)
        EXPECT_NEAR(text.maxX(), width, 1.0) << "the message starts at the box's right side";
      else
        EXPECT_NEAR(text.minX(), 0.0, 1.0) << "the message starts at the box's left side";
      auto bar = screen->navigationController()->navigationBar();
      const auto& back = bar->leftButtons();
      ASSERT_EQ(back.size(), 1u);
      // The button's frame is relative to the bar, so it is converted before it is compared with
      // the middle of the window.
      const auto arrow = back.front()->convertRectTo(back.front()->bounds(), nullptr);
      const double middle = screen->view()->window()->bounds().midX();
      EXPECT_EQ(arrow.midX() > middle, rightToLeft) << "the back arrow at the leading side";
      // Both addresses of a language write the same picture, so the one that stays shows the
      // second, "ada@example". English gets no suffix, German ends in "-de-DE".
      drawGallery(std::string("PasswordReset-InvalidAddress") +
                  (std::string(language) == "en-US" ? "" : std::string("-") + language));
    }
  launchIn("en-US");
}

class PasswordResetOnSmallPhoneTest : public PasswordResetTest {
 protected:
  // Set in the constructor because the inherited SetUp reads it when building the harness.
  PasswordResetOnSmallPhoneTest() { deviceProfile = "phone-small"; }
};

// On the narrow phone the German message takes two lines: the box grows to show both and still
// ends above the reset button.
TEST_F(PasswordResetOnSmallPhoneTest, AWrappedMessageShowsWholeAboveTheButton) {
  launchIn("de-DE");
  auto screen = showReset("ada@example");
  reset(*screen);
  settle();
  ASSERT_FALSE(screen->errorView->isHidden());
  const auto& label = *screen->errorView->errorLabel;
  // Asks for the height the text needs at the label's real width, with 10000 as a height it cannot
  // reach. More than 25 means that the text wrapped; without this check the test could pass on a
  // one-line message.
  EXPECT_GT(label.sizeThatFits({label.frame().size.width, 10000}).height, 25) << "two lines";
  EXPECT_EQ(errorBoxFault(*screen->errorView, *screen->emailTextField), std::nullopt);
  expectBoxClearAboveTheButton(*screen);
  drawGallery("PasswordReset-InvalidAddress-phone-small-de-DE");
  launchIn("en-US");
}

class PasswordResetOnTabletTest : public PasswordResetTest {
 protected:
  PasswordResetOnTabletTest() { deviceProfile = "tablet"; }
};

// On the tablet the field, its line, the error box, the button and the message (and the country
// field where one is asked for) stand in the middle two thirds of the screen, 20 points in from
// the column's sides, as the sign-in form does. The error box stands under the field it speaks of:
// under the country field where one is asked for, else right under the e-mail field.
TEST_F(PasswordResetOnTabletTest, TheFormStandsInTheMiddleOfTheScreen) {
  // The round without the field must come first: it relies on the country saved by SetUp, which
  // the second round removes for the rest of the test.
  for (const bool asksForCountry : {false, true}) {
    SCOPED_TRACE(asksForCountry ? "with the country field" : "without the country field");
    if (asksForCountry)
      vantaline::RegionSettingsManager::shared().saveCountrySelection(std::nullopt);
    auto screen = showReset("ada@example");
    ASSERT_EQ(screen->countryView->isHidden(), !asksForCountry);
    if (asksForCountry) {
      // The picker takes its first country at once.
      ASSERT_TRUE(app().tap(screen->showPickerButton));
      platform::ui::MessagePresenter::shared().hide();
      settle();
    }
    reset(*screen);
    ASSERT_FALSE(screen->errorView->isHidden());
    const double width = screen->view()->bounds().size.width;
    ASSERT_GT(width, 700);
    // Half of what the 0.67 column leaves free, plus the inset. For a width of 1000 that is 330 /
    // 2 + 20 = 185, so the parts must run from 185 to 815.
    const double side = width * (1 - 0.67) / 2 + 20;
    auto root = screen->view();
    // The parts may lie in different parents, so each is converted to the root view before
    // positions are compared.
    auto frameOf = [&](const platform::ui::View& part) {
      return part.convertRectTo(part.bounds(), root.get());
    };
    for (const auto& part : std::vector<std::shared_ptr<platform::ui::View>>{
             screen->emailTextField, screen->countryView, screen->errorView, screen->resetButton,
             screen->messageLabel}) {
      EXPECT_NEAR(frameOf(*part).minX(), side, 0.5) << part->description();
      EXPECT_NEAR(frameOf(*part).maxX(), width - side, 0.5) << part->description();
    }
    EXPECT_DOUBLE_EQ(screen->countryTextField->frame().size.width,
                     screen->countryView->bounds().size.width);
    EXPECT_TRUE(apptest::hasLightLineAlongBottom(*screen->emailTextField, *root));
    // The reference is the lowest field on show, which changes with the round. If that field ends
    // at 300, the box may start anywhere from 300 to 316.
    const double above = asksForCountry ? frameOf(*screen->countryView).maxY()
                                        : frameOf(*screen->emailTextField).maxY();
    const double gap = frameOf(*screen->errorView).minY() - above;
    EXPECT_GE(gap, 0);
    EXPECT_LE(gap, 16) << "the error box stands right under the field above it";
    expectBoxClearAboveTheButton(*screen);
    if (!asksForCountry)
      drawGallery("PasswordReset-Tablet");
  }
}

TEST_F(PasswordResetTest, TheLinkOpensOneCharacterLate) {
  auto screen = showReset("ada@example.com");
  reset(*screen);
  const auto link = vantaline::PasswordResetViewModel::resetMessageLinkRange();
  // Checked before the range is used for arithmetic, since the taps below add to its location.
  ASSERT_NE(link.location, vantaline::textNotFound);
  auto settings = vantaline::RegionSettingsManager::shared().selectedRegionSettings();
  ASSERT_TRUE(settings && settings->appSupportConfiguration);
  const std::string support = settings->appSupportConfiguration->supportURL().value_or(" ");
  auto& label = *screen->messageLabel;
  // Turns a character's index into a point of the label. The text block is centred vertically, so
  // its top is half the unused height: with a label 100 high and text 60 high the top is 20, and a
  // character centred at 10 within the text is tapped at 30.
  auto pointOf = [&](size_t index) {
    auto text = label.attributedText();
    auto box = label.bounds().size;
    auto rect = text.characterRect(index, box);
    EXPECT_TRUE(rect);
    double top = (box.height - text.usedRect(box).size.height) / 2;
    return platform::graphics::Point{rect->midX(), top + rect->midY()};
  };
  drawGallery("PasswordReset-Confirmation");
  // On the blue screen the e-mail field is underlined and the button outlined in white.
  EXPECT_TRUE(apptest::hasLightLineAlongBottom(*screen->emailTextField, *screen->view()));
  const auto& button = *screen->resetButton->layer();
  EXPECT_GE(button.borderWidth, 1);
  ASSERT_TRUE(button.borderColor);
  EXPECT_EQ(*button.borderColor, platform::graphics::Color::whiteColor());
  auto& application = platform::ui::Application::shared();
  // The support address can only open if its scheme is allowed, so this has to precede the taps.
  application.setOpenableSchemes({"https"});
  // Openings are counted from here, so addresses opened earlier in the process do not matter.
  const size_t before = application.openedURLs().size();
  ASSERT_TRUE(app().tapAt(screen->messageLabel, pointOf(link.location)));
  app().settle();
  EXPECT_EQ(application.openedURLs().size(), before) << "the link's first character";
  // The index one past the range's last character. For a range at 10 with length 4, the tap above
  // hits 10 and opens nothing, while this one hits 14 and opens the address.
  ASSERT_TRUE(app().tapAt(screen->messageLabel, pointOf(link.location + link.length)));
  app().settle();
  ASSERT_EQ(application.openedURLs().size(), before + 1) << "the character after the link";
  EXPECT_EQ(application.openedURLs().back(), support);
}

// --- E-mail verification

class EmailVerificationTest : public SignInCompletionTest {
 protected:
  std::shared_ptr<vantaline::EmailVerificationViewController> showVerification(
      const std::string& email) {
    auto screen = platform::ui::Storyboard::named("Account")
                      ->instantiate<vantaline::EmailVerificationViewController>(
                          "EmailVerificationViewController");
    auto account = std::make_shared<vantaline::UserAccount>();
    account->email = email;
    // The account is attached before the screen is shown, so the address is there from the first
    // appearance on. The email may be empty, which one of the tests below uses.
    screen->viewModel->userAccount = account;
    auto root = std::make_shared<vantaline::BaseViewController>();
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({root, screen}, false);
    app().show(navigation);
    app().settle();
    return screen;
  }
};

TEST_F(EmailVerificationTest, AResendConfirmsTheSentMailOrShowsTheError) {
  auto screen = showVerification("Ada@Example.com");
  app().advance(1);
  screen->resendEmailAction();
  settle();
  auto journal = standIn().journal();
  // Exactly one entry, which also shows that opening the screen sends nothing by itself.
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].path, "/resend-verification");
  auto body = platform::Json::parse(journal[0].body);
  ASSERT_TRUE(body && body->isDictionary());
  EXPECT_EQ((*body)["emailAddress"].stringOr(""), "Ada@Example.com") << "sent as typed";
  auto sent = shownAlert();
  ASSERT_TRUE(sent);
  drawGallery("EmailVerification-Sent");
  EXPECT_EQ(sent->messageLabel->text(), vantaline::localized("email_sent_successfully"));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));

  // Takes the first alert away, so that the one found after the second resend can only be the new
  // one.
  platform::ui::MessagePresenter::shared().hide();
  app().settle();
  // Added only now, so the first resend above succeeds and the second meets the error on the same
  // screen.
  standIn().addFault("/resend-verification",
                     sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR"));
  screen->resendEmailAction();
  settle();
  auto failed = shownAlert();
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->messageLabel->text(),
            vantaline::localizedErrorMessage(
                Dictionary{{"success", false}, {"errorCode", "PROCESSING_ERROR"}}));
  drawGallery("EmailVerification-ResendRefused");
}

// The screen says what to do, above its two links, in one column in the middle of the phone and of
// the pad.
TEST_F(EmailVerificationTest, TheMessageAndLinksStandInOneCentredColumn) {
  for (const char* profile : {"phone", "tablet"}) {
    SCOPED_TRACE(profile);
    // The fixture is rebuilt inside the test: torn down, given the new device, then set up again,
    // in that order, because SetUp reads the device. Each round ends with a fixture set up, which
    // the framework's own TearDown then takes down.
    TearDown();
    deviceProfile = profile;
    SetUp();
    auto screen = showVerification("ada@example.com");
    drawGallery(std::string("EmailVerification-") + profile);
    EXPECT_EQ(screen->messageLabel->text(), vantaline::localized("email_verify_message"));
    EXPECT_FALSE(screen->messageLabel->isHidden());
    const double width = screen->view()->bounds().size.width;
    const std::vector<std::shared_ptr<platform::ui::View>> column{
        screen->messageLabel, screen->resendEmailButton, screen->signInButton};
    // Carries the lower edge of the last visible part. Each part must start at or below it, so
    // overlapping or swapped parts fail.
    double below = 0;
    for (const auto& part : column) {
      // A hidden part takes no place in the column, so it neither has to meet the limits nor moves
      // the edge.
      if (part->isHidden())
        continue;
      const auto frame = part->frame();
      EXPECT_NEAR(frame.midX(), width / 2, 0.5) << "centred";
      EXPECT_GE(frame.minX(), 20);
      EXPECT_LE(frame.size.width, std::max(width - 40, width * 0.67) + 0.5);
      EXPECT_GT(frame.size.height, 0);
      EXPECT_GE(frame.minY(), below) << "below the part above";
      below = frame.maxY();
    }
  }
}

TEST_F(EmailVerificationTest, ComingIntoViewPlaysTheSuccessHaptic) {
  // The list of played haptics is shared and may hold entries of earlier tests; the comparison
  // below expects exactly one.
  platform::ui::NotificationFeedbackGenerator::played().clear();
  // Nothing is tapped: showing the screen has to be enough to play it.
  showVerification("ada@example.com");
  EXPECT_EQ(platform::ui::NotificationFeedbackGenerator::played(),
            std::vector<platform::ui::NotificationFeedbackType>{
                platform::ui::NotificationFeedbackType::success});
}

TEST_F(EmailVerificationTest, AResendWithoutAnAddressSendsNothingAndShowsNoIndicator) {
  auto screen = showVerification("");
  screen->resendEmailAction();
  settle();
  EXPECT_TRUE(standIn().journal().empty());
  // An indicator started before the address was checked would have no answer to remove it, so none
  // may be left on the view.
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
}

TEST_F(EmailVerificationTest, SignInKeepsTheAddressInLowerCaseAndReturnsToTheRoot) {
  auto screen = showVerification("Ada@Example.com");
  ASSERT_TRUE(app().tap(screen->signInButton));
  app().settle();
  EXPECT_EQ(platform::UserDefaults::standard()->stringForKey("emailAddressForSignUp"),
            std::string("YWRhQGV4YW1wbGUuY29t"));
  // The stack held the root and this screen, so one remaining entry means that the verification
  // screen was popped.
  EXPECT_EQ(app().navigationStack().size(), 1u);
  // The selection saved in SetUp has to survive the return to the sign-in.
  EXPECT_EQ(vantaline::RegionSettingsManager::shared().savedCountrySelection(),
            std::optional<std::string>("US"));
}

}  // namespace
}  // namespace apptest
