/*
 * Turns a device's definition data into numbers, dates and checks that other code can rely on.
 * Documents and the equipment section are stored under their own locks, and most changes to them
 * also step a generation number, so that decoding plans compiled earlier can be told to be stale.
 * Small conversion helpers handle hexadecimal, binary, decimal and record-time text and report
 * unusable input through an empty result. The parity code builds on them: it counts numbered
 * entries of the memory map, reads each field from the index bytes and adds failures to a running
 * count. That count stays until a caller clears it, and a non-zero count makes the index check
 * keep a text of the index bytes.
 */
#include "memorymap/MBRTMemoryMapAnalyzer.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "api/MBRTSettingKeys.h"
#include "memorymap/MBRTMemoryMapKeys.h"
#include "memorymap/MemoryMapSupport.h"
#include "memorymap/QMVJsonParser.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateComponents.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "util/QMVDataConvert.h"

namespace velmo {

using platform::Data;
using platform::Dictionary;
using platform::Value;
using namespace memorymap;

// ---- support ----

namespace memorymap {

// Sixteen digits are exactly 64 bits, so the length limit is what keeps v from overflowing. Upper
// and lower case both count, and "1F" gives 1 * 16 + 15 = 31. A prefix such as "0x", a sign or a
// blank makes the whole text fail.
std::optional<uint64_t> parseHex(std::string_view text) {
  if (text.empty() || text.size() > 16)
    return std::nullopt;
  uint64_t v = 0;
  for (char c : text) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0)
      return std::nullopt;
    v = v * 16 + static_cast<uint64_t>(d);
  }
  return v;
}

// Drops the fraction towards zero, so -2.7 gives -2. Infinity, NaN and values beyond 64 bits give
// nothing, because casting them to an integer is undefined.
std::optional<int64_t> truncateToInt64(double value) {
  if (!std::isfinite(value))
    return std::nullopt;
  double t = std::trunc(value);
  // The two limits are -2^63 and 2^63, both exact as doubles. The lower one is itself a valid
  // int64_t and passes; the upper one is one too large, hence the >=.
  if (t < -9223372036854775808.0 || t >= 9223372036854775808.0)
    return std::nullopt;
  return static_cast<int64_t>(t);
}

// Reads as far as the number goes and ignores the rest: " -12ab" gives -12. Text without digits
// gives 0, so a caller cannot tell it from a real zero. Numbers too large for the result stop at
// the nearest 64-bit limit instead of wrapping.
int64_t leadingInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+'))
    negative = text[i++] == '-';
  uint64_t v = 0;
  bool overflow = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // The limit leaves room for a last digit of 9, so the multiplication below cannot wrap. A
    // number stopped here is at least ten times past the limit, far beyond the signed range, so
    // the early stop never changes the result.
    if (v > (std::numeric_limits<uint64_t>::max() - 9) / 10)
      overflow = true;
    else
      v = v * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  if (negative) {
    // The negative side reaches one further than the positive: 9223372036854775808 is allowed here
    // and becomes the smallest int64_t. Negating in unsigned arithmetic avoids the signed overflow
    // that this value would cause.
    if (overflow || v > 9223372036854775808ull)
      return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(0 - v);
  }
  if (overflow || v > 9223372036854775807ull)
    return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(v);
}

// Operation codes 0 to 4 are add, subtract, multiply, quotient and remainder. The first three work
// on unsigned copies, so a result beyond 64 bits wraps instead of being undefined. Division rounds
// towards zero and the remainder takes the sign of the left side: -7 and 2 give -3 and -1. A zero
// divisor or an unknown code gives nothing.
std::optional<int64_t> applyOperation(int64_t op, int64_t left, int64_t right) {
  auto ul = static_cast<uint64_t>(left);
  auto ur = static_cast<uint64_t>(right);
  switch (op) {
    case 0:
      return static_cast<int64_t>(ul + ur);
    case 1:
      return static_cast<int64_t>(ul - ur);
    case 2:
      return static_cast<int64_t>(ul * ur);
    case 3:
      if (right == 0)
        return std::nullopt;
      if (right == -1)  // the one quotient that does not fit wraps
        return static_cast<int64_t>(0 - ul);
      return left / right;
    case 4:
      if (right == 0)
        return std::nullopt;
      // The remainder by -1 is 0 for any left side. Answering here keeps the smallest int64_t away
      // from the % operator, where that pair is undefined.
      if (right == -1)
        return 0;
      return left % right;
    default:
      return std::nullopt;
  }
}

}  // namespace memorymap

