// ZQAlgorithmResultTheme: how the result screens name a determination.
#pragma once

#include <string>

namespace ritmova {

class ZQAlgorithmResultTheme {
 public:
  // The long title of a determination text; empty for a determination without one here.
  static std::string descriptiveTitleForAlgorithmDetermination(const std::string& determination,
                                                               bool forWatch);
};

}  // namespace ritmova
