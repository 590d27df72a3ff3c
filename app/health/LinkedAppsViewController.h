// LinkedAppsViewController: the health store's linked-apps screen. Its table gives every section
// header the same height and only the last section of the data types a footer.
#pragma once

#include <cstddef>

#include "screen/BaseViewController.h"

namespace vantaline {

class LinkedAppsViewController : public BaseViewController {
 public:
  static constexpr double headerHeight = 24;
  static constexpr double footerHeight = 50;

  // The header height of any section.
  static double heightForHeaderInSection(size_t section);
  // The footer height of a section of a table of `sections` sections: footerHeight for the last.
  static double heightForFooterInSection(size_t section, size_t sections);
};

}  // namespace vantaline
