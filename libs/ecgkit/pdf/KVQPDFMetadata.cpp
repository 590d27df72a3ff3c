/*
 * Compares and hashes the six texts through the kit's helpers, which take care of absent texts.
 */
#include "KVQPDFMetadata.h"

#include "interface/KVQHashUtils.h"
#include "interface/KVQUtils.h"

namespace ritmova {

// A text added to the struct must be added here too, or values differing only in it would compare
// equal.
bool KVQPDFMetadata::isEqualToKVQPDFMetaData(const KVQPDFMetadata& other) const {
  return KVQUtils::isEqualOrEmpty(patientFirstName, other.patientFirstName) &&
         KVQUtils::isEqualOrEmpty(patientLastName, other.patientLastName) &&
         KVQUtils::isEqualOrEmpty(patientDateOfBirth, other.patientDateOfBirth) &&
         KVQUtils::isEqualOrEmpty(patientAge, other.patientAge) &&
         KVQUtils::isEqualOrEmpty(tags, other.tags) && KVQUtils::isEqualOrEmpty(notes, other.notes);
}

uint64_t KVQPDFMetadata::hash() const {
  uint64_t result = 0;
  // Hash only texts that the comparison covers; one hashed but not compared could make equal
  // values hash apart.
  for (const auto* text :
       {&patientFirstName, &patientLastName, &patientDateOfBirth, &patientAge, &tags, &notes})
    KVQHashUtils::hashForObject(*text, result);
  return result;
}

}  // namespace ritmova
