#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/CairoBridge.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/testing/Reset.h"

using namespace platform::graphics;

namespace {
const char* kSentence = "The quick brown fox jumps over the lazy dog";

// Columns of the image that hold any ink in the given rows.
std::pair<int, int> inkColumns(const Image& image, int top, int bottom) {
  int first = -1, last = -1;
  for (int x = 0; x < image.pixelWidth(); ++x)
    for (int y = top; y < bottom; ++y)
      if (image.pixel(x, y)->alpha > 0) {
        if (first < 0)
          first = x;
        last = x;
      }
  return {first, last};
}
}  // namespace

class GraphicsTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    regular = *FontRegistry::shared().font("Lato-Regular", 20);
    bold = *FontRegistry::shared().font("Lato-Bold", 20);
  }
  AttributedString text(const std::string& s, ParagraphStyle style = {}) {
    return AttributedString(s, {regular}, style);
  }
  Font regular = FontRegistry::shared().systemFont(1);
  Font bold = FontRegistry::shared().systemFont(1);
};

TEST_F(GraphicsTextTest, MetricsScaleExactlyWithTheSize) {
  // One point is one unit and metrics are not hinted: doubling the size doubles every length.
  Font big = regular.withSize(40);
  EXPECT_GT(regular.lineHeight(), 0);
  EXPECT_NEAR(big.lineHeight(), 2 * regular.lineHeight(), 1e-3);
  EXPECT_NEAR(big.ascender(), 2 * regular.ascender(), 1e-3);
  EXPECT_NEAR(regular.ascender() - regular.descender(), regular.lineHeight(), 1e-9);
  EXPECT_LT(regular.descender(), 0);

  Size small = AttributedString("Hello world", {regular.withSize(10)}).size();
  Size large = AttributedString("Hello world", {big}).size();
  EXPECT_NEAR(large.width, 4 * small.width, 1e-2);
  EXPECT_NEAR(large.height, big.lineHeight(), 1e-9);
  EXPECT_GT(AttributedString("Hello world", {bold}).size().width, text("Hello world").size().width);
}

// Lines stand as a phone's label sets them, by the font's horizontal header and its line gap:
// Lato 1974 + 426 of 2000 units (its typographic metrics, 1610 + 390, are not what a phone
// takes), Liberation Sans 1854 + 434 + a gap of 67 of 2048. A line whose letters come from
// another font (Japanese from IPA Gothic, Arabic from Noto Sans Arabic UI, 1069 + 293 of 1000,
// emoji) takes the larger of both fonts' ascent and descent; an emoji's picture, reaching past its
// font's descent, moves the next line on until it stands a tenth of a line clear of it. Measured on
// the pixels: the rows of a red "H" on two lines give the first baseline (the H's foot) and the
// distance of the lines (its tops).
TEST_F(GraphicsTextTest, LinesStandAsAPhoneSetsThemWhateverTheScript) {
  struct Case {
    const char* what;
    const char* font;
    std::string rest;   // after the H on each line
    double baselineEm;  // from the box's top
    double pitchEm;     // from one line to the next
    bool clearance;     // the next line moves on by up to a tenth of a line
  };
  const double lato = 1974 / 2000.0, latoDescent = 426 / 2000.0;
  const Case cases[] = {
      {"Latin in Lato", "Lato-Regular", "amburg", lato, lato + latoDescent, false},
      {"Latin in Liberation Sans", "ArialMT", "amburg", 1854 / 2048.0, (1854 + 434 + 67) / 2048.0,
       false},
      {"Japanese in Lato", "Lato-Regular", "\xE8\xA1\x80\xE5\x9C\xA7", lato, lato + latoDescent,
       false},
      {"Arabic in Lato", "Lato-Bold", "\xD9\x85\xD8\xB9\xD8\xAF\xD9\x84", 1069 / 1000.0,
       (1069 + 293) / 1000.0, false},
      {"an emoji in Lato", "Lato-Regular", "\xE2\x9D\xA4\xEF\xB8\x8F", lato, lato + 500 / 2048.0,
       true},
  };
  constexpr double size = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Font font = *FontRegistry::shared().font(c.font, size);
    AttributedString twoLines;
    for (const char* line : {"H", "\nH"}) {
      twoLines.append(line, {font, Color::rgba(1, 0, 0)});
      twoLines.append(c.rest, {font, Color::rgba(0, 0, 1)});
    }
    twoLines.setParagraphStyle({.alignment = TextAlignment::left});
    EXPECT_NEAR(*twoLines.firstBaseline({1000, 1000}), c.baselineEm * size, 0.01);
    const double pitch = c.pitchEm * size, slack = c.clearance ? 0.1 * pitch : 0;
    EXPECT_GE(twoLines.size().height, 2 * pitch - 0.01);
    EXPECT_LE(twoLines.size().height, 2 * pitch + slack + 0.01);

    auto bitmap = BitmapContext::create({400, 200});
    ASSERT_TRUE(bitmap);
    (*bitmap)->drawText(twoLines, Rect(0, 0, 400, 200));
    const Image image = (*bitmap)->image();
    // Top and bottom rows of the red H in each half of the picture, split at the first line's end.
    auto redRows = [&](int from, int to) {
      std::pair<int, int> rows{-1, -1};
      for (int y = from; y < to; ++y)
        for (int x = 0; x < 60; ++x)
          if (auto p = image.pixel(x, y); p->alpha > 128 && p->red > 200 && p->blue < 60) {
            rows.first = rows.first < 0 ? y : rows.first;
            rows.second = y;
          }
      return rows;
    };
    const int split = int(std::lround(c.pitchEm * size));
    const auto first = redRows(0, split), second = redRows(split, 200);
    ASSERT_GE(first.first, 0);
    ASSERT_GE(second.first, 0);
    EXPECT_NEAR(first.second + 1, c.baselineEm * size, 1.0) << "the H stands on the baseline";
    EXPECT_GE(second.first - first.first, pitch - 1) << "the lines' distance";
    EXPECT_LE(second.first - first.first, pitch + slack + 1) << "the lines' distance";
  }
  // A run's background fills its line's whole height, above the letters as below them.
  {
    AttributedString marked("Hamburg",
                            TextAttributes(regular).withBackground(Color::rgba(1, 0, 0)));
    auto bitmap = BitmapContext::create({200, 40});
    ASSERT_TRUE(bitmap);
    (*bitmap)->drawText(marked, Rect(0, 0, 200, 40));
    const Image image = (*bitmap)->image();
    const int bottom = int(std::floor(regular.lineHeight())) - 1;
    for (int y : {0, bottom}) {
      auto p = image.pixel(1, y);
      EXPECT_TRUE(p->alpha == 255 && p->red == 255 && p->green == 0) << "row " << y;
    }
    EXPECT_EQ(image.pixel(1, bottom + 2)->alpha, 0) << "below the line";
  }
  // A face's own metrics say the same.
  const Font lato50 = regular.withSize(size);
  EXPECT_NEAR(lato50.ascender(), lato * size, 1e-9);
  EXPECT_NEAR(lato50.descender(), -latoDescent * size, 1e-9);
  EXPECT_NEAR(lato50.lineHeight(), 1.2 * size, 1e-9);
  const Font arial = *FontRegistry::shared().font("ArialMT", size);
  EXPECT_NEAR(arial.leading(), 67 / 2048.0 * size, 1e-9);
  EXPECT_NEAR(arial.lineHeight(), arial.ascender() - arial.descender() + arial.leading(), 1e-9);
}

