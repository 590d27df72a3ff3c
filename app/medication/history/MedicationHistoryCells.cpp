/*
 * Works out how well a day's doses were taken and paints the result into a calendar cell.
 * adherenceDayState counts expected and taken doses over the medications of the day; a caller
 * stores the result in the cell's dayState and then calls applyDayState, as setting the field
 * alone repaints nothing. Layout separately sizes the square and its border.
 */
#include "medication/history/MedicationHistoryCells.h"

#include <algorithm>

#include "medication/MedicationManager.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"

namespace vantaline {

DayState adherenceDayState(platform::Date day) {
  auto& manager = MedicationManager::shared();
  const auto [from, to] = MedicationManager::dayBounds(day);
  int64_t expected = 0;
  int64_t taken = 0;
  // With no list from the manager both counts stay 0 and the day ends as Default.
  if (auto medications = manager.scheduledMedications(day, true, true))
    for (const UserMedication& medication : *medications) {
      const platform::Array entries = manager.dayIntakeEntries(from, to, medication);
      // Entries replace frequencyDay instead of adding to it. A medication with two entries, one
      // of them consumed, and another with none and a frequencyDay of 3 give 5 expected and 1
      // taken: halfComplete.
      expected +=
          entries.empty() ? medication.frequencyDay() : static_cast<int64_t>(entries.size());
      for (const platform::Value& entry : entries)
        if (const platform::Dictionary* values = entry.asDictionary())
          if (values->get("status") == platform::Value("consumed"))
            ++taken;
    }
  // Today is judged here like any other day once one dose is taken; the exception for today below
  // concerns a day with nothing taken.
  if (taken > 0)
    return taken < expected ? DayState::halfComplete : DayState::complete;
  const bool today = from == MedicationManager::dayBounds(platform::Clock::now()).first;
  return expected < 1 || today ? DayState::Default : DayState::incomplete;
}

platform::graphics::Color dayStateEdgeColour(DayState state) {
  return state == DayState::halfComplete ? colorFromHexString("#8C7500", 1)
                                         : platform::graphics::Color::clear();
}

MedicationHistoryCalendarCollectionCell::MedicationHistoryCalendarCollectionCell(
    platform::ui::Rect frame)
    : CalendarDayCell(frame),
      dateLabel(std::make_shared<platform::ui::Label>()),
      bottomLineView(std::make_shared<platform::ui::View>()) {
  setupViews();
}

void MedicationHistoryCalendarCollectionCell::setupViews() {
  dateLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  dateLabel->setFont(fontNamed("Lato-Regular", 14));
  dateLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  dateLabel->setClipsToBounds(true);
  addSubview(dateLabel);
  bottomLineView->setBackgroundColor(colorFromHexString("#EFF5FA", 1));
  addSubview(bottomLineView);
}

// Each path sets fill, text and border together, so a reused cell keeps no colour of its former
// state.
void MedicationHistoryCalendarCollectionCell::applyDayState() {
  const char* background = nullptr;
  switch (dayState) {
    case DayState::complete:
      background = "#009E6A";
      break;
    case DayState::halfComplete:
      background = "#DBBF1F";
      break;
    case DayState::incomplete:
      background = "#BF1919";
      break;
    case DayState::Default:
      break;
  }
  if (background) {
    dateLabel->setBackgroundColor(colorFromHexString(background, 1));
    // White on the green and the red; the yellow is too light for it.
    dateLabel->setTextColor(textColourOnFill(colorFromHexString(background, 1)));
    dateLabel->layer()->borderColor = dayStateEdgeColour(dayState);
    return;
  }
  dateLabel->setBackgroundColor(platform::graphics::Color::clear());
  dateLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  dateLabel->layer()->borderColor = colorFromHexString("#7A91AA", 1);
}

void MedicationHistoryCalendarCollectionCell::layoutSubviews() {
  CalendarDayCell::layoutSubviews();
  const auto size = bounds().size;
  // A 50 by 44 cell gives a side of 44 - 16 = 28, placed 11 from the left.
  const double side = std::max(0.0, std::min(size.width, size.height) - 16);
  // yPosition divides the free height: 2 centres the square (16 / 2 = 8 from the top) and larger
  // values raise it. Values below 1 count as 1, which rules out a division by zero and keeps the
  // square inside the cell.
  const double top = std::max(0.0, (size.height - side) / std::max(yPosition, 1.0));
  dateLabel->setFrame({(size.width - side) / 2, top, side, side});
  bottomLineView->setFrame({0, size.height - 1, size.width, 1});
  dateLabel->layer()->borderWidth = 1;
  dateLabel->layer()->cornerRadius = 8;
}

}  // namespace vantaline
