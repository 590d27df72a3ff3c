// DeviceDefinitionParser: finds the device-definition file (".sys") of a device model in the
// model's folder and reads it into a dictionary of sections, each a dictionary of key to text (or,
// for "command_list" lines, to a list of texts). Keys and values are kept exactly as written, no
// trimming. The parser never fails: a folder or file that cannot be read (or is not valid UTF-8)
// gives an empty result, and the file is named in an error line of the log.
// The search looks only at regular files inside the folder, in sorted order, and never follows a
// symbolic link.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace velmo {

class DeviceDefinitionParser {
 public:
  DeviceDefinitionParser() = default;

  // The definition of the model whose files are in the folder.
  platform::Dictionary getModelDefinitionWithFolderPath(std::string_view folderPath) const;
  // The folder path joined with the relative path of the first regular file whose
  // relative path contains ".sys".
  std::optional<std::string> getFilePath(std::string_view folderPath) const;
  // The parsing of a definition text alone.
  static platform::Dictionary parseDefinitionText(std::string_view text);
};

}  // namespace velmo
