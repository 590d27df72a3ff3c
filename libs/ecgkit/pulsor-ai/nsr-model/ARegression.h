// Autoregressive model fitting: coefficients c_1 … c_p such that every value of a series is
// predicted by c_1 × the previous value + … + c_p × the value p steps back, by Burg's recursion
// or by least squares on the normal equations (with its own Gaussian elimination). All routines
// answer true; problems are only logged at the FATAL level when the log level admits it.
// Preconditions: degree ≥ 1 and count > degree.
#pragma once

#include <cstdint>

namespace ritmova::zq {

enum ARMethod : int32_t { AR_BURG = 0, AR_LEAST_SQUARES = 1 };

// Removes the mean and writes c_1 … c_p to output[0 … p − 1].
bool ARegression(const double* series, uint64_t count, int degree, double* output, ARMethod method);
// Burg's recursion on a mean-free series; ar has degree + 1 rows (row m: the order-m model at
// indices 1 … m, prediction-error filter signs); per and pef hold count + 1 values, h degree + 1
// and g degree + 2; all 1-based.
bool ARBurg(const double* w,
            uint64_t count,
            int degree,
            double** ar,
            double* per,
            double* pef,
            double* h,
            double* g);
// Least squares on a mean-free series; output receives c_1 … c_p.
bool ARLS(const double* w, uint64_t count, int degree, double* output);
// Solves matrix × z = rhs in place (rhs receives z) by elimination with partial pivoting.
bool GSSolver(double** matrix, double* rhs, int n);

}  // namespace ritmova::zq
