/*
 * Measures label text, fills labels from HTML and styles choice boxes. Fitting is found by
 * measuring ever longer prefixes at the frame's width, with cuts made only at UTF-8 character
 * boundaries. HTML is first read into an attributed string, then given the label's look, and its
 * links are collected as byte ranges before they are removed. Label and button choice boxes take
 * font and colour from the same two functions, so a change there alters both.
 */
#include "ui/LabelTextHelpers.h"

#include <limits>

#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/HtmlReader.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace labeltext {

// The unlimited height lets the text wrap at the width without being cut, so the result can be
// compared with a frame's height.
double measuredHeight(const std::string& text, const platform::graphics::Font& font, double width) {
  platform::graphics::AttributedString measured(text, platform::graphics::TextAttributes(font));
  return measured.boundingSize({width, std::numeric_limits<double>::infinity()}).height;
}

// UTF-8 continuation bytes have the top bits 10, so the loop skips them to reach the next lead
// byte: from 0 in a text starting with the two bytes C3 A9 it returns 2. At the last character it
// returns the text's size.
size_t nextCharacter(const std::string& text, size_t at) {
  ++at;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
    ++at;
  return at;
}

bool isWhiteSpaceAt(const std::string& text, size_t at) {
  unsigned char c = static_cast<unsigned char>(text[at]);
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
    return true;
  // Besides the ASCII characters above, this accepts the no-break space, the next-line character
  // and the line and paragraph separators, which take two or three bytes in UTF-8. The offset must
  // lie inside the text.
  std::string_view rest = std::string_view(text).substr(at);
  return rest.substr(0, 2) == "\xC2\xA0" || rest.substr(0, 2) == "\xC2\x85" ||
         rest.substr(0, 3) == "\xE2\x80\xA8" || rest.substr(0, 3) == "\xE2\x80\xA9";
}

// The offset of the next white-space or line-break character after `from`, or npos.
size_t nextWhiteSpace(const std::string& text, size_t from) {
  for (size_t at = nextCharacter(text, from); at < text.size(); at = nextCharacter(text, at))
    if (isWhiteSpaceAt(text, at))
      return at;
  return std::string::npos;
}

// A typed value's look, or a placeholder's.
platform::graphics::Font choiceFont(bool chosen) {
  return fontNamed(chosen ? "Lato-Regular" : "Lato-Light", 15);
}
platform::graphics::Color choiceColor(bool chosen) {
  return colorFromHexString(chosen ? "#0A1F44" : "#53627C", 1);
}

}  // namespace labeltext

void setLocalizedTextAlignment(platform::ui::Label& label, platform::ui::TextAlignment alignment) {
  using platform::ui::TextAlignment;
  if (themedviews::appearanceIsRightToLeft())
    alignment = alignment == TextAlignment::left ? TextAlignment::right : TextAlignment::left;
  label.setTextAlignment(alignment);
}

bool exceedsThreeLines(const platform::ui::Label& label) {
  if (!label.hasAttributedText())
    return false;
  return label.attributedText().lineCount(label.bounds().size.width) > 3;
}

size_t visibleTextLength(const platform::ui::Label& label) {
  const std::string& text = label.text();
  const platform::graphics::Font& font = label.font();
  const platform::graphics::Rect frame = label.frame();
  if (labeltext::measuredHeight(text, font, frame.size.width) <= frame.size.height)
    return text.size();
  bool byCharacter = label.lineBreakMode() == platform::ui::LineBreakMode::byWordWrapping;
  size_t fitting = 0;
  // Each round tries the next longer prefix and keeps it if it fits. In "one two three" the word
  // steps are 3 and 7, each leaving out the white space it stops at. If 3 fits and 7 does not, the
  // answer is 3; if even the first step is too tall, it is 0.
  while (true) {
    size_t candidate = byCharacter ? labeltext::nextCharacter(text, fitting)
                                   : labeltext::nextWhiteSpace(text, fitting);
    // The whole text has already been found too tall, so reaching its end needs no further
    // measurement.
    if (candidate == std::string::npos || candidate >= text.size())
      break;
    if (labeltext::measuredHeight(text.substr(0, candidate), font, frame.size.width) >
        frame.size.height)
      break;
    fitting = candidate;
  }
  return fitting;
}

std::optional<VelmoAttributedHtmlLink> setHTMLText(platform::ui::Label& label,
                                                   const std::string& text) {
  auto read = platform::ui::attributedStringFromHTML(text);
  if (!read) {
    platform::Log::write(
        platform::LogLevel::Error, "[App]",
        "Error creating attributed string from HTML: " + read.error().description());
    label.setText(text);
    return std::nullopt;
  }
  platform::graphics::AttributedString shown = *read;
  const platform::graphics::Font font = label.font();
  const platform::graphics::Color color = label.textColor();
  shown.modifyAttributes(0, shown.length(), [&](platform::graphics::TextAttributes& a) {
    a.font = font;
    a.foregroundColor = color;
  });
  // Runs in a row with the same address make one link.
  std::optional<VelmoAttributedHtmlLink> answer;
  struct Span {
    size_t location;
    size_t length;
    std::string url;
  };
  // Styling inside a link can split it into several runs. With the runs "See ", "our " and
  // "terms", the last two sharing an address, the result is one span at 4 with length 9.
  // Collecting spans first also keeps the string unchanged while its runs are walked.
  std::vector<Span> spans;
  size_t at = 0;
  for (const auto& run : shown.runs()) {
    if (run.attributes.link) {
      if (!spans.empty() && spans.back().location + spans.back().length == at &&
          spans.back().url == *run.attributes.link)
        spans.back().length += run.text.size();
      else
        spans.push_back({at, run.text.size(), *run.attributes.link});
    }
    at += run.text.size();
  }
  const std::string plain = shown.string();
  for (const Span& span : spans) {
    // Each span overwrites the answer, so the last one wins, yet the link attribute is removed
    // from every span.
    answer = VelmoAttributedHtmlLink{
        plain.substr(span.location, span.length), span.url, {span.location, span.length}};
    shown.modifyAttributes(span.location, span.length,
                           [](platform::graphics::TextAttributes& a) { a.link.reset(); });
  }
  label.setAttributedText(shown);
  return answer;
}

void showChoiceOrPrompt(platform::ui::Label& label, const std::string& choice) {
  const bool chosen = !choice.empty();
  label.setText(chosen ? choice : localized("def_select"));
  label.setFont(labeltext::choiceFont(chosen));
  label.setTextColor(labeltext::choiceColor(chosen));
}

void showChoiceOrPrompt(platform::ui::Button& button,
                        const std::string& choice,
                        const std::string& prompt) {
  const bool chosen = !choice.empty();
  button.setTitle(chosen ? choice : prompt, platform::ui::ControlState::normal);
  button.setTitleColor(labeltext::choiceColor(chosen), platform::ui::ControlState::normal);
  // The font belongs to the title's label rather than to a control state, so it is set only when
  // that label exists.
  if (auto title = button.titleLabel())
    title->setFont(labeltext::choiceFont(chosen));
}

}  // namespace vantaline
