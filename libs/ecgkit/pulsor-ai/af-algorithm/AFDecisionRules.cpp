/*
 * Turns the output of two rhythm detectors and the P-wave measurements into the final AF verdict
 * and the reasons for it. Each stage starts from the detector's own verdict, counted when its data
 * was good, then applies rules in a fixed order in which a later rule can override an earlier one.
 * The first stage yields reasons and an onset but no verdict; the second writes verdict and
 * statement into the result. Reasons are appended to whatever the explanation already holds, and
 * clearing them drops entries from earlier steps too.
 */
#include "pulsor-ai/af-algorithm/AFDecisionRules.h"

#include <string>

#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/utils/NumberText.h"

namespace ritmova::zq {

namespace af_decision_detail {

void appendReason(pulsor_ai::Explanation* explanation, const std::string& text) {
  explanation->add_reasons()->set_statement(text);
}

// A full copy of the detector's node, or an empty node when it left none.
void appendCopy(pulsor_ai::Explanation* explanation, const pulsor_ai::DetectAFResult& detected) {
  pulsor_ai::Explanation* slot = explanation->add_reasons();
  if (detected.has_explanation())
    slot->CopyFrom(detected.explanation());
}

// A code without its own case, the normal one included, gives an empty text; the caller asks just
// for codes other than normal.
const char* qualityReason(pulsor_ai::AFResult::AFDataQuality quality) {
  switch (quality) {
    case pulsor_ai::AFResult::AF_QUALITY_FEW_CORR_QRS:
      return "Too few correlated QRS complexes";
    case pulsor_ai::AFResult::AF_QUALITY_FEW_CORR_INTERVALS:
      return "Too few correlated beat intervals";
    case pulsor_ai::AFResult::AF_QUALITY_FEW_CORR_BEATS:
      return "Too few correlated beats";
    case pulsor_ai::AFResult::AF_QUALITY_FEW_AF_INTERVALS:
      return "Too few intervals for AF detection";
    default:
      return "";
  }
}

}  // namespace af_decision_detail

int firstDecisionStage(const pulsor_ai::DetectAFResult& detected,
                       float m,
                       float p,
                       float amplitude,
                       int sl,
                       int spmin,
                       float pwaveProbScale,
                       pulsor_ai::Explanation* explanation) {
  using namespace af_decision_detail;
  appendCopy(explanation, detected);
  bool judgedAF = detected.good_data() && detected.af_detected();
  const double lowLimit = 0.25 * static_cast<double>(pwaveProbScale);
  const double highLimit = 0.7 * static_cast<double>(pwaveProbScale);

  // A negative or NaN probability fails this test, so the detector's verdict then stands.
  if (m < 2.0f && p >= 0.0f && static_cast<double>(p) < lowLimit) {
    appendReason(explanation,
                 "P Wave probability low (" + ftos(p, 6) + " < " + ftos(lowLimit, 6) + ")");
    appendReason(explanation, "Good beats mean duration " + ftos(m, 1) + " < 2s");
    judgedAF = true;
  }
  // Overrides a detector verdict of AF: with scale 1, p = 0.8 and amplitude 0.05 return spmin
  // whatever the detector found.
  if (static_cast<double>(amplitude) > 0.03 && static_cast<double>(p) > highLimit) {
    // The list is emptied and rebuilt so that the detector's node again comes before the P-wave
    // reasons.
    explanation->clear_reasons();
    appendCopy(explanation, detected);
    appendReason(explanation, "P Wave amplitude " + ftos(amplitude, 6) + " > " + "0.03");
    appendReason(explanation,
                 "P Wave probability high (" + ftos(p, 6) + " > " + ftos(highLimit, 6) + ")");
    return spmin;
  }
  return judgedAF ? sl : spmin;
}

void secondDecisionStage(const pulsor_ai::DetectAFResult& detected,
                         float m,
                         float p2,
                         float amplitude2,
                         float pwaveProbScale,
                         pulsor_ai::AFResult* result) {
  using namespace af_decision_detail;
  pulsor_ai::Explanation* explanation = result->mutable_explanation();
  appendCopy(explanation, detected);
  bool judgedAF = detected.good_data() && detected.af_detected();
  const float v = detected.rr_variability_param();
  const double lowLimit = 0.25 * static_cast<double>(pwaveProbScale);
  const double highLimit = 0.7 * static_cast<double>(pwaveProbScale);

  // Unlike the first stage, this also asks for irregular intervals: p2 = 0.1 with v = 0.04 leaves
  // the detector's verdict alone, with v = 0.06 it sets AF.
  if (m < 2.0f && p2 >= 0.0f && static_cast<double>(p2) < lowLimit &&
      static_cast<double>(v) > 0.055) {
    explanation->clear_reasons();
    appendReason(explanation,
                 "AFib P Wave probability low (" + ftos(p2, 6) + " < " + ftos(lowLimit, 6) + ")");
    appendReason(explanation, "AFib R-R Variability high (" + ftos(v, 6) + " > 0.055)");
    judgedAF = true;
  }
  if (static_cast<double>(amplitude2) > 0.03 && static_cast<double>(p2) > highLimit) {
    explanation->clear_reasons();
    appendReason(explanation,
                 "AFib P Wave probability high (" + ftos(p2, 6) + " > " + ftos(highLimit, 6) + ")");
    appendReason(explanation, "AFib P Wave amplitude " + ftos(amplitude2, 6) + " > 0.03");
    judgedAF = false;
  }
  const float heartRate = 60.0f / m;
  // Must follow the P-wave rules, since it overrides a high P-wave probability. It clears nothing,
  // so their reasons stay listed before its own. For example, m = 0.5 gives 120 and passes, m =
  // 0.51 gives about 117.6 and does not.
  if (static_cast<double>(v) > 0.02 && heartRate > 118.0f) {
    appendReason(explanation, "AFib R-R variability high (" + ftos(v, 6) + " > 0.02)");
    appendReason(explanation, "HR " + ftos(heartRate, 1) + " > 118");
    appendReason(explanation, "RVR fix, ignoring p-wave probability");
    judgedAF = true;
  }
  // Replaces any quality code set before the call, and must come before the check below, which
  // reads it.
  if (!detected.good_data())
    result->set_quality(pulsor_ai::AFResult::AF_QUALITY_FEW_AF_INTERVALS);

  // Runs last so that poor data beats every rule above, the rapid-rate one included.
  if (result->quality() != pulsor_ai::AFResult::AF_QUALITY_NORMAL) {
    explanation->clear_reasons();
    appendReason(explanation, qualityReason(result->quality()));
    result->set_af_detected(false);
    explanation->set_statement("No AF (processAF)");
  } else {
    result->set_af_detected(judgedAF);
    explanation->set_statement(judgedAF ? "AF Detected (processAF)" : "No AF (processAF)");
  }
}

}  // namespace ritmova::zq
