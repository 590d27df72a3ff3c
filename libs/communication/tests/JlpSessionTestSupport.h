// A device-access object and a proprietary link that stand in for the real ones under a session:
// the access object reports its connection states as the real one does, the link answers every
// command on its own queue from a responder (product index, memory reads from a sample device's
// memory image, access end), and both record what the session asked of them. Application
// callbacks that record what they were told, with virtual times, and a fixture that runs a
// session on the stand-ins.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "access/ZKMDevice.h"
#include "access/ZKMOnDeviceStateChangeCallback.h"
#include "api/ErrorInfo.h"
#include "api/MBRTDevice.h"
#include "api/MBRTResume.h"
#include "link/ZKMJLCommand.h"
#include "link/ZKMJlpDevice.h"
#include "link/ZKMSysCommand.h"
#include "memorymap/DeviceDefinitionParser.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Value.h"
#include "platform/testing/Fixtures.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "session/MBRTJlpDevice.h"
#include "sim/memoryimage/MemoryImage.h"

namespace velmo::jlptest {

inline int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(platform::Clock::monotonicNow())
      .count();
}

// A response frame: length, code, four header bytes (the first one given), data, result, check.
inline platform::Data responseFrame(uint8_t code,
                                    const platform::Data& data,
                                    uint8_t result = 0x00,
                                    uint8_t headerByte2 = 0x00) {
  // The 8 added to the data size counts length, code, four header bytes, result and check, so the
  // length byte covers the whole frame including itself. It is one byte wide, which limits data to
  // 247 bytes before the value wraps.
  platform::Data f;
  f.append(static_cast<uint8_t>(data.size() + 8));
  f.append(code);
  f.append(headerByte2);
  f.append(0x00);
  f.append(0x00);
  f.append(0x00);
  f.append(data);
  f.append(result);
  // The check is the XOR of all bytes before it, so a whole frame XORs to zero. Code 0x10 with no
  // data and the defaults gives 08 10 00 00 00 00 00 and the check 0x18.
  uint8_t x = 0;
  for (uint8_t b : f)
    x ^= b;
  f.append(x);
  return f;
}

// A 16-byte product index whose byte 14 is the sum of bytes 0 to 13.
inline platform::Data productIndex(uint8_t fill = 0x11,
                                   bool goodSum = true,
                                   bool ffSerial = false) {
  // The first 14 bytes count up from fill, so the default gives 0x11 to 0x1E. These add up to 329,
  // or 0x149, and byte 14 keeps the low eight bits, 0x49.
  platform::Data p;
  for (int i = 0; i < 14; ++i)
    p.append(static_cast<uint8_t>(fill + i));
  // The 0xFF bytes go in before the sum is taken, so an index with ffSerial still carries a
  // matching sum unless goodSum is false. With the default fill the sum byte becomes 0x6D.
  if (ffSerial) {
    for (int i = 6; i <= 13; ++i)
      p[i] = 0xFF;
  }
  uint8_t sum = 0;
  for (int i = 0; i < 14; ++i)
    sum = static_cast<uint8_t>(sum + p[i]);
  // One more than the sum can never equal it modulo 256, so goodSum set to false gives a mismatch
  // for every fill.
  p.append(goodSum ? sum : static_cast<uint8_t>(sum + 1));
  p.append(0x00);
  return p;
}

class FakeLink : public ZKMJlpDevice {
 public:
  // Answer frame for a request, or none to leave it unanswered.
  using Responder = std::function<std::optional<platform::Data>(const platform::Data& request)>;

  FakeLink() : queue_(platform::DispatchQueue::create("FakeLink")) {}

