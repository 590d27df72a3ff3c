// The cloud choice of sign-up on the screen harness against the web-service stand-in: the sent
// "cloudOpt" for a ticked box, a confirmed and a cancelled unticked one; two quick taps sending
// one request; a refused address leading back to the sign-up screen. Then the location manager
// fed by the platform's side: authorisation changes, delivered locations and geocoder answers.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/CloudNonCloudViewController.h"
#include "account/EmailVerificationViewController.h"
#include "account/LocationManager.h"
#include "account/SignUpViewController.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/location/Geocoder.h"
#include "platform/location/LocationManager.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppClasses.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "tests/AppTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomCheckBox.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::CloudNonCloudViewController;
using vantaline::localized;

class CloudChoiceScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    standIn_ = startStandIn();
    vantaline::registerAppClasses();
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    platform::TimeZone::setDefault(std::nullopt);
    standIn_.reset();
    harness_.reset();
  }

  // The sign-up screen with the cloud choice opened over it for the address.
  std::shared_ptr<CloudNonCloudViewController> openChoice(const std::string& email) {
    vantaline::RegionSettingsManager::shared().setSelectedCountry("DE");
    signUp_ =
        platform::ui::Storyboard::named("Account")->instantiate<vantaline::SignUpViewController>(
            "SignUpViewController");
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    // The sign-up screen is the only entry below the choice, which lets a test compare the whole
    // stack with {signUp_} after a way back.
    navigation->setViewControllers({signUp_}, false);
    harness_->show(navigation);
    harness_->settle();
    account_ = std::make_shared<vantaline::UserAccount>();
    account_->name = "Ada";
    account_->email = email;
    account_->password = "Winter#Pass-2023";
    account_->selectedCountry = "DE";
    signUp_->showCloudNonCloudChoice(account_);
    harness_->settle();
    auto choice =
        std::dynamic_pointer_cast<CloudNonCloudViewController>(harness_->navigationStack().back());
    // A function that returns a value cannot use ASSERT_TRUE, so a wrong top screen is only
    // recorded here and comes back as null. Callers therefore assert the result before they use
    // it.
    EXPECT_TRUE(choice);
    return choice;
  }
  // Runs past the submission delay until nothing is in flight.
  void finish() {
    // The clock has to move before the run loop is settled: the request starts only after a delay,
    // and settling alone would find nothing in flight yet.
    harness_->advance(0.6);
    settleRunLoop(*harness_);
  }
  // Collects the journal's sign-up requests in order, as parsed copies. Entries for other paths,
  // and bodies that are not a JSON object, are skipped, so an empty result means that no usable
  // sign-up body arrived.
  std::vector<Dictionary> signUpBodies() const {
    std::vector<Dictionary> bodies;
    for (const auto& entry : standIn_->journal()) {
      auto body = platform::Json::parse(entry.body);
      if (entry.path == "/signup" && body && body->isDictionary())
        bodies.push_back(*body->asDictionary());
    }
    return bodies;
  }
  bool tapPopUpButton(const std::string& title) {
    // The qualification is needed: this member hides the free function of the same name, and an
    // unqualified call with two arguments would not compile.
    return apptest::tapPopUpButton(*harness_, title);
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::SignUpViewController> signUp_;
  std::shared_ptr<vantaline::UserAccount> account_;
};

