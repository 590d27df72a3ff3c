// Drawing cases rendered twice: into a bitmap, where chosen pixels are probed, and into a
// recording, where the order of operations and their device-space bounds are checked.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/testing/Reset.h"

using namespace platform::graphics;

namespace {

const Color kRed = Color::rgba(1, 0, 0);
const Color kBlue = Color::rgba(0, 0, 1);
const Pixel kClearPixel{0, 0, 0, 0};
const Pixel kRedPixel{255, 0, 0, 255};
const Pixel kBluePixel{0, 0, 255, 255};
const Pixel kBlackPixel{0, 0, 0, 255};

struct Probe {
  int x;
  int y;
  Pixel expected;
};

struct Bounds {
  size_t operation;  // index into the recorded operations
  Rect bounds;
  std::optional<Rect> visible;
};

struct DrawingCase {
  std::string name;
  std::function<void(GraphicsContext&)> draw;
  std::vector<OperationKind> operations;
  std::vector<Bounds> bounds;
  std::vector<Probe> probes;
};

using K = OperationKind;

Path polyline(std::initializer_list<Point> points) {
  Path p;
  for (Point pt : points)
    p.lineTo(pt);
  return p;
}

Pattern cornerDotPattern() {
  return Pattern::create(Rect(0, 0, 10, 10), 10, 10, [](GraphicsContext& tile) {
    tile.setFillColor(Color::black());
    tile.fillRect(Rect(0, 0, 3, 3));
  });
}

Image quadrants() {
  Image image(2, 2);
  image.setPixel(0, 0, kRedPixel);
  image.setPixel(1, 0, Pixel{0, 255, 0, 255});
  image.setPixel(0, 1, kBluePixel);
  image.setPixel(1, 1, Pixel{255, 255, 255, 255});
  return image;
}

std::vector<DrawingCase> drawingCases() {
  const double pi = M_PI;
  return {
      {"filled rectangle",
       [](GraphicsContext& c) {
         c.setFillColor(kRed);
         c.fillRect(Rect(10, 10, 30, 20));
       },
       {K::fill},
       {{0, Rect(10, 10, 30, 20), Rect(10, 10, 30, 20)}},
       {{20, 20, kRedPixel},
        {10, 10, kRedPixel},
        {39, 29, kRedPixel},
        {9, 9, kClearPixel},
        {40, 30, kClearPixel}}},
      {"stroked rectangle widens by half the line each side",
       [](GraphicsContext& c) {
         c.setStrokeColor(kBlue);
         c.setLineWidth(4);
         c.strokeRect(Rect(20, 20, 40, 40));
       },
       {K::stroke},
       {{0, Rect(18, 18, 44, 44), std::nullopt}},
       {{19, 40, kBluePixel}, {21, 40, kBluePixel}, {40, 40, kClearPixel}, {17, 40, kClearPixel}}},
      {"even-odd leaves the inner square open, winding fills it",
       [](GraphicsContext& c) {
         Path nested;
         nested.addRect(Rect(0, 0, 40, 40));
         nested.addRect(Rect(10, 10, 20, 20));
         c.fill(nested, FillRule::evenOdd);
         c.translateBy(50, 0);
         c.fill(nested, FillRule::winding);
       },
       {K::fill, K::fill},
       {{0, Rect(0, 0, 40, 40), std::nullopt}, {1, Rect(50, 0, 40, 40), std::nullopt}},
       {{5, 5, kBlackPixel}, {20, 20, kClearPixel}, {70, 20, kBlackPixel}}},
      {"rounded rectangle cuts its corners",
       [](GraphicsContext& c) { c.fill(Path::roundedRect(Rect(0, 0, 50, 50), 10)); },
       {K::fill},
       {{0, Rect(0, 0, 50, 50), std::nullopt}},
       {{1, 1, kClearPixel},
        {48, 48, kClearPixel},
        {25, 25, kBlackPixel},
        {1, 25, kBlackPixel},
        {25, 1, kBlackPixel}}},
      {"ellipse and arc",
       [pi](GraphicsContext& c) {
         c.fillEllipse(Rect(0, 0, 40, 20));
         Path half;
         half.addArc({70, 20}, 10, 0, pi, true);  // lower half on screen
         half.closePath();
         c.fill(half);
       },
       {K::fill, K::fill},
       {{0, Rect(0, 0, 40, 20), std::nullopt}, {1, Rect(60, 20, 20, 10), std::nullopt}},
       {{20, 10, kBlackPixel}, {2, 2, kClearPixel}, {70, 25, kBlackPixel}, {70, 15, kClearPixel}}},
      {"butt and square caps",
       [](GraphicsContext& c) {
         c.setLineWidth(10);
         c.stroke(polyline({{10, 20}, {50, 20}}));
         c.setLineCap(LineCap::square);
         c.stroke(polyline({{10, 50}, {50, 50}}));
       },
       {K::stroke, K::stroke},
       {{0, Rect(10, 15, 40, 10), std::nullopt}, {1, Rect(5, 45, 50, 10), std::nullopt}},
       {{7, 20, kClearPixel}, {7, 50, kBlackPixel}, {52, 50, kBlackPixel}}},
      {"miter join reaches past a bevel join",
       [](GraphicsContext& c) {
         c.setLineWidth(6);
         c.stroke(polyline({{10, 40}, {30, 10}, {50, 40}}));
         c.setLineJoin(LineJoin::bevel);
         c.stroke(polyline({{70, 40}, {90, 10}, {110, 40}}));
       },
       {K::stroke, K::stroke},
       {},
       {{30, 6, kBlackPixel}, {90, 6, kClearPixel}, {90, 11, kBlackPixel}}},
      {"dashes with a phase",
       [](GraphicsContext& c) {
         c.setLineWidth(4);
         c.setLineDash(0, {10, 10});
         c.stroke(polyline({{0, 10}, {60, 10}}));
         c.setLineDash(5, {10, 10});
         c.stroke(polyline({{0, 30}, {60, 30}}));
         c.setLineDash(0, {});
         c.stroke(polyline({{0, 50}, {60, 50}}));
       },
       {K::stroke, K::stroke, K::stroke},
       {},
       {{5, 10, kBlackPixel},
        {15, 10, kClearPixel},
        {25, 10, kBlackPixel},
        {2, 30, kBlackPixel},
        {10, 30, kClearPixel},
        {20, 30, kBlackPixel},
        {15, 50, kBlackPixel}}},
      {"clip cuts a fill",
       [](GraphicsContext& c) {
         c.clipToRect(Rect(10, 10, 20, 20));
         c.fillRect(Rect(0, 0, 50, 50));
       },
       {K::clip, K::fill},
       {{0, Rect(10, 10, 20, 20), Rect(10, 10, 20, 20)},
        {1, Rect(0, 0, 50, 50), Rect(10, 10, 20, 20)}},
       {{5, 5, kClearPixel}, {15, 15, kBlackPixel}, {35, 35, kClearPixel}}},
      {"restore undoes the clip and the colour; an extra restore is ignored",
       [](GraphicsContext& c) {
         c.saveGState();
         c.setFillColor(kRed);
         c.clipToRect(Rect(0, 0, 10, 10));
         c.fillRect(Rect(0, 0, 40, 40));
         c.restoreGState();
         c.restoreGState();
         c.fillRect(Rect(20, 20, 10, 10));
       },
       {K::saveGState, K::clip, K::fill, K::restoreGState, K::fill},
       {{4, Rect(20, 20, 10, 10), Rect(20, 20, 10, 10)}},
       {{5, 5, kRedPixel}, {15, 15, kClearPixel}, {25, 25, kBlackPixel}}},
      {"translate, rotate and scale",
       [pi](GraphicsContext& c) {
         c.saveGState();
         c.translateBy(50, 10);
         c.rotateBy(pi / 2);  // x now points down the screen
         c.fillRect(Rect(0, 0, 20, 10));
         c.restoreGState();
         c.scaleBy(2, 2);
         c.fillRect(Rect(5, 20, 10, 10));
       },
       {K::saveGState, K::fill, K::restoreGState, K::fill},
       {{1, Rect(40, 10, 10, 20), std::nullopt}, {3, Rect(10, 40, 20, 20), std::nullopt}},
       {{45, 20, kBlackPixel}, {55, 20, kClearPixel}, {20, 50, kBlackPixel}, {8, 50, kClearPixel}}},
      {"a transform that cannot be inverted draws nothing until restored",
       [](GraphicsContext& c) {
         c.saveGState();
         c.scaleBy(0, 0);
         c.fillRect(Rect(0, 0, 50, 50));
         c.restoreGState();
         c.fillRect(Rect(30, 30, 10, 10));
       },
       {K::saveGState, K::restoreGState, K::fill},
       {{2, Rect(30, 30, 10, 10), std::nullopt}},
       {{5, 5, kClearPixel}, {35, 35, kBlackPixel}}},
      {"alpha multiplies colours, patterns, images and text",
       [](GraphicsContext& c) {
         c.setAlpha(0.5);
         c.setFillColor(kRed);
         c.fillRect(Rect(0, 0, 20, 20));
         c.setFillColor(Color::rgba(0, 0, 1, 0.5));
         c.fillRect(Rect(30, 0, 20, 20));
         c.setFillPattern(cornerDotPattern());
         c.fillRect(Rect(60, 0, 20, 20));
         c.drawImage(quadrants(), Rect(90, 0, 20, 20));
         c.drawText(
             AttributedString(
                 "MMMM", TextAttributes(FontRegistry::shared().font("Lato-Regular", 30).value())
                             .withBackground(Color::black())),
             Rect(0, 25, 120, 35));
       },
       {K::fill, K::fill, K::fill, K::drawImage, K::drawText},
       {},
       {{10, 10, Pixel{255, 0, 0, 128}},
        {40, 10, Pixel{0, 0, 255, 64}},
        {61, 1, Pixel{0, 0, 0, 128}},
        {65, 5, kClearPixel},
        {92, 2, Pixel{255, 0, 0, 128}},
        {108, 18, Pixel{255, 255, 255, 128}},
        {10, 45, Pixel{0, 0, 0, 128}}}},
      {"linear gradient paints the clip, ends extended only when asked",
       [](GraphicsContext& c) {
         Gradient redToBlue = Gradient::evenly({kRed, kBlue});
         c.saveGState();
         c.clipToRect(Rect(0, 0, 100, 10));
         c.drawLinearGradient(redToBlue, {0, 0}, {100, 0});
         c.restoreGState();
         c.saveGState();
         c.clipToRect(Rect(0, 20, 100, 10));
         c.drawLinearGradient(redToBlue, {25, 0}, {75, 0});
         c.restoreGState();
         c.clipToRect(Rect(0, 40, 100, 10));
         c.drawLinearGradient(redToBlue, {25, 0}, {75, 0}, {.drawsBeforeStart = true});
       },
       {K::saveGState, K::clip, K::drawLinearGradient, K::restoreGState, K::saveGState, K::clip,
        K::drawLinearGradient, K::restoreGState, K::clip, K::drawLinearGradient},
       {{2, Rect(0, 0, 100, 10), std::nullopt}},
       {{0, 5, kRedPixel},
        {99, 5, Pixel{3, 0, 252, 255}},
        {50, 5, Pixel{126, 0, 129, 255}},
        {10, 25, kClearPixel},
        {90, 25, kClearPixel},
        {10, 45, kRedPixel},
        {90, 45, kClearPixel}}},
      {"pattern cells start at the phase",
       [](GraphicsContext& c) {
         c.setFillPattern(cornerDotPattern());
         c.fillRect(Rect(0, 0, 40, 40));
         c.setPatternPhase({3, 4});
         c.fillRect(Rect(50, 0, 40, 40));
       },
       {K::fill, K::fill},
       {{0, Rect(0, 0, 40, 40), std::nullopt}},
       {{1, 1, kBlackPixel},
        {5, 5, kClearPixel},
        {21, 31, kBlackPixel},
        {51, 1, kClearPixel},
        {54, 5, kBlackPixel},
        {64, 15, kBlackPixel},
        {58, 7, kClearPixel}}},
      {"a stroke in a pattern colour paints the pattern, as a fill does",
       [](GraphicsContext& c) {
         c.setStrokeColor(Color::patternImage(quadrants()));
         c.setLineWidth(2);
         c.stroke(polyline({{0, 1}, {40, 1}, {40, 41}}));
       },
       {K::stroke},
       {},
       {{2, 0, kRedPixel},
        {3, 0, Pixel{0, 255, 0, 255}},
        {40, 21, kBluePixel},
        {39, 21, Pixel{255, 255, 255, 255}},
        {41, 21, kClearPixel},
        {20, 10, kClearPixel}}},
      {"image drawn scaled",
       [](GraphicsContext& c) { c.drawImage(quadrants(), Rect(10, 10, 40, 40)); },
       {K::drawImage},
       {{0, Rect(10, 10, 40, 40), std::nullopt}},
       {{15, 15, kRedPixel},
        {45, 15, Pixel{0, 255, 0, 255}},
        {15, 45, kBluePixel},
        {45, 45, Pixel{255, 255, 255, 255}},
        {5, 5, kClearPixel}}},
      {"circular marker: image clipped to a circle with a ring",
       [](GraphicsContext& c) {
         // 7 x 7 white square with a ring 4 wide: a 15 x 15 marker.
         Image white(7, 7);
         for (int y = 0; y < 7; ++y)
           for (int x = 0; x < 7; ++x)
             white.setPixel(x, y, Pixel{255, 255, 255, 255});
         c.clip(Path::ellipse(Rect(0, 0, 15, 15)));
         c.drawImage(white, Rect(4, 4, 7, 7));
         c.setStrokeColor(kRed);
         c.setLineWidth(4);
         c.stroke(Path::ellipse(Rect(2, 2, 11, 11)));
       },
       {K::clip, K::drawImage, K::stroke},
       {{2, Rect(0, 0, 15, 15), Rect(0, 0, 15, 15)}},
       {{7, 7, Pixel{255, 255, 255, 255}}, {7, 1, kRedPixel}, {0, 0, kClearPixel}}},
  };
}

bool near(const Pixel& a, const Pixel& b, int tolerance = 3) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

std::string describe(const Pixel& p) {
  return "(" + std::to_string(p.red) + ", " + std::to_string(p.green) + ", " +
         std::to_string(p.blue) + ", " + std::to_string(p.alpha) + ")";
}

void expectRect(const Rect& actual, const Rect& expected, const char* what) {
  const double e = 1.0 / 256;
  EXPECT_NEAR(actual.minX(), expected.minX(), e) << what;
  EXPECT_NEAR(actual.minY(), expected.minY(), e) << what;
  EXPECT_NEAR(actual.width(), expected.width(), e) << what;
  EXPECT_NEAR(actual.height(), expected.height(), e) << what;
}

}  // namespace

class GraphicsDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
};

TEST_F(GraphicsDrawingTest, CasesRenderToPixelsAndRecordTheirGeometry) {
  for (const auto& c : drawingCases()) {
    SCOPED_TRACE(c.name);
    auto bitmap = BitmapContext::create({120, 60});
    ASSERT_TRUE(bitmap.has_value());
    c.draw(**bitmap);
    Image image = (*bitmap)->image();
    for (const auto& probe : c.probes) {
      auto pixel = image.pixel(probe.x, probe.y);
      ASSERT_TRUE(pixel.has_value());
      EXPECT_TRUE(near(*pixel, probe.expected))
          << "at (" << probe.x << ", " << probe.y << "): " << describe(*pixel) << ", expected "
          << describe(probe.expected);
    }

    RecordingContext recording({120, 60});
    c.draw(recording);
    const auto& ops = recording.operations();
    std::vector<OperationKind> kinds;
    for (const auto& op : ops)
      kinds.push_back(op.kind);
    EXPECT_EQ(kinds, c.operations);
    for (const auto& b : c.bounds) {
      ASSERT_LT(b.operation, ops.size());
      expectRect(ops[b.operation].bounds, b.bounds, "bounds");
      if (b.visible)
        expectRect(ops[b.operation].visibleBounds, *b.visible, "visible bounds");
    }
  }
}

