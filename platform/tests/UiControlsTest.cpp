// Views, layers, gestures, tab bar, windows and the application object of the UI stand-in.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {

class Gate : public GestureRecognizerDelegate {
 public:
  bool open = true;
  bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return open; }
};

class Recorder : public ApplicationDelegate {
 public:
  std::vector<std::string> calls;
  void didBecomeActive() override { calls.push_back("didBecomeActive"); }
  void willResignActive() override { calls.push_back("willResignActive"); }
  void didEnterBackground() override { calls.push_back("didEnterBackground"); }
  void willEnterForeground() override { calls.push_back("willEnterForeground"); }
};

std::shared_ptr<ViewController> screen(const std::string& title) {
  auto vc = std::make_shared<ViewController>();
  vc->setTitle(title);
  return vc;
}

}  // namespace

class UiControlsTest : public ::testing::Test {
 protected:
  AppHarness app;
};

TEST_F(UiControlsTest, SubviewOrderDecidesWhatIsOnTop) {
  auto root = screen("root");
  app.show(root);
  auto a = std::make_shared<Button>(Rect(0, 100, 100, 100));
  auto b = std::make_shared<Button>(Rect(40, 100, 100, 100));
  root->view()->addSubview(a);
  root->view()->addSubview(b);
  EXPECT_FALSE(app.tap(a)) << "b covers a's centre";
  root->view()->bringSubviewToFront(a.get());
  EXPECT_TRUE(app.tap(a));
  EXPECT_FALSE(app.tap(b));
  root->view()->sendSubviewToBack(a.get());
  EXPECT_TRUE(app.tap(b));
  // A cover that takes no touches lets them through.
  auto glass = std::make_shared<View>(root->view()->bounds());
  glass->setUserInteractionEnabled(false);
  root->view()->addSubview(glass);
  EXPECT_TRUE(app.tap(b));
  EXPECT_EQ(root->view()->viewWithTag(0), root->view());
  b->setTag(7);
  EXPECT_EQ(root->view()->viewWithTag(7), b);
}

// A view of a higher z-position stays over its siblings, whatever is added, inserted or brought
// to the front after it; among equal z-positions the order of the calls holds.
TEST_F(UiControlsTest, AHigherZPositionStaysOnTopOfLaterSiblings) {
  auto root = screen("root");
  app.show(root);
  auto cover = std::make_shared<Button>(Rect(0, 100, 100, 100));
  cover->layer()->zPosition = 1001;
  root->view()->addSubview(cover);
  auto later = std::make_shared<Button>(Rect(0, 100, 100, 100));
  auto inserted = std::make_shared<Button>(Rect(0, 100, 100, 100));
  auto under = std::make_shared<Button>(Rect(0, 100, 100, 100));
  root->view()->addSubview(later);
  root->view()->insertSubviewAbove(inserted, cover.get());
  root->view()->insertSubview(under, 0);
  root->view()->bringSubviewToFront(later.get());
  const std::vector<std::shared_ptr<View>> expected = {under, inserted, later, cover};
  EXPECT_EQ(root->view()->subviews(), expected);
  EXPECT_TRUE(app.tap(cover));
  EXPECT_FALSE(app.tap(later));
  // Sent to the back it still stands over the views of a lower z-position only.
  auto higher = std::make_shared<Button>(Rect(0, 100, 100, 100));
  higher->layer()->zPosition = 2000;
  root->view()->addSubview(higher);
  root->view()->sendSubviewToBack(higher.get());
  EXPECT_EQ(root->view()->subviews().back(), higher);
  root->view()->sendSubviewToBack(cover.get());
  EXPECT_EQ(root->view()->subviews()[root->view()->subviews().size() - 2], cover);
  EXPECT_TRUE(app.tap(higher));
}

TEST_F(UiControlsTest, AMirroringTransformMovesWhereTouchesLand) {
  auto root = screen("root");
  app.show(root);
  auto row = std::make_shared<View>(Rect(0, 100, 200, 50));
  auto left = std::make_shared<Button>(Rect(0, 0, 50, 50));
  row->addSubview(left);
  root->view()->addSubview(row);
  Point before = left->convertPointTo({25, 25}, nullptr);
  EXPECT_NEAR(before.x, 25, 1e-9);
  row->setTransform(AffineTransform::scale(-1, 1));
  Point after = left->convertPointTo({25, 25}, nullptr);
  EXPECT_NEAR(after.x, 175, 1e-9);
  EXPECT_NEAR(left->convertPointFrom(after, nullptr).x, 25, 1e-9);
  EXPECT_TRUE(app.tap(left));
}

TEST_F(UiControlsTest, GesturesAskTheirDelegate) {
  auto root = screen("root");
  app.show(root);
  auto card = std::make_shared<View>(Rect(20, 100, 200, 100));
  root->view()->addSubview(card);
  int taps = 0;
  auto tap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; });
  auto gate = std::make_shared<Gate>();
  tap->setDelegate(gate);
  card->addGestureRecognizer(tap);
  card->addGestureRecognizer(tap);
  EXPECT_EQ(card->gestureRecognizers().size(), 1u) << "added once";
  ASSERT_TRUE(app.tap(card));
  EXPECT_EQ(taps, 1);
  gate->open = false;
  ASSERT_TRUE(app.tap(card));
  EXPECT_EQ(taps, 1);

  std::vector<GestureRecognizerState> states;
  auto press = std::make_shared<LongPressGestureRecognizer>(
      [&](GestureRecognizer& g) { states.push_back(g.state()); });
  card->addGestureRecognizer(press);
  ASSERT_TRUE(app.longPress(card));
  EXPECT_EQ(states, (std::vector<GestureRecognizerState>{GestureRecognizerState::began,
                                                         GestureRecognizerState::ended}));
}

