// The constraint solver and the stack view: frames computed from equalities to within 0.01 pt.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/FontRegistry.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"

using namespace platform::ui;
using A = LayoutAttribute;

namespace {

std::shared_ptr<LayoutConstraint> eq(const std::shared_ptr<View>& a,
                                     A aa,
                                     const std::shared_ptr<View>& b,
                                     A ba,
                                     double constant = 0,
                                     double multiplier = 1) {
  auto c = LayoutConstraint::create(a, aa, LayoutRelation::equal, b, ba, multiplier, constant);
  c->setActive(true);
  return c;
}

std::shared_ptr<LayoutConstraint> fixed(const std::shared_ptr<View>& a, A aa, double constant) {
  auto c = LayoutConstraint::constant(a, aa, constant);
  c->setActive(true);
  return c;
}

std::shared_ptr<View> child(const std::shared_ptr<View>& parent, Rect frame = Rect()) {
  auto v = std::make_shared<View>(frame);
  v->setTranslatesAutoresizingMaskIntoConstraints(false);
  parent->addSubview(v);
  return v;
}

void expectFrame(const std::shared_ptr<View>& v, Rect want) {
  Rect f = v->frame();
  EXPECT_NEAR(f.origin.x, want.origin.x, 0.01);
  EXPECT_NEAR(f.origin.y, want.origin.y, 0.01);
  EXPECT_NEAR(f.size.width, want.size.width, 0.01);
  EXPECT_NEAR(f.size.height, want.size.height, 0.01);
}

struct Case {
  std::string name;
  bool rightToLeft;
  // Builds the views under the 320 x 200 root and answers the views to check with their frames.
  std::function<std::vector<std::pair<std::shared_ptr<View>, Rect>>(std::shared_ptr<View>)> build;
};

std::vector<Case> cases() {
  return {
      {"pinned edges", false,
       [](auto root) {
         auto v = child(root);
         eq(v, A::leading, root, A::leading, 16);
         eq(root, A::trailing, v, A::trailing, 16);
         eq(v, A::top, root, A::top, 20);
         fixed(v, A::height, 44);
         return std::vector<std::pair<std::shared_ptr<View>, Rect>>{{v, Rect(16, 20, 288, 44)}};
       }},
      {"centred with a size", false,
       [](auto root) {
         auto v = child(root);
         eq(v, A::centerX, root, A::centerX);
         eq(v, A::centerY, root, A::centerY, -10);
         fixed(v, A::width, 100);
         fixed(v, A::height, 40);
         return std::vector<std::pair<std::shared_ptr<View>, Rect>>{{v, Rect(110, 70, 100, 40)}};
       }},
      {"equal widths side by side", false,
       [](auto root) {
         auto a = child(root);
         auto b = child(root);
         eq(a, A::leading, root, A::leading, 10);
         eq(b, A::leading, a, A::trailing, 10);
         eq(root, A::trailing, b, A::trailing, 10);
         eq(a, A::width, b, A::width);
         for (auto& v : {a, b}) {
           eq(v, A::top, root, A::top);
           eq(v, A::bottom, root, A::bottom);
         }
         return std::vector<std::pair<std::shared_ptr<View>, Rect>>{{a, Rect(10, 0, 145, 200)},
                                                                    {b, Rect(165, 0, 145, 200)}};
       }},
      {"half the width by multiplier", false,
       [](auto root) {
         auto v = child(root, Rect(0, 0, 10, 10));
         eq(v, A::width, root, A::width, 0, 0.5);
         eq(v, A::trailing, root, A::trailing);
         return std::vector<std::pair<std::shared_ptr<View>, Rect>>{{v, Rect(160, 0, 160, 10)}};
       }},
      {"leading and trailing mirror under right-to-left", true,
       [](auto root) {
         auto a = child(root);
         auto b = child(root);
         eq(a, A::leading, root, A::leading, 16);
         fixed(a, A::width, 50);
         eq(b, A::leading, a, A::trailing, 8);
         fixed(b, A::width, 30);
         // Left and right stay where they are.
         auto c = child(root);
         eq(c, A::left, root, A::left, 5);
         fixed(c, A::width, 20);
         for (auto& v : {a, b, c}) {
           eq(v, A::top, root, A::top);
           fixed(v, A::height, 10);
         }
         return std::vector<std::pair<std::shared_ptr<View>, Rect>>{
             {a, Rect(254, 0, 50, 10)}, {b, Rect(216, 0, 30, 10)}, {c, Rect(5, 0, 20, 10)}};
       }},
      {"the higher priority wins", false,
       [](auto root) {
         auto v = child(root);
         auto low = eq(v, A::width, root, A::width);
         low->setPriority(LayoutPriority::defaultLow);
         fixed(v, A::width, 120);
         eq(v, A::leading, root, A::leading);
         eq(v, A::top, root, A::top);
         fixed(v, A::height, 1);
         return std::vector<std::pair<std::shared_ptr<View>, Rect>>{{v, Rect(0, 0, 120, 1)}};
       }},
      {"inequalities and inactive constraints are ignored; unplaced views keep their frame", false,
       [](auto root) {
         auto v = child(root, Rect(7, 8, 9, 10));
         auto off = LayoutConstraint::create(v, A::width, LayoutRelation::equal, nullptr,
                                             A::notAnAttribute, 1, 300);
         auto ge = LayoutConstraint::create(v, A::leading, LayoutRelation::greaterThanOrEqual, root,
                                            A::leading, 1, 50);
         ge->setActive(true);
         // Only the top is given: the rest of the frame stays.
         auto w = child(root, Rect(1, 2, 3, 4));
         eq(w, A::top, root, A::top, 30);
         return std::vector<std::pair<std::shared_ptr<View>, Rect>>{{v, Rect(7, 8, 9, 10)},
                                                                    {w, Rect(1, 30, 3, 4)}};
       }},
  };
}

}  // namespace

class UiLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override {
    View::setDefaultLayoutDirection(UserInterfaceLayoutDirection::leftToRight);
  }
};

TEST_F(UiLayoutTest, SolvesTheTableOfCases) {
  for (auto& c : cases()) {
    SCOPED_TRACE(c.name);
    auto root = std::make_shared<View>(Rect(0, 0, 320, 200));
    if (c.rightToLeft)
      root->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
    auto expected = c.build(root);
    root->layoutIfNeeded();
    for (auto& [v, r] : expected)
      expectFrame(v, r);
  }
}

TEST_F(UiLayoutTest, ALabelPinnedOnOneEdgeTakesItsIntrinsicSize) {
  auto root = std::make_shared<View>(Rect(0, 0, 320, 200));
  auto label = std::make_shared<Label>();
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  label->setText("Systolic");
  root->addSubview(label);
  eq(label, A::trailing, root, A::trailing, -20);
  eq(label, A::top, root, A::top, 10);
  root->layoutIfNeeded();
  Size intrinsic = label->intrinsicContentSize();
  EXPECT_GT(intrinsic.width, 20);
  expectFrame(label, Rect(300 - intrinsic.width, 10, intrinsic.width, intrinsic.height));

  // A longer text moves the leading edge at the next layout; the trailing edge stays.
  label->setText("Systolic pressure");
  root->layoutIfNeeded();
  EXPECT_NEAR(label->frame().maxX(), 300, 0.01);
  EXPECT_GT(label->frame().size.width, intrinsic.width);
}

// A label of a few lines is measured as tall as its lines are laid out: Arabic, drawn in a
// fallback font, runs taller than the label's font's line height, and a frame of the measured
// size draws every line (the second line was left out, the frame being two Latin lines high).
// A text that needs more lines than the label has is measured at its lines and is cut.
TEST_F(UiLayoutTest, ALabelOfSomeLinesIsMeasuredAsTallAsItsLinesAreLaidOut) {
  auto font = platform::graphics::FontRegistry::shared().font("Lato-Bold", 13);
  ASSERT_TRUE(font);
  struct Case {
    const char* text;
    int lines;
    bool cut;
  };
  for (const auto& c : {Case{"Daily overview of the day", 2, false},
                        Case{"\u0627\u0644\u0645\u0644\u062e\u0635 "
                             "\u0627\u0644\u064a\u0648\u0645\u064a "
                             "\u0644\u0644\u0636\u063a\u0637",
                             2, false},
                        Case{"Daily overview of the day and the week", 2, true}}) {
    SCOPED_TRACE(c.text);
    auto label = std::make_shared<Label>();
    label->setFont(*font);
    label->setNumberOfLines(c.lines);
    label->setLineBreakMode(LineBreakMode::byWordWrapping);
    label->setText(c.text);
    const Size fits = label->sizeThatFits({92, 200});
    EXPECT_EQ(std::min(label->attributedText().lineCount(92), c.lines), 2);
    label->setFrame(Rect(0, 0, 92, fits.height));
    EXPECT_EQ(label->textIsCut(), c.cut);
    EXPECT_NEAR(label->drawnTextRect().size.height, fits.height, 1);
  }
}

