// View extensions: nib loading, layer properties, the dashed line, rotation, the tablet margin,
// label height, the delayed announcement and the tutorial overlay's removal.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Files.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "screen/BaseView.h"
#include "settings/TutorialOverlayView.h"
#include "shell/AppDelegate.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace apptest::viewextensionstest {
namespace {

using namespace vantaline;
using platform::graphics::Color;
using platform::graphics::Rect;

// A view whose nib connects a label.
class BadgeView : public platform::ui::View {
 public:
  // The string must equal the key under "outlets" in the nib text of useNibs(): a load with this
  // view as owner fills the pointer through that name. Until then countLabel is null.
  BadgeView() { declareOutlet("countLabel", countLabel); }
  std::shared_ptr<platform::ui::Label> countLabel;
};

// Counts the calls of the configureContent() hook, so a test can tell that creating a card runs it
// exactly once.
class CardView : public BaseView {
 public:
  int configured = 0;

 protected:
  void configureContent() override { ++configured; }
};

class ViewExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A nib names its classes by string, so each class is registered under the exact name that the
    // nib text and the file names use. This has to happen before the first load.
    auto& registry = platform::ui::ClassRegistry::shared();
    registry.registerClass<BadgeView>("BadgeView");
    registry.registerClass<CardView>("CardView");
  }
  // A resource folder holding the nibs of this test.
  void useNibs() {
    // Call this before any load: the last step points the bundle at the folder, and the nibs must
    // be in it by then. A failing ASSERT leaves only this helper, and the calling test runs on.
    auto root = harness.sandbox() / "resources";
    ASSERT_TRUE(platform::files::createDirectories(root));
    const char* badge = R"({"scenes": {"BadgeView": {"nib": true, "owner": "BadgeView",
        "view": {"class": "View", "frame": [0, 0, 80, 30], "subviews": [
          {"id": "count", "class": "Label", "frame": [0, 0, 80, 30], "text": "3"}]},
        "outlets": {"countLabel": "count"}}}})";
    ASSERT_TRUE(platform::files::writeTextAtomically(root / "BadgeView.nib", badge));
    // The card's nib reuses the badge's text, so its scene and owner still read BadgeView, and it
    // connects an outlet that CardView does not declare itself.
    ASSERT_TRUE(platform::files::writeTextAtomically(root / "CardView.nib", badge));
    // A view controller stands ahead of a view here. The loader is expected to answer null for
    // this nib, so it must not search on for the later view.
    const char* objectFirst = R"({"scenes": {
        "Model": {"view": {"class": "ViewController"}},
        "Badge": {"view": {"class": "View"}}}})";
    ASSERT_TRUE(platform::files::writeTextAtomically(root / "ObjectFirst.nib", objectFirst));
    ASSERT_TRUE(platform::files::writeTextAtomically(root / "Empty.nib", R"({"scenes": {}})"));
    platform::Bundle::setResourceRoot(root);
  }

  // gtest builds a new fixture for each test, so a harness and its sandbox are not carried over
  // from one test to the next.
  platform::ui::AppHarness harness;
};

TEST_F(ViewExtensionsTest, NibsGiveTheirFirstViewConnectedToTheOwner) {
  useNibs();
  auto owner = std::make_shared<BadgeView>();
  // With no name given, the nib is the one called like the owner's class. The result is the nib's
  // root view, not the owner; the label hangs below that root and is reached through the owner's
  // outlet.
  auto view = loadViewFromNib(*owner);
  ASSERT_TRUE(view);
  ASSERT_TRUE(owner->countLabel);
  EXPECT_EQ(owner->countLabel->text(), "3");
  EXPECT_TRUE(owner->countLabel->isDescendantOf(view.get()));

  // Loading by name alone needs no owner. The background is white unless a colour is passed as the
  // second argument.
  auto plain = loadFromNib("BadgeView");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->backgroundColor(), Color::whiteColor());
  EXPECT_EQ(loadFromNib("BadgeView", Color::black())->backgroundColor(), Color::black());

  // Two kinds of failure are kept apart: a nib that exists but does not start with a view gives
  // null, while a nib that does not exist throws.
  EXPECT_FALSE(loadViewFromNib(*owner, "ObjectFirst"));
  EXPECT_FALSE(loadViewFromNib(*owner, "Empty"));
  EXPECT_THROW(loadViewFromNib(*owner, "Missing"), platform::Exception);

  // The nib's root is 80 by 30, yet the content ends up 200 by 60, so creation stretches it to the
  // card's size. The card's view member is a weak reference and has to be locked before use.
  auto card = BaseView::create<CardView>(Rect(0, 0, 200, 60));
  auto content = card->view.lock();
  ASSERT_TRUE(content);
  EXPECT_EQ(content->frame(), Rect(0, 0, 200, 60));
  EXPECT_EQ(card->configured, 1);
  auto bare = std::make_shared<CardView>();
  // The same empty nib that gives null from loadViewFromNib() is an error here, since a BaseView
  // cannot do without its content.
  EXPECT_THROW(bare->loadContentFromNib("Empty"), platform::Exception);
}

