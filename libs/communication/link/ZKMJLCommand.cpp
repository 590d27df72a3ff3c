#include "link/ZKMJLCommand.h"

#include "util/ZKMDebugLog.h"

namespace velmo {

using platform::Data;

namespace {

using Bytes = std::optional<platform::Data>;

constexpr const char* kZKMJLCommandTag = "ZKMJLCommand";

std::recursive_mutex& classLockZKMJLCommand() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

void logErrorZKMJLCommand(const char* method, const char* message) {
  ZKMDebugLog::e(kZKMJLCommandTag, method, DebugLog::KIND_MESSAGE, {message});
}

uint8_t xorOf(const Data& frame, size_t count) {
  uint8_t x = 0;
  for (size_t i = 0; i < count && i < frame.size(); ++i)
    x ^= frame[i];
  return x;
}

// An eight-byte frame of code and fixed bytes, closed by 0x00 and its check byte.
Data fixedFrame(uint8_t code, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5) {
  Data frame{0x08, code, b2, b3, b4, b5, 0x00, 0x00};
  frame[7] = xorOf(frame, 7);
  return frame;
}

}  // namespace

Bytes ZKMJLCommand::createCommandWithCommandCode(uint8_t code,
                                                 const Bytes& fixedData,
                                                 const Bytes& data) {
  std::lock_guard lock(classLockZKMJLCommand());
  Data fixed(4, 0x00);
  if (fixedData) {
    if (fixedData->size() > 4) {
      logErrorZKMJLCommand("createCommandWithCommandCode", "fixedData is size over");
      return std::nullopt;
    }
    for (size_t i = 0; i < fixedData->size(); ++i)
      fixed[i] = (*fixedData)[i];
  }
  size_t n = data ? data->size() : 0;
  // The length byte holds n + 8; a longer frame cannot be described and is refused.
  if (n > MAX_DATA_LENGTH) {
    logErrorZKMJLCommand("createCommandWithCommandCode", "data is size over");
    return std::nullopt;
  }
  Data frame;
  frame.append(static_cast<uint8_t>(n + 8));
  frame.append(code);
  frame.append(fixed);
  if (data)
    frame.append(*data);
  frame.append(0x00);
  frame.append(static_cast<uint8_t>(bccWithData(frame.bytes(), frame.size())));
  return frame;
}

Bytes ZKMJLCommand::createTaskWithCommandCode(uint8_t code, uint8_t taskCode, const Bytes& data) {
  std::lock_guard lock(classLockZKMJLCommand());
  return createCommandWithCommandCode(code, Data{taskCode, 0x00, 0x00, 0x00}, data);
}

Bytes ZKMJLCommand::createAccessStart(bool animation) {
  std::lock_guard lock(classLockZKMJLCommand());
  return fixedFrame(kAccessStartCommandCode, 0x00, 0x00, 0x00, settingAnimationStatus(animation));
}

Bytes ZKMJLCommand::createSingleAccess(const Bytes& address,
                                       const Bytes& writeData,
                                       const Bytes& size,
                                       bool isRead) {
  std::lock_guard lock(classLockZKMJLCommand());
  if (!address || address->size() != 3) {
    logErrorZKMJLCommand("createSingleAccess", "bad address size");
    return std::nullopt;
  }
  if ((*address)[0] >= 0x40) {
    logErrorZKMJLCommand("createSingleAccess", "illigal address");
    return std::nullopt;
  }
  if (!size || size->empty())
    return std::nullopt;
  uint8_t m = (*size)[0];
  if (!isRead && (!writeData || writeData->size() != m)) {
    logErrorZKMJLCommand("createSingleAccess", "illigal argument");
    return std::nullopt;
  }
  if (!isRead && m > MAX_DATA_LENGTH) {
    logErrorZKMJLCommand("createSingleAccess", "data is size over");
    return std::nullopt;
  }
  Data addr = getRWAndAddrByte(setRWForSingleAccess(isRead), *address);
  Data frame;
  frame.append(static_cast<uint8_t>(isRead ? 8 : m + 8));
  frame.append(kSingleAccessCommandCode);
  frame.append(addr);
  frame.append(m);
  if (!isRead)
    frame.append(*writeData);
  frame.append(0x00);
  frame.append(static_cast<uint8_t>(bccWithData(frame.bytes(), frame.size())));
  return frame;
}

Bytes ZKMJLCommand::createSingleAccessEx(const Bytes& address, const Bytes& size) {
  std::lock_guard lock(classLockZKMJLCommand());
  if (!address || address->size() != 4) {
    logErrorZKMJLCommand("createSingleAccessEx", "bad address size");
    return std::nullopt;
  }
  if (!size || size->size() != 4) {
    logErrorZKMJLCommand("createSingleAccessEx", "bad size length");
    return std::nullopt;
  }
  Data frame{0x0C, kSingleAccessExCommandCode};
  frame.append(*address);
  frame.append(*size);
  frame.append(0x00);
  frame.append(static_cast<uint8_t>(bccWithData(frame.bytes(), frame.size())));
  return frame;
}

Bytes ZKMJLCommand::createAccessEnd(bool buzzer) {
  std::lock_guard lock(classLockZKMJLCommand());
  return fixedFrame(kAccessEndCommandCode, 0x00, 0x00, 0x00, settingBuzzerStatus(buzzer));
}

Bytes ZKMJLCommand::createAccessEndError(bool buzzer) {
  std::lock_guard lock(classLockZKMJLCommand());
  return fixedFrame(kAccessEndCommandCode, 0xFF, 0xFF, 0xFF, settingBuzzerStatus(buzzer));
}

Bytes ZKMJLCommand::createUseCheckCommand(const uint8_t* bytes, size_t arrayLength) {
  std::lock_guard lock(classLockZKMJLCommand());
  if (!bytes || arrayLength != 3) {
    ZKMDebugLog::v(kZKMJLCommandTag, "createUseCheckCommand", DebugLog::KIND_MESSAGE,
                   {"Argument data was shorter or longer than expected"});
    return std::nullopt;
  }
  return fixedFrame(kSingleAccessCommandCode, bytes[0], bytes[1], bytes[2], 0x00);
}

bool ZKMJLCommand::checkReqCommandAndResCommand(const Bytes& request, const Bytes& response) {
  return checkReqCommandAndResCommand(request ? &*request : nullptr,
                                      response ? &*response : nullptr);
}

bool ZKMJLCommand::checkReqCommandAndResCommand(const Data* request, const Data* response) {
  std::lock_guard lock(classLockZKMJLCommand());
  if (!request || !response) {
    logErrorZKMJLCommand("checkReqCommandAndResCommand", "Argument is invalid");
    return false;
  }
  if (request->size() < 6 || response->size() < 6) {
    logErrorZKMJLCommand("checkReqCommandAndResCommand", "Argument data was shorter than expected");
    return false;
  }
  const Data& req = *request;
  const Data& res = *response;
  uint8_t c = req[1];
  bool match = false;
  if (c == kSingleAccessExCommandCode) {
    if (req.size() < 10 || res.size() < 13) {
      ZKMDebugLog::v(kZKMJLCommandTag, "checkReqCommandAndResCommand", DebugLog::KIND_MESSAGE,
                     {"Request or response header size is illegal"});
      return false;
    }
    match = (c | 0x80) == res[4];
    for (size_t i = 2; match && i <= 9; ++i)
      match = req[i] == res[i + 3];
  } else if (c == kSingleAccessCommandCode) {
    match = (c | 0x80) == res[1];
    for (size_t i = 2; match && i <= 5; ++i)
      match = req[i] == res[i];
  } else {
    match = (c | 0x80) == res[1];
  }
  bool single = c == kSingleAccessCommandCode || c == kSingleAccessExCommandCode;
  const char* message =
      match ? (single ? "Request and response corresponded"
                      : "Request and response corresponded (Single access The command is being "
                        "sent Absent)")
            : (single ? "Request and response did not correspond"
                      : "Request and response did not correspond (Single access The command is "
                        "being sent Absent)");
  ZKMDebugLog::v(kZKMJLCommandTag, "checkReqCommandAndResCommand", DebugLog::KIND_MESSAGE,
                 {message});
  return match;
}

bool ZKMJLCommand::isUseCheckCommand(const Bytes& frame) {
  return isUseCheckCommand(frame ? &*frame : nullptr);
}

bool ZKMJLCommand::isUseCheckCommand(const Data* frame) {
  std::lock_guard lock(classLockZKMJLCommand());
  if (!frame || frame->size() < 8) {
    ZKMDebugLog::d(kZKMJLCommandTag, "isUseCheckCommand", DebugLog::KIND_MESSAGE,
                   {"The received command was not a use check command"});
    return false;
  }
  const Data& f = *frame;
  return f[0] == 0x08 && f[1] == 0x81 && (f[2] & 0xF0) == 0x00 && f[5] == 0x00;
}

bool ZKMJLCommand::verifyBcc(const Bytes& frame) {
  std::lock_guard lock(classLockZKMJLCommand());
  if (!frame || frame->size() <= 1) {
    logErrorZKMJLCommand("verifyBcc", "data size error");
    return false;
  }
  return xorOf(*frame, frame->size() - 1) == (*frame)[frame->size() - 1];
}

int8_t ZKMJLCommand::bccWithData(const uint8_t* bytes, size_t length) {
  uint8_t x = 0;
  for (size_t i = 0; bytes && i < length; ++i)
    x ^= bytes[i];
  return static_cast<int8_t>(x);
}

bool ZKMJLCommand::verifyCheckSum(const Bytes& packet) {
  std::lock_guard lock(classLockZKMJLCommand());
  if (!packet || packet->size() <= 2) {
    logErrorZKMJLCommand("verifyCheckSum", "data size error");
    return false;
  }
  // The sum is not reduced to 16 bits: a packet whose bytes sum above 0xFFFF never passes.
  uint32_t sum = 0;
  for (size_t i = 0; i + 2 < packet->size(); ++i)
    sum += (*packet)[i];
  uint32_t checkSum = *packet->readUInt16BE(packet->size() - 2);
  return sum == checkSum;
}

namespace {
bool singleAccessFrame(const Bytes& frame, size_t minimum) {
  if (!frame || frame->size() < 2 || ((*frame)[1] & 0x7F) != kSingleAccessCommandCode) {
    ZKMDebugLog::d(kZKMJLCommandTag, "singleAccess", DebugLog::KIND_MESSAGE,
                   {"command is not singleAccess"});
    return false;
  }
  if (frame->size() != (*frame)[0] || frame->size() <= minimum) {
    ZKMDebugLog::d(kZKMJLCommandTag, "singleAccess", DebugLog::KIND_MESSAGE, {"deficient packet"});
    return false;
  }
  return true;
}
}  // namespace

Bytes ZKMJLCommand::getAddressFromCommand(const Bytes& frame) {
  std::lock_guard lock(classLockZKMJLCommand());
  if (!singleAccessFrame(frame, 4))
    return std::nullopt;
  return Data{static_cast<uint8_t>((*frame)[2] & 0x0F), (*frame)[3], (*frame)[4]};
}

int64_t ZKMJLCommand::getDataSizeFromCommand(const Bytes& frame) {
  std::lock_guard lock(classLockZKMJLCommand());
  if (!singleAccessFrame(frame, 5))
    return 0;
  return (*frame)[5];
}

Data ZKMJLCommand::setRWForSingleAccess(bool isRead) {
  return isRead ? Data{0x00, 0x00, 0x00} : Data{0xC0, 0x00, 0x00};
}

Data ZKMJLCommand::getRWAndAddrByte(const Data& rw, const Data& address) {
  Data out(3, 0x00);
  for (size_t i = 0; i < 3; ++i)
    out[i] = static_cast<uint8_t>(rw.at(i).value_or(0) | address.at(i).value_or(0));
  return out;
}

ZKMJLCommand::ZKMJLCommand(double sendingTimeout, int64_t retryNum)
    : mJlCommandSendingTimeout(sendingTimeout > 0 ? sendingTimeout
                                                  : static_cast<double>(kJlCommandSendTimeDefault)),
      mJlCommandRetryNum(retryNum < 0 ? kJlCommandRetryNumDefault : retryNum),
      mSendingState(ZKMJlCommandState::JL_COMMAND_STATE_IDLING()) {}

ZKMJLCommand::ZKMJLCommand(const ZKMJLCommand& other)
    : platform::Object(other),
      mJlCommandSendingTimeout(other.mJlCommandSendingTimeout),
      mJlCommandRetryNum(other.mJlCommandRetryNum),
      mSendingState(ZKMJlCommandState::JL_COMMAND_STATE_IDLING()) {
  std::lock_guard lock(other.lock_);
  reqCommandPacketData = other.reqCommandPacketData;
  resCommandPacketData = other.resCommandPacketData;
}

bool ZKMJLCommand::setAndCheckResCommandPacketData(const Bytes& response) {
  return setAndCheckResCommandPacketData(Bytes(response));
}

bool ZKMJLCommand::setAndCheckResCommandPacketData(Bytes&& response) {
  std::lock_guard lock(lock_);
  std::lock_guard classWide(classLockZKMJLCommand());
  if (response && reqCommandPacketData && reqCommandPacketData->size() >= 6 &&
      response->size() >= 6 && checkReqCommandAndResCommand(reqCommandPacketData, response)) {
    resCommandPacketData = std::move(response);
    return true;
  }
  resCommandPacketData.reset();
  return false;
}

Bytes ZKMJLCommand::getReqCommandPacketData() const {
  std::lock_guard lock(lock_);
  return reqCommandPacketData;
}

bool ZKMJLCommand::requestAnsweredBy(const Data* response) const {
  std::lock_guard lock(lock_);
  return checkReqCommandAndResCommand(reqCommandPacketData ? &*reqCommandPacketData : nullptr,
                                      response);
}

Bytes ZKMJLCommand::getResCommandPacketData() const {
  std::lock_guard lock(lock_);
  return resCommandPacketData;
}

platform::Result<int64_t> ZKMJLCommand::getCommandCode() const {
  std::lock_guard lock(lock_);
  auto code = reqCommandPacketData ? reqCommandPacketData->at(1) : std::nullopt;
  if (!code) {
    logErrorZKMJLCommand("getCommandCode", "reqCommandPacketData is nil");
    return platform::fail(kZKMJLCommandTag, ErrorInfo::LAYER_DEVICE_ACCESS | 0x08,
                          "The command has no request to read its code from.");
  }
  return static_cast<int64_t>(*code);
}

Bytes ZKMJLCommand::getDataFromResCommandPacketData() const {
  std::lock_guard lock(lock_);
  if (!reqCommandPacketData || !resCommandPacketData || reqCommandPacketData->size() < 2)
    return std::nullopt;
  const Data& res = *resCommandPacketData;
  if ((*reqCommandPacketData)[1] == kSingleAccessExCommandCode) {
    if (res.size() < 15 || res[4] != kSingleAccessExResCommandCode)
      return std::nullopt;
    uint32_t total = *res.readUInt32BE(0);
    if (total < 15 || res.size() < total)
      return std::nullopt;
    return res.slice(13, total - 15);
  }
  auto code = res.at(1);
  if (code == kAccessStartResCommandCode || code == kSingleAccessResCommandCode ||
      code == kTaskResCommandCode) {
    size_t length = res[0];
    if (length < 8 || res.size() < length)
      return std::nullopt;
    return res.slice(6, length - 8);
  }
  ZKMDebugLog::d(kZKMJLCommandTag, "getDataFromResCommandPacketData", DebugLog::KIND_MESSAGE,
                 {"other code : Don't get data"});
  return std::nullopt;
}

uint64_t ZKMJLCommand::getAccessEndDataFormatType() const {
  std::lock_guard lock(lock_);
  return resCommandPacketData ? resCommandPacketData->at(2).value_or(0) : 0;
}

Data ZKMJLCommand::getSettingReflectResult() const {
  std::lock_guard lock(lock_);
  auto bytes = resCommandPacketData ? resCommandPacketData->slice(3, 2) : std::nullopt;
  return bytes ? *bytes : Data{0xFF, 0xFF};
}

Data ZKMJLCommand::getResultCodeFromResCommandPacketData() const {
  std::lock_guard lock(lock_);
  if (!resCommandPacketData || resCommandPacketData->empty())
    return Data{0xFF};
  const Data& res = *resCommandPacketData;
  size_t length = res[0];
  // An extended response gives its length in its first four bytes.
  if (reqCommandPacketData && reqCommandPacketData->at(1) == kSingleAccessExCommandCode)
    length = res.readUInt32BE(0).value_or(0);
  if (length < 2 || res.size() < length)
    return Data{0xFF};
  return Data{res[length - 2]};
}

int64_t ZKMJLCommand::getJlCommandSendingTimeout() const {
  return static_cast<int64_t>(mJlCommandSendingTimeout);
}

}  // namespace velmo