// How far a text reaches along its line when more follows it (its spaces included).
double advanceInALine(const AttributedString& s) {
  AttributedString followed = s;
  followed.append("x", s.runs().back().attributes);
  return followed.characterRect(s.length(), {1000, 100})->minX();
}

TEST_F(GraphicsTextTest, RunsLineBreaksAndEmptyText) {
  double hello = advanceInALine(text("Hello "));
  double world = AttributedString("world", {bold}).size().width;
  AttributedString mixed = text("Hello ");
  mixed.append("world", TextAttributes(bold).withUnderline());
  EXPECT_NEAR(mixed.size().width, hello + world, 0.05);
  EXPECT_EQ(mixed.string(), "Hello world");

  Size twoLines = text("Hello\nworld, again").size();
  EXPECT_NEAR(twoLines.height, 2 * regular.lineHeight(), 1e-6);
  EXPECT_NEAR(twoLines.width, text("world, again").size().width, 1e-6);

  EXPECT_EQ(AttributedString().size(), (Size{0, 0}));
  EXPECT_EQ(text("").size(), (Size{0, 0}));
  // Invalid UTF-8 is repaired, not passed to the layout.
  EXPECT_GT(text("ok\xff\xfe").size().width, text("ok").size().width);
}

// A bold text mixing scripts keeps its weight in every run: the Latin word inside Arabic or
// Japanese is drawn from the bold face itself, with the ink it has between blanks in a bold Latin
// text and more than in the regular face; the Arabic letters, which another face supplies, come
// from that face's bold (the Japanese face has none), with more ink than in a regular text.
TEST_F(GraphicsTextTest, EveryRunOfAMixedScriptTextKeepsItsWeight) {
  struct Case {
    const char* what;
    std::string before;  // the other script's words, before the Latin word
    std::string after;
    bool otherFaceHasABold;
  };
  const std::string name = "Hamburg";
  const Case cases[] = {
      {"Arabic", "\xD9\x87\xD9\x84 \xD8\xAA\xD8\xB3\xD9\x85\xD8\xAD \xD9\x84\xD9\x80 ",
       " \xD8\xA8\xD8\xA7\xD8\xB3\xD8\xAA\xD8\xAE\xD8\xAF\xD8\xA7\xD9\x85\xD8\x9F", true},
      {"Japanese", "\xE3\x81\xAF\xE3\x81\x84 ", " \xE8\xA1\x80\xE5\x9C\xA7", false},
  };
  const Rect box(0, 0, 1000, 120);
  struct Ink {
    double name = 0, rest = 0;
  };
  // The ink (summed coverage) drawn over the Latin word and over the rest of the text.
  auto inkOf = [&](const std::string& before, const std::string& after, const Font& font) {
    const AttributedString text(before + name + after, {font});
    double left = 1e9, right = -1e9;
    for (size_t i = before.size(); i < before.size() + name.size(); ++i)
      if (auto r = text.characterRect(i, box.size)) {
        left = std::min(left, r->minX());
        right = std::max(right, r->maxX());
      }
    auto bitmap = BitmapContext::create(box.size);
    EXPECT_TRUE(bitmap);
    Ink ink;
    if (!bitmap || left > right)
      return ink;
    (*bitmap)->drawText(text, box);
    const Image image = (*bitmap)->image();
    for (int y = 0; y < image.pixelHeight(); ++y)
      for (int x = 0; x < image.pixelWidth(); ++x) {
        const double a = image.pixel(x, y)->alpha / 255.0;
        (x + 0.5 >= left && x + 0.5 < right ? ink.name : ink.rest) += a;
      }
    return ink;
  };
  const Font big = bold.withSize(40), bigRegular = regular.withSize(40);
  const double boldName = inkOf(" ", " ", big).name, regularName = inkOf(" ", " ", bigRegular).name;
  ASSERT_GT(boldName, 1.2 * regularName) << "the bold face has the heavier strokes";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AttributedString(c.before + name + c.after, {big}).missingGlyphCount(), 0);
    const Ink mixed = inkOf(c.before, c.after, big);
    EXPECT_NEAR(mixed.name, boldName, 0.05 * boldName) << "the Latin word in bold";
    if (c.otherFaceHasABold) {
      EXPECT_GT(mixed.rest, 1.2 * inkOf(c.before, c.after, bigRegular).rest)
          << "the other script's words in bold";
    }
  }
}

