// Push registration and in-app messages: the device token stored as hex and uploaded for a
// signed-in user, the push client's set-up only with a country, its language, its in-app message
// clicks, the campaign client's configuration file, and the web service's in-app message drawn to
// a PNG, with its fields, sizes and analytics.
#include <filesystem>

#include "analytics/CampaignClient.h"
#include "analytics/PushAndInAppManager.h"
#include "analytics/PushClient.h"
#include "analytics/WQAnalytics.h"
#include "dashboard/CustomInAppMessageAlertView.h"
#include "platform/app/RemoteNotifications.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/WebView.h"
#include "region/RegionSettings.h"
#include "shell/URLSchemeManager.h"
#include "tests/NotificationTestSupport.h"
#include "ui/ShellServices.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::PushAndInAppManager;
using vantaline::PushClient;

// Follows a push from its arrival to the pop-up on screen, and checks the push client and device
// token around it. A test first sets the answer the stubbed web service will give, then presents a
// push, then moves the app's clock until the message is requested and shown. requests_ both gives
// the answers and records the calls, so one object serves as input and as evidence. The push
// manager, push client, user defaults and message presenter are shared instances, and the tests
// observe the results through them.
class PushAndInAppTest : public NotificationAppTest {
 protected:
  // A missing token reads as an empty text, which is what the failed registration test compares
  // with.
  static std::string storedToken() {
    return platform::UserDefaults::standard()->stringForKey("pushNotificationToken").value_or("");
  }
  // The in-app message a push announced, with the web service's answer.
  void announceMessage(Dictionary data) {
    // The answer is placed before the push is presented, so it is ready whenever the request goes
    // out.
    requests_->inAppAnswer = Dictionary{{"success", Value(true)}, {"data", Value(std::move(data))}};
    // The payload nests data, then jsonBody, then the two fields. The "u-1" set here comes back in
    // the request's arguments and as the "InAppIdentifier" of the analytics event.
    const Value push = Dictionary{
        {"data", Value(Dictionary{{"jsonBody", Value(Dictionary{{"TYPE", Value("300")},
                                                                {"UUID", Value("u-1")}})}})}};
    center().present(notification("push-in-app", push));
  }
  // Null when no message is up and also when the current one is of another class, so a failed
  // check covers both.
  std::shared_ptr<vantaline::CustomInAppMessageAlertView> shownMessage() {
    return std::dynamic_pointer_cast<vantaline::CustomInAppMessageAlertView>(
        platform::ui::MessagePresenter::shared().current());
  }
  // An existing folder is accepted, so several tests can ask for a picture's path.
  static std::filesystem::path picture(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / "vantaline-pictures";
    std::filesystem::create_directories(folder);
    return folder / name;
  }
};

// lint returns a list of problems; comparing it with an empty list instead of testing for
// emptiness prints the problems when the check fails.
TEST_F(PushAndInAppTest, TheScenesOfTheShippedStoryboardsConnectEveryOutlet) {
  for (const char* name : {"CustomInAppMessageAlertView", "Notifications", "Insights", "Account"})
    EXPECT_EQ(platform::ui::Storyboard::named(name)->lint(), std::vector<std::string>{}) << name;
}

TEST_F(PushAndInAppTest, TheTokenIsStoredAsHexAndUploadedForASignedInUser) {
  signIn("t@example.com");
  // Set before the dashboard appears, since showing it starts the registration that hands over
  // this token.
  platform::RemoteNotifications::shared().setDeviceToken(platform::Data({0x0a, 0xff, 0x00}));
  showHome();  // the dashboard registers for remote notifications
  app().advance(1);
  // Two lower-case digits a byte: 0x0a keeps its leading zero and the final 0x00 is not dropped,
  // giving "0aff00".
  EXPECT_EQ(storedToken(), "0aff00");
  // Comparing the whole list shows that the token was uploaded once and that nothing else was
  // requested.
  EXPECT_EQ(requests_->calls, std::vector<std::string>{"updatePushNotificationToken"});
}

