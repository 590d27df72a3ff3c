// The sign-in screen driven on the screen harness against the web-service stand-in: the
// debounced request, the different-address question, the failure answers (the North-America
// message with its contact link, elsewhere, deletion, unverified, offline, maintenance) and the
// form cell's own checks. The screen with its error area open is drawn to
// build/app/gallery/SignIn-<name>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/CountryView.h"
#include "account/SignInTableViewCell.h"
#include "account/SignInViewController.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "legal/ConsentClient.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/keychain/Keychain.h"
#include "platform/localauth/LocalAuthentication.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "shell/MaintenanceView.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "tests/AppTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;
using vantaline::SignInTableViewCell;
using vantaline::SignInViewController;

constexpr const char* kSignInUser = "ada@example.com";
constexpr const char* kSignInPassword = "Right#Pass-42";

// The screen as the storyboard makes it, recording when each request goes out.
class RecordingSignIn : public SignInViewController {
 public:
  // Static because the class registry makes the screen, not the test, so a test can read the times
  // without holding the instance. The vector outlives each screen: SetUp empties it, and a test
  // that counts per row empties it again itself.
  static inline std::vector<double> sentAt;
  void sendSignInRequest(const vantaline::LoginRequest& request) override {
    sentAt.push_back(platform::Clock::now().timeIntervalSince1970);
    SignInViewController::sendSignInRequest(request);
  }
};

class SignInScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace(deviceProfile_);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    makeResources();
    vantaline::registerAppClasses();
    // Takes over the storyboard name of the sign-in screen. It has to follow registerAppClasses,
    // and showSignIn depends on it: its cast to RecordingSignIn gives null for a plain
    // SignInViewController.
    platform::ui::ClassRegistry::shared().registerClass<RecordingSignIn>("SignInViewController");
    RecordingSignIn::sentAt.clear();
    standIn_->addUser(kSignInUser, kSignInPassword);
    // A fatal failure here makes gtest skip the test body, so no test runs against a database that
    // did not open. TearDown still runs.
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    delegate_ = std::make_shared<vantaline::AppDelegate>();
    delegate_->setWindow(app().window());
    platform::ui::Application::shared().setDelegate(delegate_);
  }
  void TearDown() override {
    // Only the maintenance test stores a token here. Removing it before the run loop is drained
    // keeps a late notification from opening the maintenance page during the tear-down.
    platform::NotificationCenter::defaultCenter().removeObserver(maintenanceObserver_);
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate_.reset();
    standIn_.reset();
    harness_.reset();
    // With the error_code overload a folder that cannot be removed does not throw, and the result
    // is deliberately not looked at.
    std::error_code ec;
    fs::remove_all(resources_, ec);
  }

  platform::ui::AppHarness& app() { return *harness_; }
  sim::WebServiceStandIn& standIn() { return *standIn_; }

  // The shipped resources, with the North-American region's resend flag off and its maintenance
  // status at the stand-in.
  void makeResources() {
    // Each section is read into a local dictionary, changed in one key and set back under its own
    // name, so its other keys stay as shipped. Both sections must be present in the configuration,
    // because the pointers from asDictionary are used without a check.
    resources_ = shippedResourcesWithRegion("signin-resources", [&](Dictionary& configuration) {
      Dictionary support = *configuration.get("APP_SUPPORT_CONFIGURATION").asDictionary();
      support.set("APP_MAINTENANCE_URL", Dictionary{{"PROD", standIn_->maintenanceURL()}});
      configuration.set("APP_SUPPORT_CONFIGURATION", support);
      Dictionary display = *configuration.get("DISPLAY_CONFIGURATION").asDictionary();
      // Affects only the configuration handed to this callback. Tests that need the flag as
      // shipped show the screen for "DE" instead of "US".
      display.set("ACCOUNT_RESEND_VERIFICATION", false);
      configuration.set("DISPLAY_CONFIGURATION", display);
    });
    platform::Bundle::setResourceRoot(resources_);
  }

  // The sign-in screen as the window's root for a phone whose saved country is `country`.
  std::shared_ptr<RecordingSignIn> showSignIn(const std::string& country) {
    // The saved choice and the manager's current country are two separate settings. Both are set,
    // so the screen opens on the form instead of asking for a country first.
    vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
    vantaline::RegionSettingsManager::shared().setSelectedCountry(country);
    SignInViewController::setAsRoot(app().window());
    app().settle();
    auto screen = std::dynamic_pointer_cast<RecordingSignIn>(app().topViewController());
    // EXPECT, not ASSERT, because a gtest ASSERT cannot be used in a function that returns a
    // value. A null screen is passed on: cellOf turns it into a null cell, and the test stops at
    // its own ASSERT_TRUE(cell).
    EXPECT_TRUE(screen);
    return screen;
  }
  // Accepts a null screen and reports the missing cell without stopping, so callers must check the
  // result before they use it.
  std::shared_ptr<SignInTableViewCell> cellOf(const std::shared_ptr<RecordingSignIn>& screen) {
    auto cell = screen ? screen->signInCell() : nullptr;
    EXPECT_TRUE(cell);
    return cell;
  }
  // Types the address and the password into the form.
  void fillForm(const std::shared_ptr<SignInTableViewCell>& cell,
                const std::string& email,
                const std::string& password) {
    // The screen may have filled in the stored address, and typing adds to the text that is there,
    // so the address is emptied first. The password is not emptied: a test that fills the same
    // form twice has to clear it itself. The ASSERTs leave only this helper, not the calling test.
    cell->emailTextField->setText("");
    ASSERT_TRUE(app().type(cell->emailTextField, email));
    ASSERT_TRUE(app().type(cell->passwordTextField, password));
  }
  // Runs until the screen's loading overlay is down (its request answered) or `limit` seconds.
  void settleRequests(const std::shared_ptr<SignInViewController>& screen, double limit = 30) {
    // The wait ends at once if no overlay is up, so it is of use only after the request has gone
    // out. Reaching the limit is no failure in itself; the checks that follow in the test have to
    // notice it.
    platform::RunLoop::main().runUntil(
        [&] { return !platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()); },
        platform::secondsToDuration(limit));
    app().settle();
  }
  // The screen's one request: tap, wait out the debounce and the send delay, let it answer.
  void submit(const std::shared_ptr<SignInViewController>& screen,
              const std::shared_ptr<SignInTableViewCell>& cell) {
    ASSERT_TRUE(app().tap(cell->dashboardButton));
    // The request leaves 0.8 s after the last tap, so 0.81 s is just past it. Without this step
    // settleRequests would find no overlay yet and return before anything was sent.
    app().advance(0.81);
    settleRequests(screen);
  }
  // Counts the journal's entries for "/login", adding 1 for each match. Tests clear the journal
  // before the first tap when the number has to be exact.
  size_t loginCount() const {
    size_t count = 0;
    for (const auto& entry : standIn_->journal())
      count += entry.path == "/login";
    return count;
  }
  // Looks for the access token in the keychain itself, so it tells whether an answer was stored,
  // independently of what the screen shows.
  static bool hasToken() {
    return platform::Keychain::string(vantaline::Authentication::keychainService(), "accessToken")
        .has_value();
  }
  // The pictures go to a "gallery" folder beside the fixtures folder, which is made if it is not
  // there yet. gallery("ErrorArea") gives "SignIn-ErrorArea.png".
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("SignIn-" + name + ".png");
  }

  // The device the harness plays: the phone unless a test names another profile.
  std::string deviceProfile_ = "phone";
  // Optional so that it is built in SetUp, after a derived fixture's constructor has chosen the
  // profile, and so that it can be dropped and built again within one test.
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
  fs::path resources_;
  // Kept in the fixture, not in the test, so that TearDown removes the observer even when a failed
  // ASSERT ends the test early.
  platform::NotificationCenter::Token maintenanceObserver_;
};

