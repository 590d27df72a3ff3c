/*
 * A first-in, first-out queue of sound samples, kept as a linked list of segments that each hold a
 * copy of one added buffer. Reading takes two steps: peekBuf copies samples across segments
 * without using them up, then removeBufBySize moves past them. The lock guards the links only, not
 * currentIndex, so both steps must come from one thread at a time, while addBuf may run on
 * another.
 */
#include "platform/util/SCAudioQueue.h"

#include <algorithm>
#include <cstring>

namespace sonolink {

SCAudioQueueSegment::SCAudioQueueSegment(const float* buf, int32_t size) {
  if (size > 0 && buf) {
    buf_ = new float[static_cast<size_t>(size)];
    std::memcpy(buf_, buf, static_cast<size_t>(size) * sizeof(float));
    size_ = size;
  }
}

SCAudioQueueSegment::~SCAudioQueueSegment() {
  delete[] buf_;
}

SCAudioQueue::~SCAudioQueue() {
  clear();
}

void SCAudioQueue::addBuf(const float* buf, int32_t size) {
  // The samples are copied before the lock is taken, so a reader waits only for the linking.
  auto segment = std::make_shared<SCAudioQueueSegment>(buf, size);
  std::lock_guard guard(lock_);
  if (tail_)
    tail_->next = segment;
  else
    head_ = segment;
  tail_ = segment;
}

void SCAudioQueue::copyFrom(const float* from,
                            int32_t fromIndex,
                            double* to,
                            int32_t toIndex,
                            int32_t length) {
  for (int32_t i = 0; i < length; ++i)
    to[toIndex + i] = static_cast<double>(from[fromIndex + i]);
}

// Returns false when fewer than n samples are queued; dest may then be partly filled, but nothing
// is used up. With segments of 3 and 4 samples and n = 5, it takes 3, then 2.
bool SCAudioQueue::peekBuf(double* dest, int32_t n) {
  std::shared_ptr<SCAudioQueueSegment> segment = head();
  int32_t copied = 0;
  while (segment && copied < n) {
    const int32_t available = segment->size() - segment->currentIndex;
    const int32_t take = std::min(available, n - copied);
    if (take > 0)
      copyFrom(segment->buf(), segment->currentIndex, dest, copied, take);
    copied += std::max(take, 0);
    // The link is read under the lock because addBuf may be setting it on the last segment.
    std::lock_guard guard(lock_);
    segment = segment->next;
  }
  return copied >= n;
}

void SCAudioQueue::removeBufBySize(int32_t n) {
  std::shared_ptr<SCAudioQueueSegment> segment = head();
  if (!segment || n <= 0)
    return;
  // The index may run past the segment; the loop carries the excess on. With segments of 3 and 4
  // and n = 5, the first is dropped with an excess of 2 and the second starts at index 2. An
  // excess beyond the last segment is lost.
  segment->currentIndex += n;
  while (segment && segment->currentIndex >= segment->size()) {
    const int32_t excess = segment->currentIndex - segment->size();
    std::lock_guard guard(lock_);
    head_ = segment->next;
    segment->next.reset();
    if (!head_)
      tail_.reset();
    segment = head_;
    if (segment)
      segment->currentIndex += excess;
  }
}

void SCAudioQueue::clear() {
  std::lock_guard guard(lock_);
  // Unlinked one by one, so a long list does not go in one deep chain of destructors.
  while (head_) {
    auto next = std::move(head_->next);
    head_ = std::move(next);
  }
  tail_.reset();
}

std::shared_ptr<SCAudioQueueSegment> SCAudioQueue::head() const {
  std::lock_guard guard(lock_);
  return head_;
}

std::shared_ptr<SCAudioQueueSegment> SCAudioQueue::tail() const {
  std::lock_guard guard(lock_);
  return tail_;
}

}  // namespace sonolink
