/*
 * Applies the entry mask to each edit and turns the typed text into calendar days. An edit comes
 * through Mask to shouldChangeCharacters(), which converts its byte range to UTF-16 offsets,
 * filters the text, writes it back and tells the delegate. The field stores no date: date() reads
 * the text anew through the field's own formatter. The validators instead take a formatter from
 * entryFormatter() and read through readEntryDay(), which also copes with days that have no
 * midnight; they differ in the range of dates they accept.
 */
#include "ui/DateTextField.h"

#include "ui/ComponentContext.h"

#include <algorithm>
#include <functional>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Label.h"
#include "ui/DisplayFormat.h"
#include "ui/TextValidation.h"

namespace vantaline {

namespace datetextfield {

// The mask works in UTF-16 units, as the change ranges of the platform's text fields count;
// this field's ranges are UTF-8 bytes.
std::u16string toUtf16(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    // The lead byte gives the length and the top bits, and each further byte adds six: C3 A9 gives
    // 3, then (3 << 6) | 0x29 = U+00E9.
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t cp = lead;
    size_t len = 1;
    if (lead >= 0xF0)
      len = 4, cp = lead & 0x07;
    else if (lead >= 0xE0)
      len = 3, cp = lead & 0x0F;
    else if (lead >= 0xC0)
      len = 2, cp = lead & 0x1F;
    // utf16Offset() may cut the text inside a character; the shorter length keeps the loop below
    // from reading past the end.
    if (i + len > text.size())
      len = text.size() - i;
    for (size_t k = 1; k < len; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (cp >= 0x10000) {
      // Above U+FFFF a character takes two units: U+1F600 less 0x10000 is 0xF600, which splits
      // into D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit < 0xDC00;
}

bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit < 0xE000;
}

// The reverse of the decoding in toUtf16(): U+00E9 is written as C3 A9, its upper bits in the
// first byte and its lower six in the second.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// A lone surrogate (half a character cut by an edit) becomes U+FFFD.
std::string toUtf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      cp = 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
      cp = 0xFFFD;
    }
    appendUtf8(out, cp);
  }
  return out;
}

// The UTF-16 offset of a UTF-8 byte offset of the text (clamped to its end).
size_t utf16Offset(const std::string& text, size_t byteOffset) {
  // Counts the units of the part before the offset: in "é1" byte offset 2 gives 1, as "é" is two
  // bytes but one unit.
  return toUtf16(text.substr(0, std::min(byteOffset, text.size()))).size();
}

// The UTF-8 byte offset of a UTF-16 offset of the text (clamped to its end).
size_t byteOffset(const std::u16string& text, size_t utf16Offset) {
  return toUtf8(text.substr(0, std::min(utf16Offset, text.size()))).size();
}

// Tests whole code points, not units: U+2122 (™) and U+1F600 are dropped, U+20AC (€) is kept.
bool isDroppedSymbol(char32_t cp) {
  return (cp >= 0x2100 && cp <= 0x273F) || (cp >= 0x1D000 && cp <= 0x1F77F);
}

std::u16string withoutSymbols(const std::u16string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    size_t units = 1;
    // A pair is joined before the test, because the second dropped range lies above U+FFFF, and is
    // then kept or dropped as a whole.
    if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      cp = 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      units = 2;
    }
    if (!isDroppedSymbol(cp))
      out.append(text, i, units);
    i += units - 1;
  }
  return out;
}

// Takes ASCII digits only; separators and the digits of other scripts are left out, so "12/05"
// gives "1205".
std::string digitsOf(const std::u16string& text) {
  std::string digits;
  for (char16_t unit : text)
    if (unit >= u'0' && unit <= u'9')
      digits.push_back(static_cast<char>(unit));
  return digits;
}

