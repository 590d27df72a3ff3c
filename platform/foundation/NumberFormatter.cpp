/*
 * Formats and reads numbers through an ICU DecimalFormat that is built lazily from settings stored
 * in Impl. Each setter changes its setting and discards the built format; string(), number() and
 * decimalSeparator() obtain a fresh or cached one from formatter(). Ordinals bypass that cache and
 * use a rule-based ICU format made for the call. A single mutex guards the settings and the cached
 * format, and the public methods take it before touching either.
 */
#include "platform/foundation/NumberFormatter.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>
#include <unicode/rbnf.h>

#include "platform/foundation/IcuBridge.h"

namespace platform {

namespace {

// A value outside the enumerators falls through to half-even, the same mode a new formatter starts
// with.
icu::DecimalFormat::ERoundingMode icuRounding(NumberFormatter::RoundingMode mode) {
  using M = NumberFormatter::RoundingMode;
  switch (mode) {
    case M::ceiling:
      return icu::DecimalFormat::kRoundCeiling;
    case M::floor:
      return icu::DecimalFormat::kRoundFloor;
    case M::down:
      return icu::DecimalFormat::kRoundDown;
    case M::up:
      return icu::DecimalFormat::kRoundUp;
    case M::halfEven:
      return icu::DecimalFormat::kRoundHalfEven;
    case M::halfDown:
      return icu::DecimalFormat::kRoundHalfDown;
    case M::halfUp:
      return icu::DecimalFormat::kRoundHalfUp;
  }
  return icu::DecimalFormat::kRoundHalfEven;
}

// ICU keeps digit counts within this bound; larger settings are clamped to it.
constexpr int kMaximumDigits = 340;

// Negative counts become 0 and 500 becomes 340, so callers get no error for an out-of-range
// setting.
int clampDigits(int digits) {
  return std::clamp(digits, 0, kMaximumDigits);
}

}  // namespace

// The member functions here do not lock. The caller must hold the mutex for the call and for as
// long as it uses the returned format.
struct NumberFormatter::Impl {
  std::mutex mutex;
  Style style = Style::none;
  Locale locale = Locale::current();
  int minimumFractionDigits = 0;
  int maximumFractionDigits = 0;
  int minimumIntegerDigits = 1;
  bool grouping = false;
  RoundingMode rounding = RoundingMode::halfEven;
  // Empty means the locale's own separator. Once set, it survives later changes of style and
  // locale, because neither touches it.
  std::optional<std::string> decimalSeparator;
  // Built on first use after a change; ICU formatters are not safe for concurrent use, so every
  // use holds the mutex.
  std::unique_ptr<icu::DecimalFormat> format;

  // Locale, rounding mode and a custom decimal separator are kept. With the decimal style in
  // "en_US", 1234.5678 comes out as "1,234.568": grouped, with at most three fraction digits.
  void applyStyle(Style s) {
    style = s;
    minimumFractionDigits = 0;
    minimumIntegerDigits = 1;
    maximumFractionDigits = s == Style::decimal ? 3 : 0;
    grouping = s != Style::none;
    format.reset();
  }

  std::string ordinal(double number) const {
    UErrorCode status = U_ZERO_ERROR;
    icu::RuleBasedNumberFormat format(icu::URBNF_ORDINAL, icu::Locale(locale.identifier().c_str()),
                                      status);
    if (U_FAILURE(status))
      return {};
    icu::UnicodeString out;
    // Halves round away from zero here whatever the rounding mode: 2.5 becomes 3, where half-even
    // would give 2. Digit counts and grouping play no part either.
    format.format(static_cast<int64_t>(std::llround(number)), out);
    return detail::toUtf8(out);
  }

  // Returns the cached format, or builds one and applies all the settings. Null means ICU could
  // not supply a DecimalFormat for the locale. Nothing is cached then, so the next call tries
  // again.
  icu::DecimalFormat* formatter() {
    if (format)
      return format.get();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale icuLocale(locale.identifier().c_str());
    // The ordinal style also takes the plain instance here, which is what decimalSeparator() reads
    // in that style.
    std::unique_ptr<icu::NumberFormat> created(
        style == Style::percent ? icu::NumberFormat::createPercentInstance(icuLocale, status)
                                : icu::NumberFormat::createInstance(icuLocale, status));
    auto* decimal = dynamic_cast<icu::DecimalFormat*>(created.get());
    if (U_FAILURE(status) || !decimal)
      return nullptr;
    // Ownership moves over only after the cast and the status have been checked. On the failure
    // path above, the first pointer still frees the object.
    created.release();
    format.reset(decimal);
    // Maximum first: ICU raises the maximum to a larger minimum, and lowers the minimum to a
    // smaller maximum, whichever is set last.
    format->setMaximumFractionDigits(maximumFractionDigits);
    format->setMinimumFractionDigits(std::min(minimumFractionDigits, maximumFractionDigits));
    format->setMinimumIntegerDigits(minimumIntegerDigits);
    format->setGroupingUsed(grouping);
    format->setRoundingMode(icuRounding(rounding));
    format->setLenient(false);
    if (decimalSeparator) {
      // ICU hands out its symbols as read-only, so a copy is changed and then installed.
      icu::DecimalFormatSymbols symbols(*format->getDecimalFormatSymbols());
      symbols.setSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol,
                        detail::toUnicode(*decimalSeparator));
      format->setDecimalFormatSymbols(symbols);
    }
    return format.get();
  }
};

