// RecordBlocks: the memory the records of one query are made in (private to platform/db). A query
// reads thousands of rows, each a record state, its kept values and the texts it leaves to decode:
// instead of heap blocks of their own, they are laid one after the other in blocks of kSize bytes.
// A block goes back when the last record made in it goes (on any thread), and is kept for the next
// query (up to kKeptBlocks for the process) instead of being handed back to the system and faulted
// in afresh.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#include <sanitizer/asan_interface.h>

namespace platform::db::detail {

class RecordBlock {
 public:
  static constexpr size_t kSize = 32 * 1024;
  static constexpr size_t kKeptBlocks = 256;  // 8 MB kept at most
  static constexpr size_t kAlign = alignof(std::max_align_t);

  // A block to fill: a kept one, or a new one.
  static RecordBlock* take();
  // The free room at the block's end.
  size_t room() const { return sizeof(data_) - used_; }
  // `bytes` at the block's end (null when there is less room); the block stays until the memory
  // is released. Only the filler's thread allocates.
  void* allocate(size_t bytes);
  // Gives the end of the last allocation (`at`, `bytes` long) back, keeping `kept` bytes of it.
  void shrinkLast(void* at, size_t bytes, size_t kept);
  // True when `p` lies in this block (a comparison of addresses only).
  bool holds(const void* p) const {
    const auto* byte = static_cast<const unsigned char*>(p);
    return byte >= data_ && byte < data_ + sizeof(data_);
  }
  // One allocation of the block is gone.
  void release() {
    if (users_.fetch_sub(1, std::memory_order_acq_rel) == 1)
      recycle();
  }
  // The filler is done with the block: it goes once its allocations are released.
  void finish();

 private:
  RecordBlock() = default;
  void recycle();

  // While the block is filled, kFilling above the allocations still alive (released ones are
  // subtracted as they go); finish() takes away kFilling less the allocations made.
  static constexpr int64_t kFilling = int64_t{1} << 40;
  std::atomic<int64_t> users_{kFilling};
  size_t used_ = 0;
  int64_t allocations_ = 0;
  alignas(kAlign) unsigned char data_[kSize - 2 * kAlign];
};

// The block a query fills, one record after the other.
class RecordBlocks {
 public:
  RecordBlocks() = default;
  RecordBlocks(const RecordBlocks&) = delete;
  RecordBlocks& operator=(const RecordBlocks&) = delete;
  ~RecordBlocks() {
    if (current_)
      current_->finish();
  }
  // The block with room for `bytes` in up to two allocations (a fresh one when the current one has
  // less); null when that is more than half a block (such records go to the heap).
  RecordBlock* room(size_t bytes);

 private:
  RecordBlock* current_ = nullptr;
};

// Allocates in a given block (the heap when the block has no room), for std::allocate_shared.
template <typename T>
struct RecordBlockAllocator {
  using value_type = T;
  RecordBlock* block = nullptr;

  explicit RecordBlockAllocator(RecordBlock* b) : block(b) {}
  template <typename U>
  RecordBlockAllocator(const RecordBlockAllocator<U>& other) : block(other.block) {}

  T* allocate(size_t n) {
    if (block)
      if (void* p = block->allocate(n * sizeof(T)))
        return static_cast<T*>(p);
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) {
    if (block && block->holds(p)) {
      ASAN_POISON_MEMORY_REGION(p, n * sizeof(T));
      block->release();
    } else
      ::operator delete(p);
  }
  template <typename U>
  bool operator==(const RecordBlockAllocator<U>& other) const {
    return block == other.block;
  }
};

}  // namespace platform::db::detail
