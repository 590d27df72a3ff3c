// DaySelectionModel: what the day selector asks of the model of the day it shows: the day's title
// and the steps one day back and forward. Main thread.
#pragma once

#include <string>

namespace vantaline {

class DaySelectionModel {
 public:
  virtual ~DaySelectionModel() = default;
  virtual std::string readingDateText() = 0;
  virtual void showPreviousDay() = 0;
  virtual void showNextDay() = 0;
};

}  // namespace vantaline
