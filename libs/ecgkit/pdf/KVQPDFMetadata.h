// KVQPDFMetadata: the patient and annotation texts an application prints in the ECG report's
// header, as it has already formatted them (a date of birth or an age is a display text). Every
// text is optional. Two metadata values are equal when each pair of texts is equal, an absent and
// an empty text counting as equal; equal values hash alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ritmova {

struct KVQPDFMetadata {
  std::optional<std::string> patientFirstName;
  std::optional<std::string> patientLastName;
  std::optional<std::string> patientDateOfBirth;
  std::optional<std::string> patientAge;
  std::optional<std::string> notes;
  std::optional<std::string> tags;

  // Compares first name, last name, date of birth, age, tags and notes, in that order.
  bool isEqualToKVQPDFMetaData(const KVQPDFMetadata& other) const;
  friend bool operator==(const KVQPDFMetadata& a, const KVQPDFMetadata& b) {
    return a.isEqualToKVQPDFMetaData(b);
  }
  // Folds the six texts (first name, last name, date of birth, age, tags, notes) from 0.
  uint64_t hash() const;
};

}  // namespace ritmova