TEST_F(CloudChoiceScreenTest, TheBoxDecidesTheSentChoice) {
  struct ChoiceCase {
    const char* name;
    bool untick;
    // The confirmation's button tapped, for an unticked box.
    const char* confirmation;
    // Empty means that no request may be sent at all, which is different from sending 0.
    std::optional<int> sentCloudOpt;
  };
  const std::vector<ChoiceCase> cases{
      {"ticked", false, nullptr, 1},
      {"unticked, confirmed", true, "def_proceed", 0},
      {"unticked, cancelled", true, "def_cancel", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    standIn_->clearJournal();
    auto choice = openChoice(std::string("ada.") + (c.untick ? "n" : "t") +
                             (c.confirmation ? c.confirmation : "") + "@example.com");
    ASSERT_TRUE(choice);
    EXPECT_TRUE(choice->cloudOptCheckBox->checked());
    if (c.untick) {
      ASSERT_TRUE(harness_->tap(choice->cloudOptCheckBox));
    }
    ASSERT_TRUE(harness_->tap(choice->proceedButton));
    if (c.confirmation) {
      EXPECT_EQ(alertMessage(), localized("cloud_sync_confirm_message"));
      ASSERT_TRUE(tapPopUpButton(localized(c.confirmation)));
    }
    // Runs for the cancelled case too: only after the delay has passed does an empty journal prove
    // that nothing was sent.
    finish();
    const auto bodies = signUpBodies();
    // Cancelling must leave the user where they were, with the choice still on top and the box
    // still unticked.
    if (!c.sentCloudOpt) {
      EXPECT_TRUE(bodies.empty());
      EXPECT_FALSE(choice->cloudOptCheckBox->checked());
      EXPECT_EQ(harness_->navigationStack().back(), choice);
      continue;
    }
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["cloudOpt"], Value(*c.sentCloudOpt));
    EXPECT_EQ(bodies[0]["emailAddress"], Value(*account_->email));
    // Accepted: the verification screen carries the form model.
    auto verification = std::dynamic_pointer_cast<vantaline::EmailVerificationViewController>(
        harness_->navigationStack().back());
    ASSERT_TRUE(verification);
    // Compares pointers, not contents: the verification screen must hold the very account object
    // that was handed to the sign-up screen.
    EXPECT_EQ(verification->viewModel->userAccount, account_);
  }
}

TEST_F(CloudChoiceScreenTest, TwoTapsWithinTheDelaySendOneRequest) {
  auto choice = openChoice("ada@example.com");
  ASSERT_TRUE(choice);
  ASSERT_TRUE(harness_->tap(choice->proceedButton));
  harness_->advance(0.3);
  // The tap's result is left unchecked because the button may or may not accept it; what counts is
  // the number of requests. The 0.3 before it is shorter than the 0.6 that finish waits, and
  // finish starts counting after this tap, so a second request would have time to show up.
  harness_->tap(choice->proceedButton);
  finish();
  EXPECT_EQ(signUpBodies().size(), 1u);
}

TEST_F(CloudChoiceScreenTest, AKnownAddressLeadsBackToTheSignUpScreen) {
  standIn_->addSignUpAccount("ada@example.com", "Winter#Pass-2023",
                             sim::WebServiceStandIn::AccountState::verified);
  auto choice = openChoice("Ada@Example.com");
  ASSERT_TRUE(choice);
  ASSERT_TRUE(harness_->tap(choice->proceedButton));
  finish();
  EXPECT_TRUE(choice->errorInResponse);
  EXPECT_EQ(alertMessage(), localized("error_codes_user_and_email_exists"));
  ASSERT_TRUE(tapPopUpButton(localized("def_ok")));
  harness_->settle();
  // Compares the full stack, so the choice must be gone and not merely covered by another screen.
  EXPECT_EQ(harness_->navigationStack(),
            (std::vector<std::shared_ptr<platform::ui::ViewController>>{signUp_}));
  // The refused request is journalled as well; one body shows that dismissing the message did not
  // send it again.
  EXPECT_EQ(signUpBodies().size(), 1u);
}

