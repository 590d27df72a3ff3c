/*
 * Decides where recordings live and what they are called, deletes them, and checks the free space
 * before a new one. Names are built from a recording id that must first pass as a single file name
 * part, and paths are then formed under the recordings folder. File system failures are logged and
 * do not throw from here; callers see them as a false answer, or not at all where the function
 * returns nothing or a path.
 */
#include "interface/FileManagerZQEcgMonitor.h"

#include <algorithm>
#include <limits>

#include "interface/ZQAssert.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace ritmova {

namespace {
constexpr const char* kEcgFilesLogTag = "RitmovaKit";

// No path, an empty path and a file already gone all count as done, so deleting twice does no
// harm.
void removeRecordingFileIfPresent(const std::optional<std::string>& path) {
  if (!path || path->empty() || !platform::files::exists(*path))
    return;
  if (auto removed = platform::files::remove(*path); !removed)
    platform::Log::write(platform::LogLevel::Warning, kEcgFilesLogTag,
                         "Could not remove a recording file: " + removed.error().description());
}
}  // namespace

std::string FileManagerZQEcgMonitor::documentsDirectory() {
  return platform::Sandbox::documents().string();
}

// Only forms the path; ecgBasePath() is the one that creates the folder, so a path from
// jkwFilePathForRecordingId() may point into a folder that does not exist yet.
std::string FileManagerZQEcgMonitor::ecgFileDirectory() {
  return (platform::Sandbox::documents() / "ecgfiles").string();
}

std::string FileManagerZQEcgMonitor::ecgBasePath() {
  const std::string directory = ecgFileDirectory();
  if (!platform::files::isDirectory(directory)) {
    if (auto created = platform::files::createDirectories(directory); !created)
      platform::Log::write(
          platform::LogLevel::Warning, kEcgFilesLogTag,
          "Could not create the recordings folder: " + created.error().description());
  }
  // Returned even if creation failed, so the caller meets the failure only when it opens a file
  // there.
  return directory;
}

bool FileManagerZQEcgMonitor::isFileNamePart(const std::string& text) {
  // A slash would turn the name into a path to another folder. The length 2 is needed to put the
  // NUL character into the search set; without it the string would end after the slash.
  return !text.empty() && text != "." && text != ".." &&
         text.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

std::optional<std::string> FileManagerZQEcgMonitor::jkwFileNameForRecordingId(
    const std::string& recordingId,
    const std::optional<std::string>& filterSpecifier) {
  // A specifier that is present but empty is refused, not treated as absent.
  if (!isFileNamePart(recordingId) || (filterSpecifier && !isFileNamePart(*filterSpecifier)))
    return std::nullopt;
  if (!filterSpecifier)
    return "ecg-" + recordingId + ".jkw";
  // Id "42" with specifier "enhanced" gives "ecg-enhanced-42.jkw"; without one it is "ecg-42.jkw".
  return "ecg-" + *filterSpecifier + "-" + recordingId + ".jkw";
}

std::optional<std::string> FileManagerZQEcgMonitor::jkwFilePathForRecordingId(
    const std::string& recordingId,
    const std::optional<std::string>& filterSpecifier) {
  const auto name = jkwFileNameForRecordingId(recordingId, filterSpecifier);
  if (!name)
    return std::nullopt;
  return (platform::fs::path(ecgFileDirectory()) / *name).string();
}

void FileManagerZQEcgMonitor::deleteOriginalJkwFilePath(
    const std::optional<std::string>& originalPath,
    const std::optional<std::string>& enhancedPath,
    const std::optional<std::string>& m4aAudioPath) {
  // Each removal stands alone, so a failure on one file does not keep the others.
  removeRecordingFileIfPresent(originalPath);
  removeRecordingFileIfPresent(enhancedPath);
  removeRecordingFileIfPresent(m4aAudioPath);
}

bool FileManagerZQEcgMonitor::isEnoughSpaceToRecordEKG(uint64_t* freeBytes,
                                                       uint64_t maxDurationSeconds) {
  const auto attributes = platform::files::fileSystemAttributes(documentsDirectory());
  if (!attributes) {
    const std::string message =
        "Error trying to read attributes of file system to see if we have enough space: " +
        attributes.error().description();
    ZQAssert::assertForFalseCondition(false, __PRETTY_FUNCTION__, __LINE__, message);
    platform::Log::write(platform::LogLevel::Error, kEcgFilesLogTag, message);
    // Zero is written so that the caller does not go on with an old value.
    if (freeBytes)
      *freeBytes = 0;
    return false;
  }
  // Set before the duration is judged, so the caller learns the free space even when the answer is
  // false.
  if (freeBytes)
    *freeBytes = attributes->systemFreeSize;
  // A duration whose size does not fit 64 bits can never fit the disk either.
  if (maxDurationSeconds > std::numeric_limits<uint64_t>::max() / kBytesPerRecordingSecond)
    return false;
  // The check above keeps this product from wrapping round to a small number. Free space exactly
  // equal to the need is enough.
  return attributes->systemFreeSize >= maxDurationSeconds * kBytesPerRecordingSecond;
}

bool FileManagerZQFileManager::removeAllFilesInTemporaryDirectoryWithMatchingExtensions(
    const std::vector<std::string>& extensions) {
  const platform::fs::path folder = platform::Sandbox::tmp();
  const auto entries = platform::files::list(folder);
  if (!entries)
    return false;
  for (const std::string& name : *entries) {
    // The extension comes with its dot, which is cut off: "clip.m4a" is compared as "m4a", so
    // callers pass extensions without a dot and in matching case.
    std::string extension = platform::fs::path(name).extension().string();
    if (!extension.empty())
      extension.erase(0, 1);
    // Files without an extension are kept, even if the list holds an empty text.
    if (extension.empty() ||
        std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
      continue;
    if (auto removed = platform::files::remove(folder / name); !removed) {
      platform::Log::write(platform::LogLevel::Warning, kEcgFilesLogTag,
                           "Could not remove a temporary file: " + removed.error().description());
      // Stops at the first failure: files removed earlier stay removed and the remaining ones are
      // not tried.
      return false;
    }
  }
  return true;
}

}  // namespace ritmova