  int64_t getMaxCommandSize() override { return 180; }
  std::shared_ptr<ErrorInfo> sendJlCommand(const std::shared_ptr<ZKMJLCommand>& command) override {
    platform::Data request = command && command->getReqCommandPacketData()
                                 ? *command->getReqCommandPacketData()
                                 : platform::Data();
    std::optional<platform::Data> answer;
    Responder responder;
    {
      // The request is logged before the refusal check, so refused commands appear in sent() too.
      // The responder is copied out under the lock because it may call back into the link, for
      // example to read sentCodes().
      std::lock_guard lock(mutex_);
      sent_.push_back(request);
      // A refuse code of 0 means no refusal, and a negative command code matches every request.
      // With a command code set, a request shorter than two bytes has no code to compare and is
      // let through.
      if (refuseCode_ != 0 &&
          (refuseCommandCode_ < 0 || (request.size() > 1 && request[1] == refuseCommandCode_)))
        return ErrorInfo::make(refuseCode_);
      responder = responder_;
    }
    // The waiting state is set before the answer is queued, since the queued block sets the idle
    // state and must come second.
    command->setSendingState(ZKMJlCommandState::JL_COMMAND_STATE_WAITING_RESPONSE());
    if (responder)
      answer = responder(request);
    // With no responder or no answer the send still counts as accepted, but the command stays in
    // the waiting state and no receiver is called. This is how a test brings about a response
    // timeout.
    if (!answer)
      return ErrorInfo::make(0x100000000);
    // The frame is fixed at send time, but the receiver is looked up at delivery. A receiver
    // replaced or released in between therefore does not get the answer. The response data and
    // idle state are set first so that the receiver finds the command finished.
    queue_->async([this, command, frame = *answer] {
      command->resCommandPacketData = frame;
      command->setSendingState(ZKMJlCommandState::JL_COMMAND_STATE_IDLING());
      std::shared_ptr<ZKMOnReceiveJlCommandCallback> receiver;
      {
        std::lock_guard lock(mutex_);
        receiver = jlReceiver_.lock();
      }
      if (receiver)
        receiver->onReceiveResponseCommand(command, ErrorInfo::make(0x100000000));
    });
    return ErrorInfo::make(0x100000000);
  }
  void setOnReceiveJlCommandCallback(
      const std::shared_ptr<ZKMOnReceiveJlCommandCallback>& callback) override {
    std::lock_guard lock(mutex_);
    jlReceiver_ = callback;
  }
  int64_t getJlCommandState() override { return 0; }
  std::shared_ptr<ErrorInfo> sendSysCommand(const std::shared_ptr<ZKMSysCommand>&) override {
    return ErrorInfo::make(0x10000000C);
  }
  void setOnReceiveSysCommandCallback(
      const std::shared_ptr<ZKMOnReceiveSysCommandCallback>& callback) override {
    std::lock_guard lock(mutex_);
    sysReceiver_ = callback;
  }
  std::shared_ptr<ErrorInfo> setOnStreamingCallback(
      const std::shared_ptr<ZKMOnStreamingCallback>& callback) override {
    std::lock_guard lock(mutex_);
    streamReceiver_ = callback;
    return ErrorInfo::make(0x100000000);
  }
  std::shared_ptr<ErrorInfo> clearReqCommandList() override {
    std::lock_guard lock(mutex_);
    ++clearCount_;
    return ErrorInfo::make(0x100000000);
  }
  std::shared_ptr<ErrorInfo> getDeviceDetails(
      const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>& callback) override {
    return getDeviceDetailsWithKey(callback, std::nullopt);
  }
  // Records the requested keys but does not filter by them: the answer is the whole dictionary
  // given to setDetails, copied at the time of the call. A request without keys leaves
  // askedDetails unchanged. The callback is held weakly, so the caller must keep it alive until
  // the queue delivers the answer.
  std::shared_ptr<ErrorInfo> getDeviceDetailsWithKey(
      const std::shared_ptr<ZKMOnGetDeviceDetailsCallback>& callback,
      const std::optional<std::vector<std::string>>& keys) override {
    platform::Dictionary answer;
    {
      std::lock_guard lock(mutex_);
      if (keys)
        askedDetails_.insert(askedDetails_.end(), keys->begin(), keys->end());
      answer = details_;
    }
    std::weak_ptr<ZKMOnGetDeviceDetailsCallback> weak = callback;
    queue_->async([weak, answer] {
      if (auto cb = weak.lock())
        cb->onGetDeviceDetails(answer, ErrorInfo::make(0x100000000));
    });
    return ErrorInfo::make(0x100000000);
  }

