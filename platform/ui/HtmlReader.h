// HtmlReader: a short HTML text (UTF-8) read into an AttributedString, as the platform's HTML
// import gives it to labels and text views. It understands:
//  - white space collapsed to single spaces (none at the start of a line); "&nbsp;" keeps its
//    space;
//  - p (paragraphs separated by one line break), br (a line break), b and strong (bold), i and em
//    (italic), u (underline), a with href (a link over its text, not styled in a label's text);
//  - the style attribute of any element and style rules for "body" and "#id" selectors in style
//    elements, with font-family (a list; a family is found as its PostScript faces such as
//    "Lato-Bold"), font-size (px and pt both count as points; em and % scale the size around them)
//    font-weight (bold, bolder or 600 and above are bold) and color ("#rgb", "#rrggbb",
//    "rgb(r, g, b)" or a basic name such as "white"; the font element's color attribute too);
//  - named (HTML's Latin-1 names and a few typographic ones) and numeric character references;
//    an unknown name stays as written.
// A page read for a web view (pageFromHTML) draws its links as a browser does, underlined in the
// browser's blue unless the page's styles give them a colour of their own, and carries the body's
// margin: "margin" (one to four lengths) and "margin-top", "-right", "-bottom" and "-left" of the
// body's style rules and style attribute, the browser's own margin for a side they leave.
// Other elements keep their text; head, title, style and script show nothing. The text starts in
// the system font at 12 points, black. Text that is not valid UTF-8 is refused with an error of
// "NSCocoaErrorDomain", code 259.
#pragma once

#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

Result<graphics::AttributedString> attributedStringFromHTML(std::string_view html);

struct HtmlPage {
  graphics::AttributedString text;
  // Where the body's content stands inside the page.
  EdgeInsets margin;
};
// `defaultMargin`: the browser's margin on each side the page's styles leave.
Result<HtmlPage> pageFromHTML(std::string_view html, double defaultMargin);

}  // namespace platform::ui
