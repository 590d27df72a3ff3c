// ZKMJlpFrames: the byte work of the JL link that needs no radio: the high-reliability envelope
// (length, marker 0xD0, the frame, CRC-32 least significant byte first), cutting a request into
// blocks for the COM OUT characteristics, how many response blocks to expect, joining and checking
// the response blocks and the packets of an extended response, and the one-byte result check.
// The link device calls these with its own state; nothing here reads outside the bytes given.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "link/ZKMJLCommand.h"

namespace velmo {

class ZKMJlpFrames {
 public:
  using Bytes = std::optional<platform::Data>;

  // The envelope's length byte holds the frame plus six bytes.
  static constexpr size_t MAX_HIGH_RELIABILITY_FRAME = 249;
  static constexpr size_t HIGH_RELIABILITY_OVERHEAD = 6;
  static constexpr uint8_t HIGH_RELIABILITY_MARKER = 0xD0;

  // Wraps a request frame in the envelope when `useHighRellabilty`; otherwise answers it as it
  // is. A frame too long for the envelope's length byte is refused (nullopt).
  static Bytes addCRC32ForHighRellabilty(const Bytes& frame, bool useHighRellabilty);
  // Checks and strips the envelope when `useHighRellabilty`; otherwise answers the bytes as they
  // are. Fewer than six bytes or a wrong CRC-32: nullopt.
  static Bytes removeCRC32ForHighRellabilty(const Bytes& bytes, bool useHighRellabilty);

  // The longest request frame the link carries: the block length times the COM OUT count, less
  // the envelope's six bytes in high-reliability mode, and there never above the 249 bytes the
  // envelope's length byte can describe.
  static int64_t maxCommandSize(int64_t blockLength, size_t comOutCount, bool useHighRellabilty);
  // Cuts a (possibly wrapped) request into at most `blockCount` blocks of `blockLength` bytes,
  // taking as many bytes as its first byte declares. Empty when nothing is to be sent.
  static std::vector<platform::Data> splitIntoBlocks(const Bytes& frame,
                                                     size_t blockLength,
                                                     size_t blockCount);
  // Number of response blocks to expect from the COM IN 1 block, at most `comInCount`.
  static int32_t getShouldReadBlockNum(const Bytes& comIn1Block, size_t comInCount);
  // The same for a block that may be missing (nullptr).
  static int32_t getShouldReadBlockNum(const platform::Data* comIn1Block, size_t comInCount);
  // Whether a response block is in for every one of the first `expected` positions.
  static bool isCompletedResponse(const std::vector<Bytes>& blocks, size_t expected);

  // Joins response blocks (in COM IN order) up to the declared length, strips the envelope,
  // checks the check byte and the match with the request; the response is stored in the
  // command, and the outcome both in its errorInfoOfResponse and as the answer.
  static std::shared_ptr<ErrorInfo> joinJLCommand(ZKMJLCommand& command,
                                                  const std::vector<Bytes>& blocks,
                                                  bool useHighRellabilty);
  // The same for blocks read where they are kept (nullptr: missing).
  static std::shared_ptr<ErrorInfo> joinJLCommand(ZKMJLCommand& command,
                                                  const std::vector<const platform::Data*>& blocks,
                                                  bool useHighRellabilty);

  // Whether an extended-response packet closes the response.
  static bool isJlExLastPacket(const Bytes& packet);
  // Joins extended-response packets (in arrival order) and checks them and the joined frame.
  static std::shared_ptr<ErrorInfo> joinJlExCommand(ZKMJLCommand& command,
                                                    const std::vector<platform::Data>& packets);

  // A one-byte result code of 0x00.
  static bool isResultSuccess(const Bytes& resultCode);
};

}  // namespace velmo