TEST_F(UiControlsTest, SwipeBackPopsUnlessTheDelegateRefuses) {
  auto first = screen("first");
  auto nav = NavigationController::create(first);
  app.show(nav);
  auto gate = std::make_shared<Gate>();
  nav->interactivePopGestureRecognizer()->setDelegate(gate);
  nav->pushViewController(screen("second"), true);
  gate->open = false;
  EXPECT_FALSE(app.swipeBack());
  EXPECT_EQ(app.navigationStack().size(), 2u);
  gate->open = true;
  EXPECT_TRUE(app.swipeBack());
  EXPECT_EQ(app.navigationStack().size(), 1u);
  // The stack operations.
  auto s2 = screen("2"), s3 = screen("3"), s4 = screen("4");
  nav->setViewControllers({first, s2, s3, s4}, false);
  EXPECT_EQ(nav->popToViewController(s2.get(), false),
            (std::vector<std::shared_ptr<ViewController>>{s3, s4}));
  EXPECT_TRUE(s2->isVisible());
  EXPECT_FALSE(s4->isVisible());
  EXPECT_EQ(s4->parent(), nullptr);
  EXPECT_EQ(nav->popToRootViewController(false).size(), 1u);
  EXPECT_EQ(nav->popViewController(false), nullptr) << "the root stays";
  EXPECT_TRUE(first->isVisible());
}

// The back swipe starts at the leading edge and goes back once it has carried the screen half
// way: a drag elsewhere, such as a finger scrolling a list, never leaves the screen.
TEST_F(UiControlsTest, OnlyADragFromTheLeadingEdgeAcrossHalfTheScreenGoesBack) {
  for (const auto direction :
       {SemanticContentAttribute::forceLeftToRight, SemanticContentAttribute::forceRightToLeft}) {
    const bool fromRight = direction == SemanticContentAttribute::forceRightToLeft;
    SCOPED_TRACE(fromRight ? "right to left" : "left to right");
    auto nav = NavigationController::create(screen("first"));
    nav->view()->setSemanticContentAttribute(direction);
    app.show(nav);
    auto second = screen("second");
    nav->pushViewController(second, false);
    app.settle();
    const double width = nav->view()->bounds().width();
    const double inward = fromRight ? -1 : 1;
    const double edge = fromRight ? width - 2 : 2;
    struct Drag {
      const char* what;
      double x;
      Point translation;
      bool goesBack;
    } drags[] = {
        {"down the middle, as a list scrolls", width / 2, {0, 300}, false},
        {"across from the middle", width / 2, {inward * width * 0.6, 0}, false},
        {"from the leading edge, a third of the way", edge, {inward * width / 3, 0}, false},
        {"from the leading edge, the wrong way", edge, {-inward * width * 0.6, 0}, false},
        {"from the leading edge, past half way", edge, {inward * width * 0.6, 0}, true},
    };
    for (const auto& d : drags) {
      SCOPED_TRACE(d.what);
      const auto dragged = app.drag(second->view(), {d.x, 200}, d.translation);
      EXPECT_EQ(nav->viewControllers().size(), d.goesBack ? 1u : 2u);
      if (d.goesBack) {
        EXPECT_TRUE(dragged);
      }
    }
    nav->pushViewController(screen("third"), false);
    EXPECT_TRUE(app.swipeBack());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
  }
}

TEST_F(UiControlsTest, BarButtonsAreTappableAndTheBackButtonCanBeHidden) {
  auto first = screen("Readings");
  auto nav = NavigationController::create(first);
  app.show(nav);
  int shares = 0;
  auto second = screen("Detail");
  second->navigationItem().setRightBarButtonItem(
      std::make_shared<BarButtonItem>("Share", [&](BarButtonItem&) { ++shares; }));
  nav->pushViewController(second, true);
  EXPECT_TRUE(app.isShowingText("Detail"));
  ASSERT_TRUE(app.tapBarButton("Share"));
  EXPECT_EQ(shares, 1);
  second->navigationItem().hidesBackButton = true;
  nav->updateNavigationBar();
  EXPECT_FALSE(app.tapBarButton("Back"));

  // An item drawn as a button of its own is listed as that button, which is in the window.
  int helps = 0;
  auto help = std::make_shared<Button>(Rect(0, 0, 40, 30));
  help->setTitle("Help");
  help->addTarget(ControlEvent::touchUpInside, [&](Control&) { ++helps; });
  auto item = std::make_shared<BarButtonItem>();
  item->customView = help;
  second->navigationItem().rightBarButtonItems = {item};
  nav->updateNavigationBar();
  app.settle();
  ASSERT_EQ(nav->navigationBar()->rightButtons().size(), 1u);
  EXPECT_EQ(nav->navigationBar()->rightButtons().front(), help);
  EXPECT_EQ(help->frame().size, Size(40, 30)) << "a custom view keeps its own size";
  ASSERT_TRUE(app.tapBarButton("Help"));
  EXPECT_EQ(helps, 1);
}