  // Streams one block to the receiver, as the link does.
  void stream(const platform::Data& data) {
    // Uses the same queue as the command answers and looks up the receiver only at delivery, so a
    // block is dropped when no receiver is alive by then.
    queue_->async([this, data] {
      std::shared_ptr<ZKMOnStreamingCallback> receiver;
      {
        std::lock_guard lock(mutex_);
        receiver = streamReceiver_.lock();
      }
      if (receiver)
        receiver->onStreaming(data, ErrorInfo::make(0x100000000));
    });
  }

  void setResponder(Responder r) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(r);
  }
  // Refuses commands with the code (all of them, or those with the command code).
  void refuse(int64_t code, int commandCode = -1) {
    // Each call replaces the previous refusal, so only one code is active at a time. Calling it
    // with code 0 turns refusal off again.
    std::lock_guard lock(mutex_);
    refuseCode_ = code;
    refuseCommandCode_ = commandCode;
  }
  void setDetails(platform::Dictionary d) {
    std::lock_guard lock(mutex_);
    details_ = std::move(d);
  }
  std::vector<platform::Data> sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
  }
  // The command codes sent, in order.
  std::vector<int> sentCodes() const {
    // Goes through sent(), which takes the lock and copies the log, so this must not be called
    // with the mutex held. A frame too short to have a code gives -1, which keeps the positions in
    // line with those of sent().
    std::vector<int> codes;
    for (const auto& f : sent())
      codes.push_back(f.size() > 1 ? f[1] : -1);
    return codes;
  }
  std::vector<std::string> askedDetails() const {
    std::lock_guard lock(mutex_);
    return askedDetails_;
  }
  bool hasJlReceiver() const {
    std::lock_guard lock(mutex_);
    // Becomes false as soon as the registered receiver is destroyed, even if nobody cleared the
    // registration.
    return !jlReceiver_.expired();
  }
  int clearCount() const {
    std::lock_guard lock(mutex_);
    return clearCount_;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<platform::DispatchQueue> queue_;
  Responder responder_;
  std::vector<platform::Data> sent_;
  int64_t refuseCode_ = 0;
  int refuseCommandCode_ = -1;
  int clearCount_ = 0;
  platform::Dictionary details_;
  std::vector<std::string> askedDetails_;
  std::weak_ptr<ZKMOnReceiveJlCommandCallback> jlReceiver_;
  std::weak_ptr<ZKMOnReceiveSysCommandCallback> sysReceiver_;
  std::weak_ptr<ZKMOnStreamingCallback> streamReceiver_;
};

// Reports 2 then 3 after a connect and 4 then 1 (with the cancel reason) after a cancel, on its
// own queue, as the access object does.
class FakeAccess : public ZKMDevice {
 public:
  FakeAccess()
      : link(std::make_shared<FakeLink>()), queue_(platform::DispatchQueue::create("FakeAccess")) {}

