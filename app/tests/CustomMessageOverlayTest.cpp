// The custom message overlay (shown over the top screen, closed by a tap outside its view, its
// will-dismiss handler run once per overlay) and the in-app message fetch over the request
// families against the web-service stand-in.
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dashboard/InAppMessage.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/WebServiceTestSupport.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/Localization.h"

namespace apptest::custommessageoverlaytest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::CustomMessageOverlay;
using vantaline::CustomMessageOverlayViewController;

// A card with a button inside it.
std::shared_ptr<platform::ui::View> card(std::shared_ptr<platform::ui::Button>* inner = nullptr) {
  // The button covers x 20 to 140 of the 375 point wide card, so the card's middle at 187.5 lies
  // clear of it and the card can be tapped without touching the button.
  auto view = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 375, 120));
  view->setBackgroundColor(platform::graphics::Color::whiteColor());
  auto button = std::make_shared<platform::ui::Button>(platform::ui::Rect(20, 20, 120, 40));
  button->setTitle(std::string("Inside"));
  view->addSubview(button);
  // The button is handed out only on request; callers that need nothing but a distinct view leave
  // the pointer null.
  if (inner)
    *inner = button;
  return view;
}

// The overlay sits behind the process-wide CustomMessageOverlay::shared(), not in the fixture, so
// TearDown resets the platform between tests. It runs while app_ still exists, because gtest
// destroys the fixture's members only afterwards.
class CustomMessageOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_ = std::make_shared<platform::ui::ViewController>();
    app_.show(screen_);
  }
  void TearDown() override { platform::testing::resetAll(); }

  // Shows the view with a handler that records the views it is given.
  std::shared_ptr<CustomMessageOverlayViewController> show(
      const std::shared_ptr<platform::ui::View>& view,
      std::optional<double> height = std::nullopt) {
    // The handler captures the fixture and appends to handled_, which therefore lists the closed
    // views in the order of their closing, with a repeat if a handler ran twice.
    CustomMessageOverlay::show(
        view, height,
        [this](const std::shared_ptr<platform::ui::View>& child) { handled_.push_back(child); });
    // The presentation has to finish before the controller is read back. The result is whatever
    // the shared object holds by then, not something CustomMessageOverlay::show returned.
    app_.settle();
    return CustomMessageOverlay::shared().viewController;
  }

  platform::ui::AppHarness app_;
  std::shared_ptr<platform::ui::ViewController> screen_;
  std::vector<std::shared_ptr<platform::ui::View>> handled_;
};

TEST_F(CustomMessageOverlayTest, TheViewShowsCentredOverTheScreenAndOnlyATapOutsideClosesIt) {
  std::shared_ptr<platform::ui::Button> inner;
  int innerTaps = 0;
  auto view = card(&inner);
  inner->addTarget(platform::ui::ControlEvent::touchUpInside,
                   [&](platform::ui::Control&) { ++innerTaps; });
  // The height of 200 asked for here must win over the card's own 120.
  auto overlay = show(view, 200);
  ASSERT_TRUE(overlay);
  EXPECT_EQ(app_.presented(), overlay);
  EXPECT_EQ(overlay->modalPresentationStyle, platform::ui::ModalPresentationStyle::overFullScreen);
  // On the 667 point high screen the top edge is (667 - 200) / 2.0 = 233.5; an integer division
  // would drop the half point and give 233.
  EXPECT_EQ(view->frame(), platform::ui::Rect(0, (667 - 200) / 2.0, 375, 200));
  EXPECT_EQ(overlay->view()->backgroundColor(),
            CustomMessageOverlayViewController::overlayBackgroundColor());
  EXPECT_EQ(overlay->backButton->accessibilityLabel,
            vantaline::localized("def_dismiss") + vantaline::localized("def_button"));

  // The appear animation: 0.1 s later, for 0.1 s scaled up and darker; then back to its size.
  app_.advance(0.15);
  // 0.15 s falls in the middle of the enlarged phase, which runs from 0.1 to 0.2 s.
  EXPECT_EQ(view->transform(), platform::graphics::AffineTransform::scale(1.05, 1.05));
  EXPECT_EQ(overlay->view()->backgroundColor(),
            CustomMessageOverlayViewController::overlayShownBackgroundColor());
  EXPECT_EQ(overlay->view()->tintColor(), CustomMessageOverlayViewController::overlayTintColor());
  app_.advance(0.3);
  // The clock now stands 0.45 s after the start, well past the end of the enlarged phase at 0.2 s.
  EXPECT_EQ(view->transform(), platform::graphics::AffineTransform::identity());
  EXPECT_FALSE(overlay->isFirstLoad);

  // Both taps land inside the card: the first must not reach the button, the second must reach it
  // once, and neither may close the overlay or run the handler.
  ASSERT_TRUE(app_.tap(view));
  ASSERT_TRUE(app_.tap(inner));
  EXPECT_EQ(innerTaps, 1);
  EXPECT_EQ(app_.presented(), overlay);
  EXPECT_TRUE(handled_.empty());

  // The point (30, 40) lies on the overlay's own view, above the card's top edge at 233.5, so this
  // tap counts as outside.
  ASSERT_TRUE(app_.tapAt(overlay->view(), platform::ui::Point(30, 40)));
  EXPECT_EQ(app_.presented(), nullptr);
  EXPECT_EQ(handled_, std::vector<std::shared_ptr<platform::ui::View>>{view});
  EXPECT_EQ(CustomMessageOverlay::shared().viewController, nullptr);
}

