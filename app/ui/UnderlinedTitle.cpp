#include "ui/UnderlinedTitle.h"

#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace vantaline {

void setUnderlinedTitle(platform::ui::Button& button, const std::string& title) {
  platform::graphics::TextAttributes attributes(
      button.titleLabel()->font(), button.titleColorForState(platform::ui::ControlState::normal));
  attributes.withUnderline();
  button.setAttributedTitle(platform::graphics::AttributedString(title, attributes));
}

}  // namespace vantaline
