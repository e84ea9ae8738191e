// Temporary folders for tests on Windows, under the user's temporary folder.
#include "support/temp_folder.h"

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>

#include "platform/path_text.h"
#include "support/windows_paths.h"

namespace kadoro::test {

TempFolder::TempFolder() {
    static std::atomic<unsigned> counter{0};
    wchar_t base[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, base);
    if (length == 0 || length > MAX_PATH) throw std::runtime_error("GetTempPathW failed");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring folder = std::wstring(base, length) + L"kadoro-test-" +
                                    std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                    std::to_wstring(counter++) + L"-" +
                                    std::to_wstring(::GetTickCount64() % 1000000);
        if (::CreateDirectoryW(folder.c_str(), nullptr)) {
            path_ = Utf8Text(std::filesystem::path(folder));
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    // Tests make files read-only; clear that so that all can go.
    std::error_code ignored;
    const std::filesystem::path root = PathFromUtf8(path_);
    for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        ::SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(root, ignored);
}

std::string TempFolder::Join(std::string_view name) const {
    return JoinFolderPath(path_, name);
}

std::string TempFolder::MakeFolder(std::string_view name) const {
    const std::string folder = Join(name);
    std::filesystem::create_directories(PathFromUtf8(folder));
    return folder;
}

}  // namespace kadoro::test