TEST_F(CustomMessageOverlayTest, EachOverlaysHandlerRunsOnceHoweverItIsClosed) {
  auto first = card();
  auto second = card();
  auto third = card();
  show(first);
  auto shownSecond = show(second);
  // Showing another closes the first with its own view.
  EXPECT_EQ(handled_, std::vector<std::shared_ptr<platform::ui::View>>{first});
  EXPECT_EQ(app_.presented(), shownSecond);

  // Closed directly, the second is forgotten: the next show does not close it again.
  shownSecond->dismissMessage();
  app_.settle();
  EXPECT_EQ(CustomMessageOverlay::shared().viewController, nullptr);
  EXPECT_EQ(app_.presented(), nullptr);
  // Dismissing a controller that is already closed must leave handled_ alone; otherwise the check
  // after the next show would list the second view twice.
  shownSecond->dismissMessage();
  show(third);
  // The outer parentheses keep the comma between the braces from splitting the macro's arguments;
  // the one-element list further up needs none.
  EXPECT_EQ(handled_, (std::vector<std::shared_ptr<platform::ui::View>>{first, second}));

  CustomMessageOverlayViewController::dismissCurrent();
  // By now no overlay is current, so the repeated call must change nothing: the third view is
  // listed once.
  CustomMessageOverlayViewController::dismissCurrent();
  EXPECT_EQ(handled_, (std::vector<std::shared_ptr<platform::ui::View>>{first, second, third}));
  EXPECT_EQ(app_.presented(), nullptr);
}

TEST(CustomMessageOverlayColours, TheDimsAndTheTintHaveTheirFractionsAndNearestHex) {
  using Overlay = CustomMessageOverlayViewController;
  struct Case {
    const char* name;
    const platform::graphics::Color& color;
    double red, green, blue, alpha;
    int hex;
  } cases[] = {
      {"resting dim", Overlay::overlayBackgroundColor(), 0.04, 0.12, 0.27, 0.3, 0x0A1F45},
      {"shown dim", Overlay::overlayShownBackgroundColor(), 0.04, 0.12, 0.27, 0.7, 0x0A1F45},
      {"tint", Overlay::overlayTintColor(), 0.0, 0.48, 1.0, 1.0, 0x007AFF},
  };
  // Rounding to the nearest byte matters: 0.12 * 255 = 30.6 gives 31 (0x1F) and 0.27 * 255 = 68.85
  // gives 69 (0x45), where cutting off would give 30 and 68.
  auto byte = [](double fraction) { return static_cast<int>(std::lround(fraction * 255)); };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(c.color.red, c.red) << c.name;
    EXPECT_DOUBLE_EQ(c.color.green, c.green) << c.name;
    EXPECT_DOUBLE_EQ(c.color.blue, c.blue) << c.name;
    EXPECT_DOUBLE_EQ(c.color.alpha, c.alpha) << c.name;
    // Shifts bind tighter than the bitwise or, so the bytes 0x0A, 0x1F and 0x45 pack into
    // 0x0A1F45. Alpha is left out of the hex value, which is why both dims share it.
    EXPECT_EQ(byte(c.color.red) << 16 | byte(c.color.green) << 8 | byte(c.color.blue), c.hex)
        << c.name;
  }
  EXPECT_EQ(&Overlay::overlayTintColor(), &Overlay::overlayTintColor()) << "made once";
}

