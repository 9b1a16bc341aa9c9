// The tool's command line on arbitrary `optimize` lines: the input is the arguments after
// `optimize FILE --values-dir DIR`, one per line. A line the parser refuses gets one line that
// names the word at fault; one it takes runs, on a small measurement and small value lists,
// and ends with a known status: on success the CSV of the best ladders, ranked 1.., best first,
// each ladder pasting back into the ladder syntax.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "cli/args.h"
#include "cli/commands.h"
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

// "1,\"series-l=2.2,shunt-c=1\",1.5,1.2" → its rank, ladder and worst VSWR.
void checkRow(const std::string& row, std::size_t rank, double& previousWorst) {
    const std::string head = std::to_string(rank) + ",\"";
    require(row.starts_with(head), "row " + std::to_string(rank) + " is ranked otherwise: " + row);
    const std::size_t close = row.find('"', head.size());
    require(close != std::string::npos && row.size() > close + 1 && row[close + 1] == ',', "a ladder that is not quoted: " + row);
    const LadderResult ladder = parseLadder(row.substr(head.size(), close - head.size()));
    require(ladder.ok(), "a ladder that does not paste back: " + row);
    const std::string rest = row.substr(close + 2);
    const double worst = std::stod(rest.substr(0, rest.find(',')));
    require(worst >= 1 && worst >= previousWorst, "the rows are not best first: " + row);
    previousWorst = worst;
}

void checkOutput(const std::string& out, std::size_t top) {
    const auto lines = linesOf(out);
    require(!lines.empty() && lines[0].starts_with("rank,ladder,worst_vswr,mean_vswr"), "no header: " + out);
    require(lines.back().empty(), "the output does not end with a line end");
    require(lines.size() - 2 <= top, "more rows than --top");
    double worst = 1;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) checkRow(lines[i], i, worst);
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
    // Only the small problem of this target runs: its lists, a few threads, a short answer.
    if (a.command != cli::Command::Optimize || a.valuesDir != ordinaryValueLists() || a.threads > 4 || a.top > 1000)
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
    checkOutput(out.str(), a.top);
    return 0;
}
