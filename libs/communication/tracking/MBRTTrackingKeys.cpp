/*
 * Creates the key table once and never frees it, so references to it stay valid.
 */
#include "tracking/MBRTTrackingKeys.h"

namespace velmo {

const MBRTTrackingKeys& MBRTTrackingKeys::get() {
  static const MBRTTrackingKeys* keys = new MBRTTrackingKeys();
  return *keys;
}

}  // namespace velmo