// Each tap starts the wait again. With taps at about 0, 0.2 and 0.4 s the request is due at 1.2 s:
// nothing has gone out at 1.19 s and exactly one request at 1.21 s. A wait counted from the first
// tap would already have sent at 0.8 s.
TEST_F(SignInScreenTest, ABurstOfTapsSendsOneSignInAfterTheDebounceAndTheDelay) {
  auto screen = showSignIn("US");
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  fillForm(cell, kSignInUser, kSignInPassword);
  // Drops whatever the screen asked for while it opened, so that the first journal entry below is
  // the sign-in.
  standIn().clearJournal();
  ASSERT_TRUE(app().tap(cell->dashboardButton));
  app().advance(0.2);
  ASSERT_TRUE(app().tap(cell->dashboardButton));
  app().advance(0.2);
  ASSERT_TRUE(app().tap(cell->dashboardButton));
  const double lastTap = platform::Clock::now().timeIntervalSince1970;
  app().advance(0.79);
  EXPECT_TRUE(RecordingSignIn::sentAt.empty()) << "nothing before 0.8 s after the last tap";
  app().advance(0.02);
  ASSERT_EQ(RecordingSignIn::sentAt.size(), 1u);
  EXPECT_NEAR(RecordingSignIn::sentAt[0] - lastTap, 0.8, 1e-6);
  settleRequests(screen);
  // Two more seconds give the earlier taps time to send requests of their own; the count after it
  // shows that they did not.
  app().advance(2);
  settleRequests(screen);
  EXPECT_EQ(loginCount(), 1u);
  const auto login = standIn().journal().front();
  EXPECT_EQ(login.path, "/login");
  auto body = platform::Json::parse(login.body);
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["country"], Value("US"));
  EXPECT_EQ((*body)["app"], Value("TDM"));
  EXPECT_TRUE(hasToken()) << "the sign-in answer handler stored the tokens";
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  EXPECT_EQ(screen->signInCellHeight, 670) << "no country to choose: the shorter form";
  EXPECT_GE(screen->rowHeight(), 670);
}

// The stored and the typed address differ only in the capital "A", and that is enough for the
// question: the comparison with the stored address minds the case.
TEST_F(SignInScreenTest, AnotherSpellingOfTheStoredAddressAsksFirst) {
  vantaline::UserProfileManager::setCurrentUserEmail(kSignInUser);
  auto screen = showSignIn("US");
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  fillForm(cell, "Ada@example.com", kSignInPassword);
  standIn().clearJournal();
  ASSERT_TRUE(app().tap(cell->dashboardButton));
  // A full second is longer than the 0.8 s after which a request would have left, so a count of
  // zero means that the question held it back.
  app().advance(1);
  EXPECT_EQ(loginCount(), 0u);
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  // The tag tells this question from other alerts, which would pass a check for any alert at all.
  EXPECT_EQ(alert->tag(), SignInViewController::differentEmailAlertTag);
  EXPECT_FALSE(cell->dashboardButton->isEnabled());
  EXPECT_FALSE(cell->emailTextField->isEnabled());

  // Confirmed: the request goes out; the controls come back 2 s later.
  alert->positiveButtonAction();
  // Confirming does not send at once either: the same delay runs before the request leaves.
  app().advance(0.81);
  settleRequests(screen);
  EXPECT_EQ(loginCount(), 1u);
  EXPECT_FALSE(cell->passwordTextField->isEnabled());
  // 0.81 and 1.2 make 2.01 s, just past the 2 s after which the controls return. The check before
  // this step needs them still off although the answer has already come.
  app().advance(1.2);
  EXPECT_TRUE(cell->passwordTextField->isEnabled());
}

