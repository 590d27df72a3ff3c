#include "data/UploadFields.h"

#include <charconv>

#include "data/CurrentAppVersion.h"
#include "platform/app/Device.h"

namespace vantaline {

std::string shortestDecimalText(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc())
    return "0.0";
  std::string text(buffer, end);
  if (text.find_first_of(".eEn") == std::string::npos)
    text += ".0";
  return text;
}

std::string asciiLowercase(std::string text) {
  for (auto& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

void addPhoneFields(platform::Dictionary& upload) {
  if (auto version = currentAppVersion())
    upload.set("appVersion", platform::Value(*version));
  if (auto identifier = platform::Device::identifierForVendor()) {
    std::string plain;
    for (char c : *identifier)
      if (c != '-')
        plain += c;
    upload.set("phoneIdentifier", platform::Value(asciiLowercase(plain)));
  }
}

}  // namespace vantaline
