// The tool's command line on arbitrary `optimize` lines: the input is the arguments after
// `optimize FILE --values-dir DIR`, one per line. A line the parser refuses gets one line that
// names the word at fault; one it takes runs, on a small measurement and small value lists,
// and ends with a known status: on success the CSV of the best ladders, ranked 1.., best first
// by the figure they are ranked by (the robust worst with a tolerance, else the worst VSWR or
// the worst delivered power), each ladder pasting back into the ladder syntax.
#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/optimize.h"
#include "fuzz/fuzz_support.h"

using namespace ostrelic;
using namespace ostrelic::fuzzing;

namespace {

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The fields after the quoted ladder: worst_vswr, mean_vswr, parts, worst_delivered,
// mean_delivered, robust_worst (empty without a tolerance), part_numbers (one ";" between the
// slots, empty without a library).
std::vector<std::string> fieldsAfter(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(text.substr(start, comma - start));
    fields.push_back(text.substr(start));
    return fields;
}

// A row ranked `rank`, whose ladder pastes back and whose figure of the ranking (the robust
// worst with a tolerance, else the worst VSWR or the worst delivered power) is no better than
// the row before's.
void checkRow(const std::string& row, std::size_t rank, Objective objective, std::optional<double>& previous) {
    const std::string head = std::to_string(rank) + ",\"";
    require(row.starts_with(head), "row " + std::to_string(rank) + " is ranked otherwise: " + row);
    const std::size_t close = row.find('"', head.size());
    require(close != std::string::npos && row.size() > close + 1 && row[close + 1] == ',', "a ladder that is not quoted: " + row);
    const LadderResult ladder = parseLadder(row.substr(head.size(), close - head.size()));
    require(ladder.ok(), "a ladder that does not paste back: " + row);
    const auto fields = fieldsAfter(row.substr(close + 2));
    require(fields.size() == 7, "a row without its six figures and its part numbers: " + row);
    require(fields[6] == std::string(ladder.ladder.size() - 1, ';'), "part numbers without a library: " + row);
    const std::string& ranking = !fields[5].empty() ? fields[5] : objective == Objective::Vswr ? fields[0] : fields[3];
    const double figure = std::stod(ranking);
    const bool lowerIsBetter = objective == Objective::Vswr;
    require(!previous || (lowerIsBetter ? figure >= *previous : figure <= *previous), "the rows are not best first: " + row);
    previous = figure;
}

void checkOutput(const std::string& out, const cli::Arguments& a) {
    const auto lines = linesOf(out);
    require(!lines.empty() && lines[0] == std::string(cli::kOptimizeHeader) + "," + std::string(cli::kPartNumbersColumn),
            "no header: " + out);
    require(lines.back().empty(), "the output does not end with a line end");
    require(lines.size() - 2 <= a.top.value_or(10), "more rows than --top");
    std::optional<double> previous;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) checkRow(lines[i], i, a.objective.value_or(Objective::Vswr), previous);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args = {"optimize", referenceMeasurement(), "--values-dir", ordinaryValueLists()};
    for (auto& line : linesOf(bytesOf(data, size))) args.push_back(std::move(line));

    const cli::ArgumentsResult parsed = cli::parseArguments(std::vector(args.begin(), args.end()));
    if (!parsed.ok()) {
        const std::string line = cli::syntaxErrorLine(*parsed.error);
        require(!parsed.error->reason.empty() && line.find('\n') == std::string::npos && line.starts_with("ostrelic-cli: "),
                "a refusal that is not one line: " + line);
        return 0;
    }
    const cli::Arguments& a = parsed.arguments;
    require(a.command == cli::Command::Optimize || a.command == cli::Command::Help || a.command == cli::Command::Version,
            "an optimize line was read as another command");
    // Only the small problem of this target runs: its measurement and lists, no session, a few
    // threads, a short answer.
    const bool ownFiles = std::all_of(a.files.begin(), a.files.end(), [](const std::string& f) { return f == referenceMeasurement(); });
    if (a.command != cli::Command::Optimize || !ownFiles || !a.session.empty() || a.valuesDir != ordinaryValueLists() ||
        a.threads > 4 || a.top.value_or(10) > 1000)
        return 0;

    std::ostringstream out, err;
    const int status = cli::runCli(args, out, err);
    require(status == cli::kExitSuccess || status == cli::kExitFailed || status == cli::kExitUsage,
            "exit status " + std::to_string(status));
    if (status != cli::kExitSuccess) {
        const std::string said = err.str();
        require(said.starts_with("ostrelic-cli: ") && !said.empty() && said.back() == '\n',
                "a failure without its line: " + said);
        return 0;
    }
    require(err.str().empty(), "a success that says something: " + err.str());
    checkOutput(out.str(), a);
    return 0;
}
