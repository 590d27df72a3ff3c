// Medicine: the stored record of one entry of the medicine catalogue, keyed by its catalogue id:
// the id, the display name and free text, all empty in a new record. The kind is part of every
// database file; the catalogue itself is read from the medicine list file, not from here.
#pragma once

#include <string>

#include "platform/db/Object.h"

namespace vantaline {

class Medicine : public platform::db::Object {
 public:
  enum Field : size_t {
    kMedicineID = 0,
    kMedicineName = 1,
    kMetaData = 2,
  };

  static platform::db::SchemaPtr schema();
  Medicine() : Object(schema()) {}
  explicit Medicine(platform::db::Object object) : Object(std::move(object)) {}

  // Catalogue id; primary key.
  std::string medicineID() const { return string(kMedicineID); }
  void setMedicineID(const std::string& v) { set(kMedicineID, platform::Value(v)); }
  std::string medicineName() const { return string(kMedicineName); }
  void setMedicineName(const std::string& v) { set(kMedicineName, platform::Value(v)); }
  std::string metaData() const { return string(kMetaData); }
  void setMetaData(const std::string& v) { set(kMetaData, platform::Value(v)); }
};

}  // namespace vantaline
