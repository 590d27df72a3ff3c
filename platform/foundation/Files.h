// Files: the file operations the system needs, and the app's sandbox folders.
// The sandbox is one root folder chosen at start-up (the setting VANTALINE_HOME in the
// environment, else ~/.local/share/vantaline); under it lie Documents, Library,
// Library/Caches and tmp. Tests point it at a fresh temporary folder.
// Writes that must survive a crash go through writeFileAtomically: the bytes go to a temporary
// file beside the target, are flushed to disk, and the temporary file is renamed over the target,
// so a reader sees either the old or the new content, never a torn one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace platform {

namespace fs = std::filesystem;

// The error domain of file operations; codes are errno values.
inline constexpr const char* FileErrorDomain = "NSPOSIXErrorDomain";

class Sandbox {
 public:
  // The root; created on first use.
  static fs::path root();
  // Chooses the root (creates it and the standard folders). Used at start-up and by tests.
  static void setRoot(const fs::path& root);
  static fs::path documents();
  static fs::path library();
  static fs::path caches();
  static fs::path tmp();
};

namespace files {

bool exists(const fs::path& path);
bool isDirectory(const fs::path& path);
Result<Data> readFile(const fs::path& path);
Result<std::string> readText(const fs::path& path);
// Atomic replace: temporary file in the same folder, fsync, rename. Creates missing parent folders.
Result<void> writeFileAtomically(const fs::path& path, const Data& data);
Result<void> writeTextAtomically(const fs::path& path, std::string_view text);
Result<void> createDirectories(const fs::path& path);
// Removes a file or a folder with its content; removing what does not exist succeeds.
Result<void> remove(const fs::path& path);
// Every file and folder below path, as paths relative to it, sorted.
Result<std::vector<fs::path>> listRecursive(const fs::path& path);
// The entries directly inside path, as names, sorted.
Result<std::vector<std::string>> list(const fs::path& path);
// The size and the free space, in bytes, of the file system that holds path (as statvfs gives
// them: free space is what an unprivileged writer may use).
struct FileSystemAttributes {
  uint64_t systemSize = 0;
  uint64_t systemFreeSize = 0;
};
Result<FileSystemAttributes> fileSystemAttributes(const fs::path& path);
// Makes fileSystemAttributes answer these figures for every path that exists (tests, whose
// figures must not move with the machine's disk); nullopt returns to statvfs. Reset between
// tests.
void setFileSystemAttributesOverride(std::optional<FileSystemAttributes> attributes);
// Which file a path names as it stands (links followed) and its state: two stamps are equal while
// the same file keeps its size and modification time, so what was read from it can be kept.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modifiedNanoseconds = 0;
  friend auto operator<=>(const FileStamp&, const FileStamp&) = default;
};
// nullopt when the path names no regular file.
std::optional<FileStamp> stamp(const fs::path& path);
// A fresh, empty temporary folder (for tests and scratch work).
fs::path makeTemporaryDirectory(const std::string& prefix = "vantaline");

}  // namespace files
}  // namespace platform
