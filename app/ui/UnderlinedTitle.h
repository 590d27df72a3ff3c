// setUnderlinedTitle: a button's normal-state title as the text in the title label's font and
// the button's normal title colour, with a single underline under its words (not under the
// spaces that pad it). Main thread only.
#pragma once

#include <string>

#include "ui/PlatformUiForward.h"

namespace vantaline {

void setUnderlinedTitle(platform::ui::Button& button, const std::string& title);

}  // namespace vantaline