TEST_F(CustomMessageOverlayTest, WithoutAScreenNothingIsShownAndTheControllerIsKept) {
  app_.window()->setRootViewController(nullptr);
  auto overlay = show(card());
  ASSERT_TRUE(overlay);
  // The shared object holds a controller although it was never put on screen, so a non-null
  // controller alone does not mean that an overlay is visible.
  EXPECT_FALSE(overlay->presentingViewController());
}

class InAppMessageFetchTest : public WebServiceTest {
 protected:
  void SetUp() override {
    WebServiceTest::SetUp();
    // The sign-in follows the base class's own set-up, so the fetches below run as a signed-in
    // user.
    signInWithTokens();
  }
};

TEST_F(InAppMessageFetchTest, TheFetchSendsTheLocaleInLowerCaseTheUuidWhenSetAndCompletesOnce) {
  using Fault = sim::WebServiceStandIn::Fault;
  struct Row {
    const char* name;
    std::optional<std::string> uuid;
    std::optional<Fault> fault;
    std::optional<std::string> title;  // the message's title afterwards
  };
  // The subTitle is a number on purpose: a field of the wrong type is left unset while the title
  // and the description of the same message are still taken.
  const std::string answer =
      R"({"success": true, "data": {"title": "Spring check-up", "description": "Measure",
          "subTitle": 5}})";
  const std::vector<Row> rows = {
      {"message", std::string("u-1"), Fault::withBody(answer), std::string("Spring check-up")},
      {"no uuid", std::nullopt, Fault::withBody(answer), std::string("Spring check-up")},
      {"empty uuid", std::string(""), Fault::withBody(R"({"success": true, "data": []})"),
       std::nullopt},
      {"refused", std::string("u-2"), Fault::withErrorCode("SERVER_ERROR", 500), std::nullopt},
      {"success false", std::nullopt,
       Fault::withBody(R"({"success": false, "data": {"title": "old"}})"), std::nullopt},
      {"dropped", std::string("u-3"), Fault::dropped(), std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    standIn().clearJournal();
    standIn().clearFaults();
    if (row.fault)
      standIn().addFault("/get-push-notification", *row.fault);
    vantaline::CustomInAppMessageViewModel model;
    model.uuid = row.uuid;
    int calls = 0;
    model.fetchMessage([&calls] { ++calls; });
    ASSERT_TRUE(vclock().runUntil([&] { return calls > 0; }, 120.0));
    // The wait above ends at the first completion; five more seconds of virtual time give a
    // second, unwanted one the chance to show up in calls.
    vclock().runFor(5.0);
    EXPECT_EQ(calls, 1);

    const auto journal = standIn().journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back().path, "/get-push-notification");
    EXPECT_EQ(journal.back().method, "GET");
    Dictionary expected{{"locale", Value("en-us")}};
    // The presence of the optional decides whether the query carries a uuid item; without one the
    // whole query is the locale.
    if (row.uuid)
      expected.set("uuid", Value(*row.uuid));
    EXPECT_EQ(journal.back().queryItems, expected);

    EXPECT_EQ(model.message.title, row.title);
    if (row.title) {
      EXPECT_EQ(model.message.descriptionMessage, std::string("Measure"));
      EXPECT_EQ(model.message.subTitle, std::nullopt);
      EXPECT_TRUE(model.succeeded());
    } else {
      // An answer can report success and still carry a list as its data, as one row does, so only
      // success together with a dictionary is ruled out here.
      EXPECT_FALSE(model.succeeded() && model.apiStatus.get("data").asDictionary());
    }
  }
}

}  // namespace
}  // namespace apptest::custommessageoverlaytest
