/*
 * Turns a failed answer of the web service into a text for the user, through a bundled property
 * list that maps codes to string keys. Both message functions load that list anew on each call, so
 * they share no cached state.
 */
#include "network/ErrorCodeTable.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "ui/Localization.h"

namespace vantaline {

std::map<std::string, std::string> loadErrorCodeTable() {
  std::map<std::string, std::string> codes;
  auto path = platform::Bundle::main().pathForResource("ErrorCodes", "plist");
  if (!path)
    return codes;
  auto table = platform::PropertyList::parseFile(*path);
  if (!table || !table->isDictionary())
    return codes;
  for (const auto& [code, key] : *table->asDictionary()) {
    const std::string* text = key.asString();
    // Drops the entries already copied as well, so a caller never sees half a table.
    if (!text)
      return {};
    codes.emplace(code, *text);
  }
  return codes;
}

std::optional<std::string> localizedServiceErrorMessage(const platform::Dictionary& response) {
  const platform::Value success = response["success"];
  if (!success.isBool() || success.boolValue())
    return std::nullopt;
  std::string code = response["errorCode"].stringOr("");
  // The unsigned char parameter keeps std::toupper defined for bytes above 127. A code "Abc_1" is
  // looked up as "ABC_1".
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  auto codes = loadErrorCodeTable();
  auto found = codes.find(code);
  // An unknown code and an empty key both skip the lookup of a text.
  std::string text =
      found == codes.end() || found->second.empty() ? std::string() : localized(found->second);
  return text.empty() ? localized("def_something_went_wrong") : text;
}

std::string noInternetConnectionMessage() {
  const auto codes = loadErrorCodeTable();
  const auto found = codes.find("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
  return localized(found == codes.end() ? std::string() : found->second);
}

}  // namespace vantaline