// `from` must not be empty, or the loop would not end. The search goes on behind each inserted
// text.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The digits grouped two, two and four into the template, separators after whole groups.
std::string regrouped(const std::string& digits,
                      const std::string& templ,
                      const std::string& separator) {
  std::string groups[3];
  size_t at = 0;
  const size_t sizes[3] = {2, 2, 4};
  // Digits fill the groups from the left, and a group without digits stays empty: "123" gives
  // "12", "3" and "".
  for (size_t g = 0; g < 3 && at < digits.size(); ++g) {
    groups[g] = digits.substr(at, sizes[g]);
    at += groups[g].size();
  }
  std::string text = templ;
  replaceAll(text, "dd", groups[0]);
  replaceAll(text, "MM", groups[1]);
  replaceAll(text, "yyyy", groups[2]);
  // A separator appears as soon as its group is full: "12" becomes "12/", "123" becomes "12/3" and
  // "1205" becomes "12/05/".
  replaceAll(text, "*", groups[0].size() == 2 ? separator : "");
  replaceAll(text, "$", groups[1].size() == 2 ? separator : "");
  replaceAll(text, "&", groups[2].size() == 4 ? separator : "");
  replaceAll(text, "'", "");
  return text;
}

}  // namespace datetextfield

// The field's own text-field delegate: the entry mask.
class DateTextField::Mask : public platform::ui::TextFieldDelegate {
 public:
  explicit Mask(DateTextField& field) : field_(field) {}
  bool textFieldShouldChangeCharactersIn(platform::ui::TextField&,
                                         platform::ui::TextRange range,
                                         const std::string& replacement) override {
    return field_.shouldChangeCharacters(range, replacement);
  }

 private:
  // A plain reference: the field owns the mask through mask_, and the mask must not be called once
  // the field is gone.
  DateTextField& field_;
};

const char* DateTextField::rawValue(Format) {
  // The quotes make the marks literal text in a date pattern, so date() and setDate() can use this
  // template too; regrouped() strips them.
  return "dd'*'MM'$'yyyy";
}

std::optional<DateTextField::Format> DateTextField::format(std::string_view text) {
  if (text == rawValue(Format::dayMonthYear))
    return Format::dayMonthYear;
  return std::nullopt;
}

DateTextField::DateTextField() : DateTextField(platform::ui::Rect()) {}

DateTextField::DateTextField(platform::ui::Rect frame)
    : TextField(frame),
      alwaysVisiblePlaceHolder(std::make_shared<platform::ui::Label>()),
      dateFormatter_(std::make_unique<platform::DateFormatter>()),
      mask_(std::make_shared<Mask>(*this)) {
  // Comes last, because it uses the mask and the label created above.
  configure();
}

// Defined here, where DateFormatter is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
DateTextField::~DateTextField() = default;

void DateTextField::configure() {
  setDelegate(mask_);
  keyboardType = platform::ui::KeyboardType::asciiCapableNumberPad;
  autocorrectionType = platform::ui::TextAutocorrectionType::no;
  if (alwaysVisiblePlaceHolder->superview().get() != this)
    insertSubview(alwaysVisiblePlaceHolder, 0);
  // The label must take the colour before the next line clears it on the field.
  alwaysVisiblePlaceHolder->setBackgroundColor(backgroundColor());
  setBackgroundColor(platform::graphics::Color::clear());
  setPlaceholder(componentContext().monthFirst() ? "MM/DD/YYYY" : "DD/MM/YYYY");
  // Removes the action of this name before adding it, so that configuring again does not register
  // it twice.
  removeTarget("updateDelegate");
  addTarget(
      platform::ui::ControlEvent::editingChanged,
      [this](platform::ui::Control&) { updateDelegate(); }, "updateDelegate");
}

void DateTextField::updateDelegate() {
  if (auto listener = customDelegate.lock())
    listener->dateTextFieldDidChange(*this);
}

