/*
 * Turns reading values into the members of upload dictionaries. Members are collected by
 * UploadDictionaryBuilder::add() in two parallel vectors, and take() joins them into a dictionary,
 * with a key list shared through a per-thread cache when that is possible and member by member
 * otherwise. The two addPhoneFields() overloads write the same two fields, one into a builder and
 * one into a finished dictionary, so a change to one belongs in the other.
 */
#include "data/UploadFields.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <utility>

#include "data/CurrentAppVersion.h"
#include "platform/app/Device.h"

namespace vantaline {

std::string shortestDecimalText(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc())
    return "0.0";
  std::string text(buffer, end);
  // A whole number prints without a point, so "72" becomes "72.0", while "36.6" and "1e+30" stay
  // as they are. The 'n' keeps "inf" and "nan" from getting a ".0".
  if (text.find_first_of(".eEn") == std::string::npos)
    text += ".0";
  return text;
}

std::string asciiLowercase(std::string text) {
  // Only the bytes A to Z change, so the result does not depend on the locale and UTF-8 text
  // beyond ASCII passes through intact.
  for (auto& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

namespace {

// The key lists of this thread's recent upload dictionaries.
struct SharedKeyLists {
  static constexpr size_t kKept = 16;
  std::vector<
      std::pair<std::vector<std::string>, std::shared_ptr<const platform::Dictionary::SharedKeys>>>
      lists;

  std::shared_ptr<const platform::Dictionary::SharedKeys> find(
      const std::vector<std::string_view>& keys) {
    // Equal means the same keys in the same order; the four-iterator form also compares the
    // lengths.
    for (const auto& [held, shared] : lists)
      if (std::equal(held.begin(), held.end(), keys.begin(), keys.end()))
        return shared;
    auto shared =
        platform::Dictionary::shareKeys(std::vector<std::string>(keys.begin(), keys.end()));
    // Without a shared list nothing is cached, and take() falls back to setting members.
    if (!shared)
      return nullptr;
    // The list added first goes, however recently it was used: a 17th distinct list drops the
    // first.
    if (lists.size() == kKept)
      lists.erase(lists.begin());
    // The cache holds its own strings, because the views it is given need not outlive take().
    lists.emplace_back(std::vector<std::string>(keys.begin(), keys.end()), shared);
    return shared;
  }
};

}  // namespace

UploadDictionaryBuilder::UploadDictionaryBuilder(size_t expectedCount) {
  keys_.reserve(expectedCount);
  values_.reserve(expectedCount);
}

void UploadDictionaryBuilder::add(std::string_view key, platform::Value value) {
  keys_.push_back(key);
  values_.push_back(std::move(value));
}

platform::Dictionary UploadDictionaryBuilder::take() {
  const bool allPresent = std::all_of(values_.begin(), values_.end(),
                                      [](const platform::Value& v) { return v.isPresent(); });
  // One cache per thread, so it needs no lock.
  thread_local SharedKeyLists sharedLists;
  if (allPresent)
    if (auto shared = sharedLists.find(keys_)) {
      keys_.clear();
      return platform::Dictionary::withKeys(std::move(shared), std::exchange(values_, {}));
    }
  // Repeated keys or absent values: member by member.
  platform::Dictionary d;
  d.reserve(keys_.size());
  for (size_t i = 0; i < keys_.size(); ++i)
    d.set(keys_[i], std::move(values_[i]));
  keys_.clear();
  values_.clear();
  return d;
}

namespace {

// The phone's identifier for the vendor as uploads carry it: lower case, without its dashes.
std::optional<std::string> uploadPhoneIdentifier() {
  auto identifier = platform::Device::identifierForVendor();
  if (!identifier)
    return std::nullopt;
  std::string plain;
  for (char c : *identifier)
    if (c != '-')
      plain += c;
  return asciiLowercase(plain);
}

}  // namespace

void addPhoneFields(UploadDictionaryBuilder& upload) {
  if (auto version = currentAppVersion())
    upload.add("appVersion", platform::Value(*version));
  if (auto identifier = uploadPhoneIdentifier())
    upload.add("phoneIdentifier", platform::Value(*identifier));
}

void addPhoneFields(platform::Dictionary& upload) {
  if (auto version = currentAppVersion())
    upload.set("appVersion", platform::Value(*version));
  if (auto identifier = uploadPhoneIdentifier())
    upload.set("phoneIdentifier", platform::Value(*identifier));
}

}  // namespace vantaline
