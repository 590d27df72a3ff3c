// MovingMinimum: once its window of the latest windowSize values is full, each element's field
// becomes the smallest of them. The block is rewritten in place and handed on; a block without a
// buffer is dropped.
#pragma once

#include <deque>
#include <limits>

#include "core/signal/WindowFilterSupport.h"
#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"

namespace sonolink {

template <typename T>
class MovingMinimum : public AsyncStream<Array<T>, Array<T>> {
 public:
  MovingMinimum(unsigned windowSize, FieldSelector<T> selector)
      : windowSize(windowSize), selector(std::move(selector)) {}

  int process(Array<T>& in) override {
    T* elements = in.get();
    if (!elements)
      return 0;
    for (int i = 0; i < in.length; ++i) {
      double& field = selector(elements[i]);
      windowfilter::push(window, windowSize, field);
      if (windowSize == 0 || window.size() != windowSize)
        continue;
      double smallest = std::numeric_limits<double>::max();
      for (double v : window) {
        if (v < smallest)
          smallest = v;
      }
      field = smallest;
    }
    this->putNext(in);
    return 0;
  }

  const char* TAG() const override { return "MovingMinimum"; }

 private:
  std::deque<double> window;
  unsigned windowSize;
  FieldSelector<T> selector;
};

}  // namespace sonolink
