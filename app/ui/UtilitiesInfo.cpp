// Utilities: the app and the phone: versions, phone calls, orientation, storage, the support
// mail, and the formats and numbers that follow the phone's settings.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "base/TimeFormat.h"
#include "platform/app/CellularProvider.h"
#include "platform/app/Device.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowScene.h"
#include "ui/AppHost.h"
#include "ui/DateHelpers.h"
#include "ui/DeviceModelNames.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

namespace utilitiesinfo {

// A whole number of a finite double within the 64-bit range, else nullopt.
std::optional<int64_t> wholeNumber(double value) {
  if (!std::isfinite(value) || value < -9223372036854775808.0 || value >= 9223372036854775808.0)
    return std::nullopt;
  return static_cast<int64_t>(value);
}

int64_t saturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return sum;
}

}  // namespace utilitiesinfo

std::string Utilities::trimmed(const std::string& text) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  auto begin = std::find_if_not(text.begin(), text.end(), blank);
  auto end = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  return begin < end ? std::string(begin, end) : std::string();
}

std::string Utilities::infoDictionaryString(const std::string& key) {
  platform::Value value = platform::Bundle::main().objectForInfoDictionaryKey(key);
  const std::string* text = value.asString();
  return text ? *text : std::string();
}

std::string Utilities::appVersion() {
  return infoDictionaryString("CFBundleShortVersionString");
}

std::string Utilities::buildNumber() {
  return infoDictionaryString("CFBundleVersion");
}

bool Utilities::canMakePhoneCalls() {
  if (!platform::ui::Application::shared().canOpenURL("tel://"))
    return false;
  auto carrier = platform::CellularProvider::subscriberCellularProvider();
  return carrier && !carrier->mobileNetworkCode.empty();
}

bool Utilities::isLandscape() {
  auto scene = platform::ui::WindowScene::firstConnected();
  if (!scene || !scene->keyWindow())
    return false;
  auto orientation = scene->interfaceOrientation();
  return isLandscapeOrientation(orientation);
}

void Utilities::lockOrientation(platform::ui::InterfaceOrientationMask mask,
                                bool rotate,
                                bool landscape) {
  if (auto delegate = AppHost::current())
    delegate->setOrientationLock(mask);
  if (!rotate)
    return;
  auto scene = platform::ui::WindowScene::firstConnected();
  if (!scene)
    return;
  platform::DispatchQueue::main()->async([scene, landscape] {
    requestOrientationUpdate(*scene, landscape
                                         ? platform::ui::InterfaceOrientationMask::landscapeRight
                                         : platform::ui::InterfaceOrientationMask::portrait);
  });
}

void Utilities::requestOrientationUpdate(platform::ui::WindowScene& scene,
                                         platform::ui::InterfaceOrientationMask orientations) {
  scene.requestGeometryUpdate(orientations, [](const platform::Error& error) {
    platform::Log::write(platform::LogLevel::Debug, "[App]", error.localizedDescription());
  });
}

std::string Utilities::storageSizeText(FileSystemAttribute attribute) {
  auto attributes = platform::files::fileSystemAttributes(platform::Sandbox::library());
  if (!attributes)
    return "0";
  uint64_t bytes = attribute == FileSystemAttribute::systemSize ? attributes->systemSize
                                                                : attributes->systemFreeSize;
  return std::to_string(bytes / uint64_t(bytesPerMegabyte)) + "MB";
}

std::vector<std::string> Utilities::alphabet(int count) {
  std::vector<std::string> letters;
  for (int i = 0; i < count && i < 26; ++i)
    letters.push_back(std::string(1, char('A' + i)));
  return letters;
}

bool Utilities::isDayFirstDateFormat() {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale::current());
  formatter.setLocalizedDateFormatFromTemplate("MM dd");
  std::string format = formatter.dateFormat();
  if (format.empty())
    return false;
  return format == "dd/MM" || format[0] == 'd' || format[0] == 'D';
}

double Utilities::graphAxisStep(double maximum, double minimum) {
  double span = std::trunc(maximum) - std::trunc(minimum);
  if (std::isnan(span))
    return 5;
  if (span >= 105)
    return 20;
  auto fifth = utilitiesinfo::wholeNumber(std::trunc(span / 5));
  return fifth && *fifth > 5 ? double(*fifth) : 5;
}

std::string Utilities::formattedNumber(int64_t number) {
  platform::NumberFormatter formatter;
  formatter.setNumberStyle(platform::NumberFormatter::Style::decimal);
  std::string text = formatter.string(double(number));
  return text.empty() ? std::to_string(number) : text;
}

int64_t Utilities::localTimestamp(int64_t utcMilliseconds) {
  platform::Date moment(double(utcMilliseconds / 1000));
  int64_t offset = platform::TimeZone::current().secondsFromGMT(moment);
  return utilitiesinfo::saturatingAdd(utcMilliseconds, offset * 1000);
}

void Utilities::saveTimestamp(platform::Date date, const std::string& key) {
  auto milliseconds = utilitiesinfo::wholeNumber(std::round(date.timeIntervalSince1970 * 1000));
  if (!milliseconds) {
    platform::Log::write(platform::LogLevel::Debug, "[App]",
                         "A date out of range was not stored under " + key);
    return;
  }
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(*milliseconds), key);
  defaults->synchronize();
}

platform::Data Utilities::sha256(const platform::Data& data) {
  return platform::Crypto::sha256(data);
}

platform::Data Utilities::md5(std::string_view text) {
  return platform::Crypto::md5(text);
}

std::string Utilities::hexString(const platform::Data& data) {
  return data.hex();
}

int64_t Utilities::roundedQuotient(int64_t dividend, int64_t divisor) {
  if (divisor == 0)
    return 0;
  double quotient = std::round(double(dividend) / double(divisor));
  if (!std::isfinite(quotient))
    return 0;
  if (quotient >= 9223372036854775808.0)
    return std::numeric_limits<int64_t>::max();
  if (quotient < -9223372036854775808.0)
    return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(quotient);
}

std::string Utilities::localizedTimeFormat() {
  bool twelveHour = is24HourTimeFormat();
  std::string language = platform::Locale::current().languageCode().value_or("");
  if (language == "ja")
    return twelveHour ? "aK:mm" : "KK:mm";
  if (language == "fr")
    return twelveHour ? "h:mm a" : "hh:mm";
  return twelveHour ? "h:mm a" : "HH:mm";
}

bool Utilities::isDate(platform::Date date, int withinLastDays) {
  platform::Date now = platform::Clock::now();
  platform::Date dayStart = startOfDay(date);
  auto earliest = platform::Calendar::current().dateByAdding(platform::Calendar::Component::day,
                                                             -withinLastDays, startOfDay(now));
  if (!earliest)
    return false;
  return dayStart.timeIntervalSince1970 >= earliest->timeIntervalSince1970 &&
         dayStart.timeIntervalSince1970 < now.timeIntervalSince1970;
}

}  // namespace vantaline
