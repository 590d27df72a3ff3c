// FileManagerZQEcgMonitor: where the kit keeps its recordings. The folders lie in the app's
// sandbox (platform::Sandbox); asking for a path creates nothing.
#pragma once

#include <string>

namespace ritmova {

class FileManagerZQEcgMonitor {
 public:
  // The user's Documents folder.
  static std::string documentsDirectory();
  // documentsDirectory() with "ecgfiles" appended; the folder is not created.
  static std::string ecgFileDirectory();
};

}  // namespace ritmova
