// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes read at chosen positions, from a file or from memory, so that one parser serves both.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/read_only_file.h"

namespace kadoro {

class RandomAccessBytes {
public:
    virtual ~RandomAccessBytes() = default;
    // Fills out from the byte at offset on and returns how many bytes came; fewer than out.size()
    // only at the end. Nothing when the read fails.
    virtual std::optional<std::size_t> ReadAt(std::uint64_t offset,
                                              std::span<std::uint8_t> out) const = 0;
};

class MemoryBytes : public RandomAccessBytes {
public:
    explicit MemoryBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::optional<std::size_t> ReadAt(std::uint64_t offset,
                                      std::span<std::uint8_t> out) const override {
        if (offset >= bytes_.size()) return 0;
        const auto count = std::min<std::size_t>(out.size(), bytes_.size() - offset);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, out.begin());
        return count;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

class FileBytes : public RandomAccessBytes {
public:
    explicit FileBytes(const ReadOnlyFile& file) : file_(file) {}
    std::optional<std::size_t> ReadAt(std::uint64_t offset,
                                      std::span<std::uint8_t> out) const override {
        return file_.ReadAt(offset, out);
    }

private:
    const ReadOnlyFile& file_;
};

}  // namespace kadoro
