#include "link/ZKMJlpFrames.h"

#include <algorithm>

#include "util/CRC.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

using platform::Data;

namespace {

using Bytes = std::optional<platform::Data>;
constexpr const char* kZKMJlpFramesTag = "ZKMJlpFrames";

void logErrorZKMJlpFrames(const char* method, const char* message) {
  ZKMDebugLog::e(kZKMJlpFramesTag, method, DebugLog::KIND_MESSAGE, {message});
}
void logWarning(const char* method, const char* message) {
  ZKMDebugLog::w(kZKMJlpFramesTag, method, DebugLog::KIND_MESSAGE, {message});
}
}  // namespace

Bytes ZKMJlpFrames::addCRC32ForHighRellabilty(const Bytes& frame, bool useHighRellabilty) {
  if (!useHighRellabilty || !frame)
    return frame;
  if (frame->size() > MAX_HIGH_RELIABILITY_FRAME) {
    logErrorZKMJlpFrames("addCRC32ForHighRellabilty",
                         "request is too long for the high reliability frame");
    return std::nullopt;
  }
  Data out(frame->size() + 2);
  out[0] = static_cast<uint8_t>(frame->size() + HIGH_RELIABILITY_OVERHEAD);
  out[1] = HIGH_RELIABILITY_MARKER;
  std::copy(frame->begin(), frame->end(), out.vector().begin() + 2);
  out.appendUInt32LE(CRC::calcCRC32(out));
  return out;
}

Bytes ZKMJlpFrames::removeCRC32ForHighRellabilty(const Bytes& bytes, bool useHighRellabilty) {
  if (!useHighRellabilty || !bytes)
    return bytes;
  if (bytes->size() < HIGH_RELIABILITY_OVERHEAD) {
    logErrorZKMJlpFrames("removeCRC32ForHighRellabilty", "data size error");
    return std::nullopt;
  }
  size_t body = bytes->size() - 4;
  uint32_t received = *bytes->readUInt32LE(body);
  uint32_t calculated = CRC::calcCRC32(*bytes->slice(0, body));
  ZKMDebugLog::v(kZKMJlpFramesTag, "removeCRC32ForHighRellabilty", DebugLog::KIND_MESSAGE,
                 {"responsedCRC32 = ", received, ", calcedCRC32 = ", calculated});
  if (received != calculated) {
    logErrorZKMJlpFrames("removeCRC32ForHighRellabilty", "CRC32 Error");
    return std::nullopt;
  }
  return bytes->slice(2, body - 2);
}

int64_t ZKMJlpFrames::maxCommandSize(int64_t blockLength,
                                     size_t comOutCount,
                                     bool useHighRellabilty) {
  int64_t size = blockLength * static_cast<int64_t>(comOutCount);
  if (useHighRellabilty) {
    size -= static_cast<int64_t>(HIGH_RELIABILITY_OVERHEAD);
    size = std::min<int64_t>(size, MAX_HIGH_RELIABILITY_FRAME);
  }
  return std::max<int64_t>(size, 0);
}

std::vector<Data> ZKMJlpFrames::splitIntoBlocks(const Bytes& frame,
                                                size_t blockLength,
                                                size_t blockCount) {
  std::vector<Data> blocks;
  if (!frame || frame->empty() || blockLength == 0)
    return blocks;
  // The length byte, not the byte count, says how much is sent; bytes that are not there are
  // not sent either.
  size_t remaining = std::min<size_t>((*frame)[0], frame->size());
  for (size_t i = 0; i < blockCount && remaining > 0; ++i) {
    size_t size = std::min(remaining, blockLength);
    blocks.push_back(*frame->slice(i * blockLength, size));
    remaining -= size;
  }
  return blocks;
}

int32_t ZKMJlpFrames::getShouldReadBlockNum(const Bytes& comIn1Block, size_t comInCount) {
  return getShouldReadBlockNum(comIn1Block ? &*comIn1Block : nullptr, comInCount);
}

int32_t ZKMJlpFrames::getShouldReadBlockNum(const platform::Data* comIn1Block, size_t comInCount) {
  if (!comIn1Block || comIn1Block->empty())
    return 1;
  int64_t length = (*comIn1Block)[0];
  int64_t m = static_cast<int64_t>(comIn1Block->size());
  int64_t count = length == 0 ? 1 : (length - 1) / m + 1;
  return static_cast<int32_t>(std::min<int64_t>(count, static_cast<int64_t>(comInCount)));
}

bool ZKMJlpFrames::isCompletedResponse(const std::vector<Bytes>& blocks, size_t expected) {
  for (size_t i = 0; i < expected; ++i)
    if (i >= blocks.size() || !blocks[i])
      return false;
  return true;
}

std::shared_ptr<ErrorInfo> ZKMJlpFrames::joinJLCommand(ZKMJLCommand& command,
                                                       const std::vector<Bytes>& blocks,
                                                       bool useHighRellabilty) {
  std::vector<const Data*> inPlace;
  inPlace.reserve(blocks.size());
  for (const auto& block : blocks)
    inPlace.push_back(block ? &*block : nullptr);
  return joinJLCommand(command, inPlace, useHighRellabilty);
}