// Arabic letters in a light text are drawn light, as a phone's Arabic face draws them beside
// Lato-Light digits and words: the face that supplies them has a light weight, with less ink than
// its regular.
TEST_F(GraphicsTextTest, ArabicLettersInALightTextAreDrawnLight) {
  const std::string word = "\xD8\xA8\xD8\xA7\xD8\xB3\xD8\xAA\xD8\xAE\xD8\xAF\xD8\xA7\xD9\x85";
  const Rect box(0, 0, 400, 100);
  auto ink = [&](const Font& font) {
    auto bitmap = BitmapContext::create(box.size);
    EXPECT_TRUE(bitmap);
    double sum = 0;
    if (!bitmap)
      return sum;
    (*bitmap)->drawText(AttributedString(word, {font}), box);
    const Image image = (*bitmap)->image();
    for (int y = 0; y < image.pixelHeight(); ++y)
      for (int x = 0; x < image.pixelWidth(); ++x)
        sum += image.pixel(x, y)->alpha / 255.0;
    return sum;
  };
  const Font light = *FontRegistry::shared().font("Lato-Light", 40);
  EXPECT_EQ(AttributedString(word, {light}).missingGlyphCount(), 0);
  EXPECT_LT(ink(light), 0.85 * ink(regular.withSize(40)));
}

// An italic text whose letters come from a face without an italic (Arabic from Noto Sans Arabic UI,
// Japanese from IPA Gothic) draws them upright, exactly as the regular text draws them: nothing
// slants a face by machine. The italic face's own Latin letters do slant.
TEST_F(GraphicsTextTest, LettersFromAFaceWithoutAnItalicStandUprightInAnItalicText) {
  const Font italic = *FontRegistry::shared().font("Lato-Italic", 30);
  const Font upright = regular.withSize(30);
  const Rect box(0, 0, 400, 60);
  auto alphas = [&](const std::string& s, const Font& font) {
    auto bitmap = BitmapContext::create(box.size);
    EXPECT_TRUE(bitmap);
    std::vector<int> result;
    if (!bitmap)
      return result;
    (*bitmap)->drawText(AttributedString(s, {font}), box);
    const Image image = (*bitmap)->image();
    for (int y = 0; y < image.pixelHeight(); ++y)
      for (int x = 0; x < image.pixelWidth(); ++x)
        result.push_back(image.pixel(x, y)->alpha);
    return result;
  };
  auto inked = [](const std::vector<int>& a) {
    return std::count_if(a.begin(), a.end(), [](int v) { return v > 0; });
  };
  auto differing = [](const std::vector<int>& a, const std::vector<int>& b) {
    size_t count = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      count += a[i] != b[i];
    return count;
  };
  struct Case {
    const char* what;
    std::string word;
    bool slants;
  };
  for (const Case& c : {
           Case{"Arabic", "\xD9\x8A\xD9\x82\xD8\xB1\xD8\xA3", false},
           Case{"Japanese", "\xE8\xA1\x80\xE5\x9C\xA7\xE6\xB8\xAC\xE5\xAE\x9A", false},
           Case{"Latin", "Idea", true},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AttributedString(c.word, {italic}).missingGlyphCount(), 0);
    const auto slanted = alphas(c.word, italic), straight = alphas(c.word, upright);
    ASSERT_GT(inked(straight), 50);
    ASSERT_EQ(slanted.size(), straight.size());
    if (c.slants)
      EXPECT_GT(differing(slanted, straight), 50u);
    else
      EXPECT_EQ(differing(slanted, straight), 0u);
  }
}

TEST_F(GraphicsTextTest, AnAttachmentStandsAsOneCharacterAndTakesTheRoomOfItsBounds) {
  AttributedString withImage = text("Tap ");
  withImage.append(AttributedString::withAttachment(
      {std::nullopt, Rect(0, -10, 30, 30), "Bluetooth"}, {regular}));
  withImage.append(" now", {regular});
  ASSERT_EQ(withImage.runs().size(), 3u);
  EXPECT_EQ(withImage.string(), "Tap \xEF\xBF\xBC now");
  EXPECT_EQ(withImage.runs()[1].attributes.attachment->accessibilityLabel, "Bluetooth");
  EXPECT_EQ(withImage.runs()[0].attributes.attachment, nullptr);
  Size size = withImage.size();
  EXPECT_NEAR(size.width, advanceInALine(text("Tap ")) + 30 + text(" now").size().width, 0.05);
  // The box reaches 20 points above and 10 below the baseline.
  EXPECT_GE(size.height, 30);

  // An image taller than the letters lowers the first line's baseline to its own top's height,
  // on one line or wrapped.
  AttributedString tall = text("Tap ");
  tall.append(AttributedString::withAttachment({std::nullopt, Rect(0, -10, 40, 40), "Transfer"},
                                               {regular}));
  tall.append(" to send the readings", {regular});
  EXPECT_NEAR(*text("Tap now").firstBaseline({400, 100}), regular.ascender(), 0.05);
  EXPECT_NEAR(*tall.firstBaseline({400, 100}), 30, 0.05);
  ASSERT_GT(tall.lineCount(120), 1);
  EXPECT_NEAR(*tall.firstBaseline({120, 200}), 30, 0.05) << "wrapped";
}

TEST_F(GraphicsTextTest, BoundingSizeWrapsAndKeepsWholeLines) {
  double lh = regular.lineHeight();
  Size wrapped = text(kSentence).boundingSize({100, 1e9});
  EXPECT_LE(wrapped.width, 100);
  int lines = int(std::lround(wrapped.height / lh));
  EXPECT_GE(lines, 3);
  EXPECT_NEAR(wrapped.height, lines * lh, 1e-6);

  // Only whole lines that fit the height; the first line always.
  EXPECT_NEAR(text(kSentence).boundingSize({100, 2.5 * lh}).height, 2 * lh, 1e-6);
  EXPECT_NEAR(text(kSentence).boundingSize({100, 1}).height, lh, 1e-6);
  // Unlimited dimensions.
  EXPECT_EQ(text(kSentence).boundingSize({INFINITY, INFINITY}), text(kSentence).size());

  // A word longer than the width is broken inside when word wrapping.
  Size longWord = text("Supercalifragilistic").boundingSize({60, 1e9});
  EXPECT_LE(longWord.width, 60);
  EXPECT_GT(longWord.height, lh);
}

