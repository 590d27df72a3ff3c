#include "FileManagerZQEcgMonitor.h"

#include "platform/foundation/Files.h"

namespace ritmova {

std::string FileManagerZQEcgMonitor::documentsDirectory() {
  return platform::Sandbox::documents().string();
}

std::string FileManagerZQEcgMonitor::ecgFileDirectory() {
  return (platform::Sandbox::documents() / "ecgfiles").string();
}

}  // namespace ritmova