TEST_F(ViewExtensionsTest, LayerPropertiesAndRoundedCorners) {
  auto view = std::make_shared<platform::ui::View>(Rect(0, 0, 100, 40));
  // Both colours are set first, so that the nullopt calls have something to clear; on a fresh view
  // the checks below would hold even if the setters ignored nullopt.
  setBorderColor(*view, Color::black());
  setShadowColor(*view, Color::black());
  setBorderColor(*view, std::nullopt);
  setShadowColor(*view, std::nullopt);
  EXPECT_FALSE(borderColor(*view));
  EXPECT_FALSE(shadowColor(*view));

  setBorderWidth(*view, 2);
  setBorderColor(*view, Color::black());
  setCornerRadius(*view, 4);
  EXPECT_FALSE(view->clipsToBounds()) << "the radius alone does not clip";
  // A border width of 0 means "leave the border alone": width 2 and black survive although white
  // is passed. The radius still goes from 4 to 10 and clipping is switched on. With width 3
  // further down, both width and colour are taken over.
  roundCorners(*view, 10, 0, Color::whiteColor());
  EXPECT_TRUE(view->clipsToBounds());
  EXPECT_EQ(cornerRadius(*view), 10);
  EXPECT_EQ(borderWidth(*view), 2);
  EXPECT_EQ(borderColor(*view), Color::black());
  roundCorners(*view, 6, 3, Color::whiteColor());
  EXPECT_EQ(borderWidth(*view), 3);
  EXPECT_EQ(borderColor(*view), Color::whiteColor());
}

TEST_F(ViewExtensionsTest, OneDashedLineLayerWithTheDirectionsDashes) {
  auto view = std::make_shared<platform::ui::View>(Rect(10, 10, 120, 30));
  // A visible background is needed here, because drawing the line is expected to make it clear.
  view->setBackgroundColor(Color::black());
  drawDashedLine(*view, Color::black(), false);
  // The repeated call must replace the layer found under the name "DashedTopLine"; otherwise each
  // redraw would add one more line on top.
  drawDashedLine(*view, Color::black(), false);
  auto layers = view->layer()->sublayersNamed("DashedTopLine");
  ASSERT_EQ(layers.size(), 1u);
  auto* line = dynamic_cast<platform::ui::ShapeLayer*>(layers[0].get());
  ASSERT_TRUE(line);
  EXPECT_EQ(line->lineDashPattern, (std::vector<double>{4, 4}));
  // The layer's frame is in the view's own coordinates, so the view's origin of (10, 10) turns
  // into (0, 0) while the size stays 120 by 30.
  EXPECT_EQ(line->frame, Rect(0, 0, 120, 30));
  EXPECT_EQ(line->path.elements().back().points[0], (platform::graphics::Point{120, 0}));
  EXPECT_EQ(line->lineJoin, platform::graphics::LineJoin::round);
  EXPECT_EQ(view->backgroundColor(), Color::clear());

  drawDashedLine(*view, Color::black(), true);
  layers = view->layer()->sublayersNamed("DashedTopLine");
  ASSERT_EQ(layers.size(), 1u);
  // The cast has to be made again: the redraw replaces the layer and the new list lets go of the
  // old one, so the earlier raw pointer may dangle. The path now ends at the lower right corner
  // (120, 30) instead of the upper right (120, 0).
  line = dynamic_cast<platform::ui::ShapeLayer*>(layers[0].get());
  EXPECT_EQ(line->lineDashPattern, (std::vector<double>{2, 2}));
  EXPECT_EQ(line->path.elements().back().points[0], (platform::graphics::Point{120, 30}));
}

TEST_F(ViewExtensionsTest, RotatingTwiceUnderOneKeyLeavesOneEndlessAnimation) {
  auto view = std::make_shared<platform::ui::View>(Rect(0, 0, 20, 20));
  startRotationAnimation(*view, "spin", 1);
  // The second start uses another duration, so the check for 2 shows that the later animation took
  // the key and the first was not kept.
  startRotationAnimation(*view, "spin", 2);
  EXPECT_EQ(view->layer()->animationKeys(), std::vector<std::string>{"spin"});
  auto* animation = view->layer()->animationForKey("spin");
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->keyPath, "transform.rotation");
  EXPECT_EQ(animation->duration, 2);
  EXPECT_TRUE(std::isinf(animation->repeatCount));
  EXPECT_EQ(animation->fromValue, 0.0);
  EXPECT_DOUBLE_EQ(animation->toValue.value_or(0), 2 * std::numbers::pi);
  // At 2 seconds a turn, 100.5 seconds are 50.25 turns; the quarter left over is an angle of pi /
  // 2. It also shows that the animation outlives many rounds.
  harness.advance(100.5);
  EXPECT_TRUE(view->layer()->animationForKey("spin"));
  EXPECT_DOUBLE_EQ(*view->layer()->presentationValue("spin"), std::numbers::pi / 2);
  startRotationAnimation(*view, "spin", 2);
  EXPECT_DOUBLE_EQ(*view->layer()->presentationValue("spin"), 0) << "a new start turns from 0";
}

