// DerivedLeads: the six limb leads from leads I and II, in 16-bit arithmetic that wraps, divisions
// truncating toward zero: III = II - I, aVR = -(I + II) / 2 (sum and negation in 16 bits first),
// aVL = I - II / 2, aVF = II - I / 2. For one frame every derived lead is JKW_INT_NULL when I or
// II is; computeFromLeads applies the same arithmetic to whole signals.
#pragma once

#include <cstdint>

#include "recording/core/ECGEnums.h"
#include "recording/core/RecordingTypes.h"
#include "recording/core/Units.h"

namespace ritmova::zq {

inline int16_t computeLeadIII(int16_t i, int16_t ii) {
  return static_cast<int16_t>(ii - i);
}
inline int16_t computeAVR(int16_t i, int16_t ii) {
  const auto negated = static_cast<int16_t>(-static_cast<int16_t>(i + ii));
  return static_cast<int16_t>(negated / 2);
}
inline int16_t computeAVL(int16_t i, int16_t ii) {
  return static_cast<int16_t>(i - ii / 2);
}
inline int16_t computeAVF(int16_t i, int16_t ii) {
  return static_cast<int16_t>(ii - i / 2);
}

class DerivedLeads {
 public:
  explicit DerivedLeads(const ECGFrame& frame) : frame_(frame) {}

  bool leads_valid() const {
    return frame_.lead_i != JKW_INT_NULL && frame_.lead_ii != JKW_INT_NULL;
  }
  int16_t leadI() const { return frame_.lead_i; }
  int16_t leadII() const { return frame_.lead_ii; }
  int16_t leadIII() const { return leads_valid() ? computeLeadIII(I(), II()) : JKW_INT_NULL; }
  int16_t aVR() const { return leads_valid() ? computeAVR(I(), II()) : JKW_INT_NULL; }
  int16_t aVL() const { return leads_valid() ? computeAVL(I(), II()) : JKW_INT_NULL; }
  int16_t aVF() const { return leads_valid() ? computeAVF(I(), II()) : JKW_INT_NULL; }
  // Leads I to aVF; JKW_INT_NULL for any other lead.
  int16_t GetLead(ECGLead lead) const;

  // A signal as long as lead I holding the lead (1 to 6) computed sample by sample; empty for any
  // other lead. A lead II shorter than lead I counts as 0 beyond its end.
  template <typename Signal>
  static Signal computeFromLeads(const Signal& leadI, const Signal& leadII, ECGLead lead);

 private:
  int16_t I() const { return frame_.lead_i; }
  int16_t II() const { return frame_.lead_ii; }
  ECGFrame frame_;
};

inline int16_t DerivedLeads::GetLead(ECGLead lead) const {
  switch (lead) {
    case ECGLead::LeadI:
      return leadI();
    case ECGLead::LeadII:
      return leadII();
    case ECGLead::LeadIII:
      return leadIII();
    case ECGLead::LeadAVR:
      return aVR();
    case ECGLead::LeadAVL:
      return aVL();
    case ECGLead::LeadAVF:
      return aVF();
    default:
      return JKW_INT_NULL;
  }
}

template <typename Signal>
Signal DerivedLeads::computeFromLeads(const Signal& leadI, const Signal& leadII, ECGLead lead) {
  using Unit = typename Signal::value_type;
  Signal out;
  int16_t (*compute)(int16_t, int16_t) = nullptr;
  switch (lead) {
    case ECGLead::LeadI:
      return leadI;
    case ECGLead::LeadII:
      compute = [](int16_t, int16_t ii) { return ii; };
      break;
    case ECGLead::LeadIII:
      compute = computeLeadIII;
      break;
    case ECGLead::LeadAVR:
      compute = computeAVR;
      break;
    case ECGLead::LeadAVL:
      compute = computeAVL;
      break;
    case ECGLead::LeadAVF:
      compute = computeAVF;
      break;
    default:
      return out;
  }
  out.reserve(leadI.size());
  for (size_t n = 0; n < leadI.size(); ++n) {
    const auto i = static_cast<int16_t>(leadI[n]);
    const auto ii = n < leadII.size() ? static_cast<int16_t>(leadII[n]) : int16_t{0};
    out.push_back(Unit(compute(i, ii)));
  }
  return out;
}

}  // namespace ritmova::zq