TEST_F(GraphicsTextTest, TruncatingAndClippingModesStayOnOneLine) {
  double lh = regular.lineHeight();
  double full = text(kSentence).size().width;
  for (auto mode : {LineBreakMode::byTruncatingHead, LineBreakMode::byTruncatingTail,
                    LineBreakMode::byTruncatingMiddle, LineBreakMode::byClipping}) {
    SCOPED_TRACE(int(mode));
    Size s = text(kSentence, {.lineBreakMode = mode}).boundingSize({100, 1e9});
    EXPECT_LE(s.width, 100);
    EXPECT_NEAR(s.height, lh, 1e-6);
    // Explicit line breaks still start new lines.
    Size two = text("first line\nsecond", {.lineBreakMode = mode}).boundingSize({100, 1e9});
    EXPECT_NEAR(two.height, 2 * lh, 1e-6);
  }
  // Text that fits is not shortened.
  Size fits =
      text("fox", {.lineBreakMode = LineBreakMode::byTruncatingTail}).boundingSize({100, 40});
  EXPECT_NEAR(fits.width, text("fox").size().width, 1e-9);
  EXPECT_GT(full, 100);
}

TEST_F(GraphicsTextTest, DrawingPlacesLinesByAlignmentAndAnswersTheMeasuredSize) {
  const Rect box(10, 20, 300, 100);
  double width = text("fox").size().width;
  struct Case {
    TextAlignment alignment;
    double expectedX;
  };
  for (auto c : {Case{TextAlignment::left, 10}, Case{TextAlignment::natural, 10},
                 Case{TextAlignment::center, 10 + (300 - width) / 2},
                 Case{TextAlignment::right, 310 - width}}) {
    SCOPED_TRACE(int(c.alignment));
    RecordingContext recording({400, 200});
    Size drawn = recording.drawText(text("fox", {.alignment = c.alignment}), box);
    ASSERT_EQ(recording.operations().size(), 1u);
    const auto& op = recording.operations()[0];
    EXPECT_NEAR(op.bounds.minX(), c.expectedX, 1e-3);
    EXPECT_NEAR(op.bounds.minY(), 20, 1e-9);
    EXPECT_EQ(drawn, text("fox").boundingSize(box.size));
  }

  RecordingContext recording({400, 200});
  AttributedString sentence = text(kSentence);
  Size drawn = recording.drawText(sentence, Rect(0, 0, 100, 2.5 * regular.lineHeight()));
  EXPECT_EQ(recording.operations()[0].lineCount, 2);
  EXPECT_EQ(drawn, sentence.boundingSize({100, 2.5 * regular.lineHeight()}));
}

// Spaces at the end of a line take no room, as on a phone: a centred title written with trailing
// spaces ("Proceed  ") stands where the title without them does, in every line mode, and its
// measured width is the width of its letters. Text read from the right keeps its place.
TEST_F(GraphicsTextTest, SpacesThatEndALineDoNotMoveItsLetters) {
  struct Case {
    const char* written;
    const char* drawnAs;
    TextAlignment alignment;
    LineBreakMode mode;
    bool measuredWithout = true;  // the measured width is that of the letters alone
    double width = 300;           // of the box
  };
  const std::vector<Case> cases = {
      {"Proceed  ", "Proceed", TextAlignment::center, LineBreakMode::byTruncatingTail},
      {"Proceed  ", "Proceed", TextAlignment::center, LineBreakMode::byWordWrapping},
      {"Proceed  ", "Proceed", TextAlignment::center, LineBreakMode::byClipping},
      {"Proceed\u00A0\u00A0", "Proceed", TextAlignment::right, LineBreakMode::byTruncatingTail},
      {"Proceed  ", "Proceed", TextAlignment::left, LineBreakMode::byWordWrapping},
      {"Buy an ECG device  \nnow ", "Buy an ECG device\nnow", TextAlignment::center,
       LineBreakMode::byWordWrapping},
      {"\u0643\u063A ", "\u0643\u063A", TextAlignment::natural, LineBreakMode::byTruncatingTail,
       false},
      // A line that breaks after a space.
      {"Proceed now", "Proceed\nnow", TextAlignment::center, LineBreakMode::byWordWrapping, true,
       100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.written) + " " + std::to_string(int(c.alignment)) + " " +
                 std::to_string(int(c.mode)));
    const ParagraphStyle style{.alignment = c.alignment, .lineBreakMode = c.mode};
    auto ink = [&](const char* s, double width) {
      auto bitmap = BitmapContext::create({300, 60});
      (*bitmap)->drawText(text(s, style), Rect(0, 0, width, 60));
      return inkColumns((*bitmap)->image(), 0, 60);
    };
    const auto written = ink(c.written, c.width), drawnAs = ink(c.drawnAs, c.width);
    ASSERT_GE(drawnAs.first, 0);
    EXPECT_NEAR(written.first, drawnAs.first, 1);
    EXPECT_NEAR(written.second, drawnAs.second, 1);
    if (c.measuredWithout) {
      const Size letters = text(c.drawnAs, style).boundingSize({c.width, 60});
      EXPECT_NEAR(text(c.written, style).boundingSize({c.width, 60}).width, letters.width, 0.01);
      // In a box as wide as its letters the text is drawn whole, not cut or truncated.
      EXPECT_EQ(ink(c.written, letters.width + 0.5), ink(c.drawnAs, letters.width + 0.5));
    }
  }
  // A line of spaces alone is empty.
  EXPECT_EQ(text("   ").size().width, 0);
}

// Arabic text stands against the side its alignment names, as Latin text does; natural puts it at
// the right, where it starts.
TEST_F(GraphicsTextTest, LeftAndRightAreTheBoxsSidesForRightToLeftTextToo) {
  const Rect box(10, 20, 300, 40);
  const std::string arabic = "\u0643\u063A";  // the Arabic kilogram sign
  const double width = text(arabic).size().width;
  struct Case {
    TextAlignment alignment;
    LineBreakMode mode;
    double expectedX;
  };
  for (auto c : {Case{TextAlignment::left, LineBreakMode::byTruncatingTail, 10},
                 Case{TextAlignment::right, LineBreakMode::byTruncatingTail, 310 - width},
                 Case{TextAlignment::natural, LineBreakMode::byTruncatingTail, 310 - width},
                 Case{TextAlignment::left, LineBreakMode::byWordWrapping, 10},
                 Case{TextAlignment::right, LineBreakMode::byWordWrapping, 310 - width}}) {
    SCOPED_TRACE(std::to_string(int(c.alignment)) + " " + std::to_string(int(c.mode)));
    RecordingContext recording({400, 200});
    recording.drawText(text(arabic, {.alignment = c.alignment, .lineBreakMode = c.mode}), box);
    ASSERT_EQ(recording.operations().size(), 1u);
    EXPECT_NEAR(recording.operations()[0].bounds.minX(), c.expectedX, 0.5);
  }
}