// No device token is set here, so the registration that the dashboard starts has none to deliver.
TEST_F(PushAndInAppTest, AFailedRegistrationStoresNothing) {
  signIn("t@example.com");
  showHome();
  app().advance(1);
  // Shows that a registration was really tried; without this the empty token below could also mean
  // that nothing happened.
  EXPECT_EQ(platform::RemoteNotifications::shared().registrationCount(), 1);
  EXPECT_EQ(storedToken(), "");
  EXPECT_TRUE(requests_->calls.empty());
}

TEST_F(PushAndInAppTest, ThePushClientIsSetUpOnlyWithACountry) {
  auto& manager = PushAndInAppManager::shared();
  // No country is selected yet, so this call must neither set up the client nor give it a
  // language.
  manager.updateLanguage();
  auto& client = PushClient::shared();
  EXPECT_EQ(client.initializeCount(), 0);
  EXPECT_FALSE(client.language());

  selectCountry("US");
  // The same client is set up once a country is there, and the count of 1 excludes a second
  // initialization.
  manager.configurePushService(std::nullopt);
  EXPECT_EQ(client.initializeCount(), 1);
  EXPECT_EQ(client.isLocationShared(), false);
  EXPECT_EQ(client.appId(), std::string(""));
  EXPECT_TRUE(client.hasClickHandler());
  // A signed-in user without a stored profile gets "en-US".
  platform::UserDefaults::standard()->setBool(true, "isUserLoggedIn");
  // The user counts as signed in, but no profile was stored under this address, which leads to the
  // fallback language.
  vantaline::UserProfileManager::setCurrentUserEmail("none@example.com");
  manager.updateLanguage();
  EXPECT_EQ(client.language(), std::string("en-US"));
}

TEST_F(PushAndInAppTest, AnInAppMessageClickWhileSignedOutOnlyDismissesThePairingSelection) {
  selectCountry("US");
  PushAndInAppManager::shared().configurePushService(std::nullopt);
  // No screen is shown, so a link handed on is kept as the pending one.
  auto pending = [] { return vantaline::URLSchemeManager::shared().cachedUrl() != nullptr; };
  const std::string link = "tandryapp://messaging/offers";
  ASSERT_TRUE(PushClient::shared().clickInAppMessage({link}));
  // Checked before the clock moves, so the dismissal has to be posted at once, not after the delay
  // that a link waits.
  EXPECT_EQ(posted("dismissPairingDeviceSelectionViewController"), 1);
  // Two seconds is longer than the delay measured below, so an absent link here means it was not
  // handed on, not that it is still waiting.
  app().advance(2);
  EXPECT_FALSE(pending());

  signIn("c@example.com");
  PushClient::shared().clickInAppMessage({link});
  // Brackets the delay for a signed-in user: nothing after 1.4 s, the link handed on by 1.6 s.
  app().advance(1.4);
  EXPECT_FALSE(pending());
  app().advance(0.2);
  EXPECT_TRUE(pending());
  PushClient::shared().clickInAppMessage({});
  // Three clicks were made by now but the count is 2, so one of the last two posted no dismissal.
  EXPECT_EQ(posted("dismissPairingDeviceSelectionViewController"), 2);
}

TEST_F(PushAndInAppTest, TheCampaignConfigurationNeedsItsIdsAndAnEmptyPushSectionGivesAnEmptyKey) {
  // A complete file as the parser expects it: the region and pool under Credentials, the app id
  // under CampaignAnalytics, each inside a "Default" object.
  auto parsed = platform::Json::parse(R"({"UserAgent": "vantaline/1",
      "Credentials": {"Default": {"Region": "r-1", "PoolId": "pool"}},
      "CampaignAnalytics": {"Default": {"AppId": "app-1"}}})");
  ASSERT_TRUE(parsed);
  auto configuration = vantaline::CampaignClient::parseConfiguration(*parsed);
  ASSERT_TRUE(configuration);
  EXPECT_EQ(configuration->appId, "app-1");
  EXPECT_EQ(configuration->userAgent, std::string("vantaline/1"));
  // Lacks both the pool id and the app id; the result must be no configuration, not one with gaps.
  auto incomplete = platform::Json::parse(R"({"Credentials": {"Default": {"Region": "r-1"}}})");
  EXPECT_FALSE(vantaline::CampaignClient::parseConfiguration(*incomplete));

  // A "PROD" section without entries is accepted.
  EXPECT_EQ(vantaline::RegionPushInAppConfiguration(Dictionary{{"PROD", Value(Dictionary{})}}).key,
            "");
  EXPECT_EQ(vantaline::RegionPushInAppConfiguration::defaultConfiguration().key, "");
}