TEST_F(GraphicsDrawingTest, RecordingKeepsTheStateOfEachOperation) {
  RecordingContext recording({100, 100});
  recording.setStrokeColor(kBlue);
  recording.setLineWidth(1);
  recording.setLineJoin(LineJoin::round);
  recording.setLineDash(0, {4, 4});
  recording.stroke(polyline({{0, 0}, {100, 0}}));
  recording.setFillPattern(cornerDotPattern());
  recording.fill(Path::rect(Rect(0, 0, 10, 10)), FillRule::evenOdd);

  auto strokes = recording.operations(OperationKind::stroke);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].color, kBlue);
  EXPECT_EQ(strokes[0].lineJoin, LineJoin::round);
  EXPECT_EQ(strokes[0].dashLengths, (std::vector<double>{4, 4}));
  EXPECT_EQ(strokes[0].pathElements, 2);
  auto fills = recording.operations(OperationKind::fill);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_TRUE(fills[0].patterned);
  EXPECT_EQ(fills[0].fillRule, FillRule::evenOdd);
}

TEST_F(GraphicsDrawingTest, InvalidDashesDrawSolidLines) {
  RecordingContext recording({10, 10});
  for (auto lengths :
       {std::vector<double>{0, 0}, std::vector<double>{4, -1}, std::vector<double>{NAN, 2}}) {
    recording.setLineDash(0, lengths);
    recording.stroke(polyline({{0, 5}, {10, 5}}));
  }
  for (const auto& op : recording.operations())
    EXPECT_TRUE(op.dashLengths.empty());
  // The context is still usable afterwards.
  auto bitmap = BitmapContext::create({10, 10});
  (*bitmap)->setLineDash(0, {0, 0});
  (*bitmap)->setLineWidth(2);
  (*bitmap)->stroke(polyline({{0, 5}, {10, 5}}));
  EXPECT_EQ((*bitmap)->image().pixel(5, 5), kBlackPixel);
}