NumberFormatter::NumberFormatter() : impl_(std::make_unique<Impl>()) {}
NumberFormatter::~NumberFormatter() = default;

NumberFormatter::Style NumberFormatter::numberStyle() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->style;
}

// Overwrites digit counts and grouping set earlier, so the style has to be chosen before they are
// adjusted.
void NumberFormatter::setNumberStyle(Style style) {
  std::lock_guard lock(impl_->mutex);
  impl_->applyStyle(style);
}

Locale NumberFormatter::locale() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->locale;
}

void NumberFormatter::setLocale(Locale locale) {
  std::lock_guard lock(impl_->mutex);
  impl_->locale = std::move(locale);
  // The built format carries the old locale's symbols and patterns and has to be made again.
  impl_->format.reset();
}

int NumberFormatter::minimumFractionDigits() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->minimumFractionDigits;
}

// Keeps the minimum no larger than the maximum by raising the maximum: with the decimal style's 0
// to 3, setting 5 gives 5 to 5.
void NumberFormatter::setMinimumFractionDigits(int digits) {
  std::lock_guard lock(impl_->mutex);
  impl_->minimumFractionDigits = clampDigits(digits);
  impl_->maximumFractionDigits =
      std::max(impl_->maximumFractionDigits, impl_->minimumFractionDigits);
  impl_->format.reset();
}

int NumberFormatter::maximumFractionDigits() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->maximumFractionDigits;
}

// The mirror case lowers the minimum: with 2 to 3 in force, setting 1 gives 1 to 1. In both
// setters the latest call wins.
void NumberFormatter::setMaximumFractionDigits(int digits) {
  std::lock_guard lock(impl_->mutex);
  impl_->maximumFractionDigits = clampDigits(digits);
  impl_->minimumFractionDigits =
      std::min(impl_->minimumFractionDigits, impl_->maximumFractionDigits);
  impl_->format.reset();
}

int NumberFormatter::minimumIntegerDigits() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->minimumIntegerDigits;
}

void NumberFormatter::setMinimumIntegerDigits(int digits) {
  std::lock_guard lock(impl_->mutex);
  impl_->minimumIntegerDigits = clampDigits(digits);
  impl_->format.reset();
}

bool NumberFormatter::usesGroupingSeparator() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->grouping;
}

void NumberFormatter::setUsesGroupingSeparator(bool uses) {
  std::lock_guard lock(impl_->mutex);
  impl_->grouping = uses;
  impl_->format.reset();
}

NumberFormatter::RoundingMode NumberFormatter::roundingMode() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->rounding;
}

void NumberFormatter::setRoundingMode(RoundingMode mode) {
  std::lock_guard lock(impl_->mutex);
  impl_->rounding = mode;
  impl_->format.reset();
}

// Although const, this may build the format, since constness does not reach through the impl_
// pointer. Without a format it answers ".".
std::string NumberFormatter::decimalSeparator() const {
  std::lock_guard lock(impl_->mutex);
  icu::DecimalFormat* format = impl_->formatter();
  if (!format)
    return ".";
  return detail::toUtf8(format->getDecimalFormatSymbols()->getSymbol(
      icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
}

void NumberFormatter::setDecimalSeparator(std::string separator) {
  std::lock_guard lock(impl_->mutex);
  impl_->decimalSeparator = std::move(separator);
  impl_->format.reset();
}

std::string NumberFormatter::string(double number) const {
  std::lock_guard lock(impl_->mutex);
  // Checked before formatter(), whose DecimalFormat would print plain digits instead of an
  // ordinal.
  if (impl_->style == Style::ordinal)
    return impl_->ordinal(number);
  icu::DecimalFormat* format = impl_->formatter();
  // A format that cannot be built yields an empty string rather than an error.
  if (!format)
    return {};
  icu::UnicodeString out;
  format->format(number, out);
  return detail::toUtf8(out);
}

std::optional<double> NumberFormatter::number(std::string_view text) const {
  // numberStyle() takes the mutex itself, so this test has to come before the lock below. The
  // mutex is not recursive, and calling it afterwards would deadlock.
  if (text.empty() || numberStyle() == Style::ordinal)
    return std::nullopt;
  icu::UnicodeString input = detail::toUnicode(text);
  std::lock_guard lock(impl_->mutex);
  icu::DecimalFormat* format = impl_->formatter();
  if (!format)
    return std::nullopt;
  icu::Formattable result;
  icu::ParsePosition position(0);
  format->parse(input, result, position);
  // ICU stops at the first character it cannot use and still reports success. For "12abc" the
  // index is 2 but the length is 5, so the text is refused. Both are counted in UTF-16 units.
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
    return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  // ICU may hand back an integer or a floating result; getDouble() converts either. In the percent
  // style "50%" reads as 0.5.
  double value = result.getDouble(status);
  if (U_FAILURE(status))
    return std::nullopt;
  return value;
}

}  // namespace platform
