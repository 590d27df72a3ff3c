#include "base/ShellRoutes.h"

namespace vantaline {

ShellRoutes& shellRoutes() {
  static ShellRoutes routes;
  return routes;
}

}  // namespace vantaline