std::shared_ptr<ErrorInfo> ZKMJlpFrames::joinJLCommand(ZKMJLCommand& command,
                                                       const std::vector<const Data*>& blocks,
                                                       bool useHighRellabilty) {
  auto result = [&](int64_t code) {
    auto info = ErrorInfo::make(code);
    command.errorInfoOfResponse = info;
    return info;
  };
  if (blocks.empty() || !blocks[0] || blocks[0]->size() < 3) {
    logErrorZKMJlpFrames("joinJLCommand", "Data Error");
    return result(ZKMJLCommand::RESPONSE_LENGTH_ERROR);
  }
  size_t declared = (*blocks[0])[0];
  // The frame is joined into room made for its declared length at once.
  std::vector<uint8_t> bytes;
  bytes.reserve(declared);
  for (const auto& block : blocks) {
    if (!block)
      break;
    size_t take = std::min(block->size(), declared - bytes.size());
    bytes.insert(bytes.end(), block->bytes(), block->bytes() + take);
    if (bytes.size() == declared)
      break;
  }
  if (bytes.size() != declared) {
    logErrorZKMJlpFrames("joinJLCommand", "jlCommand frame length check error");
    return result(ZKMJLCommand::RESPONSE_LENGTH_ERROR);
  }
  Bytes frame = useHighRellabilty ? removeCRC32ForHighRellabilty(Data(std::move(bytes)), true)
                                  : Bytes(Data(std::move(bytes)));
  if (!frame)
    return result(ZKMJLCommand::RESPONSE_CRC32_ERROR);
  if (!ZKMJLCommand::verifyBcc(frame)) {
    logWarning("joinJLCommand", "jlCommand bcc check error");
    return result(ZKMJLCommand::RESPONSE_BCC_ERROR);
  }
  if (!command.setAndCheckResCommandPacketData(std::move(frame))) {
    logErrorZKMJlpFrames("joinJLCommand", "Not match JL command header");
    return result(ZKMJLCommand::RESPONSE_NOT_MATCH);
  }
  return result(ZKMJLCommand::RESPONSE_ACCEPTED);
}

bool ZKMJlpFrames::isJlExLastPacket(const Bytes& packet) {
  if (!packet || packet->size() < 7)
    return false;
  const Data& p = *packet;
  return p[0] != 0xFE || p[1] != 0x01 || p[4] == 0x20;
}

std::shared_ptr<ErrorInfo> ZKMJlpFrames::joinJlExCommand(ZKMJLCommand& command,
                                                         const std::vector<Data>& packets) {
  auto result = [&](int64_t code) {
    auto info = ErrorInfo::make(code);
    command.errorInfoOfResponse = info;
    return info;
  };
  const char* frameError = "jlExCommand(block) frame length check error";
  if (packets.empty() || packets[0].size() < 9 || packets[0][0] != 0xFE || packets[0][1] != 0x01 ||
      (packets[0][7] & 0x80) != 0) {
    logErrorZKMJlpFrames("joinJlExCommand", frameError);
    return result(ZKMJLCommand::EX_RESPONSE_FRAME_ERROR);
  }
  Data joined;
  for (size_t n = 0; n < packets.size(); ++n) {
    const Data& p = packets[n];
    if (p.size() < 9) {
      logErrorZKMJlpFrames("joinJlExCommand", frameError);
      return result(ZKMJLCommand::EX_RESPONSE_FRAME_ERROR);
    }
    if (!ZKMJLCommand::verifyCheckSum(p)) {
      logWarning("joinJlExCommand", "jlExCommand(block) checkSum error");
      return result(ZKMJLCommand::EX_RESPONSE_CHECKSUM_ERROR);
    }
    if (*p.readUInt16BE(5) != n) {
      logErrorZKMJlpFrames("joinJlExCommand", "jlExCommand(block) sequence number check error");
      return result(ZKMJLCommand::EX_RESPONSE_SEQUENCE_ERROR);
    }
    joined.append(p.bytes() + 7, p.size() - 9);
  }
  auto total = joined.readUInt32BE(0);
  if (!total || *total != joined.size()) {
    logErrorZKMJlpFrames("joinJlExCommand", "jlExCommand frame length check error");
    return result(ZKMJLCommand::EX_RESPONSE_LENGTH_ERROR);
  }
  if (!ZKMJLCommand::verifyBcc(joined)) {
    logWarning("joinJlExCommand", "jlExCommand bcc check error");
    return result(ZKMJLCommand::EX_RESPONSE_BCC_ERROR);
  }
  if (!command.setAndCheckResCommandPacketData(joined)) {
    logErrorZKMJlpFrames("joinJlExCommand", "Not match JL Ex command header");
    return result(ZKMJLCommand::EX_RESPONSE_NOT_MATCH);
  }
  if (!isResultSuccess(command.getResultCodeFromResCommandPacketData())) {
    logErrorZKMJlpFrames("joinJlExCommand", "jlExCommand result error");
    return result(ZKMJLCommand::EX_RESPONSE_RESULT_ERROR);
  }
  return result(ZKMJLCommand::RESPONSE_ACCEPTED);
}

bool ZKMJlpFrames::isResultSuccess(const Bytes& resultCode) {
  if (!resultCode) {
    logErrorZKMJlpFrames("isResultSuccess", "resultCode is null.");
    return false;
  }
  if (resultCode->size() != 1) {
    logErrorZKMJlpFrames("isResultSuccess", "resultCode is too long.");
    return false;
  }
  return (*resultCode)[0] == 0x00;
}

}  // namespace velmo
