/*
 * Keeps one process-wide set of flows, whose pointers start out null.
 */
#include "screen/ScreenFlows.h"

namespace vantaline {

ScreenFlows& screenFlows() {
  static ScreenFlows flows;
  return flows;
}

}  // namespace vantaline
