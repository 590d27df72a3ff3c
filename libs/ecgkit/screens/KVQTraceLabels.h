// What the trace views over a stored strip share: the six lead names, each standing just above
// the baseline of its lead in the file view, as wide as its text, in a column left of the strip
// that the trace never enters; the scale label
// "25mm/s  10mm/mV" at the file view's scales of 100, naming the speed and gain it draws at
// otherwise (for six leads centred in a row of its own over the strip, which starts
// below it; otherwise over the strip, 16 points in, on a white backing of its own, the single
// trace lowered under it and the invert button as far as the strip allows, and blank paper before
// the first sample only where a beat could still reach it); the invert button's title ("Invert:
// Off", navy with the state in teal); whether the status bar lies in landscape.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../ui/PRJMapping.h"
#include "KVQEcgFileView.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Label.h"

namespace ritmova {

inline constexpr const char* kScaleLabelText = "25mm/s  10mm/mV";

bool kvqStatusBarIsLandscape();
// The lead names, each to stand on a see-through white backing as wide as its text, in a column
// of their own left of the traces (see leadNameColumnWidth).
std::vector<std::shared_ptr<platform::ui::Label>> makeLeadLabels(platform::ui::View& parent);
// How much of the paper and the trace a lead name's backing covers.
inline constexpr double kLeadLabelBackingAlpha = 0.7;
// Lead labels at x for the file view's display mode; e is the extra lift in display mode 1.
void layoutLeadLabels(const std::vector<std::shared_ptr<platform::ui::Label>>& labels,
                      const KVQEcgFileView& fileView,
                      bool largeLayout,
                      double x);
// The right edge of the lead names' column, the names standing x points in, the widest of them
// `widest` points wide: the traces start a few points right of it.
double leadNameColumnRight(double x, double widest);
// How far right of a strip view's left edge its strip must start so that the lead names, laid
// out x points in, stand in a column of their own that no scrolled trace enters: the widest name
// and a few points to spare for a file view that shows names (several leads), 0 otherwise.
double leadNameColumnWidth(const std::vector<std::shared_ptr<platform::ui::Label>>& labels,
                           const KVQEcgFileView& fileView,
                           double x);
platform::graphics::AttributedString invertLabelWithNavyString(const std::string& navy,
                                                               const std::string& teal);
std::shared_ptr<platform::ui::Label> makeScaleLabel();
// The paper speed and gain the file view draws at: "25mm/s  10mm/mV" at scales of 100, "25mm/s
// 5mm/mV" at a vertical scale of 50.
std::string scaleLabelText(const KVQEcgFileView& fileView);
// The blank paper a strip needs before its first sample so that at rest no beat runs through
// the scale label standing over it (frames in the same coordinates): none when the trace, as the
// file view draws it, stays below the label's rows where the label covers it; otherwise just
// enough to bring the first beat that reaches those rows past the label's right edge.
double leadInForScaleLabel(const platform::ui::Label& label,
                           KVQEcgFileView& fileView,
                           const platform::graphics::Rect& strip);
// Lowers a single-lead trace just enough that its highest point stays a line's width below the
// given boxes standing over the strip's top (frames in the same coordinates as `strip`), as far as
// the strip's height leaves room under its lowest point; six stacked leads stay where they are.
void lowerTraceBelowLabels(KVQEcgFileView& fileView,
                           const platform::graphics::Rect& strip,
                           const std::vector<std::shared_ptr<platform::ui::View>>& boxes);
void placeScaleLabel(PRJMapping& mapping,
                     const std::shared_ptr<platform::ui::Label>& label,
                     PRJRect& strip,
                     bool sixLeads,
                     platform::graphics::Size boundsSize);

}  // namespace ritmova
