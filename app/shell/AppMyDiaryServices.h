// AppMyDiaryServices: the diary screen's uploads answered by the synchronisation manager.
#pragma once

#include "vitals/bloodpressure/diary/MyDiaryServices.h"

namespace vantaline {

class AppMyDiaryServices : public MyDiaryServices {
 public:
  void syncVitalData(const std::vector<VitalDataCategory>& categories,
                     const std::string& httpMethod) override;
  void syncSymptoms(const std::string& httpMethod) override;
  void syncProfile() override;
};

}  // namespace vantaline
