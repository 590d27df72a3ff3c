#include "nfc/nfc110.h"

#include "nfc/NfcReaderSettings.h"

namespace {

constexpr UINT8 kAck[6] = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00};

UINT32 statusCode(UINT8 st) {
  switch (st) {
    case 0:
      return NFC110_SUCCESS;
    case 3:
      return NFC110_ERROR_TIMEOUT;
    case 9:
      return NFC110_ERROR_ILLEGAL_STATE;
    default:
      return NFC110_ERROR_DEVICE;
  }
}

bool hasIo(const ICS_HW_DEVICE* dev) {
  return dev && dev->priv_data;
}

// A command of the reader whose reply must be exactly `expected` bytes beginning D7 (code + 1).
UINT32 command(ICS_HW_DEVICE* dev,
               const UINT8* payload,
               UINT32 length,
               UINT8* reply,
               UINT32 expected,
               UINT32 timeout) {
  UINT32 got = 0;
  UINT32 r = nfc110_execute_command(dev, payload, length, expected, reply, &got, timeout);
  if (r == NFC110_ERROR_BUFFER_OVERFLOW)
    return NFC110_ERROR_INVALID_RESPONSE;
  if (r != NFC110_SUCCESS)
    return r;
  if (got != expected || reply[0] != 0xD7 || reply[1] != static_cast<UINT8>(payload[1] + 1))
    return NFC110_ERROR_INVALID_RESPONSE;
  return NFC110_SUCCESS;
}

// A command answered by D7 (code + 1) status.
UINT32 statusCommand(ICS_HW_DEVICE* dev, const UINT8* payload, UINT32 length, UINT32 timeout) {
  UINT8 reply[3];
  UINT32 r = command(dev, payload, length, reply, 3, timeout);
  return r != NFC110_SUCCESS ? r : statusCode(reply[2]);
}

struct LtPassEntry {
  UINT8 id[2];
  UINT8 version[2];
};
constexpr LtPassEntry s_nfc110_lt_pass_tbl[3] = {
    {{0x07, 0x01}, {0x02, 0xF1}},
    {{0x13, 0x02}, {0x00, 0xF7}},
    {{0x14, 0x03}, {0x00, 0x0F}},
};

}  // namespace

extern "C" {

const UINT8 rf_noise_resistant_improvement[3] = {0x1A, 0xC0, 0x40};

UINT32 nfc110_initialize(ICS_HW_DEVICE* dev, const ICS_IO_FUNC* io) {
  if (!dev || !io)
    return NFC110_ERROR_INVALID_PARAM;
  dev->priv_data = io;
  return NFC110_SUCCESS;
}

UINT32 nfc110_open(ICS_HW_DEVICE* dev, const char* port_name) {
  if (!hasIo(dev) || !port_name)
    return NFC110_ERROR_INVALID_PARAM;
  const ICS_IO_FUNC* io = dev->priv_data;
  if (io->open) {
    if (UINT32 r = io->open(&dev->handle, port_name))
      return r;
  }
  if (io->set_speed) {
    if (UINT32 r = io->set_speed(dev->handle, 400)) {
      if (io->close)
        io->close(dev->handle);
      return r;
    }
  }
  dev->status &= ~0xFFu;
  if (io->clear_rx_queue)
    io->clear_rx_queue(dev->handle);
  dev->priv_value = 0;
  return NFC110_SUCCESS;
}

UINT32 nfc110_close(ICS_HW_DEVICE* dev) {
  if (!hasIo(dev))
    return NFC110_ERROR_INVALID_PARAM;
  if (dev->priv_data->close) {
    if (UINT32 r = dev->priv_data->close(dev->handle))
      return r;
  }
  dev->handle = reinterpret_cast<void*>(~uintptr_t{0});
  return NFC110_SUCCESS;
}

UINT32 nfc110_ble_open(ICS_HW_DEVICE* dev, const char* port_name) {
  if (!port_name)
    return NFC110_ERROR_INVALID_PARAM;
  if (UINT32 r = nfc110_initialize(dev, &nfc110_ble_raw_func))
    return r;
  return nfc110_open(dev, port_name);
}

UINT32 nfc110_clear_rx_queue(ICS_HW_DEVICE* dev) {
  if (!hasIo(dev))
    return NFC110_ERROR_INVALID_PARAM;
  return dev->priv_data->clear_rx_queue ? dev->priv_data->clear_rx_queue(dev->handle)
                                        : NFC110_SUCCESS;
}

UINT32 nfc110_get_attribute(ICS_HW_DEVICE* dev, UINT8* buffer) {
  if (!hasIo(dev) || !dev->priv_data->ext || !buffer)
    return NFC110_ERROR_INVALID_PARAM;
  auto f = dev->priv_data->ext->get_attribute;
  return f ? f(dev->handle, buffer) : NFC110_SUCCESS;
}

UINT32 nfc110_register_notify_callback(ICS_HW_DEVICE* dev, void (*func)(UINT32, UINT32, UINT32)) {
  if (!hasIo(dev) || !dev->priv_data->ext)
    return NFC110_ERROR_INVALID_PARAM;
  auto f = dev->priv_data->ext->register_notify_callback;
  return f ? f(dev->handle, func) : NFC110_SUCCESS;
}

UINT32 nfc110_register_notify_callback2(ICS_HW_DEVICE* dev,
                                        void (*func)(void*, UINT32, UINT32, UINT32),
                                        void* context) {
  if (!hasIo(dev) || !dev->priv_data->ext)
    return NFC110_ERROR_INVALID_PARAM;
  auto f = dev->priv_data->ext->register_notify_callback2;
  return f ? f(dev->handle, func, context) : NFC110_SUCCESS;
}

UINT32 nfc110_get_ack_time(ICS_HW_DEVICE* dev, UINT32* time) {
  if (!dev || !time)
    return NFC110_ERROR_INVALID_PARAM;
  *time = dev->priv_value;
  return NFC110_SUCCESS;
}

}  // extern "C"

