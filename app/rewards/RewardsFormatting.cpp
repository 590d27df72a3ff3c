#include "rewards/RewardsFormatting.h"

#include <algorithm>
#include <cstdlib>

#include "platform/foundation/Locale.h"
#include "platform/foundation/NumberFormatter.h"

namespace vantaline {

std::string rewardsPointsText(int64_t points) {
  static const auto* formatter = [] {
    auto* made = new platform::NumberFormatter();
    made->setNumberStyle(platform::NumberFormatter::Style::decimal);
    made->setLocale(platform::Locale("en-GB"));
    made->setMaximumFractionDigits(0);
    return made;
  }();
  std::string text = formatter->string(static_cast<double>(points));
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::string rewardsCurrencySymbol(const std::string& currencyCode) {
  return platform::Locale("en_US").currencySymbol(currencyCode).value_or("$");
}

std::string rewardsMoneyText(const std::string& currencyCode, int64_t amount) {
  return rewardsCurrencySymbol(currencyCode) + std::to_string(amount);
}

double rewardsLeadingNumber(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  const double number = std::strtod(start, &end);
  return end == start ? 0 : number;
}

std::string rewardsPointsOverMaximumText(const std::string& earned, const std::string& maximum) {
  static const std::string unknown = "--";
  if (earned.empty() || earned == unknown)
    return unknown;
  if (maximum.empty() || maximum == unknown)
    return earned;
  return earned + "/" + maximum;
}

}  // namespace vantaline