// A label that counts its text as fitting draws all of it: two lines of Arabic, which stand a
// little taller than two lines of the label's font, in a frame a point short of them show both
// lines (the last was left out), centred over the sliver. A frame a whole line short shows one.
TEST_F(UiLayoutTest, ALabelDrawsEveryLineOfATextItCountsAsFitting) {
  auto font = platform::graphics::FontRegistry::shared().font("Lato-Bold", 13);
  ASSERT_TRUE(font);
  auto label = std::make_shared<Label>();
  label->setFont(*font);
  label->setNumberOfLines(2);
  label->setLineBreakMode(LineBreakMode::byWordWrapping);
  label->setTextAlignment(platform::graphics::TextAlignment::center);
  label->setText("\u0627\u0644\u0645\u0644\u062e\u0635 \u0627\u0644\u064a\u0648\u0645\u064a");
  const double width = label->attributedText().size().width - 10;
  const double whole = label->sizeThatFits({width, 200}).height;
  ASSERT_EQ(label->attributedText().lineCount(width), 2);
  struct Case {
    double height;
    size_t lines;
  };
  for (const Case& c : {Case{whole - 1, 2}, Case{whole - 15, 1}}) {
    SCOPED_TRACE(c.height);
    label->setFrame(Rect(0, 0, width, c.height));
    EXPECT_EQ(label->textIsCut(), c.lines < 2);
    const auto lines = label->textRangeRects(0, label->text().size());
    EXPECT_EQ(lines.size(), c.lines);
    if (c.lines == 2) {
      EXPECT_NEAR(label->drawnTextRect().midY(), c.height / 2, 0.5) << "centred";
    }
  }
  // One line of Arabic is measured as tall as it is laid out; in a frame of the font's line
  // height it is drawn whole, centred on the frame's middle, not run out at the bottom.
  label->setNumberOfLines(1);
  const double line = font->lineHeight();
  EXPECT_GT(label->sizeThatFits({1000, 200}).height, line + 1);
  label->setFrame(Rect(0, 0, 1000, line));
  EXPECT_FALSE(label->textIsCut());
  EXPECT_NEAR(label->drawnTextRect().midY(), line / 2, 0.5);
}

TEST_F(UiLayoutTest, ChangingAConstantMovesTheViewAtTheNextLayout) {
  auto root = std::make_shared<View>(Rect(0, 0, 320, 200));
  auto v = child(root);
  auto top = eq(v, A::top, root, A::top, 10);
  eq(v, A::leading, root, A::leading);
  fixed(v, A::width, 10);
  auto height = fixed(v, A::height, 44);
  root->layoutIfNeeded();
  expectFrame(v, Rect(0, 10, 10, 44));
  height->setConstant(0);
  top->setConstant(30);
  root->layoutIfNeeded();
  expectFrame(v, Rect(0, 30, 10, 0));
  // Deactivated, the view keeps the frame it had.
  top->setActive(false);
  EXPECT_FALSE(top->isActive());
  root->layoutIfNeeded();
  expectFrame(v, Rect(0, 30, 10, 0));
}

TEST_F(UiLayoutTest, ContentPinnedToAScrollViewStaysInPlaceInItWhenScrolled) {
  auto root = std::make_shared<View>(Rect(0, 0, 320, 480));
  auto scroll = std::make_shared<ScrollView>(Rect(0, 50, 320, 200));
  root->addSubview(scroll);
  auto top = child(scroll);
  auto below = child(scroll);
  eq(top, A::top, scroll, A::top);
  eq(top, A::leading, scroll, A::leading);
  eq(top, A::width, scroll, A::width);
  fixed(top, A::height, 150);
  eq(below, A::top, top, A::bottom);
  eq(below, A::leading, scroll, A::leading);
  eq(below, A::width, scroll, A::width);
  fixed(below, A::height, 120);
  scroll->setContentSize({320, 270});
  scroll->layoutIfNeeded();
  expectFrame(top, Rect(0, 0, 320, 150));
  expectFrame(below, Rect(0, 150, 320, 120));
  // Scrolled by 70 pt: the content moves up in sight, laid out where it was.
  scroll->setContentOffset({0, 70}, false);
  scroll->setNeedsLayout();
  scroll->layoutIfNeeded();
  expectFrame(top, Rect(0, 0, 320, 150));
  expectFrame(below, Rect(0, 150, 320, 120));
  const auto shown = below->convertRectTo(below->bounds(), root.get());
  EXPECT_NEAR(shown.minY(), 50 + 150 - 70, 0.01) << "drawn 70 pt higher on the screen";
}

