#include "platform/db/RecordBlocks.h"

#include <mutex>
#include <vector>

namespace platform::db::detail {

static_assert(sizeof(RecordBlock) <= RecordBlock::kSize);

namespace recordblocks {

// The blocks kept for the next query (alive for the whole process: records may go at its end).
struct Kept {
  std::mutex mutex;
  std::vector<RecordBlock*> blocks;
};

Kept& kept() {
  static Kept* const blocks = new Kept();
  return *blocks;
}

}  // namespace recordblocks

RecordBlock* RecordBlock::take() {
  auto& kept = recordblocks::kept();
  {
    std::lock_guard lock(kept.mutex);
    if (!kept.blocks.empty()) {
      RecordBlock* block = kept.blocks.back();
      kept.blocks.pop_back();
      return block;
    }
  }
  // Default-initialised: the data is not cleared (what a record takes it sets).
  return new RecordBlock;
}

void* RecordBlock::allocate(size_t bytes) {
  const size_t rounded = (bytes + kAlign - 1) & ~(kAlign - 1);
  if (rounded > room())
    return nullptr;
  void* p = data_ + used_;
  ASAN_UNPOISON_MEMORY_REGION(p, rounded);
  used_ += rounded;
  ++allocations_;
  return p;
}

void RecordBlock::shrinkLast(void* at, size_t bytes, size_t kept) {
  const size_t rounded = (bytes + kAlign - 1) & ~(kAlign - 1);
  if (static_cast<unsigned char*>(at) + rounded != data_ + used_)
    return;  // not the last one
  used_ -= rounded - ((kept + kAlign - 1) & ~(kAlign - 1));
}

void RecordBlock::finish() {
  const int64_t away = kFilling - allocations_;
  if (users_.fetch_sub(away, std::memory_order_acq_rel) == away)
    recycle();
}

void RecordBlock::recycle() {
  ASAN_POISON_MEMORY_REGION(data_, sizeof(data_));
  used_ = 0;
  allocations_ = 0;
  users_.store(kFilling, std::memory_order_relaxed);
  auto& kept = recordblocks::kept();
  {
    std::lock_guard lock(kept.mutex);
    if (kept.blocks.size() < kKeptBlocks) {
      kept.blocks.push_back(this);
      return;
    }
  }
  delete this;
}

RecordBlock* RecordBlocks::room(size_t bytes) {
  // Each allocation is rounded up to kAlign: two of them need at most that much more.
  const size_t needed = bytes + 2 * RecordBlock::kAlign;
  if (current_ && current_->room() >= needed)
    return current_;
  if (needed > RecordBlock::kSize / 2)
    return nullptr;
  if (current_)
    current_->finish();
  current_ = RecordBlock::take();
  return current_;
}

}  // namespace platform::db::detail
