// The simulated devices the app's device SDK talks to, at the GATT level: the body-composition
// scale's users and user data, the blood-pressure monitor's stored records behind the maker's
// record access control point, and the health thermometer's readings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/radio/BodyCompositionScale.h"
#include "sim/radio/HealthThermometer.h"
#include "sim/testsupport/RadioTestSupport.h"

namespace sim::testing {
namespace makerdevicestest {

using ::testing::Contains;
using ::testing::HasSubstr;

// The events after the given one, without their times.
std::vector<std::string> eventsWithout(const std::vector<std::string>& events, size_t from) {
  // Cuts each event after its first space, where the time ends; an event without a space is kept
  // whole, because npos + 1 wraps to 0. A start beyond the end gives an empty list.
  std::vector<std::string> out;
  for (size_t i = from; i < events.size(); ++i)
    out.push_back(events[i].substr(events[i].find(' ') + 1));
  return out;
}

class MakerDevicesTest : public RadioTest {
 protected:
  // Runs the simulated clock until nothing is pending, so the write's confirmation and the
  // notifications it causes are recorded before the next step.
  void write(const std::shared_ptr<Recorder>& r, const BluetoothUUID& uuid, Data value) {
    r->peripheral->writeValue(value, r->characteristic(uuid), WriteType::WithResponse);
    clock->runUntilIdle();
  }
  void subscribe(const std::shared_ptr<Recorder>& r, const BluetoothUUID& uuid) {
    r->peripheral->setNotifyValue(true, r->characteristic(uuid));
    clock->runUntilIdle();
  }
};

// Walks one link through refusal, registration, a wrong consent code and the right one, and checks
// that user 1's height can be read only after the last.
TEST_F(MakerDevicesTest, ScaleRegistersUsersGivesConsentAndGuardsTheirData) {
  using S = BodyCompositionScale;
  auto scale = S::create();
  ScaleUser known;
  known.consentCode = 0x1234;
  known.databaseChangeIncrement = 7;
  known.height = Data{0xAC, 0x00};
  scale->setUser(1, known);
  radio->addDevice(scale);
  auto r = connectedCentral();
  ASSERT_TRUE(r->contains(" ready"));
  EXPECT_TRUE(r->contains("services 181D 181C 1805 180F 180A D8018259"));
  subscribe(r, S::UserControlPoint);
  subscribe(r, S::DatabaseChangeIncrement);

  // Taken before the refused read, whose single event is checked by itself; the mark + 1 below
  // then skips it.
  size_t mark = r->events().size();
  r->peripheral->readValueForCharacteristic(r->characteristic(S::Height));
  clock->runUntilIdle();
  EXPECT_THAT(r->events().back(), HasSubstr("value 2A8E - CBATTErrorDomain/128"));

  // Code 0x0099 goes out low byte first. User 1 is taken, so the answer 20 01 01 02 reports
  // success and index 2.
  write(r, S::UserControlPoint, Data{0x01, 0x99, 0x00});        // register: the next free index
  write(r, S::UserControlPoint, Data{0x02, 0x01, 0x00, 0x00});  // wrong code
  // 34 12 is 0x1234 in little-endian order. The answer ends in 01, success, where the wrong code
  // got 05, and the change increment 7 follows as 07000000.
  write(r, S::UserControlPoint, Data{0x02, 0x01, 0x34, 0x12});
  r->peripheral->readValueForCharacteristic(r->characteristic(S::Height));
  clock->runUntilIdle();
  auto events = eventsWithout(r->events(), mark + 1);
  EXPECT_EQ(events,
            (std::vector<std::string>{"written 2A9F", "value 2A9F 20010102", "written 2A9F",
                                      "value 2A9F 200205", "written 2A9F", "value 2A9F 200201",
                                      "value 2A99 07000000", "value 2A8E ac00"}));
  // Carries no user index: it lands on user 1, whose consent was given last, and not on the newly
  // registered user 2.
  write(r, S::Gender, Data{0x01});
  EXPECT_EQ(scale->user(1)->gender, Data{0x01});
  EXPECT_EQ(scale->user(2)->consentCode, 0x0099);
}

TEST_F(MakerDevicesTest, MonitorWithTheOptionServiceSendsItsRecordsWhenAsked) {
  auto monitor = BloodPressureMonitor::create();
  monitor->addOptionService(119);  // records 119, 120 and 121
  BloodPressureReading reading;
  monitor->setReadings({reading, reading, reading});
  radio->addDevice(monitor);
  auto r = connectedCentral();
  ASSERT_TRUE(r->contains(" ready"));
  subscribe(r, MakerRecordAccess::ControlPoint);
  subscribe(r, BloodPressureMonitor::BloodPressureMeasurement);
  size_t mark = r->events().size();
  // Asks for the number of records from 120 (0x78) upwards. Records 120 and 121 match, so the
  // answer 05 00 02 00 counts two.
  write(r, MakerRecordAccess::ControlPoint, Data{0x04, 0x03, 0x01, 0x78, 0x00});
  // The same filter with opcode 01 sends the records themselves, then 06 00 01 01 to report that
  // request 01 succeeded.
  write(r, MakerRecordAccess::ControlPoint, Data{0x01, 0x03, 0x01, 0x78, 0x00});
  write(r, MakerRecordAccess::ControlPoint, Data{0x10, 0x00});
  auto events = eventsWithout(r->events(), mark);
  // The three readings are equal, so the expected list proves how many records came, not which
  // ones.
  const std::string record = "value 2A35 " + reading.encode().hex();
  // The last answer carries 79 00, which is 121, the number of the newest record, and the link
  // ends after it.
  EXPECT_EQ(events, (std::vector<std::string>{"written 2A52", "value 2A52 05000200", "written 2A52",
                                              record, record, "value 2A52 06000101", "written 2A52",
                                              "value 2A52 11007900",
                                              "disconnect CBErrorDomain/7 state 0"}));
}

TEST_F(MakerDevicesTest, ThermometerSendsItsReadingsOnceSubscribedAndLeaves) {
  auto thermometer = HealthThermometer::create();
  TemperatureReading first;
  first.timeStamp = std::array<uint16_t, 6>{2026, 12, 17, 7, 30, 0};
  first.type = 1;
  TemperatureReading second;
  second.temperature = 0x007FFFFF;
  second.fahrenheit = true;
  thermometer->setReadings({first, second});
  radio->addDevice(thermometer);
  auto r = connectedCentral();
  ASSERT_TRUE(r->contains(" ready"));
  subscribe(r, HealthThermometer::TemperatureMeasurement);
  clock->runUntilIdle();
  // Flags 06 announce a time stamp and a type. 6e0100ff is mantissa 366 with exponent -1, so 36.6;
  // ea07 is 2026, and the closing 01 is the type.
  EXPECT_THAT(r->events(), Contains(HasSubstr("value 2A1C 066e0100ffea070c11071e0001")));
  // Flags 01 mean Fahrenheit with neither time stamp nor type, so the value is five bytes long.
  // 0x007FFFFF is the format's code for "not a number".
  EXPECT_THAT(r->events(), Contains(HasSubstr("value 2A1C 01ffff7f00")));
  // The disconnect has to be the last event, so both readings went out before the thermometer
  // left.
  EXPECT_THAT(r->events().back(), HasSubstr("disconnect CBErrorDomain/7"));
}

}  // namespace makerdevicestest
}  // namespace sim::testing