// ---- fields and loading ----

MBRTMemoryMapAnalyzer::MBRTMemoryMapAnalyzer() = default;

// Hands out a copy taken under the lock, so the caller may keep it while another thread loads a
// new definition. The equipment definition has a lock separate from that of the four documents.
Dictionary MBRTMemoryMapAnalyzer::equipmentDefinition() const {
  std::lock_guard g(equipmentLock_);
  return equipmentDefinition_;
}
Value MBRTMemoryMapAnalyzer::settingReadIndexConvertFormat() const {
  std::lock_guard g(lock_);
  return settingReadIndexConvertFormat_;
}
Value MBRTMemoryMapAnalyzer::settingWriteIndexConvertFormat() const {
  std::lock_guard g(lock_);
  return settingWriteIndexConvertFormat_;
}
Value MBRTMemoryMapAnalyzer::vitalDataIndexesConvertFormat() const {
  std::lock_guard g(lock_);
  return vitalDataIndexesConvertFormat_;
}
Value MBRTMemoryMapAnalyzer::otherInfo() const {
  std::lock_guard g(lock_);
  return otherInfo_;
}
int32_t MBRTMemoryMapAnalyzer::formatVersion() const {
  std::lock_guard g(lock_);
  return formatVersion_;
}
// Stepping the generation is needed because plans are compiled for a format version; without it a
// plan for the old version would still look current.
void MBRTMemoryMapAnalyzer::setFormatVersion(int32_t v) {
  std::lock_guard g(lock_);
  formatVersion_ = v;
  definitionChanged();
}
Dictionary MBRTMemoryMapAnalyzer::repeatCountDictionary() const {
  std::lock_guard g(repeatLock_);
  return repeatCountDictionary_;
}

namespace {

// The format version the document names; 1 when it names none, or names one beyond 32 bits (logged:
// such a version is no version of any format, and cutting it down would pick one at random).
int32_t formatVersionOfOtherInfo(const Value& otherInfo) {
  Value version = otherInfo[kDecompositionFormatKeyFormatVersion];
  if (!version.isNumber())
    return 1;
  if (!fitsInt32(version)) {
    logError({"formatVersion = ", version.stringValue(), " does not fit 32 bits."});
    return 1;
  }
  return version.intValue();
}

}  // namespace

namespace {
// Only a JSON object is kept as a document; anything else leaves the field empty.
Value asDocument(Value v) {
  return v.isDictionary() ? v : Value();
}
}  // namespace

// Replaces the four documents, numbered 0 to 3, in one hold of the lock, so a reader such as
// isReady cannot see a mixture of two models. A document that does not load as an object leaves
// its field absent rather than keeping the previous model's. The version is taken from the new
// other information, so it has to come after that load.
void MBRTMemoryMapAnalyzer::setConvertFormatWithEquipmentName(std::string_view equipmentName) {
  std::lock_guard g(lock_);
  settingReadIndexConvertFormat_ =
      asDocument(QMVJsonParser::getProtocolFileWithEquipmentName(equipmentName, 0));
  settingWriteIndexConvertFormat_ =
      asDocument(QMVJsonParser::getProtocolFileWithEquipmentName(equipmentName, 1));
  vitalDataIndexesConvertFormat_ =
      asDocument(QMVJsonParser::getProtocolFileWithEquipmentName(equipmentName, 2));
  otherInfo_ = asDocument(QMVJsonParser::getProtocolFileWithEquipmentName(equipmentName, 3));
  formatVersion_ = formatVersionOfOtherInfo(otherInfo_);
  definitionChanged();
}

