// ProfileEventsViewModel: the rows of the events screen, one per event record in the order given,
// and their day sections: the local days that hold an event with a start time, newest first,
// each with its events newest first (events of the same instant keep the given order). An event
// without a start time is listed but in no section. The days are worked out once per list, when
// it is made and after a row is removed. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "account/EventsListCellViewModel.h"
#include "data/Record.h"
#include "platform/foundation/Date.h"
#include "platform/ui/TableView.h"

namespace vantaline {

class ProfileEventsViewModel {
 public:
  explicit ProfileEventsViewModel(const std::vector<Record>& records);

  const std::vector<std::shared_ptr<EventsListCellViewModel>>& profileEventsListViewModels() const {
    return models_;
  }
  // The start of each section's day in the phone's time zone, newest first.
  std::vector<platform::Date> sectionDates() const;
  // The section's day as the rows show their dates (medium style in the app language).
  std::string sectionDayText(int section) const;
  int numberOfRows(int section) const;
  // The row's model; an index outside the sections or rows is a programming error.
  std::shared_ptr<EventsListCellViewModel> cellViewModel(platform::ui::IndexPath indexPath) const;
  // Takes that model (the same object) out of the list; false when it is not listed.
  bool remove(const std::shared_ptr<EventsListCellViewModel>& model);

 private:
  struct Section {
    platform::Date day;
    std::string dayText;
    std::vector<std::shared_ptr<EventsListCellViewModel>> rows;
  };
  void groupDays();

  std::vector<std::shared_ptr<EventsListCellViewModel>> models_;
  std::vector<Section> sections_;
};

}  // namespace vantaline
