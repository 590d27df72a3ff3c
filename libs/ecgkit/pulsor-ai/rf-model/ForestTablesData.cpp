// Places the forests' table blobs into the library's read-only data. The included digests change
// with the blobs' contents, so a cached object is never reused for other tables.
#include "ForestTablesDigest.h"
#include "pulsor-ai/rf-model/ForestTables.h"

#define ECG_FOREST_EMBED(symbol, file)                                                            \
  asm(".pushsection .rodata\n.balign 16\n.globl " #symbol "\n.hidden " #symbol "\n.type " #symbol \
      ",@object\n" #symbol ":\n.incbin \"" ECG_FOREST_TABLE_DIR "/" file "\"\n.popsection\n")

ECG_FOREST_EMBED(vantaline_ecg_noise_forest, "noise_default.tables");
ECG_FOREST_EMBED(vantaline_ecg_nsr_forest, "nsr_default.tables");
ECG_FOREST_EMBED(vantaline_ecg_nsr_simulated_forest, "nsr_saf_unclassified_simulated_v1.tables");

extern "C" {
__attribute__((visibility("hidden"))) extern const unsigned char vantaline_ecg_noise_forest[];
__attribute__((visibility("hidden"))) extern const unsigned char vantaline_ecg_nsr_forest[];
__attribute__((
    visibility("hidden"))) extern const unsigned char vantaline_ecg_nsr_simulated_forest[];
}

namespace ritmova::zq::forest_tables {

static_assert(ECG_FOREST_DIGEST_NOISE_DEFAULT != 0 && ECG_FOREST_DIGEST_NSR_DEFAULT != 0 &&
              ECG_FOREST_DIGEST_NSR_SAF_UNCLASSIFIED_SIMULATED_V1 != 0);

const unsigned char* noiseForest() {
  return vantaline_ecg_noise_forest;
}
const unsigned char* nsrForest() {
  return vantaline_ecg_nsr_forest;
}
const unsigned char* nsrSimulatedForest() {
  return vantaline_ecg_nsr_simulated_forest;
}

}  // namespace ritmova::zq::forest_tables