// Works as the loader by equipment name does, with the same numbering, order and single hold of
// the lock; just the source of the documents differs.
void MBRTMemoryMapAnalyzer::setConvertFormatWithFolderPath(std::string_view folderPath) {
  std::lock_guard g(lock_);
  settingReadIndexConvertFormat_ =
      asDocument(QMVJsonParser::getProtocolFileWithFolderPath(folderPath, 0));
  settingWriteIndexConvertFormat_ =
      asDocument(QMVJsonParser::getProtocolFileWithFolderPath(folderPath, 1));
  vitalDataIndexesConvertFormat_ =
      asDocument(QMVJsonParser::getProtocolFileWithFolderPath(folderPath, 2));
  otherInfo_ = asDocument(QMVJsonParser::getProtocolFileWithFolderPath(folderPath, 3));
  formatVersion_ = formatVersionOfOtherInfo(otherInfo_);
  definitionChanged();
}

// An absent, non-dictionary or empty definition is refused with false, and the one already held
// stays in use.
bool MBRTMemoryMapAnalyzer::setEquipmentDefinitionInfoWithDictionary(const Value& dictionary) {
  const Dictionary* d = dictionary.asDictionary();
  if (d == nullptr || d->empty())
    return false;
  std::lock_guard g(equipmentLock_);
  equipmentDefinition_ = *d;
  definitionChanged();
  return true;
}

// Does not step the generation, as the setting read format is not among the things a plan is
// compiled from. The setter of the write format follows the same rule, while the two setters after
// it do step the generation.
bool MBRTMemoryMapAnalyzer::setSettingReadIndexConvertFormatInfoWithDictionary(const Value& v) {
  if (!v.isDictionary())
    return false;
  std::lock_guard g(lock_);
  settingReadIndexConvertFormat_ = v;
  return true;
}
bool MBRTMemoryMapAnalyzer::setSettingWriteIndexConvertFormatInfoWithDictionary(const Value& v) {
  if (!v.isDictionary())
    return false;
  std::lock_guard g(lock_);
  settingWriteIndexConvertFormat_ = v;
  return true;
}
bool MBRTMemoryMapAnalyzer::setVitalDataIndexesConvertFormatInfoWithDictionary(const Value& v) {
  if (!v.isDictionary())
    return false;
  std::lock_guard g(lock_);
  vitalDataIndexesConvertFormat_ = v;
  definitionChanged();
  return true;
}
// Leaves formatVersion_ as it is; only the two folder and name loaders derive it from this
// document. A caller that needs another version has setFormatVersion for that.
bool MBRTMemoryMapAnalyzer::setOtherInfoWithDictionary(const Value& v) {
  if (!v.isDictionary())
    return false;
  std::lock_guard g(lock_);
  otherInfo_ = v;
  definitionChanged();
  return true;
}

// Looks at the four documents together under one lock. The equipment definition is not part of the
// answer; its absence shows when getMemoryMap gives an absent value.
bool MBRTMemoryMapAnalyzer::isReady() const {
  std::lock_guard g(lock_);
  return settingReadIndexConvertFormat_.isPresent() &&
         settingWriteIndexConvertFormat_.isPresent() &&
         vitalDataIndexesConvertFormat_.isPresent() && otherInfo_.isPresent();
}

Value MBRTMemoryMapAnalyzer::getMemoryMap() const {
  std::lock_guard g(equipmentLock_);
  Value section = equipmentDefinition_.get(MBRTSettingKeys::MBRT_SECTION_MEMORY_MAP_SECTION);
  return section.isDictionary() ? section : Value();
}

// A value of 1 makes getDataPointerWithByteData take the lowest byte first; any other value leaves
// the highest byte first.
int64_t MBRTMemoryMapAnalyzer::getByteOrder() const {
  std::lock_guard g(lock_);
  return number(otherInfo_, kOtherInfoKeyByteOrder, 0);
}
int64_t MBRTMemoryMapAnalyzer::getReverseInfo() const {
  std::lock_guard g(lock_);
  return number(otherInfo_, kOtherInfoKeyReverseSendData, 0);
}
Value MBRTMemoryMapAnalyzer::getUpdateRequiredBlocks() const {
  std::lock_guard g(lock_);
  return listAt(settingWriteIndexConvertFormat_, kDecompositionFormatKeyUpdateRequiredBlocks);
}
Value MBRTMemoryMapAnalyzer::getUpdateOptionalBlocks() const {
  std::lock_guard g(lock_);
  return listAt(settingWriteIndexConvertFormat_, kDecompositionFormatKeyUpdateOptionalBlocks);
}

