// Utilities: the app-wide static operations (never instantiated): the app's version and build,
// facts about the phone (storage, phone calls, orientation), the support mail's body, number and
// time formats that follow the phone's settings, timestamps, digests and small file operations;
// and beside it the free operations and constants that screens and data code share (the screen on
// top, saved dates, region calendars, received integers, consent fields, layout and graph sizes).
//
// Names of files and folders given to the file operations are single names: a name with "/", or
// "." or "..", is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UiTypes.h"
#include "ui/PlatformUiForward.h"
#include "ui/TopViewController.h"

namespace vantaline {

// Layout sizes shared by table screens, in points.
inline constexpr double sectionHeaderHeight = 100;
inline constexpr double defaultRowHeight = 44;
inline constexpr double lastSectionFooterHeight = 86;
inline constexpr double errorViewPadding = 10;
// Point size of the light text font ("Lato-Light") in many labels.
inline constexpr double smallFontSize = 15;

// Sizes the vitals' graphs share.
// A tooltip's text keeps 6 pt from the box's sides ("7h 35min" is wider than its minimum size).
inline constexpr platform::ui::EdgeInsets graphToolTipInsets{2.5, 6, 0, 6};
inline constexpr platform::ui::Size graphToolTipSize{40, 26};
inline constexpr double graphAccessoryShift = 115;
inline constexpr platform::ui::Size graphAccessorySize{170, 80};
// The readings shown at once: a width in points divided by this, rounded.
inline constexpr double graphPointsPerReading = 100;

class Utilities {
 public:
  static constexpr int64_t bytesPerMegabyte = 1048576;
  // The main screen's native height in pixels of a 4-inch phone.
  static constexpr double compactScreenNativeHeight = 1136;

  // The information dictionary's text under the key, else the empty text.
  static std::string infoDictionaryString(const std::string& key);
  // The text without the blanks and line ends at either end.
  static std::string trimmed(const std::string& text);
  // "CFBundleShortVersionString" and "CFBundleVersion".
  static std::string appVersion();
  static std::string buildNumber();

  // The application can open "tel://" addresses and the cellular provider has a mobile network
  // code.
  static bool canMakePhoneCalls();
  // The connected scene's orientation is landscape; false without a key window.
  static bool isLandscape();
  // Sets the app delegate's orientation lock; with rotate, asks the scene (on the main queue,
  // later) to turn to landscape right when landscape, else to portrait.
  static void lockOrientation(platform::ui::InterfaceOrientationMask mask,
                              bool rotate,
                              bool landscape);
  // Asks the scene to turn; a refusal is written to the debug log.
  static void requestOrientationUpdate(platform::ui::WindowScene& scene,
                                       platform::ui::InterfaceOrientationMask orientations);

  enum class FileSystemAttribute { systemSize, systemFreeSize };
  // The attribute of the file system holding the Library folder in whole megabytes followed by
  // "MB"; "0" when the file system cannot be asked.
  static std::string storageSizeText(FileSystemAttribute attribute);
  // One line per device of this app in the user's database ("<model> | S/N <serial> | L/N <local
  // name> | ACTIVE:<1 or 0>"), newest first; empty without devices or database.
  static std::string registeredDevicesText();
  // The facts under the user's message in a support e-mail (see the .cpp for the lines).
  static std::string supportMailBody();

  // The first `count` capital letters, at most 26.
  static std::vector<std::string> alphabet(int count);
  // The phone's locale writes "MM dd" day first ("dd/MM", or a pattern starting with d or D).
  static bool isDayFirstDateFormat();
  // The step between axis labels: 20 for a span (whole maximum minus whole minimum) of 105 or
  // more, else a fifth of it in whole numbers but at least 5. Values that are not finite count as
  // a span of no size.
  static double graphAxisStep(double maximum, double minimum);
  // The integer with the current locale's grouping; its plain digits when formatting fails.
  static std::string formattedNumber(int64_t number);
  // The milliseconds plus the current zone's offset at that moment (whole seconds); saturates
  // instead of overflowing.
  static int64_t localTimestamp(int64_t utcMilliseconds);
  // Stores the date as whole milliseconds since 1970 under the key of the standard user defaults
  // and synchronises; a date whose milliseconds are not a finite 64-bit number is not stored.
  static void saveTimestamp(platform::Date date, const std::string& key);
  static platform::Data sha256(const platform::Data& data);
  // Of the text's UTF-8 bytes.
  static platform::Data md5(std::string_view text);
  // Two lower-case hexadecimal digits per byte.
  static std::string hexString(const platform::Data& data);
  // The quotient rounded to the nearest whole number (half away from zero); 0 for a divisor of 0.
  static int64_t roundedQuotient(int64_t dividend, int64_t divisor);
  // The time-of-day pattern of the phone's settings: "h:mm a" on a 12-hour clock ("aK:mm" in
  // Japanese); "HH:mm" on a 24-hour clock ("KK:mm" in Japanese, "hh:mm" in French).
  static std::string localizedTimeFormat();
  // The true date is in the last `days` days: its day starts no earlier than the start of the day
  // `days` days before today, and before now.
  static bool isDate(platform::Date date, int withinLastDays);