TEST_F(PushAndInAppTest, TheWebServicesMessageIsShownWithItsTitleSubtitleAndBody) {
  selectCountry("US");
  vantaline::WQAnalytics::configure();
  optIn();
  showHome();
  announceMessage(Dictionary{{"title", Value("Spring check-up")},
                             {"subTitle", Value("Three readings this week")},
                             {"description", Value("Measure <b>morning</b> and evening.")},
                             {"action", Value("https://example.com/check-up")},
                             {"actionLabel", Value("Tell me more")}});
  // The push alone posts nothing yet; the notice has to wait for the clock.
  EXPECT_EQ(posted("InAppMessageNotificationReceived"), 0);
  app().advance(0.1);
  EXPECT_EQ(posted("InAppMessageNotificationReceived"), 1);
  // The timing is pinned in steps: the notice by 0.1 s, no message yet at that point, the message
  // by 0.7 s in all.
  EXPECT_FALSE(shownMessage());
  app().advance(0.6);
  auto message = shownMessage();
  ASSERT_TRUE(message);
  // One request, with the locale in lower case and the identifier taken from the push.
  EXPECT_EQ(requests_->calls,
            std::vector<std::string>{R"(getInAppMessage {"locale": "en-us", "uuid": "u-1"})"});
  // A message that was shown clears its stored flag and identifier, so it does not come up again.
  // The failed answer in the next test leaves them in place.
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("showInAppMessage"));
  EXPECT_FALSE(platform::UserDefaults::standard()->objectForKey("uuid"));

  EXPECT_EQ(message->titleMessageLabel->text(), "Spring check-up");
  EXPECT_EQ(message->titleMessageLabel->textColor(),
            *platform::graphics::Color::fromHex("#0168B5"));
  EXPECT_EQ(message->subTitleLabel->text(), "Three readings this week");
  EXPECT_EQ(message->actionButton->currentTitle(), "Tell me more");
  EXPECT_FALSE(message->contentWebView->isHidden());
  // This is the constraint's constant; the laid-out height is checked separately after settling.
  EXPECT_EQ(message->contentWebViewHeightConstraint->constant(), 100);
  EXPECT_EQ(message->contentWebView->lastHTML(),
            vantaline::CustomInAppMessageAlertView::bodyHTML(
                "Lato-Regular", 15, "Measure <b>morning</b> and evening."));
  // Pins the number format inside the page: the size 15 is written with six decimals.
  EXPECT_NE(message->contentWebView->lastHTML().find("font-size: 15.000000;"), std::string::npos);
  // The answer had no "imageUrl", so the picture is hidden and its height is 0, leaving no gap in
  // the pop-up.
  EXPECT_TRUE(message->contentImageView->isHidden());
  EXPECT_EQ(message->imageHeightConstraint->constant(), 0);
  app().settle();
  // The constraint really decides the height once the layout has run.
  EXPECT_EQ(message->contentWebView->frame().size.height, 100);
  ASSERT_TRUE(platform::ui::snapshot(picture("in-app-message.png")));
  {
    // The body reads as the pop-up's text, not as a field to type in: nothing frames it, the
    // pop-up's white runs up to the text on every side.
    auto drawn = platform::ui::snapshotImage(*message, 1);
    // Drawn at scale 1, so a position in points can be used directly as a pixel position.
    ASSERT_TRUE(drawn) << drawn.error().description();
    const auto body = message->contentWebView->frame();
    // The reference is taken 8 pixels above the bottom edge in the middle of the body and must
    // itself be pure white; the edges below are compared with it.
    const auto white = drawn->pixel(int(body.midX()), int(body.maxY()) - 8);
    ASSERT_TRUE(white);
    EXPECT_EQ(*white, (platform::graphics::Pixel{255, 255, 255, 255}));
    // Samples the middle of the left, right and bottom edges. The right and bottom use max - 1,
    // since the maximum itself lies one pixel outside the frame.
    for (const auto& [x, y] :
         {std::pair{body.minX(), body.midY()}, std::pair{body.maxX() - 1, body.midY()},
          std::pair{body.midX(), body.maxY() - 1}}) {
      const auto edge = drawn->pixel(int(x), int(y));
      ASSERT_TRUE(edge);
      EXPECT_EQ(*edge, *white) << "a line drawn at " << x << "," << y;
    }
  }

  // A copy of the events so far; the later checks ask the client again, because this one does not
  // grow.
  const auto events = vantaline::AnalyticsClient::shared().events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "IN_APP_POP_UP_DISPLAYED_ACTION");
  EXPECT_EQ(events.back().properties, (Dictionary{{"Screen Name", Value("IN_APP_POP_UP_SCREEN")},
                                                  {"eventType", Value("user")},
                                                  {"InAppIdentifier", Value("u-1")}}));

  // A link in the body opens outside the app and the body stays.
  platform::ui::Application::shared().setOpenableSchemes({"https"});
  // "https" was made openable just before, so the link can be handed to the system.
  message->contentWebView->activateLink("https://example.com/inside");
  app().settle();
  EXPECT_EQ(platform::ui::Application::shared().openedURLs(),
            std::vector<std::string>{"https://example.com/inside"});
  EXPECT_EQ(vantaline::AnalyticsClient::shared().events().back().name,
            "IN_APP_CONTENT_LINK_OPEN_ACTION");

  // Goes through a real tap, so a button that is covered or off screen gives an error, and its
  // text is printed.
  auto closed = app().tap(message->closeButton);
  ASSERT_TRUE(closed) << closed.error().description();
  EXPECT_FALSE(shownMessage());
  EXPECT_EQ(vantaline::AnalyticsClient::shared().events().back().name,
            "IN_APP_CLOSE_POP_UP_ACTION");
}