TEST_F(UiControlsTest, ATitleTakesTheSpaceTheBarButtonsLeave) {
  struct Case {
    const char* title;
    int rightButtons;
    bool centred;
  } cases[] = {{"Detail", 2, true},
               {"Weight history", 2, false},
               {"Blood pressure history", 2, false},
               {"A title far too long for any space the buttons of this bar leave", 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    auto nav = NavigationController::create(screen("Readings"));
    app.show(nav);
    auto shown = screen(c.title);
    std::vector<std::shared_ptr<BarButtonItem>> items;
    for (int i = 0; i < c.rightButtons; ++i)
      items.push_back(std::make_shared<BarButtonItem>(i ? "Share report" : "Help", nullptr));
    shown->navigationItem().rightBarButtonItems = items;
    nav->pushViewController(shown, false);
    app.settle();
    auto bar = nav->navigationBar();
    bar->layoutIfNeeded();
    const auto title = bar->titleLabel()->frame();
    double leftEdge = 0, rightEdge = bar->bounds().width();
    for (const auto& sub : bar->subviews()) {
      auto button = std::dynamic_pointer_cast<Button>(sub);
      if (!button || button->isHidden())
        continue;
      if (button->frame().midX() < bar->bounds().midX())
        leftEdge = std::max(leftEdge, button->frame().maxX());
      else
        rightEdge = std::min(rightEdge, button->frame().minX());
    }
    // Clear of every button, and whole whenever the space allows.
    EXPECT_GE(title.minX(), leftEdge);
    EXPECT_LE(title.maxX(), rightEdge);
    const double needed = bar->titleLabel()->intrinsicContentSize().width;
    EXPECT_GE(title.width(), std::min(needed, rightEdge - leftEdge - 16));
    if (c.centred) {
      EXPECT_DOUBLE_EQ(title.midX(), bar->bounds().midX());
    } else if (needed <= rightEdge - leftEdge - 16) {
      // Too wide for the middle but not for the space: moved off the middle only as far as the
      // buttons that reach further in ask, keeping the bar's 8-pt gap to them.
      const bool leftReachesFurther =
          bar->bounds().midX() - leftEdge < rightEdge - bar->bounds().midX();
      EXPECT_DOUBLE_EQ(leftReachesFurther ? title.minX() - leftEdge : rightEdge - title.maxX(), 8);
      EXPECT_DOUBLE_EQ(title.width(), needed);
    }
  }
}

// A bar laid out right to left is the mirror image of the same bar left to right: the back
// button and the leading items at the right edge, the trailing items at the left edge, and the
// back chevron pointing the way back, towards its edge ("‹ Readings" and "Readings ›").
TEST_F(UiControlsTest, ARightToLeftBarIsTheMirrorImage) {
  struct Case {
    SemanticContentAttribute direction;
    bool backOnTheRight;
  } cases[] = {{SemanticContentAttribute::forceLeftToRight, false},
               {SemanticContentAttribute::forceRightToLeft, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.backOnTheRight ? "right to left" : "left to right");
    auto nav = NavigationController::create(screen("Readings"));
    app.show(nav);
    auto shown = screen("Detail");
    shown->navigationItem().rightBarButtonItems = {
        std::make_shared<BarButtonItem>("Cancel", nullptr)};
    nav->pushViewController(shown, false);
    auto bar = nav->navigationBar();
    bar->setSemanticContentAttribute(c.direction);
    bar->setNeedsLayout();
    app.settle();
    ASSERT_TRUE(bar->backButton());
    ASSERT_EQ(bar->rightButtons().size(), 1u);
    const auto back = bar->backButton()->frame();
    const auto cancel = bar->rightButtons().front()->frame();
    const double width = bar->bounds().width();
    EXPECT_EQ(back.midX() > width / 2, c.backOnTheRight);
    EXPECT_EQ(cancel.midX() < width / 2, c.backOnTheRight);
    EXPECT_DOUBLE_EQ(c.backOnTheRight ? width - back.maxX() : back.minX(), 8);
    // A bar item keeps the page's 16-pt margin; the back chevron stands nearer the edge.
    EXPECT_DOUBLE_EQ(c.backOnTheRight ? cancel.minX() : width - cancel.maxX(), 16);
    EXPECT_DOUBLE_EQ(bar->titleLabel()->frame().midX(), bar->bounds().midX());
    // The title as drawn from left to right, without the invisible direction mark.
    std::string drawn = bar->backButton()->titleForState(ControlState::normal).value_or("");
    if (const std::string mark = "\xE2\x80\x8E"; drawn.starts_with(mark))
      drawn.erase(0, mark.size());
    EXPECT_EQ(drawn, c.backOnTheRight ? "Readings \xE2\x80\xBA" : "\xE2\x80\xB9 Readings");
  }
}

// A language chosen in the app turns the views made from then on (their appearance): a bar made
// before shows the next screen in the new direction too, its back button on the right, "Skip"
// on the left; and a label given as the title view stands in the middle as wide as its text,
// clear of both.
TEST_F(UiControlsTest, ABarTurnsWithTheAppsDirectionAndCentresALabelTitleView) {
  for (const auto direction :
       {SemanticContentAttribute::forceLeftToRight, SemanticContentAttribute::forceRightToLeft}) {
    const bool rightToLeft = direction == SemanticContentAttribute::forceRightToLeft;
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    auto nav = NavigationController::create(screen("Readings"));
    app.show(nav);
    View::setDefaultSemanticContentAttribute(direction);
    auto shown = screen("");
    auto title = std::make_shared<Label>();
    title->setText("Get ready to pair");
    title->setFrame(Rect(0, 0, 220, 44));
    shown->navigationItem().titleView = title;
    shown->navigationItem().rightBarButtonItems = {
        std::make_shared<BarButtonItem>("Skip", nullptr)};
    nav->pushViewController(shown, false);
    app.settle();
    auto bar = nav->navigationBar();
    ASSERT_TRUE(bar->backButton());
    ASSERT_EQ(bar->rightButtons().size(), 1u);
    const double width = bar->bounds().width();
    const auto back = bar->backButton()->frame();
    const auto skip = bar->rightButtons().front()->frame();
    EXPECT_EQ(back.midX() > width / 2, rightToLeft);
    EXPECT_EQ(skip.midX() < width / 2, rightToLeft);
    EXPECT_NEAR(title->frame().midX(), width / 2, 0.5);
    EXPECT_NEAR(title->frame().width(), title->intrinsicContentSize().width, 0.5);
    EXPECT_GE(title->frame().minX(), std::min(back.maxX(), skip.maxX()));
    EXPECT_LE(title->frame().maxX(), std::max(back.minX(), skip.minX()));
    View::setDefaultSemanticContentAttribute(SemanticContentAttribute::unspecified);
  }
}

// A label of two lines given as the title view, its text longer than the room the bar leaves:
// it is narrowed to that room and takes the second line there, drawn whole, not cut to one line;
// a label of one line keeps its line and is cut.
TEST_F(UiControlsTest, ATwoLineTitleViewTakesItsSecondLineWhereTheBarIsNarrow) {
  for (const int lines : {2, 1}) {
    SCOPED_TRACE(lines);
    auto nav = NavigationController::create(screen("Back"));
    app.show(nav);
    auto shown = screen("");
    auto title = std::make_shared<Label>();
    title->setNumberOfLines(lines);
    title->setText("Terms of use, privacy policy and licence agreement of the app");
    title->setFrame(Rect(0, 0, std::ceil(title->sizeThatFits({0, 44}).width), 44));
    shown->navigationItem().titleView = title;
    nav->pushViewController(shown, false);
    app.settle();
    auto bar = nav->navigationBar();
    ASSERT_TRUE(bar->backButton());
    const auto frame = title->frame();
    EXPECT_LT(frame.width(), title->sizeThatFits({0, 44}).width) << "narrowed to the room";
    EXPECT_GE(frame.minX(), bar->backButton()->frame().maxX());
    EXPECT_LE(frame.maxY(), bar->bounds().height());
    EXPECT_GE(frame.minY(), 0);
    EXPECT_EQ(title->textIsCut(), lines == 1);
    if (lines == 2) {
      EXPECT_GE(frame.height(), 1.5 * title->sizeThatFits({0, 0}).height) << "two lines high";
    }
  }
}

// A button with a picture and a title reads in its direction: left to right the picture stands
// before the title, right to left after it (on the right), so that insets given for a
// right-to-left layout keep the two apart.
TEST_F(UiControlsTest, ARightToLeftButtonPutsItsPictureRightOfItsTitle) {
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    auto button = std::make_shared<Button>(Rect(0, 0, 160, 44));
    button->setImage(platform::graphics::Image(20, 20, 1));
    button->setTitle("Share");
    button->setSemanticContentAttribute(rightToLeft ? SemanticContentAttribute::forceRightToLeft
                                                    : SemanticContentAttribute::forceLeftToRight);
    button->layoutIfNeeded();
    const auto picture = button->imageView()->frame();
    const auto title = button->titleLabel()->frame();
    if (rightToLeft)
      EXPECT_GE(picture.minX(), title.maxX() - 1e-9);
    else
      EXPECT_LE(picture.maxX(), title.minX() + 1e-9);
  }
}

