// The window's session on the benchmarks' sweep: the text of its work as its session keeps it,
// which the window takes on every refresh while a session is open to tell an unsaved change,
// and that text read back, as opening a session reads it.
#include <benchmark/benchmark.h>

#include "sweep_fixture.h"
#include "work/session.h"

namespace ostrelic {
namespace {

void BM_SessionText(benchmark::State& st) {
    bench::Sweep b(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        const auto session = sessionOfWork(workOf(b.form), b.form.locale);
        benchmark::DoNotOptimize(sessionText(std::get<Session>(session)).size());
    }
}
BENCHMARK(BM_SessionText)->Arg(1601)->Unit(benchmark::kMicrosecond);

void BM_ParseSession(benchmark::State& st) {
    bench::Sweep b(static_cast<int>(st.range(0)));
    const std::string text = sessionText(std::get<Session>(sessionOfWork(workOf(b.form), b.form.locale)));
    for (auto _ : st) benchmark::DoNotOptimize(std::holds_alternative<Session>(parseSession(text, b.form.locale)));
}
BENCHMARK(BM_ParseSession)->Arg(1601)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ostrelic
