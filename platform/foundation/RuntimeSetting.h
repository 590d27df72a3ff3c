// runtimeSetting: a value read at run time rather than built in (credentials, pass codes, the
// address of a service): the environment variable `environmentName` when it is set and not
// empty, else the entry `fileKey` of the settings file `fileName` in the sandbox's Library
// folder, one "key=value" a line (blanks around key and value ignored, lines starting with "#"
// are comments). A setting found nowhere is empty. Callers never log the values.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform {

std::string runtimeSetting(const char* environmentName,
                           std::string_view fileName,
                           std::string_view fileKey);

// Several settings of one file, the file read at most once: each request's `value` gets what
// runtimeSetting(environmentName, fileName, fileKey) would give.
struct RuntimeSettingRequest {
  const char* environmentName;
  std::string_view fileKey;
  std::string* value;
};
void runtimeSettings(std::string_view fileName, std::span<const RuntimeSettingRequest> requests);

}  // namespace platform
