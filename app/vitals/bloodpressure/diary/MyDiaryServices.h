// MyDiaryServices: what the diary and daily-tag screens ask of the synchronisation, which sits
// above the vitals. The composition root installs the app's answers; a holder without them fails
// (MissingServiceError).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/VitalDataCategory.h"
#include "ui/ServiceHolder.h"

namespace vantaline {

class MyDiaryServices : public ServiceHolder<MyDiaryServices> {
 public:
  static constexpr const char* serviceName = "MyDiaryServices";

  virtual ~MyDiaryServices() = default;

  // Starts the upload of the categories with the HTTP method.
  virtual void syncVitalData(const std::vector<VitalDataCategory>& categories,
                             const std::string& httpMethod) = 0;
  // Starts the upload of the readings' symptom and consumed entries with the HTTP method.
  virtual void syncSymptoms(const std::string& httpMethod) = 0;
  // Starts the upload of the signed-in user's profile (with the daily tags waiting for upload).
  virtual void syncProfile() = 0;
};

}  // namespace vantaline
