// ObjectCopy: filtered copies. SelectCopy keeps the entries of a dictionary whose keys are in a
// list (keys the dictionary lacks are simply absent); selectCopyArray keeps, in order and with
// repetitions, the texts of a list that equal some text of a second list. A missing argument
// (absent, or a value of another kind) gives an empty result.
#pragma once

#include "platform/foundation/Value.h"

namespace velmo {

class ObjectCopy {
 public:
  static platform::Dictionary SelectCopy(const platform::Value& dictionary,
                                         const platform::Value& copyKeys);
  static platform::Array selectCopyArray(const platform::Value& array,
                                         const platform::Value& copyKeys);
};

}  // namespace velmo
