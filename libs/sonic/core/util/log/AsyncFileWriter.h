// AsyncFileWriter: writes log text to rotating files (RotateFileOutputStream) on a thread of its
// own. write() and flush() queue their message and return at once, from any thread; close() queues
// a close and waits for the writer's thread to end. The file is opened, written and closed only on
// that thread. When the first file cannot be created the thread ends at once and later messages are
// accepted and dropped. Nothing in the library uses it; it is there for an embedding that wants log
// files.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace sonolink {

class AsyncFileWriter {
 public:
  // One queued message.
  struct queue {
    static constexpr int32_t WRITE = 0;
    static constexpr int32_t FLUSH = 1;
    static constexpr int32_t CLOSE = 2;
    int32_t operation = WRITE;
    std::string text;
  };

  AsyncFileWriter(const char* directory,
                  const char* baseName,
                  const char* extension,
                  int32_t maxFiles,
                  int32_t maxFileSize);
  ~AsyncFileWriter();
  AsyncFileWriter(const AsyncFileWriter&) = delete;
  AsyncFileWriter& operator=(const AsyncFileWriter&) = delete;

  void write(const char* text);
  void flush();
  void close();

 private:
  void enqueue(int32_t operation, std::string text);
  void run();

  std::string directory;
  std::string baseName;
  std::string extension;
  int32_t maxFiles;
  int32_t maxFileSize;
  std::deque<queue> pending;
  std::mutex lock;
  std::condition_variable wakeUp;
  std::mutex closeLock;
  std::thread worker;
};

}  // namespace sonolink
