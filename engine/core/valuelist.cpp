/*
 * Finds a value list by name in an ordered set of folders, reads its fields into a fixed array and
 * words the messages for what can go wrong. valueListSearchOrder settles the folders,
 * openValueList tries them in turn and leaves the caller's TextInput open on the first hit, and
 * readValueList then consumes that same TextInput from its start. Problems come back as values or
 * flags, which the message functions at the end turn into text.
 */
#include "core/valuelist.h"

#include <filesystem>
#include <system_error>

namespace ostrelic {
namespace fs = std::filesystem;
namespace {

// The place a folder names, for telling two spellings of one folder apart.
fs::path placeOf(const std::string& folder) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (ec) return fs::path(folder).lexically_normal();
    // Links are resolved as far as the path exists, so a folder not there yet still gets a
    // comparable form; on an error the comparison rests on the spelling alone.
    const fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
}

std::string pathIn(const std::string& folder, const std::string& name) {
    // An empty folder gives the bare name, which the system looks up in the current folder. An
    // absolute name replaces the folder altogether, as the path operator does.
    return folder.empty() ? name : (fs::path(folder) / name).string();
}

}  // namespace

std::string listText(const Entry& entry, const NumberLocale& locale) {
    switch (entry.kind) {
        case Entry::Kind::Number: return plainNumberText(entry.number, locale);
        case Entry::Kind::Text: return entry.text;
        case Entry::Kind::Empty: break;
    }
    return {};
}

std::optional<double> numberOf(const Entry& entry, const NumberLocale& locale) {
    if (entry.isNumber()) return entry.number;
    // Text is parsed at each call, so the same entry can be a number under one locale and nullopt
    // under another: "800,5" needs a decimal comma.
    if (entry.isText()) return strictParse(entry.text, locale);
    return std::nullopt;
}

std::vector<std::string> shippedValueListFolders(const std::string& programFolder) {
    return {programFolder, programFolder + "/../share/ostrelic", OSTRELIC_DATADIR};
}

std::vector<std::string> valueListSearchOrder(const std::vector<std::string>& extraFolders, bool currentFolderFirst) {
    std::vector<std::string> order;
    std::vector<fs::path> places;
    if (currentFolderFirst) {
        order.push_back("");
        places.push_back(placeOf(""));
    }
    for (const std::string& folder : extraFolders) {
        // An empty string stands for the current folder, which only currentFolderFirst may add.
        if (folder.empty()) continue;
        fs::path place = placeOf(folder);
        bool seen = false;
        // The first spelling wins and keeps its rank: "/a", "/b", "/a/../a" gives "/a", "/b".
        for (const fs::path& p : places) seen = seen || p == place;
        if (seen) continue;
        places.push_back(std::move(place));
        order.push_back(folder);
    }
    return order;
}

std::variant<OpenedValueList, ValueListProblem> openValueList(TextInput& in, const std::string& name,
                                                              const std::vector<std::string>& extraFolders,
                                                              bool currentFolderFirst) {
    std::string searched;
    for (const std::string& folder : valueListSearchOrder(extraFolders, currentFolderFirst)) {
        const std::string shown = (placeOf(folder) / name).string();
        const auto failure = in.open(pathIn(folder, name));
        if (!failure) return OpenedValueList{shown};
        // A list that is there stops the search even when it cannot be opened: a list further
        // on would be taken in its place without a word.
        if (!failure->nothingThere)
            return ValueListProblem{"The value list " + name + " could not be opened: " + failure->reason +
                                    "\nFile: " + shown};
        searched += "\n" + placeOf(folder).string() + ": " + failure->reason;
    }
    return ValueListProblem{"The value list " + name + " could not be opened.\nFolders searched, in order:" +
                            searched};
}

// A comma or line break closes a field, so "1,,2" gives three entries, the middle one empty, while
// "1,2," gives two, as nothing is left to read after the last comma.
ValueListRead readValueList(TextInput& in, std::array<Entry, kMaxValues>& values,
                            const std::function<void(const Entry&)>& onEntry) {
    ValueListRead read;
    while (!in.atEnd()) {
        // Tested only while bytes remain, so a list of exactly kMaxValues entries is not marked
        // truncated, and the index below stays within the array.
        if (read.count == kMaxValues) {
            read.truncated = true;
            break;
        }
        bool cut = false;
        Entry field = in.readField(kMaxValueListField, cut);
        if (in.failed()) break;  // a field cut short by a read error is no entry
        if (cut) {
            read.fieldTooLong = true;
            break;
        }
        // Slots from count onwards keep what they held before the call.
        Entry& entry = values[static_cast<std::size_t>(read.count++)];
        entry = std::move(field);
        if (onEntry) onEntry(entry);
    }
    read.readError = in.failure();
    return read;
}

std::string noEntriesMessage(const std::string& name, const std::string& path) {
    return "The value list " + name + " holds no values; it needs at least one.\nFile: " + path;
}

std::string truncatedMessage(const std::string& name, const std::string& path) {
    return "The value list " + name + " holds more than " + std::to_string(kMaxValues) +
           " values; only the first " + std::to_string(kMaxValues) + " are used.\nFile: " + path;
}

std::string readErrorMessage(const std::string& path, const std::string& reason) {
    return cannotReadMessage(reason) + "\nFile: " + path;
}

// The entry number is printed as given, counting from one: when readValueList stops with count 4,
// the long field is entry 5.
std::string fieldTooLongMessage(const std::string& name, const std::string& path, int entry) {
    return "The value list " + name + " is not a list of values: entry " + std::to_string(entry) +
           " is longer than " + std::to_string(kMaxValueListField) + " characters.\nFile: " + path;
}

}  // namespace ostrelic
