// TagADayViewModel: the daily tags of today. The rows are the user's personal routines (the
// bundle's "PersonalRoutines" table, less the routines the user switched off), each answered yes
// (1), no (2) or not yet (0) from today's UserDailyTags record; saving writes the answered rows as
// today's record and asks for the profile upload that carries it. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/RoutineItem.h"

namespace vantaline {

class TagADayViewModel {
 public:
  int64_t yesSelected = 1;
  int64_t noSelected = 2;
  std::vector<std::shared_ptr<RoutineItem>> routineItems;

  // Rebuilds the rows from the routine table; empty when the table is missing or malformed.
  void loadRoutineItems();
  // The rows, less the routines switched off in the profile, answered from today's record (a tag
  // is matched by an item's key or alternate key).
  void loadTodaysTags();
  // Writes the answered rows under their keys as today's record (the day taken now) and asks for
  // the profile upload. False, with nothing uploaded and one log line, when the write fails.
  bool saveTodaysTags();
};

}  // namespace vantaline
