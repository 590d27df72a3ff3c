/*
 * Holds the handler set, built on first use, whatever the load order.
 */
#include "base/AnalyticsEvents.h"

namespace vantaline {

AnalyticsEvents& analyticsEvents() {
  static AnalyticsEvents events;
  return events;
}

}  // namespace vantaline
