// WeakReferenceCache: the identity cache of the device factories, so that one peripheral
// identifier yields one live object. It holds the mMaxCount most recently used entries strongly;
// an entry pushed out of that strong part stays reachable (weakly) while someone else still holds
// its value, and is promoted back into the strong part when it is found that way.
//
// Values pushed out of the strong part are released only after the cache's lock is let go, so an
// object whose teardown calls back into the cache (or into a factory's lock) never runs that
// teardown under the lock. A weak entry is turned into a strong reference atomically: either the
// object is still alive and is returned, or the entry reads as missing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velmo {

template <class V>
class WeakReferenceCache {
 public:
  explicit WeakReferenceCache(uint64_t maxCount = 20) : mMaxCount_(maxCount) {}
  WeakReferenceCache(const WeakReferenceCache&) = delete;
  WeakReferenceCache& operator=(const WeakReferenceCache&) = delete;

  // The value, or nullptr when the key is unknown or its value is gone. A value found only in
  // the weak part becomes the most recent strong entry (pushing out the oldest when full).
  // A value pushed out is handed to `released` when given (so a caller holding a lock of its own
  // can release it later), else released as soon as the cache's lock is let go.
  std::shared_ptr<V> get(const std::string& key,
                         std::vector<std::shared_ptr<V>>* released = nullptr) {
    std::shared_ptr<V> evicted;  // released after the lock
    Handover handover{evicted, released};
    std::lock_guard lock(mutex_);
    auto weak = mWeakCache_.find(key);
    if (weak == mWeakCache_.end())
      return nullptr;
    std::shared_ptr<V> value = weak->second.lock();
    if (!value)
      return nullptr;
    if (mCache_.count(key) != 0) {
      touch(key);
    } else if (mMaxCount_ > 0) {
      if (mCacheArray_.size() >= mMaxCount_)
        evicted = dropOldest();
      mCacheArray_.push_back(key);
      mCache_[key] = value;
    }
    return value;
  }

  // Stores the value as the most recent entry. When the strong part is full the oldest entry is
  // pushed out first, even when the key being put is already present. A missing value is ignored.
  void put(const std::string& key,
           const std::shared_ptr<V>& value,
           std::vector<std::shared_ptr<V>>* released = nullptr) {
    if (!value)
      return;
    std::shared_ptr<V> evicted;   // released after the lock
    std::shared_ptr<V> replaced;  // likewise
    Handover handover{evicted, released};
    Handover handover2{replaced, released};
    std::lock_guard lock(mutex_);
    if (mCacheArray_.size() >= mMaxCount_ && mMaxCount_ > 0)
      evicted = dropOldest();
    auto it = mCache_.find(key);
    if (it != mCache_.end()) {
      replaced = std::move(it->second);
      mCacheArray_.erase(std::find(mCacheArray_.begin(), mCacheArray_.end(), key));
    }
    if (mMaxCount_ > 0) {
      mCacheArray_.push_back(key);
      mCache_[key] = value;
    }
    mWeakCache_[key] = value;
  }

  // Forgets the key's weak entry; the strong part keeps its reference until pushed out.
  void del(const std::string& key) {
    std::lock_guard lock(mutex_);
    mWeakCache_.erase(key);
  }

  // Forgets the key's weak entry only when its value is gone: what an object's teardown calls, so
  // that a newer object made for the same key meanwhile stays found.
  void delIfExpired(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = mWeakCache_.find(key);
    if (it != mWeakCache_.end() && it->second.expired())
      mWeakCache_.erase(it);
  }

  uint64_t mMaxCount() const { return mMaxCount_; }
  std::vector<std::string> mCacheArray() const {
    std::lock_guard lock(mutex_);
    return {mCacheArray_.begin(), mCacheArray_.end()};
  }
  size_t strongCount() const {
    std::lock_guard lock(mutex_);
    return mCache_.size();
  }

  // Empties both parts (values released after the lock).
  void clear() {
    std::map<std::string, std::shared_ptr<V>> released;
    std::lock_guard lock(mutex_);
    released.swap(mCache_);
    mCacheArray_.clear();
    mWeakCache_.clear();
  }

 private:
  // Moves a value pushed out into the caller's list, when there is one, once the lock is let go.
  struct Handover {
    std::shared_ptr<V>& value;
    std::vector<std::shared_ptr<V>>* released;
    ~Handover() {
      if (released && value)
        released->push_back(std::move(value));
    }
  };

  void touch(const std::string& key) {
    mCacheArray_.erase(std::find(mCacheArray_.begin(), mCacheArray_.end(), key));
    mCacheArray_.push_back(key);
  }
  std::shared_ptr<V> dropOldest() {
    std::string oldest = mCacheArray_.front();
    mCacheArray_.pop_front();
    auto it = mCache_.find(oldest);
    if (it == mCache_.end())
      return nullptr;
    std::shared_ptr<V> value = std::move(it->second);
    mCache_.erase(it);
    return value;
  }

  const uint64_t mMaxCount_;
  mutable std::mutex mutex_;
  std::deque<std::string> mCacheArray_;
  std::map<std::string, std::shared_ptr<V>> mCache_;
  std::map<std::string, std::weak_ptr<V>> mWeakCache_;
};

}  // namespace velmo
