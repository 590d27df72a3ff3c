// FirstOrderFilter: exponential smoothing of one field, field = alpha x field + (1 - alpha) x the
// previous output; the first element ever seen passes unchanged. The block is rewritten in place
// and handed on; a block without a buffer is dropped.
#pragma once

#include "core/signal/WindowFilterSupport.h"
#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"

namespace sonolink {

template <typename T>
class FirstOrderFilter : public AsyncStream<Array<T>, Array<T>> {
 public:
  FirstOrderFilter(double alpha, FieldSelector<T> selector)
      : alpha(alpha), selector(std::move(selector)) {}

  int process(Array<T>& in) override {
    T* elements = in.get();
    if (!elements)
      return 0;
    for (int i = 0; i < in.length; ++i) {
      double& field = selector(elements[i]);
      if (!first)
        field = alpha * field + (1 - alpha) * previous;
      first = false;
      previous = field;
    }
    this->putNext(in);
    return 0;
  }

  const char* TAG() const override { return "FirstOrderFilter"; }

 private:
  bool first = true;
  double previous = 0;
  double alpha;
  FieldSelector<T> selector;
};

}  // namespace sonolink
