// The reader's byte transport over its Bluetooth LE pipe, and the driver's small utilities.
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "ble/BLEDeviceSession.h"
#include "ble/Bluetooth.h"
#include "nfc/nfc110.h"
#include "platform/dispatch/Clock.h"

namespace {

using velmo::Bluetooth;
using velmo::BluetoothHandle;

constexpr UINT32 kPiece = 20;

bool validHandle(void* handle) {
  return handle != nullptr && handle != reinterpret_cast<void*>(~uintptr_t{0});
}

BluetoothHandle* pipe(void* handle) {
  return static_cast<BluetoothHandle*>(handle);
}

UINT32 transferFailure() {
  return Bluetooth::getInstance().errcode() == 13 ? NFC110_ERROR_TIMEOUT : NFC110_ERROR_IO;
}

struct NotifyTarget {
  void (*func)(UINT32, UINT32, UINT32) = nullptr;
  void (*func2)(void*, UINT32, UINT32, UINT32) = nullptr;
  void* context = nullptr;
};

// Notification functions registered per handle; kept for the life of the process, like the
// shared pipe table.
std::mutex& notifyLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}

UINT32 notifyResult(const platform::Data& packet) {
  if (packet.size() < 3)
    return NFC110_ERROR_INVALID_RESPONSE;
  UINT8 sum = 0;
  for (size_t i = 0; i < packet.size(); ++i)
    sum = static_cast<UINT8>(sum + packet.bytes()[i]);
  return sum == 0 ? NFC110_SUCCESS : NFC110_ERROR_INVALID_RESPONSE;
}

void nfc110_ble_raw_on_notify(const platform::Data& packet, void* content) {
  auto* target = static_cast<NotifyTarget*>(content);
  if (target && target->func)
    target->func(notifyResult(packet), 1, 0);
}

void nfc110_ble_raw_on_notify2(const platform::Data& packet, void* content) {
  auto* target = static_cast<NotifyTarget*>(content);
  if (target && target->func2)
    target->func2(target->context, notifyResult(packet), 1, 0);
}

}  // namespace

