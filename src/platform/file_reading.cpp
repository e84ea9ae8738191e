// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the first bytes of a file.
#include "platform/file_reading.h"

#include "platform/read_only_file.h"

namespace kadoro {

FilePrefix ReadFilePrefix(const std::string& path, std::size_t maxBytes) {
    FilePrefix result;
    // A file that cannot be opened leaves Status::CannotOpen with no bytes.
    const auto file = ReadOnlyFile::Open(path);
    if (!file) return result;
    result.bytes.resize(maxBytes);
    const auto got = file->ReadAt(0, result.bytes);
    if (!got) {
        result.bytes.clear();
        result.status = FilePrefix::Status::ReadFailed;
        return result;
    }
    // At the end of the file fewer bytes come back, e.g. maxBytes 4096 on a 100-byte file leaves
    // 100.
    result.bytes.resize(*got);
    result.status = FilePrefix::Status::Read;
    return result;
}

WholeFile ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    WholeFile result;
    const auto file = ReadOnlyFile::Open(path);
    if (!file) return result;
    const auto before = file->RegularFileIdentity();
    // Without an identity, or with a negative size, the file is ReadFailed before any byte is
    // read.
    if (!before || before->size < 0) {
        result.status = WholeFile::Status::ReadFailed;
        return result;
    }
    // A file of exactly maxBytes is still read.
    if (static_cast<std::uint64_t>(before->size) > maxBytes) {
        result.status = WholeFile::Status::TooLarge;
        return result;
    }
    // One byte more than the file holds shows a file that grew meanwhile.
    result.bytes.resize(static_cast<std::size_t>(before->size) + 1);
    const auto got = file->ReadAt(0, result.bytes);
    const auto after = file->RegularFileIdentity();
    if (!got || !after) {
        result.bytes.clear();
        result.status = WholeFile::Status::ReadFailed;
        return result;
    }
    // For a 10-byte file the buffer holds 11. Getting 11 means it grew, getting 9 means it shrank;
    // either, or an identity change, gives Changed.
    if (*after != *before || *got != static_cast<std::size_t>(before->size)) {
        result.bytes.clear();
        result.status = WholeFile::Status::Changed;
        return result;
    }
    result.bytes.resize(*got);
    // before equals after here, so this is the identity for the whole read.
    result.identity = *before;
    result.status = WholeFile::Status::Read;
    return result;
}

}  // namespace kadoro