// A numbered step: the number, a tab to the text, and wrapped lines that start under the text.
// Indents of the first line and of the others each move their own lines in, and the lines still
// fit the box.
TEST_F(GraphicsTextTest, IndentsAndTabStopsPlaceTheLines) {
  const Size box{220, 1000};
  const double indent = 40;
  const std::string step = std::string("1\t") + kSentence;
  const size_t textStart = 2;  // the "T" after the tab
  // The left edge of each line's first character, in order.
  auto lineStarts = [&](const AttributedString& s) {
    std::vector<double> starts;
    double lastTop = -1;
    for (size_t i = 0; i < s.length(); ++i) {
      auto rect = s.characterRect(i, box);
      if (rect && rect->minY() > lastTop + 1e-6) {
        starts.push_back(rect->minX());
        lastTop = rect->minY();
      }
    }
    return starts;
  };
  struct Case {
    const char* name;
    ParagraphStyle style;
    double first, others;
  };
  for (const auto& c : {
           Case{"tab stop and hanging indent",
                {.headIndent = indent, .tabStops = {indent}},
                0,
                indent},
           Case{"default tab interval",
                {.headIndent = indent, .defaultTabInterval = indent},
                0,
                indent},
           Case{"first line only", {.firstLineHeadIndent = indent}, indent, 0},
           Case{
               "every line", {.firstLineHeadIndent = indent, .headIndent = indent}, indent, indent},
       }) {
    SCOPED_TRACE(c.name);
    const AttributedString s = text(step, c.style);
    const auto starts = lineStarts(s);
    ASSERT_GE(starts.size(), 3u);
    EXPECT_NEAR(starts[0], c.first, 0.5);
    for (size_t line = 1; line < starts.size(); ++line)
      EXPECT_NEAR(starts[line], c.others, 0.5) << "line " << line;
    EXPECT_LE(s.usedRect(box).maxX(), box.width + 1e-6);
    EXPECT_LE(s.boundingSize(box).width, box.width + 1e-6);
    EXPECT_GE(s.boundingSize(box).width, s.usedRect(box).maxX() - 1e-6);
    // Drawn where measured.
    RecordingContext recording({400, 1000});
    recording.drawText(s, Rect(Point{}, box));
    EXPECT_NEAR(recording.operations()[0].bounds.minX(), std::min(c.first, c.others), 0.5);
  }
  // The text after a tab starts at the stop.
  const AttributedString tabbed = text(step, {.tabStops = {indent}});
  EXPECT_NEAR(tabbed.characterRect(textStart, box)->minX(), indent, 0.5);

  // Arabic starts at the right: the indents are taken from the right edge.
  std::string arabic = "1\t";
  for (int word = 0; word < 12; ++word)
    arabic += "\u0643\u063A\u0643\u063A ";
  const AttributedString rightToLeft = text(arabic, {.headIndent = indent, .tabStops = {indent}});
  const Rect used = rightToLeft.usedRect(box);
  ASSERT_GT(rightToLeft.lineCount(box.width), 1);
  double lastTop = -1;
  int lines = 0;
  for (size_t i = 0; i < rightToLeft.length(); ++i) {
    auto rect = rightToLeft.characterRect(i, box);
    if (!rect || rect->minY() <= lastTop + 1e-6)
      continue;
    lastTop = rect->minY();
    // The line's first character stands at its right end.
    EXPECT_NEAR(rect->maxX(), lines == 0 ? box.width : box.width - indent, 0.5) << "line " << lines;
    ++lines;
  }
  EXPECT_LE(used.maxX(), box.width + 1e-6);
}

TEST_F(GraphicsTextTest, PixelsFollowColourUnderlineAndClipping) {
  auto bitmap = BitmapContext::create({300, 120});
  AttributedString red("Hamburg", {regular, Color::rgba(1, 0, 0)});
  (*bitmap)->drawText(red, Rect(0, 0, 300, 30));
  AttributedString plain("Hamburg", {regular});
  AttributedString underlined("Hamburg", TextAttributes(regular).withUnderline());
  (*bitmap)->drawText(plain, Rect(0, 30, 300, 30));
  (*bitmap)->drawText(underlined, Rect(0, 60, 300, 30));
  // Clipping mode cuts the line at the rectangle's right edge.
  AttributedString clipped(kSentence, {regular}, {.lineBreakMode = LineBreakMode::byClipping});
  (*bitmap)->drawText(clipped, Rect(0, 90, 80, 30));
  Image image = (*bitmap)->image();

  bool sawRed = false;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 300; ++x)
      if (auto p = image.pixel(x, y); p->alpha == 255)
        sawRed = sawRed || (p->red == 255 && p->green == 0 && p->blue == 0);
  EXPECT_TRUE(sawRed);

  // The underline runs under the whole word, below the baseline where "Hamburg" has no
  // descender except the g.
  int baseline = int(regular.ascender());
  auto rowInk = [&](int top) {
    int count = 0;
    for (int y = top + baseline + 1; y < top + int(regular.lineHeight()); ++y)
      for (int x = 0; x < 300; ++x)
        count += image.pixel(x, y)->alpha > 128;
    return count;
  };
  EXPECT_GT(rowInk(60), rowInk(30) + int(plain.size().width) / 2);

  auto [first, last] = inkColumns(image, 90, 120);
  EXPECT_GE(first, 0);
  EXPECT_LT(last, 80);
  EXPECT_GT(last, 70);  // the text runs on to the edge
}