// A button's content set against its leading or trailing edge follows its layout direction (the
// leading edge is the right one right to left); left and right stay where they are.
TEST_F(UiControlsTest, LeadingAndTrailingContentFollowTheButtonsDirection) {
  const struct {
    ContentHorizontalAlignment alignment;
    bool rightToLeft;
    bool againstRight;
  } cases[] = {{ContentHorizontalAlignment::leading, false, false},
               {ContentHorizontalAlignment::leading, true, true},
               {ContentHorizontalAlignment::trailing, false, true},
               {ContentHorizontalAlignment::trailing, true, false},
               {ContentHorizontalAlignment::left, true, false},
               {ContentHorizontalAlignment::right, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.alignment)) +
                 (c.rightToLeft ? " right to left" : " left to right"));
    auto button = std::make_shared<Button>(Rect(0, 0, 200, 44));
    button->setTitle("Choose");
    button->contentEdgeInsets = {0, 12, 0, 44};
    button->contentHorizontalAlignment = c.alignment;
    button->setSemanticContentAttribute(c.rightToLeft ? SemanticContentAttribute::forceRightToLeft
                                                      : SemanticContentAttribute::forceLeftToRight);
    button->layoutIfNeeded();
    const auto title = button->titleLabel()->frame();
    ASSERT_GT(title.width(), 0);
    if (c.againstRight)
      EXPECT_DOUBLE_EQ(title.maxX(), 200 - 44);
    else
      EXPECT_DOUBLE_EQ(title.minX(), 12);
  }
}

// A picture that points a way is drawn mirrored in a right-to-left view and as it is elsewhere;
// a picture not marked so is never mirrored. The arrow's ink is on its left half.
TEST_F(UiControlsTest, APictureMarkedToFlipIsMirroredOnlyRightToLeft) {
  platform::graphics::Image arrow(20, 20, 1);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 8; ++x)
      arrow.setPixel(x, y, {0, 0, 0, 255});
  struct Case {
    bool marked;
    SemanticContentAttribute direction;
    bool inkOnTheRight;
  } cases[] = {{true, SemanticContentAttribute::forceRightToLeft, true},
               {true, SemanticContentAttribute::forceLeftToRight, false},
               {false, SemanticContentAttribute::forceRightToLeft, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.marked ? "marked, " : "not marked, ") +
                 (c.inkOnTheRight ? "ink expected right" : "ink expected left"));
    auto view = std::make_shared<ImageView>(Rect(0, 0, 20, 20));
    view->setImage(c.marked ? arrow.imageFlippedForRightToLeftLayoutDirection() : arrow);
    view->setSemanticContentAttribute(c.direction);
    auto picture = snapshotImage(*view, 1);
    ASSERT_TRUE(picture);
    int left = 0, right = 0;
    for (int y = 0; y < picture->pixelHeight(); ++y)
      for (int x = 0; x < picture->pixelWidth(); ++x)
        if (picture->pixel(x, y)->alpha > 128)
          ++(x < 10 ? left : right);
    EXPECT_EQ(left > 0 && right == 0, !c.inkOnTheRight) << left << " left, " << right << " right";
    EXPECT_EQ(right > 0 && left == 0, c.inkOnTheRight) << left << " left, " << right << " right";
  }
}