// ---- helpers ----

bool MBRTMemoryMapAnalyzer::isDigitString(std::string_view text) {
  if (text.empty()) {
    logError({"string error."});
    return false;
  }
  return text.find_first_not_of("-0123456789") == std::string_view::npos;
}

bool MBRTMemoryMapAnalyzer::isDigitStringCallFromID(const Value& object) {
  return object.isString() && isDigitString(*object.asString());
}

ErrorInfo MBRTMemoryMapAnalyzer::makeErrorInfo(int64_t code,
                                               std::optional<std::string_view> message) {
  // The message goes to the log alone. The returned ErrorInfo is built from the code, so callers
  // have to decide by the code.
  logError({message ? Value(*message) : Value("nil")});
  return ErrorInfo(code);
}

namespace {
// The Gregorian calendar of record times, made once per thread and remade when the phone's
// time zone changes (making them costs far more than using them).
struct RecordTimeTools {
  std::string zone;
  std::unique_ptr<platform::Calendar> calendar;
};
// Fourteen decimal digits ("yyyyMMddHHmmss"), checked byte by byte (a search per byte through
// the digit set cost more than the rest of the check).
bool isRecordTimeText(std::string_view text) {
  if (text.size() != 14)
    return false;
  for (char c : text)
    if (c < '0' || c > '9')
      return false;
  return true;
}

// Each thread has its own calendar, so no lock is needed. A later call in the same thread may
// replace the calendar after a zone change, so a reference into it should not be kept across
// calls.
RecordTimeTools& recordTimeTools() {
  thread_local RecordTimeTools tools;
  platform::TimeZone zone = platform::TimeZone::current();
  if (!tools.calendar || tools.zone != zone.identifier()) {
    tools.zone = zone.identifier();
    tools.calendar = std::make_unique<platform::Calendar>(zone, platform::Locale("en_US_POSIX"));
  }
  return tools;
}
}  // namespace

// Cuts the fields at fixed places, checks their ranges, then lets the calendar build the moment
// and compares what it gives back. "20230431120000" passes the range check, since 31 is allowed
// for any month, but comes back as 1 May and gives nothing.
std::optional<platform::Date> MBRTMemoryMapAnalyzer::convertFromNSStringToNSDate(
    std::string_view text) {
  if (!isRecordTimeText(text))
    return std::nullopt;
  auto field = [&](size_t at, size_t n) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i)
      v = v * 10 + (text[i] - '0');
    return v;
  };
  const int year = field(0, 4), month = field(4, 2), day = field(6, 2);
  const int hour = field(8, 2), minute = field(10, 2), second = field(12, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 59)
    return std::nullopt;
  // The calendar rolls impossible dates over (30 February) and moves wall times that the clocks
  // skip; a date whose fields do not come back unchanged names no real local time.
  platform::DateComponents wanted;
  wanted.year = year;
  wanted.month = month;
  wanted.day = day;
  wanted.hour = hour;
  wanted.minute = minute;
  wanted.second = second;
  const platform::Calendar& calendar = *recordTimeTools().calendar;
  auto date = calendar.date(wanted);
  if (!date)
    return std::nullopt;
  using C = platform::Calendar::Component;
  auto back =
      calendar.dateComponents({C::year, C::month, C::day, C::hour, C::minute, C::second}, *date);
  if (back.year != year || back.month != month || back.day != day || back.hour != hour ||
      back.minute != minute || back.second != second)
    return std::nullopt;
  return date;
}

