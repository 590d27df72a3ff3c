#include "platform/util/log/SCAsyncDebugFileStream.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/util/SCQueueLabels.h"

namespace sonolink {

namespace debugstream {

void consoleLine(const std::string& text) {
  ::platform::Log::write(::platform::LogLevel::Info, "", text);
}

// Opens a file that does not exist yet for binary writing; null when it exists or cannot be made.
std::FILE* createNewFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0)
    return nullptr;
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file)
    ::close(fd);
  return file;
}

// The longest file name the file system takes, and room kept for the "-N" that tells apart
// captures started in the same second.
constexpr size_t kMaxFileName = 255;
constexpr size_t kAttemptRoom = 4;

// Shortens a base name so that base + tail fits in one file name, never cutting a character of
// several bytes in two.
std::string fittedBaseName(std::string baseName, size_t tailLength) {
  const size_t room = kMaxFileName - kAttemptRoom;
  if (baseName.size() + tailLength <= room)
    return baseName;
  size_t keep = tailLength < room ? room - tailLength : 0;
  while (keep > 0 && (static_cast<unsigned char>(baseName[keep]) & 0xC0) == 0x80)
    --keep;
  baseName.resize(keep);
  return baseName;
}

}  // namespace debugstream

std::filesystem::path SCAsyncDebugFileStream::LOG_DIR() {
  return ::platform::Sandbox::documents() / "qmv";
}

std::shared_ptr<SCAsyncDebugFileStream> SCAsyncDebugFileStream::initWithBaseName(
    const std::string& baseName,
    const std::string& suffix,
    std::shared_ptr<SCAsyncDebugFileStreamAsyncOperationDelegate> delegate) {
  std::shared_ptr<SCAsyncDebugFileStream> stream(new SCAsyncDebugFileStream());
  stream->file_ = stream->createFileWithBaseName(baseName, suffix);
  if (!stream->file_) {
    debugstream::consoleLine("SCAsyncDebugFileStream failed to open file.");
    return nullptr;
  }
  stream->delegate_ = std::move(delegate);
  stream->startThreadWithBaseName(baseName);
  return stream;
}

SCAsyncDebugFileStream::~SCAsyncDebugFileStream() {
  std::lock_guard guard(lock_);
  if (file_)
    std::fclose(file_);
}

std::FILE* SCAsyncDebugFileStream::createFileWithBaseName(const std::string& baseName,
                                                          const std::string& suffix) {
  const std::filesystem::path folder = LOG_DIR();
  if (!::platform::files::createDirectories(folder))
    return nullptr;
  ::platform::DateFormatter formatter;
  formatter.setDateFormat("yyyyMMddHHmmss");
  const std::string time = "_" + formatter.string(::platform::Clock::now());
  const std::string stem =
      debugstream::fittedBaseName(baseName, time.size() + suffix.size()) + time;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string name = stem + (attempt ? "-" + std::to_string(attempt) : std::string()) + suffix;
    filePath_ = (folder / name).string();
    if (attempt == 0)
      debugstream::consoleLine("SCAsyncDebugFileStream create filePath=" + filePath_);
    if (std::FILE* file = debugstream::createNewFile(filePath_))
      return file;
    if (errno != EEXIST)
      return nullptr;
  }
  return nullptr;
}

void SCAsyncDebugFileStream::startThreadWithBaseName(const std::string& baseName) {
  writeHandler_ = ::platform::DispatchQueue::create(scQueueLabel(".sclib.log." + baseName));
}

void SCAsyncDebugFileStream::stopThread() {
  writeHandler_.reset();
}

void SCAsyncDebugFileStream::writeData(std::vector<uint8_t> bytes) {
  if (!writeHandler_)
    return;
  // The queued work keeps the stream (and so its delegate) until it has run.
  writeHandler_->async([self = shared_from_this(), bytes = std::move(bytes)] {
    bool stored = false;
    {
      std::lock_guard guard(self->lock_);
      if (!self->file_)
        return;
      stored = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), self->file_) > 0;
    }
    if (!stored) {
      debugstream::consoleLine("SCAsyncDebugFileStream failed to write buf.");
      return;
    }
    if (self->delegate_)
      self->delegate_->asyncDebugFileStreamOperationDidComplete(OPERATION_WRITE);
  });
}

void SCAsyncDebugFileStream::close() {
  if (!writeHandler_)
    return;
  writeHandler_->async([self = shared_from_this()] {
    bool closed = false;
    {
      std::lock_guard guard(self->lock_);
      if (self->file_) {
        closed = std::fclose(self->file_) == 0;
        // The stream is gone either way; what remains of the handle may not be used again.
        self->file_ = nullptr;
        if (!closed)
          debugstream::consoleLine("SCAsyncDebugFileStream failed to close file.");
      }
    }
    if (closed && self->delegate_)
      self->delegate_->asyncDebugFileStreamOperationDidComplete(OPERATION_CLOSE);
    // Nothing more is told after a close, so the stream lets go of its delegate (which may hold
    // the stream in turn).
    self->delegate_.reset();
  });
}

}  // namespace sonolink
