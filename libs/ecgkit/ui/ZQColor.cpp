/*
 * Builds colours from packed hex numbers, grey levels and hex strings. A string has its hash signs
 * stripped, is looked up in the reader's own cache and only on a miss is scanned and split into
 * channels. The palette methods either go through one of these two readers or build their colour
 * directly, which leaves the caches untouched. Both caches live in one static map inside cache(),
 * which fills in the seeds whenever it finds a cache empty, so readers must fetch their cache
 * through it on each call.
 */
#include "ui/ZQColor.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/testing/Reset.h"

namespace ritmova {

namespace {

// Splits the low 24 bits into channels: 0x2D9F86 gives 45, 159 and 134, each divided by 255. Bits
// above those 24 are masked away, so the top byte of an eight-digit value has no effect.
Color rgb(unsigned hex, double alpha = 1) {
  return Color(((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0,
               alpha);
}

Color grey(unsigned level, double alpha = 1) {
  return Color(level / 255.0, level / 255.0, level / 255.0, alpha);
}

// Hash signs inside the text stay; only the ends are trimmed. "#2D9F86" keeps positions 1 to 6,
// and a text that is empty or all hash signs gives an empty key, which scans as 0.
std::string stripHash(const std::string& hex) {
  size_t begin = hex.find_first_not_of('#');
  if (begin == std::string::npos)
    return "";
  size_t end = hex.find_last_not_of('#');
  return hex.substr(begin, end - begin + 1);
}

// Reads hex digits up to the first other character, as one unsigned 32-bit number (all ones
// when it overflows); 0 when nothing scans.
unsigned scanHex(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
    ++i;
  // The prefix is skipped only when both characters are there; otherwise the leading 0 is read as
  // an ordinary digit.
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
    i += 2;
  uint64_t value = 0;
  bool overflow = false;
  for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
    int digit = std::isdigit(static_cast<unsigned char>(text[i]))
                    ? text[i] - '0'
                    : std::tolower(static_cast<unsigned char>(text[i])) - 'a' + 10;
    value = value * 16 + unsigned(digit);
    // Clamping after each digit keeps the 64-bit value from wrapping however long the text is. The
    // flag makes the result all ones even when digits follow, and rgb() then turns that into
    // white.
    if (value > 0xFFFFFFFFu)
      overflow = true, value = 0xFFFFFFFFu;
  }
  return overflow ? 0xFFFFFFFFu : unsigned(value);
}

// One hex-colour cache, seeded with white and black, reset between tests.
std::map<std::string, Color>& cache(const char* name) {
  static std::map<std::string, std::map<std::string, Color>> caches;
  auto [it, inserted] = caches.try_emplace(name);
  // This test must come before the seeding below, which makes the map non-empty. It holds on first
  // use and again after a reset has cleared the map, so the reset is registered anew each time the
  // cache is refilled. The captured reference stays valid because std::map does not move its
  // elements when others are added.
  if (inserted || it->second.empty()) {
    platform::testing::registerReset(std::string("ritmova.") + name,
                                     [&m = it->second] { m.clear(); });
  }
  if (it->second.empty()) {
    // Keys are matched exactly as written, so "FFFFFF" finds this seed while "ffffff" misses it,
    // is scanned and gets an entry of its own.
    it->second.emplace("FFFFFF", Color::whiteColor());
    it->second.emplace("000000", Color::black());
  }
  return it->second;
}

}  // namespace

// The entry is stored opaque and the alpha is set on a copy, so requests for one string at alpha 1
// and then 0.5 share an entry without affecting each other.
Color ZQColor::colorWithHex(const std::string& hex, double alpha) {
  auto& colors = cache("ZQColor.hexCache");
  std::string key = stripHash(hex);
  auto it = colors.find(key);
  if (it == colors.end())
    it = colors.emplace(key, rgb(scanHex(key))).first;
  if (alpha == 1)
    return it->second;
  Color c = it->second;
  c.alpha = alpha;
  return c;
}

// The alpha counts only on a miss. A string first asked at 0.5 still answers 0.5 when asked at 1,
// and the seeded white and black ignore it from the start, so callers sharing a string should
// agree on its alpha.
Color UIColorHex::colorWithHex(const std::string& hex, double alpha) {
  auto& colors = cache("UIColorHex.hexCache");
  std::string key = stripHash(hex);
  auto it = colors.find(key);
  if (it == colors.end())
    it = colors.emplace(key, rgb(scanHex(key), alpha)).first;
  return it->second;
}

// Rounding undoes the division by 255 made in rgb(), where truncation could land one step lower:
// 45 / 255 comes back as 45 and prints as "2D".
std::string ZQColor::hexStringFromColor(const Color& c) {
  auto byte = [](double v) { return long(std::round(v * 255)); };
  char out[16];
  std::snprintf(out, sizeof out, "#%02lX%02lX%02lX", byte(c.red), byte(c.green), byte(c.blue));
  return out;
}

Color ZQColor::teal() {
  return colorWithHex("2D9F86", 1);
}
Color ZQColor::lightTeal() {
  return colorWithHex("6BC1B6", 1);
}
Color ZQColor::blue() {
  return colorWithHex("9DD3DF", 1);
}
Color ZQColor::lightBlue() {
  return colorWithHex("C4E5EC", 1);
}
Color ZQColor::navy() {
  return colorWithHex("142A39", 1);
}
Color ZQColor::greyOne() {
  return colorWithHex("F1F5F3", 1);
}
Color ZQColor::greyTwo() {
  return colorWithHex("BABFBD", 1);
}
Color ZQColor::greyThree() {
  return colorWithHex("536062", 1);
}
Color ZQColor::purple() {
  return colorWithHex("9268ae", 1);
}
Color ZQColor::green() {
  return colorWithHex("6BC077", 1);
}
Color ZQColor::yellow() {
  return colorWithHex("FDC246", 1);
}
Color ZQColor::red() {
  return colorWithHex("F15757", 1);
}
Color ZQColor::redTwo() {
  return colorWithHex("B53835", 1);
}
Color ZQColor::orange() {
  return colorWithHex("F78C4E", 1);
}
Color ZQColor::caribbeanGreen() {
  return rgb(0x00B591);
}
Color ZQColor::snow() {
  return rgb(0xFAFAFA);
}
Color ZQColor::tropicalRainForest() {
  return rgb(0x00735C);
}

Color ZQColors::EventBlue() {
  return rgb(0x0072BC);
}
Color ZQColors::EventGray() {
  return grey(243);
}
Color ZQColors::EventMediumGray() {
  return grey(204);
}
Color ZQColors::EventDarkGray() {
  return grey(93);
}
Color ZQColors::EventBlack() {
  return grey(51);
}
Color ZQColors::HrGrayColor() {
  return grey(214);
}
Color ZQColors::EventYellow() {
  return rgb(0xFFAE00);
}
Color ZQColors::MenuBackgroundBlue() {
  return UIColorHex::colorWithHex("#0072bc", 1);
}
Color ZQColors::MenuSelected() {
  return UIColorHex::colorWithHex("#00b3f0", 1);
}
Color ZQColors::JournalLightGray() {
  return grey(239);
}
Color ZQColors::JournalMediumGray() {
  return grey(102);
}
Color ZQColors::JournalEditGray() {
  return grey(195);
}
Color ZQColors::JournalWaveformGray() {
  return grey(191);
}
Color ZQColors::JournalDarkGray() {
  return EventBlack();
}
Color ZQColors::noiseLabelColor() {
  return grey(239);
}
Color ZQColors::bluePulsorNormal() {
  return rgb(0x00ABE8);
}
// Four fifths of the normal blue: 171 and 232 become 136.8 and 185.6. The dereference relies on
// the amount lying within 0 to 1 and on the colour having no pattern.
Color ZQColors::bluePulsorHighlighted() {
  return *zq_darker(bluePulsorNormal(), 0.2);
}
Color ZQColors::blueDark() {
  return rgb(0x00698F);
}
Color ZQColors::blueDarker() {
  return UIColorHex::colorWithHex("004B66", 1);
}
Color ZQColors::greyLighter() {
  return rgb(0xEAE9E8);
}
Color ZQColors::greyLightest() {
  return rgb(0xF7F6F4);
}
Color ZQColors::greyLightColor() {
  return rgb(0xD1D0CF);
}
Color ZQColors::greyDark() {
  return rgb(0x9E9C9C);
}
Color ZQColors::greyDarker() {
  return rgb(0x6B6A6A);
}
Color ZQColors::blackPulsor() {
  return rgb(0x242828);
}
Color ZQColors::blackPulsorTransparent() {
  return rgb(0x242828, 0.75);
}
Color ZQColors::undeterminedLabelColor() {
  return grey(204);
}
Color ZQColors::whitePulsorNormal() {
  return Color(1, 1, 1, 0.8);
}
Color ZQColors::whitePulsorHighlighted() {
  return Color(1, 1, 1, 0.5);
}
Color ZQColors::whitePulsorBackgroundNormal() {
  return Color(1, 1, 1, 0.2);
}
Color ZQColors::whitePulsorBackgroundHighlighted() {
  return Color(1, 1, 1, 0.2);
}
Color ZQColors::blueLightColor() {
  return UIColorHex::colorWithHex("70D9FF", 1);
}
Color ZQColors::blueLighter() {
  return rgb(0xD6F4FF);
}
Color ZQColors::pulsorGreen() {
  return rgb(0x6BC077);
}
Color ZQColors::pulsorOrange() {
  return rgb(0xFF8800);
}
Color ZQColors::pulsorYellow() {
  return rgb(0xFDC946);
}
Color ZQColors::pulsorRed() {
  return rgb(0xF15757);
}
Color ZQColors::greyOne() {
  return rgb(0xF1F5F3);
}
Color ZQColors::teal() {
  return rgb(0x2D9F86);
}
Color ZQColors::baseBackground() {
  return Color::whiteColor();
}

std::optional<Color> colorWithBrightness(const Color& c, double factor) {
  if (c.pattern)
    return std::nullopt;
  return Color(c.red * factor, c.green * factor, c.blue * factor, c.alpha);
}

// An amount of 0 keeps the colour and 1 gives black with the alpha unchanged.
std::optional<Color> zq_darker(const Color& c, double amount) {
  if (amount > 1 || amount < 0)
    return std::nullopt;
  return colorWithBrightness(c, 1 - amount);
}

// Scaling leaves black black, and bright channels can pass 1: at 0.2 a blue of 232 becomes 278.4,
// about 1.09.
std::optional<Color> zq_lighter(const Color& c, double amount) {
  if (amount > 1 || amount < 0)
    return std::nullopt;
  return colorWithBrightness(c, 1 + amount);
}

}  // namespace ritmova
