// SyncStream: a stage that does its work on the caller's thread: put() runs process() at once and
// answers its code.
#pragma once

#include "core/util/stream/AbstractStream.h"

namespace sonolink {

template <typename In, typename Out>
class SyncStream : public AbstractStream<In, Out> {
 public:
  int put(In& in) override { return this->process(in); }
  const char* TAG() const override { return "SyncStream"; }
};

}  // namespace sonolink
