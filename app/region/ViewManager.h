// ViewManager: the history screens' remembered choices.
#pragma once

namespace vantaline {

class ViewManager {
 public:
  // For every entry of the history option table, removes the user defaults
  // <kind> + "HistoryViewTypeList" and <kind> + "HistorySelectedGraphChoice". A missing or
  // unreadable table removes nothing.
  static void clearHistoryViewChoices();
};

}  // namespace vantaline
