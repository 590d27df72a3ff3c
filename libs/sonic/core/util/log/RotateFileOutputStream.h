// RotateFileOutputStream: a log file that rolls over by size and keeps a bounded number of files.
// The first file is <directory>/<baseName>_<startStamp><extension>; each rotation starts
// <directory>/<baseName>_<startStamp>_<counter><extension>, the counter starting at 2 and written
// with at least four digits (a counter past 9999 keeps all its digits). startStamp is the local
// date and time of construction as 14 digits (yyyyMMddHHmmss, from platform::Clock in
// platform::TimeZone's zone). After opening a file, when maxFiles is above 0, the oldest files of
// this base name and extension beyond maxFiles are deleted. A directory that cannot be written
// leaves the stream closed: writes are dropped.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace sonolink {

class RotateFileOutputStream {
 public:
  // maxFiles of 0 or less keeps every file; maxFileSize of 0 or less never rotates.
  RotateFileOutputStream(const std::string& directory,
                         const std::string& baseName,
                         const std::string& extension,
                         int32_t maxFiles,
                         int32_t maxFileSize);
  virtual ~RotateFileOutputStream();
  RotateFileOutputStream(const RotateFileOutputStream&) = delete;
  RotateFileOutputStream& operator=(const RotateFileOutputStream&) = delete;

  // Appends the text as it stands (no line end), then starts the next file once the current one
  // has grown beyond maxFileSize bytes.
  void write(const std::string& text);
  void flush();
  void close();
  bool is_open() const;

  // The file name of rotation `counter` (1: the first file), without the directory.
  std::string fileName(int32_t counter) const;
  // The order in which expiry deletes files, oldest first: names compared byte by byte, except
  // that runs of digits compare by their value, so the 10000th file sorts after the 9999th.
  static bool olderName(const std::string& a, const std::string& b);

 private:
  void rotate();
  void deleteExpiredFiles();

  std::string directory;
  std::string baseName;
  std::string extension;
  int32_t maxFiles;
  int32_t maxFileSize;
  char startStamp[16] = {};
  int32_t rotationCount = 1;
  std::ofstream out;
};

}  // namespace sonolink