// The underline of letters the asked font has stands where that font puts it (through the g's
// tail); under letters a substitute face draws (Arabic in Lato) it runs below their lowest
// strokes instead of through them.
TEST_F(GraphicsTextTest, AnUnderlineRunsBelowTheLettersOfASubstituteFace) {
  struct Case {
    const char* what;
    std::string text;
    bool belowTheLetters;
  };
  const Case cases[] = {
      {"Latin in Lato", "Hamburg", false},
      {"Arabic in Lato", "\u0627\u0639\u0631\u0636 \u0627\u062A\u062C\u0627\u0647\u0643", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bitmap = BitmapContext::create({300, 60});
    (*bitmap)->drawText(AttributedString(c.text, {bold}), Rect(0, 0, 300, 30));
    (*bitmap)->drawText(AttributedString(c.text, TextAttributes(bold).withUnderline()),
                        Rect(0, 30, 300, 30));
    const Image image = (*bitmap)->image();
    const int width = int(AttributedString(c.text, {bold}).size().width);
    const auto ink = [&](int y) {
      int count = 0;
      for (int x = 0; x < 300; ++x)
        count += image.pixel(x, y)->alpha > 0;
      return count;
    };
    int lowestLetters = -1;
    int firstLine = -1;
    for (int y = 0; y < 30; ++y) {
      if (ink(y) > 0)
        lowestLetters = y;
      if (firstLine < 0 && ink(30 + y) - ink(y) > width / 2)
        firstLine = y;
    }
    ASSERT_GE(lowestLetters, 0);
    ASSERT_GE(firstLine, 0) << "an underline is drawn";
    EXPECT_EQ(firstLine > lowestLetters, c.belowTheLetters)
        << "the line starts at row " << firstLine << ", the letters end at row " << lowestLetters;
  }
}

// A fully transparent colour draws nothing, for the text as for its background; a text that
// is there only to take room (a chart's hidden values) leaves no ink.
TEST_F(GraphicsTextTest, ATransparentColourLeavesNoInk) {
  struct Case {
    const char* what;
    TextAttributes attributes;
  };
  for (const Case& c :
       {Case{"text", TextAttributes(regular, Color::clear())},
        Case{"background", TextAttributes(regular, Color::clear()).withBackground(Color::clear())},
        Case{"white text", TextAttributes(regular, Color::rgba(1, 1, 1, 0))}}) {
    SCOPED_TRACE(c.what);
    auto bitmap = BitmapContext::create({300, 40});
    (*bitmap)->drawText(AttributedString("Hamburg", c.attributes), Rect(0, 0, 300, 40));
    EXPECT_EQ(inkColumns((*bitmap)->image(), 0, 40).first, -1);
  }
  // Half a colour's alpha still draws, lighter.
  auto bitmap = BitmapContext::create({300, 40});
  (*bitmap)->drawText(AttributedString("Hamburg", {regular, Color::rgba(0, 0, 0, 0.5)}),
                      Rect(0, 0, 300, 40));
  Image image = (*bitmap)->image();
  int strongest = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 300; ++x)
      strongest = std::max(strongest, int(image.pixel(x, y)->alpha));
  EXPECT_GT(strongest, 100);
  EXPECT_LT(strongest, 150);
}

TEST_F(GraphicsTextTest, OtherThreadsMeasureTheSame) {
  AttributedString sentence = text(kSentence);
  Size here = sentence.boundingSize({150, 200});
  Size there;
  std::thread worker([&] {
    auto bitmap = BitmapContext::create({200, 200});
    there = (*bitmap)->drawText(sentence, Rect(0, 0, 150, 200));
  });
  worker.join();
  EXPECT_EQ(here, there);
}

TEST_F(GraphicsTextTest, MeasurementDoesNotDependOnTheSurfaceOrItsScale) {
  AttributedString sentence = text(kSentence);
  RecordingContext recording({400, 200});
  Size onRecording = recording.drawText(sentence, Rect(0, 0, 150, 200));
  auto bitmap = BitmapContext::create({400, 200}, 3);
  Size onBitmap = (*bitmap)->drawText(sentence, Rect(0, 0, 150, 200));
  EXPECT_EQ(onRecording, onBitmap);
  EXPECT_EQ(onRecording, sentence.boundingSize({150, 200}));
}

// Emoji come from the colour emoji font (fonts-noto-color-emoji) whatever font the text asks for:
// no character is left to the missing-glyph box, and the glyphs keep their own colours however
// the text is coloured.
TEST_F(GraphicsTextTest, EmojiFallBackToTheColourEmojiFontAndKeepTheirColours) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"face alone", "\xF0\x9F\x98\x80"},
      {"face before a note", "\xF0\x9F\x98\x80 Felt dizzy"},
      {"family of seven code points",
       "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D"
       "\xF0\x9F\x91\xA6"},
      {"thumb with a skin tone in a device name", "Scale \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"},
      {"sun with its emoji selector", "Anna \xE2\x98\x80\xEF\xB8\x8F"},
  };
  const Color red = Color::rgba(1, 0, 0);
  for (const auto& c : cases) {
    for (const Font& font : {regular, bold, FontRegistry::shared().systemFont(20)}) {
      AttributedString s(c.text, {font, red});
      bridge::LaidOutText laid = bridge::layoutText(s, 400, std::nullopt);
      ASSERT_NE(laid.layout, nullptr) << c.name;
      EXPECT_EQ(pango_layout_get_unknown_glyphs_count(laid.layout), 0)
          << c.name << " in " << font.name() << ": drawn as missing-glyph boxes";
    }
    // Red text leaves no green or blue of its own: those come from the emoji's colours.
    auto bitmap = BitmapContext::create({400, 60});
    (*bitmap)->drawText(AttributedString(c.text, {regular, red}), Rect(0, 0, 400, 60));
    Image image = (*bitmap)->image();
    int ownColours = 0;
    for (int y = 0; y < image.pixelHeight(); ++y)
      for (int x = 0; x < image.pixelWidth(); ++x) {
        Pixel p = *image.pixel(x, y);
        ownColours += p.alpha > 200 && std::max(p.green, p.blue) > 100;
      }
    EXPECT_GT(ownColours, 20) << c.name << ": drawn in the text colour, not the emoji's own";
  }
}

