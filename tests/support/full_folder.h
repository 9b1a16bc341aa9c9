#pragma once
// A folder whose disk is full: a tmpfs of a few pages holding the files given, then filled up.
// Only root may mount it; the tests that need it skip with the reason otherwise.
#include <sys/mount.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

#include "support/fakes.h"

namespace ostrelic::testing {

class FilledTmpfs {
public:
    explicit FilledTmpfs(const std::map<std::string, std::string>& files) {
        if (::geteuid() != 0) {
            unavailable = "mounting a small tmpfs needs root";
            return;
        }
        folder = makeTempFolder();
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
            unavailable = "no tmpfs mount here";
            return;
        }
        mounted_ = true;
        for (const auto& [name, text] : files) std::ofstream(folder + "/" + name, std::ios::binary) << text;
        std::ofstream filler(folder + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    ~FilledTmpfs() {
        if (mounted_) ::umount(folder.c_str());
    }
    FilledTmpfs(const FilledTmpfs&) = delete;
    FilledTmpfs& operator=(const FilledTmpfs&) = delete;

    std::string folder;
    std::string unavailable;  // why there is no such folder; empty when there is

private:
    bool mounted_ = false;
};

}  // namespace ostrelic::testing
