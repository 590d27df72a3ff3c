/*
 * Fits an autoregressive model to a series. ARegression removes the mean into a working copy,
 * provides the buffers and picks the method; ARBurg builds the model order by order, while ARLS
 * sets up normal equations and leaves them to GSSolver. Both paths deliver coefficients with
 * prediction signs: the series 1, -1, 1, -1 with degree 1 gives -1 either way.
 */
#include "pulsor-ai/nsr-model/ARegression.h"

#include <cmath>
#include <utility>
#include <vector>

#include "pulsor-ai/utils/Log.h"
#include "pulsor-ai/utils/NumericHelpers.h"

namespace ritmova::zq {

bool ARegression(const double* series,
                 uint64_t count,
                 int degree,
                 double* output,
                 ARMethod method) {
  const size_t p = degree > 0 ? static_cast<size_t>(degree) : 0;
  std::vector<double> w(count, 0.0), h(p + 1, 0.0), g(p + 2, 0.0), per(count + 1, 0.0),
      pef(count + 1, 0.0);
  std::vector<std::vector<double>> ar_rows(p + 1, std::vector<double>(p + 1, 0.0));
  std::vector<double*> ar(p + 1);
  for (size_t m = 0; m <= p; ++m)
    ar[m] = ar_rows[m].data();
  if (count > 0) {
    double sum = 0.0;
    for (uint64_t i = 0; i < count; ++i)
      sum += series[i];
    const double mean = sum / static_cast<double>(count);
    for (uint64_t i = 0; i < count; ++i)
      w[i] = series[i] - mean;
  }
  switch (method) {
    case AR_BURG:
      ARBurg(w.data(), count, degree, ar.data(), per.data(), pef.data(), h.data(), g.data());
      // Row p holds the full-order model as an error filter, so its signs are flipped to turn it
      // into a predictor.
      for (int j = 1; j <= degree; ++j)
        output[j - 1] = -ar[p][j];
      break;
    case AR_LEAST_SQUARES:
      ARLS(w.data(), count, degree, output);
      break;
    default:
      // An unsupported method leaves output untouched.
      if (global_log_level <= FATAL)
        Log(FATAL).stream() << "Autoregression unsupported method: " << static_cast<int>(method);
      break;
  }
  return true;
}

bool ARBurg(const double* w,
            uint64_t count,
            int degree,
            double** ar,
            double* per,
            double* pef,
            double* h,
            double* g) {
  for (uint64_t i = 1; i <= count; ++i)
    per[i] = pef[i] = 0.0;
  if (degree <= 0)
    return true;
  const int64_t n = static_cast<int64_t>(count);
  for (int m = 1; m <= degree; ++m) {
    double sn = 0.0;
    double sd = 0.0;
    for (int64_t j = 0; j <= n - m - 1; ++j) {
      // per and pef hold just the corrections to the samples, so adding w gives the full forward
      // error t1 and backward error t2 of the previous order.
      const double t1 = w[j + m] + pef[j + 1];
      const double t2 = w[j] + per[j + 1];
      sn -= 2.0 * t1 * t2;
      sd += t1 * t1 + t2 * t2;
    }
    // For the mean-free series 1, -1, 1, -1 at m = 1, sn and sd are both 6 and k = 1. In exact
    // arithmetic k stays within -1 to 1.
    const double k = sn / sd;
    g[m + 1] = k;
    int64_t updates = n - 1;
    if (m > 1) {
      // The new coefficients go through h because entry j needs the old entry m - j as well;
      // writing into g directly would mix orders.
      for (int j = 1; j <= m - 1; ++j)
        h[j + 1] = g[j + 1] + k * g[m - j + 1];
      for (int j = 1; j <= m - 1; ++j)
        g[j + 1] = h[j + 1];
      updates = n - m - 1;
    }
    for (int64_t j = 1; j <= updates; ++j) {
      // per[j] must be updated before pef[j], and j must ascend, so that the values read at j and
      // j + 1 still belong to the previous order.
      per[j] += k * pef[j] + k * w[j + m - 1];
      pef[j] = pef[j + 1] + k * per[j + 1] + k * w[j];
    }
    for (int j = 1; j <= m; ++j)
      ar[m][j] = g[j + 1];
  }
  return true;
}

bool ARLS(const double* w, uint64_t count, int degree, double* output) {
  const int p = degree;
  std::vector<std::vector<double>> rows(static_cast<size_t>(p), std::vector<double>(p, 0.0));
  std::vector<double*> matrix(static_cast<size_t>(p));
  for (int i = 0; i < p; ++i)
    matrix[i] = rows[i].data();
  for (int j = 0; j < p; ++j)
    output[j] = 0.0;
  const int64_t n = static_cast<int64_t>(count);
  // Each i predicts w[i + 1] from the p values ending at w[i]. With n = 5 and p = 2, i runs from 1
  // to 3, giving n - p = 3 equations. The upper triangle is summed alone and mirrored below.
  for (int64_t i = p - 1; i <= n - 2; ++i) {
    for (int j = 0; j < p; ++j) {
      output[j] += w[i + 1] * w[i - j];
      for (int k = j; k < p; ++k)
        matrix[j][k] += w[i - j] * w[i - k];
    }
  }
  // Scaling both sides by the same d leaves the solution unchanged.
  const double d = static_cast<double>(n - p);
  for (int i = 0; i < p; ++i) {
    output[i] /= d;
    matrix[i][i] /= d;
    for (int j = i + 1; j < p; ++j) {
      matrix[i][j] /= d;
      matrix[j][i] = matrix[i][j];
    }
  }
  if (p > 0)
    GSSolver(matrix.data(), output, p);
  return true;
}

bool GSSolver(double** matrix, double* rhs, int n) {
  for (int i = 0; i < n - 1; ++i) {
    int pivot = i;
    for (int r = i + 1; r < n; ++r) {
      if (std::fabs(matrix[r][i]) > std::fabs(matrix[pivot][i]))
        pivot = r;
    }
    if (pivot != i) {
      // Swaps row pointers, not contents, so the caller's pointer array may come back reordered.
      std::swap(matrix[pivot], matrix[i]);
      std::swap(rhs[pivot], rhs[i]);
    }
    if (floatsEqual(std::fabs(matrix[i][i]), 0.0) && global_log_level <= FATAL)
      Log(FATAL).stream() << "Singular matrix - fatal!";
    for (int j = i + 1; j < n; ++j) {
      // For 2x + y = 5 and x + 3y = 10, q = -0.5 turns the second row into 2.5y = 7.5.
      const double q = -matrix[j][i] / matrix[i][i];
      matrix[j][i] = 0.0;
      for (int k = i + 1; k < n; ++k)
        matrix[j][k] += q * matrix[i][k];
      rhs[j] += q * rhs[i];
    }
  }
  if (n <= 0)
    return true;
  // Back substitution runs from the last row up, since each row needs the unknowns after it: y = 3
  // first, then x = (5 - 3) / 2 = 1.
  rhs[n - 1] /= matrix[n - 1][n - 1];
  for (int i = n - 2; i >= 0; --i) {
    for (int j = n - 1; j >= i + 1; --j)
      rhs[i] -= matrix[i][j] * rhs[j];
    rhs[i] /= matrix[i][i];
  }
  return true;
}

}  // namespace ritmova::zq