  std::shared_ptr<ErrorInfo> setDeviceParameter(
      const std::optional<platform::Dictionary>& parameter) override {
    std::lock_guard lock(mutex_);
    if (parameter)
      parameters.push_back(*parameter);
    return ErrorInfo::make(0x100000000);
  }
  platform::Dictionary getDeviceParameter(const std::optional<std::vector<std::string>>&) override {
    return {};
  }
  std::shared_ptr<ErrorInfo> connect(int64_t mode, int64_t protocol, int64_t timeout) override {
    // Both forms of connect end up in the one log. A missing hash is stored as empty data, so the
    // log does not tell a missing hash from an empty one.
    return connect(mode, std::nullopt, protocol, timeout);
  }
  std::shared_ptr<ErrorInfo> connect(int64_t mode,
                                     const std::optional<platform::Data>& userHashId,
                                     int64_t protocol,
                                     int64_t timeout) override {
    {
      std::lock_guard lock(mutex_);
      // The attempt is logged before connectResult is looked at. When connectResult is not
      // 0x100000000 the call returns that code, reports no state change and leaves the state as it
      // was.
      connects.push_back({mode, userHashId.value_or(platform::Data()), protocol, timeout});
      if (connectResult != 0x100000000)
        return ErrorInfo::make(connectResult);
    }
    report(1, 2, ErrorInfo::make(0));
    // With connectsSucceed false the access object stays in state 2 although connect itself was
    // accepted, which lets a test exercise a connection that never completes.
    if (connectsSucceed)
      report(2, 3, ErrorInfo::make(0));
    return ErrorInfo::make(0x100000000);
  }
  std::shared_ptr<ErrorInfo> connectCancel(const std::shared_ptr<ErrorInfo>& reason) override {
    {
      std::lock_guard lock(mutex_);
      cancels.push_back(reason ? reason->errorCode() : -1);
    }
    // The state is read before the first report because report() overwrites it. A cancel during
    // connecting therefore reports 2 to 4, and one on an open connection 3 to 4.
    int64_t from = state_;
    report(from, 4, ErrorInfo::make(0));
    // The code of the last report is taken from disconnectReason if set, else from the caller's
    // reason, else it is 0. With a reason of code 5 and disconnectReason 7, the session is told 7
    // while cancels holds 5.
    std::shared_ptr<ErrorInfo> last = disconnectReason ? ErrorInfo::make(*disconnectReason)
                                                       : (reason ? reason : ErrorInfo::make(0));
    // The test's own object is passed on, not a copy, so whatever else it carries reaches the
    // session. Only its code is overwritten, and that change stays visible in the object after the
    // cancel.
    if (finalError) {
      finalError->setErrorCode(last->errorCode());
      last = finalError;
    }
    report(4, 1, last);
    return ErrorInfo::make(0x100000000);
  }
  std::shared_ptr<ZKMJlpDevice> getJlpApi() override { return link; }
  std::shared_ptr<ZKMStpDevice> getStpApi() override { return nullptr; }
  void setOnDeviceStateChangeCallback(
      const std::shared_ptr<ZKMOnDeviceStateChangeCallback>& callback) override {
    std::lock_guard lock(mutex_);
    receiver_ = callback;
  }
  int64_t getDeviceState() const override { return state_; }
  std::string getDeviceAddress() const override { return "5E2A1C3D-0000-4000-8000-00000000AA01"; }

  // Reports a state change on the access object's queue.
  void report(int64_t from, int64_t to, std::shared_ptr<ErrorInfo> error) {
    // The state changes at once, while the callback waits on the queue. After a successful
    // connect() getDeviceState() already returns 3 before the receiver has heard of state 2.
    state_ = to;
    queue_->async([this, from, to, error] {
      std::shared_ptr<ZKMOnDeviceStateChangeCallback> receiver;
      {
        std::lock_guard lock(mutex_);
        // The receiver is called outside the lock because it may call connect or connectCancel
        // from the callback, and both take this mutex.
        receiver = receiver_.lock();
      }
      if (receiver)
        receiver->onDeviceStateChange(from, to, 1, error);
    });
  }

  struct Connect {
    int64_t mode;
    platform::Data hash;
    int64_t protocol;
    int64_t timeout;
  };
  std::shared_ptr<FakeLink> link;
  std::vector<platform::Dictionary> parameters;
  std::vector<Connect> connects;
  std::vector<int64_t> cancels;
  // Set these before the call they are meant to influence, since connect and connectCancel read
  // them while they run.
  int64_t connectResult = 0x100000000;
  bool connectsSucceed = true;
  // When set, the disconnection after a cancel reports this code instead of the reason.
  std::optional<int64_t> disconnectReason;
  // When set, the disconnection after a cancel reports this object (with the code it would have).
  std::shared_ptr<ErrorInfo> finalError;

 private:
  std::mutex mutex_;
  std::shared_ptr<platform::DispatchQueue> queue_;
  std::weak_ptr<ZKMOnDeviceStateChangeCallback> receiver_;
  // Starts at 1, the state in which a cancel also ends. It is atomic because getDeviceState reads
  // it without the mutex.
  std::atomic<int64_t> state_{1};
};

