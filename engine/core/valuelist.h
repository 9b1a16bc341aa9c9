#pragma once
// The component value lists L_value.txt and C_value.txt: where start-up finds them, how their
// fields become entries, and how an entry is shown in a value list.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/entry.h"
#include "core/numtext.h"
#include "core/limits.h"
#include "core/textinput.h"

namespace ostrelic {

// An entry as a value list shows it: a number as its plain number text, a text as itself,
// an empty entry as an empty line.
std::string listText(const Entry& entry, const NumberLocale& locale);

// The value of an entry as the ladder reads it: a number as it is, a text by the strict parse
// (nullopt where that finds no number), an empty entry none.
std::optional<double> numberOf(const Entry& entry, const NumberLocale& locale);

// The folders searched for a value list, in order: the current folder (named "" so that the
// file is opened by its bare name) unless told otherwise, then each of extraFolders. A folder
// that names the same place as an earlier one is left out, so no folder is tried twice.
std::vector<std::string> valueListSearchOrder(const std::vector<std::string>& extraFolders,
                                              bool currentFolderFirst = true);

// Where the shipped lists lie after the current folder: beside the program, in the data
// folder of an installation moved to another prefix, and where it was installed.
std::vector<std::string> shippedValueListFolders(const std::string& programFolder);

struct OpenedValueList {
    std::string path;  // as shown in messages: absolute
};
struct ValueListProblem {
    std::string message;  // for the message box: names the file and every folder searched
};

// Opens the first file called name in the search order. A file of that name that is there but
// cannot be opened (a folder, a FIFO, a device, no permission, a link loop) ends the search;
// the message names it and says why. When there is none, the message names the file and
// says, per folder, why it could not be opened there.
std::variant<OpenedValueList, ValueListProblem> openValueList(TextInput& in, const std::string& name,
                                                              const std::vector<std::string>& extraFolders,
                                                              bool currentFolderFirst = true);

// No value a list could sensibly hold is longer; a longer field means the file is not a
// value list (one without commas or line breaks, say), and it is not read into memory whole.
inline constexpr std::size_t kMaxValueListField = 256;

struct ValueListRead {
    int count = 0;              // entries stored, 0..kMaxValues
    bool truncated = false;     // the file holds more entries than fit
    bool fieldTooLong = false;  // reading stopped at a field longer than kMaxValueListField
    std::string readError;      // reading stopped at a read error, for this reason
};

// Reads fields into values from index 0 until the file ends, the list is full, a field is
// too long or a read error stops it, calling
// onEntry (when set) with each entry right after it is stored. Elements above the last entry
// read are left as they are.
ValueListRead readValueList(TextInput& in, std::array<Entry, kMaxValues>& values,
                            const std::function<void(const Entry&)>& onEntry);

// The texts of the start-up messages about a list that was found.
std::string noEntriesMessage(const std::string& name, const std::string& path);
std::string truncatedMessage(const std::string& name, const std::string& path);
std::string readErrorMessage(const std::string& path, const std::string& reason);
std::string fieldTooLongMessage(const std::string& name, const std::string& path, int entry);

}  // namespace ostrelic