// An item that shows nothing (no title, picture or view) takes no room and is no target: a
// finger there meets the bar, and a title that fits between the shown items stays in the middle.
TEST_F(UiControlsTest, AnEmptyBarItemIsNoTargetAndTakesNoRoom) {
  auto nav = NavigationController::create(screen("Temperature history"));
  app.show(nav);
  int shares = 0;
  nav->topViewController()->navigationItem().rightBarButtonItems = {
      std::make_shared<BarButtonItem>("Share", [&](BarButtonItem&) { ++shares; }),
      std::make_shared<BarButtonItem>()};
  nav->updateNavigationBar();
  app.settle();
  auto bar = nav->navigationBar();
  ASSERT_EQ(bar->rightButtons().size(), 2u);
  auto empty = bar->rightButtons()[1];
  EXPECT_EQ(empty->frame().width(), 0) << "it takes no room";
  const auto& title = *bar->titleLabel();
  EXPECT_EQ(title.text(), "Temperature history");
  EXPECT_NEAR(title.frame().midX(), bar->bounds().midX(), 0.5) << "the title stays centred";
  auto window = bar->window();
  ASSERT_TRUE(window);
  const auto centre =
      empty->convertPointTo({empty->bounds().midX(), empty->bounds().midY()}, nullptr);
  auto hit = window->hitTest(window->pointFromSuperview(centre));
  EXPECT_FALSE(hit && hit->isDescendantOf(empty.get())) << "nothing a finger meets";
  ASSERT_TRUE(app.tapBarButton("Share"));
  EXPECT_EQ(shares, 1);
}

// The buttons a bar makes are targets a finger hits however short their title or small their
// picture: the back button, a picture and a short title.
// A title label hugs its text: a picture stacked over the title by insets computed from the
// label's height moves by a line, not by the button's height.
TEST_F(UiControlsTest, AButtonsTitleLabelIsAsHighAsItsTextAndMovesByItsInsets) {
  auto button = std::make_shared<Button>(Rect(0, 0, 64, 49));
  button->setTitle("More");
  button->layoutIfNeeded();
  const double line = button->titleLabel()->intrinsicContentSize().height;
  ASSERT_GT(line, 0);
  ASSERT_LT(line, 49);
  EXPECT_DOUBLE_EQ(button->titleLabel()->frame().height(), line);
  EXPECT_DOUBLE_EQ(button->titleLabel()->frame().midY(), 24.5);
  button->titleEdgeInsets = {10, 0, -10, 0};
  button->setNeedsLayout();
  button->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(button->titleLabel()->frame().midY(), 34.5);
  EXPECT_DOUBLE_EQ(button->titleLabel()->frame().height(), line);
}

// A title allowed several lines wraps at the button's width; the button, the stack holding it
// and the views after it make room for every line, as a height tied to the title label reads.
TEST_F(UiControlsTest, AWrappingTitleMakesItsButtonAndItsStackTaller) {
  auto root = screen("root");
  app.show(root);
  auto stack = std::make_shared<StackView>(Rect(20, 40, 200, 0));
  stack->axis = LayoutConstraintAxis::vertical;
  stack->spacing = 16;
  stack->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->view()->addSubview(stack);
  root->view()->addConstraint(LayoutConstraint::create(stack, LayoutAttribute::top,
                                                       LayoutRelation::equal, root->view(),
                                                       LayoutAttribute::top, 1, 40));
  root->view()->addConstraint(LayoutConstraint::create(stack, LayoutAttribute::leading,
                                                       LayoutRelation::equal, root->view(),
                                                       LayoutAttribute::leading, 1, 20));
  stack->addConstraint(LayoutConstraint::constant(stack, LayoutAttribute::width, 200));
  std::vector<std::shared_ptr<Button>> buttons;
  for (const char* title :
       {"Short", "A title far too long to stand on one line of this button", "Last"}) {
    // Made in code: the width the title may take is known after the first layout only.
    auto button = std::make_shared<Button>();
    button->setTitle(title);
    button->contentEdgeInsets = {18, 8, 18, 8};
    button->titleLabel()->setNumberOfLines(0);
    button->addConstraint(LayoutConstraint::create(button, LayoutAttribute::height,
                                                   LayoutRelation::equal, button->titleLabel(),
                                                   LayoutAttribute::height, 1, 36));
    stack->addArrangedSubview(button);
    buttons.push_back(button);
  }
  app.settle();
  app.settle();
  const auto& label = buttons[0]->titleLabel();
  const auto& wrapped = buttons[1]->titleLabel();
  const double line = label->frame().height();
  ASSERT_GT(line, 0);
  EXPECT_GE(wrapped->frame().height(), 2 * line - 1) << "the long title takes two lines";
  EXPECT_GE(wrapped->frame().height(), wrapped->sizeThatFits({wrapped->frame().width(), 0}).height)
      << "every line of the title is inside its label";
  EXPECT_LE(wrapped->frame().width(), 184);
  EXPECT_DOUBLE_EQ(buttons[1]->frame().height(), wrapped->frame().height() + 36);
  EXPECT_DOUBLE_EQ(buttons[2]->frame().minY(), buttons[1]->frame().maxY() + 16);
  EXPECT_DOUBLE_EQ(buttons[2]->frame().height(), line + 36) << "the last button keeps its size";
  EXPECT_DOUBLE_EQ(stack->frame().height(), buttons[2]->frame().maxY());
}

