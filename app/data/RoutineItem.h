// RoutineItem: one question about the user's daily routine, shown with a yes/no control. Items are
// shared between the list that owns them and the cells that show them, so an answer given in a
// cell is the list's answer.
#pragma once

#include <string>

namespace vantaline {

class RoutineItem {
 public:
  std::string key;
  std::string alternateKey;
  // A key of the string table.
  std::string title;
  // The comment that goes with the title in the string table.
  std::string description;
  std::string image;
  bool isStandard = false;
  // 0 unanswered, 1 yes, 2 no.
  int selectedIndex = 0;
  std::string nightImage;
};

}  // namespace vantaline
