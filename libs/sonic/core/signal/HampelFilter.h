// HampelFilter: replaces outliers of one field by the median of the latest values. Each element's
// value joins a window of the latest windowSize raw values (never replacements); once the window is
// full, a value farther than 0.4 x 1.4826 x MAD from the window's median (strictly) is replaced by
// that median. The window ends at the current value: no look-ahead, no delay. Values pass
// unchanged until the window is first full. The block is rewritten in place and handed on (an
// empty one too).
#pragma once

#include <cmath>
#include <deque>
#include <vector>

#include "core/signal/WindowFilterSupport.h"
#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"

namespace sonolink {

template <typename T>
class HampelFilter : public AsyncStream<Array<T>, Array<T>> {
 public:
  HampelFilter(unsigned windowSize, FieldSelector<T> selector)
      : windowSize(windowSize), selector(std::move(selector)) {}

  int process(Array<T>& in) override {
    T* elements = in.get();
    for (int i = 0; elements && i < in.length; ++i) {
      double& field = selector(elements[i]);
      const double v = field;
      windowfilter::push(window, windowSize, v);
      if (windowSize == 0 || window.size() != windowSize)
        continue;
      scratch.assign(window.begin(), window.end());
      const double median = windowfilter::orderStatistic(scratch, windowSize / 2);
      for (size_t k = 0; k < windowSize; ++k)
        scratch[k] = std::abs(window[k] - median);
      const double mad = windowfilter::orderStatistic(scratch, windowSize / 2);
      const double sigma = 1.4826 * mad;
      if (std::abs(v - median) > 0.4 * sigma)
        field = median;
    }
    this->putNext(in);
    return 0;
  }

  const char* TAG() const override { return "HampelFilter"; }

 private:
  std::deque<double> window;
  unsigned windowSize;
  FieldSelector<T> selector;
  std::vector<double> scratch;
};

}  // namespace sonolink