// Records every callback as "<virtual ms> <what>".
class Recorder : public MBRTOnConnectStateChangeCallback,
                 public MBRTOnGetProductIndexCallback,
                 public MBRTOnGetDeviceSettingCallback,
                 public MBRTOnCheckUnsendDataCallback,
                 public MBRTOnSetDeviceSettingCallback,
                 public MBRTOnSetNotificationSettingCallback,
                 public MBRTOnGetVitalDataCallback,
                 public MBRTOnGetVitalDataCompletedCallback {
 public:
  void onConnectStateChange(int64_t oldState,
                            int64_t newState,
                            int64_t,
                            ErrorInfoPtr error) override {
    // The error is dereferenced without a check here and in the other callbacks of this class, so
    // each callback needs an error object even on success. A successful connection gives the text
    // "state 2->3 0x0000000000000000".
    add("state " + std::to_string(oldState) + "->" + std::to_string(newState) + " " +
        error->toString());
  }
  void onPeriodic() override { add("periodic"); }
  void onGetProductIndex(const std::string& serialId, ErrorInfoPtr error) override {
    // An empty serial is written as "-" so that the line keeps the same number of words.
    add("productIndex " + (serialId.empty() ? std::string("-") : serialId) + " " +
        error->toString());
  }
  void onGetDeviceSetting(const platform::Dictionary& setting, ErrorInfoPtr error) override {
    {
      // The lock must end before add(), which takes the same non-recursive mutex. Storing the
      // dictionary before adding the line means that a test which has seen the line finds
      // lastSetting already updated.
      std::lock_guard lock(mutex_);
      lastSetting = setting;
    }
    add("deviceSetting " + std::to_string(setting.size()) + " " + error->toString());
  }
  void onCheckUnsendData(const platform::Dictionary& counts, ErrorInfoPtr error) override {
    {
      std::lock_guard lock(mutex_);
      lastCounts = counts;
    }
    add("unsent " + std::to_string(counts.size()) + " " + error->toString());
  }
  void onSetDeviceSetting(const platform::Dictionary&, bool, ErrorInfoPtr error) override {
    add("setDeviceSetting " + error->toString());
  }
  void onSetNotificationSetting(ErrorInfoPtr error) override {
    add("notification " + error->toString());
  }
  void onGetVitalData(const platform::Dictionary&, ErrorInfoPtr error) override {
    add("vitalData " + error->toString());
  }
  std::optional<int64_t> onGetVitalDataCompleted(const platform::Dictionary&,
                                                 std::shared_ptr<QMVTimeSetting>,
                                                 bool,
                                                 ErrorInfoPtr error) override {
    add("vitalDataCompleted " + error->toString());
    return std::nullopt;
  }

  void add(const std::string& line) {
    std::lock_guard lock(mutex_);
    // The time is written first and followed by one space, which events() relies on to cut it off.
    lines_.push_back(std::to_string(nowMs()) + " " + line);
  }
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // The lines without their times.
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const auto& l : lines())
      out.push_back(l.substr(l.find(' ') + 1));
    return out;
  }
  bool saw(const std::string& line) const {
    // Compares whole lines without their times, so the error text has to match too. Use sawPrefix
    // when the code does not matter.
    for (const auto& e : events())
      if (e == line)
        return true;
    return false;
  }
  // How many lines start with the prefix.
  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& e : events())
      n += e.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  bool sawPrefix(const std::string& prefix) const { return count(prefix) > 0; }
  void clear() {
    std::lock_guard lock(mutex_);
    // Drops the lines only; lastSetting and lastCounts keep their values.
    lines_.clear();
  }
  platform::Dictionary lastSetting;
  platform::Dictionary lastCounts;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Records what a resume-form read hands to the application; answers a request for additional
