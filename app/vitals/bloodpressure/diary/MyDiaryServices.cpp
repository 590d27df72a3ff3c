/*
 * Keeps the one installed MyDiaryServices for the process; install replaces it and shared hands it
 * out through requireService, so install has to come first.
 */
#include "vitals/bloodpressure/diary/MyDiaryServices.h"

#include "base/MissingService.h"

namespace vantaline {

namespace mydiary {

std::shared_ptr<MyDiaryServices>& installed() {
  static std::shared_ptr<MyDiaryServices> services;
  return services;
}

}  // namespace mydiary

void MyDiaryServices::install(std::shared_ptr<MyDiaryServices> services) {
  mydiary::installed() = std::move(services);
}

std::shared_ptr<MyDiaryServices> MyDiaryServices::shared() {
  return requireService(mydiary::installed(), "MyDiaryServices");
}

}  // namespace vantaline
