// PeakHold: each element's value becomes the peak of the values over the latest holdTime (counted
// in the unit of the time field, the element itself included), when that peak is above 0. With
// times in samples and a hold below one sample, as in the pipeline, only the element itself is
// ever in the window and values pass through unchanged. The block is rewritten in place.
#pragma once

#include <algorithm>
#include <deque>

#include "core/signal/WindowFilterSupport.h"
#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"

namespace sonolink {

template <typename T>
class PeakHold : public AsyncStream<Array<T>, Array<T>> {
 public:
  PeakHold(FieldSelector<T> timeOf, FieldSelector<T> valueOf, double holdTime)
      : holdTime(holdTime), timeOf(std::move(timeOf)), valueOf(std::move(valueOf)) {}

  int process(Array<T>& in) override {
    T* elements = in.get();
    for (int i = 0; elements && i < in.length; ++i) {
      T& e = elements[i];
      history.push_front(e);
      double time = 0;
      double peak = 0;
      size_t visited = 0;
      while (time < holdTime && visited < history.size()) {
        T& entry = history[visited];
        peak = std::max(peak, valueOf(entry));
        time += timeOf(entry);
        ++visited;
      }
      history.resize(visited);
      if (peak > 0)
        valueOf(e) = peak;
    }
    this->putNext(in);
    return 0;
  }

  const char* TAG() const override { return "PeakHold"; }

 private:
  double holdTime;
  FieldSelector<T> timeOf;
  FieldSelector<T> valueOf;
  // Latest first.
  std::deque<T> history;
};

}  // namespace sonolink