// Two pushes in a row: the first answer fails and must leave its flags, the second has a picture
// but no description.
TEST_F(PushAndInAppTest, AnImageWithoutABodyAndAFailedAnswerThatKeepsTheFlags) {
  showHome();
  // Set by hand because announceMessage always wraps its data in a successful answer.
  requests_->inAppAnswer = Dictionary{{"success", Value(false)}};
  const Value push = Dictionary{
      {"data", Value(Dictionary{{"jsonBody", Value(Dictionary{{"TYPE", Value("300")},
                                                              {"UUID", Value("u-2")}})}})}};
  center().present(notification("push-in-app", push));
  // Longer than the 0.7 s within which a good message appears in the test above, so its absence is
  // due to the answer, not to the wait.
  app().advance(1);
  EXPECT_FALSE(shownMessage());
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("showInAppMessage"));
  // The identifier stays stored along with the flag.
  EXPECT_EQ(vantaline::WQNotifications::shared().storedInAppMessageUUID(), "u-2");

  platform::ui::Application::shared().setOpenableSchemes({"https"});
  announceMessage(Dictionary{{"title", Value("A picture")},
                             {"imageUrl", Value("https://example.com/p.png")},
                             {"actionLabel", Value("Done")}});
  app().advance(1);
  auto message = shownMessage();
  ASSERT_TRUE(message);
  // The reverse of the text message: without a description the web view is hidden at height 0, and
  // the picture takes a height of 154.
  EXPECT_TRUE(message->contentWebView->isHidden());
  EXPECT_EQ(message->contentWebViewHeightConstraint->constant(), 0);
  EXPECT_FALSE(message->contentImageView->isHidden());
  EXPECT_EQ(message->imageHeightConstraint->constant(), 154);
  EXPECT_EQ(message->imageURL, std::string("https://example.com/p.png"));
  ASSERT_TRUE(platform::ui::snapshot(picture("in-app-message-image.png")));
  // The answer gave a label but no "action"; the button must still close the message.
  ASSERT_TRUE(app().tap(message->actionButton));
  EXPECT_FALSE(shownMessage());
}

}  // namespace
}  // namespace apptest
