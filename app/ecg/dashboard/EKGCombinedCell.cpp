#include "ecg/dashboard/EKGCombinedCell.h"

#include <algorithm>

#include "platform/ui/Screen.h"

namespace vantaline {

double EKGCombinedCell::stripHeight() {
  auto& screen = platform::ui::Screen::main();
  const bool pad = screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
  return std::max(screen.bounds().size.height / 7, pad ? 200.0 : 113.0);
}

double EKGCombinedCell::cardHeight(bool showsTrace) {
  return kTraceTop + (showsTrace ? kTraceHeadingHeight + stripHeight() : 0) + kButtonsRowHeight;
}

}  // namespace vantaline
