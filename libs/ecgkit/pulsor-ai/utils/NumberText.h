// The texts with which the analysis library writes numbers into its explanations: whole numbers
// as "%d" writes them, and fixed-point numbers with a given count of decimals (a full stop, no
// exponent, no grouping, no padding; a float is printed from its own value).
#pragma once

#include <string>

namespace ritmova::zq {

std::string itos(int value);
std::string ftos(float value, int decimals);
std::string ftos(double value, int decimals);

}  // namespace ritmova::zq
