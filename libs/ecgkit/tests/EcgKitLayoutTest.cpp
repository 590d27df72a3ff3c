// The kit's layout toolkit: rectangles by the slot rule and their pixel rounding, mappings applied
// to views and layers, the convex hull, linear runs with springs and nested runs, and the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/testing/Reset.h"
#include "platform/ui/Label.h"
#include "ui/PRJLinearLayout.h"
#include "ui/PRJMapping.h"

using namespace ritmova;
using platform::ui::View;

namespace {

// A view that fits a fixed size whatever it is offered.
class FixedView : public View {
 public:
  explicit FixedView(Size s) : size_(s) {}
  Size sizeThatFits(Size) const override { return size_; }

 private:
  Size size_;
};

std::shared_ptr<FixedView> fixed(double w, double h) {
  return std::make_shared<FixedView>(Size{w, h});
}

class EcgKitLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    PRJRect::debugSetMinFloat(0.5);
  }
  void TearDown() override { platform::testing::resetAll(); }
};

TEST_F(EcgKitLayoutTest, SlotRuleKeepsTheFirstTwoTypesOfAnAxis) {
  PRJRect r;
  r.setLeft(10);
  r.setWidth(20);
  EXPECT_EQ(r.right(), 30);
  EXPECT_EQ(r.centerX(), 20);
  r.setRight(50);  // a third type: dropped
  EXPECT_EQ(r.right(), 30);
  r.setLeft(5);  // a stored type takes the new value
  EXPECT_EQ(r.right(), 25);

  PRJRect c;
  c.setCenterX(50);
  c.setWidth(24);
  EXPECT_EQ(c.left(), 38);
  PRJRect m;
  m.setRight(100);
  m.setCenterX(90);
  EXPECT_EQ(m.left(), 80);
  EXPECT_EQ(m.width(), 20);

  // One constraint answers itself and 0 for everything derived.
  PRJRect single;
  single.setLeft(10);
  EXPECT_EQ(single.left(), 10);
  EXPECT_EQ(single.width(), 0);
  EXPECT_EQ(single.right(), 0);
  EXPECT_EQ(single.centerX(), 0);
}

TEST_F(EcgKitLayoutTest, LengthsRoundUpAndEdgesSnapToPixels) {
  PRJRect r;
  r.setWidth(10.1);
  EXPECT_EQ(r.width(), 10.5);
  PRJRect n;
  n.setWidth(-3);
  EXPECT_EQ(n.width(), 0);

  PRJRect e;
  e.setLeft(0.26);
  e.setRight(10.74);
  e.setTop(0.25);  // exactly on a half pixel: away from zero
  e.setHeight(2);
  Rect f = e.roundedFrame();
  EXPECT_EQ(f.origin.x, 0.5);
  EXPECT_EQ(f.size.width, 10);
  EXPECT_EQ(f.origin.y, 0.5);
}

TEST_F(EcgKitLayoutTest, DefinednessFollowsTheSlots) {
  PRJRect pair, length, single;
  pair.setLeft(1);
  pair.setRight(5);
  length.setWidth(4);
  single.setLeft(1);
  EXPECT_TRUE(pair.isWidthDefined());
  EXPECT_TRUE(length.isWidthDefined());
  EXPECT_FALSE(single.isWidthDefined());
  EXPECT_FALSE(pair.isHeightDefined());
  pair.setTop(0);
  pair.setBottom(3);
  EXPECT_TRUE(pair.isFullyDefined());
  EXPECT_FALSE(length.isFullyDefined());
}

TEST_F(EcgKitLayoutTest, DescriptionListsTheMetricsInSlotOrder) {
  PRJRect r;
  EXPECT_NE(r.description().find("{no metrics}>"), std::string::npos);
  r.setLeft(10);
  r.setWidth(20);
  r.setCenterY(3.256);
  std::string d = r.description();
  EXPECT_EQ(d.rfind("<PRJRect 0x", 0), 0u) << d;
  EXPECT_NE(d.find("; left = 10.00; width = 20.00; centerY = 3.26>"), std::string::npos) << d;
}