// With VoiceOver a tap beside the different-address question closes it without an answer: the
// form is usable again (the button, the address and the password take input), nothing is sent,
// and a second tap on sign-in asks again.
TEST_F(SignInScreenTest, TheDifferentAddressQuestionClosedBesideItLeavesTheFormUsable) {
  vantaline::UserProfileManager::setCurrentUserEmail(kSignInUser);
  auto screen = showSignIn("US");
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  fillForm(cell, "Bea@example.com", kSignInPassword);
  standIn().clearJournal();
  // VoiceOver is on only while the question comes up and off again before the tap. The alert is
  // expected to close by the manner it was given when it was shown.
  platform::ui::Accessibility::setVoiceOverRunning(true);
  ASSERT_TRUE(app().tap(cell->dashboardButton));
  app().advance(1);
  platform::ui::Accessibility::setVoiceOverRunning(false);
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  ASSERT_EQ(alert->tag(), SignInViewController::differentEmailAlertTag);
  // The message window's first subview is its backmost one, the dimmed background. The point (4,
  // 4) lies in its corner, beside the alert and not on it.
  auto messages = platform::ui::MessagePresenter::shared().window();
  ASSERT_TRUE(messages && !messages->subviews().empty());
  ASSERT_TRUE(app().tapAt(messages->subviews().front(), {4, 4})) << "the dimmed background";
  // Three seconds cover both the send delay and the 2 s after which a confirmed question gives the
  // controls back, so the zero count below is not just too early.
  app().advance(3);
  app().settle();
  EXPECT_FALSE(shownAlert());
  EXPECT_EQ(loginCount(), 0u);
  EXPECT_TRUE(cell->dashboardButton->isEnabled());
  EXPECT_TRUE(cell->emailTextField->isEnabled());
  EXPECT_TRUE(cell->passwordTextField->isEnabled());
  ASSERT_TRUE(app().tap(cell->dashboardButton));
  app().advance(1);
  ASSERT_TRUE(shownAlert()) << "the question is asked again";
  EXPECT_EQ(shownAlert()->tag(), SignInViewController::differentEmailAlertTag);
}

// With the last user's address filled in, the password field has the focus; a user who taps the
// address field to sign in as someone else types there, and the focus stays with him.
TEST_F(SignInScreenTest, TheFilledInAddressCanBeChangedForAnotherUser) {
  vantaline::UserProfileManager::setCurrentUserEmail(kSignInUser);
  auto screen = showSignIn("US");
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->emailTextField->text(), kSignInUser);
  EXPECT_TRUE(cell->passwordTextField->isFirstResponder());
  ASSERT_TRUE(app().type(cell->emailTextField, ".uk"));
  EXPECT_TRUE(cell->emailTextField->isFirstResponder());
  EXPECT_EQ(cell->emailTextField->text(), std::string(kSignInUser) + ".uk");
  // Another layout pass must not hand the focus back to the password field, which had it when the
  // screen opened with a known address.
  app().settle();
  EXPECT_TRUE(cell->emailTextField->isFirstResponder()) << "a later layout leaves the focus";
}

