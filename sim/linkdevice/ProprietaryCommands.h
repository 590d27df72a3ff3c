// ProprietaryCommands: the proprietary-mode answers of a simulated link device. Given where the
// device keeps its setting index and record rings, it answers the access start with a 16-byte
// product index, single-access reads and writes on word addresses (the device's byte pairs
// swapped when its model stores them so), and the access end. Writes that land on the setting
// write area are held until a successful access end, which applies them: setting blocks go into
// the read index, a written clock sets the device clock, and an unsent counter written with its
// clear value is cleared (any other value written to a counter is ignored: the device owns its
// counters). An access end with the error frame drops them. Result codes can be injected for the
// next answers of a command, and the access end can answer in the setting-reflection format.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/foundation/Data.h"

namespace sim {

struct DeviceClock {
  int year = 2024, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  friend bool operator==(const DeviceClock&, const DeviceClock&) = default;
};

class ProprietaryCommands {
 public:
  struct Layout {
    size_t wordSize = 1;
    // Byte pairs are stored swapped on the device.
    bool swapPairs = false;
    // Word addresses of the setting read index and write area.
    uint32_t readAddress = 0;
    uint32_t writeAddress = 0;
    // Bytes of block 0 (pointers and unsent counters) and of blocks 1..n.
    size_t pointerSize = 0;
    std::vector<size_t> blockSizes;
    // Unsent counters in block 0: byte offset of a 2-byte field and the value that clears it.
    struct Counter {
      size_t offset = 0;
      uint16_t clearValue = 0;
      bool littleEndian = false;
    };
    std::vector<Counter> unsentCounters;
    // The clock in the index: year (2 bytes), month, day, hour, minute, second.
    std::optional<size_t> clockOffset;
    bool clockLittleEndian = false;
    // Record rings: index number, word address of slot 0, words between slots.
    struct Ring {
      int64_t index = 0;
      uint32_t address = 0;
      uint32_t step = 0;
    };
    std::vector<Ring> rings;

    size_t settingSize() const;
  };
  // The sample models' layouts.
  static Layout bloodPressureMonitorLayout();
  static Layout scaleLayout();
  static Layout watchLayout();
  // The watch's layout with the user block, the settings block and the reminder block of a
  // watch-type monitor after its own block.
  static Layout watchMonitorLayout();

  enum class ProductIndexKind { Valid, BadCheckByte, Blank };
  // 16 bytes: the prefix (up to 14 bytes, zero-padded), a sum byte over bytes 0-13 and the
  // genuineness byte. BadCheckByte spoils the sum byte; Blank sets bytes 6-13 to FF.
  static platform::Data makeProductIndex(const platform::Data& prefix, ProductIndexKind kind);

  explicit ProprietaryCommands(Layout layout);

  const Layout& layout() const { return layout_; }
  // Byte offsets in device memory and the bytes to put there for a setting index and record
  // rings given as the library reads them.
  std::vector<std::pair<uint32_t, platform::Data>> placements(
      const platform::Data& settingIndex,
      const std::map<int64_t, std::vector<platform::Data>>& records = {}) const;

  void setProductIndex(std::optional<platform::Data> productIndex);
  void setClock(DeviceClock clock);
  DeviceClock clock() const;
  // The next `times` answers to commands with this code carry the result byte and no data.
  void injectResult(uint8_t commandCode, uint8_t result, int times = 1);
  // The next read at or above the word address answers with its last `bytes` data bytes left
  // out, its header (address and size) as asked.
  void cutNextRead(uint32_t fromWordAddress, size_t bytes);
  // The next access end answers result E8 in the setting-reflection format.
  void answerAccessEndWithReflection(uint8_t reflectedBlocks, uint8_t flags);
  // Access ends received, and whether the last one was the error frame.
  int accessEnds() const;
  bool lastAccessEndWasError() const;

  // The answer frame to a sound request frame, or nullopt when the frame is not one of these
  // commands. `memory` is the device memory (byte addressed).
  std::optional<platform::Data> answer(const platform::Data& frame, std::vector<uint8_t>& memory);

 private:
  void applyPendingWrites(std::vector<uint8_t>& memory);
  size_t byteOffset(uint32_t wordAddress) const;

  const Layout layout_;
  mutable std::mutex mutex_;
  std::optional<platform::Data> productIndex_;
  DeviceClock clock_;
  std::map<uint8_t, std::pair<uint8_t, int>> injected_;
  std::optional<std::pair<uint8_t, uint8_t>> reflection_;
  std::optional<std::pair<uint32_t, size_t>> cut_;
  // Byte offset in the setting area (device order) -> byte written, held until the access end.
  std::map<size_t, uint8_t> pending_;
  int accessEnds_ = 0;
  bool lastAccessEndError_ = false;
};

}  // namespace sim
