// SCAudioQueue: captured samples waiting for the receiver, a first-in first-out list of segments,
// each its own copy of one captured buffer. Only the head segment has consumed samples (its
// currentIndex). peekBuf copies the oldest samples (widened to double) without consuming them;
// removeBufBySize consumes them. The queue's own lock guards only the links between segments:
// whoever adds and whoever takes must not do so at the same time (the recorder does both on its
// drain queue).
//
// SCAudioQueueDelegate: the consumer the recorder tells after samples were queued (the receiver).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace sonolink {

class SCAudioQueueSegment {
 public:
  // Copies size samples.
  SCAudioQueueSegment(const float* buf, int32_t size);
  ~SCAudioQueueSegment();
  SCAudioQueueSegment(const SCAudioQueueSegment&) = delete;
  SCAudioQueueSegment& operator=(const SCAudioQueueSegment&) = delete;

  float* buf() const { return buf_; }
  int32_t size() const { return size_; }

  // Samples before it are consumed.
  int32_t currentIndex = 0;
  std::shared_ptr<SCAudioQueueSegment> next;

 private:
  float* buf_ = nullptr;
  int32_t size_ = 0;
};

class SCAudioQueue {
 public:
  SCAudioQueue() = default;
  ~SCAudioQueue();
  SCAudioQueue(const SCAudioQueue&) = delete;
  SCAudioQueue& operator=(const SCAudioQueue&) = delete;

  // Copies the samples into a new segment behind the tail.
  void addBuf(const float* buf, int32_t size);
  // Copies the oldest n samples into dest; false when fewer are queued (dest then holds those
  // there were).
  bool peekBuf(double* dest, int32_t n);
  // Consumes the oldest n samples (all there are when fewer are queued).
  void removeBufBySize(int32_t n);
  static void copyFrom(const float* from,
                       int32_t fromIndex,
                       double* to,
                       int32_t toIndex,
                       int32_t length);
  // Drops every segment.
  void clear();

  std::shared_ptr<SCAudioQueueSegment> head() const;
  std::shared_ptr<SCAudioQueueSegment> tail() const;

 private:
  mutable std::mutex lock_;
  std::shared_ptr<SCAudioQueueSegment> head_;
  std::shared_ptr<SCAudioQueueSegment> tail_;
};

class SCAudioQueueDelegate {
 public:
  virtual ~SCAudioQueueDelegate() = default;
  virtual void audioQueueDidQueue(SCAudioQueue& queue) = 0;
};

}  // namespace sonolink