// An emoji in black text is drawn in its own colours, not in the text's colour or in greys, and
// about as tall as the text's size: a colour picture scaled to the font, at any size and on a
// surface of any scale.
TEST_F(GraphicsTextTest, EmojiAreDrawnInColourAtTheTextsSize) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"face", "\xF0\x9F\x98\x80"},
      {"thumb with a skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"},
      {"sun with its emoji selector", "\xE2\x98\x80\xEF\xB8\x8F"},
      {"heart with its emoji selector", "\xE2\x9D\xA4\xEF\xB8\x8F"},
      {"flag", "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"},
  };
  for (const auto& c : cases)
    for (double size : {14.0, 40.0})
      for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(::testing::Message()
                     << c.name << " at " << size << " points, scale " << scale);
        auto bitmap = BitmapContext::create({100, 100}, scale);
        (*bitmap)->drawText(AttributedString(c.text, {regular.withSize(size), Color::black()}),
                            Rect(0, 0, 100, 100));
        Image image = (*bitmap)->image();
        int inked = 0, coloured = 0, top = image.pixelHeight(), bottom = -1;
        for (int y = 0; y < image.pixelHeight(); ++y)
          for (int x = 0; x < image.pixelWidth(); ++x) {
            Pixel p = *image.pixel(x, y);
            if (p.alpha <= 128)
              continue;
            ++inked;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            const int high = std::max({p.red, p.green, p.blue});
            const int low = std::min({p.red, p.green, p.blue});
            coloured += high - low > 60;
          }
        ASSERT_GT(inked, 0) << "nothing drawn";
        EXPECT_GT(coloured, inked / 10) << coloured << " of " << inked << " pixels in colour";
        const double height = (bottom - top + 1) / scale;
        EXPECT_GT(height, 0.7 * size);
        EXPECT_LT(height, 1.3 * size);
      }
}

// Every language the app ships is drawn in its own letters whatever font a text asks for: a
// character the font lacks comes from an installed font that has it (Japanese from the Gothic
// face of fonts-ipafont-gothic), never the missing-glyph box. A character no font has is counted,
// so a count of zero means the letters were found.
TEST_F(GraphicsTextTest, EveryShippedLanguageIsDrawnInItsOwnLetters) {
  struct Case {
    const char* name;
    std::string text;
    int missing;
  };
  const Case cases[] = {
      {"Japanese kana, kanji and full-width signs",
       "\xE3\x83\x80\xE3\x83\x83\xE3\x82\xB7\xE3\x83\xA5\xE3\x83\x9C\xE3\x83\xBC\xE3\x83\x89"
       "\xE3\x81\xAE\xE8\xA1\x80\xE5\x9C\xA7\xE3\x80\x82\xE3\x80\x8C\xEF\xBC\x91\xE3\x80\x8D",
       0},
      {"Japanese beside Latin digits", "120/80 mmHg \xE6\x9C\x80\xE6\x96\xB0", 0},
      {"Arabic", "\xD9\x85\xD8\xB9\xD8\xAF\xD9\x84 \xD8\xB6\xD8\xB1\xD8\xA8\xD8\xA7\xD8\xAA", 0},
      {"German",
       "Gr\xC3\xB6\xC3\x9F"
       "e \xC3\x84nderung",
       0},
      {"a code point no font has", "A\xCD\xB8", 1},
  };
  std::vector<Font> fonts = {regular, bold, FontRegistry::shared().systemFont(20)};
  for (const char* name : {"ArialMT", "Arial-BoldMT", "HelveticaNeue"})
    fonts.push_back(*FontRegistry::shared().font(name, 20));
  for (const auto& c : cases)
    for (const Font& font : fonts)
      EXPECT_EQ(AttributedString(c.text, {font}).missingGlyphCount(), c.missing)
          << c.name << " in " << font.name();

  // The Japanese letters themselves are drawn: a kanji's ink fills most of its square, where the
  // missing-glyph box is a thin frame around small digits.
  auto bitmap = BitmapContext::create({60, 60});
  (*bitmap)->drawText(AttributedString("\xE9\x9B\xBB", {regular}), Rect(0, 0, 60, 60));
  Image image = (*bitmap)->image();
  int inked = 0;
  for (int y = 0; y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x)
      inked += image.pixel(x, y)->alpha > 128;
  EXPECT_GT(inked, 90) << "the kanji for 'electric' drew as little ink as a box";
}