TEST_F(UiControlsTest, BarButtonsAreTargetsAFingerHits) {
  auto nav = NavigationController::create(screen("Readings"));
  app.show(nav);
  auto shown = screen("Detail");
  auto picture = std::make_shared<BarButtonItem>("", [](BarButtonItem&) {});
  picture->image = platform::graphics::Image(24, 24, 2);
  auto skip = std::make_shared<BarButtonItem>("Skip", [](BarButtonItem&) {});
  shown->navigationItem().rightBarButtonItems = {skip, picture};
  nav->pushViewController(shown, false);
  app.settle();
  nav->navigationBar()->layoutIfNeeded();
  size_t buttons = 0;
  for (const auto& sub : nav->navigationBar()->subviews())
    if (auto button = std::dynamic_pointer_cast<Button>(sub)) {
      ++buttons;
      EXPECT_GE(button->frame().width(), 44) << button->currentTitle();
      EXPECT_GE(button->frame().height(), 44) << button->currentTitle();
    }
  EXPECT_EQ(buttons, 3u) << "back, Skip and the picture";
  for (const auto& finding : auditViews({nav->view()}))
    EXPECT_NE(finding.kind, AuditKind::touchTarget) << finding.view << ": " << finding.detail;
  EXPECT_TRUE(app.tapBarButton("Skip"));
}

// A short title ("Edit", "Skip") stands at the bar's 16-pt margin as a longer one does; the
// 44-pt target it gets grows towards the middle of the bar, in either direction.
TEST_F(UiControlsTest, AShortBarTitleStandsAtTheMarginAndItsTargetGrowsInward) {
  for (auto direction :
       {SemanticContentAttribute::forceLeftToRight, SemanticContentAttribute::forceRightToLeft}) {
    const bool rightToLeft = direction == SemanticContentAttribute::forceRightToLeft;
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    auto nav = NavigationController::create(screen("Readings"));
    app.show(nav);
    auto shown = screen("Detail");
    shown->navigationItem().leftBarButtonItems = {
        std::make_shared<BarButtonItem>("Edit", [](BarButtonItem&) {})};
    shown->navigationItem().rightBarButtonItems = {
        std::make_shared<BarButtonItem>("Skip", [](BarButtonItem&) {})};
    nav->pushViewController(shown, false);
    auto bar = nav->navigationBar();
    bar->setSemanticContentAttribute(direction);
    bar->setNeedsLayout();
    app.settle();
    bar->layoutIfNeeded();
    ASSERT_EQ(bar->rightButtons().size(), 1u);
    const double width = bar->bounds().width();
    std::shared_ptr<Button> edit, skip;
    for (const auto& sub : bar->subviews())
      if (auto button = std::dynamic_pointer_cast<Button>(sub))
        (button->currentTitle() == "Edit" ? edit : skip) = button;
    ASSERT_TRUE(edit && skip);
    for (const auto& button : {edit, skip}) {
      button->layoutIfNeeded();
      ASSERT_LT(button->titleLabel()->intrinsicContentSize().width, 44) << button->currentTitle();
      EXPECT_GE(button->frame().width(), 44) << button->currentTitle();
    }
    auto inBar = [](const std::shared_ptr<Button>& b) {
      auto f = b->titleLabel()->frame();
      f.origin.x += b->frame().minX();
      return f;
    };
    // The leading item's title at the leading margin, the trailing one's at the trailing margin.
    EXPECT_NEAR(rightToLeft ? width - inBar(edit).maxX() : inBar(edit).minX(), 16, 0.5);
    EXPECT_NEAR(rightToLeft ? inBar(skip).minX() : width - inBar(skip).maxX(), 16, 0.5);
  }
}

TEST_F(UiControlsTest, TabsSwitchAppearanceAndDisabledItemsRefuse) {
  std::vector<std::shared_ptr<ViewController>> tabs;
  for (int i = 0; i < 7; ++i) {
    tabs.push_back(screen("tab " + std::to_string(i)));
    tabs.back()->tabBarItem().title = "tab " + std::to_string(i);
  }
  auto bar = std::make_shared<TabBarController>();
  bar->setViewControllers(tabs, false);
  app.show(bar);
  EXPECT_TRUE(tabs[0]->isVisible());
  EXPECT_TRUE(bar->hasMoreTab());
  EXPECT_EQ(bar->moreViewControllers().size(), 3u);
  ASSERT_TRUE(app.tapTab(2));
  EXPECT_FALSE(tabs[0]->isVisible());
  EXPECT_TRUE(tabs[2]->isVisible());
  EXPECT_EQ(app.topViewController(), tabs[2]);
  tabs[3]->tabBarItem().isEnabled = false;
  EXPECT_FALSE(app.tapTab(3));
  EXPECT_FALSE(app.tapTab(5)) << "listed under More, not in the bar";
  ASSERT_TRUE(app.tapTab(4));
  EXPECT_TRUE(bar->isShowingMoreList());
  EXPECT_FALSE(tabs[2]->isVisible());
  for (int i = 4; i < 7; ++i)
    EXPECT_TRUE(app.isShowingText("tab " + std::to_string(i)));
  auto list = bar->moreListViewController()->view()->descendants<TableView>().at(0);
  ASSERT_TRUE(app.selectRow(list, {0, 2}));
  EXPECT_EQ(bar->selectedIndex(), 6u);
  EXPECT_TRUE(tabs[6]->isVisible());
  EXPECT_FALSE(bar->isShowingMoreList());
  bar->setSelectedIndex(5);
  EXPECT_TRUE(tabs[5]->isVisible());
}

TEST_F(UiControlsTest, HigherWindowsCoverLowerOnes) {
  auto root = screen("root");
  app.show(root);
  auto button = std::make_shared<Button>(Rect(100, 300, 100, 44));
  root->view()->addSubview(button);
  auto overlay = std::make_shared<Window>();
  overlay->setWindowLevel(WindowLevel::alert);
  auto cover = screen("cover");
  overlay->setRootViewController(cover);
  overlay->setHidden(false);
  EXPECT_FALSE(app.tap(button));
  EXPECT_TRUE(app.window()->isKeyWindow()) << "showing is not making key";
  overlay->setHidden(true);
  EXPECT_TRUE(app.tap(button));
}