// A sign-up that could not be sent (no network) is sent again from the confirmation of the
// non-cloud choice; it does not lead back to the sign-up form.
TEST_F(CloudChoiceScreenTest, AfterAFailedSendTheConfirmedNonCloudChoiceIsSentAgain) {
  auto choice = openChoice("ada.retry@example.com");
  ASSERT_TRUE(choice);
  ASSERT_TRUE(harness_->tap(choice->cloudOptCheckBox));
  // The network goes away after the box is unticked and before Proceed, so the confirmation still
  // appears and only the sending fails.
  setOnline(false);
  ASSERT_TRUE(harness_->tap(choice->proceedButton));
  ASSERT_TRUE(tapPopUpButton(localized("def_proceed")));
  finish();
  EXPECT_TRUE(signUpBodies().empty());
  EXPECT_TRUE(choice->errorInResponse);
  // Clears the pop-ups left by the failed attempt, so that the message and button looked up next
  // belong to the new confirmation.
  platform::ui::MessagePresenter::shared().hideAll();
  harness_->settle();

  setOnline(true);
  // The box is not touched again: it is still unticked from the first attempt, which is why the
  // confirmation is expected a second time although errorInResponse was set.
  ASSERT_TRUE(harness_->tap(choice->proceedButton));
  EXPECT_EQ(alertMessage(), localized("cloud_sync_confirm_message"));
  ASSERT_TRUE(tapPopUpButton(localized("def_proceed")));
  finish();
  const auto bodies = signUpBodies();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]["cloudOpt"], Value(0));
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::EmailVerificationViewController>(
      harness_->navigationStack().back()));
}

// --- Location

class UserLocationTest : public ::testing::Test {
 protected:
  void SetUp() override { harness_.emplace(); }
  void TearDown() override { harness_.reset(); }

  std::optional<platform::ui::AppHarness> harness_;
};

TEST_F(UserLocationTest, AuthorisationChangesAskForAlwaysOrTellTheScreens) {
  using platform::location::AuthorizationStatus;
  struct StatusCase {
    AuthorizationStatus status;
    bool asksForAlways;
    bool posted;
  };
  const std::vector<StatusCase> cases{
      {AuthorizationStatus::authorizedWhenInUse, true, false},
      {AuthorizationStatus::authorizedAlways, false, true},
      {AuthorizationStatus::denied, false, true},
      {AuthorizationStatus::restricted, false, true},
      {AuthorizationStatus::notDetermined, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::location::toString(c.status));
    // Replaces the harness from SetUp, or from the previous case, so that a request for "always"
    // made in the first case is not read in a later one.
    harness_.emplace();
    int posted = 0;
    // The observer writes to a local of this loop pass, so it has to be removed before the pass
    // ends.
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        "locationStatus", [&posted](const platform::Notification&) { ++posted; });
    auto manager = vantaline::LocationManager::shared().locationManager();
    manager->deliverAuthorizationStatus(c.status);
    harness_->settle();
    // Compares two booleans, so the row also fails when "always" is requested for a status that
    // should not lead to it.
    EXPECT_EQ(manager->requestedAuthorization() == AuthorizationStatus::authorizedAlways,
              c.asksForAlways);
    EXPECT_EQ(posted, c.posted ? 1 : 0);
    platform::NotificationCenter::defaultCenter().removeObserver(token);
  }
}

TEST_F(UserLocationTest, TheFirstDeliveredLocationIsKeptWithItsGeocodedPostalCode) {
  using platform::location::Geocoder;
  using platform::location::Placemark;
  struct AnswerCase {
    const char* name;
    // No value stands for a failed lookup, an empty list for a lookup that found nothing.
    std::optional<std::vector<Placemark>> places;
    bool failed;
    std::string postal;
  };
  const std::vector<AnswerCase> cases{
      {"a place", std::vector<Placemark>{{"100-0005"}, {"999-9999"}}, false, "100-0005"},
      {"no place", std::vector<Placemark>{}, false, ""},
      {"a place without postal code", std::vector<Placemark>{{std::nullopt}}, false, ""},
      {"an error", std::nullopt, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    harness_.emplace();
    std::vector<platform::location::Location> asked;
    // The answerer records the question and completes at once, inside the call. It holds
    // references to this pass's locals and is installed anew in every pass.
    Geocoder::installAnswerer(
        [&](const platform::location::Location& location, Geocoder::Completion completion) {
          asked.push_back(location);
          completion(c.places, c.failed ? std::optional<platform::Error>(platform::Error("test", 2))
                                        : std::nullopt);
        });
    auto& shared = vantaline::LocationManager::shared();
    auto manager = shared.locationManager();
    // Two locations arrive in one delivery; the single recorded question below shows that the
    // second is not looked up.
    manager->deliverLocations({{35.6812, 139.7671}, {34.6937, 135.5023}});
    harness_->settle();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (platform::location::Location{35.6812, 139.7671}));
    // Coordinates are kept as text with six decimals, so 35.6812 becomes "35.681200". They are
    // expected in the failed lookup too, where just the postal code stays empty.
    EXPECT_EQ(shared.userLocation(),
              (vantaline::UserLocation{c.postal, "35.681200", "139.767100"}));
    // No device of the app needs regions: the manager no longer reports to it.
    EXPECT_FALSE(manager->delegate());
  }
}