// values with `additionalParam` when it is set.
class ReadRecorder : public MBRTOnGetVitalDataResumeCallback {
 public:
  struct Record {
    platform::Dictionary vitalData;
    std::shared_ptr<MBRTResume> resume;
    int64_t total = 0;
    int64_t read = 0;
    int64_t code = 0;
  };
  void onGetVitalData(const platform::Dictionary& vitalData,
                      std::shared_ptr<MBRTResume> resumeInfo,
                      int64_t totalDataNum,
                      int64_t readDataNum,
                      ErrorInfoPtr errorInfo) override {
    std::lock_guard lock(mutex);
    records.push_back({vitalData, resumeInfo, totalDataNum, readDataNum,
                       errorInfo ? errorInfo->errorCode() : -1});
  }
  void onGetVitalDataCompleted(const std::vector<std::shared_ptr<MBRTResume>>& resumeInfos,
                               const platform::Dictionary& setting,
                               bool isKeptConnected,
                               ErrorInfoPtr errorInfo) override {
    std::lock_guard lock(mutex);
    ++completions;
    // Keeps the number of records present at completion. If recordCount() is larger later on, a
    // record arrived after the completion.
    completedAfterRecords = records.size();
    keptConnected = isKeptConnected;
    completionCode = errorInfo ? errorInfo->errorCode() : -1;
    resumes = resumeInfos;
    deviceSetting = setting;
  }
  void onReadByteProgress(int64_t totalByte, int64_t readByte) override {
    std::lock_guard lock(mutex);
    progress.emplace_back(totalByte, readByte);
  }
  std::optional<platform::Dictionary> onRequestAdditionalParam(
      const platform::Dictionary& param) override {
    std::lock_guard lock(mutex);
    requests.push_back(param);
    // An unset function answers with no value, yet the request is still recorded. The function
    // runs with the mutex held, so it must not call isCompleted() or recordCount(), which would
    // block on the same mutex.
    if (!additionalParam)
      return std::nullopt;
    return additionalParam(param);
  }
  bool isCompleted() const {
    std::lock_guard lock(mutex);
    return completions > 0;
  }
  size_t recordCount() const {
    std::lock_guard lock(mutex);
    return records.size();
  }

  // Public so that a test can hold it while it reads the fields directly. It must be released
  // before isCompleted() or recordCount() is called.
  mutable std::mutex mutex;
  std::function<std::optional<platform::Dictionary>(const platform::Dictionary&)> additionalParam;
  std::vector<platform::Dictionary> requests;
  std::vector<Record> records;
  std::vector<std::pair<int64_t, int64_t>> progress;
  int completions = 0;
  size_t completedAfterRecords = 0;
  bool keptConnected = false;
  // The value -1 stands both before a completion and after one with a null error; completions
  // tells the two apart.
  int64_t completionCode = -1;
  std::vector<std::shared_ptr<MBRTResume>> resumes;
  platform::Dictionary deviceSetting;
};

// Records the answers of task commands.
class TaskRecorder : public MBRTOnTaskCommandCallback {
 public:
  void onReceiveTaskCommand(const platform::Data& data, ErrorInfoPtr errorInfo) override {
    std::lock_guard lock(mutex);
    answers.push_back({data, errorInfo ? errorInfo->errorCode() : -1});
  }
  size_t count() const {
    std::lock_guard lock(mutex);
    return answers.size();
  }
  mutable std::mutex mutex;
  std::vector<std::pair<platform::Data, int64_t>> answers;
};

// The 14 leading product-index bytes of the sample monitor.
inline const platform::Data kMonitorPrefix{0x56, 0x42, 0x50, 0x32, 0x30, 0x30, 0x00,
                                           0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde};

// The sample monitor whose user 1 holds `count` readings, sequence numbers 1..count, all unsent.
inline sim::BloodPressureMonitorImage monitorWithReadings(int count) {
  sim::BloodPressureMonitorImage monitor;
  for (int k = 1; k <= count; ++k) {
    // Only the sequence number is set and the other fields keep their defaults, so the readings
    // differ in nothing else.
    sim::BloodPressureImageReading r;
    r.sequence = k;
    monitor.users[0].readings.push_back(r);
  }
  // Both counters have to agree with the list of readings. A count of 3 gives sequences 1, 2 and 3
  // with both counters at 3, and a count of 0 gives an empty list with both at 0.
  monitor.users[0].lastSequence = count;
  monitor.users[0].unsent = count;
  return monitor;
}