namespace {

// One exchange with the reader; *extended tells whether the reply came in the extended form.
UINT32 exchange(ICS_HW_DEVICE* dev,
                const UINT8* cmd,
                UINT32 n,
                UINT32 max_response_len,
                UINT8* response,
                UINT32* response_len,
                UINT32 timeout,
                bool* extended) {
  if (!hasIo(dev) || !cmd || !response || !response_len || n < 1 || n > NFC110_MAX_PAYLOAD)
    return NFC110_ERROR_INVALID_PARAM;
  const ICS_IO_FUNC* io = dev->priv_data;
  if (!io->write || !io->read)
    return NFC110_ERROR_INVALID_PARAM;
  if (io->clear_rx_queue) {
    if (UINT32 r = io->clear_rx_queue(dev->handle))
      return r;
  }
  UINT8 buf[NFC110_FRAME_BUFFER];
  UINT32 start = utl_get_time_msec();
  buf[0] = 0x00;
  buf[1] = 0x00;
  buf[2] = 0xFF;
  buf[3] = 0xFF;
  buf[4] = 0xFF;
  buf[5] = static_cast<UINT8>(n & 0xFF);
  buf[6] = static_cast<UINT8>(n >> 8);
  buf[7] = static_cast<UINT8>(0 - (buf[5] + buf[6]));
  UINT8 sum = 0;
  for (UINT32 i = 0; i < n; ++i) {
    buf[8 + i] = cmd[i];
    sum = static_cast<UINT8>(sum + cmd[i]);
  }
  buf[8 + n] = static_cast<UINT8>(0 - sum);
  buf[9 + n] = 0x00;
  if (UINT32 r = io->write(dev->handle, buf, n + 10, start, timeout))
    return r;

  UINT32 have = 0;
  UINT32 got = 0;
  if (UINT32 r = io->read(dev->handle, 6, NFC110_FRAME_BUFFER, buf, &got, start, timeout))
    return r;
  have = got;
  bool acked = false;
  if (have >= 6 && utl_memcmp(buf, kAck, 6) == 0) {
    acked = true;
    dev->priv_value = utl_get_time_msec();
    for (UINT32 i = 6; i < have; ++i)
      buf[i - 6] = buf[i];
    have -= 6;
    if (have <= 5) {
      if (UINT32 r = io->read(dev->handle, 6 - have, NFC110_FRAME_BUFFER - have, buf + have, &got,
                              start, timeout))
        return r;
      have += got;
    }
  }
  if (have < 3 || buf[0] != 0x00 || buf[1] != 0x00 || buf[2] != 0xFF)
    return NFC110_ERROR_INVALID_RESPONSE;
  UINT32 offset, length;
  *extended = have >= 5 && buf[3] == 0xFF && buf[4] == 0xFF;
  if (*extended) {
    if (have <= 8) {
      if (UINT32 r = io->read(dev->handle, 9 - have, NFC110_FRAME_BUFFER - have, buf + have, &got,
                              start, timeout))
        return r;
      have += got;
    }
    offset = 8;
    length = buf[5] | (static_cast<UINT32>(buf[6]) << 8);
    if (length > NFC110_MAX_PAYLOAD)
      return NFC110_ERROR_INVALID_RESPONSE;
  } else {
    if (have < 5 || static_cast<UINT8>(buf[3] + buf[4]) != 0)
      return NFC110_ERROR_INVALID_RESPONSE;
    offset = 5;
    length = buf[3];
  }
  if (have < offset + length + 2) {
    UINT32 missing = offset + length + 2 - have;
    if (UINT32 r = io->read(dev->handle, missing, missing, buf + have, &got, start, timeout))
      return r;
    have += got;
  }
  sum = 0;
  for (UINT32 i = 0; i < length; ++i)
    sum = static_cast<UINT8>(sum + buf[offset + i]);
  if (buf[offset + length] != static_cast<UINT8>(0 - sum) || buf[offset + length + 1] != 0x00)
    return NFC110_ERROR_INVALID_RESPONSE;
  if (!acked)
    dev->priv_value = utl_get_time_msec();
  UINT32 copy = length < max_response_len ? length : max_response_len;
  utl_memcpy(response, buf + offset, copy);
  *response_len = length;
  return length > max_response_len ? NFC110_ERROR_BUFFER_OVERFLOW : NFC110_SUCCESS;
}

}  // namespace

