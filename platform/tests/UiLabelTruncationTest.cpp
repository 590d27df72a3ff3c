// A label of more than one line that truncates its tail and cannot show its whole text (by its
// number of lines or by its height) ends its last drawn line with an ellipsis: the line takes the
// rest of the text, cut at a character boundary with no space before the ellipsis, and fits the
// label's width. Arabic is cut at its logical end, the ellipsis at the line's left. Wrapping
// modes draw whole lines without one, and a text that fits draws whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"

namespace {

using platform::graphics::AttributedString;
using platform::graphics::FontRegistry;
using platform::graphics::LineBreakMode;
using platform::graphics::OperationKind;
using platform::graphics::RecordingContext;
using platform::ui::Label;
using platform::ui::Point;
using platform::ui::Rect;

constexpr const char* kTruncationEllipsis = "\u2026";
constexpr double kTruncationWidth = 180;

const std::string kTruncationEnglish =
    "Walked for forty minutes after dinner, then measured again before bed as the doctor asked "
    "at the last visit";
const std::string kTruncationArabic =
    "مشيت أربعين دقيقة بعد العشاء ثم قست الضغط مرة أخرى قبل النوم كما طلب الطبيب في الزيارة "
    "الأخيرة";
const std::string kTruncationLongWord =
    "Lopadotemachoselachogaleokranioleipsanodrimhypotrimmatosilphiokarabomelitokatakechymeno";
const std::string kTruncationShort = "Walked for forty minutes after dinner";
const std::string kTruncationParagraphs =
    "Walked for forty minutes\nafter dinner, then measured again";
const std::string kTruncationParagraphEnds =
    "Walked for forty minutes\nafter dinner\nthen measured";

// The texts a picture of the label carries, asked for while it is drawn.
std::string truncationPictureTexts(Label& label) {
  const char* asked = std::getenv("VANTALINE_PICTURE_TEXTS");
  const std::string before = asked ? asked : "";
  setenv("VANTALINE_PICTURE_TEXTS", "1", 1);
  auto image = platform::ui::snapshotImage(label, 1);
  std::string bytes;
  if (image)
    if (auto png = image->pngData())
      bytes = png->toString();
  if (asked)
    setenv("VANTALINE_PICTURE_TEXTS", before.c_str(), 1);
  else
    unsetenv("VANTALINE_PICTURE_TEXTS");
  return bytes;
}

TEST(UiLabelTruncationTest, ACutTextEndsItsLastDrawnLineWithAnEllipsisThatFits) {
  const auto font = FontRegistry::shared().systemFont(15);
  // As wide as the second paragraph up to a space and an ellipsis, too narrow for its next letter.
  const double spaceWidth =
      AttributedString("after dinner, then measured " + std::string(kTruncationEllipsis),
                       {font, std::nullopt})
          .size()
          .width +
      0.25;
  ASSERT_LT(spaceWidth,
            AttributedString("after dinner, then measured a" + std::string(kTruncationEllipsis),
                             {font, std::nullopt})
                .size()
                .width);
  struct Case {
    const char* name;
    const std::string& text;
    double width;
    int lines;
    LineBreakMode mode;
    // The frame's height in lines of the text (0: as tall as the label measures itself).
    double heightInLines;
    size_t drawnLines;
    bool ellipsis;
    bool rightToLeft;
  };
  const LineBreakMode tail = LineBreakMode::byTruncatingTail;
  const Case cases[] = {
      {"a cut after a space", kTruncationParagraphs, spaceWidth, 2, tail, 6, 2, true, false},
      {"a line that ends its paragraph", kTruncationParagraphEnds, kTruncationWidth, 2, tail, 6, 2,
       true, false},
      {"two lines of a long text", kTruncationEnglish, kTruncationWidth, 2, tail, 6, 2, true,
       false},
      {"two lines in a frame of one and a half", kTruncationEnglish, kTruncationWidth, 2, tail, 1.5,
       1, true, false},
      {"any lines in a frame of two and a half", kTruncationEnglish, kTruncationWidth, 0, tail, 2.5,
       2, true, false},
      {"two lines of Arabic", kTruncationArabic, kTruncationWidth, 2, tail, 6, 2, true, true},
      {"any lines of Arabic in two and a half", kTruncationArabic, kTruncationWidth, 0, tail, 2.5,
       2, true, true},
      {"a word longer than two lines", kTruncationLongWord, kTruncationWidth, 2, tail, 6, 2, true,
       false},
      {"a text of exactly two lines", kTruncationShort, kTruncationWidth, 2, tail, 0, 2, false,
       false},
      {"word wrapping", kTruncationEnglish, kTruncationWidth, 2, LineBreakMode::byWordWrapping, 6,
       2, false, false},
      {"character wrapping in two and a half", kTruncationEnglish, kTruncationWidth, 0,
       LineBreakMode::byCharWrapping, 2.5, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double line =
        AttributedString(c.text.substr(0, c.text.find('\n')), {font, std::nullopt}).size().height;
    Label label;
    label.setFont(font);
    label.setNumberOfLines(c.lines);
    label.setLineBreakMode(c.mode);
    label.setText(c.text);
    const double height =
        c.heightInLines > 0 ? line * c.heightInLines : label.sizeThatFits({c.width, 1000}).height;
    label.setFrame(Rect(0, 0, c.width, height));
    if (c.heightInLines == 0) {
      ASSERT_EQ(label.attributedText().lineCount(c.width), 2);
    }

    RecordingContext ctx({c.width, height});
    label.draw(ctx, label.bounds());
    const auto drawn = ctx.operations(OperationKind::drawText);
    ASSERT_EQ(drawn.size(), 1u);
    const auto& op = drawn.front();
    EXPECT_EQ(size_t(op.lineCount), c.drawnLines);
    EXPECT_LE(op.bounds.maxX(), c.width + 0.5);
    EXPECT_GE(op.bounds.minX(), -0.5);
    EXPECT_LE(op.bounds.maxY(), height + 0.5);
    EXPECT_EQ(label.textIsCut(), c.ellipsis || c.heightInLines != 0);
    const std::string pictured = truncationPictureTexts(label);
    ASSERT_FALSE(pictured.empty());
    EXPECT_NE(pictured.find((c.ellipsis ? "cut\t" : "text\t") + c.text + "\n"), std::string::npos);
    if (c.lines > 0 && c.heightInLines > c.lines) {
      // Measured as tall as the lines it draws.
      EXPECT_NEAR(label.sizeThatFits({c.width, 1000}).height, label.drawnTextRect().size.height, 1);
    }
    if (!c.ellipsis) {
      EXPECT_EQ(op.text, c.text);
      continue;
    }

    // The text up to a character boundary, and the ellipsis.
    const std::string ellipsis = kTruncationEllipsis;
    ASSERT_GT(op.text.size(), ellipsis.size());
    ASSERT_EQ(op.text.substr(op.text.size() - ellipsis.size()), ellipsis) << op.text;
    const std::string kept = op.text.substr(0, op.text.size() - ellipsis.size());
    ASSERT_EQ(c.text.compare(0, kept.size(), kept), 0) << op.text;
    EXPECT_NE(kept.back(), ' ') << op.text;
    EXPECT_NE(static_cast<unsigned char>(c.text[kept.size()]) & 0xC0, 0x80) << op.text;

    const size_t next = c.text.find_first_not_of(' ', kept.size());
    const bool paragraphGoesOn = next != std::string::npos && c.text[next] != '\n';
    // The ellipsis stands for the rest: the only thing drawn of it, at the end of the last line
    // (the right of English, the left of Arabic), which the kept text fills up to a letter.
    const auto rest = label.textRangeRects(kept.size(), c.text.size() - kept.size());
    ASSERT_EQ(rest.size(), 1u);
    const Rect mark = rest.front();
    EXPECT_NEAR(mark.maxY(), label.drawnTextRect().maxY(), 1);
    size_t lastKept = kept.size() - 1;
    while (lastKept > 0 && (static_cast<unsigned char>(kept[lastKept]) & 0xC0) == 0x80)
      --lastKept;
    const auto before = label.textRangeRects(lastKept, kept.size() - lastKept);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_NEAR(before.front().maxY(), mark.maxY(), 1);
    if (c.rightToLeft) {
      EXPECT_GE(before.front().minX(), mark.maxX() - 0.5);
      EXPECT_GE(mark.minX(), -0.5);
      if (paragraphGoesOn) {
        EXPECT_LT(mark.minX(), font.pointSize());
      }
    } else {
      EXPECT_LE(before.front().maxX(), mark.minX() + 0.5);
      EXPECT_LE(mark.maxX(), c.width + 0.5);
      if (paragraphGoesOn) {
        EXPECT_GT(mark.maxX(), c.width - font.pointSize());
      }
    }
    EXPECT_EQ(label.characterIndexAt(Point{mark.midX(), mark.midY()}), kept.size());
  }
}

// A label without width (a collapsed button's title) draws nothing, not even an ellipsis.
TEST(UiLabelTruncationTest, ALabelWithoutWidthDrawsNothing) {
  for (const int lines : {1, 2, 0})
    for (const double height : {1.0, 20.0}) {
      SCOPED_TRACE(std::to_string(lines) + " lines, " + std::to_string(height) + " pt high");
      Label label;
      label.setFont(FontRegistry::shared().systemFont(15));
      label.setNumberOfLines(lines);
      label.setText("Symptoms (1)");
      label.setFrame(Rect(0, 0, 0, height));
      RecordingContext ctx({10, 20});
      label.draw(ctx, label.bounds());
      EXPECT_TRUE(ctx.operations(OperationKind::drawText).empty());
    }
}

}  // namespace
