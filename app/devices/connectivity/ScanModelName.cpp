/*
 * Translates between the enum cases and their model names through one table searched in both
 * directions.
 */
#include "devices/connectivity/ScanModelName.h"

#include <array>
#include <utility>

namespace vantaline {

namespace scanmodelname {

// Separators differ between entries: "RQ-3382M_UWF" is found, while "RQ-3382M-UWF" gives none.
constexpr std::array<std::pair<ScanModelName, const char*>, 6> kScanModelNames{{
    {ScanModelName::rq3382mUzn, "RQ-3382M-UZN"},
    {ScanModelName::rq3382mUwf, "RQ-3382M_UWF"},
    {ScanModelName::rq3382mP, "RQ-3382M-P"},
    {ScanModelName::lv4186, "LV4186"},
    {ScanModelName::lv2186, "LV2186"},
    {ScanModelName::lv4186Qte, "LV4186QTE"},
}};

}  // namespace scanmodelname

std::string rawValue(ScanModelName name) {
  for (const auto& [kind, text] : scanmodelname::kScanModelNames)
    if (kind == name)
      return text;
  // Reached for a value outside the table, such as a case added to the enum alone.
  return {};
}

std::optional<ScanModelName> scanModelName(const std::string& rawValue) {
  for (const auto& [kind, text] : scanmodelname::kScanModelNames)
    if (rawValue == text)
      return kind;
  return std::nullopt;
}

}  // namespace vantaline