extern "C" {

const ICS_IO_EXT_FUNC nfc110_raw_ext_func = {
    nfc110_ble_raw_get_attribute,
    nfc110_ble_raw_register_notify_callback,
    nfc110_ble_raw_register_notify_callback2,
};

const ICS_IO_FUNC nfc110_ble_raw_func = {
    "nfc110_ble",
    nfc110_ble_raw_open,
    nfc110_ble_raw_close,
    nfc110_ble_raw_write,
    nfc110_ble_raw_read,
    nullptr,
    nfc110_ble_raw_clear_rx_queue,
    nfc110_ble_raw_drain_tx_queue,
    &nfc110_raw_ext_func,
};

UINT32 nfc110_ble_raw_open(void** handle, const char* name) {
  if (!handle || !name || std::strlen(name) > 128)
    return NFC110_ERROR_INVALID_PARAM;
  auto* lower = static_cast<velmo::BLEDevice*>(*handle);
  std::shared_ptr<velmo::BLEDeviceSession> session;
  if (validHandle(lower))
    session = std::dynamic_pointer_cast<velmo::BLEDeviceSession>(lower->shared_from_this());
  if (!session)
    return NFC110_ERROR_IO;
  auto& bluetooth = Bluetooth::getInstance();
  BluetoothHandle* opened = bluetooth.open(session);
  if (!opened) {
    UINT32 code = bluetooth.errcode();
    return code == 11 ? NFC110_ERROR_BUSY : code == 13 ? NFC110_ERROR_TIMEOUT : NFC110_ERROR_IO;
  }
  *handle = opened;
  return NFC110_SUCCESS;
}

UINT32 nfc110_ble_raw_close(void* handle) {
  if (!validHandle(handle))
    return NFC110_ERROR_INVALID_PARAM;
  return Bluetooth::getInstance().close(pipe(handle)) ? NFC110_ERROR_IO : NFC110_SUCCESS;
}

UINT32 nfc110_ble_raw_reset(void* handle) {
  if (!validHandle(handle))
    return NFC110_ERROR_INVALID_PARAM;
  return Bluetooth::getInstance().reset(pipe(handle)) ? NFC110_ERROR_IO : NFC110_SUCCESS;
}

UINT32 nfc110_ble_raw_clear_rx_queue(void* handle) {
  if (!validHandle(handle))
    return NFC110_ERROR_INVALID_PARAM;
  return Bluetooth::getInstance().clearReceiveBuffer(pipe(handle)) ? NFC110_ERROR_IO
                                                                   : NFC110_SUCCESS;
}

UINT32 nfc110_ble_raw_drain_tx_queue(void* handle) {
  return validHandle(handle) ? NFC110_SUCCESS : NFC110_ERROR_INVALID_PARAM;
}

UINT32 nfc110_ble_raw_write(void* handle,
                            const UINT8* data,
                            UINT32 length,
                            UINT32 start,
                            UINT32 timeout) {
  if (!validHandle(handle) || (length && !data))
    return NFC110_ERROR_INVALID_PARAM;
  auto& bluetooth = Bluetooth::getInstance();
  for (UINT32 sent = 0; sent < length;) {
    UINT32 now = 0;
    UINT32 rest = utl_get_rest_timeout(start, timeout, &now);
    if (rest == 0)
      return NFC110_ERROR_TIMEOUT;
    UINT32 n = length - sent < kPiece ? length - sent : kPiece;
    platform::Data piece(data + sent, n);
    if (bluetooth.write(pipe(handle), &piece, rest) < 0)
      return transferFailure();
    sent += n;
  }
  return NFC110_SUCCESS;
}

UINT32 nfc110_ble_raw_read(void* handle,
                           UINT32 min_length,
                           UINT32 max_length,
                           UINT8* data,
                           UINT32* read_length,
                           UINT32 start,
                           UINT32 timeout) {
  if (!validHandle(handle))
    return NFC110_ERROR_INVALID_PARAM;
  if (min_length > max_length || !data)
    return NFC110_ERROR_INVALID_PARAM;
  auto& bluetooth = Bluetooth::getInstance();
  UINT32 received = 0;
  while (received < min_length) {
    UINT32 now = 0;
    UINT32 rest = utl_get_rest_timeout(start, timeout, &now);
    if (rest == 0)
      return NFC110_ERROR_TIMEOUT;
    UINT32 ask = max_length - received < kPiece ? max_length - received : kPiece;
    platform::Data piece;
    int64_t got = bluetooth.read(pipe(handle), &piece, ask, rest);
    if (got < 0)
      return transferFailure();
    if (piece.size() > ask)
      return NFC110_ERROR_BUFFER_OVERFLOW;
    std::memcpy(data + received, piece.bytes(), piece.size());
    received += static_cast<UINT32>(piece.size());
  }
  if (read_length)
    *read_length = received;
  return NFC110_SUCCESS;
}

UINT32 nfc110_ble_raw_register_notify_callback(void* handle, void (*func)(UINT32, UINT32, UINT32)) {
  if (!validHandle(handle))
    return NFC110_ERROR_INVALID_PARAM;
  std::lock_guard lock(notifyLock());
  if (!func)
    return Bluetooth::getInstance().registerNotifyCallback(pipe(handle), nullptr, nullptr)
               ? NFC110_ERROR_IO
               : NFC110_SUCCESS;
  auto* target = new NotifyTarget{func, nullptr, nullptr};
  return Bluetooth::getInstance().registerNotifyCallback(pipe(handle), nfc110_ble_raw_on_notify,
                                                         target)
             ? NFC110_ERROR_IO
             : NFC110_SUCCESS;
}

UINT32 nfc110_ble_raw_register_notify_callback2(void* handle,
                                                void (*func)(void*, UINT32, UINT32, UINT32),
                                                void* context) {
  if (!validHandle(handle))
    return NFC110_ERROR_INVALID_PARAM;
  std::lock_guard lock(notifyLock());
  if (!func)
    return Bluetooth::getInstance().registerNotifyCallback(pipe(handle), nullptr, nullptr)
               ? NFC110_ERROR_IO
               : NFC110_SUCCESS;
  auto* target = new NotifyTarget{nullptr, func, context};
  return Bluetooth::getInstance().registerNotifyCallback(pipe(handle), nfc110_ble_raw_on_notify2,
                                                         target)
             ? NFC110_ERROR_IO
             : NFC110_SUCCESS;
}

UINT32 nfc110_ble_raw_set_cb_parameter(int32_t init_timeout,
                                       int32_t rssi_min,
                                       int32_t read_timeout,
                                       int32_t notify_timeout) {
  auto& bluetooth = Bluetooth::getInstance();
  if (init_timeout != -1)
    bluetooth.setInitTimeout(static_cast<uint32_t>(init_timeout));
  if (rssi_min != -1)
    bluetooth.setRSSIMinForDiscoverPeripheral(rssi_min);
  if (read_timeout != -1)
    bluetooth.setReadChTimeout(static_cast<uint32_t>(read_timeout));
  if (notify_timeout != -1)
    bluetooth.setNotifyChTimeout(static_cast<uint32_t>(notify_timeout));
  return NFC110_SUCCESS;
}

UINT32 nfc110_ble_raw_get_attribute(void* handle, UINT8* buffer) {
  if (!validHandle(handle) || !buffer)
    return NFC110_ERROR_INVALID_PARAM;
  std::string uuid;
  if (Bluetooth::getInstance().getPeripheralUUID(pipe(handle), &uuid) || uuid.size() != 36)
    return NFC110_ERROR_IO;
  std::memcpy(buffer, uuid.c_str(), 37);
  return NFC110_SUCCESS;
}

// ---- utilities ----

UINT32 utl_get_time_msec(void) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::monotonicNow());
  return static_cast<UINT32>(static_cast<uint64_t>(ms.count()));
}

