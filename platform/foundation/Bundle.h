// Bundle: what the application ships, found by name and type. The main bundle's resources are the
// folder "resources" beside the executable (or in a folder above it, as in a build tree); the
// setting VANTALINE_RESOURCES in the environment, or setResourceRoot in tests, points elsewhere.
// Names and types are single file-name parts: a name with "/" or ".." finds nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class Bundle {
 public:
  explicit Bundle(std::filesystem::path resourceRoot,
                  std::string identifier = "",
                  std::string version = "");

  // The application's bundle.
  static Bundle& main();
  // Points the main bundle at another folder (tests); an empty path goes back to the default.
  static void setResourceRoot(const std::filesystem::path& root);

  const std::string& bundleIdentifier() const { return identifier_; }
  // The short version text ("1.0.0").
  const std::string& version() const { return version_; }
  const std::filesystem::path& resourcePath() const { return root_; }

  // resourcePath/[subdirectory/]name.type, if such a file exists. An empty type means the name is
  // the whole file name.
  std::optional<std::filesystem::path> pathForResource(const std::string& name,
                                                       const std::string& type,
                                                       const std::string& subdirectory = "") const;

 private:
  std::filesystem::path root_;
  std::string identifier_;
  std::string version_;
};

}  // namespace platform