namespace {
// 1970-01-01 to the given day of the Gregorian calendar, in days (valid fields).
int64_t daysSinceEpochOfRecordDay(int64_t year, int64_t month, int64_t day) {
  // Years are counted from March, so a leap day is the last day of its year and needs no special
  // case. January and February therefore belong to the year before.
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  // Gives the days before a month counted from March, plus the day: April is month 1, (153 + 2) /
  // 5 = 31, the length of March. For 1 January 1970 the year is 1969, era 4, year of era 369 and
  // day of year 306.
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 Gregorian years has 146097 days, and 719468 is the count for 1 January 1970.
  // That day gives 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

// The month must already be within 1 to 12, because it indexes the table; both callers check it
// first. February has 29 days in 2000 but 28 in 1900.
int daysInRecordMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}
}  // namespace

// Gives the same answer as a full conversion but usually needs only arithmetic and two or three
// offset lookups. The calendar is kept for the cases those cannot settle.
bool MBRTMemoryMapAnalyzer::isRealLocalTime(std::string_view text) {
  if (!isRecordTimeText(text))
    return false;
  auto field = [&](size_t at, size_t n) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i)
      v = v * 10 + (text[i] - '0');
    return v;
  };
  const int year = field(0, 4), month = field(4, 2), day = field(6, 2);
  const int hour = field(8, 2), minute = field(10, 2), second = field(12, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 59)
    return false;
  // Before 1600 the calendar may still count Julian days: it decides.
  if (year < 1600)
    return convertFromNSStringToNSDate(text).has_value();
  // A day the month does not have rolls over in the calendar and does not come back.
  if (day > daysInRecordMonth(year, month))
    return false;
  // The wall time is real when a moment t shows it: t + offset(t) == wall. Trying the offset at
  // the wall time and then the one at the moment that gives finds t on either side of a nearby
  // change of offset; a time the clocks skipped (or changes close together) goes to the calendar.
  const int64_t wall =
      daysSinceEpochOfRecordDay(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  const platform::TimeZone& zone = recordTimeTools().calendar->timeZone();
  // Take a zone going from +1 to +2 hours at 01:00 GMT. Wall time 01:30 first guesses +2, finds +1
  // at 23:30 GMT, then +1 again at 00:30, so it is real. Wall time 02:30 guesses +2, finds +1 at
  // 00:30 and +2 at 01:30; the offsets never agree, and the calendar decides that the time was
  // skipped.
  int64_t offset = zone.secondsFromGMT(platform::Date(static_cast<double>(wall)));
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int64_t at = zone.secondsFromGMT(platform::Date(static_cast<double>(wall - offset)));
    if (at == offset)
      return true;
    offset = at;
  }
  return convertFromNSStringToNSDate(text).has_value();
}

bool MBRTMemoryMapAnalyzer::isCalendarDateTime(std::string_view text) {
  if (!isRecordTimeText(text))
    return false;
  auto field = [&](size_t at, size_t n) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i)
      v = v * 10 + (text[i] - '0');
    return v;
  };
  const int year = field(0, 4), month = field(4, 2), day = field(6, 2);
  const int hour = field(8, 2), minute = field(10, 2), second = field(12, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 59)
    return false;
  // Before 1600 the calendar may still count Julian days: it decides, as for a local time.
  if (year < 1600)
    return convertFromNSStringToNSDate(text).has_value();
  // The hour, minute and second were bounded above, so only the length of the month is left to
  // check. No time zone is asked, which is why a time skipped by the local clocks still passes.
  return day <= daysInRecordMonth(year, month);
}

// Writes the moment as the phone's current zone shows it, in the form convertFromNSStringToNSDate
// reads. A year above 9999 takes more than four digits, and such a text is no longer accepted
// there.
std::string MBRTMemoryMapAnalyzer::convertFromNSDateToNSString(platform::Date date) {
  using C = platform::Calendar::Component;
  auto c = recordTimeTools().calendar->dateComponents(
      {C::year, C::month, C::day, C::hour, C::minute, C::second}, date);
  // Six 64-bit numbers of at most 20 characters and the closing zero need 121 bytes, so the text
  // cannot be cut short.
  char buf[160];
  std::snprintf(
      buf, sizeof buf, "%04lld%02lld%02lld%02lld%02lld%02lld",
      static_cast<long long>(c.year.value_or(0)), static_cast<long long>(c.month.value_or(0)),
      static_cast<long long>(c.day.value_or(0)), static_cast<long long>(c.hour.value_or(0)),
      static_cast<long long>(c.minute.value_or(0)), static_cast<long long>(c.second.value_or(0)));
  return buf;
}

