/*
 * Each input passes through two histories in series: the input history feeds the baseline mean,
 * and the centre sample less that mean goes into the baseline history, over which the kernels run.
 * Beats come in from the side. detectedQRS adds weights to a third buffer that moves in step with
 * the inputs, and later processSample calls read them, so a beat must be marked before its samples
 * drift into the baseline window to be left out of the mean from the start.
 */
#include "pulsor-ai/filters/EnhancedVisualFilter.h"

#include <cmath>

namespace ritmova::zq {

namespace enhanced_visual_filter_detail {

constexpr double kNegligible = 2.220446049250313e-16;
// At 600 Hz a mark weighs exp(-i * i / 800) at distance i, which is 0.135 at 40 and 0.122 at 41,
// so a single beat takes 81 samples out of the mean.
constexpr double kExcludedWeight = 0.13;

// The kernel's weighted sum centred offset steps back in history, divided by divisor;
// coefficient 0 goes with the newest sample of the window.
double applyFIRFilterAtOffset(const double* coefficients,
                              int filterLength,
                              double divisor,
                              CyclicBuffer<double>* history,
                              int offset) {
  ZQ_CHECK(filterLength % 2 != 0);
  const int half = filterLength / 2;
  double sum = 0.0;
  // With offset 20 and 29 coefficients this reads 6 to 34 steps back, so offset must be at least
  // half and the history must hold offset + half + 1 values.
  for (int j = 0; j < filterLength; ++j)
    sum += coefficients[j] * history->getSample(offset - half + j);
  return sum / divisor;
}

}  // namespace enhanced_visual_filter_detail

EnhancedVisualFilter::EnhancedVisualFilter(const FilterConfig& config)
    : config(config),
      input_history(config.BASELINE_HW + config.BASELINE_LEN + 1),
      baseline_history(config.SMOOTH_BUFFER_LEN + 1),
      qrs_weights(config.BASELINE_HW + config.BASELINE_LEN + 1) {}

// 400 + 400 + 20 = 820 samples at 600 Hz.
int EnhancedVisualFilter::getDelay() const {
  return config.BASELINE_HW + config.BASELINE_LEN / 2 + config.SMOOTH_OFFSET;
}

std::pair<double, double> EnhancedVisualFilter::processSample(double sample, bool reset) {
  using namespace enhanced_visual_filter_detail;
  const FilterConfig& c = config;
  if (reset) {
    input_history.clear();
    baseline_history.clear();
    qrs_weights.clear();
    starting = true;
    previous_mean = 0.0;
  }
  input_history.appendSample(sample);
  qrs_weights.appendSample(0.0);

  double smoothed = 0.0;
  if (input_history.size() > c.BASELINE_HW + c.BASELINE_LEN) {
    // The window BASELINE_HW ... BASELINE_HW + BASELINE_LEN - 1 back, newest first. Both
    // histories are appended and cleared together, so their slots coincide.
    double sum = 0.0;
    int excluded = 0;
    const double* inputs = input_history.data();
    const double* weights = qrs_weights.data();
    const int capacity = input_history.maxSize();
    input_history.slot(c.BASELINE_HW + c.BASELINE_LEN - 1);  // checks that the far end is held
    int slot = input_history.slot(c.BASELINE_HW);
    for (int i = 0; i < c.BASELINE_LEN; ++i) {
      if (weights[slot] < kExcludedWeight)
        sum += inputs[slot];
      else
        ++excluded;
      slot = slot == 0 ? capacity - 1 : slot - 1;
    }
    // A window left out entirely (beats marked closer than twice their reach all through it)
    // keeps the previous mean rather than dividing by zero.
    const double mean =
        excluded < c.BASELINE_LEN ? sum / (c.BASELINE_LEN - excluded) : previous_mean;
    previous_mean = mean;

    const double centre = input_history.getSample(c.BASELINE_HW + c.BASELINE_CENTER - 1);
    double value;
    // While the centre is still a leading zero, real samples may already fill the newer part of
    // the window; subtracting their mean would put a false offset into the output. The first
    // non-zero centre ends this until the next reset.
    if (starting && std::fabs(centre) < kNegligible) {
      value = centre;
    } else {
      starting = false;
      value = centre - mean;
    }
    baseline_history.appendSample(value);

    // At 600 Hz the kernels wait for 41 values but the baseline-removed answer needs only 21, so
    // for 20 calls a real first value comes with a smoothed 0.0.
    if (baseline_history.size() >= c.SMOOTH_BUFFER_LEN) {
      const double d = applyFIRFilterAtOffset(c.SMOOTH_COEFFS, c.SMOOTH_LEN, c.SMOOTH_NORM,
                                              &baseline_history, c.SMOOTH_OFFSET);
      const double e = applyFIRFilterAtOffset(c.MA_COEFFS, c.MA_LEN, c.MA_NORM, &baseline_history,
                                              c.SMOOTH_OFFSET);
      smoothed = (d + e) * 0.5;
      const double f = qrs_weights.getSample(c.BASELINE_HW + c.BASELINE_CENTER + c.SMOOTH_OFFSET);
      if (std::fabs(f) > kNegligible) {
        const double g = applyFIRFilterAtOffset(c.PEAK_COEFFS, c.PEAK_LEN, c.PEAK_NORM,
                                                &baseline_history, c.SMOOTH_OFFSET);
        // On the beat itself a single mark gives f = 1, hence the quartic result alone; 40 samples
        // away at 600 Hz f is 0.135.
        smoothed = smoothed * (1.0 - f) + f * g;
      }
    }
  }
  const double first = baseline_history.size() > c.SMOOTH_OFFSET
                           ? baseline_history.getSample(c.SMOOTH_OFFSET)
                           : kVisualFilterNotReady;
  return {first, smoothed};
}

void EnhancedVisualFilter::detectedQRS(int sampleIndex) {
  const int h = config.QRS_MARK_HW;
  // The whole mark must fit: with 60 samples to each side and a full history of 1201 at 600 Hz,
  // indices 60 to 1140 are accepted.
  if (sampleIndex < h || sampleIndex + h >= qrs_weights.size() || h < 0)
    return;
  // Weights add up where marks overlap, so a sample between two close beats can reach the
  // exclusion limit though neither mark does so alone.
  for (int i = -h; i <= h; ++i)
    qrs_weights.getSample(sampleIndex + i) +=
        std::exp(-static_cast<double>(i * i) / config.QRS_MARK_DENOM);
}

}  // namespace ritmova::zq
