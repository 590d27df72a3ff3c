// MBRTMigration: runs a migration of registered devices, one at a time. The library keeps no
// record that a migration ran; the application runs it once.
#pragma once

#include <memory>

#include "api/FromBase.h"

namespace velmo {

class MBRTMigration {
 public:
  static void exec(const std::shared_ptr<FromBase_Protected>& from);
};

}  // namespace velmo
