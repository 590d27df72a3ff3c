#include "nfc/felica_cc.h"

namespace {

constexpr UINT32 kMaxCommand = 254;

// Length in bytes of a block list of `count` elements, or 0 when it cannot be measured.
UINT32 blockListLength(const UINT8* list, UINT32 count) {
  UINT32 n = 0;
  for (UINT32 i = 0; i < count; ++i)
    n += (list[n] & 0x80) ? 2 : 3;
  return n;
}

bool sameIdm(const UINT8* reply, const UINT8* idm) {
  return utl_memcmp(reply + 1, idm, 8) == 0;
}

}  // namespace

extern "C" {

const UINT8 nfc110_felica_default_protocol[38] = {
    0x00, 0x15, 0x01, 0x01, 0x02, 0x01, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x06,
    0x00, 0x07, 0x08, 0x08, 0x00, 0x09, 0x00, 0x0A, 0x00, 0x0B, 0x00, 0x0C, 0x00,
    0x0E, 0x00, 0x0F, 0x05, 0x10, 0xFF, 0x11, 0x00, 0x12, 0x00, 0x13, 0x06};

UINT32 felica_cc_polling(const felica_cc_devf_t* devf,
                         const UINT8* polling_option,
                         felica_card_t* card,
                         felica_polling_extra_t* card_extra,
                         UINT32 timeout) {
  UINT32 count = 0;
  return felica_cc_polling_multiple(devf, polling_option, 1, &count, card, card_extra, timeout);
}

UINT32 felica_cc_polling_multiple(const felica_cc_devf_t* devf,
                                  const UINT8* polling_option,
                                  UINT32 max_cards,
                                  UINT32* num_cards,
                                  felica_card_t* cards,
                                  felica_polling_extra_t* card_extras,
                                  UINT32 timeout) {
  if (!devf || !polling_option || max_cards < 1 || !num_cards || !cards)
    return NFC110_ERROR_INVALID_PARAM;
  if (devf->polling_func)
    return devf->polling_func(devf->dev, polling_option, max_cards, num_cards, cards, card_extras,
                              timeout);
  if (!devf->thru_func)
    return NFC110_ERROR_INVALID_PARAM;
  UINT8 command[5] = {0x00, polling_option[0], polling_option[1], polling_option[2],
                      polling_option[3]};
  UINT8 reply[19];
  UINT32 got = 0;
  UINT32 r = devf->thru_func(devf->dev, command, 5, sizeof reply, reply, &got, timeout);
  if (r == NFC110_ERROR_BUFFER_OVERFLOW)
    return NFC110_ERROR_INVALID_RESPONSE;
  if (r != NFC110_SUCCESS)
    return r;
  if (got < 17 || got > 19 || reply[0] != 0x01)
    return NFC110_ERROR_INVALID_RESPONSE;
  utl_memcpy(cards[0].idm, reply + 1, 8);
  utl_memcpy(cards[0].pmm, reply + 9, 8);
  if (card_extras) {
    card_extras[0].length = got - 17 < 2 ? got - 17 : 2;
    utl_memcpy(card_extras[0].data, reply + 17, card_extras[0].length);
  }
  *num_cards = 1;
  return NFC110_SUCCESS;
}

UINT32 felica_cc_request_service(const felica_cc_devf_t* devf,
                                 const UINT8* idm,
                                 UINT32 num_nodes,
                                 const UINT8* node_codes,
                                 UINT8* key_versions,
                                 UINT32 timeout) {
  if (!devf || !devf->thru_func || !idm || !node_codes || !key_versions || num_nodes < 1 ||
      num_nodes > 32)
    return NFC110_ERROR_INVALID_PARAM;
  UINT8 command[kMaxCommand];
  command[0] = 0x02;
  utl_memcpy(command + 1, idm, 8);
  command[9] = static_cast<UINT8>(num_nodes);
  utl_memcpy(command + 10, node_codes, 2 * num_nodes);
  UINT8 reply[kMaxCommand];
  UINT32 got = 0;
  if (UINT32 r = devf->thru_func(devf->dev, command, 10 + 2 * num_nodes, sizeof reply, reply, &got,
                                 timeout))
    return r;
  if (got < 2 * num_nodes + 10 || reply[0] != 0x03 || !sameIdm(reply, idm) || reply[9] != num_nodes)
    return NFC110_ERROR_INVALID_RESPONSE;
  utl_memcpy(key_versions, reply + 10, 2 * num_nodes);
  return NFC110_SUCCESS;
}

UINT32 felica_cc_request_response(const felica_cc_devf_t* devf,
                                  const UINT8* idm,
                                  UINT8* mode,
                                  UINT32 timeout) {
  if (!devf || !devf->thru_func || !idm || !mode)
    return NFC110_ERROR_INVALID_PARAM;
  UINT8 command[9] = {0x04};
  utl_memcpy(command + 1, idm, 8);
  UINT8 reply[kMaxCommand];
  UINT32 got = 0;
  if (UINT32 r = devf->thru_func(devf->dev, command, 9, sizeof reply, reply, &got, timeout))
    return r;
  if (got < 10 || reply[0] != 0x05 || !sameIdm(reply, idm))
    return NFC110_ERROR_INVALID_RESPONSE;
  *mode = reply[9];
  return NFC110_SUCCESS;
}

UINT32 felica_cc_read_without_encryption(const felica_cc_devf_t* devf,
                                         const felica_card_t* card,
                                         UINT32 num_services,
                                         const UINT8* service_codes,
                                         UINT32 num_blocks,
                                         const UINT8* block_list,
                                         UINT8* data,
                                         UINT8* status_flag1,
                                         UINT8* status_flag2,
                                         UINT32 timeout) {
  if (!devf || !devf->thru_func || !card || !service_codes || !block_list || !data ||
      !status_flag1 || !status_flag2 || num_services < 1 || num_services > 16 || num_blocks < 1 ||
      num_blocks > 15)
    return NFC110_ERROR_INVALID_PARAM;
  UINT32 listLength = blockListLength(block_list, num_blocks);
  UINT32 length = 1 + 8 + 1 + 2 * num_services + 1 + listLength;
  if (length > kMaxCommand)
    return NFC110_ERROR_INVALID_PARAM;
  UINT8 command[kMaxCommand];
  UINT32 n = 0;
  command[n++] = 0x06;
  utl_memcpy(command + n, card->idm, 8);
  n += 8;
  command[n++] = static_cast<UINT8>(num_services);
  utl_memcpy(command + n, service_codes, 2 * num_services);
  n += 2 * num_services;
  command[n++] = static_cast<UINT8>(num_blocks);
  utl_memcpy(command + n, block_list, listLength);
  n += listLength;
  UINT8 reply[kMaxCommand];
  UINT32 got = 0;
  if (UINT32 r = devf->thru_func(devf->dev, command, n, sizeof reply, reply, &got, timeout))
    return r;
  if (got < 11 || reply[0] != 0x07 || !sameIdm(reply, card->idm))
    return NFC110_ERROR_INVALID_RESPONSE;
  *status_flag1 = reply[9];
  *status_flag2 = reply[10];
  if (reply[9] != 0)
    return NFC110_ERROR_STATUS_FLAG;
  if (got < 12 + 16 * num_blocks || reply[11] != num_blocks)
    return NFC110_ERROR_INVALID_RESPONSE;
  utl_memcpy(data, reply + 12, 16 * num_blocks);
  return NFC110_SUCCESS;
}

UINT32 felica_cc_write_without_encryption(const felica_cc_devf_t* devf,
                                          const felica_card_t* card,
                                          UINT32 num_services,
                                          const UINT8* service_codes,
                                          UINT32 num_blocks,
                                          const UINT8* block_list,
                                          const UINT8* data,
                                          UINT8* status_flag1,
                                          UINT8* status_flag2,
                                          UINT32 timeout) {
  if (!devf || !devf->thru_func || !card || !service_codes || !block_list || !data ||
      !status_flag1 || !status_flag2 || num_services < 1 || num_services > 16 || num_blocks < 1 ||
      num_blocks > 13)
    return NFC110_ERROR_INVALID_PARAM;
  UINT32 listLength = blockListLength(block_list, num_blocks);
  UINT32 length = 1 + 8 + 1 + 2 * num_services + 1 + listLength + 16 * num_blocks;
  if (length > kMaxCommand)
    return NFC110_ERROR_INVALID_PARAM;
  UINT8 command[kMaxCommand];
  UINT32 n = 0;
  command[n++] = 0x08;
  utl_memcpy(command + n, card->idm, 8);
  n += 8;
  command[n++] = static_cast<UINT8>(num_services);
  utl_memcpy(command + n, service_codes, 2 * num_services);
  n += 2 * num_services;
  command[n++] = static_cast<UINT8>(num_blocks);
  utl_memcpy(command + n, block_list, listLength);
  n += listLength;
  utl_memcpy(command + n, data, 16 * num_blocks);
  n += 16 * num_blocks;
  UINT8 reply[kMaxCommand];
  UINT32 got = 0;
  if (UINT32 r = devf->thru_func(devf->dev, command, n, sizeof reply, reply, &got, timeout))
    return r;
  if (got < 11 || reply[0] != 0x09 || !sameIdm(reply, card->idm))
    return NFC110_ERROR_INVALID_RESPONSE;
  *status_flag1 = reply[9];
  *status_flag2 = reply[10];
  return reply[9] != 0 ? NFC110_ERROR_STATUS_FLAG : NFC110_SUCCESS;
}

UINT32 felica_cc_request_system_code(const felica_cc_devf_t* devf,
                                     const UINT8* idm,
                                     UINT32 max_system_codes,
                                     UINT32* num_system_codes,
                                     UINT8* system_codes,
                                     UINT32 timeout) {
  if (!devf || !devf->thru_func || !idm || !num_system_codes || !system_codes ||
      max_system_codes > 32)
    return NFC110_ERROR_INVALID_PARAM;
  UINT8 command[9] = {0x0C};
  utl_memcpy(command + 1, idm, 8);
  UINT8 reply[kMaxCommand];
  UINT32 got = 0;
  if (UINT32 r = devf->thru_func(devf->dev, command, 9, sizeof reply, reply, &got, timeout))
    return r;
  if (got < 10 || reply[0] != 0x0D || !sameIdm(reply, idm))
    return NFC110_ERROR_INVALID_RESPONSE;
  UINT32 count = reply[9];
  if (got < 2 * count + 10)
    return NFC110_ERROR_INVALID_RESPONSE;
  *num_system_codes = count;
  UINT32 copy = count < max_system_codes ? count : max_system_codes;
  utl_memcpy(system_codes, reply + 10, 2 * copy);
  return count > max_system_codes ? NFC110_ERROR_BUFFER_OVERFLOW : NFC110_SUCCESS;
}

// ---- binding to the reader driver ----

UINT32 felica_cc_stub_nfc110_initialize(felica_cc_devf_t* devf, ICS_HW_DEVICE* dev) {
  if (!devf || !dev)
    return NFC110_ERROR_INVALID_PARAM;
  devf->dev = dev;
  devf->polling_func = felica_cc_stub_nfc110_polling;
  devf->thru_func = felica_cc_stub_nfc110_thru;
  return NFC110_SUCCESS;
}

static UINT32 felica_cc_stub_nfc110_setup_initiator(ICS_HW_DEVICE* dev, UINT32 max_cards) {
  if (UINT32 r = nfc110_set_rf_speed(dev, 1, 1, 1, 1, 1500))
    return r;
  UINT8 pass[16];
  UINT8 table1[NFC110_RCT_BYTES], table2[NFC110_RCT_BYTES];
  if (nfc110_get_lt_pass(dev, pass, 1500) == NFC110_SUCCESS &&
      nfc110_get_rct(dev, pass, table1, table2, 1500) == NFC110_SUCCESS &&
      nfc110_update_rct_setting(table2, rf_noise_resistant_improvement) == NFC110_SUCCESS) {
    nfc110_set_rct(dev, pass, table1, table2, 1500);
  }
  utl_memset(pass, 0, sizeof pass);
  UINT8 protocol[38];
  utl_memcpy(protocol, nfc110_felica_default_protocol, sizeof protocol);
  protocol[7] = max_cards > 1 ? 1 : 0;  // setting 03
  if (UINT32 r = nfc110_set_protocol(dev, protocol, sizeof protocol, 2500))
    return r;
  dev->status = (dev->status & ~0xF00u) | (3u << 8);
  return NFC110_SUCCESS;
}

UINT32 felica_cc_stub_nfc110_polling(void* device,
                                     const UINT8* polling_option,
                                     UINT32 max_cards,
                                     UINT32* num_cards,
                                     felica_card_t* cards,
                                     felica_polling_extra_t* extras,
                                     UINT32 timeout) {
  auto* dev = static_cast<ICS_HW_DEVICE*>(device);
  if (!dev || !polling_option || max_cards < 1 || !num_cards || !cards || !extras)
    return NFC110_ERROR_INVALID_PARAM;
  if (((dev->status >> 8) & 0xF) != 3) {
    if (UINT32 r = felica_cc_stub_nfc110_setup_initiator(dev, max_cards))
      return r;
  }
  const UINT8 frame[6] = {
      0x06, 0x00, polling_option[0], polling_option[1], polling_option[2], polling_option[3]};
  UINT8 reply[297];
  UINT32 got = 0;
  NFC110_RF_OPTIONS options{0, 2u * polling_option[3] + 5, timeout};
  UINT32 r =
      nfc110_rf_command(dev, frame, 6, sizeof reply, reply, &got, nullptr, nullptr, &options);
  if (r == NFC110_ERROR_BUFFER_OVERFLOW)
    return NFC110_ERROR_INVALID_RESPONSE;
  if (r != NFC110_SUCCESS)
    return r;
  if (got < 18)
    return NFC110_ERROR_INVALID_RESPONSE;
  UINT32 taken = 0;
  for (UINT32 at = 0; at < got;) {
    UINT32 length = reply[at];
    if ((length != 20 && length != 18) || at + 1 >= got || reply[at + 1] != 0x01)
      break;
    if (at + length > got)
      break;
    if (taken == max_cards) {
      *num_cards = max_cards;
      return NFC110_ERROR_BUFFER_OVERFLOW;
    }
    utl_memcpy(cards[taken].idm, reply + at + 2, 8);
    utl_memcpy(cards[taken].pmm, reply + at + 10, 8);
    extras[taken].length = length == 20 ? 2 : 0;
    if (length == 20)
      utl_memcpy(extras[taken].data, reply + at + 18, 2);
    ++taken;
    at += length;
  }
  if (taken == 0)
    return NFC110_ERROR_INVALID_RESPONSE;
  *num_cards = taken;
  return NFC110_SUCCESS;
}

UINT32 felica_cc_stub_nfc110_thru(void* device,
                                  const UINT8* command,
                                  UINT32 command_len,
                                  UINT32 max_response_len,
                                  UINT8* response,
                                  UINT32* response_len,
                                  UINT32 timeout) {
  auto* dev = static_cast<ICS_HW_DEVICE*>(device);
  if (!dev || command_len > 254)
    return NFC110_ERROR_INVALID_PARAM;
  UINT32 rate = (dev->status & 0xFF) * 9600;
  if (rate < 400)
    rate = 400;
  uint64_t extra = (static_cast<uint64_t>(command_len) * 10000 + rate + 2889999) / rate;
  uint64_t host = static_cast<uint64_t>(timeout) + extra + 319;
  UINT32 hostLimit = host > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<UINT32>(host);
  return nfc110_felica_command(dev, command, command_len, max_response_len, response, response_len,
                               timeout, hostLimit);
}

}  // extern "C"
