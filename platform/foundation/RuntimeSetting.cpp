/*
 * Resolves settings from environment variables first and reads the file only if some are still
 * unresolved. runtimeSetting is a batch of one, so both entry points follow the same rules.
 */
#include "platform/foundation/RuntimeSetting.h"

#include <cstdlib>
#include <vector>

#include "platform/foundation/Files.h"

namespace platform {

namespace {

// Trimming "\r" lets files with CRLF line ends work.
std::string_view trimmedSettingText(std::string_view text) {
  size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos)
    return {};
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

}  // namespace

std::string runtimeSetting(const char* environmentName,
                           std::string_view fileName,
                           std::string_view fileKey) {
  std::string value;
  const RuntimeSettingRequest request{environmentName, fileKey, &value};
  runtimeSettings(fileName, {&request, 1});
  return value;
}

void runtimeSettings(std::string_view fileName, std::span<const RuntimeSettingRequest> requests) {
  // found marks settled requests, and missing counts the rest so that reading can stop early.
  std::vector<bool> found(requests.size(), false);
  size_t missing = 0;
  for (size_t i = 0; i < requests.size(); ++i) {
    const auto& request = requests[i];
    if (const char* value = std::getenv(request.environmentName); value && *value) {
      *request.value = value;
      found[i] = true;
    } else {
      // Cleared now, so the result is empty rather than stale if the file or key turns out to be
      // absent.
      request.value->clear();
      ++missing;
    }
  }
  if (missing == 0)
    return;
  auto text = files::readText(Sandbox::library() / fileName);
  if (!text)
    return;
  // The first line with a request's key gives its value.
  std::string_view rest = *text;
  while (!rest.empty() && missing > 0) {
    size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    // Only the first "=" separates, so "k=a=b" gives the value "a=b".
    size_t equals = line.find('=');
    if (equals == std::string_view::npos || trimmedSettingText(line).starts_with("#"))
      continue;
    const std::string_view key = trimmedSettingText(line.substr(0, equals));
    for (size_t i = 0; i < requests.size(); ++i) {
      // Skipping settled requests makes the first line win, even when its value is empty. The loop
      // goes on after a hit because several requests may share one key.
      if (found[i] || key != requests[i].fileKey)
        continue;
      *requests[i].value = trimmedSettingText(line.substr(equals + 1));
      found[i] = true;
      --missing;
    }
  }
}

}  // namespace platform
