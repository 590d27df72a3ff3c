/*
 * Checks the builders that turn marked or placeholder text into styled strings, and the hit test
 * that tells whether a tap fell on a marked part. The builder tests make a string, look up the run
 * at a known byte offset and compare its font, colour or attachment. The tap tests go further: a
 * label with a recognizer is put on a screen and settled, a point is worked out from the text
 * layout, and the answer the tap recorded is compared. Offsets are bytes in the text after its
 * markers are gone, so range, run and character lookups share them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"

namespace apptest::textbuilderstest {
namespace {

using namespace vantaline;
using platform::graphics::AttributedString;
using platform::graphics::Color;
using platform::graphics::Rect;
using platform::graphics::Size;
using platform::graphics::TextAttributes;
using platform::ui::TextRange;

// The run holding the byte at `offset`.
const AttributedString::Run& builderRunAt(const AttributedString& text, size_t offset) {
  // `at` is the offset where the current run starts. With runs "Read the ", "terms" and " now",
  // offset 9 is not below 9, so the first run is passed and 9 < 9 + 5 picks "terms".
  size_t at = 0;
  for (const auto& run : text.runs()) {
    if (offset < at + run.text.size())
      return run;
    at += run.text.size();
  }
  // An offset at or past the end gets the last run, so a wrong offset in a test shows up as a
  // wrong run and not as an error. The text must have at least one run.
  return text.runs().back();
}

// Held as a string because the expected texts are joined from it and its size() in bytes is needed
// to step over an attachment when computing offsets.
const std::string kAttachment(AttributedString::attachmentCharacter);

class AttributedTextBuildersTest : public ::testing::Test {
 protected:
  // Reset on both sides of a test, so that it neither starts from platform state set earlier nor
  // hands on its own; the localization override below, for one, is not removed in the test body.
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }
};

TEST_F(AttributedTextBuildersTest, TheMarkedPartIsFoundInTheTextWithoutMarkers) {
  struct Case {
    const char* text;
    const char* start;
    const char* end;
    // Where the part starts once the start marker is dropped: in "Read the [terms] now" the
    // bracket is byte 9, so the part itself begins at 9 in the clean text. An absent, unclosed,
    // empty or reversed pair gives textNotFound with length 0.
    size_t location;
    size_t length;
  };
  const Case cases[] = {
      {"Read the [terms] now", "[", "]", 9, 5},
      {"Tap [ here ] to reset", "[ ", " ]", 4, 4},
      {"[All] of it", "[", "]", 0, 3},
      {"No markers here", "[", "]", textNotFound, 0},
      {"Only [start", "[", "]", textNotFound, 0},
      {"Empty [] part", "[", "]", textNotFound, 0},
      {"Backwards ] and [", "[", "]", textNotFound, 0},
      // Arabic: ranges are byte offsets in the clean text.
      {"\xD8\xA7\xD9\x82\xD8\xB1\xD8\xA3 [\xD8\xA7\xD9\x84\xD8\xB4\xD8\xB1\xD9\x88\xD8\xB7]", "[",
       "]", 9, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The markers can be longer than one byte. With "[ " and " ]" the inner spaces belong to the
    // markers, so " here " yields 4 and 4 for "here" alone.
    TextRange range = markedTextRange(c.text, c.start, c.end);
    EXPECT_EQ(range.location, c.location);
    EXPECT_EQ(range.length, c.length);
  }
}

TEST_F(AttributedTextBuildersTest, TheLinkBuilderUnderlinesAndColoursOnlyTheMarkedPart) {
  Color blue = colorFromHexString("#0168B5", 1);
  AttributedString link = linkAttributedString("Read the [terms] now", "[", "]", blue, 15);
  EXPECT_EQ(link.string(), "Read the terms now");
  const auto& part = builderRunAt(link, 9);
  // Comparing the whole run text, not just its style, proves that the styling starts and stops
  // exactly at the borders of the part.
  EXPECT_EQ(part.text, "terms");
  EXPECT_TRUE(part.attributes.underline);
  EXPECT_EQ(part.attributes.foregroundColor, blue);
  EXPECT_EQ(part.attributes.font, fontNamed("Lato-Regular", 15));
  EXPECT_FALSE(builderRunAt(link, 0).attributes.underline);
  // Outside the part the colour is left unset rather than set to a default, while the font covers
  // the whole string.
  EXPECT_FALSE(builderRunAt(link, 0).attributes.foregroundColor);
  EXPECT_EQ(builderRunAt(link, 0).attributes.font, fontNamed("Lato-Regular", 15));
  // Without a colour the part keeps the label's.
  EXPECT_FALSE(builderRunAt(linkAttributedString("a [b]", "[", "]", std::nullopt, 15), 2)
                   .attributes.foregroundColor);
  // A text without its markers (or with an empty part) is shown plain, nothing styled.
  for (const char* text : {"No markers", "Empty [] part"}) {
    AttributedString plain = linkAttributedString(text, "[", "]", blue, 15);
    // A single run means that no range was split off, so neither the underline nor the colour can
    // have been applied to some piece of the text.
    EXPECT_EQ(plain.runs().size(), 1u) << text;
    EXPECT_FALSE(plain.runs()[0].attributes.underline) << text;
  }
}

TEST_F(AttributedTextBuildersTest, TheBoldBuilderStylesEveryMarkedPart) {
  AttributedString bold =
      boldAttributedString("Take [two] readings, [two] minutes apart, at [ rest ]", "[", "]", 14);
  // The markers here carry no spaces, so those inside "[ rest ]" stay in the text: two spaces
  // follow "at", and the bold run is " rest " with both of its own, starting at byte 41.
  EXPECT_EQ(bold.string(), "Take two readings, two minutes apart, at  rest ");
  Color dark = colorFromHexString("#0A1F44", 1);
  // Byte 5 is the first "two", after "Take ". The second one starts at byte 19 and is expected to
  // stay without a font.
  const auto& first = builderRunAt(bold, 5);
  EXPECT_EQ(first.text, "two");
  EXPECT_EQ(first.attributes.font, fontNamed("Lato-Bold", 14));
  EXPECT_EQ(first.attributes.foregroundColor, dark);
  // Two parts with the same text both style the first occurrence.
  EXPECT_FALSE(builderRunAt(bold, 19).attributes.font);
  EXPECT_EQ(builderRunAt(bold, 41).text, " rest ");
  EXPECT_FALSE(builderRunAt(bold, 0).attributes.font);
  // A nested or empty part styles nothing and leaves the text whole.
  AttributedString odd = boldAttributedString("a [] b [c [d] e", "[", "]", 14);
  // The markers are removed even where no part is styled: the empty pair leaves two spaces after
  // "a", and the nested brackets vanish around "c" and "d".
  EXPECT_EQ(odd.string(), "a  b c d e");
  for (const auto& run : odd.runs())
    EXPECT_FALSE(run.attributes.font) << run.text;
}

TEST_F(AttributedTextBuildersTest, TheTwoLineBuilderPutsTheRestOnItsOwnLineInTheSecondFont) {
  auto first = fontNamed("Lato-Bold", 20);
  auto second = fontNamed("Lato-Regular", 12);
  AttributedString title = twoLineAttributedString("Blood Pressure", "\n", first, second);
  EXPECT_EQ(title.string(), "Blood\nPressure");
  EXPECT_EQ(builderRunAt(title, 0).attributes.font, first);
  EXPECT_EQ(builderRunAt(title, 0).attributes.foregroundColor, colorFromHexString("#0A1F44", 1));
  // "Blood" takes bytes 0 to 4 and the line break byte 5, so the second line starts at 6.
  EXPECT_EQ(builderRunAt(title, 6).attributes.font, second);
  EXPECT_EQ(builderRunAt(title, 6).text, "Pressure");
  // With no limit on the width nothing can wrap, so the count of 2 comes from the inserted line
  // break alone.
  EXPECT_EQ(title.lineCount(std::numeric_limits<double>::infinity()), 2);
  // The rest is found ignoring case; several words stay together.
  AttributedString three = twoLineAttributedString("body FAT rate", "\n", first, second);
  EXPECT_EQ(three.string(), "body\nFAT rate");
  EXPECT_EQ(builderRunAt(three, 5).text, "FAT rate");
  EXPECT_EQ(builderRunAt(three, 5).attributes.font, second);
}

TEST_F(AttributedTextBuildersTest, TheImageBuilderReplacesOrFollowsMatchesWithSizedImages) {
  // The shipped "AfibTextIcon" is 40 x 20 points, "SyncIcon" 24 x 24.
  // Without the shipped images (a resource folder that lacks them) the test fails, not crashes.
  for (const char* name : {"AfibTextIcon", "SyncIcon"})
    ASSERT_TRUE(platform::ui::imageNamed(name)) << name << " is not among the resources";
  // The cap checked below only means something if the image is wider than 30, so its real width is
  // pinned first.
  ASSERT_EQ(platform::ui::imageNamed("AfibTextIcon")->size().width, 40);
  AttributedString replaced =
      imageAttributedString("A PLACEHOLDER_AFIB_ICON_TEXT was found, PLACEHOLDER_AFIB_ICON_TEXT.",
                            {"PLACEHOLDER_AFIB_ICON_TEXT"}, {"AfibTextIcon"}, true, 0, {}, true);
  EXPECT_EQ(replaced.string(), "A " + kAttachment + " was found, " + kAttachment + ".");
  const auto& attachment = builderRunAt(replaced, 2).attributes.attachment;
  ASSERT_TRUE(attachment);
  // 40 points wide with the image's size: capped at 30; 20 tall, it sits 3 points below the
  // baseline like other short images, not hung 10 points below the line like a 30-point icon.
  EXPECT_EQ(attachment->bounds, Rect(0, -3, 30, 20));
  // The second match is found by adding up bytes: 2 for "A ", one attachment, then 12 for " was
  // found, ".
  EXPECT_TRUE(builderRunAt(replaced, 2 + kAttachment.size() + 12).attributes.attachment);

  // The fourth argument chooses between putting the image in place of the match (true) and after
  // it (false). The size passed here overrides the image's own 24 x 24.
  AttributedString following = imageAttributedString("Press Sync, then Sync", {"Sync"},
                                                     {"SyncIcon"}, false, 0, {18, 18.9}, false);
  // Each match is followed by its image; the space goes before the last match's image.
  EXPECT_EQ(following.string(), "Press Sync" + kAttachment + ", then Sync " + kAttachment);
  const auto& sync = builderRunAt(following, 10).attributes.attachment;
  ASSERT_TRUE(sync);
  // The height of 18.9 comes out as 18: the fraction is dropped, not rounded up.
  EXPECT_EQ(sync->bounds, Rect(0, -3, 18, 18));

  AttributedString offset = imageAttributedString("x", {"x"}, {"SyncIcon"}, true, -5, {}, true);
  const auto& offsetImage = builderRunAt(offset, 0).attributes.attachment;
  ASSERT_TRUE(offsetImage);
  // A nonzero offset is used as the vertical origin as it stands, where 0 let the builder pick -3
  // above. At 24 points the image is under the 30-point cap and keeps its size.
  EXPECT_EQ(offsetImage->bounds, Rect(0, -5, 24, 24));
  AttributedString afib = imageAttributedString("x", {"x"}, {"AfibText"}, true, 0, {}, true);
  const auto& afibImage = builderRunAt(afib, 0).attributes.attachment;
  ASSERT_TRUE(afibImage);
  // The cap of 30 does not hold for "AfibText", which is laid out 60 points wide, yet it sits 3
  // points below the baseline like the short images.
  EXPECT_EQ(afibImage->bounds.size.width, 60);
  EXPECT_EQ(afibImage->bounds.origin.y, -3);
  AttributedString missing = imageAttributedString("x", {"x"}, {"NoSuchImage"}, true, 0, {}, true);
  const auto& missingImage = builderRunAt(missing, 0).attributes.attachment;
  ASSERT_TRUE(missingImage);
  // An unknown image name still yields an attachment, with a 30 x 30 box and no image in it, so
  // callers cannot take the presence of an attachment as proof that a picture was loaded.
  EXPECT_EQ(missingImage->bounds, Rect(0, -10, 30, 30));
  EXPECT_FALSE(missingImage->image);
  // A pattern that does not occur leaves the text as it is: no space indents its first line,
  // alone or beside a pattern that does occur.
  EXPECT_EQ(imageAttributedString("abc", {"zz"}, {"SyncIcon"}, false, 0, {}, true).string(), "abc");
  // Of the three patterns only "Transfer" occurs, so the result has one image. The space before
  // the image is the inserted one, and the space after it was already in the text.
  EXPECT_EQ(imageAttributedString("Transfer every reading", {"Bluetooth", "Transfer", "Clock"},
                                  {"BluetoothIcon", "TransferIcon", "ClockIcon"}, false, 0,
                                  {14, 14}, false)
                .string(),
            "Transfer " + kAttachment + " every reading");
  EXPECT_EQ(imageAttributedString("abc", {}, {}, false, 0, {}, true).string(), "abc");
}

TEST_F(AttributedTextBuildersTest, APatternThatDoesNotCompileEndsTheApp) {
  // The statement runs in a child process, so the test run itself survives. The second argument is
  // a regular expression matched against that process's error output, hence the escaped plus.
  // Patterns given to this builder must therefore be valid, unlike those of iconAttributedString,
  // which is expected to hand back the text for "(b".
  EXPECT_DEATH(imageAttributedString("x", {"(unclosed"}, {"SyncIcon"}, true, 0, {}, true),
               "String\\+Extensions");
}

TEST_F(AttributedTextBuildersTest, PlaceholdersBecomeTheBluetoothLogoOrAnIcon) {
  // Fixes the one string the logo needs and lets any other key fall back to its given value or to
  // the key itself, so the label check does not depend on the shipped translations.
  platform::Bundle::setLocalizationOverride([](const platform::Bundle&, const std::string& key,
                                               const std::optional<std::string>& value,
                                               const std::optional<std::string>&) {
    return key == "def_connection" ? std::string("Connection") : value.value_or(key);
  });
  AttributedString logo = bluetoothLogoAttributedString(
      "Turn on PLACEHOLDER_BLUETOOTH, then PLACEHOLDER_BLUETOOTH again", "PLACEHOLDER_BLUETOOTH");
  EXPECT_EQ(logo.string(), "Turn on " + kAttachment + ", then " + kAttachment + " again");
  const auto& first = builderRunAt(logo, 8).attributes.attachment;
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->image);
  EXPECT_EQ(first->bounds, Rect(0, -10, 30, 30));
  // The logo stands in for a word, so it carries a localized label; the plain icon further down
  // has an empty one.
  EXPECT_EQ(first->accessibilityLabel, "Connection");

  AttributedString clock =
      iconAttributedString("Set the PLACEHOLDER_CLOCK first", "PLACEHOLDER_CLOCK", "ClockIcon");
  const auto& icon = builderRunAt(clock, 8).attributes.attachment;
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->bounds, Rect(0, -3.5, 14, 14));
  EXPECT_EQ(icon->accessibilityLabel, "");
  // A placeholder that is no pattern leaves the text as it is.
  EXPECT_EQ(iconAttributedString("a (b", "(b", "ClockIcon").string(), "a (b");
}

TEST_F(AttributedTextBuildersTest, HtmlAppendingAndMeasuring) {
  Color grey = colorFromHexString("#4A4A4A", 1);
  auto html = htmlAttributedString("<p>Hello <b>you</b></p>", grey);
  ASSERT_TRUE(html);
  EXPECT_EQ(html->string(), "Hello you");
  // The bold tag may split the text into several runs, so the colour is checked on each of them
  // and not just on the first.
  for (const auto& run : html->runs())
    EXPECT_EQ(run.attributes.foregroundColor, grey);
  // The byte 0xFF never occurs in UTF-8, so the text cannot be decoded and the builder returns no
  // string at all instead of a damaged one.
  EXPECT_FALSE(htmlAttributedString("bad \xFF text", grey));

  AttributedString both = attributedString("--", " mmHg", grey);
  EXPECT_EQ(both.string(), "-- mmHg");
  for (const auto& run : both.runs()) {
    EXPECT_EQ(run.attributes.font, WQFonts::latoRegular15());
    EXPECT_EQ(run.attributes.foregroundColor, grey);
  }

  auto font = fontNamed("Lato-Regular", 15);
  double oneLine = height("Short", 300, font);
  EXPECT_EQ(oneLine, std::ceil(font.lineHeight()));
  // Text measured at 80 points has to come out taller than two lines, so the width given really
  // makes it wrap.
  EXPECT_GT(height("A longer sentence that has to wrap onto more lines", 80, font), 2 * oneLine);
  double wide = width("Short", 20, font);
  // The 20 does not narrow the result: it equals the text's own width, rounded up to a whole
  // point.
  EXPECT_EQ(wide, std::ceil(AttributedString("Short", TextAttributes(font)).size().width));
}

// A screen with one centred label of several lines that records its tap tests.
class TapScreen : public platform::ui::ViewController {
 public:
  std::shared_ptr<platform::ui::Label> label;
  // The marked part as bytes of the label's text. It is a copy taken when the screen is built, and
  // does not follow later changes of the label.
  TextRange range;
  // One entry per recognized tap, oldest first, so back() is the answer to the latest tap.
  std::vector<bool> answers;
};

// Builds the label with its recognizer but does not add it to the view: the caller shows the
// screen, adds the label and settles the harness before it measures or taps.
std::shared_ptr<TapScreen> tapScreen(const std::string& marked) {
  auto screen = std::make_shared<TapScreen>();
  screen->label = std::make_shared<platform::ui::Label>(Rect(20, 120, 320, 80));
  screen->label->setUserInteractionEnabled(true);
  screen->label->setNumberOfLines(0);
  screen->label->setTextAlignment(platform::graphics::TextAlignment::center);
  AttributedString text = linkAttributedString(marked, "[", "]", std::nullopt, 17);
  // The alignment is set both on the label and in the text's paragraph style, because the point
  // computation lays out the attributed text itself and has to arrive at the same lines as the
  // label.
  text.setParagraphStyle({platform::graphics::TextAlignment::center});
  screen->label->setAttributedText(text);
  // Found with the same string and markers as the link above, so the range fits the text the label
  // shows.
  screen->range = markedTextRange(marked, "[", "]");
  // The screen holds the label and the label keeps the recognizer alive, so a strong pointer in
  // the handler would close a ring and none of them would be freed.
  std::weak_ptr<TapScreen> weak = screen;
  auto tap = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer& gesture) {
        if (auto s = weak.lock())
          s->answers.push_back(tapInLabelTextRange(
              static_cast<platform::ui::TapGestureRecognizer&>(gesture), *s->label, s->range));
      });
  screen->label->addGestureRecognizer(tap);
  return screen;
}

// Where the label draws the character at the offset (its box's centre, the text centred in the
// label's height as the label draws it).
platform::graphics::Point labelPointOfCharacter(const platform::ui::Label& label, size_t index) {
  AttributedString text = label.attributedText();
  Size box = label.bounds().size;
  auto rect = text.characterRect(index, box);
  EXPECT_TRUE(rect) << index;
  // characterRect measures from the top of the text, so half of the spare height is added. In a
  // box 80 high, text 24 high would start at (80 - 24) / 2 = 28.
  double top = (box.height - text.usedRect(box).size.height) / 2;
  return {rect->midX(), top + rect->midY()};
}

TEST_F(AttributedTextBuildersTest, ATapCountsOnTheMarkedPartOnlyInLatinAndArabicText) {
  struct Case {
    const char* name;
    std::string marked;
  };
  const Case cases[] = {
      {"latin", "Read the [terms] now"},
      {"arabic",
       "\xD8\xA7\xD9\x82\xD8\xB1\xD8\xA3 [\xD8\xA7\xD9\x84\xD8\xB4\xD8\xB1\xD9\x88\xD8\xB7]"
       " \xD8\xA7\xD9\x84\xD8\xA2\xD9\x86"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ui::AppHarness harness;
    auto screen = tapScreen(c.marked);
    harness.show(screen);
    screen->view()->addSubview(screen->label);
    // Layout has to be finished before the points are computed, since they depend on the label's
    // bounds.
    harness.settle();
    const auto& label = *screen->label;
    size_t first = screen->range.location;
    size_t after = first + screen->range.length;
    size_t last = after - 2;  // both scripts end the part on a two-byte letter
    // Latin letters take one byte: the part covers 9 to 13, so its last letter is at 14 - 1. The
    // Arabic part covers 9 to 20 and its last letter starts at 21 - 2 = 19.
    if (std::string(c.name) == "latin")
      last = after - 1;
    for (auto [index, expected] :
         {std::pair<size_t, bool>{first, true}, {last, true}, {after, false}, {0, false}}) {
      SCOPED_TRACE(index);
      auto point = labelPointOfCharacter(label, index);
      // The label draws that character there, and the tap test agrees.
      EXPECT_EQ(label.characterIndexAt(point), index);
      ASSERT_TRUE(harness.tapAt(screen->label, point));
      // Guards the back() below, which needs at least one recorded answer.
      ASSERT_FALSE(screen->answers.empty());
      EXPECT_EQ(screen->answers.back(), expected);
    }
    // Off the text: no character, no tap on the part.
    ASSERT_TRUE(harness.tapAt(screen->label, {2, 2}));
    EXPECT_FALSE(screen->answers.back());
  }
}

// A one-line link in a label wider than its text: a tap on the link's first letter, where the
// label draws it, answers in a left-aligned label as in a centred one, and the letter just after
// the link does not; a label without attributed text never answers.
TEST_F(AttributedTextBuildersTest, ATapFindsTheLinkWhereALeftOrCentredLabelDrawsIt) {
  using platform::graphics::TextAlignment;
  for (auto alignment : {TextAlignment::left, TextAlignment::center}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    platform::ui::AppHarness harness;
    auto screen = tapScreen("[Learn more] here");
    screen->label->setFont(fontNamed("Lato-Regular", 17));
    screen->label->setNumberOfLines(1);
    screen->label->setTextAlignment(alignment);
    // tapScreen has centred both label and text, so both must be changed to test the left-aligned
    // case; the text is read, given the new style and set again.
    AttributedString text = screen->label->attributedText();
    text.setParagraphStyle({alignment});
    screen->label->setAttributedText(text);
    harness.show(screen);
    screen->view()->addSubview(screen->label);
    harness.settle();
    const auto& label = *screen->label;
    const size_t first = screen->range.location;
    const size_t after = first + screen->range.length;
    // The link "Learn more" covers bytes 0 to 9. Byte 10 is the space, so after + 1 is the "h" of
    // "here", a visible letter outside the link.
    for (auto [index, expected] : {std::pair<size_t, bool>{first, true}, {after + 1, false}}) {
      SCOPED_TRACE(index);
      const Size box = label.bounds().size;
      const auto used = label.attributedText().usedRect(box);
      auto rect = label.attributedText().characterRect(index, box);
      ASSERT_TRUE(rect);
      const platform::graphics::Point point{rect->midX(),
                                            (box.height - used.size.height) / 2 + rect->midY()};
      EXPECT_EQ(label.characterIndexAt(point), index) << "the label draws it there";
      ASSERT_TRUE(harness.tapAt(screen->label, point));
      ASSERT_FALSE(screen->answers.empty());
      EXPECT_EQ(screen->answers.back(), expected);
    }
  }
  platform::ui::AppHarness harness;
  auto screen = tapScreen("[Learn more] here");
  // The recorded range still says 0 and 10 from the marked text, so the answer has to turn false
  // because the label no longer has attributed text.
  screen->label->setText("Learn more here");
  harness.show(screen);
  screen->view()->addSubview(screen->label);
  harness.settle();
  ASSERT_TRUE(harness.tapAt(screen->label, {10, 40}));
  ASSERT_FALSE(screen->answers.empty());
  EXPECT_FALSE(screen->answers.back());
}

}  // namespace
}  // namespace apptest::textbuilderstest