TEST_F(UiControlsTest, ApplicationStatesPostInThePlatformsOrder) {
  auto& application = Application::shared();
  auto delegate = std::make_shared<Recorder>();
  application.setDelegate(delegate);
  // Each return to the foreground is announced to screens under the host's name as well.
  const std::string kHostBecameActive = "NSExtensionHostDidBecomeActiveNotification";
  application.becomeActive();
  application.enterBackground();
  EXPECT_EQ(application.applicationState(), platform::ui::ApplicationState::background);
  application.becomeActive();
  EXPECT_EQ(delegate->calls,
            (std::vector<std::string>{"didBecomeActive", "willResignActive", "didEnterBackground",
                                      "willEnterForeground", "didBecomeActive"}));
  application.setOpenableSchemes({"mailto"});
  bool answered = false;
  application.openURL("mailto:support@example.com", {}, [&](bool ok) { answered = ok; });
  EXPECT_TRUE(answered);
  EXPECT_FALSE(application.canOpenURL("fb://profile"));
  EXPECT_EQ(application.openedURLs(), std::vector<std::string>{"mailto:support@example.com"});

  int expired = 0;
  auto task = application.beginBackgroundTask("transfer", [&] { ++expired; });
  EXPECT_EQ(application.runningBackgroundTasks(), std::vector<std::string>{"transfer"});
  application.expireBackgroundTasks();
  EXPECT_EQ(expired, 1);
  application.endBackgroundTask(task);
  EXPECT_TRUE(application.runningBackgroundTasks().empty());
  platform::NotificationCenter::defaultCenter().post("probe");
  ASSERT_FALSE(app.notificationsPosted().empty()) << "the notification centre delivered nothing";
  EXPECT_EQ(
      app.notificationsPosted(),
      (std::vector<std::string>{
          Application::didBecomeActiveNotification, kHostBecameActive,
          Application::willResignActiveNotification, Application::didEnterBackgroundNotification,
          Application::willEnterForegroundNotification, Application::didBecomeActiveNotification,
          kHostBecameActive, "probe"}));
}

TEST_F(UiControlsTest, DeviceProfilesAndRotation) {
  EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 375, 667));
  EXPECT_EQ(Screen::main().nativeBounds(), Rect(0, 0, 750, 1334));
  auto root = screen("root");
  app.show(root);
  app.rotate(InterfaceOrientation::landscapeLeft);
  EXPECT_EQ(app.window()->bounds().size, (Size{667, 375}));
  EXPECT_EQ(root->view()->frame().size, (Size{667, 375}));
  EXPECT_EQ(DeviceProfile::named("tablet")->idiom, UserInterfaceIdiom::pad);
  EXPECT_EQ(DeviceProfile::named("no such device"), nullptr);
}

TEST_F(UiControlsTest, LayerAnimationsApplyAtOnceAndCompleteOnTheClock) {
  bool engine = false;
  platform::DispatchQueue::main()->asyncAfter(0.1, [&] { engine = true; });
  app.advance(0.2);
  ASSERT_TRUE(engine) << "delayed work on the main queue did not run";
  auto layer = std::make_shared<Layer>();
  std::vector<bool> done;
  double opacity = 1;
  layer->addAnimation({"opacity", 0.5, 0, [&] { opacity = 0; }, [&](bool f) { done.push_back(f); }},
                      "fade");
  EXPECT_EQ(opacity, 0) << "the end state at once";
  ASSERT_NE(layer->animationForKey("fade"), nullptr);
  app.advance(0.4);
  EXPECT_TRUE(done.empty());
  app.advance(0.2);
  EXPECT_EQ(done, std::vector<bool>{true});
  EXPECT_EQ(layer->animationForKey("fade"), nullptr);

  // Forever until removed; a replaced animation completes unfinished.
  layer->addAnimation(
      {"transform.rotation", 1, INFINITY, nullptr, [&](bool f) { done.push_back(f); }}, "spin");
  app.advance(100);
  EXPECT_NE(layer->animationForKey("spin"), nullptr);
  layer->addAnimation({"transform.rotation", 1, INFINITY, nullptr, nullptr}, "spin");
  EXPECT_EQ(done, (std::vector<bool>{true, false}));
  layer->removeAllAnimations();
  EXPECT_TRUE(layer->animationKeys().empty());
}

// Where a from-to animation stands on the clock: each repetition runs from the start value to the
// end value, adding the animation again starts over, a finite one rests at its end value.
TEST_F(UiControlsTest, LayerAnimationsTellTheirValueOnTheClock) {
  auto layer = std::make_shared<Layer>();
  Animation spin;
  spin.keyPath = "transform.rotation";
  spin.duration = 1;
  spin.repeatCount = INFINITY;
  spin.fromValue = 0;
  spin.toValue = 8;
  layer->addAnimation(spin, "spin");
  EXPECT_DOUBLE_EQ(*layer->presentationValue("spin"), 0);
  app.advance(0.25);
  EXPECT_DOUBLE_EQ(*layer->presentationValue("spin"), 2);
  app.advance(1.5);
  EXPECT_DOUBLE_EQ(*layer->presentationValue("spin"), 6) << "three quarters into the second turn";
  layer->addAnimation(spin, "spin");
  EXPECT_DOUBLE_EQ(*layer->presentationValue("spin"), 0) << "a new start begins at the start";
  layer->removeAnimation("spin");
  EXPECT_FALSE(layer->presentationValue("spin"));

  Animation twice = spin;
  twice.repeatCount = 2;
  twice.completion = [](bool) {};
  layer->addAnimation(twice, "twice");
  app.advance(1.5);
  EXPECT_DOUBLE_EQ(*layer->presentationValue("twice"), 4);
  Animation plain;
  plain.keyPath = "opacity";
  layer->addAnimation(plain, "plain");
  EXPECT_FALSE(layer->presentationValue("plain")) << "no values, no position";
}

