// UploadFields: what the readings' cloud conversions share: the shortest decimal text of a float,
// ASCII lower case, and the phone's fields every upload dictionary ends with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline {

// The shortest decimal text that reads back as the same double, ".0" after a whole number.
std::string shortestDecimalText(double value);
std::string asciiLowercase(std::string text);
// "appVersion" (when the bundle gives one) and "phoneIdentifier" (the phone's identifier for
// this vendor without its "-", lower case; when the phone gives one).
void addPhoneFields(platform::Dictionary& upload);

// Builds an upload dictionary member by member, in the order added. The dictionaries of one
// thread with the same keys in the same order share one key list, so a batch of readings does
// not make and index its keys again for each. Keys are string literals or otherwise outlive
// take(); a key added twice keeps its first place and its last value, an absent value is left
// out, as with Dictionary::set.
class UploadDictionaryBuilder {
 public:
  explicit UploadDictionaryBuilder(size_t expectedCount = 0);
  void add(std::string_view key, platform::Value value);
  platform::Dictionary take();

 private:
  std::vector<std::string_view> keys_;
  std::vector<platform::Value> values_;
};
void addPhoneFields(UploadDictionaryBuilder& upload);

}  // namespace vantaline
