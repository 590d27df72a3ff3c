/*
 * Maps each report vital to its raw value and its analytics screen name through one constant
 * table, which the three lookups scan from the top. The views they return point at string literals
 * and stay valid for the whole run.
 */
#include "screen/RoutedScreens.h"

namespace vantaline {

namespace routedscreens {

struct ShareTypeNames {
  ShareType type;
  std::string_view rawValue;
  std::string_view screenName;
};

// In declaration order.
constexpr ShareTypeNames kShareTypes[] = {
    {ShareType::BP, "BP", "HISTORY_BP_SHARE_REPORT"},
    {ShareType::Activity, "Activity", "HISTORY_ACTIVITY_SHARE_REPORT"},
    {ShareType::Weight, "Weight", "HISTORY_WEIGHT_SHARE_REPORT"},
    {ShareType::Sleep, "Sleep", "HISTORY_SLEEP_SHARE_REPORT"},
    {ShareType::All, "All", "SHARE_REPORT"},
    {ShareType::Temperature, "Temperature", "HISTORY_TEMPERATURE_SHARE_REPORT"},
    {ShareType::Oxygen, "Oxygen", "HISTORY_OXYGEN_SHARE_REPORT"},
};

}  // namespace routedscreens

// A type without a row gives an empty view, so a new case needs its row in the table too.
std::string_view rawValue(ShareType type) {
  for (const auto& names : routedscreens::kShareTypes)
    if (names.type == type)
      return names.rawValue;
  return {};
}

std::optional<ShareType> shareType(std::string_view rawValue) {
  for (const auto& names : routedscreens::kShareTypes)
    if (names.rawValue == rawValue)
      return names.type;
  return std::nullopt;
}

// A type without a row falls through to the same name as All, so this lookup never returns an
// empty view.
std::string_view screenName(std::optional<ShareType> type) {
  if (type)
    for (const auto& names : routedscreens::kShareTypes)
      if (names.type == *type)
        return names.screenName;
  return "SHARE_REPORT";
}

}  // namespace vantaline
