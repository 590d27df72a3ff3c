// Stand-in details that views built on them count on: scenes wake every view they made once the
// tree is connected, a nib without an owner connects to its root, subviews added while a view is
// being made find their superview, the progress view's two parts and its round ends, the striped
// bar's drawing, the message container's height and intrinsic-size invalidation.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/BitmapContext.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StripedProgressBar.h"
#include "platform/ui/Switch.h"

namespace platformtest::uipartsandnibstest {
namespace {

using namespace platform::ui;

// Records what it found when woken: its text and whether its outlet was connected.
class WakingView : public View {
 public:
  WakingView() { declareOutlet("caption", caption); }
  std::shared_ptr<Label> caption;
  std::vector<std::string> woken;
  void awakeFromNib() override { woken.push_back(caption ? caption->text() : "none"); }
};

class MadeWithAChild : public View {
 public:
  MadeWithAChild() : child(std::make_shared<View>(Rect(0, 0, 10, 10))) { addSubview(child); }
  std::shared_ptr<View> child;
};

TEST(UiPartsAndNibsTest, ANibWakesItsViewsAfterConnectingThemToItsRoot) {
  AppHarness harness;
  ClassRegistry::shared().registerClass<WakingView>("WakingView");
  auto board = Storyboard::parse(
      R"({"scenes": {"W": {"nib": true, "view": {"id": "root", "class": "WakingView",
          "subviews": [{"id": "c", "class": "Label", "text": "hello"}]},
          "outlets": {"caption": "c"}}}})",
      "W");
  ASSERT_TRUE(board);
  auto root = std::dynamic_pointer_cast<WakingView>((*board)->instantiateNib("W", nullptr));
  ASSERT_TRUE(root);
  EXPECT_EQ(root->woken, std::vector<std::string>{"hello"});

  auto parent = std::make_shared<MadeWithAChild>();
  EXPECT_EQ(parent->child->superview(), nullptr) << "no owner yet while being made";
  auto holder = std::make_shared<View>();
  holder->addSubview(parent);
  EXPECT_EQ(parent->child->superview(), parent);
}

// A button titled and coloured while it is being made holds its title label once, so the title
// is drawn once and not in a heavier, overdrawn look.
TEST(UiPartsAndNibsTest, AButtonTitledWhileBeingMadeHoldsItsTitleLabelOnce) {
  AppHarness harness;
  auto holder = std::make_shared<View>();
  struct TitledWhileMade : Button {
    TitledWhileMade() : Button(Rect(0, 0, 120, 30)) {
      setTitle(std::string("See your trend"));
      setTitleColor(Color::rgba(0, 0, 1, 1));
      setTitle(std::string("See your trend"));
    }
  };
  auto button = std::make_shared<TitledWhileMade>();
  holder->addSubview(button);
  const auto labels = std::count_if(button->subviews().begin(), button->subviews().end(),
                                    [&](const auto& v) { return v == button->titleLabel(); });
  EXPECT_EQ(labels, 1);
  EXPECT_EQ(button->subviews().size(), 2u) << "its title label and its image view";
  EXPECT_EQ(button->titleLabel()->superview(), button);
}

TEST(UiPartsAndNibsTest, TheProgressViewsPartsAreItsSecondLayerAndSubview) {
  AppHarness harness;
  auto bar = std::make_shared<ProgressView>(Rect(0, 0, 100, 10));
  ASSERT_EQ(bar->subviews().size(), 2u);
  ASSERT_EQ(bar->layer()->sublayers().size(), 2u);
  EXPECT_EQ(bar->layer()->sublayers()[1], bar->subviews()[1]->layer());
  bar->setProgress(0.25);
  EXPECT_EQ(bar->fillView()->frame(), Rect(0, 0, 25, 10));
  bar->setFrame(Rect(0, 0, 200, 10));
  EXPECT_EQ(bar->fillView()->frame().size.width, 50);
  bar->progressTintColor = Color::rgba(1, 0, 0, 1);
  bar->trackTintColor = Color::rgba(0, 0, 1, 1);
  auto picture = snapshotImage(*bar, 1);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixel(10, 5)->red, 255);
  EXPECT_EQ(picture->pixel(150, 5)->blue, 255);
}

// The bar has round ends, as the platform's does: its corners show what lies behind it, and the
// fill's leading end and the track's trailing end are round in either direction.
TEST(UiPartsAndNibsTest, TheProgressViewsEndsAreRound) {
  AppHarness harness;
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    auto bar = std::make_shared<ProgressView>(Rect(0, 0, 200, 20));
    if (rightToLeft)
      bar->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
    bar->progressTintColor = Color::rgba(1, 0, 0, 1);
    bar->trackTintColor = Color::rgba(0, 0, 1, 1);
    bar->setProgress(0.5);
    auto picture = snapshotImage(*bar, 1);
    ASSERT_TRUE(picture);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{0, 19}, std::pair{199, 0},
                               std::pair{199, 19}, std::pair{1, 2}, std::pair{198, 17}}) {
      SCOPED_TRACE(::testing::Message() << "corner " << x << "," << y);
      EXPECT_EQ(picture->pixel(x, y)->alpha, 0) << "nothing of the bar outside its round ends";
    }
    const int leading = rightToLeft ? 197 : 2;
    const int trailing = rightToLeft ? 2 : 197;
    EXPECT_EQ(picture->pixel(leading, 10)->red, 255) << "the fill reaches its round end";
    EXPECT_EQ(picture->pixel(trailing, 10)->blue, 255) << "the track reaches its round end";
    EXPECT_EQ(picture->pixel(100 + (rightToLeft ? 5 : -5), 1)->red, 255)
        << "the fill is whole along the bar";
    EXPECT_EQ(picture->pixel(100 + (rightToLeft ? -5 : 5), 1)->blue, 255);
  }
}

