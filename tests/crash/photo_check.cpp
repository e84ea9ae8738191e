// SPDX-License-Identifier: GPL-3.0-or-later
// Making the crash test's photographs and checking what a crash left of them.
#include "crash/photo_check.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <random>

#include "readers/j6i_export_format.h"
#include "support/j6i_fixture.h"

namespace kadoro::crash {
namespace {

// Destination names with this prefix are skipped by CheckPhotographs.
constexpr const char* kTemporaryPrefix = ".kadoro-copy-";

// Packs two decimal digits into one byte, tens in the high nibble: 97 gives 0x97 and 23 gives
// 0x23. It is meant for values 0 to 99.
std::uint8_t Bcd(int value) {
    return static_cast<std::uint8_t>((value / 10) * 16 + value % 10);
}

// The file's bytes, or nothing when it cannot be read whole (an I/O error after a crash).
std::optional<test::Bytes> ReadWhole(const std::string& path, std::string& error) {
    // Reads in 64 KiB chunks until read returns 0. EINTR retries, and any other error closes the
    // descriptor and leaves the strerror text in error.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    test::Bytes bytes;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return bytes;
}

struct FolderFile {
    std::string name;
    std::optional<test::Bytes> bytes;
    std::string readError;
};

// The regular files of a folder with their bytes; symbolic links and folders are left out.
std::vector<FolderFile> RegularFiles(const std::string& folder) {
    std::vector<FolderFile> files;
    DIR* listing = ::opendir(folder.c_str());
    // A folder that cannot be opened gives an empty list, so a missing folder counts as empty.
    if (listing == nullptr) return files;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        struct stat facts {};
        const std::string path = folder + "/" + name;
        // lstat does not follow links, so a symbolic link fails S_ISREG; "." and ".." are folders
        // and are dropped as well.
        if (::lstat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) continue;
        FolderFile file{name, std::nullopt, {}};
        // An unreadable file is still listed, with bytes empty and its reason in readError.
        file.bytes = ReadWhole(path, file.readError);
        files.push_back(std::move(file));
    }
    ::closedir(listing);
    return files;
}

std::string Quoted(const std::string& name) {
    return "'" + name + "'";
}

}  // namespace

std::vector<Photograph> MakePhotographs(int count, bool jpegInside) {
    std::vector<Photograph> photos;
    // The fixed seed makes every run produce the same photographs. The single generator keeps
    // advancing across the loop, so each photograph gets different bytes.
    std::mt19937 random(20240611);
    for (int i = 1; i <= count; ++i) {
        test::J6iFixture fixture;
        // Only the last two date bytes vary, as i % 60 and (i * 7) % 60, both in BCD; i = 3 gives
        // 3 and 21.
        fixture.date = {Bcd(97), Bcd(11), Bcd(23), Bcd(14), Bcd(i % 60), Bcd((i * 7) % 60)};
        // Sizes grow by 2900 bytes per photograph: the first is 22900 bytes, the tenth 49000.
        fixture.totalSize = 20000 + static_cast<std::size_t>(i) * 2900;
        test::Bytes bytes = test::MakeJ6iBytes(fixture);
        // Past the header and its JPEG start marker, bytes of this photograph alone.
        for (std::size_t at = fixture.headerSize + 2; at < bytes.size(); ++at)
            bytes[at] = static_cast<std::uint8_t>(random());
        // The random bytes after the header's JPEG start marker become the scan of a marker-only
        // JPEG placed right after the header, so each photograph keeps its own bytes.
        if (jpegInside) {
            const test::Bytes scan(bytes.begin() + fixture.headerSize + 2, bytes.end());
            bytes.resize(fixture.headerSize);
            const test::Bytes picture = test::MarkerOnlyJpegWithScan(scan);
            bytes.insert(bytes.end(), picture.begin(), picture.end());
        }
        char name[16];
        // Seven zero-padded digits: i = 12 gives P0000012.J6I, and 16 bytes hold those 12
        // characters and the terminator.
        std::snprintf(name, sizeof name, "P%07d.J6I", i);
        photos.push_back({name, std::move(bytes)});
    }
    return photos;
}

void WritePhotographs(const std::vector<Photograph>& photos, const std::string& folder) {
    for (const Photograph& photo : photos)
        test::WriteFileBytes(folder + "/" + photo.name, photo.bytes);
}

// Lost photographs come first, then bad names, joined with "; " when both are present: "lost 1:
// P0000003.J6I; bad names: 'x' (...)".
std::string PhotoCheckResult::Describe() const {
    std::string text;
    if (!lostPhotos.empty()) {
        text += "lost " + std::to_string(lostPhotos.size()) + ":";
        for (const std::string& name : lostPhotos)
            text += " " + name;
    }
    if (!badNames.empty()) {
        text += std::string(text.empty() ? "" : "; ") + "bad names:";
        for (const std::string& name : badNames)
            text += " " + name;
    }
    return text;
}

PhotoCheckResult CheckPhotographs(const std::vector<Photograph>& photos,
                                  const std::string& sourceFolder,
                                  const std::string& destinationFolder,
                                  const std::string& lostAndFoundFolder) {
    PhotoCheckResult result;
    // First pass: each visible destination file must equal a photograph's bytes exactly, or be an
    // export whose rebuilt original has a photograph's name and bytes.
    const std::vector<FolderFile> destination = RegularFiles(destinationFolder);
    std::map<std::string, int> visibleCopies;  // photograph name -> visible names holding it
    for (const FolderFile& file : destination) {
        if (file.name.rfind(kTemporaryPrefix, 0) == 0) continue;
        if (!file.bytes) {
            result.badNames.push_back(Quoted(file.name) + " (unreadable: " + file.readError + ")");
            continue;
        }
        const Photograph* match = nullptr;
        // The rebuild is done once per file, before the comparison with every photograph.
        const auto exported = RebuildJ6iOriginal(*file.bytes);
        for (const Photograph& photo : photos) {
            if (photo.bytes == *file.bytes) match = &photo;
            if (exported && exported->name == photo.name && exported->bytes == photo.bytes) {
                match = &photo;
            }
        }
        if (match != nullptr) {
            // Counts are kept per photograph name; the second pass only checks whether a name is
            // present.
            ++visibleCopies[match->name];
        } else {
            result.badNames.push_back(Quoted(file.name) + " (" +
                                      std::to_string(file.bytes->size()) +
                                      " bytes, no photograph's)");
        }
    }
    std::optional<std::vector<FolderFile>> lostAndFound;  // read when first needed
    // Second pass: a photograph with no visible copy is still kept when its source file reads
    // whole and equals its bytes.
    for (const Photograph& photo : photos) {
        if (visibleCopies.contains(photo.name)) continue;
        std::string error;
        const auto atSource = ReadWhole(sourceFolder + "/" + photo.name, error);
        if (atSource && *atSource == photo.bytes) continue;
        result.lostPhotos.push_back(photo.name);
        // lost+found is listed at most once, and only when some photograph is lost.
        if (!lostAndFound) lostAndFound = RegularFiles(lostAndFoundFolder);
        for (const FolderFile& file : *lostAndFound) {
            // An unreadable file has no bytes and so never compares equal to a photograph.
            if (file.bytes == photo.bytes) {
                result.lostPhotos.back() += " (in lost+found only)";
                break;
            }
        }
    }
    return result;
}

}  // namespace kadoro::crash
