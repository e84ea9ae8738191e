// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing two files byte for byte.
#include "platform/file_comparison.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/read_only_file.h"

namespace kadoro {
namespace {

// Each file is read this much at a time, however large it is.
constexpr std::size_t kChunkSize = std::size_t{64} << 10;

// Only device and inode are compared: two names for one file count as the same file, whatever its
// size or times.
bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode;
}

// Both files are read at the same offsets, 64 KiB at a time: a 150 KiB file takes reads of 64, 64
// and 22 KiB.
bool SameBytes(const ReadOnlyFile& first, const ReadOnlyFile& second, std::uint64_t size) {
    std::vector<std::uint8_t> a(kChunkSize), b(kChunkSize);
    for (std::uint64_t offset = 0; offset < size;) {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, size - offset));
        const auto gotA = first.ReadAt(offset, std::span(a.data(), wanted));
        const auto gotB = second.ReadAt(offset, std::span(b.data(), wanted));
        // A file that ends early has changed since its size was taken.
        if (!gotA || !gotB || *gotA != wanted || *gotB != wanted) return false;
        // Only the first wanted bytes are compared. The rest of each buffer may still hold data
        // from an earlier read.
        if (!std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(wanted), b.begin())) {
            return false;
        }
        offset += wanted;
    }
    return true;
}

}  // namespace

std::optional<FileIdentity> CompareFileWithBytes(const std::string& path,
                                                 std::span<const std::uint8_t> bytes) {
    const auto file = ReadOnlyFile::Open(path);
    if (!file) return std::nullopt;
    const auto identity = file->RegularFileIdentity();
    // A negative size, or a size that differs from bytes.size(), ends the check before any read.
    // An empty file matches empty bytes without a read.
    if (!identity || identity->size < 0 ||
        static_cast<std::size_t>(identity->size) != bytes.size()) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> chunk(kChunkSize);
    for (std::size_t offset = 0; offset < bytes.size();) {
        const std::size_t wanted = std::min(kChunkSize, bytes.size() - offset);
        const auto got = file->ReadAt(offset, std::span(chunk.data(), wanted));
        if (!got || *got != wanted ||
            !std::equal(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(wanted),
                        bytes.begin() + static_cast<std::ptrdiff_t>(offset))) {
            return std::nullopt;
        }
        offset += wanted;
    }
    // The identity is taken again after the last read. Any change of inode, size or times means
    // the bytes read may mix two versions of the file.
    if (file->RegularFileIdentity() != identity) return std::nullopt;
    return identity;
}

std::optional<IdenticalFiles> CompareFileBytes(const std::string& first,
                                               const std::string& second) {
    const auto fileA = ReadOnlyFile::Open(first);
    const auto fileB = ReadOnlyFile::Open(second);
    if (!fileA || !fileB) return std::nullopt;
    const auto identityA = fileA->RegularFileIdentity();
    const auto identityB = fileB->RegularFileIdentity();
    // A match on the same file, or a difference in size, ends the comparison before either file is
    // read.
    if (!identityA || !identityB || SameFile(*identityA, *identityB) ||
        identityA->size != identityB->size) {
        return std::nullopt;
    }
    if (!SameBytes(*fileA, *fileB, static_cast<std::uint64_t>(identityA->size))) {
        return std::nullopt;
    }
    // Bytes written while they were read make the comparison worthless.
    if (fileA->RegularFileIdentity() != identityA || fileB->RegularFileIdentity() != identityB) {
        return std::nullopt;
    }
    // Each file's identity is returned as it was before the reads, which is also its identity
    // after them.
    return IdenticalFiles{*identityA, *identityB};
}

}  // namespace kadoro
