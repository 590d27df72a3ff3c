// The ECG option editor on the harness, for a stored recording, with the bundle's options and
// with 120 more options of the kind (ms per step): opening the editor to its first laid-out frame
// (lists loaded, available list derived, section heights), and one chip tapped into the recorded
// list and back (each tap derives the lists, reloads and lays out both lists and compares them
// with the stored recording).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "data/DataManager.h"
#include "data/EKGRecord.h"
#include "ecg/symptoms/EKGSymptomsAndOtherOptionsViewController.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppRecords.h"
#include "shell/CompositionRoot.h"

namespace ecg_symptom_options_bench {

namespace {

using vantaline::EKGSymptomsAndOtherOptionsViewController;

constexpr const char* kUuid = "bench-recording";

platform::ui::AppHarness& harness() {
  static auto* made = [] {
    auto* h = new platform::ui::AppHarness("phone");
    const auto folder = platform::files::makeTemporaryDirectory("ecg-options-bench");
    platform::Sandbox::setRoot(folder);
    platform::db::Configuration configuration;
    configuration.fileURL = folder / "options.db";
    configuration.encryptionKey = platform::Data::fromString(std::string(64, 'e'));
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
    vantaline::registerApplicationClassesAndRecords();
    auto database = *platform::db::Database::open();
    vantaline::EKGRecord record;
    record.setUuid(kUuid);
    auto written = database->write([&] { database->add(record); });
    if (!written)
      throw std::runtime_error(written.error().description());
    return h;
  }();
  return *made;
}

std::shared_ptr<EKGSymptomsAndOtherOptionsViewController> openEditor(int extraOptions) {
  auto editor = platform::ui::Storyboard::named("EKGRecording")
                    ->instantiate<EKGSymptomsAndOtherOptionsViewController>(
                        "EKGSymptomsAndOtherOptionsViewController");
  for (int i = 0; i < extraOptions; ++i) {
    char title[32];
    std::snprintf(title, sizeof title, "Option %03d", (i * 37) % extraOptions);
    editor->viewModel->predefinedOptions.push_back(
        std::make_shared<vantaline::EKGSymptomsAndOtherOptionInfo>(
            "Symptoms", "bench_" + std::to_string(i), title, false));
  }
  editor->viewModel->ekgUUID = kUuid;
  harness().show(vantaline::BaseNavigationController::make(editor));
  harness().settle();
  return editor;
}

void BM_OpenEditor(benchmark::State& state) {
  harness();
  for (auto _ : state) {
    auto editor = openEditor(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(editor->recordedViewHeightConstraint.get());
  }
}
BENCHMARK(BM_OpenEditor)
    ->Name("EcgSymptomOptionsBench/BM_OpenEditor")
    ->Arg(0)
    ->Arg(120)
    ->Unit(benchmark::kMillisecond);

void BM_ChipTapRoundTrip(benchmark::State& state) {
  harness();
  auto editor = openEditor(static_cast<int>(state.range(0)));
  const platform::ui::IndexPath first(0, 0);
  for (auto _ : state) {
    editor->availableOptionsCollectionView->userSelectItem(first);
    harness().settle();
    editor->recordedOptionsCollectionView->userSelectItem(first);
    harness().settle();
  }
}
BENCHMARK(BM_ChipTapRoundTrip)
    ->Name("EcgSymptomOptionsBench/BM_ChipTapRoundTrip")
    ->Arg(0)
    ->Arg(120)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace ecg_symptom_options_bench
