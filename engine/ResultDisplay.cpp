// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ResultDisplay.h"

namespace pilecalc {

// The array order follows the header's list of controls, so callers can pair each text with its
// control by position.
std::array<ShownText, 8> resultTexts(const PileResult& r, PrecisionMode mode, char16_t sep) {
    // The coefficients keep four decimals in every mode; the forces follow the mode.
    return {{{"edt_kesais", FormatFixed(r.zetaS, 7, 4, sep)},
             {"edt_kesaip", FormatFixed(r.zetaP, 7, 4, sep)},
             {"edt_Qrs", formatForce(r.Qcs, mode, sep)},
             {"edt_Qrp", formatForce(r.Qcp, mode, sep)},
             {"edt_Qrk", formatForce(r.Qck, mode, sep)},
             {"edt_ra", formatForce(r.Qcd, mode, sep)},
             {"lb_Qrs", shareLabel(kSideShareCaption, r.sideShare, r.sharesDefined, mode, sep)},
             {"lb_Qrp", shareLabel(kEndShareCaption, r.endShare, r.sharesDefined, mode, sep)}}};
}

// The γcR hint takes precedence over the low-strength hint, and the hardness class shows only when
// neither hint is raised.
std::u16string passedStatusText(const PileReading& reading) {
    if (reading.gammaHint) return messages::gammaHint;
    if (reading.lowStrengthHint) return messages::lowStrengthHint;
    return classifyRock(reading.pile.frk);
}

}  // namespace pilecalc
