// The listeners an application implements to hear from the receiver. Every call comes on the
// dispatch queue the application gave with SCThermometerReceiver::start.
//
// SCZKMDeviceListener::onError: the first failure of a reception, a signed 64-bit code (see
// SCThermometerReceiver.h) and an optional detail: a number (the audio system's 32-bit status,
// or the time-out in milliseconds), an ErrorObject of the audio session, a NotificationObject of
// an interruption, or the absent value. The library stops the reception right after the call
// returns.
// SCThermometerListener::onReceive: every reading the decoder accepts, repeats included.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/Value.h"
#include "sonolink/SCThermometerData.h"

namespace sonolink {

class SCZKMDeviceListener {
 public:
  virtual ~SCZKMDeviceListener() = default;
  virtual void onError(int64_t code, const platform::Value& optional) = 0;
};

class SCThermometerListener : public virtual SCZKMDeviceListener {
 public:
  virtual void onReceive(const std::shared_ptr<SCThermometerData>& data) = 0;
};

}  // namespace sonolink