// A wrapped heading in Arabic, drawn in a Latin face whose Arabic comes from a fallback font: the
// marks below one line's letters (the two strokes under "جارٍ", the stroke under "أبقِ") and the
// marks above the next line's ("قريبًا") stay clear of the line next to them: in every column,
// and the columns either side of it, each line's ink ends a clear pixel row above the next
// line's, and no pixel holds the ink of two lines, as the text measures and as it is drawn.
TEST_F(GraphicsTextTest, ArabicMarksStayClearOfTheNextLine) {
  const std::string heading =
      "\xD8\xAC\xD8\xA7\xD8\xB1\xD9\x8D \xD8\xA7\xD9\x84\xD8\xA8\xD8\xAD\xD8\xAB \xD8\xB9\xD9\x86 "
      "VBP-200 Upper Arm Monitor. \xD8\xA3\xD8\xA8\xD9\x82\xD9\x90 VBP-200 Upper Arm Monitor "
      "\xD9\x82\xD8\xB1\xD9\x8A\xD8\xA8\xD9\x8B\xD8\xA7 \xD9\x85\xD9\x86 "
      "\xD9\x87\xD8\xA7\xD8\xAA\xD9\x81\xD9\x83.";
  const Color colours[] = {Color::rgba(1, 0, 0), Color::rgba(0, 0, 1),   Color::rgba(0, 0.8, 0),
                           Color::rgba(0, 0, 0), Color::rgba(1, 0.6, 0), Color::rgba(0, 0.8, 1)};
  for (const double width : {300.0, 220.0}) {
    SCOPED_TRACE(width);
    const ParagraphStyle style{.alignment = TextAlignment::natural};
    const AttributedString plain(heading, {bold}, style);
    const Size box{width, 1000};
    // Where each line starts, from the characters' line boxes.
    std::vector<size_t> starts;
    double lineTop = -1;
    for (size_t at = 0; at < heading.size(); ++at) {
      if ((static_cast<unsigned char>(heading[at]) & 0xC0) == 0x80)
        continue;
      const auto rect = plain.characterRect(at, box);
      ASSERT_TRUE(rect) << at;
      if (rect->minY() > lineTop + 1e-6) {
        starts.push_back(at);
        lineTop = rect->minY();
      }
    }
    ASSERT_GE(starts.size(), 3u);
    ASSERT_LE(starts.size(), std::size(colours));
    // The same text with each line in its own colour (colour does not move a letter).
    AttributedString coloured("", {bold}, style);
    for (size_t line = 0; line < starts.size(); ++line) {
      const size_t end = line + 1 < starts.size() ? starts[line + 1] : heading.size();
      coloured.append(heading.substr(starts[line], end - starts[line]), {bold, colours[line]});
    }
    coloured.setParagraphStyle(style);
    const Size measured = coloured.boundingSize(box);
    auto bitmap = BitmapContext::create({width, measured.height + 40}, 2);
    ASSERT_TRUE(bitmap);
    (*bitmap)->drawText(coloured, Rect(0, 20, width, measured.height));
    const Image image = (*bitmap)->image();
    // The rows holding each line's ink, over all and column by column: a pixel belongs to the
    // line of its colour (where two lines' letters overlap, the blend belongs to neither).
    const int columns = image.pixelWidth();
    std::vector<std::pair<int, int>> rows(starts.size(), {-1, -1});
    std::vector<std::vector<std::pair<int, int>>> columnRows(
        starts.size(), std::vector<std::pair<int, int>>(size_t(columns), {-1, -1}));
    int blends = 0;
    for (int y = 0; y < image.pixelHeight(); ++y)
      for (int x = 0; x < columns; ++x) {
        const auto p = image.pixel(x, y);
        if (!p || p->alpha < 64)
          continue;
        size_t line = 0;
        for (; line < starts.size(); ++line) {
          const Color& c = colours[line];
          if (std::abs(p->red / 255.0 - c.red) + std::abs(p->green / 255.0 - c.green) +
                  std::abs(p->blue / 255.0 - c.blue) <
              0.25)
            break;
        }
        if (line == starts.size()) {
          ++blends;
          continue;
        }
        for (auto* span : {&rows[line], &columnRows[line][size_t(x)]}) {
          auto& [top, bottom] = *span;
          top = top < 0 ? y : std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    EXPECT_EQ(blends, 0) << "pixels where the ink of two lines meets";
    for (size_t line = 0; line + 1 < starts.size(); ++line) {
      SCOPED_TRACE(line);
      ASSERT_GE(rows[line].first, 0);
      ASSERT_GE(rows[line + 1].first, 0);
      for (int x = 0; x < columns; ++x) {
        const int below = columnRows[line + 1][size_t(x)].first;
        if (below < 0)
          continue;
        for (int near = std::max(0, x - 1); near <= std::min(columns - 1, x + 1); ++near) {
          const int above = columnRows[line][size_t(near)].second;
          EXPECT_LT(above + 1, below)
              << "line " << line << " ends at row " << above << " in column " << near
              << ", the next begins at row " << below << " in column " << x;
        }
      }
    }
    // The drawn text stays inside the height it measures, marks included.
    EXPECT_GE(rows.front().first, 2 * 20 - 1);
    EXPECT_LE(rows.back().second, 2 * (20 + measured.height) + 1);
  }
}

// Marks that stand clear of the letters of the line next to them move no line: a wrapped
// Arabic text whose words carry marks (a stroke under "أبقِ", strokes over "مشغّلًا" and
// "ساكنًا", a hamza over "أثناء") is set at the pitch of one without marks, so the steps of a
// list read evenly spaced whichever of them carry marks.
TEST_F(GraphicsTextTest, ArabicMarksClearOfTheNextLineKeepTheLinePitch) {
  const Font step = regular.withSize(15);
  // Without a mark: each line's baseline stands one line height below the one above.
  const std::string plain = "ضع الساعة على معصمك قبل النوم وارتدها بإحكام طوال الليل.";
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"a stroke under the first word and strokes over the third",
       "أبقِ البلوتوث مشغّلًا وابقَ ضمن نطاقه لنقل القراءات في الصباح."},
      {"strokes over words of the first line, a hamza over the second line's first letter",
       "ابقَ ساكنًا أثناء القياس؛ تقيس الساعة تلقائيًا أثناء نومك."},
  };
  auto pitches = [&](const std::string& text) {
    bridge::LaidOutText laid =
        bridge::layoutText(AttributedString(text, {step}), 290, std::nullopt);
    std::vector<double> between;
    for (size_t line = 1; line < laid.lines.size(); ++line)
      between.push_back(laid.lines[line].baseline - laid.lines[line - 1].baseline);
    return between;
  };
  const auto expected = pitches(plain);
  ASSERT_EQ(expected.size(), 1u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = pitches(c.text);
    ASSERT_EQ(found.size(), 1u) << "wraps onto two lines";
    EXPECT_NEAR(found.front(), expected.front(), 0.05);
  }
}

// A word longer than its line is broken between two letters and drawn with only its own
// letters: nothing is added at the break (a note of 200 x's shows 200 letters, never a hyphen
// the user did not type).
TEST_F(GraphicsTextTest, ALongWordBreaksWithoutAnAddedHyphen) {
  struct Case {
    const char* name;
    std::string text;
    LineBreakMode mode;
  };
  const Case cases[] = {
      {"one long word, word wrapping", std::string(60, 'x'), LineBreakMode::byWordWrapping},
      {"after a short word", "Felt " + std::string(60, 'x'), LineBreakMode::byWordWrapping},
      {"one long word, character wrapping", std::string(60, 'x'), LineBreakMode::byCharWrapping},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bridge::LaidOutText laid =
        bridge::layoutText(text(c.text, {.lineBreakMode = c.mode}), 120, std::nullopt);
    ASSERT_GT(laid.lines.size(), 2u) << "the word is broken";
    int glyphs = 0;
    for (const auto& line : laid.lines)
      for (GSList* run = line.line->runs; run; run = run->next)
        glyphs += static_cast<PangoGlyphItem*>(run->data)->glyphs->num_glyphs;
    const int spaces = int(std::count(c.text.begin(), c.text.end(), ' '));
    EXPECT_GE(glyphs, int(c.text.size()) - spaces) << "every letter drawn";
    EXPECT_LE(glyphs, int(c.text.size())) << "a glyph the text does not hold";
  }
}