// Takes four digits at a time from the front, so "10100111" gives "a7". One to three digits left
// at the end are dropped without being looked at, and an empty text gives an empty result.
std::optional<std::string> MBRTMemoryMapAnalyzer::binaryToHex(std::string_view binary) {
  std::string out;
  for (size_t i = 0; i + 4 <= binary.size(); i += 4) {
    int v = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = binary[i + k];
      if (c != '0' && c != '1') {
        logError({"string error."});
        return std::nullopt;
      }
      v = v * 2 + (c - '0');
    }
    out.push_back("0123456789abcdef"[v]);
  }
  return out;
}

// Each digit becomes exactly four characters with leading zeros kept, so "a7" gives "10100111".
// One bad character refuses the whole text.
std::optional<std::string> MBRTMemoryMapAnalyzer::hexToBinary(std::string_view hex) {
  std::string out;
  out.reserve(hex.size() * 4);
  for (char c : hex) {
    auto v = parseHex(std::string_view(&c, 1));
    if (!v) {
      logError({"string error."});
      return std::nullopt;
    }
    for (int b = 3; b >= 0; --b)
      out.push_back(((*v >> b) & 1) ? '1' : '0');
  }
  return out;
}

// Nothing means that the entry is missing, is not a digit string or does not fit 64 bits, which
// callers must keep apart from a real 0. Reading stops at the first character that cannot continue
// the number: "12-3" passes the digit check and gives 12.
std::optional<int64_t> MBRTMemoryMapAnalyzer::memoryMapNumber(const Value& memoryMap,
                                                              std::string_view key) const {
  Value v = memoryMap[key];
  if (!isDigitStringCallFromID(v))
    return std::nullopt;
  const std::string& s = *v.asString();
  int64_t out = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec == std::errc::result_out_of_range)
    return std::nullopt;
  if (ec != std::errc())
    return 0;  // "-" alone or "--": no digits
  (void)p;
  return out;
}

// Replaces one placeholder, the first kind of the list that the pattern contains:
// "index_%ld_data_pointer_bit_layout" with 3 gives "index_3_data_pointer_bit_layout". A pattern
// without a placeholder comes back unchanged.
std::string MBRTMemoryMapAnalyzer::fillIndex(std::string_view pattern, int64_t n) {
  std::string s(pattern);
  std::string num = std::to_string(n);
  for (const char* token : {"%ld", "%d", "%@"}) {
    size_t pos = s.find(token);
    if (pos != std::string::npos) {
      s.replace(pos, std::string_view(token).size(), num);
      break;
    }
  }
  return s;
}

// ---- bit layouts, pointer fields and parity ----

uint32_t MBRTMemoryMapAnalyzer::createBitMask(std::string_view layout, char bitType) {
  // The last character of the layout stands for bit 0, so "PP11" with 'P' gives bits 3 and 2, the
  // mask 0xC. Of a longer layout only the last 32 characters count, which also keeps the shift
  // below 32.
  uint32_t mask = 0;
  size_t n = layout.size();
  size_t first = n > 32 ? n - 32 : 0;
  for (size_t i = first; i < n; ++i) {
    if (layout[i] == bitType)
      mask |= 1u << (n - 1 - i);
  }
  return mask;
}

// Only the length of the first run of '1' matters, not its place: "00111000" has a run of three
// and gives 7. The mask thus fits a value already shifted down to bit 0.
uint32_t MBRTMemoryMapAnalyzer::createUseBitMask(std::string_view layout) {
  size_t start = layout.find('1');
  if (start == std::string_view::npos)
    return 0;
  size_t k = 0;
  while (start + k < layout.size() && layout[start + k] == '1')
    ++k;
  // Shifting a 32-bit value by 32 is undefined, so a run that long gets the full mask directly.
  return k >= 32 ? 0xFFFFFFFFu : (1u << k) - 1;
}

