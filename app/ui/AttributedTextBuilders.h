// Attributed text builders: turn a localised text into a styled one. Marked parts ("[" and "]",
// or "[ " and " ]") become underlined links or bold parts; placeholders become inline images; a
// two-word title becomes two lines in two fonts; HTML becomes attributed text; and the measuring
// and tap test that go with them. Ranges are UTF-8 byte offsets at character boundaries (the
// attributed strings' own), so a range found here is the range the tap test looks for.
// A marked part that is missing or empty styles nothing. Main thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/UiTypes.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

// The location of a range that was not found.
inline constexpr size_t textNotFound = static_cast<size_t>(-1);

// The range of the marked part in the text without its markers: the part between the first start
// marker and the first end marker, with every marker removed from it and from the text, found in
// the clean text; location textNotFound when a marker is missing or the part is empty.
platform::ui::TextRange markedTextRange(const std::string& text,
                                        const std::string& startMarker,
                                        const std::string& endMarker);
// The clean text in "Lato-Regular" at fontSize; the marked part also underlined and, when a link
// colour is given, in that colour.
platform::graphics::AttributedString linkAttributedString(
    const std::string& text,
    const std::string& startMarker,
    const std::string& endMarker,
    const std::optional<platform::graphics::Color>& linkColor,
    double fontSize);
// The clean text with every marked part in "Lato-Bold" at fontSize and "#0A1F44" (a part styles
// its first occurrence in the clean text); the rest carries no attributes.
platform::graphics::AttributedString boldAttributedString(const std::string& text,
                                                          const std::string& startMarker,
                                                          const std::string& endMarker,
                                                          double fontSize);
// The first word, the separator and the rest, in "#0A1F44" and the first font; the rest (found in
// the receiving text, ignoring case) in the second font.
platform::graphics::AttributedString twoLineAttributedString(
    const std::string& text,
    const std::string& separator,
    const platform::graphics::Font& firstFont,
    const platform::graphics::Font& secondFont);
// Each match of patterns[i] replaced by (or, without replacingMatch, followed by) the image named
// imageNames[i]; without replacing, one space goes before the last match's image (nothing when
// the pattern does not occur). Bounds: the image's size capped at 30 (usingImageSize) or the
// given size, y = yOffset or, for 0, -10 for an image 30 wide and 30 tall and -3 for any other
// (narrower, or a wide badge that is less tall); "AfibText" is 60 wide at y -3; a missing image
// gets (0, -10, 30, 30). A pattern that does not compile is a fatal error.
platform::graphics::AttributedString imageAttributedString(
    const std::string& text,
    const std::vector<std::string>& patterns,
    const std::vector<std::string>& imageNames,
    bool replacingMatch,
    int yOffset,
    platform::graphics::Size size,
    bool usingImageSize);
// Each occurrence of the placeholder replaced by the "BluetoothLogo" image at (0, -10, 30, 30),
// read aloud as the text of "def_connection".
platform::graphics::AttributedString bluetoothLogoAttributedString(const std::string& text,
                                                                   const std::string& placeholder);
// The same with the named image at (0, -3.5, 14, 14) and no accessibility label.
platform::graphics::AttributedString iconAttributedString(const std::string& text,
                                                          const std::string& placeholder,
                                                          const std::string& imageName);
// The HTML text read (platform::ui::attributedStringFromHTML) and coloured; nullopt when it does
// not read.
std::optional<platform::graphics::AttributedString> htmlAttributedString(
    const std::string& text,
    const platform::graphics::Color& color);
// The two texts one after the other in "Lato-Regular" 15 and the colour.
platform::graphics::AttributedString attributedString(const std::string& text,
                                                      const std::string& appending,
                                                      const platform::graphics::Color& color);
// The height of the text wrapped at the width, and its width within the height, in the font,
// rounded up.
double height(const std::string& text,
              double constrainedToWidth,
              const platform::graphics::Font& font);
double width(const std::string& text,
             double constrainedToHeight,
             const platform::graphics::Font& font);
// How much taller than `line` the text is, wrapped at the width in the font (0 for an empty
// text, or one that fits the line): what a row that wraps a typed text grows by.
double heightBeyondLine(const std::string& text,
                        double constrainedToWidth,
                        const platform::graphics::Font& font,
                        double line);

// Whether the tap lies on a character of the range in the label's attributed text, laid out as
// the label draws it: in the label's font where the text names none, in the middle of the
// label's height, and across in the middle only when the label centres its text. A tap beside the
// text (past a line's end) is on no character. A label without attributed text is never hit.
bool tapInLabelTextRange(const platform::ui::TapGestureRecognizer& tap,
                         const platform::ui::Label& label,
                         platform::ui::TextRange range);

}  // namespace vantaline
