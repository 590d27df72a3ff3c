/*
 * Plays the proprietary access mode: a start that returns the product index, single reads and
 * writes of word-addressed memory, and an end that commits or discards. Writes into the setting
 * area are held in pending_ and reach memory only at an access end without error, where they are
 * merged by the layout's rules; other writes take effect at once. Requests not handled here return
 * nullopt. Layouts describe where a model keeps its settings, counters, clock and record rings,
 * and placements turns them into byte positions for filling the memory. One mutex guards the state
 * shared between the test's setters and answer.
 */
#include "sim/linkdevice/ProprietaryCommands.h"

#include <algorithm>

#include "sim/linkdevice/LinkFrames.h"

namespace sim {

using platform::Data;

namespace {

constexpr uint8_t kAccessStart = 0x00;
constexpr uint8_t kSingleAccess = 0x01;
constexpr uint8_t kAccessEnd = 0x0F;
constexpr uint8_t kResultOk = 0x00;
constexpr uint8_t kResultRefused = 0x01;
constexpr uint8_t kResultReflection = 0xE8;

void swapPairs(Data& d) {
  for (size_t i = 0; i + 1 < d.size(); i += 2)
    std::swap(d[i], d[i + 1]);
}

}  // namespace

// The pointer area and the blocks lie back to back, so the sum is also the length of the area
// whose writes are held: 12 + 10 + 10 + 10 = 42 bytes for the blood pressure monitor.
size_t ProprietaryCommands::Layout::settingSize() const {
  size_t n = pointerSize;
  for (size_t s : blockSizes)
    n += s;
  return n;
}

ProprietaryCommands::Layout ProprietaryCommands::bloodPressureMonitorLayout() {
  Layout l;
  l.wordSize = 1;
  l.readAddress = 0x256;
  l.writeAddress = 0x256;
  l.pointerSize = 12;
  l.blockSizes = {10, 10, 10};
  l.unsentCounters = {{2, 0x8000}, {6, 0x8000}};
  // Equals pointerSize, so the clock forms the first seven bytes of the first setting block.
  l.clockOffset = 12;
  l.rings = {{1, 0x1024, 16}, {2, 0x2048, 16}, {3, 0x3072, 8}};
  return l;
}

ProprietaryCommands::Layout ProprietaryCommands::scaleLayout() {
  Layout l;
  l.wordSize = 2;
  l.swapPairs = true;
  l.readAddress = 0x512;
  l.writeAddress = 0x512;
  l.pointerSize = 24;
  l.blockSizes = {12, 20};
  // Offsets count bytes from the start of the setting area, in the order that holds after the pair
  // swap is undone.
  l.unsentCounters = {{2, 0, true}, {6, 0, true}, {10, 0, true}, {14, 0, true}};
  l.rings = {{1, 0x4096, 24}, {2, 0x5120, 24}, {3, 0x6144, 24}, {4, 0x7168, 24}};
  return l;
}

ProprietaryCommands::Layout ProprietaryCommands::watchLayout() {
  Layout l;
  l.wordSize = 2;
  l.readAddress = 0x128;
  l.writeAddress = 0x128;
  l.pointerSize = 8;
  l.blockSizes = {10};
  l.unsentCounters = {{2, 0x8000}, {6, 0x8000}};
  l.rings = {{1, 0x8192, 32}, {2, 0x9216, 24}};
  return l;
}

ProprietaryCommands::Layout ProprietaryCommands::watchMonitorLayout() {
  Layout l = watchLayout();
  // Only the blocks differ from the watch; the setting area grows from 18 to 62 bytes.
  l.blockSizes = {10, 14, 8, 22};
  return l;
}

// Bytes 0-13 hold the content, 14 their sum modulo 256, and 15 the complement of an XOR over bytes
// 7-10 and that sum. A blank index with an empty prefix sums eight times 0xFF to 0xF8, and byte 15
// becomes 0x07.
Data ProprietaryCommands::makeProductIndex(const Data& prefix, ProductIndexKind kind) {
  Data index(16, 0x00);
  for (size_t i = 0; i < prefix.size() && i < 14; ++i)
    index[i] = prefix[i];
  // Must precede the sum, so that a blank index still carries matching check bytes.
  if (kind == ProductIndexKind::Blank)
    for (size_t i = 6; i <= 13; ++i)
      index[i] = 0xFF;
  uint8_t sum = 0;
  for (size_t i = 0; i < 14; ++i)
    sum = static_cast<uint8_t>(sum + index[i]);
  index[14] = sum;
  index[15] = static_cast<uint8_t>(~(index[7] ^ index[8] ^ index[9] ^ index[10] ^ sum));
  // Done last, so byte 15 still derives from the right sum and only byte 14 is wrong.
  if (kind == ProductIndexKind::BadCheckByte)
    index[14] = static_cast<uint8_t>(sum ^ 0x5A);
  return index;
}

ProprietaryCommands::ProprietaryCommands(Layout layout) : layout_(std::move(layout)) {}

// A word size of zero counts as one.
size_t ProprietaryCommands::byteOffset(uint32_t wordAddress) const {
  return static_cast<size_t>(wordAddress) * std::max<size_t>(layout_.wordSize, 1);
}

// Returns byte offsets, not word addresses, with contents already in device order. A ring's step
// is in words: on the scale, slot 1 of ring 1 is word 0x4096 + 24 = 0x40AE, byte 0x815C.
std::vector<std::pair<uint32_t, Data>> ProprietaryCommands::placements(
    const Data& settingIndex,
    const std::map<int64_t, std::vector<Data>>& records) const {
  auto deviceOrder = [&](Data d) {
    if (layout_.swapPairs)
      swapPairs(d);
    return d;
  };
  std::vector<std::pair<uint32_t, Data>> out;
  out.emplace_back(static_cast<uint32_t>(byteOffset(layout_.readAddress)),
                   deviceOrder(settingIndex));
  for (const auto& ring : layout_.rings) {
    auto it = records.find(ring.index);
    if (it == records.end())
      continue;
    for (size_t slot = 0; slot < it->second.size(); ++slot) {
      uint32_t address = ring.address + static_cast<uint32_t>(slot) * ring.step;
      out.emplace_back(static_cast<uint32_t>(byteOffset(address)), deviceOrder(it->second[slot]));
    }
  }
  return out;
}

// With nullopt, an access start gets no answer from here.
void ProprietaryCommands::setProductIndex(std::optional<Data> productIndex) {
  std::lock_guard lock(mutex_);
  productIndex_ = std::move(productIndex);
}

void ProprietaryCommands::setClock(DeviceClock clock) {
  std::lock_guard lock(mutex_);
  clock_ = clock;
}

DeviceClock ProprietaryCommands::clock() const {
  std::lock_guard lock(mutex_);
  return clock_;
}

// Replaces what was set earlier for the same code; a count of zero cancels it.
void ProprietaryCommands::injectResult(uint8_t commandCode, uint8_t result, int times) {
  std::lock_guard lock(mutex_);
  injected_[commandCode] = {result, times};
}

void ProprietaryCommands::cutNextRead(uint32_t fromWordAddress, size_t bytes) {
  std::lock_guard lock(mutex_);
  cut_ = std::pair{fromWordAddress, bytes};
}

void ProprietaryCommands::answerAccessEndWithReflection(uint8_t reflectedBlocks, uint8_t flags) {
  std::lock_guard lock(mutex_);
  reflection_ = std::pair{reflectedBlocks, flags};
}

// Counts ends with and without error, but not those answered by an injected result.
int ProprietaryCommands::accessEnds() const {
  std::lock_guard lock(mutex_);
  return accessEnds_;
}

bool ProprietaryCommands::lastAccessEndWasError() const {
  std::lock_guard lock(mutex_);
  return lastAccessEndError_;
}

std::optional<Data> ProprietaryCommands::answer(const Data& f, std::vector<uint8_t>& memory) {
  std::lock_guard lock(mutex_);
  if (f.size() < 8)
    return std::nullopt;
  const uint8_t code = f[1];
  Data echo{f[2], f[3], f[4], f[5]};
  auto standard = [&](const Data& data, uint8_t result) {
    // The fixed eight bytes are length, code, four echoed bytes, result and check byte.
    Data body{static_cast<uint8_t>(data.size() + 8), static_cast<uint8_t>(code | 0x80)};
    body.append(echo);
    body.append(data);
    return link::closeFrame(body, result);
  };
  if (code != kAccessStart && code != kSingleAccess && code != kAccessEnd)
    return std::nullopt;
  // Comes before any action, so an injected answer changes nothing else: an access end answered
  // this way neither commits nor drops the pending writes.
  if (auto it = injected_.find(code); it != injected_.end() && it->second.second > 0) {
    --it->second.second;
    return standard({}, it->second.first);
  }
  switch (code) {
    case kAccessStart:
      if (!productIndex_)
        return std::nullopt;
      // Held writes from a session that never ended are dropped here.
      pending_.clear();
      return standard(*productIndex_, kResultOk);
    case kSingleAccess: {
      // The top two bits of f[2] select the access, 0x00 to read and 0xC0 to write; the other six
      // are the high address bits. C0 02 56 is a write at word 0x256.
      const uint8_t rw = f[2] & 0xC0;
      const uint32_t address =
          (static_cast<uint32_t>(f[2] & 0x3F) << 16) | (static_cast<uint32_t>(f[3]) << 8) | f[4];
      const size_t size = f[5];
      if (rw == 0x00 && size == 0)
        return std::nullopt;  // the use check stays with the link device
      const size_t at = byteOffset(address);
      // The first test keeps the subtraction in the second from wrapping.
      if (at > memory.size() || size > memory.size() - at)
        return standard({}, kResultRefused);
      // Fires once, on the first read that starts at or beyond the given address. A 16-byte read
      // cut by 4 returns 12 bytes with result OK and a length byte that fits them.
      if (rw == 0x00 && cut_ && address >= cut_->first) {
        size_t kept = size > cut_->second ? size - cut_->second : 0;
        cut_.reset();
        return standard(Data(memory.data() + at, kept), kResultOk);
      }
      if (rw == 0x00)
        return standard(Data(memory.data() + at, size), kResultOk);
      // Six head bytes and two closing bytes surround the data; the exact size keeps f[6 + i]
      // inside the frame.
      if (rw != 0xC0 || f.size() != size + 8)
        return standard({}, kResultRefused);
      const size_t writeStart = byteOffset(layout_.writeAddress);
      const size_t writeEnd = writeStart + layout_.settingSize();
      // Decided byte by byte, so a write may straddle the edge of the setting area. Held bytes
      // stay invisible to reads until the commit, and a later write to the same offset wins.
      for (size_t i = 0; i < size; ++i) {
        size_t target = at + i;
        if (target >= writeStart && target < writeEnd)
          pending_[target - writeStart] = f[6 + i];
        else
          memory[target] = f[6 + i];
      }
      return standard({}, kResultOk);
    }
    case kAccessEnd: {
      ++accessEnds_;
      // A non-zero byte among these three marks an error end.
      lastAccessEndError_ = !(f[2] == 0x00 && f[3] == 0x00 && f[4] == 0x00);
      if (lastAccessEndError_)
        pending_.clear();
      else
        applyPendingWrites(memory);
      // Changes only the answer, once; the writes have already been committed or dropped.
      if (reflection_) {
        auto [blocks, flags] = *reflection_;
        reflection_.reset();
        return link::closeFrame(Data{0x08, 0x8F, 0x01, blocks, flags, f[5]}, kResultReflection);
      }
      return link::closeFrame(Data{0x08, 0x8F, 0x00, 0x00, 0x00, f[5]}, kResultOk);
    }
    default:
      return std::nullopt;
  }
}

// The caller holds mutex_, which must not be locked again here. The result is built in copies and
// stored at the end.
void ProprietaryCommands::applyPendingWrites(std::vector<uint8_t>& memory) {
  if (pending_.empty())
    return;
  const size_t total = layout_.settingSize();
  const size_t readStart = byteOffset(layout_.readAddress);
  const size_t writeStart = byteOffset(layout_.writeAddress);
  if (readStart + total > memory.size() || writeStart + total > memory.size()) {
    pending_.clear();
    return;
  }
  Data read(memory.data() + readStart, total);
  // Setting bytes the session did not write keep their value from the read area.
  Data written = read;
  for (auto [offset, byte] : pending_)
    written[offset] = byte;
  // Layout offsets apply to unswapped data, while the keys of pending_ stay in device order;
  // touched bridges the two.
  if (layout_.swapPairs) {
    swapPairs(read);
    swapPairs(written);
  }
  auto touched = [&](size_t from, size_t length) {
    size_t device = from;
    if (layout_.swapPairs)  // pairs keep their place, so the range widens to whole pairs
      device = from & ~size_t{1};
    // The keys are sorted, so the first one at or after the start decides. Without swapping, a
    // range from 12 with length 7 is touched by offsets 12 to 18.
    auto it = pending_.lower_bound(device);
    return it != pending_.end() && it->first < from + length + (layout_.swapPairs ? 1 : 0);
  };
  // Setting blocks go into the read index as written.
  size_t start = layout_.pointerSize;
  for (size_t size : layout_.blockSizes) {
    if (touched(start, size))
      for (size_t i = start; i < start + size; ++i)
        read[i] = written[i];
    start += size;
  }
  // A counter takes only its clear value.
  for (const auto& c : layout_.unsentCounters) {
    if (c.offset + 2 > total || !touched(c.offset, 2))
      continue;
    // With clear value 0x8000 in big-endian order, bytes 80 00 are taken over, while 00 05 leaves
    // the stored counter as it was.
    uint16_t value = c.littleEndian
                         ? static_cast<uint16_t>(written[c.offset] | (written[c.offset + 1] << 8))
                         : static_cast<uint16_t>((written[c.offset] << 8) | written[c.offset + 1]);
    if (value == c.clearValue) {
      read[c.offset] = written[c.offset];
      read[c.offset + 1] = written[c.offset + 1];
    }
  }
  // A written clock sets the device clock.
  if (layout_.clockOffset && *layout_.clockOffset + 7 <= total &&
      touched(*layout_.clockOffset, 7)) {
    const size_t o = *layout_.clockOffset;
    DeviceClock c;
    // Big-endian bytes 07 E8 give the year 2024. The values are taken without a range check.
    c.year = layout_.clockLittleEndian ? (written[o] | (written[o + 1] << 8))
                                       : ((written[o] << 8) | written[o + 1]);
    c.month = written[o + 2];
    c.day = written[o + 3];
    c.hour = written[o + 4];
    c.minute = written[o + 5];
    c.second = written[o + 6];
    clock_ = c;
  }
  if (layout_.swapPairs) {
    swapPairs(read);
    swapPairs(written);
  }
  // With one shared address only the merged index is stored, so other writes to the pointer area
  // vanish. With separate addresses the write area keeps the bytes as written.
  for (size_t i = 0; i < total; ++i) {
    memory[readStart + i] = read[i];
    if (writeStart != readStart)
      memory[writeStart + i] = written[i];
  }
  pending_.clear();
}

}  // namespace sim
