// WeightProfile: what the weight features read of the signed-in user's profile: the height and
// weight texts (centimetres and kilograms as decimal text), the weight unit and the automatic
// filter's settings. The height and weight texts are read by field name, so a profile record
// without those fields reads them as empty text.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform::db {
class Database;
}

namespace vantaline {

class UserProfile;

struct WeightProfile {
  std::string height;
  std::string weight;
  // "kg", "lbs" or "st"; any other stored text reads "kg".
  std::string weightUnit = "kg";
  int64_t weightRange = -1;
  bool isWeightFilteringActive = false;

  // The profile of the signed-in user (the stored e-mail address), none without one or when the
  // database does not open.
  static std::optional<WeightProfile> current();
  // The same read through an open handle (inside its transaction).
  static std::optional<WeightProfile> current(platform::db::Database& database);
  // The unit text as the weight screens read it: "lbs", "st", otherwise "kg".
  static std::string normalizedUnit(const std::string& unit);
  // A decimal text read as a whole (no leading blank, nothing left over), finite; none otherwise.
  static std::optional<double> decimal(const std::string& text);

  // For tests while the stored profile has no height and weight fields: texts used in place of
  // the stored ones (nothing restores the stored ones).
  static void overrideMeasures(std::optional<std::pair<std::string, std::string>> heightAndWeight);

 private:
  static std::optional<WeightProfile> read(const std::optional<UserProfile>& profile);
};

}  // namespace vantaline
