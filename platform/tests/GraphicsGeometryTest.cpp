#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/Color.h"
#include "platform/graphics/Path.h"

using namespace platform::graphics;

TEST(GraphicsColorTest, HexTextInTheThreeForms) {
  EXPECT_EQ(Color::fromHex("#0A1F44"), (Color{10 / 255.0, 31 / 255.0, 68 / 255.0, 1}));
  EXPECT_EQ(Color::fromHex("0a1f44"), Color::fromHex("#0A1F44"));
  EXPECT_EQ(Color::fromHex("#ffffff80"), (Color{1, 1, 1, 128 / 255.0}));
  EXPECT_EQ(Color::fromHex("2A2B4900"), (Color{42 / 255.0, 43 / 255.0, 73 / 255.0, 0}));
  for (const char* bad : {"", "#", "#FFF", "#FFFFF", "#FFFFFFF", "#GGGGGG", " #FFFFFF", "#FFFFFF ",
                          "##FFFFFF", "#FFFFFFFFFF", "0xFFFFFF"}) {
    EXPECT_FALSE(Color::fromHex(bad).has_value()) << '"' << bad << '"';
  }
}

TEST(GraphicsColorTest, ComponentsAreClamped) {
  EXPECT_EQ(Color::rgba(1.5, -1, NAN, 2), (Color{1, 0, 0, 1}));
  EXPECT_EQ(Color::white(0.5, 0.25), (Color{0.5, 0.5, 0.5, 0.25}));
  EXPECT_EQ(Color::black().withAlpha(0.5).alpha, 0.5);
}

TEST(GraphicsPathTest, BoundsFollowTheOutlineNotTheControlPoints) {
  const double e = 1.0 / 256;
  Path curve;
  curve.moveTo({0, 0});
  curve.addCurve({100, 0}, {0, 100}, {100, 100});  // bulges to y = 75
  Rect b = curve.bounds();
  EXPECT_NEAR(b.maxY(), 75, 0.1);
  EXPECT_NEAR(b.width(), 100, e);

  Path arc;
  arc.addArc({50, 50}, 10, 0, M_PI, true);  // the lower half on screen
  b = arc.bounds();
  EXPECT_NEAR(b.minY(), 50, e);
  EXPECT_NEAR(b.maxY(), 60, 0.01);
  Path other;
  other.addArc({50, 50}, 10, 0, M_PI, false);  // the upper half
  EXPECT_NEAR(other.bounds().minY(), 40, 0.01);
  EXPECT_NEAR(other.bounds().maxY(), 50, e);
  EXPECT_NEAR(other.currentPoint()->x, 40, 1e-9);

  EXPECT_EQ(Path().bounds(), Rect());
  EXPECT_FALSE(Path().currentPoint().has_value());
}

TEST(GraphicsPathTest, RoundedRectangleClampsItsRadius) {
  Path huge = Path::roundedRect(Rect(0, 0, 40, 20), 50);
  Path half = Path::roundedRect(Rect(0, 0, 40, 20), 10);
  ASSERT_EQ(huge.elements().size(), half.elements().size());
  for (size_t i = 0; i < huge.elements().size(); ++i)
    EXPECT_EQ(huge.elements()[i].radius, half.elements()[i].radius);
  EXPECT_EQ(Path::roundedRect(Rect(0, 0, 40, 20), 0).elements().size(), 5u);  // a plain rect
  // Negative sizes are standardised.
  EXPECT_EQ(Path::rect(Rect(40, 20, -40, -20)).bounds(), Rect(0, 0, 40, 20));
}

TEST(GraphicsPathTest, ClosingReturnsToTheSubpathStart) {
  Path p;
  p.moveTo({1, 2});
  p.lineTo({5, 2});
  p.closePath();
  EXPECT_EQ(p.currentPoint(), (Point{1, 2}));
  Path q;
  q.addQuadCurve({10, 0}, {5, 10});  // starts at the control point without a current point
  EXPECT_EQ(q.elements().front().type, Path::ElementType::moveTo);
}

TEST(GraphicsGeometryTest, ASegmentMeetsARectangleOverTheStretchInsideIt) {
  const Rect box(10, 10, 20, 10);
  struct Case {
    Point a, b;
    bool meets;
    double length;
  } cases[] = {
      {{0, 15}, {40, 15}, true, 20},                  // straight across
      {{15, 12}, {25, 18}, true, std::hypot(10, 6)},  // wholly inside
      {{0, 0}, {40, 0}, false, 0},                    // passes above
      {{30, 5}, {35, 25}, false, 0},                  // passes beside
      {{0, 10}, {40, 10}, true, 20},                  // runs along the edge
      {{30, 20}, {40, 30}, true, 0},                  // touches a corner only
      {{20, 0}, {20, 12}, true, 2},                   // ends inside
      {{20, 15}, {20, 15}, true, 0},                  // a point inside
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y);
    const auto inside = platform::graphics::segmentInRect(c.a, c.b, box);
    EXPECT_EQ(inside.meets, c.meets);
    EXPECT_NEAR(inside.length, c.length, 1e-9);
  }
}