extern "C" {

UINT32 nfc110_execute_command(ICS_HW_DEVICE* dev,
                              const UINT8* cmd,
                              UINT32 n,
                              UINT32 max_response_len,
                              UINT8* response,
                              UINT32* response_len,
                              UINT32 timeout) {
  bool extended = false;
  return exchange(dev, cmd, n, max_response_len, response, response_len, timeout, &extended);
}

UINT32 nfc110_send_ack(ICS_HW_DEVICE* dev, UINT32 timeout) {
  if (!hasIo(dev) || !dev->priv_data->write)
    return NFC110_ERROR_INVALID_PARAM;
  return dev->priv_data->write(dev->handle, kAck, 6, utl_get_time_msec(), timeout);
}

UINT32 nfc110_cancel_command(ICS_HW_DEVICE* dev) {
  if (!hasIo(dev))
    return NFC110_ERROR_INVALID_PARAM;
  const ICS_IO_FUNC* io = dev->priv_data;
  if (io->drain_tx_queue) {
    if (UINT32 r = io->drain_tx_queue(dev->handle))
      return r;
  }
  utl_msleep(1);
  if (nfc110_get_command_type(dev, nullptr, 1500) != NFC110_SUCCESS) {
    if (!io->write || !io->read)
      return NFC110_ERROR_INVALID_PARAM;
    static const UINT8 zeros[NFC110_FRAME_BUFFER] = {};
    if (UINT32 r = io->write(dev->handle, zeros, NFC110_FRAME_BUFFER, utl_get_time_msec(), 26000))
      return r;
    if (UINT32 r = nfc110_send_ack(dev, 500))
      return r;
    if (io->drain_tx_queue) {
      if (UINT32 r = io->drain_tx_queue(dev->handle))
        return r;
    }
    utl_msleep(1);
    UINT8 discard[64];
    for (;;) {
      UINT32 got = 0;
      UINT32 r = io->read(dev->handle, 1, sizeof discard, discard, &got, utl_get_time_msec(), 2000);
      if (r == NFC110_ERROR_TIMEOUT)
        break;
      if (r == NFC110_ERROR_BUFFER_OVERFLOW)
        return NFC110_ERROR_IO;
      if (r != NFC110_SUCCESS)
        return r;
    }
  }
  return io->clear_rx_queue ? io->clear_rx_queue(dev->handle) : NFC110_SUCCESS;
}

UINT32 nfc110_rf_command(ICS_HW_DEVICE* dev,
                         const UINT8* data,
                         UINT32 data_len,
                         UINT32 max_response_len,
                         UINT8* response,
                         UINT32* response_len,
                         UINT32* rf_status,
                         UINT8* rx_bits,
                         const NFC110_RF_OPTIONS* options) {
  if (!hasIo(dev) || !options || (data_len && !data) || (max_response_len && !response) ||
      (response && !response_len))
    return NFC110_ERROR_INVALID_PARAM;
  const UINT32 flags = options->flags;
  if (flags + data_len > 290)
    return NFC110_ERROR_INVALID_PARAM;
  if (options->card_time_limit == 0)
    return NFC110_ERROR_TIMEOUT;
  UINT32 t = options->card_time_limit > 6552 ? 65535 : options->card_time_limit * 10;
  if (!response)
    t = 0;
  UINT8 payload[4 + 1 + 290];
  payload[0] = 0xD6;
  payload[1] = 0x04;
  payload[2] = static_cast<UINT8>(t & 0xFF);
  payload[3] = static_cast<UINT8>(t >> 8);
  UINT32 length = 4;
  if (data_len) {
    if (flags)
      payload[length++] = static_cast<UINT8>(data_len + 1);
    utl_memcpy(payload + length, data, data_len);
    length += data_len;
  }
  UINT8 reply[NFC110_MAX_PAYLOAD];
  UINT32 got = 0;
  bool extended = false;
  UINT32 r = exchange(dev, payload, length, sizeof reply, reply, &got, options->host_time_limit,
                      &extended);
  if (r == NFC110_ERROR_TIMEOUT || r == NFC110_ERROR_INVALID_RESPONSE) {
    nfc110_cancel_command(dev);
    return r;
  }
  if (r != NFC110_SUCCESS)
    return r;
  // Only an extended reply frame can carry the RF exchange's answer.
  if (!extended || got < 6 || reply[0] != 0xD7 || reply[1] != 0x05) {
    nfc110_cancel_command(dev);
    return NFC110_ERROR_INVALID_RESPONSE;
  }
  UINT8 s0 = reply[2], s1 = reply[3], s2 = reply[4], s3 = reply[5];
  UINT8 bits = got >= 7 ? reply[6] : 0;
  if (response && got >= 8) {
    if (!rx_bits && bits != 8)
      return NFC110_ERROR_INVALID_RESPONSE;
    if ((flags & 1) && reply[7] != got - 7)
      return NFC110_ERROR_INVALID_RESPONSE;
    UINT32 n = got - 7 - (flags & 1);
    UINT32 copy = n < max_response_len ? n : max_response_len;
    utl_memcpy(response, reply + 7 + (flags & 1), copy);
    *response_len = copy;
    if (n > max_response_len)
      r = NFC110_ERROR_BUFFER_OVERFLOW;
  } else {
    if (response_len)
      *response_len = 0;
    bits = 0;
  }
  if (rf_status)
    *rf_status = s0 | (s1 << 8) | (s2 << 16) | (static_cast<UINT32>(s3) << 24);
  if (rx_bits)
    *rx_bits = bits;
  if (((s0 | (s1 << 8)) & 0x0A80) != 0)
    return NFC110_ERROR_TIMEOUT;
  if (s1 & 0x04)
    return NFC110_ERROR_RF_PROTOCOL;
  if (s0 & 0x06)
    return NFC110_ERROR_RF_COLLISION;
  if (s1 & 0x10)
    return NFC110_ERROR_ILLEGAL_STATE;
  if (s0 | s1 | s2 | s3)
    return NFC110_ERROR_DEVICE;
  return r;
}

UINT32 nfc110_felica_command(ICS_HW_DEVICE* dev,
                             const UINT8* data,
                             UINT32 data_len,
                             UINT32 max_response_len,
                             UINT8* response,
                             UINT32* response_len,
                             UINT32 card_time_limit,
                             UINT32 host_time_limit) {
  if (data_len > 254)
    return NFC110_ERROR_INVALID_PARAM;
  NFC110_RF_OPTIONS options{1, card_time_limit, host_time_limit};
  return nfc110_rf_command(dev, data, data_len, max_response_len, response, response_len, nullptr,
                           nullptr, &options);
}

UINT32 nfc110_set_rf_speed(ICS_HW_DEVICE* dev, UINT8 a, UINT8 b, UINT8 c, UINT8 d, UINT32 timeout) {
  if (!hasIo(dev) || a < 1 || a > 15 || b < 1 || b > 10 || c < 1 || c > 15 || d < 1 || d > 10)
    return NFC110_ERROR_INVALID_PARAM;
  const UINT8 payload[6] = {0xD6, 0x00, a, b, c, d};
  UINT32 r = statusCommand(dev, payload, 6, timeout);
  if (r == NFC110_SUCCESS) {
    dev->status = (dev->status & 0xFFFu) | (static_cast<UINT32>(a) << 12) |
                  (static_cast<UINT32>(b) << 17) | (static_cast<UINT32>(c) << 22) |
                  (static_cast<UINT32>(d) << 27);
  }
  return r;
}

UINT32 nfc110_set_protocol(ICS_HW_DEVICE* dev, const UINT8* pairs, UINT32 length, UINT32 timeout) {
  if (!hasIo(dev) || !pairs || length % 2 != 0 || length < 2 || length > 38)
    return NFC110_ERROR_INVALID_PARAM;
  UINT8 payload[40] = {0xD6, 0x02};
  utl_memcpy(payload + 2, pairs, length);
  return statusCommand(dev, payload, length + 2, timeout);
}

UINT32 nfc110_rf_on(ICS_HW_DEVICE* dev, UINT32 timeout) {
  if (!hasIo(dev))
    return NFC110_ERROR_INVALID_PARAM;
  const UINT8 payload[3] = {0xD6, 0x06, 0x01};
  return statusCommand(dev, payload, 3, timeout);
}

UINT32 nfc110_rf_off(ICS_HW_DEVICE* dev, UINT32 timeout) {
  if (!hasIo(dev))
    return NFC110_ERROR_INVALID_PARAM;
  const UINT8 payload[3] = {0xD6, 0x06, 0x00};
  return statusCommand(dev, payload, 3, timeout);
}

UINT32 nfc110_set_ble_peripheral_parameter(ICS_HW_DEVICE* dev,
                                           UINT16 p1,
                                           UINT16 p2,
                                           UINT16 p3,
                                           UINT16 p4,
                                           UINT32 timeout) {
  if (!hasIo(dev))
    return NFC110_ERROR_INVALID_PARAM;
  const UINT8 payload[10] = {0xD6,
                             0x1C,
                             static_cast<UINT8>(p1),
                             static_cast<UINT8>(p1 >> 8),
                             static_cast<UINT8>(p2),
                             static_cast<UINT8>(p2 >> 8),
                             static_cast<UINT8>(p3),
                             static_cast<UINT8>(p3 >> 8),
                             static_cast<UINT8>(p4),
                             static_cast<UINT8>(p4 >> 8)};
  return statusCommand(dev, payload, 10, timeout);
}

UINT32 nfc110_get_command_type(ICS_HW_DEVICE* dev, UINT8* command_type, UINT32 timeout) {
  if (!hasIo(dev))
    return NFC110_ERROR_INVALID_PARAM;
  const UINT8 payload[2] = {0xD6, 0x28};
  UINT8 reply[10];
  UINT32 r = command(dev, payload, 2, reply, 10, timeout);
  if (r == NFC110_SUCCESS && command_type)
    utl_memcpy(command_type, reply + 2, 8);
  return r;
}

UINT32 nfc110_get_firmware_version(ICS_HW_DEVICE* dev, UINT16* version, UINT32 timeout) {
  if (!hasIo(dev) || !version)
    return NFC110_ERROR_INVALID_PARAM;
  const UINT8 payload[2] = {0xD6, 0x20};
  UINT8 reply[4];
  UINT32 r = command(dev, payload, 2, reply, 4, timeout);
  if (r == NFC110_SUCCESS)
    *version = static_cast<UINT16>(reply[2] | (reply[3] << 8));
  return r;
}

UINT32 nfc110_ping(ICS_HW_DEVICE* dev, UINT32 timeout) {
  UINT16 version = 0;
  return nfc110_get_firmware_version(dev, &version, timeout);
}

UINT32 nfc110_get_pddata_version(ICS_HW_DEVICE* dev, UINT8* version, UINT32 timeout) {
  if (!hasIo(dev) || !version)
    return NFC110_ERROR_INVALID_PARAM;
  const UINT8 payload[2] = {0xD6, 0x22};
  UINT8 reply[4];
  UINT32 r = command(dev, payload, 2, reply, 4, timeout);
  if (r == NFC110_SUCCESS) {
    version[0] = reply[3];
    version[1] = reply[2];
  }
  return r;
}

UINT32 nfc110_get_property(ICS_HW_DEVICE* dev, UINT8* property, UINT32 timeout) {
  if (!hasIo(dev) || !property)
    return NFC110_ERROR_INVALID_PARAM;
  const UINT8 payload[2] = {0xD6, 0x24};
  UINT8 reply[34];
  UINT32 r = command(dev, payload, 2, reply, 34, timeout);
  if (r == NFC110_SUCCESS)
    utl_memcpy(property, reply + 2, 32);
  return r;
}

UINT32 nfc110_get_battery_information(ICS_HW_DEVICE* dev, UINT8* level, UINT32 timeout) {
  if (!hasIo(dev) || !level)
    return NFC110_ERROR_INVALID_PARAM;
  const UINT8 payload[3] = {0xD6, 0xF0, 0x0A};
  UINT8 reply[4];
  UINT32 r = command(dev, payload, 3, reply, 4, timeout);
  if (r != NFC110_SUCCESS)
    return r;
  if (reply[2] != 0x0A)
    return NFC110_ERROR_INVALID_RESPONSE;
  UINT8 v = reply[3];
  if (v != 1 && v != 2 && v != 3 && v != 0xFF)
    return NFC110_ERROR_INVALID_RESPONSE;
  *level = v;
  return NFC110_SUCCESS;
}

UINT32 nfc110_get_lt_pass(ICS_HW_DEVICE* dev, UINT8* pass, UINT32 timeout) {
  if (!hasIo(dev) || !pass)
    return NFC110_ERROR_INVALID_PARAM;
  UINT8 property[32];
  if (UINT32 r = nfc110_get_property(dev, property, timeout))
    return r;
  bool known = false;
  for (const auto& entry : s_nfc110_lt_pass_tbl)
    known = known || utl_memcmp(entry.id, property + 14, 2) == 0;
  if (!known)
    return NFC110_ERROR_NOT_SUPPORTED;
  UINT8 version[2];
  if (UINT32 r = nfc110_get_pddata_version(dev, version, timeout))
    return r;
  for (int i = 0; i < 3; ++i) {
    const auto& entry = s_nfc110_lt_pass_tbl[i];
    if (utl_memcmp(entry.id, property + 14, 2) != 0 || utl_memcmp(entry.version, version, 2) != 0)
      continue;
    // The access codes are reader secrets, supplied as settings.
    auto code = velmo::NfcReaderSettings::ltPass(i);
    if (!code)
      return NFC110_ERROR_NOT_SUPPORTED;
    utl_memcpy(pass, code->bytes(), 16);
    return NFC110_SUCCESS;
  }
  return NFC110_ERROR_NOT_SUPPORTED;
}

UINT32 nfc110_get_rct(ICS_HW_DEVICE* dev,
                      const UINT8* pass,
                      UINT8* table1,
                      UINT8* table2,
                      UINT32 timeout) {
  if (!hasIo(dev) || !pass || !table1 || !table2)
    return NFC110_ERROR_INVALID_PARAM;
  UINT8 payload[18] = {0xD6, 0x32};
  utl_memcpy(payload + 2, pass, 16);
  UINT8 reply[101];
  UINT32 got = 0;
  UINT32 r = nfc110_execute_command(dev, payload, 18, sizeof reply, reply, &got, timeout);
  if (r == NFC110_ERROR_BUFFER_OVERFLOW)
    return NFC110_ERROR_INVALID_RESPONSE;
  if (r != NFC110_SUCCESS)
    return r;
  if (got < 3 || reply[0] != 0xD7 || reply[1] != 0x33)
    return NFC110_ERROR_INVALID_RESPONSE;
  if (UINT32 s = statusCode(reply[2]))
    return s;
  if (got < 5)
    return NFC110_ERROR_INVALID_RESPONSE;
  UINT32 c1 = reply[3];
  if (c1 > NFC110_MAX_RCT_ENTRIES)
    return NFC110_ERROR_TOO_MANY_ENTRIES;
  if (got < 3 * c1 + 5)
    return NFC110_ERROR_INVALID_RESPONSE;
  utl_memcpy(table1, reply + 3, 1 + 3 * c1);
  UINT32 c2 = reply[4 + 3 * c1];
  if (c2 > NFC110_MAX_RCT_ENTRIES)
    return NFC110_ERROR_TOO_MANY_ENTRIES;
  if (got < 3 * (c1 + c2) + 5)
    return NFC110_ERROR_INVALID_RESPONSE;
  utl_memcpy(table2, reply + 4 + 3 * c1, 1 + 3 * c2);
  return NFC110_SUCCESS;
}

UINT32 nfc110_update_rct_setting(UINT8* table, const UINT8* entry) {
  if (!table || !entry)
    return NFC110_ERROR_INVALID_PARAM;
  UINT32 count = table[0] > 16 ? 16u : static_cast<UINT32>(table[0]);
  for (UINT32 i = 0; i < count; ++i) {
    UINT8* e = table + 1 + 3 * i;
    if (e[0] == entry[0] && e[1] == entry[1]) {
      if (e[2] == entry[2])
        return NFC110_ERROR_NO_CHANGE;
      e[2] = entry[2];
      return NFC110_SUCCESS;
    }
  }
  if (table[0] > 15)
    return NFC110_ERROR_BUFFER_OVERFLOW;
  utl_memcpy(table + 1 + 3 * count, entry, 3);
  table[0] = static_cast<UINT8>(count + 1);
  return NFC110_SUCCESS;
}

UINT32 nfc110_set_rct(ICS_HW_DEVICE* dev,
                      const UINT8* pass,
                      const UINT8* table1,
                      const UINT8* table2,
                      UINT32 timeout) {
  if (!hasIo(dev) || !pass || !table1 || !table2 || table1[0] > NFC110_MAX_RCT_ENTRIES ||
      table2[0] > NFC110_MAX_RCT_ENTRIES)
    return NFC110_ERROR_INVALID_PARAM;
  UINT8 payload[2 + 16 + 2 * NFC110_RCT_BYTES] = {0xD6, 0x30};
  UINT32 n = 2;
  utl_memcpy(payload + n, pass, 16);
  n += 16;
  utl_memcpy(payload + n, table1, 1 + 3 * table1[0]);
  n += 1 + 3 * table1[0];
  utl_memcpy(payload + n, table2, 1 + 3 * table2[0]);
  n += 1 + 3 * table2[0];
  return statusCommand(dev, payload, n, timeout);
}

UINT32 nfc110_reset(ICS_HW_DEVICE* dev, UINT32 timeout) {
  if (!hasIo(dev))
    return NFC110_ERROR_INVALID_PARAM;
  if (UINT32 r = nfc110_set_rf_speed(dev, 1, 1, 1, 1, timeout))
    return r;
  // Register tuning is best effort.
  UINT8 pass[16];
  UINT8 table1[NFC110_RCT_BYTES], table2[NFC110_RCT_BYTES];
  if (nfc110_get_lt_pass(dev, pass, timeout) == NFC110_SUCCESS &&
      nfc110_get_rct(dev, pass, table1, table2, timeout) == NFC110_SUCCESS &&
      nfc110_update_rct_setting(table2, rf_noise_resistant_improvement) == NFC110_SUCCESS) {
    nfc110_set_rct(dev, pass, table1, table2, timeout);
  }
  utl_memset(pass, 0, sizeof pass);
  const UINT8 base[6] = {0x0E, 0x00, 0x0F, 0x05, 0x10, 0xFF};
  nfc110_set_protocol(dev, base, 6, timeout);
  dev->status &= ~0xF00u;
  return NFC110_SUCCESS;
}

UINT32 nfc110_initialize_device(ICS_HW_DEVICE* dev, UINT32 timeout) {
  if (!hasIo(dev))
    return NFC110_ERROR_INVALID_PARAM;
  if (UINT32 r = nfc110_cancel_command(dev))
    return r;
  UINT8 type[8];
  if (UINT32 r = nfc110_get_command_type(dev, type, timeout))
    return r;
  if (!(type[0] & 0x08))
    return NFC110_ERROR_NOT_SUPPORTED;
  const UINT8 payload[3] = {0xD6, 0x2A, 0x03};
  UINT8 reply[3];
  if (UINT32 r = command(dev, payload, 3, reply, 3, timeout))
    return r;
  if (reply[2] == 0)
    return nfc110_reset(dev, timeout);
  return statusCode(reply[2]);
}

UINT32 nfc110_get_version_information(ICS_HW_DEVICE* dev,
                                      UINT16* version1,
                                      UINT16* version2,
                                      UINT32 timeout) {
  if (!hasIo(dev) || !version1 || !version2)
    return NFC110_ERROR_INVALID_PARAM;
  UINT8 reply[4];
  const UINT8 first[2] = {0xD6, 0x20};
  if (UINT32 r = command(dev, first, 2, reply, 4, timeout))
    return r;
  *version1 = static_cast<UINT16>(reply[2] | (reply[3] << 8));
  const UINT8 second[3] = {0xD6, 0x20, 0x70};
  if (UINT32 r = command(dev, second, 3, reply, 4, timeout))
    return r;
  *version2 = static_cast<UINT16>(reply[2] | (reply[3] << 8));
  return NFC110_SUCCESS;
}

UINT32 nfc110_get_protocol(ICS_HW_DEVICE* dev,
                           const UINT8* numbers,
                           UINT32 count,
                           UINT8* pairs,
                           UINT32* length,
                           UINT32 timeout) {
  if (!hasIo(dev) || !numbers || !pairs || !length || count < 1 || count > 19 ||
      *length < 2 * count)
    return NFC110_ERROR_INVALID_PARAM;
  UINT8 payload[21] = {0xD6, 0x26};
  utl_memcpy(payload + 2, numbers, count);
  UINT8 reply[NFC110_MAX_PAYLOAD];
  UINT32 got = 0;
  UINT32 r = nfc110_execute_command(dev, payload, count + 2, sizeof reply, reply, &got, timeout);
  if (r == NFC110_ERROR_BUFFER_OVERFLOW)
    return NFC110_ERROR_INVALID_RESPONSE;
  if (r != NFC110_SUCCESS)
    return r;
  if (got < 3 || got % 2 != 0 || got < 2 * count + 2 || reply[0] != 0xD7 || reply[1] != 0x27)
    return NFC110_ERROR_INVALID_RESPONSE;
  utl_memcpy(pairs, reply + 2, 2 * count);
  if (got > 2 * count + 2) {
    *length = got - 2;
    return NFC110_ERROR_BUFFER_OVERFLOW;
  }
  *length = 2 * count;
  return NFC110_SUCCESS;
}

UINT32 nfc110_set_alarm(ICS_HW_DEVICE* dev, UINT16 value, UINT32 timeout) {
  if (!hasIo(dev))
    return NFC110_ERROR_INVALID_PARAM;
  const UINT8 payload[4] = {0xD6, 0x14, static_cast<UINT8>(value), static_cast<UINT8>(value >> 8)};
  UINT8 reply[3];
  if (UINT32 r = command(dev, payload, 4, reply, 3, timeout))
    return r;
  return reply[2] == 0 ? NFC110_SUCCESS : NFC110_ERROR_INVALID_RESPONSE;
}

UINT32 nfc110_get_alarm(ICS_HW_DEVICE* dev, UINT16* value1, UINT16* value2, UINT32 timeout) {
  if (!hasIo(dev) || !value1 || !value2)
    return NFC110_ERROR_INVALID_PARAM;
  const UINT8 payload[2] = {0xD6, 0x3A};
  UINT8 reply[6];
  if (UINT32 r = command(dev, payload, 2, reply, 6, timeout))
    return r;
  *value1 = static_cast<UINT16>(reply[2] | (reply[3] << 8));
  *value2 = static_cast<UINT16>(reply[4] | (reply[5] << 8));
  return NFC110_SUCCESS;
}

UINT32 nfc110_get_ble_peripheral_parameter(ICS_HW_DEVICE* dev,
                                           UINT16* p1,
                                           UINT16* p2,
                                           UINT16* p3,
                                           UINT32 timeout) {
  if (!hasIo(dev) || (!p1 && !p2 && !p3))
    return NFC110_ERROR_INVALID_PARAM;
  const UINT8 payload[2] = {0xD6, 0x52};
  UINT8 reply[9];
  if (UINT32 r = command(dev, payload, 2, reply, 9, timeout))
    return r;
  if (UINT32 s = statusCode(reply[2]))
    return s;
  if (p1)
    *p1 = static_cast<UINT16>(reply[3] | (reply[4] << 8));
  if (p2)
    *p2 = static_cast<UINT16>(reply[5] | (reply[6] << 8));
  if (p3)
    *p3 = static_cast<UINT16>(reply[7] | (reply[8] << 8));
  return NFC110_SUCCESS;
}

UINT32 nfc110_reset_device(ICS_HW_DEVICE* dev, UINT16 value, UINT8 byte, UINT32 timeout) {
  if (!hasIo(dev))
    return NFC110_ERROR_INVALID_PARAM;
  const UINT8 payload[5] = {0xD6, 0x12, static_cast<UINT8>(value), static_cast<UINT8>(value >> 8),
                            byte};
  UINT8 reply[2];
  if (UINT32 r = command(dev, payload, 5, reply, 2, timeout))
    return r;
  return nfc110_send_ack(dev, 500);
}

}  // extern "C"
