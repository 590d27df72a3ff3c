#include "tracking/BLETrackingKeys.h"

namespace velmo {

const BLETrackingKeys& BLETrackingKeys::get() {
  static const BLETrackingKeys* keys = new BLETrackingKeys();
  return *keys;
}

}  // namespace velmo
