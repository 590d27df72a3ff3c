// SCAsyncDebugFileStream: a file in the library's debug folder (LOG_DIR: the documents folder's
// "qmv") written on a serial queue of its own: writeData and close return at once, the file work
// runs on the queue in call order, and the delegate hears of each completed write and of the
// close, on that queue. The file is named LOG_DIR/<base name>_<local yyyyMMddHHmmss><suffix>; a
// file of that name is never overwritten: the next free name with "-1", "-2", ... before the
// suffix is taken instead. The delegate is held strongly until the stream goes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
class DispatchQueue;
}

namespace sonolink {

class SCAsyncDebugFileStreamAsyncOperationDelegate {
 public:
  virtual ~SCAsyncDebugFileStreamAsyncOperationDelegate() = default;
  virtual void asyncDebugFileStreamOperationDidComplete(int32_t /*operation*/) {}
};

class SCAsyncDebugFileStream : public std::enable_shared_from_this<SCAsyncDebugFileStream> {
 public:
  static constexpr int32_t OPERATION_WRITE = 1;
  static constexpr int32_t OPERATION_CLOSE = 2;
  // The debug folder of the current sandbox.
  static std::filesystem::path LOG_DIR();

  // Creates the file (and the folder); nullptr with the console line "SCAsyncDebugFileStream
  // failed to open file." when it cannot.
  static std::shared_ptr<SCAsyncDebugFileStream> initWithBaseName(
      const std::string& baseName,
      const std::string& suffix,
      std::shared_ptr<SCAsyncDebugFileStreamAsyncOperationDelegate> delegate);
  ~SCAsyncDebugFileStream();

  const std::string& filePath() const { return filePath_; }

  // Writes the bytes with one write call on the queue; the delegate hears OPERATION_WRITE when at
  // least one byte was stored.
  void writeData(std::vector<uint8_t> bytes);
  // Closes the file on the queue, after every write queued before; the delegate hears
  // OPERATION_CLOSE once it is closed.
  void close();
  // Drops the queue.
  void stopThread();

 private:
  SCAsyncDebugFileStream() = default;
  // Makes the folder and opens a new file; null when either fails.
  std::FILE* createFileWithBaseName(const std::string& baseName, const std::string& suffix);
  void startThreadWithBaseName(const std::string& baseName);

  std::shared_ptr<SCAsyncDebugFileStreamAsyncOperationDelegate> delegate_;
  std::string filePath_;
  std::mutex lock_;
  std::FILE* file_ = nullptr;
  std::shared_ptr<platform::DispatchQueue> writeHandler_;
};

}  // namespace sonolink
