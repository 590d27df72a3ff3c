// MedianFilter: once its window of the latest windowSize raw values is full, each element's field
// becomes the window's median (sorted[windowSize / 2]); values pass unchanged until then. The block
// is rewritten in place and handed on (an empty one too).
#pragma once

#include <deque>
#include <vector>

#include "core/signal/WindowFilterSupport.h"
#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"

namespace sonolink {

template <typename T>
class MedianFilter : public AsyncStream<Array<T>, Array<T>> {
 public:
  MedianFilter(unsigned windowSize, FieldSelector<T> selector)
      : windowSize(windowSize), selector(std::move(selector)) {}

  int process(Array<T>& in) override {
    T* elements = in.get();
    for (int i = 0; elements && i < in.length; ++i) {
      double& field = selector(elements[i]);
      windowfilter::push(window, windowSize, field);
      if (windowSize == 0 || window.size() != windowSize)
        continue;
      scratch.assign(window.begin(), window.end());
      field = windowfilter::orderStatistic(scratch, windowSize / 2);
    }
    this->putNext(in);
    return 0;
  }

  const char* TAG() const override { return "MedianFilter"; }

 private:
  std::deque<double> window;
  unsigned windowSize;
  FieldSelector<T> selector;
  std::vector<double> scratch;
};

}  // namespace sonolink
