// Label text helpers: a text alignment that follows the app's reading direction, two measurements
// for texts that may not fit (more than three lines; how much of the text fits the frame), and a
// short HTML text with one tappable link, and a choice box's value or its prompt. Ranges
// and lengths are UTF-8 byte offsets at character boundaries, the label's own. Main thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/ui/UiTypes.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

// The link of a label's HTML text: its text as shown, its address, and where the text lies in the
// label's text.
struct VelmoAttributedHtmlLink {
  std::string linkText;
  std::string linkUrl;
  platform::ui::TextRange linkRange;
  friend bool operator==(const VelmoAttributedHtmlLink&, const VelmoAttributedHtmlLink&) = default;
};

// Sets the alignment; when new views are forced right-to-left (the app language is Arabic), left
// becomes right and any other alignment left.
void setLocalizedTextAlignment(platform::ui::Label& label, platform::ui::TextAlignment alignment);
// Whether the label's attributed text needs more than three lines at the label's width; false
// for a label without attributed text.
bool exceedsThreeLines(const platform::ui::Label& label);
// How much of the label's text, in bytes, fits in its frame in its font: the whole text when it
// fits; otherwise the longest prefix that fits, grown one character at a time in word-wrapping
// mode and one word at a time (up to the next white space) in the other modes. 0 without text.
size_t visibleTextLength(const platform::ui::Label& label);
// Shows the HTML text in the label's font and colour; the last link becomes the answer and loses
// its link (the label neither styles nor opens it; the screen tests taps on linkRange). A text
// that does not read as HTML is shown as it is, with no link.
std::optional<VelmoAttributedHtmlLink> setHTMLText(platform::ui::Label& label,
                                                   const std::string& text);
// The value of a box the user picks from a list: the choice as shown, in the style of a typed value
// (Lato-Regular 15, #0A1F44), or, while the choice is empty, the "Select" prompt in the style of a
// field's placeholder (Lato-Light 15, #53627C), so that a filled box never reads as an empty one.
void showChoiceOrPrompt(platform::ui::Label& label, const std::string& choice);
// The same for a box that is a button opening a wheel: its title is the choice in the style of a
// typed value or, while the choice is empty, the box's own prompt (a unit word, "Year") in the
// style of a field's placeholder.
void showChoiceOrPrompt(platform::ui::Button& button,
                        const std::string& choice,
                        const std::string& prompt);

}  // namespace vantaline
