// libFuzzer target for the NFC card reader's replies as the reader sends them back over its
// byte pipe: a transport stand-in hands the driver the input's bytes, in chunks whose sizes the
// input also chooses, while the driver runs its own commands, a raw RF exchange and the FeliCa
// card commands on top. The first byte picks which of them run. Besides the sanitizer's checks,
// the harness traps when an accepted reply claims more bytes or entries than the caller's buffer
// holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "nfc/felica_cc.h"
#include "nfc/nfc110.h"

namespace velmo::nfcfuzz {

void check(bool condition) {
  if (!condition)
    __builtin_trap();
}

// The reader's side of the pipe: every read takes one byte of the input as the chunk size (at
// least what the driver asks for, at most what it can take) and then that many bytes; a read the
// input cannot satisfy times out, as a silent reader would.
struct ReplyStream {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  size_t at = 0;
};

UINT32 streamWrite(void*, const UINT8* data, UINT32 length, UINT32, UINT32) {
  check(data != nullptr && length <= NFC110_FRAME_BUFFER);
  return NFC110_SUCCESS;
}

UINT32 streamRead(void* handle,
                  UINT32 minLength,
                  UINT32 maxLength,
                  UINT8* data,
                  UINT32* readLength,
                  UINT32,
                  UINT32) {
  auto* stream = static_cast<ReplyStream*>(handle);
  check(minLength <= maxLength);
  if (stream->at >= stream->size)
    return NFC110_ERROR_TIMEOUT;
  size_t chunk = std::max<size_t>(stream->bytes[stream->at++], minLength);
  chunk = std::min<size_t>(chunk, maxLength);
  if (stream->size - stream->at < chunk) {
    if (stream->size - stream->at < minLength)
      return NFC110_ERROR_TIMEOUT;
    chunk = stream->size - stream->at;
  }
  std::memcpy(data, stream->bytes + stream->at, chunk);
  stream->at += chunk;
  *readLength = static_cast<UINT32>(chunk);
  return NFC110_SUCCESS;
}

UINT32 streamClear(void*) {
  return NFC110_SUCCESS;
}

const ICS_IO_FUNC kReplyStreamIo = {
    "fuzz", nullptr, nullptr, streamWrite, streamRead, nullptr, streamClear, streamClear, nullptr,
};

void runReaderCommands(ICS_HW_DEVICE* dev, uint8_t selector) {
  UINT8 response[NFC110_MAX_PAYLOAD];
  UINT32 responseLength = 0;
  const UINT8 command[] = {0xD6, 0x2A, 0x01};
  const UINT32 limit = (selector & 0x10) ? 8 : sizeof response;
  if (nfc110_execute_command(dev, command, sizeof command, limit, response, &responseLength, 100) ==
      NFC110_SUCCESS)
    check(responseLength <= limit);

  UINT16 version1 = 0, version2 = 0;
  (void)nfc110_get_version_information(dev, &version1, &version2, 100);
  UINT8 pass[16] = {};
  if (nfc110_get_lt_pass(dev, pass, 100) == NFC110_SUCCESS) {
    UINT8 table1[NFC110_RCT_BYTES], table2[NFC110_RCT_BYTES];
    (void)nfc110_get_rct(dev, pass, table1, table2, 100);
  }
  const UINT8 numbers[] = {0x00, 0x01, 0x02};
  UINT8 pairs[2 * sizeof numbers];
  UINT32 pairsLength = 0;
  if (nfc110_get_protocol(dev, numbers, sizeof numbers, pairs, &pairsLength, 100) == NFC110_SUCCESS)
    check(pairsLength <= sizeof pairs);
  UINT16 p1 = 0, p2 = 0, p3 = 0;
  (void)nfc110_get_ble_peripheral_parameter(dev, &p1, &p2, &p3, 100);
  UINT8 level = 0;
  (void)nfc110_get_battery_information(dev, &level, 100);
}

void runRfExchange(ICS_HW_DEVICE* dev, uint8_t selector) {
  UINT8 response[64];
  UINT32 responseLength = 0;
  UINT32 rfStatus = 0;
  UINT8 rxBits = 0;
  const UINT8 data[] = {0x06, 0x00, 0xFF, 0xFF, 0x01, 0x00};
  NFC110_RF_OPTIONS options{static_cast<UINT8>(selector & 1), 100, 200};
  if (nfc110_rf_command(dev, data, sizeof data, sizeof response, response, &responseLength,
                        &rfStatus, &rxBits, &options) == NFC110_SUCCESS)
    check(responseLength <= sizeof response);
}

void runCardCommands(ICS_HW_DEVICE* dev) {
  felica_cc_devf_t devf{};
  check(felica_cc_stub_nfc110_initialize(&devf, dev) == NFC110_SUCCESS);
  const UINT8 pollingOption[] = {0xFF, 0xFF, 0x01, 0x0F};
  felica_card_t card{};
  felica_polling_extra_t extra{};
  if (felica_cc_polling(&devf, pollingOption, &card, &extra, 100) != NFC110_SUCCESS)
    return;
  check(extra.length <= sizeof extra.data);

  const UINT8 serviceCodes[] = {0x0B, 0x00};
  const UINT8 blockList[] = {0x80, 0x00, 0x80, 0x01};
  UINT8 blocks[2 * 16];
  UINT8 flag1 = 0, flag2 = 0;
  (void)felica_cc_read_without_encryption(&devf, &card, 1, serviceCodes, 2, blockList, blocks,
                                          &flag1, &flag2, 100);
  UINT8 keyVersions[2 * 2];
  (void)felica_cc_request_service(&devf, card.idm, 2, blockList, keyVersions, 100);
  UINT8 systemCodes[2 * 4];
  UINT32 numberOfSystemCodes = 0;
  if (felica_cc_request_system_code(&devf, card.idm, 4, &numberOfSystemCodes, systemCodes, 100) ==
      NFC110_SUCCESS)
    check(numberOfSystemCodes <= 4);
  felica_card_t cards[3]{};
  felica_polling_extra_t extras[3]{};
  UINT32 numberOfCards = 0;
  if (felica_cc_polling_multiple(&devf, pollingOption, 3, &numberOfCards, cards, extras, 100) ==
      NFC110_SUCCESS)
    check(numberOfCards <= 3);
}

}  // namespace velmo::nfcfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmo::nfcfuzz;
  if (size < 1)
    return 0;
  const uint8_t selector = bytes[0];
  ReplyStream stream{bytes + 1, size - 1, 0};
  ICS_HW_DEVICE dev{};
  check(nfc110_initialize(&dev, &kReplyStreamIo) == NFC110_SUCCESS);
  dev.handle = &stream;
  switch (selector % 3) {
    case 0:
      runReaderCommands(&dev, selector);
      break;
    case 1:
      runRfExchange(&dev, selector);
      break;
    default:
      runCardCommands(&dev);
      break;
  }
  return 0;
}