inline std::filesystem::path definitionFolder(const char* category, const char* name) {
  return platform::testing::fixturesFolder() / "memorymap" / "DeviceDefinitionFile" / category /
         name;
}

// Parameters for a model whose definition is in `folder`, with the model entries overridden.
inline platform::Dictionary definitionParameters(const std::string& name,
                                                 const std::filesystem::path& folder,
                                                 const platform::Dictionary& modelOverrides = {}) {
  const std::string path = folder.string();
  platform::Dictionary definition = DeviceDefinitionParser().getModelDefinitionWithFolderPath(path);
  if (!modelOverrides.empty()) {
    // The model entries are changed in a copy, which must be set back into the definition to take
    // effect. A definition without a model dictionary starts from an empty one. With no overrides
    // the parsed definition is passed on unchanged.
    platform::Dictionary model = definition.get("model").asDictionary()
                                     ? *definition.get("model").asDictionary()
                                     : platform::Dictionary();
    model.merge(modelOverrides);
    definition.set("model", model);
  }
  platform::Dictionary p;
  p.set("mbrtEquipmentName", name);
  // The parser gets the path without a closing slash, while the session parameter carries one.
  p.set("jlpDefinitionFolderPath", path + "/");
  p.set("mbrtEquipmentDefinitionInfo", definition);
  return p;
}

// Parameters for the sample monitor: its folder and its definition with the model entries
// overridden.
inline platform::Dictionary monitorParameters(const platform::Dictionary& modelOverrides = {}) {
  return definitionParameters("VBP-200", definitionFolder("0x0000", "VBP-200"), modelOverrides);
}

// A session on a stand-in access object and link, on virtual time in a fresh sandbox, with a
// recorder of its callbacks. The link answers nothing until a test gives it a responder.
class JlpSessionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first so that nothing from an earlier test remains when the sandbox root is
    // set and the session is created. Each test gets its own temporary directory, so stored data
    // does not pass from one test to the next.
    platform::testing::resetAll();
    platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("jlpsession"));
    access = std::make_shared<FakeAccess>();
    link = access->link;
    session = MBRTJlpDevice::create(access);
    rec = std::make_shared<Recorder>();
  }
  void TearDown() override {
    if (session && session->getDeviceState() == 3)
      session->connectCancel(true);
    clock_->runFor(60.0);
    platform::testing::resetAll();
  }

  void setParameters(const platform::Dictionary& modelOverrides = {{"jl_id_support", "true"}}) {
    // A failed ASSERT in this helper or in connect() only leaves the helper, not the test that
    // called it. A test that must stop there has to check HasFatalFailure().
    ASSERT_EQ(session->setDeviceParameter(monitorParameters(modelOverrides))->errorCode(), 0);
  }
  // Connects and runs until the session reports the connection.
  void connect(int64_t mode = 0) {
    ASSERT_EQ(session->connect(mode, 30, rec)->errorCode(), 0);
    // The wait looks for the session's own report with a zero error, not for the state of the
    // access object, which changes earlier. The 10 seconds are virtual.
    ASSERT_TRUE(clock_->runUntil([&] { return rec->saw("state 2->3 0x0000000000000000"); }, 10.0));
  }
  bool waitFor(const std::string& line, double seconds = 30.0) {
    // Looks through all lines since the last clear(), so a line from an earlier step satisfies the
    // wait at once. Call rec->clear() before waiting for a repeated event.
    return clock_->runUntil([&] { return rec->saw(line); }, seconds);
  }
  bool waitForPrefix(const std::string& prefix, double seconds = 30.0) {
    return clock_->runUntil([&] { return rec->sawPrefix(prefix); }, seconds);
  }

  platform::testing::VirtualClockScope clock_;
  std::shared_ptr<FakeAccess> access;
  std::shared_ptr<FakeLink> link;
  std::shared_ptr<MBRTJlpDevice> session;
  std::shared_ptr<Recorder> rec;
};

}  // namespace velmo::jlptest