TEST_F(GraphicsDrawingTest, ClipBoundingBoxIsInUserSpace) {
  RecordingContext recording({200, 100});
  EXPECT_EQ(recording.clipBoundingBox(), Rect(0, 0, 200, 100));
  recording.translateBy(10, 20);
  recording.scaleBy(2, 2);
  EXPECT_EQ(recording.clipBoundingBox(), Rect(-5, -10, 100, 50));
  recording.clipToRect(Rect(5, 5, 10, 10));
  EXPECT_EQ(recording.clipBoundingBox(), Rect(5, 5, 10, 10));
  recording.clipToRect(Rect(50, 50, 10, 10));  // outside the clip: nothing is left
  EXPECT_TRUE(recording.clipBoundingBox().isEmpty());
}

TEST_F(GraphicsDrawingTest, BitmapScaleGivesMorePixelsPerPoint) {
  auto bitmap = BitmapContext::create({10, 5}, 2);
  ASSERT_TRUE(bitmap.has_value());
  (*bitmap)->fillRect(Rect(0, 0, 5, 5));
  Image image = (*bitmap)->image();
  EXPECT_EQ(image.pixelWidth(), 20);
  EXPECT_EQ(image.pixelHeight(), 10);
  EXPECT_EQ(image.size(), (Size{10, 5}));
  EXPECT_EQ(image.pixel(9, 9), kBlackPixel);
  EXPECT_EQ(image.pixel(10, 9), kClearPixel);
  EXPECT_EQ((*bitmap)->currentTransform(), AffineTransform::scale(2, 2));
}

