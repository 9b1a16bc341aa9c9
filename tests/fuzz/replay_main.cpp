// Runs a fuzz target over files instead of generated inputs: every file named, and every
// file below every folder named, in sorted order. Any compiler can build it, so the
// committed corpora replay in every build, under the sanitizers in theirs.
//
// Usage: <replay> FOLDER_OR_FILE... [--optional FOLDER...]
// A required argument that yields no file fails the run; an optional one that is absent is
// passed over (the real files beside the repository are not there on a plain clone).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesUnder(const fs::path& root) {
    std::vector<fs::path> files;
    if (fs::is_regular_file(root)) return {root};
    if (!fs::is_directory(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    bool optional = false;
    long replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--optional") {
            optional = true;
            continue;
        }
        const auto files = filesUnder(arg);
        if (files.empty() && !optional) {
            std::fprintf(stderr, "no input in %s\n", arg.c_str());
            return 1;
        }
        for (const auto& file : files) {
            std::fprintf(stderr, "replaying %s\n", file.c_str());
            const std::string bytes = contents(file);
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    std::printf("replayed %ld inputs\n", replayed);
    return 0;
}
