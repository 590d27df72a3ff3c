// DateTextField: the field in which the user types a date as digits. It keeps at most eight
// digits and, as the user types at the end (or at offset 4), groups them two, two and four with
// the separator between the groups (12/05/2020); typing inside the text keeps it as it is, apart
// from a separator put in at offset 2 after a digit typed at offset 1. Symbols and emoji are
// dropped. It knows nothing of which group is the day: screens read and write the text with
// entryFormatter(), month first in the North America region and day first elsewhere. Every change
// goes to customDelegate (held weakly). The field is its own text-field delegate. Main thread
// only.
//
// The shared date-entry operations live here too: the entry formatter, the region test, parsing
// an entered date and validating a report date.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/ui/TextField.h"
#include "ui/PlatformUiForward.h"

namespace platform {
class DateFormatter;
}
namespace vantaline {

class DateTextField;

class DateTextFieldDelegate {
 public:
  virtual ~DateTextFieldDelegate() = default;
  virtual void dateTextFieldDidChange(DateTextField& field) = 0;
};

// The result of validatedReportDate.
struct ValidatedReportDate {
  std::optional<platform::Date> date;
  std::string text;
  bool isValid = false;
};

class DateTextField : public platform::ui::TextField {
 public:
  // The entry template: "dd", "MM" and "yyyy" are the slots of the three digit groups, "*", "$"
  // and "&" the separators after them, the quotes are removed at the end.
  enum class Format { dayMonthYear };
  static const char* rawValue(Format format);
  // The format of exactly that raw value; none for any other text.
  static std::optional<Format> format(std::string_view rawValue);

  DateTextField();
  explicit DateTextField(platform::ui::Rect frame);
  ~DateTextField() override;

  // Makes the field its own delegate, sets the keyboard, the placeholder of the region and the
  // label behind the text that carries the field's background colour.
  void configure();
  // Tells customDelegate of the change (the field's editing-changed action).
  void updateDelegate();
  // The entry mask: answers whether the platform may make the change itself (a deletion only);
  // every other change is made by the field.
  bool shouldChangeCharacters(platform::ui::TextRange range, const std::string& replacement);

  // The text read and written day first ("dd/MM/yyyy") through the field's own formatter.
  std::optional<platform::Date> date() const;
  void setDate(std::optional<platform::Date> date);

  // A new formatter: the identifier's locale ("en" without one), "MM/dd/yyyy" or "dd/MM/yyyy",
  // Gregorian and strict.
  static std::unique_ptr<platform::DateFormatter> entryFormatter(
      bool monthFirst,
      const std::optional<std::string>& localeIdentifier);
  static bool isMonthFirstRegion();
  // The entered date in the region's order and the user's locale; none when it does not parse.
  static std::optional<platform::Date> parseEntryDate(const std::string& text);
  // The day a text names in the formatter's pattern (one of entryFormatter's), at its first
  // moment in the current calendar: midnight, or 01:00 on a day whose midnight the clocks skip
  // (which the formatter alone refuses); none when the text names no day.
  static std::optional<platform::Date> readEntryDay(const platform::DateFormatter& formatter,
                                                    const std::string& text);

  std::shared_ptr<platform::ui::Label> alwaysVisiblePlaceHolder;
  Format dateFormat = Format::dayMonthYear;
  std::string separator = "/";
  std::weak_ptr<DateTextFieldDelegate> customDelegate;

 private:
  class Mask;
  std::unique_ptr<platform::DateFormatter> dateFormatter_;
  std::shared_ptr<Mask> mask_;
};

// The locale identifier of the signed-in user's profile, or none.
std::optional<std::string> userLocaleIdentifier();

// A report date typed into the field (month first when regionNA): (date, trimmed text, true) for a
// date from 1980 on that is not in the future, else (none, "", false).
ValidatedReportDate validatedReportDate(const platform::ui::TextField& field, bool regionNA);

// Writes the date into the field in the region's order (entryFormatter) and the user's locale.
void setDisplayedDate(platform::ui::TextField& field, platform::Date date);
// A date typed into the field (month first when regionNA): (date, trimmed text, true) for a date
// within the last hundred years and not in the future, both bounds included; else
// (none, "", false).
ValidatedReportDate validatedDateText(const platform::ui::TextField& field, bool regionNA);

}  // namespace vantaline