// The failure answers of "/login", each on a fresh screen.
TEST_F(SignInScreenTest, FailedAnswersShowTheirMessages) {
  namespace a11y = platform::ui;
  struct Row {
    const char* name;
    const char* country;
    std::optional<const char*> code;  // a scripted "/login" error; none: the real answer
    bool offline;
    std::string expected;
    // Whether the message is also posted as an accessibility announcement, 3 s after the answer.
    bool announced;
  };
  // "invalid_grant" is expected to read just like a really wrong password, and the deleted account
  // is the one row whose message is shown without being announced.
  const std::vector<Row> rows = {
      {"elsewhere wrong password", "DE", std::nullopt, false,
       vantaline::Utilities::formatted(vantaline::localized("sign_in_incorrect_login_message"),
                                       {vantaline::localized("sign_in_contact_us")}),
       true},
      {"marked for deletion", "US", "ACCOUNT_FOR_DELETION", false,
       vantaline::localized("error_code_deleted_account"), false},
      {"lower-case code", "DE", "invalid_grant", false,
       vantaline::Utilities::formatted(vantaline::localized("sign_in_incorrect_login_message"),
                                       {vantaline::localized("sign_in_contact_us")}),
       true},
      {"offline", "US", std::nullopt, true,
       vantaline::CloudDataManager::localizedMessage("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER"),
       true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    standIn().clearFaults();
    if (row.code)
      standIn().addFault("/login", sim::WebServiceStandIn::Fault::withErrorCode(*row.code));
    setOnline(!row.offline);
    auto screen = showSignIn(row.country);
    auto cell = cellOf(screen);
    ASSERT_TRUE(cell);
    fillForm(cell, kSignInUser, row.code ? kSignInPassword : "Wrong#Pass-1");
    // Announcements pile up over the rows, so each row compares with the number from before its
    // own request.
    const size_t spokenBefore = a11y::Accessibility::announcements().size();
    submit(screen, cell);
    const double answeredAt = platform::Clock::now().timeIntervalSince1970;
    EXPECT_EQ(cell->errorLabel->attributedText().string(), row.expected);
    EXPECT_GT(cell->heightConstraintForErrorView, 10);
    EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
    // Just past the 3 s at which the announcement is due. For the unannounced row the same wait
    // shows that none comes late.
    app().advance(3.1);
    const auto spoken = a11y::Accessibility::announcements();
    if (row.announced) {
      ASSERT_EQ(spoken.size(), spokenBefore + 1);
      EXPECT_EQ(spoken.back().text, row.expected);
      EXPECT_NEAR(spoken.back().postedAt.timeIntervalSince1970 - answeredAt, 3.0, 0.05);
    } else {
      EXPECT_EQ(spoken.size(), spokenBefore);
    }
    EXPECT_FALSE(hasToken());
  }
  // The last row goes offline, so the network is switched on again here.
  setOnline(true);
}

TEST_F(SignInScreenTest, AWrongPasswordInTheUSOffersTheContactPage) {
  auto screen = showSignIn("US");
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  fillForm(cell, kSignInUser, "Wrong#Pass-1");
  submit(screen, cell);
  const auto shown = cell->errorLabel->attributedText();
  // Builds the expected text without the link. The template is filled with an empty string, and
  // every "()" that leaves behind is cut out, so "text ()" becomes "text ". The screen shows the
  // link as a run of its own at the end, in brackets, which is why it is added separately below.
  std::string text = vantaline::Utilities::formatted(
      vantaline::localized("sign_in_incorrect_login_message_usa"), {""});
  for (auto at = text.find("()"); at != std::string::npos; at = text.find("()"))
    text.erase(at, 2);
  const std::string link = "(" + vantaline::localized("sign_in_contact_us") + ")";
  EXPECT_EQ(shown.string(), text + link);
  ASSERT_FALSE(shown.runs().empty());
  // The link has to be exactly the last run and the first run must not be underlined, so that only
  // the link looks like one.
  EXPECT_EQ(shown.runs().back().text, link);
  EXPECT_TRUE(shown.runs().back().attributes.underline);
  EXPECT_FALSE(shown.runs().front().attributes.underline);

  // The fields have no frame on the blue form: a light line runs along the bottom of each.
  EXPECT_TRUE(hasLightLineAlongBottom(*cell->emailTextField, *cell->contentView()));
  EXPECT_TRUE(hasLightLineAlongBottom(*cell->passwordStackView, *cell->contentView()));
  const auto picture = gallery("ErrorArea");
  auto written = platform::ui::snapshot(picture);
  // gtest evaluates the streamed text only when the check fails, so error() is read only if there
  // is an error.
  EXPECT_TRUE(written) << written.error().description();

  // The tap goes to the label as a whole, not to a point on the link's text, and is still expected
  // to open the contact page.
  ASSERT_TRUE(app().tap(cell->errorLabel));
  const auto& opened = platform::ui::Application::shared().openedURLs();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), "https://www.tandry.example/en-us/na/contact");
}

// The resend is offered here although makeResources switches the resend flag off for this region:
// this error code does not depend on it, unlike the processing error in the next test.
TEST_F(SignInScreenTest, AnUnverifiedAccountOffersToResendTheEmail) {
  standIn().addFault("/login",
                     sim::WebServiceStandIn::Fault::withErrorCode("INVALID_CREDS_VERIFICATION"));
  auto screen = showSignIn("US");
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  fillForm(cell, kSignInUser, kSignInPassword);
  submit(screen, cell);
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  // The expected text is made by the app's own error lookup from an answer with the same code, so
  // a change in the wording does not break the test.
  EXPECT_EQ(alert->messageLabel->text(),
            vantaline::localizedErrorMessage(
                Dictionary{{"success", false}, {"errorCode", "INVALID_CREDS_VERIFICATION"}}));
  EXPECT_EQ(cell->heightConstraintForErrorView, 0) << "not in the error area";
  // Leaves only what the alert's button sends, so the journal must hold exactly one entry, the
  // resend request.
  standIn().clearJournal();
  alert->positiveButtonAction();
  settleRequests(screen);
  const auto journal = standIn().journal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].path, "/resend-verification");
  auto body = platform::Json::parse(journal[0].body);
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["emailAddress"], Value(kSignInUser));
  app().advance(0.5);
  auto sent = shownAlert();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->messageLabel->text(), vantaline::localized("email_sent_successfully"));
  sent->positiveButtonAction();
}