TEST_F(EcgKitLayoutTest, ApplyingSetsBoundsAndCentreAndZeroForNonNumbers) {
  auto view = std::make_shared<View>(Rect(0, 0, 1, 1));
  view->setBounds(Rect(5, 7, 1, 1));
  PRJRect r;
  r.setFrame(Rect(10, 20, 30.2, 40));
  prj_apply(*view, r);
  EXPECT_EQ(view->frame(), Rect(10, 20, 30.5, 40));
  EXPECT_EQ(view->bounds().origin, (Point{5, 7}));  // the bounds origin survives

  PRJRect bad;
  bad.setLeft(NAN);
  bad.setWidth(10);
  bad.setTop(0);
  bad.setHeight(10);
  prj_apply(*view, bad);
  EXPECT_EQ(view->frame().size, (Size{0, 0}));
  EXPECT_EQ(view->center(), (Point{0, 0}));

  auto layer = std::make_shared<platform::ui::Layer>();
  layer->setAnchorPoint({0, 0});
  prj_apply(*layer, r);
  EXPECT_EQ(layer->frame, Rect(10, 20, 30.5, 40));
  EXPECT_EQ(layer->position(), (Point{10, 20}));
  prj_apply(*layer, bad);
  EXPECT_EQ(layer->frame, Rect());
}

TEST_F(EcgKitLayoutTest, MappingReadsCreateEntriesAndTheHullEnclosesThem) {
  EXPECT_EQ(PRJMapping::mappingWithBounds(Rect()), nullptr);
  auto mapping = PRJMapping::mappingWithBounds(Rect(0, 0, 100, 80));
  ASSERT_TRUE(mapping);
  EXPECT_EQ(mapping->bounds()->frame(), Rect(0, 0, 100, 80));

  PRJMapping empty;
  PRJRect hull = empty.convexHull();
  EXPECT_EQ(hull.left(), 3.4028234663852886e38);
  EXPECT_EQ(hull.right(), -3.4028234663852886e38);
  EXPECT_LT(hull.width(), 0);

  auto a = std::make_shared<View>(), b = std::make_shared<View>();
  (*mapping)[a].setFrame(Rect(10, 10, 20, 20));
  EXPECT_EQ(mapping->count(), 1u);
  (*mapping)[b];  // reading creates an empty entry
  EXPECT_EQ(mapping->count(), 2u);
  (*mapping)[b].setFrame(Rect(50, 0, 10, 5));
  EXPECT_EQ(mapping->convexHull().frame(), Rect(10, 0, 50, 30));
}

TEST_F(EcgKitLayoutTest, HorizontalRunSharesFreeSpaceBetweenSprings) {
  auto a = fixed(60, 10), b = fixed(90, 20);
  PRJMapping mapping;
  PRJRect rect;
  rect.setFrame(Rect(0, 0, 300, 40));
  auto result = PRJLinearLayout::layoutElements(
      {"-", a, "-", b, "-"}, &mapping, rect, PRJLayoutDirectionHorizontal, PRJLayoutJustifyCenter);
  ASSERT_TRUE(result);
  EXPECT_EQ(mapping[a].left(), 50);
  EXPECT_EQ(mapping[b].left(), 160);
  EXPECT_EQ(mapping[b].centerY(), 20);
  EXPECT_EQ(result->left(), 0);
  EXPECT_EQ(result->right(), 300);
  EXPECT_EQ(result->top(), 10);
  EXPECT_EQ(result->bottom(), 30);

  EXPECT_FALSE(PRJLinearLayout::layoutElements({a}, nullptr, rect, 0, 0));
}