UINT32 utl_get_rest_timeout(UINT32 start, UINT32 timeout, UINT32* now) {
  UINT32 t = utl_get_time_msec();
  if (now)
    *now = t;
  UINT32 elapsed = t - start;  // unsigned: right across a wrap of the millisecond clock
  return elapsed <= timeout ? timeout - elapsed : 0;
}

UINT32 utl_msleep(UINT32 msec) {
  platform::Clock::sleepFor(std::chrono::milliseconds(msec));
  return NFC110_SUCCESS;
}

void* utl_memcpy(void* dst, const void* src, UINT32 n) {
  auto* d = static_cast<UINT8*>(dst);
  const auto* s = static_cast<const UINT8*>(src);
  for (UINT32 i = 0; i < n; ++i)
    d[i] = s[i];
  return dst;
}

void* utl_memset(void* buf, int value, UINT32 n) {
  auto* b = static_cast<UINT8*>(buf);
  for (UINT32 i = 0; i < n; ++i)
    b[i] = static_cast<UINT8>(value);
  return buf;
}

int utl_memcmp(const void* a, const void* b, UINT32 n) {
  const auto* x = static_cast<const UINT8*>(a);
  const auto* y = static_cast<const UINT8*>(b);
  int result = 0;
  for (UINT32 i = 0; i < n; ++i) {
    if (x[i] != y[i])
      result = x[i] > y[i] ? 1 : -1;
  }
  return result;
}

UINT32 utl_strlen(const char* text) {
  UINT32 n = 0;
  while (text[n])
    ++n;
  return n;
}

int utl_strcmp(const char* a, const char* b) {
  for (;; ++a, ++b) {
    auto x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x != y)
      return x > y ? 1 : -1;
    if (!x)
      return 0;
  }
}

int utl_strncmp(const char* a, const char* b, UINT32 n) {
  for (UINT32 i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y)
      return x > y ? 1 : -1;
    if (!x)
      return 0;
  }
  return 0;
}

namespace {
UINT32 s_rand_state = 6758;
}

void utl_srand(UINT32 seed) {
  s_rand_state = seed;
}

UINT32 utl_rand(void) {
  s_rand_state = s_rand_state * 1183164753u + 7203u;
  return s_rand_state;
}

}  // extern "C"