// Uses "DE" because the flag is switched off in the North-American configuration. The text is the
// same message as for a wrong password in the US, again with the empty brackets cut out, but it
// comes in an alert and the error area stays closed.
TEST_F(SignInScreenTest, WithTheResendFlagOnAProcessingErrorOffersTheResend) {
  standIn().addFault("/login", sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR"));
  auto screen = showSignIn("DE");
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  fillForm(cell, kSignInUser, kSignInPassword);
  submit(screen, cell);
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  std::string text = vantaline::Utilities::formatted(
      vantaline::localized("sign_in_incorrect_login_message_usa"), {""});
  for (auto at = text.find("()"); at != std::string::npos; at = text.find("()"))
    text.erase(at, 2);
  EXPECT_EQ(alert->messageLabel->text(), text);
  EXPECT_EQ(cell->heightConstraintForErrorView, 0);
}

TEST_F(SignInScreenTest, MaintenanceDuringSignInShowsThePageAndSignsNobodyIn) {
  // The observer holds the delegate weakly, so the notification centre does not keep it alive
  // after TearDown lets it go, and a notification that comes too late does nothing.
  std::weak_ptr<vantaline::AppDelegate> weak = delegate_;
  maintenanceObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      "inMaintainance", [weak](const platform::Notification& notification) {
        if (auto delegate = weak.lock())
          delegate->openMaintenancePageWithNotification(notification);
      });
  standIn().setMaintenanceDocument(200, R"({"underMaintenance": true})");
  standIn().addFault("/login", sim::WebServiceStandIn::Fault::withStatus(403));
  auto screen = showSignIn("US");
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  fillForm(cell, kSignInUser, kSignInPassword);
  submit(screen, cell);
  settleRequests(screen);
  bool pageShown = false;
  // The page is looked for among the window's subviews because it lies over the current screen and
  // does not become the top view controller.
  for (const auto& subview : app().window()->subviews())
    pageShown |= std::dynamic_pointer_cast<vantaline::MaintenanceView>(subview) != nullptr;
  EXPECT_TRUE(pageShown);
  EXPECT_FALSE(vantaline::Authentication::isUserLoggedIn());
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("isUserLoggedIn"));
  EXPECT_FALSE(hasToken());
}

// The form cell's own checks: the address as typed, the password's ends, the button's state.
TEST_F(SignInScreenTest, TheFormChecksTheAddressAndThePasswordAsTyped) {
  struct Row {
    const char* email;
    const char* password;
    const char* message;  // empty: handed to the screen
  };
  // Nothing is trimmed: a space after the address makes it invalid. A space inside the password is
  // accepted, one at its start is refused, and at its end a tab is refused while a line break is
  // let through.
  const std::vector<Row> rows = {
      {"first.last@mail.example.org", "a b", ""},
      {"ada@example", "x", "def_invalid_email"},
      {"ada@.example.com", "x", "def_invalid_email"},
      {"ada @example.com", "x", "def_invalid_email"},
      {"ada@example.com ", "x", "def_invalid_email"},
      {"ada@example.com", " x", "error_codes_password_empty_space"},
      {"ada@example.com", "x\t", "error_codes_password_empty_space"},
      {"ada@example.com", "x\n", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.email) + " / " + row.password);
    // Only the address rows may fail here. The rows that are refused for their password have a
    // valid address, so true is expected for them.
    EXPECT_EQ(SignInTableViewCell::isValidEmail(row.email),
              std::string(row.message) != "def_invalid_email");
  }
  auto screen = showSignIn("US");
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  // The field is not empty, yet the button stays off: text made of spaces counts as no address.
  cell->emailTextField->setText("   ");
  cell->passwordTextField->setText("x");
  cell->updateSignInButtonState();
  EXPECT_FALSE(cell->dashboardButton->isEnabled()) << "an address of spaces";
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.email) + " / " + row.password);
    // Takes away the message of the row before, so that it cannot pass for this row's.
    cell->hideError();
    cell->emailTextField->setText(row.email);
    cell->passwordTextField->setText(row.password);
    cell->updateSignInButtonState();
    EXPECT_TRUE(cell->dashboardButton->isEnabled());
    RecordingSignIn::sentAt.clear();
    cell->validateAndSignIn();
    // Longer than the 0.8 s that a request waits, so a count of zero means refused, not still
    // waiting.
    app().advance(0.9);
    // Tests the first character: an empty message ends right there and marks a row that must be
    // sent.
    if (*row.message) {
      EXPECT_EQ(cell->errorLabel->attributedText().string(), vantaline::localized(row.message));
    }
    EXPECT_EQ(RecordingSignIn::sentAt.size(), *row.message ? 0u : 1u);
    // Lets the request of an accepted row finish before the next row changes the form.
    settleRequests(screen);
  }
}

// An Arabic form reads from the right: the password's text ends where the address's does, the
// Show button at its left; and the answer to a sign-in leaves the app right-to-left, so that the
// sign-up and password-reset screens opened next stay mirrored. An English user's stays
// left-to-right.
TEST_F(SignInScreenTest, AnArabicFormReadsFromTheRightAndStaysSoAfterAnAnswer) {
  // Arabic comes first, so the English pass also shows that the direction changes back, and the
  // shared default is left-to-right when the test ends.
  for (const bool arabic : {true, false}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    vantaline::RegionSettingsManager::shared().setAppLanguage(arabic ? "ar" : "en-US");
    vantaline::RegionSettingsManager::applyLayoutDirection();
    const auto direction = arabic ? platform::ui::SemanticContentAttribute::forceRightToLeft
                                  : platform::ui::SemanticContentAttribute::forceLeftToRight;
    auto screen = showSignIn("DE");
    auto cell = cellOf(screen);
    ASSERT_TRUE(cell);
    cell->emailTextField->setText("crawl.user@example.com");
    app().settle();
    // Where each field's text ends, in the cell.
    auto textEnd = [&](platform::ui::TextField& field) {
      // Draws the field into a recording and takes the right edge of its single drawn text. The
      // edge is converted to the cell's coordinates because the two fields have different origins.
      // The password is still empty at this point, so its drawn text is the placeholder.
      platform::graphics::RecordingContext ink({field.bounds().width(), field.bounds().height()});
      field.draw(ink, field.bounds());
      const auto texts = ink.operations(platform::graphics::OperationKind::drawText);
      EXPECT_EQ(texts.size(), 1u);
      const double end = texts.empty() ? 0 : texts[0].bounds.maxX();
      return field.convertPointTo({end, 0}, cell.get()).x;
    };
    if (arabic) {
      EXPECT_NEAR(textEnd(*cell->passwordTextField), textEnd(*cell->emailTextField), 1)
          << "the placeholder ends at the address's right edge";
      EXPECT_LT(cell->showPasswordButton->frame().maxX(), cell->passwordTextField->frame().minX());
      EXPECT_TRUE(platform::ui::snapshot(gallery("Arabic-Form")));
    }
    fillForm(cell, kSignInUser, "Wrong#Pass-1");
    submit(screen, cell);
    EXPECT_FALSE(cell->errorLabel->attributedText().string().empty()) << "the answer came";
    EXPECT_EQ(platform::ui::View::defaultSemanticContentAttribute(), direction);
  }
}

