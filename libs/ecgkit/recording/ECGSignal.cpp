/*
 * Implements the two kinds of signal and the base's fallbacks, which throw. Each signal copies or
 * takes over its samples in a vector that no method changes afterwards, beside a rate kept as a
 * zq::SampleRate code. Resampling happens in one place, the millivolt kind: a file-unit signal
 * first converts itself to millivolts and hands over. Methods that fill a buffer write length()
 * values through a bare pointer, so the caller must size it first.
 */
#include "ECGSignal.h"

#include <algorithm>
#include <string>

#include "ECGIndexCheck.h"
#include "core/ECGEnums.h"
#include "core/FFT.h"
#include "core/Units.h"
#include "platform/foundation/Error.h"

namespace ritmova {

namespace {

// Being noreturn lets the base methods that have a return type end without a return statement.
[[noreturn]] void raiseMustOverride(const char* selector) {
  throw platform::Exception("NSInternalInconsistencyException",
                            std::string("You must override ") + selector + " in a subclass");
}

// Signals carry a rate code, not hertz: code 2 stands for 300 Hz, and computing a new length needs
// the hertz.
int hertzOfWrapperRate(uint64_t sampleRate) {
  return zq::sampleRateToHz(static_cast<zq::SampleRate>(static_cast<int>(sampleRate)));
}

}  // namespace

std::shared_ptr<ECGSignal> ECGSignal::createWithMillivoltSamples(const double* samples,
                                                                 uint64_t length,
                                                                 uint64_t sampleRate) {
  return std::make_shared<ECGSignalMV>(samples, length, sampleRate);
}

std::shared_ptr<ECGSignal> ECGSignal::createWithJKWSamples(const int16_t* samples,
                                                           uint64_t length,
                                                           uint64_t sampleRate) {
  return std::make_shared<ECGSignalJKW>(samples, length, sampleRate);
}

void ECGSignal::getMVSamples(double*) const {
  raiseMustOverride("getMVSamples:");
}

void ECGSignal::getJKWSamples(int16_t*) const {
  raiseMustOverride("getJKWSamples:");
}

std::shared_ptr<ECGSignal> ECGSignal::resampleTo(uint64_t) const {
  raiseMustOverride("resampleTo:");
}

platform::Value ECGSignal::objectAtIndexedSubscript(uint64_t) const {
  raiseMustOverride("objectAtIndexedSubscript:");
}

// A null pointer gives an empty signal whatever the length says, because the copied range then
// ends where it starts.
ECGSignalJKW::ECGSignalJKW(const int16_t* samples, uint64_t length, uint64_t sampleRate)
    : signalData_(samples, samples + (samples ? length : 0)), sampleRate_(sampleRate) {}

void ECGSignalJKW::getMVSamples(double* samples) const {
  for (int16_t sample : signalData_)
    *samples++ = zq::units::mV<double>(zq::units::jkw<int16_t>(sample)).value;
}

void ECGSignalJKW::getJKWSamples(int16_t* samples) const {
  std::copy(signalData_.begin(), signalData_.end(), samples);
}

std::shared_ptr<ECGSignal> ECGSignalJKW::resampleTo(uint64_t sampleRate) const {
  // Sized in advance because getMVSamples writes through the pointer and cannot grow the vector.
  std::vector<double> millivolts(signalData_.size());
  getMVSamples(millivolts.data());
  return ECGSignalMV(std::move(millivolts), sampleRate_).resampleTo(sampleRate);
}

platform::Value ECGSignalJKW::objectAtIndexedSubscript(uint64_t index) const {
  checkECGIndex(index, length(), "objectAtIndexedSubscript:");
  return platform::Value(signalData_[index]);
}

ECGSignalMV::ECGSignalMV(const double* samples, uint64_t length, uint64_t sampleRate)
    : signalData_(samples, samples + (samples ? length : 0)), sampleRate_(sampleRate) {}

// Takes the vector by value, so a caller can move its samples in without copying them.
ECGSignalMV::ECGSignalMV(std::vector<double> samples, uint64_t sampleRate)
    : signalData_(std::move(samples)), sampleRate_(sampleRate) {}

void ECGSignalMV::getMVSamples(double* samples) const {
  std::copy(signalData_.begin(), signalData_.end(), samples);
}

void ECGSignalMV::getJKWSamples(int16_t*) const {
  throw platform::Exception(
      "NSInternalInconsistencyException",
      "Implicit conversion from double-precision to short int not allowed in getJKWSamples:.");
}

std::shared_ptr<ECGSignal> ECGSignalMV::resampleTo(uint64_t sampleRate) const {
  const uint64_t newHz = static_cast<uint64_t>(hertzOfWrapperRate(sampleRate));
  const uint64_t ownHz = static_cast<uint64_t>(hertzOfWrapperRate(sampleRate_));
  // Multiplying before dividing keeps precision: 1000 samples going from 300 Hz to 500 Hz give
  // 500000 / 300 = 1666, whereas dividing first would give 3 × 500 = 1500.
  const uint64_t newLength = signalData_.size() * newHz / ownHz;
  // The result stores the rate code, not newHz, so that it can be resampled again.
  return std::make_shared<ECGSignalMV>(zq::resample(signalData_, newLength), sampleRate);
}

platform::Value ECGSignalMV::objectAtIndexedSubscript(uint64_t index) const {
  checkECGIndex(index, length(), "objectAtIndexedSubscript:");
  return platform::Value(signalData_[index]);
}

}  // namespace ritmova
