/*
 * Answers image requests from a cache or through a queue of downloads with limited parallelism. A
 * miss is queued and startNextLocked() sends it once a slot is free; the answer is decoded on the
 * global queue, and finished() frees the slot, caches the image and starts the next one. One mutex
 * guards the queue, the active count and the cache, and it is released around calls into the
 * session. Completions are posted to the main queue, cache hits included, so they do not run
 * inside download().
 */
#include "platform/net/ImageDownloader.h"

#include <algorithm>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/net/HttpSession.h"
#include "platform/net/URLError.h"

namespace platform::net {

std::shared_ptr<ImageDownloader> ImageDownloader::create(Options options,
                                                         std::shared_ptr<HttpSession> session) {
  if (!session)
    session = HttpSession::defaultSession();
  return std::make_shared<ImageDownloader>(Token{}, options, std::move(session));
}

ImageDownloader::ImageDownloader(Token, Options options, std::shared_ptr<HttpSession> session)
    : options_(options), session_(std::move(session)) {}

void ImageDownloader::download(const std::string& url,
                               const std::string& receiptID,
                               Completion completion) {
  std::unique_lock lock(mutex_);
  if (auto hit = cache_.find(url); hit != cache_.end()) {
    // The image is copied out while locked, since another thread may purge the entry after the
    // unlock.
    graphics::Image image = hit->second.first;
    lock.unlock();
    DispatchQueue::main()->async([completion = std::move(completion), image] {
      if (completion)
        completion(image);
    });
    return;
  }
  queued_.push_back(Pending{url, receiptID, std::move(completion)});
  startNextLocked(lock);
}

void ImageDownloader::cancel(const std::string& receiptID) {
  std::unique_lock lock(mutex_);
  // Takes the first queued entry with this receipt. A download that has already started is no
  // longer in the queue, so it runs on and completes normally.
  auto it = std::find_if(queued_.begin(), queued_.end(),
                         [&](const Pending& p) { return p.receiptID == receiptID; });
  if (it == queued_.end())
    return;
  Pending pending = std::move(*it);
  queued_.erase(it);
  lock.unlock();
  DispatchQueue::main()->async([pending] {
    if (pending.completion)
      pending.completion(tl::unexpected(Error(URLErrorDomain, URLError::cancelled)));
  });
}

// Called with the lock held and returns with it held, but gives it up during each send. The loop
// condition therefore reads the count and the queue afresh after relocking.
void ImageDownloader::startNextLocked(std::unique_lock<std::mutex>& lock) {
  while (active_ < options_.maximumActiveDownloads && !queued_.empty()) {
    Pending pending = std::move(queued_.front());
    queued_.pop_front();
    // The slot is taken before the unlock, so a concurrent caller cannot exceed the maximum.
    ++active_;
    // The handler holds the downloader weakly, so a pending request does not keep it alive.
    std::weak_ptr<ImageDownloader> weak = weak_from_this();
    lock.unlock();
    auto request = session_->request(pending.url, "GET");
    request->validate(200, 299).response(
        DispatchQueue::global(), [weak, pending](const DataResponse& response) {
          auto self = weak.lock();
          if (!self)
            return;
          if (response.error) {
            self->finished(pending, tl::unexpected(*response.error));
            return;
          }
          const Data body = response.response ? response.response->body : Data();
          self->finished(pending, graphics::Image::decode(body));
        });
    request->resume();
    lock.lock();
  }
}

void ImageDownloader::finished(const Pending& pending, Result<graphics::Image> result) {
  {
    std::unique_lock lock(mutex_);
    --active_;
    // Failures are not cached, so the next download of that URL sends a new request.
    if (result)
      cacheLocked(pending.url, *result);
    startNextLocked(lock);
  }
  DispatchQueue::main()->async([completion = pending.completion, result = std::move(result)] {
    if (completion)
      completion(result);
  });
}

void ImageDownloader::cacheLocked(const std::string& url, const graphics::Image& image) {
  // Counts four bytes per pixel: 1000 by 500 pixels make 2,000,000 bytes. A negative size is
  // raised to 0, as the cast would turn it into a huge number.
  const uint64_t bytes = static_cast<uint64_t>(std::max(0, image.pixelWidth())) *
                         static_cast<uint64_t>(std::max(0, image.pixelHeight())) * 4;
  // The same URL can be downloaded twice at once. The first image stays; a second entry would
  // count its bytes twice and leave a name in cacheOrder_ without an image.
  if (cache_.count(url))
    return;
  cache_.emplace(url, std::make_pair(image, bytes));
  cacheOrder_.push_back(url);
  cachedBytes_ += bytes;
  if (cachedBytes_ <= options_.memoryCapacity)
    return;
  // Drops images in the order they were stored; a cache hit does not renew an entry. With the
  // default limits and images of 2,000,000 bytes, the 51st brings the total to 102,000,000, and
  // the 21 oldest go to reach 60,000,000. A single image above the capacity can empty the cache,
  // itself included, yet its completion still receives it.
  while (cachedBytes_ > options_.preferredMemoryUsageAfterPurge && !cacheOrder_.empty()) {
    auto oldest = cache_.find(cacheOrder_.front());
    cachedBytes_ -= oldest->second.second;
    cache_.erase(oldest);
    cacheOrder_.pop_front();
  }
}

uint64_t ImageDownloader::cachedBytes() const {
  std::lock_guard lock(mutex_);
  return cachedBytes_;
}

size_t ImageDownloader::activeDownloads() const {
  std::lock_guard lock(mutex_);
  return active_;
}

}  // namespace platform::net
