// How the sections of the region and video configuration files read their values: a key of the
// wrong kind counts as missing and takes its default. Texts are JSON strings; lists of texts are
// arrays whose every element is a string; Booleans are true and false, and the numbers 0 and 1
// count as false and true; an object of texts is an object whose every value is a string.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline::regionvalues {

// The object under the key, nullptr when it is missing or not an object.
const platform::Dictionary* object(const platform::Dictionary& table, std::string_view key);
// The object under the key when every value in it is a string.
const platform::Dictionary* objectOfTexts(const platform::Dictionary& table, std::string_view key);
bool isObjectOfTexts(const platform::Value& value);

std::string text(const platform::Dictionary& table,
                 std::string_view key,
                 std::string_view fallback = "");
std::optional<std::string> optionalText(const platform::Dictionary& table, std::string_view key);
bool boolean(const platform::Dictionary& table, std::string_view key, bool fallback);
std::vector<std::string> texts(const platform::Dictionary& table,
                               std::string_view key,
                               const std::vector<std::string>& fallback = {});
// A list of texts from a value; nullopt when it is not one.
std::optional<std::vector<std::string>> textList(const platform::Value& value);

}  // namespace vantaline::regionvalues
