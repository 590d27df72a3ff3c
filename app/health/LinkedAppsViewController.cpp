#include "health/LinkedAppsViewController.h"

namespace vantaline {

double LinkedAppsViewController::heightForHeaderInSection(size_t) {
  return headerHeight;
}

double LinkedAppsViewController::heightForFooterInSection(size_t section, size_t sections) {
  return sections > 0 && section == sections - 1 ? footerHeight : 0;
}

}  // namespace vantaline