// The choice reads on a phone and a tablet: Proceed's title stands out from its blue, and on the
// tablet the text, the box and Proceed keep to the middle two thirds of the screen, 20 points in,
// as the sign-up form before it does. In Arabic the box stands at the right, its label at its
// left.
TEST_F(CloudChoiceScreenTest, TheChoiceReadsOnAPhoneAndATablet) {
  for (const std::string profile : {"phone", "tablet", "phone-ar"}) {
    SCOPED_TRACE(profile);
    const bool arabic = profile == "phone-ar";
    // "phone-ar" is a name of this test only: it runs the phone profile with Arabic set. Since the
    // harness is replaced, the app classes are registered again, and language and direction are
    // set before the screens are built.
    harness_.emplace(arabic ? "phone" : profile);
    vantaline::registerAppClasses();
    vantaline::RegionSettingsManager::shared().setAppLanguage(arabic ? "ar" : "en");
    vantaline::RegionSettingsManager::applyLayoutDirection();
    auto choice = openChoice("ada.reads@example.com");
    ASSERT_TRUE(choice);
    for (const auto& finding : platform::ui::auditScreen())
      EXPECT_NE(finding.kind, platform::ui::AuditKind::contrast)
          << finding.view << ": " << finding.detail;
    const double width = choice->view()->bounds().size.width;
    // On the tablet 33% of the width is left free, half on either side, plus the 20 points. A
    // width of 1000 gives 165 + 20 = 185, so the column runs from 185 to 815.
    const double side = profile == "tablet" ? width * 0.33 / 2 + 20 : 20;
    // Converts a part's bounds to the coordinates of the choice's root view, so that parts with
    // different parents can be compared.
    auto seen = [&](const std::shared_ptr<platform::ui::View>& part) {
      return part->convertRectTo(part->bounds(), choice->view().get());
    };
    for (const auto& part : std::vector<std::shared_ptr<platform::ui::View>>{
             choice->descriptionLabel, choice->proceedButton}) {
      EXPECT_NEAR(seen(part).minX(), side, 1);
      EXPECT_NEAR(seen(part).maxX(), width - side, 1);
    }
    const auto box = seen(choice->cloudOptCheckBox);
    const auto label = seen(choice->cloudOptLabel);
    if (arabic) {
      EXPECT_NEAR(box.maxX(), width - side, 1) << "the box at the reading side";
      // Mirrored order: the label must end where the box begins or earlier, and may reach the
      // column's left edge with one point of tolerance.
      EXPECT_LE(label.maxX(), box.minX()) << "its label before it";
      EXPECT_GE(label.minX(), side - 1);
    } else {
      EXPECT_NEAR(box.minX(), side, 1);
      EXPECT_GE(label.minX(), box.maxX());
      EXPECT_LE(label.maxX(), width - side + 1) << "the box's label stays in the column";
    }
    auto written = platform::ui::snapshot(platform::testing::fixturesFolder().parent_path() /
                                          "gallery" / ("CloudChoice-" + profile + ".png"));
    EXPECT_TRUE(written) << written.error().description();
  }
  // The last profile leaves Arabic and its direction in the shared settings, so both are set back
  // for later tests.
  vantaline::RegionSettingsManager::shared().setAppLanguage("en");
  vantaline::RegionSettingsManager::applyLayoutDirection();
}
}  // namespace
}  // namespace apptest
