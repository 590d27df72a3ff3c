/*
 * Runs the date and time rows of an entry screen on top of the manualentry functions. The chosen
 * day and time live in moment_, a reference to an object owned elsewhere that must outlive the
 * screen, while the fields hold only their displayed text. The labels, fields and error views have
 * to be added before showMoment, followEditing or the checks, which use them without a null test.
 * Picks come back through chooseDate and showPickedTime, which update moment_.
 */
#include "history/ManualEntryScreen.h"

#include "platform/ui/Label.h"
#include "ui/DisplayFormat.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"

namespace vantaline {

void ManualEntryScreen::cancelEdit() {
  view()->endEditing(true);
}

std::optional<platform::Date> ManualEntryScreen::validTypedDate() const {
  return manualentry::validEntryDate(manualentry::trimmed(dateTextField->text()));
}

void ManualEntryScreen::addDateTimeLabels(platform::ui::View& root, double titleSize) {
  titleLabel = manualentry::addLabel(root, titleSize);
  dateLabel = manualentry::addLabel(root);
  timeLabel = manualentry::addLabel(root);
}

void ManualEntryScreen::addDateTimeFields(platform::ui::View& root) {
  dateTextField = manualentry::addField<DateTextField>(root);
  timeTextField = manualentry::addField(root);
}

void ManualEntryScreen::addDateTimeErrors(platform::ui::View& root) {
  dateErrorView = manualentry::addErrorView(root);
  timeErrorView = manualentry::addErrorView(root);
}

void ManualEntryScreen::followEditing(std::initializer_list<platform::ui::TextField*> fields) {
  // The screen owns the field and the field owns this handler, so a strong pointer would keep the
  // screen alive for good. shared_from_this also needs the screen to be held by a shared_ptr
  // already, which rules out calling this from a constructor.
  std::weak_ptr<ManualEntryScreen> weak =
      std::dynamic_pointer_cast<ManualEntryScreen>(shared_from_this());
  auto follow = [weak](platform::ui::TextField& changed) {
    if (auto screen = weak.lock())
      screen->textFieldDidChange(changed);
  };
  // The date field is always connected here; listing it in `fields` as well would report each edit
  // twice.
  manualentry::onEditingChanged(*dateTextField, follow);
  for (auto* field : fields)
    manualentry::onEditingChanged(*field, follow);
}

void ManualEntryScreen::showMoment() {
  dateTextField->setText(manualentry::entryText(moment_.selectedDate));
  timeTextField->setText(manualentry::displayedTime(platform::Date::now()));
  dateLabel->setText(labelText(localized("def_date_label")));
  timeLabel->setText(labelText(localized("def_time_label")));
}

bool ManualEntryScreen::chooseDate(platform::Date date) {
  // Stored before any return, so false means that the time was left alone, not that the day was
  // refused.
  moment_.selectedDate = date;
  if (!manualentry::isToday(date))
    return false;
  // A time picked for another day (whose picker has no maximum) can lie ahead of now on today.
  const platform::Date now = platform::Date::now();
  // Example: 21:00 is kept for yesterday, and at 14:30 the day is changed to today. Today's 21:00
  // lies ahead, so the time goes back to 14:30.
  const bool ahead =
      moment_.resetTime ||
      manualentry::readingStart(date, moment_.selectedTime, now) > manualentry::milliseconds(now);
  if (!ahead)
    return false;
  timeTextField->setText(manualentry::displayedTime(now));
  moment_.selectedTime = manualentry::deviceTime(now);
  return true;
}

void ManualEntryScreen::showDateCalendar(
    std::function<void(platform::Date, const std::string&)> picked,
    std::function<void()> closed) {
  std::weak_ptr<ManualEntryScreen> weak =
      std::dynamic_pointer_cast<ManualEntryScreen>(shared_from_this());
  manualentry::showCalendar(
      moment_.selectedDate, moment_.calendarViewHeight,
      [weak, picked = std::move(picked)](platform::Date date) {
        if (auto screen = weak.lock()) {
          // `picked` is expected to store the day, usually through chooseDate, because the next
          // line writes selectedDate and not the picked date. It must not be empty, whereas
          // `closed` may be.
          picked(date, screen->dateTextField->text());
          screen->dateTextField->setText(manualentry::entryText(screen->moment_.selectedDate));
        }
      },
      [weak, closed = std::move(closed)] {
        auto screen = weak.lock();
        if (screen && closed)
          closed();
        else if (screen)
          screen->textFieldDidChange(*screen->dateTextField);
      });
}

void ManualEntryScreen::showTimeSelection(std::optional<platform::Date> preset) {
  manualentry::showTimePicker(
      std::dynamic_pointer_cast<TimeSelectionViewDelegate>(shared_from_this()),
      moment_.selectedDate, moment_.timeSelectionViewHeight, preset);
}

void ManualEntryScreen::showPickedTime(platform::Date picked) {
  timeTextField->setText(manualentry::displayedTime(picked));
  moment_.selectedTime = manualentry::deviceTime(picked);
  // Judged at the moment of picking and kept, so chooseDate can still act on it after the clock
  // has passed that time.
  moment_.resetTime = manualentry::isFuture(picked);
}

bool ManualEntryScreen::validateDate(const std::shared_ptr<platform::ui::View>& focus) {
  // Tested first because an empty text also fails validTypedDate and would then be announced. The
  // quiet error leaves the announcement flag unset, so a failing time row can still be announced.
  if (manualentry::trimmed(dateTextField->text()).empty()) {
    manualentry::showQuietError(*this, *dateErrorView,
                                localized("add_reading_enter_date_validation_message"));
    return false;
  }
  if (!validTypedDate()) {
    manualentry::showError(*this, *dateErrorView, focus,
                           localized("add_reading_re_enter_date_validation_message"));
    return false;
  }
  manualentry::hideError(*this, *dateErrorView);
  return true;
}

bool ManualEntryScreen::validateTime(const std::shared_ptr<platform::ui::View>& focus) {
  if (manualentry::trimmed(timeTextField->text()).empty()) {
    manualentry::showError(*this, *timeErrorView, focus,
                           localized("def_add_reading_enter_time_validation_message"));
    return false;
  }
  // Takes away the message of an earlier failed check once the row is filled.
  manualentry::hideError(*this, *timeErrorView);
  return true;
}

}  // namespace vantaline