// Reads an unsigned field of 1 to 8 bytes; since the result is never negative otherwise, -1 can
// stand for failure. The bytes 12 34 (hexadecimal) give 4660 with the highest byte first and 13330
// with byte order 1.
int64_t MBRTMemoryMapAnalyzer::getDataPointerWithByteData(const Data* byteData,
                                                          int64_t size,
                                                          int64_t address) const {
  if (byteData == nullptr) {
    logError({"byteData error."});
    return -1;
  }
  // The size and the sign of the address are tested before the sum, so the casts keep their values
  // and the addition cannot wrap. A field that ends exactly at the end of the data is accepted.
  if (size <= 0 || size > 8 || address < 0 ||
      static_cast<uint64_t>(address) + static_cast<uint64_t>(size) > byteData->size()) {
    logError({"data range is error."});
    return -1;
  }
  uint64_t v = 0;
  bool little = getByteOrder() == 1;
  for (int64_t k = 0; k < size; ++k) {
    uint8_t b = (*byteData)[static_cast<size_t>(address + (little ? size - 1 - k : k))];
    v = (v << 8) | b;
  }
  // An 8-byte field with its top bit set does not fit the signed result: refused like a bad range.
  if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    logError({"data range is error."});
    return -1;
  }
  return static_cast<int64_t>(v);
}

// Gives 1 for even parity and 0 for odd; an 'E' is looked for first and wins when both letters
// occur.
int64_t MBRTMemoryMapAnalyzer::getParityRule(std::string_view layout) {
  if (layout.find('E') != std::string_view::npos)
    return 1;
  if (layout.find('O') != std::string_view::npos)
    return 0;
  logError({"there is no parity check setting error."});
  return -1;
}

// The layout has one character per bit, so its length also tells how many bytes to read: 16
// characters are 2 bytes. A layout under 8 characters asks for 0 bytes and is refused by the read.
// A missing rule or unreadable field is only logged and does not count as a parity error.
void MBRTMemoryMapAnalyzer::checkParity(std::string_view layout,
                                        int64_t address,
                                        const Data& binary) {
  int64_t rule = getParityRule(layout);
  if (rule == -1) {
    logError({"no parity rule error: ", rule});
    return;
  }
  int64_t value =
      getDataPointerWithByteData(&binary, static_cast<int64_t>(layout.size() / 8), address);
  if (value < 0) {
    logError({"dataPointer error: ", value});
    return;
  }
  uint64_t bits = static_cast<uint64_t>(value);
  // A layout of 64 characters skips the mask, as a shift by 64 would be undefined.
  if (layout.size() < 64)
    bits &= (uint64_t{1} << layout.size()) - 1;
  int count = std::popcount(bits);
  // The parity bit itself is part of the count. The value 7 has three set bits, so it fails under
  // the even rule and passes under the odd one.
  bool fail = rule == 1 ? (count % 2 == 1) : (count % 2 == 0);
  if (fail)
    ++parityError_;
}

// Numbers start at 1 and must have no gaps: entries 1, 2 and 4 count as 2. An entry of -1 ends the
// list like a missing one, while an offset of 0 is counted. The pattern must contain a
// placeholder, because the loop ends only when the next number leads to a different key.
int64_t MBRTMemoryMapAnalyzer::getNumOfSetting(std::string_view pattern) const {
  Value mm = getMemoryMap();
  if (!mm) {
    logError({"memory map error."});
    return 0;
  }
  int64_t n = 0;
  while (true) {
    auto v = memoryMapNumber(mm, fillIndex(pattern, n + 1));
    if (!v || *v == -1)
      break;
    ++n;
  }
  return n;
}

namespace {
constexpr const char* kPointerLayout = "index_%ld_data_pointer_bit_layout";
constexpr const char* kPointerRead = "index_%ld_data_pointer_byte_offset_in_read";
constexpr const char* kUnsendLayout = "index_%ld_num_of_unsend_bit_layout";
constexpr const char* kUnsendRead = "index_%ld_num_of_unsend_byte_offset_in_read";
}  // namespace