bool DateTextField::shouldChangeCharacters(platform::ui::TextRange range,
                                           const std::string& replacement) {
  using namespace datetextfield;
  const std::string before = text();
  const size_t location = utf16Offset(before, range.location);
  const size_t length = utf16Offset(before, range.location + range.length) - location;
  // Read before any setText() below, as the caret is later worked out from where the selection
  // stood before the edit.
  const size_t selectionStart = utf16Offset(before, selectedRange().location);
  // A change over a separator's place removes that character first, then goes on.
  if (length > 0 && (location == 2 || location == 5)) {
    // Offsets 2 and 5 are the places of the two separators in "12/05/2020".
    std::u16string shortened = toUtf16(before);
    if (location < shortened.size()) {
      shortened.erase(location, 1);
      setText(toUtf8(shortened));
      setSelectedRange({byteOffset(shortened, location), 0});
    }
  }
  if (replacement.empty())
    return true;
  // Read again, because a separator may just have been removed while the range still counts in the
  // old text.
  const std::u16string current = toUtf16(text());
  // The location is tested first, so the subtraction cannot wrap below zero, and replace() would
  // throw for a location past the end.
  if (location > current.size() || length > current.size() - location)
    return false;
  std::u16string changed = current;
  changed.replace(location, length, toUtf16(replacement));
  std::u16string filtered = withoutSymbols(changed);
  const std::string digits = digitsOf(filtered);
  // A ninth digit refuses the whole replacement; a long paste is not cut to fit.
  if (digits.size() >= 9)
    return false;
  if (location < current.size() && location != 4) {
    // Typing "2" after the "1" of "15" gives "125", and the separator goes in at offset 2: "12/5".
    if (location == 1 && filtered.size() >= 2 && (filtered.size() == 2 || filtered[2] != u'/'))
      filtered.insert(2, toUtf16(separator));
    setText(toUtf8(filtered));
    // One step for the typed character and, at offset 1, one more over the separator: in "12/5"
    // the caret goes from 1 to 3, before the "5".
    const size_t caret = selectionStart + (location == 1 ? 2 : 1);
    setSelectedRange({byteOffset(filtered, caret), 0});
  } else {
    // Rebuilt from the digits alone: "5" typed after "12/0" gives "12/05/", and "12-05-2020"
    // pasted into an empty field gives "12/05/2020".
    setText(regrouped(digits, rawValue(dateFormat), separator));
  }
  // The field wrote this text itself, so it reports the change itself; a deletion left to the
  // platform is reported by the editing-changed action.
  updateDelegate();
  return false;
}

std::optional<platform::Date> DateTextField::date() const {
  // The pattern becomes dd'/'MM'/'yyyy, so "05/12/2020" is 5 December in every region.
  std::string pattern = rawValue(dateFormat);
  for (const char* mark : {"$", "*", "&"})
    datetextfield::replaceAll(pattern, mark, "/");
  dateFormatter_->setDateFormat(pattern);
  return dateFormatter_->date(text());
}

// No date empties the field. Unlike an edit through the mask, this does not call updateDelegate().
void DateTextField::setDate(std::optional<platform::Date> date) {
  if (!date) {
    setText("");
    return;
  }
  std::string pattern = rawValue(dateFormat);
  for (const char* mark : {"$", "*", "&"})
    datetextfield::replaceAll(pattern, mark, "/");
  dateFormatter_->setDateFormat(pattern);
  setText(dateFormatter_->string(*date));
}

std::unique_ptr<platform::DateFormatter> DateTextField::entryFormatter(
    bool monthFirst,
    const std::optional<std::string>& localeIdentifier) {
  auto formatter = std::make_unique<platform::DateFormatter>();
  // Western digits in every language, as the keypad types them and every date the app writes.
  formatter->setLocale(displayLocale(localeIdentifier.value_or("en")));
  formatter->setDateFormat(monthFirst ? "MM/dd/yyyy" : "dd/MM/yyyy");
  return formatter;
}

bool DateTextField::isMonthFirstRegion() {
  return componentContext().monthFirst();
}

