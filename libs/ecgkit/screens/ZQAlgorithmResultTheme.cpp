#include "screens/ZQAlgorithmResultTheme.h"

namespace ritmova {

std::string ZQAlgorithmResultTheme::descriptiveTitleForAlgorithmDetermination(
    const std::string& determination,
    bool forWatch) {
  (void)forWatch;
  if (determination == "unreadable")
    return "Recording is unreadable due to interference";
  if (determination == "too_short")
    return "Your EKG recording was interrupted";
  return {};
}

}  // namespace ritmova