TEST_F(SignInScreenTest, ACountryChoiceIsTheWholeTextCountry) {
  // No saved country: the first start asks for one.
  vantaline::RegionSettingsManager::shared().saveCountrySelection(std::nullopt);
  auto cell = SignInTableViewCell::create();
  ASSERT_TRUE(vantaline::RegionSettingsManager::shared().requiresCountrySelection(false));
  EXPECT_FALSE(cell->countryView->isHidden());
  EXPECT_TRUE(cell->emailTextField->isHidden()) << "the country-first face";
  // Only the empty text and exactly "Country" count as no choice. "Country of origin" is valid
  // although it begins with the same word, so the whole text is compared.
  for (const auto& [text, valid] : std::vector<std::pair<std::string, bool>>{
           {"", false}, {"Country", false}, {"Country of origin", true}, {"Germany", true}}) {
    SCOPED_TRACE(text);
    cell->countryTextField->setText(text);
    EXPECT_EQ(cell->isCountryValid(), valid);
  }
  // The calls a picker makes, in its order: name, code, row, and then its closing. The form
  // appears only at the closing.
  cell->didSelectCountryName("country_name_de");
  cell->didSelectCountryCode("DE");
  cell->didSelectCountryRow(2);
  cell->countryPickerDidHide();
  EXPECT_FALSE(cell->emailTextField->isHidden()) << "the form after the picker";
  // The distance depends on the hint: 5 while the hint is shown for "DE", -50 when "US" hides it
  // and the label moves up into its place.
  EXPECT_EQ(cell->emailLabelTopConstraints, 5);
  EXPECT_FALSE(cell->tandryHintLabel->text().empty());
  cell->applyCountry(std::string("US"));
  EXPECT_EQ(cell->emailLabelTopConstraints, -50);
  EXPECT_TRUE(cell->tandryHintLabel->isHidden());
  cell->applyCountry(std::string("ZZ"));
  EXPECT_EQ(vantaline::RegionSettingsManager::shared().selectedCountry(),
            std::optional<std::string>("US"))
      << "an unlisted code changes nothing";
}

// Where the region has no hint under the heading (North America), the e-mail address's label
// keeps the distance from the heading that it keeps from the hint elsewhere, instead of standing
// against the heading.
TEST_F(SignInScreenTest, TheEmailLabelKeepsItsGapBelowTheHeadingWithoutTheHint) {
  auto cell = SignInTableViewCell::create();
  cell->showForm(true);
  cell->applyCountry(std::string("DE"));
  // Shown explicitly so that the label takes part in the layout and its frame can be measured.
  cell->emailLabel->setHidden(false);
  cell->setFrame({0, 0, 375, 900});
  cell->setNeedsLayout();
  cell->layoutIfNeeded();
  ASSERT_FALSE(cell->signInLabel->isHidden());
  // Measured in "DE" from the hint's lower edge to the label. The same number must come out in
  // "US", where the hint is hidden, measured from the heading's lower edge.
  const double belowHint = cell->emailLabel->frame().minY() - cell->tandryHintLabel->frame().maxY();
  EXPECT_GE(belowHint, 12);
  cell->applyCountry(std::string("US"));
  ASSERT_TRUE(cell->tandryHintLabel->isHidden());
  // Hiding the hint changes the frames only after a new layout pass, so one is asked for and run
  // before measuring.
  cell->setNeedsLayout();
  cell->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(cell->emailLabel->frame().minY() - cell->signInLabel->frame().maxY(), belowHint);
}

// The two empty fields' hints stand in one type, before any typing as after it.
TEST_F(SignInScreenTest, TheEmptyFieldsHintsShareOneType) {
  auto cell = SignInTableViewCell::create();
  cell->showForm(true);
  auto hintFont = [](const platform::ui::TextField& field) {
    EXPECT_TRUE(field.attributedPlaceholder);
    EXPECT_FALSE(field.attributedPlaceholder->runs().empty());
    return field.attributedPlaceholder->runs().front().attributes.font;
  };
  const auto email = hintFont(*cell->emailTextField);
  const auto password = hintFont(*cell->passwordTextField);
  ASSERT_TRUE(email && password);
  // Size and name are compared, not the font objects, because two separate objects can describe
  // the same type.
  EXPECT_EQ(email->pointSize(), password->pointSize());
  EXPECT_EQ(email->name(), password->name());
}

