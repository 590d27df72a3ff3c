// Differential: the rate of change of one field per unit of another, element by element. For each
// element, result = (value - previous value) / time, written only when the previous value was
// valid (0 or more); the first element and every element after an invalid one keep their result.
// The block is rewritten in place and handed on.
#pragma once

#include "core/signal/WindowFilterSupport.h"
#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"

namespace sonolink {

template <typename T>
class Differential : public AsyncStream<Array<T>, Array<T>> {
 public:
  Differential(FieldSelector<T> timeOf, FieldSelector<T> valueOf, FieldSelector<T> resultOf)
      : timeOf(std::move(timeOf)), valueOf(std::move(valueOf)), resultOf(std::move(resultOf)) {}

  int process(Array<T>& in) override {
    T* elements = in.get();
    for (int i = 0; elements && i < in.length; ++i) {
      T& e = elements[i];
      const double y = valueOf(e);
      if (previous >= 0)
        resultOf(e) = (y - previous) / timeOf(e);
      previous = y;
    }
    this->putNext(in);
    return 0;
  }

  const char* TAG() const override { return "Differential"; }

 private:
  double previous = -1;
  FieldSelector<T> timeOf;
  FieldSelector<T> valueOf;
  FieldSelector<T> resultOf;
};

}  // namespace sonolink
