/*
 * Builds underlined attributed text: one title form splits the text into runs so that padding
 * stays bare, while the form with a colour underlines everything it is given.
 */
#include "ui/UnderlinedTitle.h"

#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"

namespace vantaline {

void setUnderlinedTitle(platform::ui::Button& button, const std::string& title) {
  platform::graphics::TextAttributes plain(
      button.titleLabel()->font(), button.titleColorForState(platform::ui::ControlState::normal));
  // A copy, so that the padding runs can still use the attributes without the line.
  auto underlined = plain;
  underlined.withUnderline();
  // Spaces that pad the title away from the button's picture stay without the line, so the
  // underline starts and ends with the words.
  const auto first = title.find_first_not_of(' ');
  // An empty or all-space title has no word to underline; going on would call substr with npos as
  // its start, which throws.
  if (first == std::string::npos) {
    button.setAttributedTitle(platform::graphics::AttributedString(title, plain));
    return;
  }
  const auto last = title.find_last_not_of(' ');
  platform::graphics::AttributedString text(title.substr(0, first), plain);
  // For "  Edit " first is 2 and last is 5, so the runs are two spaces, the 4 characters "Edit"
  // and one space.
  text.append(title.substr(first, last + 1 - first), underlined);
  text.append(title.substr(last + 1), plain);
  button.setAttributedTitle(std::move(text));
}

void setUnderlinedTitle(platform::ui::Button& button,
                        const std::string& title,
                        std::string_view colorHex) {
  button.setAttributedTitle(platform::graphics::AttributedString(
      title, platform::graphics::TextAttributes(fontNamed("Lato-Regular", 16),
                                                colorFromHexString(colorHex, 1))
                 .withUnderline()));
}

platform::graphics::TextAttributes linkTextAttributes() {
  return platform::graphics::TextAttributes(fontNamed("Lato-Bold", 13),
                                            colorFromHexString("#0168B5", 1))
      .withUnderline();
}

}  // namespace vantaline