TEST(UiPartsAndNibsTest, TheStripedBarDrawsStripesOnlyOverItsFill) {
  AppHarness harness;
  auto bar = std::make_shared<StripedProgressBar>(Rect(0, 0, 200, 20));
  bar->trackColor = Color::rgba(0, 0, 1, 1);
  bar->progressColor = Color::rgba(0, 1, 0, 1);
  bar->stripeColor = Color::rgba(1, 0, 0, 1);
  bar->stripeWidth = 10;
  bar->hidesGloss = true;
  bar->hidesInnerShadow = true;
  bar->barType = 1;
  bar->setProgress(0.5);
  auto picture = snapshotImage(*bar, 1);
  ASSERT_TRUE(picture);
  bool red = false, green = false;
  for (int x = 0; x < 100; ++x) {
    auto p = *picture->pixel(x, 10);
    red = red || (p.red > 200 && p.green < 50);
    green = green || (p.green > 200 && p.red < 50);
  }
  EXPECT_TRUE(red && green) << "stripes over the fill";
  for (int x = 105; x < 200; x += 5)
    EXPECT_EQ(picture->pixel(x, 10)->blue, 255) << x;
  // Right to left the fill grows from the right edge, the track shows on the left.
  bar->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
  auto mirrored = snapshotImage(*bar, 1);
  ASSERT_TRUE(mirrored);
  for (int x = 5; x < 95; x += 5)
    EXPECT_EQ(mirrored->pixel(x, 10)->blue, 255) << x;
  bool filledRight = false;
  for (int x = 105; x < 200; ++x)
    filledRight = filledRight || mirrored->pixel(x, 10)->green > 200;
  EXPECT_TRUE(filledRight) << "the fill on the right";
  for (double p : {-1.0, 2.0, std::nan("")}) {
    bar->setProgress(p);
    EXPECT_GE(bar->progress(), 0);
    EXPECT_LE(bar->progress(), 1);
  }
}

// The switch's knob: at the right when on and at the left when off, the other way round right to
// left.
TEST(UiPartsAndNibsTest, TheSwitchsKnobSwapsEndsRightToLeft) {
  AppHarness harness;
  for (auto direction :
       {SemanticContentAttribute::forceLeftToRight, SemanticContentAttribute::forceRightToLeft})
    for (bool on : {false, true}) {
      const bool rightToLeft = direction == SemanticContentAttribute::forceRightToLeft;
      SCOPED_TRACE(std::string(rightToLeft ? "right to left" : "left to right") +
                   (on ? " on" : " off"));
      auto toggle = std::make_shared<Switch>();
      toggle->onTintColor = Color::rgba(0, 0, 1, 1);
      toggle->thumbTintColor = Color::rgba(1, 0, 0, 1);
      toggle->setSemanticContentAttribute(direction);
      toggle->setOn(on);
      auto picture = snapshotImage(*toggle, 1);
      ASSERT_TRUE(picture);
      const bool knobRight = on != rightToLeft;
      const auto knob = [&](int x) {
        const auto p = *picture->pixel(x, 15);
        return p.red > 200 && p.green < 50;
      };
      EXPECT_TRUE(knob(knobRight ? 37 : 14));
      EXPECT_FALSE(knob(knobRight ? 14 : 37));
    }
}

TEST(UiPartsAndNibsTest, AMessageTakesItsContainersHeightAndIntrinsicChangesRelayout) {
  AppHarness harness;
  auto message = std::make_shared<MessageView>();
  auto container = message->backgroundView();
  EXPECT_EQ(message->subviews().front(), container);
  LayoutConstraint::constant(container, LayoutAttribute::height, 240)->setActive(true);
  MessagePresenter::shared().show(message, {});
  harness.settle();
  EXPECT_EQ(message->frame().size.height, 240);
  EXPECT_EQ(container->frame().size, (Size{message->frame().size.width, 240}));
  MessagePresenter::shared().hideAll();

  // A message made with a frame of its own is still as high as its container says, centred.
  auto framed = std::make_shared<MessageView>(Rect(0, 0, 375, 280));
  LayoutConstraint::constant(framed->backgroundView(), LayoutAttribute::height, 150)
      ->setActive(true);
  MessageConfig centred;
  centred.position = MessagePosition::center;
  MessagePresenter::shared().show(framed, centred);
  harness.settle();
  EXPECT_EQ(framed->frame().size.height, 150);
  EXPECT_EQ(framed->frame().midY(), Screen::main().bounds().midY());
  MessagePresenter::shared().hideAll();

  auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
  auto child = std::make_shared<View>();
  parent->addSubview(child);
  parent->layoutIfNeeded();
  EXPECT_FALSE(parent->needsLayout());
  child->invalidateIntrinsicContentSize();
  EXPECT_TRUE(parent->needsLayout());
}

}  // namespace
}  // namespace platformtest::uipartsandnibstest
