// The texts the rewards and shop screens write points and money with: points as whole numbers
// grouped in thousands with "," (the "en-GB" decimal style, any "." turned into ","), money as a
// currency symbol immediately followed by the plain digits ("$5", "$1250").
#pragma once

#include <cstdint>
#include <string>

namespace vantaline {

// The points text; the empty text when the number cannot be formatted.
std::string rewardsPointsText(int64_t points);
// The symbol "en_US" writes for the currency code ("$" for USD, "€" for EUR); "$" for an empty
// code or one without a symbol of its own.
std::string rewardsCurrencySymbol(const std::string& currencyCode);
// The symbol of the code followed by the amount's plain digits.
std::string rewardsMoneyText(const std::string& currencyCode, int64_t amount);
// Points earned over their maximum as a row shows them: "5/20"; the earned points alone when the
// maximum is not known; "--" when the earned points are not known (an empty text or "--").
std::string rewardsPointsOverMaximumText(const std::string& earned, const std::string& maximum);
// The number a text starts with ("75%" → 75); 0 when it starts with none.
double rewardsLeadingNumber(const std::string& text);

}  // namespace vantaline
