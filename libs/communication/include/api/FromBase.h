// FromBase: the type of every source of a migration of registered devices.
// FromBase_Protected: a source that performs its migration (exec).
#pragma once

namespace velmo {

class FromBase {
 public:
  virtual ~FromBase() = default;
};

class FromBase_Protected : public FromBase {
 public:
  virtual void exec() = 0;
};

}  // namespace velmo
