// The medicine search on a list of 50,000 medicines: one keystroke's filter with texts of 1, 3
// and 8 letters and the bold titles of a screenful (12 rows) of its results; and a 12-megapixel
// picture encoded as the add screen sends it (JPEG at 0.5, Base64). Milliseconds per call; a
// keystroke aims at 16 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "medication/add/SearchMedicationViewModel.h"
#include "platform/foundation/Base64.h"
#include "platform/graphics/Image.h"

namespace medicine_search_bench {

namespace {

const platform::Array& medicines() {
  static const platform::Array list = [] {
    static const char* stems[] = {"Aspirin",     "Amlodipine", "Atorvastatin", "Bisoprolol",
                                  "Candesartan", "Lisinopril", "Losartan",     "Metformin",
                                  "Ramipril",    "Simvastatin"};
    platform::Array made;
    for (int i = 0; i < 50'000; ++i)
      made.push_back(platform::Value(platform::Dictionary{
          {"medicineID", platform::Value("MED_" + std::to_string(i))},
          {"medicineName",
           platform::Value(std::string(stems[i % 10]) + " " + std::to_string(i % 500) + " mg")}}));
    return made;
  }();
  return list;
}

void BM_Keystroke(benchmark::State& state) {
  static const char* texts[] = {"a", "asp", "aspirin "};
  const std::string text = texts[state.range(0)];
  vantaline::SearchMedicationViewModel model;
  for (auto _ : state) {
    model.searchString = text;
    model.medicationList = vantaline::SearchMedicationViewModel::filterMedicines(medicines(), text);
    for (int row = 0; row < 12 && row < static_cast<int>(model.medicationList.size()); ++row)
      benchmark::DoNotOptimize(model.attributedTitle({0, row}));
  }
  state.SetLabel(text);
}
BENCHMARK(BM_Keystroke)
    ->Name("MedicineSearchBench/BM_Keystroke")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

void BM_EncodePicture(benchmark::State& state) {
  const platform::graphics::Image picture(4000, 3000);
  for (auto _ : state) {
    auto data = picture.jpegData(0.5);
    if (data)
      benchmark::DoNotOptimize(platform::Base64::encode(*data));
  }
}
BENCHMARK(BM_EncodePicture)
    ->Name("MedicineSearchBench/BM_EncodePicture")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace medicine_search_bench
