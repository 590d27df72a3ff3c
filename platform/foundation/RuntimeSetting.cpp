#include "platform/foundation/RuntimeSetting.h"

#include <cstdlib>

#include "platform/foundation/Files.h"

namespace platform {

namespace {

std::string trimmedSettingText(std::string_view text) {
  size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos)
    return "";
  size_t end = text.find_last_not_of(" \t\r");
  return std::string(text.substr(start, end - start + 1));
}

}  // namespace

std::string runtimeSetting(const char* environmentName,
                           std::string_view fileName,
                           std::string_view fileKey) {
  if (const char* value = std::getenv(environmentName); value && *value)
    return value;
  auto text = files::readText(Sandbox::library() / fileName);
  if (!text)
    return "";
  std::string_view rest = *text;
  while (!rest.empty()) {
    size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    size_t equals = line.find('=');
    if (equals == std::string_view::npos || trimmedSettingText(line).starts_with("#"))
      continue;
    if (trimmedSettingText(line.substr(0, equals)) == fileKey)
      return trimmedSettingText(line.substr(equals + 1));
  }
  return "";
}

}  // namespace platform
