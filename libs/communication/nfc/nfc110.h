// The driver of the NFC card reader attached over Bluetooth LE: framing of reader commands,
// acknowledgement and reply checks, the reader's own commands, the RF exchange with a card, and
// the byte transport over the reader's GATT pipe. Every function has C linkage and returns one of
// the NFC110_ result codes below; all of them check their pointers and ranges before touching the
// reader. A reader record is used by one thread at a time; reads and writes block the caller
// until they finish or the time given to the whole exchange has run out.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

extern "C" {

typedef uint32_t UINT32;
typedef uint16_t UINT16;
typedef uint8_t UINT8;

// Result codes, shared with the card commands.
enum : UINT32 {
  NFC110_SUCCESS = 0,
  NFC110_ERROR_NOT_SUPPORTED = 1,
  NFC110_ERROR_INVALID_PARAM = 6,
  NFC110_ERROR_IO = 9,
  NFC110_ERROR_BUSY = 11,
  NFC110_ERROR_TIMEOUT = 13,
  NFC110_ERROR_RF_COLLISION = 14,
  NFC110_ERROR_INVALID_RESPONSE = 15,
  NFC110_ERROR_BUFFER_OVERFLOW = 17,
  NFC110_ERROR_RF_PROTOCOL = 25,
  NFC110_ERROR_NO_CHANGE = 27,
  NFC110_ERROR_STATUS_FLAG = 29,
  NFC110_ERROR_TOO_MANY_ENTRIES = 32,
  NFC110_ERROR_DEVICE = 38,
  NFC110_ERROR_ILLEGAL_STATE = 39,
};

enum : UINT32 {
  NFC110_MAX_PAYLOAD = 1003,
  NFC110_FRAME_BUFFER = 1013,
  NFC110_MAX_RCT_ENTRIES = 16,
  NFC110_RCT_BYTES = 1 + 3 * 16,
};

struct ICS_HW_DEVICE;

typedef struct ICS_IO_EXT_FUNC {
  UINT32 (*get_attribute)(void* handle, UINT8* buffer);
  UINT32 (*register_notify_callback)(void* handle, void (*func)(UINT32, UINT32, UINT32));
  UINT32(*register_notify_callback2)
  (void* handle, void (*func)(void*, UINT32, UINT32, UINT32), void* context);
} ICS_IO_EXT_FUNC;

typedef struct ICS_IO_FUNC {
  const char* name;
  UINT32 (*open)(void** handle, const char* port_name);
  UINT32 (*close)(void* handle);
  UINT32 (*write)(void* handle, const UINT8* data, UINT32 length, UINT32 start, UINT32 timeout);
  UINT32(*read)
  (void* handle,
   UINT32 min_length,
   UINT32 max_length,
   UINT8* data,
   UINT32* read_length,
   UINT32 start,
   UINT32 timeout);
  UINT32 (*set_speed)(void* handle, UINT32 speed);
  UINT32 (*clear_rx_queue)(void* handle);
  UINT32 (*drain_tx_queue)(void* handle);
  const ICS_IO_EXT_FUNC* ext;
} ICS_IO_FUNC;

typedef struct ICS_HW_DEVICE {
  // Before opening: what the transport opens on (for Bluetooth LE a BLEDeviceSession*).
  void* handle;
  // Bits 0-7 transport rate, 8-11 RF mode, 12-31 the last accepted RF speeds.
  UINT32 status;
  // Millisecond time of the last acknowledgement (or reply without one).
  UINT32 priv_value;
  const ICS_IO_FUNC* priv_data;
} ICS_HW_DEVICE;

// The register setting the reader gets on every reset: 1A C0 -> 40.
extern const UINT8 rf_noise_resistant_improvement[3];

extern const ICS_IO_FUNC nfc110_ble_raw_func;
extern const ICS_IO_EXT_FUNC nfc110_raw_ext_func;

// Record and transport.
UINT32 nfc110_initialize(ICS_HW_DEVICE* dev, const ICS_IO_FUNC* io);
UINT32 nfc110_open(ICS_HW_DEVICE* dev, const char* port_name);
UINT32 nfc110_close(ICS_HW_DEVICE* dev);
UINT32 nfc110_ble_open(ICS_HW_DEVICE* dev, const char* port_name);
UINT32 nfc110_clear_rx_queue(ICS_HW_DEVICE* dev);
UINT32 nfc110_get_attribute(ICS_HW_DEVICE* dev, UINT8* buffer);
UINT32 nfc110_register_notify_callback(ICS_HW_DEVICE* dev, void (*func)(UINT32, UINT32, UINT32));
UINT32 nfc110_register_notify_callback2(ICS_HW_DEVICE* dev,
                                        void (*func)(void*, UINT32, UINT32, UINT32),
                                        void* context);
UINT32 nfc110_get_ack_time(ICS_HW_DEVICE* dev, UINT32* time);

// Exchange.
UINT32 nfc110_execute_command(ICS_HW_DEVICE* dev,
                              const UINT8* command,
                              UINT32 command_len,
                              UINT32 max_response_len,
                              UINT8* response,
                              UINT32* response_len,
                              UINT32 timeout);
UINT32 nfc110_send_ack(ICS_HW_DEVICE* dev, UINT32 timeout);
UINT32 nfc110_cancel_command(ICS_HW_DEVICE* dev);

typedef struct NFC110_RF_OPTIONS {
  UINT8 flags;  // bit 0: a length byte precedes the data and is stripped from the reply
  UINT32 card_time_limit;
  UINT32 host_time_limit;
} NFC110_RF_OPTIONS;

UINT32 nfc110_rf_command(ICS_HW_DEVICE* dev,
                         const UINT8* data,
                         UINT32 data_len,
                         UINT32 max_response_len,
                         UINT8* response,
                         UINT32* response_len,
                         UINT32* rf_status,
                         UINT8* rx_bits,
                         const NFC110_RF_OPTIONS* options);
UINT32 nfc110_felica_command(ICS_HW_DEVICE* dev,
                             const UINT8* data,
                             UINT32 data_len,
                             UINT32 max_response_len,
                             UINT8* response,
                             UINT32* response_len,
                             UINT32 card_time_limit,
                             UINT32 host_time_limit);

// Reader set-up.
UINT32 nfc110_initialize_device(ICS_HW_DEVICE* dev, UINT32 timeout);
UINT32 nfc110_reset(ICS_HW_DEVICE* dev, UINT32 timeout);
UINT32 nfc110_set_rf_speed(ICS_HW_DEVICE* dev, UINT8 a, UINT8 b, UINT8 c, UINT8 d, UINT32 timeout);
UINT32 nfc110_set_protocol(ICS_HW_DEVICE* dev, const UINT8* pairs, UINT32 length, UINT32 timeout);
UINT32 nfc110_rf_on(ICS_HW_DEVICE* dev, UINT32 timeout);
UINT32 nfc110_rf_off(ICS_HW_DEVICE* dev, UINT32 timeout);
UINT32 nfc110_get_lt_pass(ICS_HW_DEVICE* dev, UINT8* pass, UINT32 timeout);
UINT32 nfc110_get_rct(ICS_HW_DEVICE* dev,
                      const UINT8* pass,
                      UINT8* table1,
                      UINT8* table2,
                      UINT32 timeout);
UINT32 nfc110_update_rct_setting(UINT8* table, const UINT8* entry);
UINT32 nfc110_set_rct(ICS_HW_DEVICE* dev,
                      const UINT8* pass,
                      const UINT8* table1,
                      const UINT8* table2,
                      UINT32 timeout);

// Reader information and maintenance.
UINT32 nfc110_get_command_type(ICS_HW_DEVICE* dev, UINT8* command_type, UINT32 timeout);
UINT32 nfc110_get_firmware_version(ICS_HW_DEVICE* dev, UINT16* version, UINT32 timeout);
UINT32 nfc110_ping(ICS_HW_DEVICE* dev, UINT32 timeout);
UINT32 nfc110_get_pddata_version(ICS_HW_DEVICE* dev, UINT8* version, UINT32 timeout);
UINT32 nfc110_get_property(ICS_HW_DEVICE* dev, UINT8* property, UINT32 timeout);
UINT32 nfc110_get_battery_information(ICS_HW_DEVICE* dev, UINT8* level, UINT32 timeout);
UINT32 nfc110_set_ble_peripheral_parameter(ICS_HW_DEVICE* dev,
                                           UINT16 p1,
                                           UINT16 p2,
                                           UINT16 p3,
                                           UINT16 p4,
                                           UINT32 timeout);

UINT32 nfc110_get_version_information(ICS_HW_DEVICE* dev,
                                      UINT16* version1,
                                      UINT16* version2,
                                      UINT32 timeout);
UINT32 nfc110_get_protocol(ICS_HW_DEVICE* dev,
                           const UINT8* numbers,
                           UINT32 count,
                           UINT8* pairs,
                           UINT32* length,
                           UINT32 timeout);
UINT32 nfc110_set_alarm(ICS_HW_DEVICE* dev, UINT16 value, UINT32 timeout);
UINT32 nfc110_get_alarm(ICS_HW_DEVICE* dev, UINT16* value1, UINT16* value2, UINT32 timeout);
UINT32 nfc110_get_ble_peripheral_parameter(ICS_HW_DEVICE* dev,
                                           UINT16* p1,
                                           UINT16* p2,
                                           UINT16* p3,
                                           UINT32 timeout);
UINT32 nfc110_reset_device(ICS_HW_DEVICE* dev, UINT16 value, UINT8 byte, UINT32 timeout);

// Bluetooth LE transport.
UINT32 nfc110_ble_raw_open(void** handle, const char* name);
UINT32 nfc110_ble_raw_close(void* handle);
UINT32 nfc110_ble_raw_write(void* handle,
                            const UINT8* data,
                            UINT32 length,
                            UINT32 start,
                            UINT32 timeout);
UINT32 nfc110_ble_raw_read(void* handle,
                           UINT32 min_length,
                           UINT32 max_length,
                           UINT8* data,
                           UINT32* read_length,
                           UINT32 start,
                           UINT32 timeout);
UINT32 nfc110_ble_raw_clear_rx_queue(void* handle);
UINT32 nfc110_ble_raw_drain_tx_queue(void* handle);
UINT32 nfc110_ble_raw_reset(void* handle);
UINT32 nfc110_ble_raw_get_attribute(void* handle, UINT8* buffer);
UINT32 nfc110_ble_raw_register_notify_callback(void* handle, void (*func)(UINT32, UINT32, UINT32));
UINT32 nfc110_ble_raw_register_notify_callback2(void* handle,
                                                void (*func)(void*, UINT32, UINT32, UINT32),
                                                void* context);
UINT32 nfc110_ble_raw_set_cb_parameter(int32_t init_timeout,
                                       int32_t rssi_min,
                                       int32_t read_timeout,
                                       int32_t notify_timeout);

// Utilities.
UINT32 utl_get_time_msec(void);
UINT32 utl_get_rest_timeout(UINT32 start, UINT32 timeout, UINT32* now);
UINT32 utl_msleep(UINT32 msec);
void* utl_memcpy(void* dst, const void* src, UINT32 n);
void* utl_memset(void* buf, int value, UINT32 n);
int utl_memcmp(const void* a, const void* b, UINT32 n);
UINT32 utl_strlen(const char* text);
int utl_strcmp(const char* a, const char* b);
int utl_strncmp(const char* a, const char* b, UINT32 n);
void utl_srand(UINT32 seed);
// Flags of the formatter's integer fields.
enum : UINT32 {
  UTL_FLAG_MINUS = 1,
  UTL_FLAG_PLUS = 2,
  UTL_FLAG_SPACE = 4,
  UTL_FLAG_ZERO = 8,
  UTL_FLAG_UPPER = 16,
};
// Returns the length the whole output needs; 0xFFFFFFFF for a format it does not take.
UINT32 utl_snprintf(char* buffer, UINT32 size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
UINT32 utl_vsnprintf(char* buffer, UINT32 size, const char* format, va_list args);
UINT32 utl_snprintf_signed(char* buffer,
                           UINT32 size,
                           int64_t value,
                           UINT32 flags,
                           int width,
                           int precision);
UINT32 utl_snprintf_unsigned(char* buffer,
                             UINT32 size,
                             uint64_t value,
                             UINT32 base,
                             UINT32 flags,
                             int width,
                             int precision);
UINT32 utl_rand(void);
}