std::optional<std::string> userLocaleIdentifier() {
  return componentContext().locale();
}

std::optional<platform::Date> DateTextField::parseEntryDate(const std::string& text) {
  return readEntryDay(*entryFormatter(componentContext().monthFirst(), userLocaleIdentifier()),
                      text);
}

std::optional<platform::Date> DateTextField::readEntryDay(const platform::DateFormatter& formatter,
                                                          const std::string& text) {
  if (auto date = formatter.date(text))
    return date;
  // Midnight may not exist here that day: the day is read in GMT, where every midnight does, and
  // its first moment is taken in the current calendar.
  platform::DateFormatter inGMT;
  // Same locale and pattern as the caller's formatter, so only the zone differs between the two
  // readings.
  inGMT.setLocale(formatter.locale());
  inGMT.setTimeZone(platform::TimeZone::gmt());
  inGMT.setDateFormat(formatter.dateFormat());
  auto day = inGMT.date(text);
  if (!day)
    return std::nullopt;
  platform::Calendar gmtCalendar = platform::Calendar::current();
  gmtCalendar.setTimeZone(platform::TimeZone::gmt());
  using Component = platform::Calendar::Component;
  // The parts are taken with a GMT calendar: west of Greenwich, 00:00 GMT still falls on the
  // evening before, and a local calendar would name the wrong day.
  platform::DateComponents noon =
      gmtCalendar.dateComponents({Component::year, Component::month, Component::day}, *day);
  // Noon lies well away from an hour skipped at midnight, so the day can be found in the local
  // calendar and startOfDay() then goes back to its first moment.
  noon.hour = 12;
  const platform::Calendar calendar = platform::Calendar::current();
  auto moment = calendar.date(noon);
  if (!moment)
    return std::nullopt;
  return calendar.startOfDay(*moment);
}

namespace datetextfield {

// The field's trimmed text read as a date in the entry form, kept when `accept` takes the date;
// (none, "", false) otherwise.
ValidatedReportDate validatedTypedDate(const platform::ui::TextField& field,
                                       bool regionNA,
                                       const std::function<bool(platform::Date)>& accept) {
  const std::string text = trimmedText(field.text());
  if (text.empty())
    return {};
  auto date = DateTextField::readEntryDay(
      *DateTextField::entryFormatter(regionNA, userLocaleIdentifier()), text);
  // `accept` runs only when there is a date, so it need not deal with none.
  if (!date || !accept(*date))
    return {};
  return {date, text, true};
}

}  // namespace datetextfield

ValidatedReportDate validatedReportDate(const platform::ui::TextField& field, bool regionNA) {
  // The date is the first moment of the typed day, so today passes at any hour, while tomorrow is
  // still later than now.
  return datetextfield::validatedTypedDate(field, regionNA, [](platform::Date date) {
    return platform::Calendar::current().component(platform::Calendar::Component::year, date) >
               1979 &&
           date <= platform::Clock::now();
  });
}

// Uses the same order and locale as parseEntryDate(), so the text written here reads back as the
// same day.
void setDisplayedDate(platform::ui::TextField& field, platform::Date date) {
  field.setText(
      DateTextField::entryFormatter(DateTextField::isMonthFirstRegion(), userLocaleIdentifier())
          ->string(date));
}

ValidatedReportDate validatedDateText(const platform::ui::TextField& field, bool regionNA) {
  // Read once, so that both ends of the range are measured from the same moment.
  const platform::Date now = platform::Clock::now();
  const auto bound =
      platform::Calendar::current().dateByAdding(platform::Calendar::Component::year, -100, now);
  // Without a lower bound no date is accepted; the test of `bound` also comes before it is
  // dereferenced.
  return datetextfield::validatedTypedDate(
      field, regionNA, [&](platform::Date date) { return bound && date <= now && date >= *bound; });
}

}  // namespace vantaline
