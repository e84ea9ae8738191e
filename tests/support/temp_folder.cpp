// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary folders for tests.
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace kadoro::test {

TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kadoro-test-XXXXXX";
    // mkdtemp replaces the six Xs in pattern in place and creates the folder, so pattern then
    // names the folder that was made.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // Every error goes into ignored, so destruction never throws and whatever cannot be removed
    // stays.
    std::error_code ignored;
    // Tests make folders read-only; give the owner write access back so that all can go.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Only folders get owner access back: removing an entry needs write and search access to
        // the folder that holds it.
        if (it->is_directory(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    // The top folder is handled separately, because the iterator visits only what lies inside it.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Join(std::string_view name) const {
    // Join only builds the path; MakeFolder also creates it, along with any missing parents.
    return path_ + "/" + std::string(name);
}

std::string TempFolder::MakeFolder(std::string_view name) const {
    const std::string folder = Join(name);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace kadoro::test
