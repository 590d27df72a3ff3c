// CCircularBuffer: a fixed-capacity ring of elements that serves at once as a history and as a
// queue. Writes append and, when full, overwrite the oldest element; reads consume from the
// oldest unread one; a peek reads ahead without consuming; ReadRewind makes every retained
// element readable again. m_dwTotal counts the writes since creation or the last Empty, so the
// element last written is number m_dwTotal - 1 and the next Read returns number
// m_dwTotal - m_dwUsed. Broken preconditions are programming errors: they throw
// NSInternalInconsistencyException with the condition's text, which stops the program unless a
// caller expects it. Nothing is allocated after Create.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/Error.h"

namespace ritmova {

template <typename T>
class CCircularBuffer {
 public:
  CCircularBuffer() = default;
  virtual ~CCircularBuffer() = default;
  CCircularBuffer(const CCircularBuffer&) = delete;
  CCircularBuffer& operator=(const CCircularBuffer&) = delete;

  bool Create(uint32_t n) {
    require(n > 0, "dwSize>0");
    if (n == m_dwSize && m_pBufferStart)
      return true;
    storage_ = std::make_unique<T[]>(n);
    m_dwSize = n;
    m_pBufferStart = storage_.get();
    m_pBufferEnd = m_pBufferStart + n;
    m_pWrite = m_pRead = m_pBufferStart;
    m_dwUsed = m_dwTotal = 0;
    return true;
  }

  void Empty() {
    require(m_pBufferStart != nullptr, "m_pBufferStart");
    m_dwUsed = m_dwTotal = 0;
    m_pWrite = m_pRead = m_pBufferStart;
    m_pBufferEnd = m_pBufferStart + m_dwSize;
  }

  void Write(const T& x) {
    require(m_pBufferStart != nullptr, "m_pBufferStart");
    m_dwTotal += 1;
    if (m_pWrite == m_pBufferEnd)
      m_pWrite = m_pBufferStart;
    if (m_dwUsed < m_dwSize) {
      m_dwUsed += 1;
    } else {
      ++m_pRead;
      if (m_pRead >= m_pBufferEnd)
        m_pRead = m_pBufferStart;
    }
    *m_pWrite = x;
    ++m_pWrite;
  }

  T Read() {
    require(m_dwUsed > 0, "m_dwUsed>0");
    if (m_pRead == m_pBufferEnd)
      m_pRead = m_pBufferStart;
    m_dwUsed -= 1;
    T x = *m_pRead;
    ++m_pRead;
    return x;
  }

  T Read(int32_t offset) const {
    require(offset >= 0 && uint32_t(offset) < m_dwUsed, "offset < m_dwUsed && offset >= 0");
    const T* p = m_pRead == m_pBufferEnd ? m_pBufferStart : m_pRead;
    int64_t index = (p - m_pBufferStart) + offset;
    return m_pBufferStart[index % m_dwSize];
  }

  void ReadRewind() {
    if (!m_pBufferStart)
      return;
    if (m_dwTotal < m_dwSize) {
      m_pRead = m_pBufferStart;
      m_dwUsed = m_dwTotal;
      return;
    }
    // The oldest retained element is the one the next write overwrites: it is left out.
    T* w = m_pWrite == m_pBufferEnd ? m_pBufferStart : m_pWrite;
    m_pRead = w + 1 == m_pBufferEnd ? m_pBufferStart : w + 1;
    m_dwUsed = m_dwSize - 1;
  }

  uint32_t size() const { return m_dwSize; }
  uint32_t used() const { return m_dwUsed; }
  uint32_t total() const { return m_dwTotal; }

  T* m_pBufferStart = nullptr;
  T* m_pBufferEnd = nullptr;
  T* m_pWrite = nullptr;
  T* m_pRead = nullptr;
  uint32_t m_dwSize = 0;
  uint32_t m_dwUsed = 0;
  uint32_t m_dwTotal = 0;

 private:
  static void require(bool condition, const char* text) {
    if (!condition)
      throw platform::Exception("NSInternalInconsistencyException", text);
  }
  std::unique_ptr<T[]> storage_;
};

}  // namespace ritmova