// The number of read offsets sets how many fields are checked, and each layout is looked up under
// the same number. An entry with a missing layout or a negative offset is logged and skipped, so
// the remaining ones are still checked.
void MBRTMemoryMapAnalyzer::checkParityInReadIndexDataPointer(const Data& readIndex) {
  Value mm = getMemoryMap();
  if (!mm) {
    logError({"memory map error."});
    return;
  }
  int64_t n = getNumOfSetting(kPointerRead);
  for (int64_t i = 1; i <= n; ++i) {
    auto layout = text(mm, fillIndex(kPointerLayout, i));
    if (!layout) {
      logError({"data pointer bit layout error."});
      continue;
    }
    auto pos = memoryMapNumber(mm, fillIndex(kPointerRead, i));
    if (!pos || *pos < 0) {
      logError({"address error."});
      continue;
    }
    checkParity(*layout, *pos, readIndex);
  }
}

// Has its own count of entries, independent of the data pointers, but adds its failures to the
// same parityError_.
void MBRTMemoryMapAnalyzer::checkParityInReadIndexUnsendPointer(const Data& readIndex) {
  Value mm = getMemoryMap();
  if (!mm) {
    logError({"memory map error."});
    return;
  }
  int64_t n = getNumOfSetting(kUnsendRead);
  for (int64_t i = 1; i <= n; ++i) {
    auto layout = text(mm, fillIndex(kUnsendLayout, i));
    if (!layout) {
      logError({"unsend bit layout error."});
      continue;
    }
    auto pos = memoryMapNumber(mm, fillIndex(kUnsendRead, i));
    if (!pos || *pos < 0) {
      logError({"address error."});
      continue;
    }
    checkParity(*layout, *pos, readIndex);
  }
}

// Both groups are checked before the total is looked at, so one failure in either is enough to
// keep the index bytes. The total also includes failures left from earlier calls unless
// clearParityError was called in between.
void MBRTMemoryMapAnalyzer::checkParityInReadIndex(const Data& readIndex) {
  checkParityInReadIndexDataPointer(readIndex);
  checkParityInReadIndexUnsendPointer(readIndex);
  if (parityError_ <= 0)
    return;
  Value mm = getMemoryMap();
  if (!mm) {
    logError({"memory map error."});
    return;
  }
  auto size = memoryMapNumber(mm, "index_setting_pointer_unsend_size");
  if (!size || *size < 0) {
    logError({"read index block size error."});
    return;
  }
  // The defined size may be larger than the index received; the smaller of the two keeps the copy
  // inside the data.
  size_t n = std::min(static_cast<size_t>(*size), readIndex.size());
  parityErrorBinary_ = QMVDataConvert::convertionDataToString(Data(readIndex.bytes(), n));
}

// Works out a counter value whose parity fits the layout. The first letter gives the rule, 'O' for
// odd and anything else for even, and the part from the first '0' or '1' on marks the counter
// bits. With "E0001111" the mask is 15: the value 7 has three set bits, so bit 7 is added and
// gives 135, while 5 has two and stays 5.
uint64_t MBRTMemoryMapAnalyzer::getUnsetCleaerValue(uint64_t value, std::string_view layout) const {
  size_t first = layout.find_first_of("01");
  std::string_view clear =
      first == std::string_view::npos ? std::string_view() : layout.substr(first);
  uint64_t mask = 0;
  size_t n = clear.size();
  for (size_t i = 0; i < n; ++i) {
    // Characters standing for bit 64 or higher are passed over, since the shift would be
    // undefined.
    if (clear[i] == '1' && n - 1 - i < 64)
      mask |= uint64_t{1} << (n - 1 - i);
  }
  int count = std::popcount(value & mask);
  bool odd = !layout.empty() && layout.front() == 'O';
  uint64_t result = value;
  // The parity bit lies just above the marked part, at bit n. Adding is the same as setting it,
  // because the masked value has only bits below n.
  if ((odd && count % 2 == 0) || (!odd && count % 2 == 1))
    result = (value & mask) + (n < 64 ? uint64_t{1} << n : 0);
  logDebug({"unSentNum:", value, ", bitLayout", std::string(layout), ", bitMask", mask,
            ", clearValueLayout:", std::string(clear), ", oddParity:", odd ? "YES" : "NO",
            ", oddBitCnt:", count, ", resultValue:", result});
  return result;
}

}  // namespace velmo
