#include "core/util/log/AsyncFileWriter.h"

#include <utility>

#include "core/util/log/RotateFileOutputStream.h"

namespace sonolink {

AsyncFileWriter::AsyncFileWriter(const char* directory,
                                 const char* baseName,
                                 const char* extension,
                                 int32_t maxFiles,
                                 int32_t maxFileSize)
    : directory(directory ? directory : ""),
      baseName(baseName ? baseName : ""),
      extension(extension ? extension : ""),
      maxFiles(maxFiles),
      maxFileSize(maxFileSize) {
  worker = std::thread([this] { run(); });
}

AsyncFileWriter::~AsyncFileWriter() {
  close();
}

void AsyncFileWriter::write(const char* text) {
  enqueue(queue::WRITE, text ? text : "");
}

void AsyncFileWriter::flush() {
  enqueue(queue::FLUSH, {});
}

void AsyncFileWriter::close() {
  enqueue(queue::CLOSE, {});
  std::lock_guard guard(closeLock);
  if (worker.joinable() && worker.get_id() != std::this_thread::get_id())
    worker.join();
}

void AsyncFileWriter::enqueue(int32_t operation, std::string text) {
  {
    std::lock_guard guard(lock);
    pending.push_back(queue{operation, std::move(text)});
  }
  wakeUp.notify_one();
}

void AsyncFileWriter::run() {
  RotateFileOutputStream stream(directory, baseName, extension, maxFiles, maxFileSize);
  while (stream.is_open()) {
    std::unique_lock guard(lock);
    if (pending.empty())
      wakeUp.wait(guard);
    if (pending.empty())
      continue;
    queue message = std::move(pending.front());
    pending.pop_front();
    guard.unlock();
    switch (message.operation) {
      case queue::WRITE:
        stream.write(message.text);
        break;
      case queue::FLUSH:
        stream.flush();
        break;
      case queue::CLOSE:
        stream.close();
        break;
      default:
        break;
    }
  }
}

}  // namespace sonolink
