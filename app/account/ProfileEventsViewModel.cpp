#include "account/ProfileEventsViewModel.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "platform/foundation/Calendar.h"
#include "user/UserProfileManager.h"

namespace vantaline {

ProfileEventsViewModel::ProfileEventsViewModel(const std::vector<Record>& records) {
  models_.reserve(records.size());
  const std::optional<bool> is24HourTime = UserProfileManager::is24HourTime();
  for (const Record& record : records)
    models_.push_back(std::make_shared<EventsListCellViewModel>(record, is24HourTime));
  groupDays();
}

namespace profileeventsviewmodel {

// The start, on the phone's calendar, of the date the row's day heading names (the event's date
// at its own offset), so that days sort by their dates whatever zone each event was noted in.
platform::Date dayOf(const EventsListCellViewModel& model, const platform::Calendar& calendar) {
  using platform::Calendar;
  if (!model.notesZone)
    return calendar.startOfDay(*model.notesDate);
  Calendar there = Calendar::current();
  there.setTimeZone(*model.notesZone);
  const platform::DateComponents date = there.dateComponents(
      {Calendar::Component::year, Calendar::Component::month, Calendar::Component::day},
      *model.notesDate);
  return calendar.date(date).value_or(calendar.startOfDay(*model.notesDate));
}

}  // namespace profileeventsviewmodel

void ProfileEventsViewModel::groupDays() {
  sections_.clear();
  const platform::Calendar calendar = platform::Calendar::current();
  // A row belongs to the day whose text it shows; the texts of two days never coincide.
  std::unordered_map<std::string, size_t> sectionOfText;
  for (const auto& model : models_) {
    if (!model->notesDate)
      continue;
    auto [found, added] = sectionOfText.try_emplace(model->notesDateText, sections_.size());
    if (added)
      sections_.push_back(
          {profileeventsviewmodel::dayOf(*model, calendar), model->notesDateText, {}});
    sections_[found->second].rows.push_back(model);
  }
  std::sort(sections_.begin(), sections_.end(),
            [](const Section& a, const Section& b) { return a.day > b.day; });
  for (Section& section : sections_)
    std::stable_sort(section.rows.begin(), section.rows.end(),
                     [](const auto& a, const auto& b) { return *a->notesDate > *b->notesDate; });
}

std::vector<platform::Date> ProfileEventsViewModel::sectionDates() const {
  std::vector<platform::Date> days;
  days.reserve(sections_.size());
  for (const Section& section : sections_)
    days.push_back(section.day);
  return days;
}

std::string ProfileEventsViewModel::sectionDayText(int section) const {
  return section >= 0 && static_cast<size_t>(section) < sections_.size()
             ? sections_[static_cast<size_t>(section)].dayText
             : std::string();
}

int ProfileEventsViewModel::numberOfRows(int section) const {
  return section >= 0 && static_cast<size_t>(section) < sections_.size()
             ? static_cast<int>(sections_[static_cast<size_t>(section)].rows.size())
             : 0;
}

std::shared_ptr<EventsListCellViewModel> ProfileEventsViewModel::cellViewModel(
    platform::ui::IndexPath indexPath) const {
  assert(indexPath.section >= 0 && static_cast<size_t>(indexPath.section) < sections_.size());
  const auto& rows = sections_[static_cast<size_t>(indexPath.section)].rows;
  assert(indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < rows.size());
  return rows.at(static_cast<size_t>(indexPath.row));
}

bool ProfileEventsViewModel::remove(const std::shared_ptr<EventsListCellViewModel>& model) {
  auto it = std::find(models_.begin(), models_.end(), model);
  if (it == models_.end())
    return false;
  models_.erase(it);
  groupDays();
  return true;
}

}  // namespace vantaline
