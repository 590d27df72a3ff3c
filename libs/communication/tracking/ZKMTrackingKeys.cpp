/*
 * Creates the key table once and never frees it, so references to it stay valid.
 */
#include "tracking/ZKMTrackingKeys.h"

namespace velmo {

const ZKMTrackingKeys& ZKMTrackingKeys::get() {
  static const ZKMTrackingKeys* keys = new ZKMTrackingKeys();
  return *keys;
}

}  // namespace velmo
