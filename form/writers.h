#pragma once
// What the tool and the window write from the window state: the CSV table, the matched
// Touchstone file, and the matching network as a two-port Touchstone file and a SPICE netlist.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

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

// Columns a front end adds after a table's own: their names, each after a comma (empty: none),
// and per row its cells, each after a comma.
struct TableColumns {
    std::string header;
    std::vector<std::string> cells;
};

// The header line, then one line per point 1..NPoints of trace slot 0; with power, the power
// columns after the others, then those of `more`, one row of them per point.
void writeTable(std::ostream& out, const WindowState& state, const PowerColumns* power = nullptr,
                const TableColumns* more = nullptr);

// The matched reflection of every point of trace slot 0 as a one-port Touchstone file, with
// comment lines naming the program that wrote it, the source, the ladder and, when they are
// lossy, its parts.
void writeMatchedTouchstone(std::ostream& out, const WindowState& state, std::string_view program,
                            std::string_view source, const Ladder& ladder, const PartModels& parts = {});

// The ladder itself as a two-port Touchstone file at every point's frequency of trace slot 0,
// port 1 the source side and port 2 the antenna side, with the parts as the models make them;
// the comments name the program, the source, the ladder, the ports and the parts.
void writeNetworkTouchstone(std::ostream& out, const WindowState& state, std::string_view program,
                            std::string_view source, const Ladder& ladder, const PartModels& parts = {});

// The ladder as a SPICE subcircuit (see spiceSubcircuit), with the same comments.
std::string networkNetlist(std::string_view program, std::string_view source, const Ladder& ladder,
                           const PartModels& parts = {});

}  // namespace ostrelic
