/*
 * Reads the signed-in user's profile into a plain WeightProfile, either through UserProfile::fetch
 * or through a handle the caller already has open. Both ways end in read(), which normalises the
 * unit and lets test measures replace the stored texts. Those measures are shared by the whole
 * process and guarded by a mutex.
 */
#include "data/WeightProfile.h"

#include <charconv>
#include <cmath>
#include <mutex>

#include "base/CurrentUserEmail.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/testing/Reset.h"

namespace vantaline {

namespace {

struct Override {
  // Guards measures, which holds height first and weight second.
  std::mutex mutex;
  std::optional<std::pair<std::string, std::string>> measures;
};

Override& measuresOverride() {
  // Created once and never deleted, so the pointer captured by the registered reset stays valid
  // until the process ends.
  static Override* state = [] {
    auto* made = new Override;
    platform::testing::registerReset("WeightProfile", [made] {
      std::lock_guard<std::mutex> lock(made->mutex);
      made->measures.reset();
    });
    return made;
  }();
  return *state;
}

std::string textField(const UserProfile& profile, const char* name) {
  const platform::Value value = profile.value(name);
  return value.isString() ? value.stringValue() : std::string();
}

// Changes only A to Z, leaving the bytes of other UTF-8 characters intact.
std::string lowercaseKey(std::string text) {
  for (auto& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

std::optional<WeightProfile> WeightProfile::current() {
  return read(UserProfile::fetch(storedUserEmail()));
}

std::optional<WeightProfile> WeightProfile::current(platform::db::Database& database) {
  auto stored = database.object<UserProfile>(platform::Value(lowercaseKey(storedUserEmail())));
  return read(stored);
}

std::optional<WeightProfile> WeightProfile::read(const std::optional<UserProfile>& profile) {
  if (!profile)
    return std::nullopt;
  WeightProfile out;
  out.height = textField(*profile, "height");
  out.weight = textField(*profile, "weight");
  out.weightUnit = normalizedUnit(profile->weightUnit());
  out.weightRange = profile->weightRange();
  out.isWeightFilteringActive = profile->isWeightFilteringActive();
  auto& state = measuresOverride();
  std::lock_guard<std::mutex> lock(state.mutex);
  // An override replaces both texts, even with empty ones; unit and filter settings still come
  // from the profile.
  if (state.measures) {
    out.height = state.measures->first;
    out.weight = state.measures->second;
  }
  return out;
}

// The comparison is exact, so "LBS" reads as "kg".
std::string WeightProfile::normalizedUnit(const std::string& unit) {
  return unit == "lbs" || unit == "st" ? unit : "kg";
}

std::optional<double> WeightProfile::decimal(const std::string& text) {
  if (text.empty() || text.front() == ' ' || text.front() == '\t' || text.front() == '\n')
    return std::nullopt;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (*begin == '+')
    ++begin;
  double value = 0;
  auto [ptr, error] = std::from_chars(begin, end, value);
  // Rejects leftovers ("70kg") as well as "inf" and "nan", which from_chars accepts.
  if (error != std::errc() || ptr != end || !std::isfinite(value))
    return std::nullopt;
  return value;
}

void WeightProfile::overrideMeasures(
    std::optional<std::pair<std::string, std::string>> heightAndWeight) {
  auto& state = measuresOverride();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.measures = std::move(heightAndWeight);
}

}  // namespace vantaline