TEST_F(UiLayoutTest, StackViewOfThreeBarsInA232PointRow) {
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right-to-left" : "left-to-right");
    auto stack = std::make_shared<StackView>(Rect(10, 0, 232, 40));
    stack->distribution = StackViewDistribution::fillEqually;
    if (rtl)
      stack->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
    std::vector<std::shared_ptr<View>> bars;
    for (int i = 0; i < 3; ++i) {
      bars.push_back(std::make_shared<View>());
      stack->addArrangedSubview(bars.back());
    }
    stack->layoutIfNeeded();
    std::vector<double> xs{0, 77.33, 154.67};
    if (rtl)
      xs = {154.67, 77.33, 0};
    for (int i = 0; i < 3; ++i)
      expectFrame(bars[i], Rect(xs[i], 0, 77.33, 40));
  }
}

TEST_F(UiLayoutTest, StackViewCollapsesHiddenViewsAndAlignsAcross) {
  auto stack = std::make_shared<StackView>(Rect(0, 0, 100, 300));
  stack->axis = LayoutConstraintAxis::vertical;
  stack->spacing = 10;
  stack->alignment = StackViewAlignment::center;
  std::vector<std::shared_ptr<View>> rows;
  for (int i = 0; i < 3; ++i) {
    rows.push_back(std::make_shared<View>());
    stack->addArrangedSubview(rows.back());
    fixed(rows.back(), A::height, 50);
    fixed(rows.back(), A::width, 40);
  }
  rows[1]->setHidden(true);
  stack->layoutIfNeeded();
  expectFrame(rows[0], Rect(30, 0, 40, 50));
  expectFrame(rows[2], Rect(30, 60, 40, 240));
  EXPECT_NEAR(stack->intrinsicContentSize().height, 110, 0.01);
  rows[1]->setHidden(false);
  stack->distribution = StackViewDistribution::equalSpacing;
  stack->layoutIfNeeded();
  expectFrame(rows[1], Rect(30, 125, 40, 50));
  expectFrame(rows[2], Rect(30, 250, 40, 50));
}

// A column pinned only at its top takes the height of what it shows: an error row shown under a
// field makes it taller and hiding the row again makes it shorter, nested columns included, so
// that no row is squeezed to nothing by one shown later.
TEST_F(UiLayoutTest, AColumnSizedByItsRowsGrowsAndShrinksAsRowsAreShownAndHidden) {
  auto root = std::make_shared<View>(Rect(0, 0, 320, 600));
  auto column = std::make_shared<StackView>();
  column->setTranslatesAutoresizingMaskIntoConstraints(false);
  column->axis = LayoutConstraintAxis::vertical;
  column->spacing = 10;
  root->addSubview(column);
  eq(column, A::top, root, A::top, 8);
  eq(column, A::leading, root, A::leading, 16);
  eq(root, A::trailing, column, A::trailing, 16);
  auto inner = std::make_shared<StackView>();
  inner->axis = LayoutConstraintAxis::vertical;
  std::vector<std::shared_ptr<View>> rows;
  for (int i = 0; i < 3; ++i) {
    rows.push_back(std::make_shared<View>());
    fixed(rows.back(), A::height, 50);
  }
  auto error = std::make_shared<View>();
  fixed(error, A::height, 44);
  column->addArrangedSubview(rows[0]);
  column->addArrangedSubview(inner);
  inner->addArrangedSubview(rows[1]);
  inner->addArrangedSubview(error);
  column->addArrangedSubview(rows[2]);
  error->setHidden(true);
  root->layoutIfNeeded();
  EXPECT_NEAR(column->frame().size.height, 170, 0.01);
  error->setHidden(false);
  root->layoutIfNeeded();
  EXPECT_NEAR(column->frame().size.height, 214, 0.01);
  expectFrame(rows[1], Rect(0, 0, 288, 50));
  expectFrame(error, Rect(0, 50, 288, 44));
  expectFrame(rows[2], Rect(0, 164, 288, 50));
  error->setHidden(true);
  root->layoutIfNeeded();
  EXPECT_NEAR(column->frame().size.height, 170, 0.01);
  expectFrame(rows[2], Rect(0, 120, 288, 50));
}