// A shape mask shows the view only inside its path; with the even-odd rule an inner rectangle
// cuts a hole in an outer one (a dim around a cut-out), with the winding rule it does not.
TEST_F(UiControlsTest, AShapeMaskFollowsItsFillRule) {
  struct Case {
    platform::graphics::FillRule rule;
    bool holeShown;
  };
  for (const Case c : {Case{platform::graphics::FillRule::evenOdd, false},
                       Case{platform::graphics::FillRule::winding, true}}) {
    SCOPED_TRACE(c.holeShown);
    auto view = std::make_shared<View>(Rect(0, 0, 40, 40));
    view->setBackgroundColor(Color::fromHex("#FF0000"));
    auto mask = std::make_shared<ShapeLayer>();
    mask->path = platform::graphics::Path::rect(Rect(10, 10, 20, 20));
    mask->path.addRect(view->bounds());
    mask->fillRule = c.rule;
    view->layer()->mask = mask;
    auto image = snapshotImage(*view, 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(5, 5)->alpha, 255);
    EXPECT_EQ(image->pixel(20, 20)->alpha, c.holeShown ? 255 : 0);
  }
}

TEST_F(UiControlsTest, NamedSublayers) {
  auto view = std::make_shared<View>(Rect(0, 0, 100, 2));
  for (int i = 0; i < 2; ++i) {
    auto line = std::make_shared<ShapeLayer>();
    line->name = "DashedTopLine";
    view->layer()->addSublayer(line);
  }
  view->layer()->addSublayer(std::make_shared<Layer>());
  auto named = view->layer()->sublayersNamed("DashedTopLine");
  EXPECT_EQ(named.size(), 2u);
  for (auto& l : named)
    l->removeFromSuperlayer();
  EXPECT_EQ(view->layer()->sublayers().size(), 1u);
}

// A button over a bar's slot draws its picture and title on the bar's item lines, centred on the
// slot (given in the bar's coordinates), whatever edge insets stack them for another bar; the
// title's baseline lies on the line for every font size.
TEST_F(UiControlsTest, AButtonOverATabBarSlotDrawsOnTheLinesOfTheSlot) {
  auto bar = std::make_shared<View>(Rect(0, 0, 375, 51));
  app.window()->addSubview(bar);
  auto container = std::make_shared<View>(Rect(300, 0, 75, 102));
  bar->addSubview(container);
  auto button = std::make_shared<Button>(Rect(0, 0, 75, 102));
  container->addSubview(button);
  button->setImage(platform::graphics::Image(25, 25, 1));
  button->setTitle("More");
  button->titleEdgeInsets = {10, -25, -30, 0};
  button->imageEdgeInsets = {-9, 30, 0, 0};
  const Rect slot(303.2, 0, 75.8, 51);
  button->setTabBarItemSlot(bar, slot);
  for (double size : {9.0, 11.0}) {
    SCOPED_TRACE(size);
    const auto font = platform::graphics::FontRegistry::shared().systemFont(size);
    button->titleLabel()->setFont(font);
    button->setNeedsLayout();
    app.window()->layoutIfNeeded();
    const Rect picture =
        button->imageView()->convertRectTo(button->imageView()->bounds(), bar.get());
    const Rect title =
        button->titleLabel()->convertRectTo(button->titleLabel()->bounds(), bar.get());
    EXPECT_NEAR(picture.midX(), slot.midX(), 0.01);
    EXPECT_NEAR(picture.midY(), TabBarController::itemPictureLine, 0.01);
    EXPECT_EQ(picture.size, Size(25, 25));
    EXPECT_NEAR(title.midX(), slot.midX(), 0.01);
    EXPECT_NEAR(title.minY() + font.ascender(), TabBarController::itemTitleBaseline, 0.01);
    EXPECT_NEAR(title.height(), font.lineHeight(), 0.01);
  }
  // A slot in the button's own coordinates.
  auto plain = std::make_shared<Button>(Rect(0, 100, 80, 49));
  app.window()->addSubview(plain);
  plain->setImage(platform::graphics::Image(20, 20, 1));
  plain->setTitle("More");
  plain->imageEdgeInsets = {-20, 0, 0, 0};
  plain->setTabBarItemSlot(nullptr, {0, 0, 80, 49});
  app.window()->layoutIfNeeded();
  EXPECT_EQ(plain->imageView()->frame(), Rect(30, 8, 20, 20));
}

// The page dots read in the layout's direction, as the pages do: the first page's dot is the
// leftmost left to right and the rightmost right to left, the row centred either way.
TEST_F(UiControlsTest, PageDotsFollowTheLayoutDirection) {
  struct Case {
    SemanticContentAttribute direction;
    bool firstOnTheRight;
  } cases[] = {{SemanticContentAttribute::forceLeftToRight, false},
               {SemanticContentAttribute::forceRightToLeft, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstOnTheRight ? "right to left" : "left to right");
    PageControl dots(Rect(0, 0, 200, 26));
    dots.setSemanticContentAttribute(c.direction);
    dots.setNumberOfPages(4);
    std::vector<double> middles;
    for (int page = 0; page < 4; ++page)
      middles.push_back(dots.dotFrame(page).midX());
    for (int page = 1; page < 4; ++page)
      EXPECT_EQ(middles[page] < middles[page - 1], c.firstOnTheRight) << page;
    EXPECT_DOUBLE_EQ((middles.front() + middles.back()) / 2, 100);
  }
}
