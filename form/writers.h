#pragma once
// What the tool and the window write from the window state: the CSV table and the matched
// Touchstone file.
#include <ostream>
#include <string_view>

#include "form/state.h"
#include "matching/ladder_text.h"
#include "matching/part_model.h"

namespace ostrelic {

inline constexpr std::string_view kTableHeader =
    "k,freq_ghz,gam_re_meas,gam_im_meas,r_meas,x_meas,swr_meas,gam_re_matched,gam_im_matched,"
    "swr_matched";

inline constexpr std::string_view kPowerColumnsHeader =
    "delivered_meas,delivered_matched,reflected_matched,dissipated_matched";

struct PowerColumns;

// The header line, then one line per point 1..NPoints of trace slot 0; with power, the power
// columns after the others.
void writeTable(std::ostream& out, const WindowState& state, const PowerColumns* power = nullptr);

// The matched reflection of every point of trace slot 0 as a one-port Touchstone file, with
// comment lines naming the program that wrote it, the source, the ladder and, when they are
// lossy, its parts.
void writeMatchedTouchstone(std::ostream& out, const WindowState& state, std::string_view program,
                            std::string_view source, const Ladder& ladder, const PartModels& parts = {});

}  // namespace ostrelic
