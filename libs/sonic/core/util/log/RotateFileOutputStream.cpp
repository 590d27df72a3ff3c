#include "core/util/log/RotateFileOutputStream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/TimeZone.h"

namespace sonolink {

namespace rotatefile {

// The local date and time of `now` in the default zone as yyyyMMddHHmmss.
void formatStamp(char (&stamp)[16]) {
  ::platform::Date now = ::platform::Clock::now();
  double since1970 = now.timeIntervalSince1970;
  if (!std::isfinite(since1970))
    since1970 = 0;
  since1970 = std::clamp(since1970, 0.0, 253402300799.0);  // years stay four digits wide
  long long local = static_cast<long long>(std::floor(since1970)) +
                    ::platform::TimeZone::current().secondsFromGMT(now);
  std::chrono::sys_seconds instant{std::chrono::seconds(std::max(local, 0LL))};
  auto day = std::chrono::floor<std::chrono::days>(instant);
  std::chrono::year_month_day date{day};
  std::chrono::hh_mm_ss time{instant - day};
  std::snprintf(
      stamp, sizeof stamp, "%04u%02u%02u%02u%02u%02u",
      static_cast<unsigned>(static_cast<int>(date.year())), static_cast<unsigned>(date.month()),
      static_cast<unsigned>(date.day()), static_cast<unsigned>(time.hours().count()),
      static_cast<unsigned>(time.minutes().count()), static_cast<unsigned>(time.seconds().count()));
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace rotatefile

RotateFileOutputStream::RotateFileOutputStream(const std::string& directory,
                                               const std::string& baseName,
                                               const std::string& extension,
                                               int32_t maxFiles,
                                               int32_t maxFileSize)
    : directory(directory),
      baseName(baseName),
      extension(extension),
      maxFiles(maxFiles),
      maxFileSize(maxFileSize) {
  rotatefile::formatStamp(startStamp);
  out.open(this->directory + "/" + fileName(rotationCount),
           std::ios::out | std::ios::trunc | std::ios::binary);
  deleteExpiredFiles();
}

RotateFileOutputStream::~RotateFileOutputStream() {
  close();
}

std::string RotateFileOutputStream::fileName(int32_t counter) const {
  std::string name = baseName + "_" + startStamp;
  if (counter > 1) {
    char number[16];
    std::snprintf(number, sizeof number, "_%04d", static_cast<int>(counter));
    name += number;
  }
  return name + extension;
}

void RotateFileOutputStream::write(const std::string& text) {
  if (!out.is_open())
    return;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  rotate();
}

void RotateFileOutputStream::flush() {
  if (out.is_open())
    out.flush();
}

void RotateFileOutputStream::close() {
  if (out.is_open())
    out.close();
}

bool RotateFileOutputStream::is_open() const {
  return out.is_open();
}

void RotateFileOutputStream::rotate() {
  if (maxFileSize <= 0)
    return;
  std::streamoff position = out.tellp();
  if (position <= static_cast<std::streamoff>(maxFileSize))
    return;
  out.close();
  ++rotationCount;
  out.open(directory + "/" + fileName(rotationCount),
           std::ios::out | std::ios::trunc | std::ios::binary);
  deleteExpiredFiles();
}

bool RotateFileOutputStream::olderName(const std::string& a, const std::string& b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (rotatefile::isDigit(a[i]) && rotatefile::isDigit(b[j])) {
      size_t endA = i;
      size_t endB = j;
      while (endA < a.size() && rotatefile::isDigit(a[endA]))
        ++endA;
      while (endB < b.size() && rotatefile::isDigit(b[endB]))
        ++endB;
      size_t startA = i;
      size_t startB = j;
      while (startA + 1 < endA && a[startA] == '0')
        ++startA;
      while (startB + 1 < endB && b[startB] == '0')
        ++startB;
      if (endA - startA != endB - startB)
        return endA - startA < endB - startB;
      int order = a.compare(startA, endA - startA, b, startB, endB - startB);
      if (order != 0)
        return order < 0;
      i = endA;
      j = endB;
      continue;
    }
    if (a[i] != b[j])
      return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size())
    return j < b.size() && !(i < a.size());
  return a < b;  // equal by value ("0002" and "002"): byte order decides
}

void RotateFileOutputStream::deleteExpiredFiles() {
  if (maxFiles <= 0)
    return;
  namespace fs = std::filesystem;
  std::error_code error;
  fs::directory_iterator entries(directory, error);
  if (error)
    return;
  const std::string prefix = baseName + "_";
  std::vector<std::string> names;
  for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
    if (error)
      break;
    std::error_code kindError;
    if (!it->is_regular_file(kindError))
      continue;
    std::string name = it->path().filename().string();
    if (name.size() <= extension.size() || name.size() < prefix.size() + extension.size())
      continue;
    if (name.compare(0, prefix.size(), prefix) != 0)
      continue;
    if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
      continue;
    names.push_back(std::move(name));
  }
  if (names.size() <= static_cast<size_t>(maxFiles))
    return;
  std::sort(names.begin(), names.end(), olderName);
  size_t excess = names.size() - static_cast<size_t>(maxFiles);
  for (size_t k = 0; k < excess; ++k) {
    std::error_code removeError;
    fs::remove(directory + "/" + names[k], removeError);
  }
}

}  // namespace sonolink