TEST(PadMarginTest, TabletsLeaveTheFractionOfTheScreenWidth) {
  struct Case {
    const char* profile;
    bool landscape;
    double fraction;
    double margin;
  };
  // The tablet figures are a tenth of 1024 and of 768: a fraction of 0.8 leaves 0.2 of the width,
  // half of it on each side. On a phone the fraction plays no part and the fallback of 16 comes
  // back unchanged.
  const Case cases[] = {{"tablet", true, 0.8, 102.4},
                        {"tablet", false, 0.8, 76.8},
                        {"phone", false, 0.8, 16},
                        {"phone", true, 0.2, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + (c.landscape ? " landscape" : ""));
    // The device profile is fixed when the harness is built, so each case makes its own, which is
    // gone before the next one starts.
    platform::ui::AppHarness harness(c.profile);
    if (c.landscape)
      harness.rotate(platform::ui::InterfaceOrientation::landscapeLeft);
    EXPECT_NEAR(padHorizontalMargin(c.fraction, 16), c.margin, 1e-9);
  }
}

TEST_F(ViewExtensionsTest, LabelHeightGrowsWithTheLines) {
  auto font = fontNamed("Lato-Regular", 15);
  double one = heightForLabel("Blood pressure", font, 300);
  double many = heightForLabel(
      "Blood pressure readings taken in the morning and the evening "
      "of every day this week",
      font, 120);
  EXPECT_GT(one, 0);
  // The heights are compared with each other and not with fixed numbers, so the test does not
  // depend on exact font metrics. More than three times the height means the narrow text wrapped
  // onto several lines.
  EXPECT_GT(many, one * 3);
}

TEST_F(ViewExtensionsTest, TheAnnouncementIsPostedThreeSecondsLater) {
  double start = platform::Clock::now().timeIntervalSince1970;
  announceForAccessibilityAfterDelay("Reading saved");
  // The two steps bracket the delay: nothing at 2.9 seconds, one announcement by 3.1. The recorded
  // posting time then pins it to 3 seconds after the call.
  harness.advance(2.9);
  EXPECT_TRUE(platform::ui::Accessibility::announcements().empty());
  harness.advance(0.2);
  auto said = platform::ui::Accessibility::announcements();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text, "Reading saved");
  EXPECT_NEAR(said[0].postedAt.timeIntervalSince1970 - start, 3, 1e-6);
}

// Both callbacks write into one list, so a single comparison checks which were called, how often
// and in what order.
class OverlayDelegateStandIn : public TutorialOverlayDelegate {
 public:
  std::vector<std::string> told;
  void didDismissOverlay() override { told.push_back("dismiss"); }
  void didDismissOverlayOnSkipTutorialButton() override { told.push_back("skip"); }
};

TEST_F(ViewExtensionsTest, TheAnimatedOverlayRemovalHoldsTouchesForHalfASecond) {
  auto screen = std::make_shared<platform::ui::ViewController>();
  harness.show(screen);
  auto overlay = std::make_shared<TutorialOverlayView>(Rect(0, 0, 375, 667));
  auto delegate = std::make_shared<OverlayDelegateStandIn>();
  overlay->delegate = delegate;
  screen->view()->addSubview(overlay);

  // Without the app's delegate nothing happens at all.
  overlay->removeOnTap();
  // A full second is longer than the removal takes, so an animation that had been started would
  // have finished by now.
  harness.advance(1);
  EXPECT_TRUE(overlay->superview());
  EXPECT_TRUE(delegate->told.empty());

  // removeOnTap() depends on the application's delegate, whose window is the one that stops taking
  // touches. The window is set before the tap for that reason.
  auto appDelegate = std::make_shared<AppDelegate>();
  appDelegate->setWindow(harness.window());
  platform::ui::Application::shared().setDelegate(appDelegate);
  overlay->removeOnTap();
  EXPECT_FALSE(harness.window()->isUserInteractionEnabled());
  // The steps end at 0.49 and 0.51 seconds, on either side of the half second. Removal, the
  // delegate's call and the return of touches must all wait for the end of the animation.
  harness.advance(0.49);
  EXPECT_TRUE(overlay->superview());
  EXPECT_FALSE(harness.window()->isUserInteractionEnabled());
  harness.advance(0.02);
  EXPECT_FALSE(overlay->superview());
  EXPECT_TRUE(harness.window()->isUserInteractionEnabled());
  EXPECT_EQ(delegate->told, std::vector<std::string>{"dismiss"});

  screen->view()->addSubview(overlay);
  // Without animation the overlay goes at once, even with a duration of 0.5: the clock is not
  // advanced before the checks. The delegate hears "skip" and no second "dismiss".
  overlay->dismissAfterSkip(false, 0.5);
  EXPECT_FALSE(overlay->superview());
  EXPECT_EQ(delegate->told, (std::vector<std::string>{"dismiss", "skip"}));
}

}  // namespace
}  // namespace apptest::viewextensionstest