TEST_F(EcgKitLayoutTest, RunsOverflowFixWidthsAndNestAcross) {
  // Fixed elements taller than the rectangle: springs shrink to 0 and the run overflows.
  auto a = fixed(10, 50), b = fixed(10, 60);
  PRJMapping mapping;
  PRJRect rect;
  rect.setFrame(Rect(0, 0, 100, 80));
  auto result = PRJLinearLayout::layoutElements(
      {a, "-", 8, b}, &mapping, rect, PRJLayoutDirectionVertical, PRJLayoutJustifyLeading);
  EXPECT_EQ(mapping[b].top(), 58);
  EXPECT_EQ(result->bottom(), 118);

  // A view whose width is fixed in the mapping keeps it and fits only its height.
  auto kept = fixed(70, 12);
  PRJMapping fixedWidth;
  fixedWidth[kept].setWidth(33);
  PRJLinearLayout::layoutElements({kept}, &fixedWidth, rect, PRJLayoutDirectionVertical, 0);
  EXPECT_EQ(fixedWidth[kept].width(), 33);
  EXPECT_EQ(fixedWidth[kept].height(), 12);

  // A nested run holding "-" takes the run's full width and shares it with its springs.
  auto c = fixed(20, 10), d = fixed(40, 10);
  PRJMapping nested;
  std::vector<PRJElement> run{PRJElement(PRJElement::Nested{"-", c, "-", d, "-"})};
  PRJLinearLayout::layoutElements(run, &nested, rect, PRJLayoutDirectionVertical,
                                  PRJLayoutJustifyLeading);
  EXPECT_EQ(nested[c].top(), 0);
  EXPECT_NEAR(nested[c].left(), 40.0 / 3, 0.5);
  EXPECT_NEAR(nested[d].left(), 2 * 40.0 / 3 + 20, 0.5);

  // Without views the across extent is the empty hull's; along it runs to the final position.
  PRJMapping none;
  auto gaps = PRJLinearLayout::layoutElements({10, "-", nullptr}, &none, rect,
                                              PRJLayoutDirectionHorizontal, 1);
  EXPECT_EQ(gaps->top(), 3.4028234663852886e38);
  EXPECT_EQ(gaps->bottom(), -3.4028234663852886e38);
  EXPECT_EQ(gaps->left(), 0);
  EXPECT_EQ(gaps->right(), 100);
}

// The result screen's button view: an image over a two-line title, centred.
class ButtonView : public PRJProjectableView {
 public:
  std::shared_ptr<FixedView> image = fixed(24, 24);
  std::shared_ptr<FixedView> title = fixed(90, 34);
  std::shared_ptr<View> tap = std::make_shared<View>();
  std::shared_ptr<PRJMapping> mappingInBounds(const Rect& bounds) const override {
    auto mapping = PRJMapping::mappingWithBounds(bounds);
    if (!mapping)
      return nullptr;
    auto run = PRJLinearLayout::layoutElements({image, 4, title}, mapping.get(), *mapping->bounds(),
                                               PRJLayoutDirectionVertical, PRJLayoutJustifyCenter);
    mapping->setObject(*run, tap);
    return mapping;
  }
};

TEST_F(EcgKitLayoutTest, ButtonViewRunCoversImageAndTitle) {
  ButtonView view;
  auto mapping = view.mappingInBounds(Rect(0, 0, 100, 80));
  EXPECT_EQ((*mapping)[view.image].frame(), Rect(38, 0, 24, 24));
  EXPECT_EQ((*mapping)[view.title].frame(), Rect(5, 28, 90, 34));
  EXPECT_EQ((*mapping)[view.tap].frame(), Rect(5, 0, 90, 62));
  EXPECT_EQ(view.sizeThatFits({100, 80}), (Size{90, 62}));
  EXPECT_EQ(view.sizeThatFits({0, 0}), (Size{0, 0}));
}

TEST_F(EcgKitLayoutTest, GridGivesADashRowTheFullWidthAndStacksTheNextDetailBelowIt) {
  auto label = [](const char* text) {
    auto l = std::make_shared<platform::ui::Label>();
    l->setText(text);
    return l;
  };
  auto t1 = label("Heart rate"), d1 = label("72 bpm"), t2 = label("A long note across"),
       t3 = label("Date"), d3 = label("Today");
  PRJMapping mapping;
  PRJRect rect;
  rect.setFrame(Rect(40, 40, 300, 200));
  // The detail list is one short: the last row counts as "-".
  PRJGridLayout::layoutTitleLabels({t1, t2, t3}, {d1, "-", d3}, 6, 10, mapping, rect);
  double row = mapping[t1].height();
  EXPECT_GT(row, 0);
  EXPECT_EQ(mapping[t1].left(), 0);  // laid out at the origin
  EXPECT_EQ(mapping[t2].width(), 300);
  EXPECT_EQ(mapping[d3].top(), mapping[t2].bottom() + 6);
  EXPECT_EQ(mapping[d1].left(), mapping[t1].right() + 10);

  PRJMapping shortDetails;
  PRJGridLayout::layoutTitleLabels({t1, t2}, {d1}, 0, 0, shortDetails, rect);
  EXPECT_EQ(shortDetails[t2].width(), 300);
  EXPECT_EQ(shortDetails.count(), 3u);
}

}  // namespace
