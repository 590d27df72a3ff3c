#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/testing/Reset.h"

using namespace platform::graphics;

namespace {

constexpr double kUnlimited = std::numeric_limits<double>::infinity();

Image solidImage(int width, int height, Pixel pixel) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, pixel);
  return image;
}

// Every character's centre leads back to that character.
void expectCharactersFoundAtTheirCentres(const AttributedString& text, Size box) {
  const std::string plain = text.string();
  for (size_t i = 0; i < plain.size();) {
    size_t next = i + 1;
    while (next < plain.size() && (static_cast<unsigned char>(plain[next]) & 0xC0) == 0x80)
      ++next;
    if (plain[i] != ' ') {
      auto box_ = text.characterRect(i, box);
      ASSERT_TRUE(box_.has_value()) << "character at " << i;
      EXPECT_GT(box_->width(), 0) << i;
      auto found = text.characterIndexAt({box_->midX(), box_->midY()}, box);
      ASSERT_TRUE(found.has_value()) << i;
      EXPECT_EQ(*found, i);
    }
    i = next;
  }
}

}  // namespace

class GraphicsAttributedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    regular = *FontRegistry::shared().font("Lato-Regular", 20);
    bold = *FontRegistry::shared().font("Lato-Bold", 20);
  }
  Font regular = FontRegistry::shared().systemFont(1);
  Font bold = FontRegistry::shared().systemFont(1);
};

TEST_F(GraphicsAttributedTextTest, EditsSplitRunsAtTheirRangesAndKeepTheRest) {
  AttributedString s("Read the terms now", {regular});
  s.modifyAttributes(9, 5, [&](TextAttributes& a) {
    a.font = bold;
    a.underline = true;
    a.link = "https://x.test/t";
  });
  ASSERT_EQ(s.runs().size(), 3u);
  EXPECT_EQ(s.runs()[0].text, "Read the ");
  EXPECT_EQ(s.runs()[1].text, "terms");
  EXPECT_EQ(s.runs()[1].attributes.font, bold);
  EXPECT_TRUE(s.runs()[1].attributes.underline);
  EXPECT_EQ(s.runs()[1].attributes.link, "https://x.test/t");
  EXPECT_EQ(s.runs()[2].text, " now");
  EXPECT_FALSE(s.runs()[2].attributes.link.has_value());
  EXPECT_EQ(s.substring(5, 9).string(), "the terms");
  EXPECT_EQ(s.substring(5, 9).runs().size(), 2u);

  s.replaceCharacters(9, 5, AttributedString("rules", {regular}));
  EXPECT_EQ(s.string(), "Read the rules now");
  s.insert(0, AttributedString(">> "));
  s.insert(s.length(), AttributedString("!"));
  EXPECT_EQ(s.string(), ">> Read the rules now!");
  // Ranges beyond the text are cut to it.
  s.modifyAttributes(20, 100, [](TextAttributes& a) { a.underline = true; });
  EXPECT_TRUE(s.runs().back().attributes.underline);
  EXPECT_EQ(s.substring(100, 5).string(), "");
  s.replaceCharacters(3, 1000, AttributedString());
  EXPECT_EQ(s.string(), ">> ");
}

