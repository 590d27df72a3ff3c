// FileManagerZQEcgMonitor: where the kit keeps its recordings, the recording files' names, their
// removal, and the free-space check before a recording. The folders lie in the app's sandbox
// (platform::Sandbox); asking for a path creates nothing. A recording's file names are built from
// its identifier, which may come from stored or downloaded records: an identifier or filter name
// that is not one file-name part ("", ".", "..", or holding "/") gives no name and no path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ritmova {

class FileManagerZQEcgMonitor {
 public:
  // The bytes one second of recording needs.
  static constexpr uint64_t kBytesPerRecordingSecond = 184000;

  // The user's Documents folder.
  static std::string documentsDirectory();
  // documentsDirectory() with "ecgfiles" appended; the folder is not created.
  static std::string ecgFileDirectory();
  // ecgFileDirectory(), created (with the folders above it) when missing; a failed creation is
  // logged and the path answered all the same.
  static std::string ecgBasePath();

  // Whether text can stand as one part of a file name.
  static bool isFileNamePart(const std::string& text);
  // "ecg-<id>.jkw" without a filter specifier, else "ecg-<specifier>-<id>.jkw".
  static std::optional<std::string> jkwFileNameForRecordingId(
      const std::string& recordingId,
      const std::optional<std::string>& filterSpecifier);
  // That name in ecgFileDirectory().
  static std::optional<std::string> jkwFilePathForRecordingId(
      const std::string& recordingId,
      const std::optional<std::string>& filterSpecifier);
  // Removes each given file that exists, in this order; failures are logged and passed over.
  static void deleteOriginalJkwFilePath(const std::optional<std::string>& originalPath,
                                        const std::optional<std::string>& enhancedPath,
                                        const std::optional<std::string>& m4aAudioPath);
  // Whether the file system of the Documents folder has room for a recording of
  // maxDurationSeconds (184000 bytes a second); `freeBytes` gets its free space. When the file
  // system cannot be asked, the failure is logged, `freeBytes` gets 0 and the answer is false.
  static bool isEnoughSpaceToRecordEKG(uint64_t* freeBytes, uint64_t maxDurationSeconds);
};

// The app's temporary folder.
class FileManagerZQFileManager {
 public:
  // Removes every entry of the temporary folder whose extension is one of `extensions`, in name
  // order. False when the folder cannot be listed or at the first entry that cannot be removed
  // (the rest stay); true when every match was removed, or none matched.
  static bool removeAllFilesInTemporaryDirectoryWithMatchingExtensions(
      const std::vector<std::string>& extensions);
};

}  // namespace ritmova
