// ImageDownloader: fetches images over HTTP and decodes them (PNG or JPEG), first in, first out,
// with a bounded number of downloads at a time, and keeps decoded images in an in-memory cache
// that, once it holds more than its capacity in bytes, drops the oldest images until it holds no
// more than its purge target. Each download's completion runs once on the main queue: with the
// image, or with the failure (a transport or status error, or bytes that are no image).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/foundation/Error.h"
#include "platform/graphics/Image.h"

namespace platform::net {

class HttpSession;

class ImageDownloader : public std::enable_shared_from_this<ImageDownloader> {
 public:
  struct Options {
    size_t maximumActiveDownloads = 4;
    uint64_t memoryCapacity = 100'000'000;
    uint64_t preferredMemoryUsageAfterPurge = 60'000'000;
    double timeoutInterval = 60.0;
  };
  using Completion = std::function<void(const Result<graphics::Image>&)>;

  static std::shared_ptr<ImageDownloader> create(Options options,
                                                 std::shared_ptr<HttpSession> session = nullptr);
  static std::shared_ptr<ImageDownloader> create() { return create(Options{}); }

  // Starts (or queues) the download of `url`; an image already cached answers without a
  // request. The receipt identifier names the download for cancel().
  void download(const std::string& url, const std::string& receiptID, Completion completion);
  // A queued download that has not started ends with URLError::cancelled.
  void cancel(const std::string& receiptID);

  const Options& options() const { return options_; }
  uint64_t cachedBytes() const;
  size_t activeDownloads() const;

  struct Token {};
  ImageDownloader(Token, Options options, std::shared_ptr<HttpSession> session);

 private:
  struct Pending {
    std::string url;
    std::string receiptID;
    Completion completion;
  };
  void startNextLocked(std::unique_lock<std::mutex>& lock);
  void finished(const Pending& pending, Result<graphics::Image> result);
  void cacheLocked(const std::string& url, const graphics::Image& image);

  Options options_;
  std::shared_ptr<HttpSession> session_;
  mutable std::mutex mutex_;
  std::deque<Pending> queued_;
  size_t active_ = 0;
  std::list<std::string> cacheOrder_;
  std::unordered_map<std::string, std::pair<graphics::Image, uint64_t>> cache_;
  uint64_t cachedBytes_ = 0;
};

}  // namespace platform::net
