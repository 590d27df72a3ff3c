// EKGRecordingAssociatesTypes: the tag lists a recording carries (symptoms, activities, diet,
// other) and the result menu's share-PDF action, with their text raw values.
#pragma once

#include <optional>
#include <string>

namespace vantaline {

enum class EKGRecordingAssociatesTypes { Symptoms, Activities, Diet, SharePDF, Other };

// "Symptoms", "Activities", "Diet", "SharePDF", "Other".
std::string rawValue(EKGRecordingAssociatesTypes type);
// Exactly the five raw values; none for any other text.
std::optional<EKGRecordingAssociatesTypes> associatesTypeFromRawValue(const std::string& raw);
// The key of the kind's list in a recording's categories: the raw value in lower case.
std::string categoryKey(EKGRecordingAssociatesTypes type);

}  // namespace vantaline
