// The two decision stages of processAF, after each AF rhythm detector has run.
//
// firstDecisionStage copies the first detector's explanation into the result's explanation,
// applies the low P-wave rule (mean interval below 2 s and a P-wave probability below 0.25) and
// the high P-wave rule (amplitude above 0.03 mV and probability above 0.7), and answers the
// P-wave onset the debug record reports: the QRS onset when the record is judged AF, otherwise the
// earlier of the QRS and P-wave onsets. secondDecisionStage copies the second detector's
// explanation, applies the AFib P-wave rules and the rapid-rate rule (RR variability above 0.02
// above 118 beats per minute), marks too few AF intervals, and writes the verdict, the reasons and
// the statement; any data quality other than normal gives "No AF (processAF)" with the quality's
// single reason. The probability limits are scaled by pwaveProbScale.
#pragma once

namespace pulsor_ai {
class AFResult;
class DetectAFResult;
class Explanation;
}  // namespace pulsor_ai

namespace ritmova::zq {

// m: the mean good interval (s); p and amplitude: the P wave on the mean beat; sl: the QRS onset;
// spmin: the earlier of the QRS onset and the P-wave onset.
int firstDecisionStage(const pulsor_ai::DetectAFResult& detected,
                       float m,
                       float p,
                       float amplitude,
                       int sl,
                       int spmin,
                       float pwaveProbScale,
                       pulsor_ai::Explanation* explanation);

// p2 and amplitude2: the P wave on the median beat.
void secondDecisionStage(const pulsor_ai::DetectAFResult& detected,
                         float m,
                         float p2,
                         float amplitude2,
                         float pwaveProbScale,
                         pulsor_ai::AFResult* result);

}  // namespace ritmova::zq