TEST_F(GraphicsDrawingTest, BitmapSizesThatGiveNoPixelsAreRefused) {
  for (Size size : {Size{0, 10}, Size{10, -1}, Size{NAN, 10}, Size{40000, 10}}) {
    EXPECT_FALSE(BitmapContext::create(size).has_value());
  }
  EXPECT_FALSE(BitmapContext::create({10, 10}, 0).has_value());
  auto opaque = BitmapContext::create({4, 4}, 1, true);
  ASSERT_TRUE(opaque.has_value());
  EXPECT_EQ((*opaque)->image().pixel(1, 1), (Pixel{255, 255, 255, 255}));
}

TEST_F(GraphicsDrawingTest, TooltipDrawnInCode) {
  // A rounded box with a downward arrow whose tip sits 5 points above the point, and centred
  // text, as a chart marker draws itself.
  auto font = FontRegistry::shared().font("Lato-Bold", 12);
  ASSERT_TRUE(font.has_value());
  AttributedString label("128", {*font, Color::whiteColor()}, {.alignment = TextAlignment::center});
  Size labelSize = label.size();
  const double insetTop = 4, insetLeft = 8, insetBottom = 10, insetRight = 8;
  const Size arrow{6, 6};
  const double w = labelSize.width + insetLeft + insetRight;
  const double h = labelSize.height + insetTop + insetBottom;
  const Point p{60, 50};
  auto draw = [&](GraphicsContext& c) {
    double x = p.x - w / 2, y = p.y - 5 - h;
    c.saveGState();
    c.setFillColor(Color::fromHex("#2A2B49").value());
    c.fill(Path::roundedRect(Rect(x, y, w, h - arrow.height), 3));
    Path tip;
    tip.moveTo({x + (w - arrow.width) / 2, y + h - arrow.height});
    tip.lineTo({x + w / 2, y + h});
    tip.lineTo({x + (w + arrow.width) / 2, y + h - arrow.height});
    tip.closePath();
    c.fill(tip);
    c.drawText(label, Rect(x, y + insetTop, w, h - insetTop - insetBottom));
    c.restoreGState();
  };

  RecordingContext recording({120, 60});
  draw(recording);
  const auto& ops = recording.operations();
  ASSERT_EQ(ops.size(), 5u);
  EXPECT_EQ(ops[1].kind, OperationKind::fill);
  EXPECT_EQ(ops[2].kind, OperationKind::fill);
  EXPECT_NEAR(ops[2].bounds.maxY(), p.y - 5, 1.0 / 256);
  EXPECT_NEAR(ops[2].bounds.midX(), p.x, 1.0 / 256);
  EXPECT_NEAR(ops[1].bounds.width(), w, 1.0 / 256);  // extents are kept in 1/256 units
  ASSERT_EQ(ops[3].kind, OperationKind::drawText);
  EXPECT_EQ(ops[3].text, "128");
  EXPECT_EQ(ops[3].lineCount, 1);
  EXPECT_NEAR(ops[3].bounds.midX(), p.x, 1e-6);  // centred
  EXPECT_NEAR(ops[3].bounds.minY(), p.y - 5 - h + insetTop, 1e-6);

  auto bitmap = BitmapContext::create({120, 60});
  draw(**bitmap);
  Image image = (*bitmap)->image();
  EXPECT_EQ(image.pixel(int(p.x), int(p.y - 9)), (Pixel{0x2A, 0x2B, 0x49, 255}));  // arrow
  EXPECT_EQ(image.pixel(int(p.x), int(p.y - 3)), kClearPixel);                     // below the tip
  // Some white text inside the box.
  bool white = false;
  for (int y = int(p.y - 5 - h); y < int(p.y - 5); ++y)
    for (int x = int(p.x - w / 2); x < int(p.x + w / 2); ++x)
      white = white || image.pixel(x, y)->red > 200;
  EXPECT_TRUE(white);
}
