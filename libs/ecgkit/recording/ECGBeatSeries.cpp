/*
 * Wraps a zq::BeatSeries behind 64-bit parameters, converting offsets and types at the boundary.
 * Each constructor allocates a series and moves only swap pointers, so beat_series_ is not null
 * even in a moved-from object, and the methods use it unchecked.
 */
#include "ECGBeatSeries.h"

#include <iterator>

#include "ECGIndexCheck.h"
#include "core/BeatSeries.h"

namespace ritmova {

namespace {

// The value is narrowed to int without a range check; callers pass one of the beat type values.
zq::BeatType beatTypeOfWrapperValue(uint64_t beatType) {
  return static_cast<zq::BeatType>(static_cast<int>(beatType));
}

}  // namespace

ECGBeatSeries::ECGBeatSeries() : beat_series_(std::make_unique<zq::BeatSeries>()) {}

// Delegating first makes sure the series exists before the first insert.
ECGBeatSeries::ECGBeatSeries(const std::vector<ECGBeatAnnotation>& beatAnnotations)
    : ECGBeatSeries() {
  for (const ECGBeatAnnotation& beat : beatAnnotations)
    insert(beat);
}

ECGBeatSeries::ECGBeatSeries(const ECGBeatSeries& other)
    : beat_series_(std::make_unique<zq::BeatSeries>(*other.beat_series_)) {}

ECGBeatSeries& ECGBeatSeries::operator=(const ECGBeatSeries& other) {
  if (this != &other)
    *beat_series_ = *other.beat_series_;
  return *this;
}

// The source receives the new empty series and stays usable.
ECGBeatSeries::ECGBeatSeries(ECGBeatSeries&& other) noexcept
    : beat_series_(std::make_unique<zq::BeatSeries>()) {
  beat_series_.swap(other.beat_series_);
}

// The source ends up with this object's former beats; moving an object onto itself changes
// nothing.
ECGBeatSeries& ECGBeatSeries::operator=(ECGBeatSeries&& other) noexcept {
  beat_series_.swap(other.beat_series_);
  return *this;
}

// Defined here because deleting the series needs its complete type, which the header only
// declares.
ECGBeatSeries::~ECGBeatSeries() = default;

uint64_t ECGBeatSeries::length() const {
  return beat_series_->size();
}

// The offset is cut to 32 bits before the duplicate test, so 4294967301 counts as offset 5.
bool ECGBeatSeries::insertBeatAtOffset(uint64_t offset, uint64_t beatType) {
  return beat_series_->Insert(static_cast<uint32_t>(offset), beatTypeOfWrapperValue(beatType));
}

bool ECGBeatSeries::insert(const ECGBeatAnnotation& beat) {
  return insertBeatAtOffset(beat.offset, beat.beatType);
}

void ECGBeatSeries::clear() {
  beat_series_->Clear();
}

std::vector<ECGBeatAnnotation> ECGBeatSeries::beatAnnotations() const {
  std::vector<ECGBeatAnnotation> out;
  out.reserve(beat_series_->size());
  for (const zq::BeatAnnotation& beat : *beat_series_)
    out.emplace_back(beat.offset, static_cast<uint64_t>(static_cast<int>(beat.type)));
  return out;
}

uint64_t ECGBeatSeries::countOfType(uint64_t beatType) const {
  return static_cast<uint64_t>(beat_series_->CountOfType(beatTypeOfWrapperValue(beatType)));
}

ECGBeatSeries ECGBeatSeries::beatsOfType(uint64_t beatType) const {
  ECGBeatSeries out;
  *out.beat_series_ = beat_series_->BeatsOfType(beatTypeOfWrapperValue(beatType));
  return out;
}

ECGBeatAnnotation ECGBeatSeries::objectAtIndexedSubscript(uint64_t index) const {
  checkECGIndex(index, length(), "objectAtIndexedSubscript:");
  // The index is checked first because stepping an iterator past the end is undefined.
  const zq::BeatAnnotation& beat =
      *std::next(beat_series_->begin(), static_cast<std::ptrdiff_t>(index));
  return ECGBeatAnnotation(beat.offset, static_cast<uint64_t>(static_cast<int>(beat.type)));
}

}  // namespace ritmova
