// libFuzzer target for the JL link's frames as a device answers them: the input's first byte
// picks the request (a read or a write of the memory, plain or in the high-reliability envelope),
// the rest is cut into response blocks of the COM IN characteristics (each block's first byte
// gives its length) and also read as extended-response packets. Besides the sanitizer's checks,
// the harness traps when an accepted response does not answer the request or names bytes it does
// not hold.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "link/ZKMJLCommand.h"
#include "link/ZKMJlpFrames.h"
#include "link/ZKMSysCommand.h"
#include "platform/foundation/Log.h"
#include "util/DebugLog.h"

namespace velmo::jlpfuzz {

using platform::Data;

void check(bool condition) {
  if (!condition)
    __builtin_trap();
}

std::vector<ZKMJlpFrames::Bytes> blocksOf(const uint8_t* bytes, size_t size) {
  std::vector<ZKMJlpFrames::Bytes> blocks;
  size_t at = 0;
  while (at < size && blocks.size() < 8) {
    size_t length = bytes[at] % 21;
    at += 1;
    if (length == 0) {
      blocks.emplace_back(std::nullopt);  // a block that never came
      continue;
    }
    length = std::min(length, size - at);
    blocks.emplace_back(Data(std::vector<uint8_t>(bytes + at, bytes + at + length)));
    at += length;
  }
  return blocks;
}

}  // namespace velmo::jlpfuzz

// The library logs every refusal; the run needs none of it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velmo::DebugLog::setLogLevel(7);  // above every level the library writes at
  platform::Log::setMinimumLevel(platform::LogLevel::Fatal);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmo;
  using velmo::jlpfuzz::check;
  if (size < 1)
    return 0;
  const uint8_t selector = bytes[0];
  const bool highReliability = (selector & 1) != 0;
  const bool isRead = (selector & 2) != 0;
  const uint8_t length = static_cast<uint8_t>(1 + (selector >> 2) % 48);
  ZKMJLCommand command(5, 3);
  command.reqCommandPacketData = ZKMJLCommand::createSingleAccess(
      platform::Data{0x00, 0x03, 0x00},
      isRead ? std::nullopt : std::optional<platform::Data>(platform::Data(length, 0xA5)),
      platform::Data{length}, isRead);
  auto request = command.getReqCommandPacketData();

  auto blocks = velmo::jlpfuzz::blocksOf(bytes + 1, size - 1);
  if (!blocks.empty())
    check(ZKMJlpFrames::getShouldReadBlockNum(blocks[0], 4) <= 4);
  (void)ZKMJlpFrames::isCompletedResponse(blocks, blocks.size());
  auto info = ZKMJlpFrames::joinJLCommand(command, blocks, highReliability);
  check(info != nullptr);
  check(command.getReqCommandPacketData() == request);
  if (info->isSuccess()) {
    auto response = command.getResCommandPacketData();
    check(response.has_value());
    auto data = command.getDataFromResCommandPacketData();
    check(!data || data->size() <= response->size());
  }

  platform::Data whole(std::vector<uint8_t>(bytes + 1, bytes + size));
  auto unwrapped = ZKMJlpFrames::removeCRC32ForHighRellabilty(whole, true);
  check(!unwrapped || unwrapped->size() + ZKMJlpFrames::HIGH_RELIABILITY_OVERHEAD <= whole.size());

  std::vector<platform::Data> packets;
  for (const auto& block : blocks)
    if (block)
      packets.push_back(*block);
  ZKMJLCommand extended(5, 3);
  extended.reqCommandPacketData = ZKMJLCommand::createSingleAccessEx(
      platform::Data{0x00, 0x03, 0x00, 0x00}, platform::Data{0x00, length});
  for (const auto& packet : packets)
    (void)ZKMJlpFrames::isJlExLastPacket(packet);
  check(ZKMJlpFrames::joinJlExCommand(extended, packets) != nullptr);
  (void)ZKMJLCommand::verifyBcc(whole);
  (void)ZKMJLCommand::verifyCheckSum(whole);
  (void)ZKMJLCommand::getAddressFromCommand(whole);
  (void)ZKMJLCommand::getDataSizeFromCommand(whole);
  return 0;
}