TEST_F(SignInScreenTest, TheCountryPickerOfTheFirstStartLeadsToTheForm) {
  vantaline::RegionSettingsManager::shared().saveCountrySelection(std::nullopt);
  // showSignIn cannot be used here, because it saves a country. Both settings are cleared and the
  // screen is set as root directly.
  vantaline::RegionSettingsManager::shared().setSelectedCountry(std::nullopt);
  SignInViewController::setAsRoot(app().window());
  app().settle();
  auto cell = cellOf(std::dynamic_pointer_cast<RecordingSignIn>(app().topViewController()));
  ASSERT_TRUE(cell);
  ASSERT_FALSE(cell->countryView->isHidden());
  ASSERT_TRUE(app().tap(cell->showPickerButton));
  auto picker = std::dynamic_pointer_cast<vantaline::CountryView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(picker);
  const auto& countries = picker->countries;
  // Germany's row is looked up in the picker's own list, so the test does not depend on the order
  // or the number of countries.
  auto germany = std::find_if(countries.begin(), countries.end(),
                              [](const vantaline::Country& c) { return c.countryCode == "DE"; });
  ASSERT_NE(germany, countries.end());
  const int row = static_cast<int>(germany - countries.begin());
  ASSERT_TRUE(app().pickRow(picker->countryPicker, row));
  EXPECT_EQ(cell->countryTextField->text(), vantaline::localized("country_name_de"));
  EXPECT_EQ(cell->userAccount.selectedCountry, std::optional<std::string>("DE"));
  EXPECT_EQ(cell->countryIndex, row);
  // The choice reaches the cell as soon as the row is picked, with its name, code and index, but
  // the form waits until the picker closes, so the user can still change the row.
  EXPECT_TRUE(cell->emailTextField->isHidden()) << "still choosing";
  // Closing the picker shows the form of the chosen country.
  platform::ui::MessagePresenter::shared().hide();
  app().settle();
  EXPECT_FALSE(cell->emailTextField->isHidden());
}

TEST_F(SignInScreenTest, TheBiometricControlsFollowTheDeviceAndTheOfflineLandingStartsLocally) {
  using platform::localauth::LABiometryType;
  struct Row {
    LABiometryType type;
    bool shown;
    std::string title;
  };
  const std::vector<Row> rows = {
      {LABiometryType::none, false, ""},
      {LABiometryType::touchID, true, vantaline::localized("touch_id_title")},
      {LABiometryType::faceID, true, vantaline::localized("face_id_title")},
  };
  vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.title);
    // The device's biometry is set before the cell is created, and each row makes a new cell,
    // because the controls are checked as they stand right after creation.
    platform::localauth::BiometricDevice::shared().setBiometry(row.type);
    auto cell = SignInTableViewCell::create();
    EXPECT_EQ(!cell->biometricTitleButton->isHidden(), row.shown);
    EXPECT_EQ(cell->biometricTitleButton->isEnabled(), row.shown);
    if (row.shown) {
      EXPECT_EQ(cell->biometricTitleButton->currentTitle(), row.title);
    }
  }

  // A full-offline country: the get-started button hands the country over without a form check.
  struct OfflineHost : vantaline::SignInTableViewCellDelegate {
    std::vector<std::string> offline;
    int signIns = 0;
    void signIn(const std::string&,
                const std::string&,
                const std::optional<std::string>&) override {
      ++signIns;
    }
    void getStartedOffline(const std::string& code) override { offline.push_back(code); }
    void showDataUsageInfo() override {}
    void forgotPassword() override {}
    void createNewAccount() override {}
  };
  auto host = std::make_shared<OfflineHost>();
  auto cell = SignInTableViewCell::create();
  cell->delegate = host;
  const auto list = vantaline::RegionSettingsManager::shared().sortedCountryList();
  auto offline = std::find_if(list->begin(), list->end(),
                              [](const vantaline::Country& c) { return c.fullOffline; });
  // This part runs only if the country list holds a country that works fully offline; otherwise
  // there is nothing to try.
  if (offline != list->end()) {
    cell->didSelectCountryCode(offline->countryCode);
    cell->countryPickerDidHide();
    EXPECT_FALSE(cell->getStartedButton->isHidden());
    EXPECT_TRUE(cell->emailTextField->isHidden());
    // Pressed with nothing typed and with no time passing afterwards: the country is handed over
    // at once, and neither the form check nor the send delay applies.
    cell->signInButtonPressed();
    EXPECT_EQ(host->offline, std::vector<std::string>{offline->countryCode});
    EXPECT_EQ(host->signIns, 0);
  }
  // Show/hide: the field turns readable and back.
  cell->passwordTextField->setText("secret");
  // The first press shows the password and the second hides it again; the text itself must come
  // through the switch unchanged.
  cell->showPasswordButtonPressed(*cell->showPasswordButton);
  EXPECT_FALSE(cell->passwordTextField->isSecureTextEntry);
  EXPECT_TRUE(cell->showPasswordButton->isSelected());
  EXPECT_EQ(cell->passwordTextField->text(), "secret");
  cell->showPasswordButtonPressed(*cell->showPasswordButton);
  EXPECT_TRUE(cell->passwordTextField->isSecureTextEntry);
}

// A successful sign-in goes on through the base screens' routing to the first screen: for a user
// with goals in the cloud (past the profile set-up), without devices and without a one-model
// catalogue, the device selection.
TEST_F(SignInScreenTest, ASuccessfulSignInEndsOnTheFirstRoute) {
  standIn_->updateProfile(kSignInUser,
                          {{"goals", platform::Dictionary{{"steps", platform::Value("8000")}}}});
  auto screen = showSignIn("US");
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  fillForm(cell, kSignInUser, kSignInPassword);
  submit(screen, cell);
  // submit returns once the overlay is down, but the routing to the next screen goes on after
  // that, so the run loop has to settle before the top screen is read.
  settleRunLoop(app());
  auto top = app().topViewController();
  ASSERT_TRUE(top);
  EXPECT_EQ(top->storyboardIdentifier(), "PairingDeviceSelectionViewController");
  EXPECT_TRUE(vantaline::Authentication::isUserLoggedIn());
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("isLoggedOut"));
}