// A filled row of a title and a help button held at 24 points: the title takes the room left and
// the button stays at the row's end at its size (it once stretched, its "?" floating mid-row).
TEST_F(UiLayoutTest, AFilledRowGrowsTheViewSizedByItsContentNotOneHeldToASize) {
  auto stack = std::make_shared<StackView>(Rect(0, 0, 343, 44));
  stack->spacing = 8;
  auto title = std::make_shared<Label>();
  title->setText("Walking stride *");
  auto help = std::make_shared<View>();
  stack->addArrangedSubview(title);
  stack->addArrangedSubview(help);
  fixed(help, A::width, 24);
  stack->layoutIfNeeded();
  EXPECT_NEAR(help->frame().size.width, 24, 0.01);
  EXPECT_NEAR(help->frame().maxX(), 343, 0.01);
  EXPECT_NEAR(title->frame().size.width, 343 - 24 - 8, 0.01);
}

TEST_F(UiLayoutTest, AViewMovedOutOfAStackIsNoLongerArranged) {
  auto stack = std::make_shared<StackView>(Rect(0, 0, 100, 200));
  stack->axis = LayoutConstraintAxis::vertical;
  stack->distribution = StackViewDistribution::fillEqually;
  auto moved = std::make_shared<View>();
  auto kept = std::make_shared<View>();
  stack->addArrangedSubview(moved);
  stack->addArrangedSubview(kept);
  auto cell = std::make_shared<View>(Rect(0, 0, 100, 80));
  cell->addSubview(moved);
  moved->setFrame(Rect(0, 0, 100, 80));
  stack->setNeedsLayout();
  stack->layoutIfNeeded();
  ASSERT_EQ(stack->arrangedSubviews().size(), 1u);
  expectFrame(moved, Rect(0, 0, 100, 80));
  expectFrame(kept, Rect(0, 0, 100, 200));
  stack->insertArrangedSubview(moved, 0);
  stack->layoutIfNeeded();
  EXPECT_EQ(stack->arrangedSubviews().size(), 2u);
  expectFrame(moved, Rect(0, 0, 100, 100));
}

TEST_F(UiLayoutTest, AutoresizingFollowsTheSuperviewsSize) {
  auto root = std::make_shared<View>(Rect(0, 0, 320, 200));
  auto stretch = std::make_shared<View>(Rect(10, 10, 300, 20));
  stretch->setAutoresizingMask(flexibleWidth);
  auto corner = std::make_shared<View>(Rect(290, 170, 20, 20));
  corner->setAutoresizingMask(flexibleLeftMargin | flexibleTopMargin);
  root->addSubview(stretch);
  root->addSubview(corner);
  root->setFrame(Rect(0, 0, 400, 300));
  expectFrame(stretch, Rect(10, 10, 380, 20));
  expectFrame(corner, Rect(370, 270, 20, 20));
}

