#include "sonolink/SCThermometerData.h"

#include <cstdio>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DecimalNumber.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "sonolink/SCThermometerReceiver.h"

namespace sonolink {

SCThermometerData::SCThermometerData() : dateTime_(platform::Clock::now()) {
  for (int i = 0; i < 4; ++i)
    bodyTemp_.push_back(std::make_shared<SCVitalData>());
}

int64_t SCThermometerData::model() const {
  std::lock_guard guard(mutex_);
  return model_;
}

void SCThermometerData::setModel(int64_t model) {
  std::lock_guard guard(mutex_);
  model_ = model;
}

int64_t SCThermometerData::sequence() const {
  std::lock_guard guard(mutex_);
  return sequence_;
}

void SCThermometerData::setSequence(int64_t sequence) {
  std::lock_guard guard(mutex_);
  sequence_ = sequence;
}

platform::Date SCThermometerData::dateTime() const {
  std::lock_guard guard(mutex_);
  return dateTime_;
}

void SCThermometerData::setDateTime(platform::Date dateTime) {
  std::lock_guard guard(mutex_);
  dateTime_ = dateTime;
}

std::vector<std::shared_ptr<SCVitalData>> SCThermometerData::bodyTemp() const {
  std::lock_guard guard(mutex_);
  return bodyTemp_;
}

void SCThermometerData::setBodyTemp(const std::vector<std::shared_ptr<SCVitalData>>& bodyTemp) {
  std::lock_guard guard(mutex_);
  bodyTemp_ = bodyTemp;
}

std::shared_ptr<SCVitalData> SCThermometerData::entry(size_t i) const {
  std::lock_guard guard(mutex_);
  if (i < bodyTemp_.size() && bodyTemp_[i])
    return bodyTemp_[i];
  // A missing entry reads as a fresh one.
  static const auto zero = std::make_shared<SCVitalData>();
  return zero;
}

int64_t SCThermometerData::getTempUnit() const {
  return entry(0)->value();
}

int64_t SCThermometerData::getTempType() const {
  switch (entry(1)->index()) {
    case 0x1305:
      return BODYTEMP_TYPE_PREDICTION;
    case 0x1306:
      return BODYTEMP_TYPE_ACTUAL;
    default:  // 0x1304 (the first model) and every other code
      return BODYTEMP_TYPE_CONVERGENCE;
  }
}

std::shared_ptr<platform::DecimalNumber> SCThermometerData::getTemp() const {
  return entry(2)->toDecimal();
}

bool SCThermometerData::isTempLow() const {
  return entry(2)->value() == BODYTEMP_LOW_VALUE;
}

bool SCThermometerData::isTempHigh() const {
  return entry(2)->value() == BODYTEMP_HIGH_VALUE;
}

std::string SCThermometerData::toString() const {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale::current());
  formatter.setTimeZone(platform::TimeZone::current());
  formatter.setDateFormat("YYYY/MM/dd HH:mm:ss Z");
  auto values = bodyTemp();
  char head[96];
  std::snprintf(head, sizeof head,
                "model=0x%x, sequence=%d, dateTime=", static_cast<unsigned>(model()),
                static_cast<int>(sequence()));
  std::string text = head + formatter.string(dateTime()) + ", ";
  for (size_t i = 0; i < values.size(); ++i) {
    text += "bodyTemp[" + std::to_string(i) + "]=";
    text += values[i] ? values[i]->toString() : std::string("(null)");
    text += " ";
  }
  return text;
}

}  // namespace sonolink
