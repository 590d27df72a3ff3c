// DeviceFaults: the faults a simulated device can be told to show, for tests of how the library
// copes. Each knob acts on the link as the phone would see it: failed connects, a link lost at a
// chosen step, discovery answered with an error or never, attribute errors for the first tries,
// a notification that overtakes a read answer. Knobs are used up as they fire.
#pragma once

#include <optional>
#include <vector>

#include "platform/bluetooth/BluetoothError.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace sim {

enum class DiscoveryStep { Services, IncludedServices, Characteristics, Descriptors };
enum class GattOperation { Read, Write, SetNotify, ReadDescriptor, WriteDescriptor };

struct DeviceFaults {
  // The next `failConnects` connection attempts fail with `connectError`.
  int failConnects = 0;
  platform::Error connectError =
      platform::bluetooth::makeError(platform::bluetooth::BluetoothError::ConnectionFailed);

  // Link loss at one chosen step; fires once.
  struct LinkDrop {
    enum class Point {
      AfterConnect,     // `delay` after the link came up
      DuringDiscovery,  // when the `count`-th request of `step` reaches the device
      AfterWrite,       // when the `count`-th write to `characteristic` reaches the device
      MidTransfer,      // instead of the notification that would follow the `count`-th one
    };
    Point point = Point::AfterConnect;
    DiscoveryStep step = DiscoveryStep::Services;
    std::optional<platform::bluetooth::BluetoothUUID> characteristic;
    int count = 1;
    platform::Duration delay{};
    platform::Error error =
        platform::bluetooth::makeError(platform::bluetooth::BluetoothError::ConnectionTimeout);

    static LinkDrop afterConnect(platform::Duration delay) {
      LinkDrop d;
      d.delay = delay;
      return d;
    }
    static LinkDrop duringDiscovery(DiscoveryStep step, int count = 1) {
      LinkDrop d;
      d.point = Point::DuringDiscovery;
      d.step = step;
      d.count = count;
      return d;
    }
    static LinkDrop afterWrite(platform::bluetooth::BluetoothUUID characteristic, int count = 1) {
      LinkDrop d;
      d.point = Point::AfterWrite;
      d.characteristic = characteristic;
      d.count = count;
      return d;
    }
    static LinkDrop midTransfer(int notificationsFirst) {
      LinkDrop d;
      d.point = Point::MidTransfer;
      d.count = notificationsFirst;
      return d;
    }
    LinkDrop withError(platform::Error e) const {
      LinkDrop d = *this;
      d.error = std::move(e);
      return d;
    }
  };
  std::optional<LinkDrop> linkDrop;

  // Discovery requests of one step answered with `error`, or never (`silent`), `times` times.
  struct DiscoveryFault {
    DiscoveryStep step = DiscoveryStep::Services;
    bool silent = false;
    platform::Error error =
        platform::bluetooth::makeError(platform::bluetooth::ATTError::UnlikelyError);
    int times = 1;

    static DiscoveryFault answer(DiscoveryStep step, platform::Error error, int times = 1) {
      DiscoveryFault f;
      f.step = step;
      f.error = std::move(error);
      f.times = times;
      return f;
    }
    static DiscoveryFault silence(DiscoveryStep step, int times = 1) {
      DiscoveryFault f;
      f.step = step;
      f.silent = true;
      f.times = times;
      return f;
    }
  };
  std::optional<DiscoveryFault> discovery;

  // The first `times` requests of `operation` on `characteristic` fail with `error` (such as
  // attribute error 5, insufficient authentication, or 15, insufficient encryption).
  struct AttributeFault {
    platform::bluetooth::BluetoothUUID characteristic;
    GattOperation operation = GattOperation::Read;
    platform::Error error;
    int times = 1;
  };
  std::vector<AttributeFault> attribute;

  // The next read of `characteristic` is overtaken by a notification carrying `value`, which
  // arrives just before the read answer.
  struct NotificationRace {
    platform::bluetooth::BluetoothUUID characteristic;
    platform::Data value;
  };
  std::optional<NotificationRace> notificationBeforeRead;
};

}  // namespace sim
