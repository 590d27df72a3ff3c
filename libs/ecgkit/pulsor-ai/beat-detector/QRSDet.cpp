/*
 * Turns a stream of samples into beat reports using state carried from call to call, so samples
 * must arrive in order, one per call. detect runs the sample through the QRSFilter chain, peak
 * picks maxima from the output, and a hold-off keeps the largest of a cluster. BLSCheck then
 * examines the raw differences around that peak, and the limit from thresh helps sort it into beat
 * or noise. Both outcomes update the means behind the next limit.
 */
#include "pulsor-ai/beat-detector/QRSDet.h"

#include <cstdlib>

namespace ritmova {

namespace qrsdet {

// The limit lies 35 % of the way from noise to QRS level: qrsMean 1000 and noiseMean 0 give 2 +
// 349 = 351.
int thresh(int qrsMean, int noiseMean) {
  const int n = noiseMean < 2 ? 2 : noiseMean;
  return n + static_cast<int>((qrsMean - n) * 0.35);
}

// detect passes the slot it will overwrite next, which is the oldest entry. The scan therefore
// covers differences 139 down to 74 samples old, a span that contains the positions 110 and 113
// samples back that detect reports.
int BLSCheck(const int* history, int startIndex, int* maxDerivative) {
  int max = 0, min = 0, maxPosition = 0, minPosition = 0;
  int index = startIndex;
  for (int t = 0; t < 66; ++t) {
    const int x = history[index];
    if (x > max) {
      maxPosition = t;
      max = x;
    } else if (x < min) {
      minPosition = t;
      min = x;
    }
    if (++index == QRSDet::kDerivativeHistoryLength)
      index = 0;
  }
  *maxDerivative = max;
  min = -min;
  // Each swing must exceed an eighth of the other: with max 80, the negative swing must reach 11.
  // A flat stretch gives 0 > 0 and returns 1, as does a one-sided step.
  if (min > (max >> 3) && max > (min >> 3) && std::abs(maxPosition - minPosition) < 45)
    return 0;
  return 1;
}

// count must not be 0. The 64-bit sum keeps large values from overflowing.
int mean(const int* values, int count) {
  int64_t sum = 0;
  for (int i = 0; i < count; ++i)
    sum += values[i];
  return static_cast<int>(sum / count);
}

}  // namespace qrsdet

namespace qrsdet_detail {

// Puts value at the front of an array of 8, the oldest dropping out.
void pushFront(int* values, int value) {
  // Runs from the back so that no value is overwritten before it has been moved.
  for (int i = 7; i > 0; --i)
    values[i] = values[i - 1];
  values[0] = value;
}

}  // namespace qrsdet_detail

int QRSFilter::lpfilt(int datum, int init) {
  if (init) {
    for (int& v : lowPassBuffer)
      v = 0;
    lowPassY1 = lowPassY2 = 0;
    lowPassIndex = 0;
  }
  // lowPassBuffer[lowPassIndex] holds x[n-16], the slot 8 further on x[n-8].
  const int half = (lowPassIndex + 8) % 16;
  // The recursion has a gain of 64 for constant input. y0 is stored undivided, so the truncation
  // in the return value never feeds back into later outputs.
  const int64_t y0 = 2 * lowPassY1 - lowPassY2 + datum -
                     2 * static_cast<int64_t>(lowPassBuffer[half]) + lowPassBuffer[lowPassIndex];
  lowPassY2 = lowPassY1;
  lowPassY1 = y0;
  lowPassBuffer[lowPassIndex] = datum;
  lowPassIndex = lowPassIndex + 1 == 16 ? 0 : lowPassIndex + 1;
  return static_cast<int>(y0 / 64);
}

int QRSFilter::hpfilt(int datum, int init) {
  if (init) {
    for (int& v : highPassBuffer)
      v = 0;
    highPassSum = 0;
    highPassIndex = 0;
  }
  highPassSum += datum - static_cast<int64_t>(highPassBuffer[highPassIndex]);
  highPassBuffer[highPassIndex] = datum;
  // The slot 19 back from the newest holds x[n-19].
  const int half = (highPassIndex + 38 - 19) % 38;
  highPassIndex = highPassIndex + 1 == 38 ? 0 : highPassIndex + 1;
  // Delayed sample minus the mean of the last 38: a constant input gives 0 once the buffer is
  // full. half must be taken before the index advances.
  return static_cast<int>(highPassBuffer[half] - highPassSum / 38);
}

int QRSFilter::deriv1(int datum, int init) {
  if (init) {
    for (int& v : deriv1Buffer)
      v = 0;
    deriv1Index = 0;
    return 0;
  }
  const int y = datum - deriv1Buffer[deriv1Index];
  deriv1Buffer[deriv1Index] = datum;
  deriv1Index = deriv1Index + 1 == 3 ? 0 : deriv1Index + 1;
  return y;
}

int QRSFilter::deriv2(int datum, int init) {
  if (init) {
    for (int& v : deriv2Buffer)
      v = 0;
    deriv2Index = 0;
    return 0;
  }
  const int y = datum - deriv2Buffer[deriv2Index];
  deriv2Buffer[deriv2Index] = datum;
  deriv2Index = deriv2Index + 1 == 3 ? 0 : deriv2Index + 1;
  return y;
}

int QRSFilter::mvwint(int datum, int init) {
  if (init) {
    for (int& v : integratorBuffer)
      v = 0;
    integratorSum = 0;
    integratorIndex = 0;
  }
  integratorSum += datum - static_cast<int64_t>(integratorBuffer[integratorIndex]);
  integratorBuffer[integratorIndex] = datum;
  integratorIndex = integratorIndex + 1 == 24 ? 0 : integratorIndex + 1;
  // 768024 is 24 * 32001, so a sum of 768023 still divides to 32000 and the output saturates there
  // without a jump.
  if (integratorSum < 768024)
    return static_cast<int>(integratorSum / 24);
  return 32000;
}

// Clears deriv1 too, although the chain uses only deriv2; detect feeds deriv1 separately with the
// raw sample.
int QRSFilter::filter(int datum, int init) {
  if (init) {
    hpfilt(0, 1);
    lpfilt(0, 1);
    mvwint(0, 1);
    deriv1(0, 1);
    deriv2(0, 1);
  }
  int f = lpfilt(datum, 0);
  f = hpfilt(f, 0);
  f = deriv2(f, 0);
  f = std::abs(f);
  return mvwint(f, 0);
}

QRSDet::QRSDet() : derivHistory(new int[kDerivativeHistoryLength]()) {
  init();
}

void QRSDet::init() {
  for (int i = 0; i < 8; ++i) {
    noisePeaks[i] = 0;
    rrIntervals[i] = 300;
  }
  sinceQrs = 0;
  searchBackPeak = 0;
  learnedSeconds = 0;
  derivIndex = 0;
  maxDerivative = 0;
  lastMaxDerivative = 0;
  secondCounter = 0;
  secondMax = 0;
  holdCount = 0;
  // Passing 0 also sets lastFiltered to 0, so the next rise is measured from there.
  peak(0, 1);
  for (int i = 0; i < kDerivativeHistoryLength; ++i)
    derivHistory[i] = 0;
  searchBackLimit = 450;
  filter.filter(0, 1);
}

int QRSDet::peak(int filtered, int init) {
  if (init)
    peakMax = timeSinceMax = 0;
  else if (timeSinceMax > 0)
    ++timeSinceMax;
  int reported = 0;
  // A maximum is reported once the signal falls below half of it (100 is reported at 49) or 29
  // samples after it was reached. The second case sets peakDelay to 3, which detect adds to its
  // offsets.
  if (filtered > lastFiltered && filtered > peakMax) {
    peakMax = filtered;
    if (filtered >= 3)
      timeSinceMax = 1;
  } else if (filtered < (peakMax >> 1)) {
    reported = peakMax;
    peakMax = timeSinceMax = 0;
    peakDelay = 0;
  } else if (timeSinceMax >= 30) {
    reported = peakMax;
    peakMax = timeSinceMax = 0;
    peakDelay = 3;
  }
  lastFiltered = filtered;
  return reported;
}

int QRSDet::detect(int sample, int init) {
  using qrsdet::thresh;
  using qrsdet_detail::pushFront;
  if (init)
    this->init();

  const int filtered = filter.filter(sample, 0);
  int a = peak(filtered, 0);
  if (a < 3)
    a = 0;

  // Hold-off: only one QRS within 59 samples, the largest peak among close ones.
  int p = 0;
  // A larger peak restarts the wait, while a smaller one is dropped and the countdown goes on. p
  // therefore appears 59 samples after the largest peak of the cluster.
  if (a > 0 && holdCount == 0) {
    heldPeak = a;
    holdCount = 59;
  } else if (a > 0 && a > heldPeak) {
    heldPeak = a;
    holdCount = 59;
  } else if (holdCount > 0) {
    if (--holdCount == 0)
      p = heldPeak;
  }

  derivHistory[derivIndex] = filter.deriv1(sample, 0);
  if (++derivIndex == kDerivativeHistoryLength)
    derivIndex = 0;

  int result = 0;
  if (learnedSeconds < 2) {
    sinceQrs = p > 0 ? 24 : sinceQrs + 1;
    // The block closes before p is compared, so a peak on sample 300 counts toward the next block.
    if (++secondCounter == 300) {
      secondCounter = 0;
      qrsPeaks[learnedSeconds] = secondMax;
      secondMax = 0;
      ++learnedSeconds;
      if (learnedSeconds == 2) {
        const int m0 = qrsPeaks[0], m1 = qrsPeaks[1];
        for (int i = 0; i < 8; i += 2) {
          qrsPeaks[i] = m0;
          qrsPeaks[i + 1] = m1;
        }
        qrsMean = (m0 + m1) / 2;
        noiseMean = 0;
        rrMean = 300;
        searchBackLimit = 495;
        detectionThreshold = thresh(qrsMean, 0);
        learnedSeconds = 8;
      }
    }
    if (p > secondMax)
      secondMax = p;
  } else {
    ++sinceQrs;
    if (p > 0 && qrsdet::BLSCheck(derivHistory.get(), derivIndex, &maxDerivative) == 0) {
      const int w = 24 + peakDelay;
      // A T wave must be both early and less than half as steep as the last beat. It is then filed
      // as noise and not kept for search-back.
      const bool tWave = maxDerivative < lastMaxDerivative / 2 && sinceQrs - w <= 107;
      if (!tWave && p > detectionThreshold) {
        pushFront(qrsPeaks, p);
        qrsMean = qrsdet::mean(qrsPeaks, 8);
        detectionThreshold = thresh(qrsMean, noiseMean);
        pushFront(rrIntervals, sinceQrs - w);
        rrMean = qrsdet::mean(rrIntervals, 8);
        // sinceQrs restarts at w, not 0, because the beat lies that far back on this scale. With
        // sinceQrs 324 and w 24 the interval is 300.
        sinceQrs = w;
        searchBackPeak = 0;
        // One and a half mean intervals plus 24: a mean of 300 gives 474.
        searchBackLimit = rrMean + (rrMean >> 1) + 24;
        lastMaxDerivative = maxDerivative;
        maxDerivative = 0;
        resetSeconds = secondCounter = secondMax = 0;
        result = 110 + peakDelay;
      } else {
        pushFront(noisePeaks, p);
        noiseMean = qrsdet::mean(noisePeaks, 8);
        detectionThreshold = thresh(qrsMean, noiseMean);
        // Keeps the largest rejected peak far enough from the last beat as the search-back
        // candidate.
        if (!tWave && p > searchBackPeak && sinceQrs >= 132) {
          searchBackPeak = p;
          searchBackLocation = sinceQrs - w;
        }
      }
    }

    // Search back for a beat missed since the last one.
    if (sinceQrs > searchBackLimit && searchBackPeak > (detectionThreshold >> 1)) {
      pushFront(qrsPeaks, searchBackPeak);
      qrsMean = qrsdet::mean(qrsPeaks, 8);
      detectionThreshold = thresh(qrsMean, noiseMean);
      pushFront(rrIntervals, searchBackLocation);
      rrMean = qrsdet::mean(rrIntervals, 8);
      sinceQrs -= searchBackLocation;
      // Same scale as a direct hit, where sinceQrs is 24 + peakDelay and adding 86 gives 110 +
      // peakDelay. With sinceQrs 500 and location 300, 200 remain and 286 is returned.
      result = sinceQrs + 86;
      searchBackPeak = 0;
      searchBackLimit = rrMean + (rrMean >> 1) + 24;
      lastMaxDerivative = maxDerivative;
      maxDerivative = 0;
      // Each beat restarts the count of silent blocks.
      resetSeconds = secondCounter = secondMax = 0;
    }
  }

  // Learning again in the background: eight blocks of 300 samples without a beat replace the
  // thresholds with what those blocks saw.
  if (learnedSeconds == 8) {
    if (++secondCounter == 300) {
      secondCounter = 0;
      resetPeaks[resetSeconds] = secondMax;
      secondMax = 0;
      if (++resetSeconds == 8) {
        for (int i = 0; i < 8; ++i) {
          qrsPeaks[i] = resetPeaks[i];
          noisePeaks[i] = 0;
        }
        qrsMean = qrsdet::mean(resetPeaks, 8);
        noiseMean = 0;
        rrMean = 300;
        searchBackLimit = 495;
        detectionThreshold = thresh(qrsMean, 0);
        resetSeconds = secondCounter = secondMax = 0;
      }
    }
    if (p > secondMax)
      secondMax = p;
  }
  return result;
}

}  // namespace ritmova
