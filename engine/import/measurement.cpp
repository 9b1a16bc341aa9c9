/*
 * Runs a load as three steps, recognition, reading and conversion, and returns the first failure.
 * The source is walked twice, once by recognize and once by readPoints, so it must give the same
 * lines again.
 */
#include "import/measurement.h"


namespace ostrelic {

Outcome<Measurement> loadMeasurement(const LineSource& source) {
    Measurement m;
    auto format = recognize(source);
    if (auto* failure = std::get_if<LoadFailure>(&format)) return *failure;
    m.format = std::get<Recognition>(format);

    auto raw = readPoints(source, m.format);
    if (auto* failure = std::get_if<LoadFailure>(&raw)) return *failure;
    m.raw = std::move(std::get<std::vector<RawPoint>>(raw));

    // Converts from m.raw because the move above has emptied the local vector.
    auto points = convertPoints(m.raw, m.format);
    if (auto* failure = std::get_if<LoadFailure>(&points)) return *failure;
    m.points = std::move(std::get<std::vector<MeasuredPoint>>(points));
    return m;
}

Outcome<Measurement> loadMeasurementFile(const std::string& path) { return loadMeasurement(fileLines(path)); }

}  // namespace ostrelic