// A user without goals who has not been through the profile set-up is new: the sign-in leads to
// the questions about themselves first, with or without the consent client (its consent given).
TEST_F(SignInScreenTest, ANewUsersSignInLeadsToTheProfileSetUp) {
  for (const bool consentClient : {false, true}) {
    SCOPED_TRACE(consentClient ? "consent client on" : "consent client off");
    // Each pass starts from a new fixture, so the second is not already signed in from the first.
    // gtest runs its own SetUp before the loop and its TearDown after it, so the pair has to be
    // called in this order.
    TearDown();
    SetUp();
    if (consentClient) {
      std::error_code ec;
      // Swaps the folder that SetUp made for one with the consent client switched on. This copy
      // does not carry the changes from makeResources, so the resend flag and the maintenance
      // address are as shipped.
      fs::remove_all(resources_, ec);
      resources_ = shippedResourcesWithRegion("signin-resources", [&](Dictionary& configuration) {
        configuration.set("IS_ONETRUST_ENABLED", true);
        configuration.set("ONETRUST_CONFIGURATION",
                          Dictionary{{"PROD", Dictionary{{"CDN_LOCATION", "consent.example"},
                                                         {"DOMAIN_IDENTIFIER", "signin-test"}}}});
      });
      platform::Bundle::setResourceRoot(resources_);
      platform::UserDefaults::standard()->setBool(true, "onetrustenabled");
      standIn_->updateProfile(kSignInUser, {{"state", platform::Value("CA")}});
    }
    auto screen = showSignIn("US");
    auto cell = cellOf(screen);
    ASSERT_TRUE(cell);
    fillForm(cell, kSignInUser, kSignInPassword);
    submit(screen, cell);
    settleRunLoop(app());
    auto top = app().topViewController();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->storyboardIdentifier(), "TellUsAboutYourSelfViewController");
    EXPECT_TRUE(vantaline::Authentication::isUserLoggedIn());
    // The client must have been started in the pass that switches it on and must not have been
    // started in the other.
    EXPECT_EQ(vantaline::ConsentClientStandIn::shared()->startCalls().empty(), !consentClient);
  }
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The longest address a user can have (64 characters before the "@", 254 in all), typed in
// capitals on a German tablet: a wrong password shows the German message whole in the error area,
// the right one signs in and the phone keeps the address lower-cased.
class SignInOnTabletTest : public SignInScreenTest {
 protected:
  // Set in the constructor because the base SetUp builds the harness from it; a later change would
  // have no effect on the device.
  SignInOnTabletTest() { deviceProfile_ = "tablet"; }
  // The base SetUp sets the preferred language to "en-US", so the German settings have to come
  // after it.
  void SetUp() override {
    SignInScreenTest::SetUp();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"de-DE"});
    vantaline::RegionSettingsManager::shared().setAppLanguage("de-DE");
  }
};

TEST_F(SignInOnTabletTest, TheLongestAddressSignsInAndIsKeptLowerCased) {
  const std::string local(64, 'K');
  std::string domain;
  // The 64 characters and the "@" take 65 of 254, which leaves 189 for the domain, 4 of them for
  // ".com". The loop stops at 190 characters, the cut leaves 185, ending in "abcde" and not in a
  // dot, and ".com" makes 189.
  while (domain.size() + 4 < 254 - 65)
    domain += "abcdefghi.";
  domain = domain.substr(0, 254 - 65 - 4) + ".com";
  const std::string typed = local + "@" + domain;
  ASSERT_EQ(typed.size(), 254u);
  std::string lowered = typed;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can have.
  for (char& c : lowered)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Registered in lower case while the form gets capitals, so the sign-in works only if the case
  // of the address makes no difference on the way.
  standIn().addUser(lowered, kSignInPassword);
  auto screen = showSignIn("DE");
  auto cell = cellOf(screen);
  ASSERT_TRUE(cell);
  fillForm(cell, typed, "Wrong#Pass-1");
  submit(screen, cell);
  // The message may have been set as plain or as attributed text, so whichever of the two is
  // filled is compared.
  const std::string shown = cell->errorLabel->text().empty()
                                ? cell->errorLabel->attributedText().string()
                                : cell->errorLabel->text();
  EXPECT_EQ(shown,
            vantaline::Utilities::formatted(vantaline::localized("sign_in_incorrect_login_message"),
                                            {vantaline::localized("sign_in_contact_us")}));
  EXPECT_TRUE(platform::ui::snapshot(gallery("LongestAddress-tablet-de")));
  const auto label = cell->errorLabel->frame();
  // Asks the label how tall it would be at its present width with practically unlimited height. If
  // the frame is at least that tall, less one point for rounding, no line is cut off.
  EXPECT_GE(label.height(), cell->errorLabel->sizeThatFits({label.width(), 10000}).height - 1)
      << "the message is shown whole";
  // fillForm empties only the address. Without this line the right password would be typed behind
  // the wrong one.
  cell->passwordTextField->setText("");
  fillForm(cell, typed, kSignInPassword);
  submit(screen, cell);
  settleRunLoop(app());
  EXPECT_TRUE(vantaline::Authentication::isUserLoggedIn());
  EXPECT_EQ(vantaline::UserProfileManager::currentUserEmail(), lowered);
}

}  // namespace
}  // namespace apptest