  // value x 10^exponent, computed in double precision and narrowed to single precision, written
  // as plain decimal text: a full stop as decimal separator, no grouping, at most three fraction
  // digits (rounded half to even, trailing zeros dropped): 6545, -2 gives "65.45"; 16777217, 0
  // gives "16777216". A product beyond single precision writes "INF" or "-INF".
  static std::string posixDecimalString(int64_t value, int64_t exponent);

  // Seconds since 1970 of a transferred date text ("yyyyMMddHHmmss", read in the phone's current
  // time zone by deviceTimestampFormatter()); 0 when the text is absent or does not read.
  static double timeInterval(const std::optional<std::string>& dateString);

  // The value under key when it is an integer (not a bool, double or text); nullopt otherwise.
  static std::optional<int64_t> integerValue(const platform::Dictionary& dictionary,
                                             std::string_view key);

  // The folder of that name in Documents, created with its parents when missing; nullopt when
  // it cannot be made (written to the debug log) or the name is not a single name.
  static std::optional<std::filesystem::path> documentsFolder(const std::string& named);
  // Fetches the address into Documents/<folder>/<fileName>.<fileExtension> on a worker and
  // answers once, on the main queue: the file when it was already there (nothing is loaded) or
  // the body of a 2xx answer was written; nullopt for an invalid address or names, a failed or
  // non-2xx load (nothing is written) or a failed write.
  using DownloadCompletion = std::function<void(std::optional<std::filesystem::path>)>;
  static void downloadFile(const std::string& from,
                           const std::string& fileName,
                           const std::string& fileExtension,
                           const std::string& folder,
                           DownloadCompletion completion);
  // Removes every item directly inside the folder of Documents; an item that cannot be removed is
  // passed over. A folder that cannot be listed (or an invalid name) is the error.
  static platform::Result<void> removeAllFiles(std::string_view inDocumentsFolder);
  // Creates the folder with its parents and writes the data to <fileName><fileExtension> in it,
  // replacing a file of that name; answers the file's absolute path.
  static platform::Result<std::string> saveFile(const platform::Data& data,
                                                const std::filesystem::path& directoryPath,
                                                const std::string& fileName,
                                                const std::string& fileExtension);
  // The first count capital letters "A", "B", ... in order: at most 26, none for 0 or less.
  static std::vector<std::string> alphabet(int64_t count);
  // A localised format with texts put in: each "%@" takes the next argument, "%n$@" the n-th,
  // "%%" is one "%"; a placeholder without an argument gives the empty text, and any other "%"
  // stays as it is.
  static std::string formatted(std::string_view format, const std::vector<std::string>& arguments);
};

// A device's or product's name to be put into a sentence: set apart as one left-to-right run (a
// left-to-right isolate around it), so that in a right-to-left sentence its own marks, such as a
// trade mark sign after it, stay on its side. The empty name stays empty.
std::string nameInSentence(const std::string& name);
// The date stored by Utilities::saveTimestamp: a 64-bit integer other than 0, as milliseconds.
std::optional<platform::Date> savedDate(const std::string& key);
// "EU", "AF" and "ME" (exactly) get the ISO 8601 calendar (weeks from Monday); any other code,
// or none, the calendar given.
platform::Calendar calendar(const std::optional<std::string>& regionCode,
                            const platform::Calendar& otherwise);
// A received record's integer: an integer as it is (a bool as 0 or 1, a whole real), a text read
// as the platform reads integers from text (0 when it starts with no number); nullopt for anything
// else, a missing key or a record that is no dictionary.
std::optional<int64_t> intValue(const std::string& key, const platform::Value& record);

}  // namespace vantaline