// A container whose far edge is tied to its last piece of content follows that content when the
// content's size or place changes: the container is laid out again once its content settled, and
// a piece's own size is not overruled by the container's old size. A container placed on both
// edges by its own superview stretches the content instead.
TEST_F(UiLayoutTest, AContainerTiedToItsContentFollowsTheContent) {
  struct Step {
    double first;    // the first piece's size
    Rect container;  // expected in the root
    Rect last;       // the piece the container is tied to, in its own superview
  };
  struct Variant {
    std::string name;
    bool rightToLeft;
    // Builds root > container > (first, last) and answers the first piece's size constraint,
    // the container and the view its far edge is tied to.
    std::function<
        std::tuple<std::shared_ptr<LayoutConstraint>, std::shared_ptr<View>, std::shared_ptr<View>>(
            std::shared_ptr<View>)>
        build;
    std::vector<Step> steps;
  };
  // root > container > first above last, the container's bottom on the last's bottom.
  const auto column = [](const std::shared_ptr<View>& root, bool pinnedBottom,
                         const std::function<std::shared_ptr<View>(std::shared_ptr<View>)>& last) {
    auto container = child(root, Rect(0, 10, 320, 55));
    eq(container, A::leading, root, A::leading);
    eq(container, A::trailing, root, A::trailing);
    eq(container, A::top, root, A::top, 10);
    if (pinnedBottom)
      eq(container, A::bottom, root, A::bottom, -10);
    auto first = child(container, Rect(0, 0, 320, 55));
    eq(first, A::leading, container, A::leading);
    eq(first, A::trailing, container, A::trailing);
    eq(first, A::top, container, A::top);
    auto height = fixed(first, A::height, 55);
    auto tied = last(container);
    auto below = tied->superview() == container ? tied : tied->superview();
    eq(below, A::leading, container, A::leading);
    eq(below, A::trailing, container, A::trailing);
    eq(below, A::top, first, A::bottom);
    eq(container, A::bottom, tied, A::bottom);
    return std::tuple{height, container, tied};
  };
  const auto bar = [](double h) {
    return [h](std::shared_ptr<View> container) {
      auto v = child(container, Rect(0, 55, 320, 55));
      fixed(v, A::height, h);
      return v;
    };
  };
  const std::vector<Variant> variants{
      {"a bar of no height",
       false,
       [&](auto root) { return column(root, false, bar(0)); },
       {{0, Rect(0, 10, 320, 0), Rect(0, 0, 320, 0)},
        {55, Rect(0, 10, 320, 55), Rect(0, 55, 320, 0)},
        {20, Rect(0, 10, 320, 20), Rect(0, 20, 320, 0)}}},
      {"a bar inside a box below the first",
       false,
       [&](auto root) {
         return column(root, false, [](std::shared_ptr<View> container) {
           auto box = child(container, Rect(0, 55, 320, 55));
           auto v = child(box, Rect(0, 0, 320, 55));
           eq(v, A::leading, box, A::leading);
           eq(v, A::trailing, box, A::trailing);
           eq(v, A::top, box, A::top, 4);
           fixed(v, A::height, 12);
           return v;
         });
       },
       {{0, Rect(0, 10, 320, 16), Rect(0, 4, 320, 12)},
        {40, Rect(0, 10, 320, 56), Rect(0, 4, 320, 12)}}},
      {"a container placed on both edges stretches its content",
       false,
       [&](auto root) {
         return column(root, true, [](std::shared_ptr<View> container) {
           return child(container, Rect(0, 55, 320, 55));
         });
       },
       {{0, Rect(0, 10, 320, 380), Rect(0, 0, 320, 380)},
        {55, Rect(0, 10, 320, 380), Rect(0, 55, 320, 325)}}},
      {"a row tied to its trailing piece under right-to-left",
       true,
       [&](auto root) {
         auto container = child(root, Rect(0, 0, 55, 30));
         eq(container, A::leading, root, A::leading, 10);
         eq(container, A::top, root, A::top);
         fixed(container, A::height, 30);
         auto first = child(container, Rect(0, 0, 55, 30));
         auto last = child(container, Rect(0, 0, 55, 30));
         eq(first, A::leading, container, A::leading);
         auto width = fixed(first, A::width, 55);
         eq(last, A::leading, first, A::trailing);
         fixed(last, A::width, 12);
         eq(container, A::trailing, last, A::trailing);
         for (auto& v : {first, last}) {
           eq(v, A::top, container, A::top);
           eq(v, A::bottom, container, A::bottom);
         }
         return std::tuple{width, container, last};
       },
       {{0, Rect(298, 0, 12, 30), Rect(0, 0, 12, 30)},
        {40, Rect(258, 0, 52, 30), Rect(0, 0, 12, 30)}}},
  };
  for (const auto& variant : variants) {
    SCOPED_TRACE(variant.name);
    auto root = std::make_shared<View>(Rect(0, 0, 320, 400));
    if (variant.rightToLeft)
      root->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
    auto [size, container, tied] = variant.build(root);
    root->layoutIfNeeded();
    for (const auto& step : variant.steps) {
      SCOPED_TRACE(step.first);
      size->setConstant(step.first);
      root->layoutIfNeeded();
      expectFrame(container, step.container);
      expectFrame(tied, step.last);
    }
  }
}
