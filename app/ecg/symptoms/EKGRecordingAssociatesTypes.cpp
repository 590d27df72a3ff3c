/*
 * Converts tag kinds to text and back through one table, so that both directions agree. The
 * category key is derived from the same text, so changing a raw value also changes the key.
 */
#include "ecg/symptoms/EKGRecordingAssociatesTypes.h"

#include <array>
#include <cctype>

namespace vantaline {

namespace {

constexpr std::array<std::pair<EKGRecordingAssociatesTypes, const char*>, 5> kRawValues{{
    {EKGRecordingAssociatesTypes::Symptoms, "Symptoms"},
    {EKGRecordingAssociatesTypes::Activities, "Activities"},
    {EKGRecordingAssociatesTypes::Diet, "Diet"},
    {EKGRecordingAssociatesTypes::SharePDF, "SharePDF"},
    {EKGRecordingAssociatesTypes::Other, "Other"},
}};

}  // namespace

std::string rawValue(EKGRecordingAssociatesTypes type) {
  for (const auto& [kind, raw] : kRawValues)
    if (kind == type)
      return raw;
  return {};
}

std::optional<EKGRecordingAssociatesTypes> associatesTypeFromRawValue(const std::string& raw) {
  for (const auto& [kind, text] : kRawValues)
    if (raw == text)
      return kind;
  return std::nullopt;
}

std::string categoryKey(EKGRecordingAssociatesTypes type) {
  std::string key = rawValue(type);
  // The character goes through unsigned char because tolower is undefined for negative values.
  // "SharePDF" becomes "sharepdf".
  for (auto& c : key)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace vantaline