TEST_F(GraphicsAttributedTextTest, AnAttachmentHoldsItsRoomOnTheLineAndIsDrawnThere) {
  TextAttachment attachment;
  attachment.image = solidImage(10, 10, Pixel{255, 0, 0, 255});
  attachment.bounds = Rect(0, -10, 30, 30);
  attachment.accessibilityLabel = "Connection";
  AttributedString text("AB", {regular});
  text.append(AttributedString::withAttachment(attachment, {regular}));
  text.append("C", {regular});
  EXPECT_EQ(text.string(),
            "AB\xEF\xBF\xBC"
            "C");
  ASSERT_TRUE(text.runs()[1].attributes.attachment);
  EXPECT_EQ(text.runs()[1].attributes.attachment->accessibilityLabel, "Connection");

  double widthAB = AttributedString("AB", {regular}).size().width;
  double widthC = AttributedString("C", {regular}).size().width;
  Size size = text.size();
  EXPECT_NEAR(size.width, widthAB + 30 + widthC, 0.5);
  // The image reaches 10 points below the baseline: deeper than the font's descender.
  EXPECT_GT(size.height, regular.ascender() + 10 - 0.5);

  auto room = text.characterRect(2, {kUnlimited, kUnlimited});
  ASSERT_TRUE(room.has_value());
  EXPECT_NEAR(room->minX(), widthAB, 0.5);
  EXPECT_NEAR(room->width(), 30, 0.5);

  auto context = BitmapContext::create({200, 60}, 1);
  ASSERT_TRUE(context);
  (*context)->drawText(text, Rect(0, 0, 200, 60));
  Image drawn = (*context)->image();
  // Find the image's red square: 30 points wide from the end of "AB", its bottom 10 points below
  // the baseline.
  int left = -1, right = -1, top = -1, bottom = -1;
  for (int y = 0; y < drawn.pixelHeight(); ++y)
    for (int x = 0; x < drawn.pixelWidth(); ++x) {
      Pixel p = *drawn.pixel(x, y);
      if (p.red > 200 && p.green < 50 && p.alpha > 200) {
        left = left < 0 ? x : std::min(left, x);
        right = std::max(right, x);
        top = top < 0 ? y : std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  ASSERT_GE(left, 0);
  EXPECT_NEAR(left, widthAB, 1.5);
  EXPECT_NEAR(right - left + 1, 30, 1.5);
  EXPECT_NEAR(bottom - top + 1, 30, 1.5);
  // The letters sit on the baseline: the square's bottom edge lies 10 points below the bottom of
  // the ink of "AB".
  int inkBottom = -1;
  for (int y = 0; y < drawn.pixelHeight(); ++y)
    for (int x = 0; x < int(widthAB); ++x)
      if (drawn.pixel(x, y)->alpha > 128 && drawn.pixel(x, y)->red < 100)
        inkBottom = std::max(inkBottom, y);
  ASSERT_GE(inkBottom, 0);
  EXPECT_NEAR(bottom - inkBottom, 10, 1.5);
}

TEST_F(GraphicsAttributedTextTest, AnAttachmentsPictureKeepsItsProportionsInItsBounds) {
  struct Case {
    int imageWidth, imageHeight;
    Rect bounds;
    // The red ink drawn, in points, and its left edge from the attachment's start.
    double width, height, left;
  };
  const Case cases[] = {
      {10, 10, Rect(0, -3, 32, 15), 15, 15, 8.5},  // a square icon in a wide slot
      {10, 10, Rect(0, -3, 15, 32), 15, 15, 0},    // and in a tall one
      {20, 10, Rect(0, -3, 30, 15), 30, 15, 0},    // a picture of the slot's own shape fills it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bounds.width());
    TextAttachment attachment;
    attachment.image = solidImage(c.imageWidth, c.imageHeight, Pixel{255, 0, 0, 255});
    attachment.bounds = c.bounds;
    AttributedString text("A", {regular});
    text.append(AttributedString::withAttachment(attachment, {regular}));
    text.append("B", {regular});
    const double start = AttributedString("A", {regular}).size().width;
    // The line keeps the whole slot.
    EXPECT_NEAR(text.size().width,
                start + c.bounds.width() + AttributedString("B", {regular}).size().width, 0.5);
    auto context = BitmapContext::create({120, 60}, 2);
    ASSERT_TRUE(context);
    (*context)->drawText(text, Rect(0, 0, 120, 60));
    Image drawn = (*context)->image();
    int left = -1, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < drawn.pixelHeight(); ++y)
      for (int x = 0; x < drawn.pixelWidth(); ++x) {
        Pixel p = *drawn.pixel(x, y);
        if (p.red > 200 && p.green < 50 && p.alpha > 200) {
          left = left < 0 ? x : std::min(left, x);
          right = std::max(right, x);
          top = top < 0 ? y : std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    ASSERT_GE(left, 0);
    EXPECT_NEAR((right - left + 1) / 2.0, c.width, 1);
    EXPECT_NEAR((bottom - top + 1) / 2.0, c.height, 1);
    EXPECT_NEAR(left / 2.0 - start, c.left, 1);
  }
}

TEST_F(GraphicsAttributedTextTest, LineCountFollowsTheWidth) {
  AttributedString text("one two three four five six seven eight nine ten", {regular});
  double oneLine = text.size().width;
  EXPECT_EQ(text.lineCount(oneLine + 1), 1);
  EXPECT_EQ(text.lineCount(kUnlimited), 1);
  EXPECT_GT(text.lineCount(oneLine / 2), 1);
  EXPECT_GT(text.lineCount(oneLine / 5), text.lineCount(oneLine / 2));
  // Truncating text still counts its wrapped lines.
  AttributedString truncating("one two three four five six seven eight nine ten", {regular},
                              {TextAlignment::natural, LineBreakMode::byTruncatingTail});
  EXPECT_EQ(truncating.lineCount(oneLine / 2), text.lineCount(oneLine / 2));
  EXPECT_EQ(AttributedString().lineCount(100), 0);
}

TEST_F(GraphicsAttributedTextTest, CharacterLookupAgreesWithWhereCharactersAreDrawn) {
  struct Case {
    const char* name;
    std::string text;
    ParagraphStyle style;
    Size box;
  };
  const Case cases[] = {
      {"latin, one line", "Read the terms now", {}, {kUnlimited, kUnlimited}},
      {"latin, centred and wrapped",
       "Read the terms now and again later",
       {TextAlignment::center, LineBreakMode::byWordWrapping},
       {120, kUnlimited}},
      {"arabic",
       "\xD8\xA7\xD9\x82\xD8\xB1\xD8\xA3 \xD8\xA7\xD9\x84\xD8\xB4\xD8\xB1\xD9\x88\xD8\xB7",
       {TextAlignment::center, LineBreakMode::byWordWrapping},
       {300, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectCharactersFoundAtTheirCentres(AttributedString(c.text, {regular}, c.style), c.box);
  }
  AttributedString text("Read", {regular});
  EXPECT_FALSE(text.characterIndexAt({-1, 5}, {kUnlimited, kUnlimited}));
  EXPECT_FALSE(text.characterIndexAt({text.size().width + 1, 5}, {kUnlimited, kUnlimited}));
  EXPECT_FALSE(text.characterIndexAt({5, text.size().height + 1}, {kUnlimited, kUnlimited}));
  EXPECT_FALSE(text.characterIndexAt({NAN, 5}, {kUnlimited, kUnlimited}));
  EXPECT_FALSE(text.characterRect(99, {kUnlimited, kUnlimited}));
  Rect used = AttributedString("Read", {regular}, {TextAlignment::center}).usedRect({200, 100});
  EXPECT_NEAR(used.midX(), 100, 0.5);
  EXPECT_NEAR(used.width(), text.size().width, 0.5);
}

TEST_F(GraphicsAttributedTextTest, APatternColourFillsWithItsImageRepeated) {
  Image tile(2, 1);
  tile.setPixel(0, 0, {255, 0, 0, 255});
  tile.setPixel(1, 0, {0, 0, 255, 255});
  Color pattern = Color::patternImage(tile);
  ASSERT_TRUE(pattern.pattern.has_value());
  EXPECT_NE(pattern, Color::black());
  EXPECT_EQ(pattern, pattern);

  auto context = BitmapContext::create({6, 2}, 1);
  ASSERT_TRUE(context);
  (*context)->setFillColor(pattern);
  (*context)->fillRect(Rect(0, 0, 6, 2));
  Image filled = (*context)->image();
  for (int x = 0; x < 6; ++x) {
    SCOPED_TRACE(x);
    Pixel p = *filled.pixel(x, 1);
    EXPECT_EQ(p.red, x % 2 == 0 ? 255 : 0);
    EXPECT_EQ(p.blue, x % 2 == 0 ? 0 : 255);
  }
  // A plain colour set afterwards replaces the pattern.
  (*context)->setFillColor(Color(0, 1, 0));
  (*context)->fillRect(Rect(0, 0, 6, 2));
  EXPECT_EQ(*(*context)->image().pixel(0, 0), (Pixel{0, 255, 0, 255}));
}
