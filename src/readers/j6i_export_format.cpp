// SPDX-License-Identifier: GPL-3.0-or-later
// Building and reading back the exported form of a .J6I file.
#include "readers/j6i_export_format.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "readers/byte_reader.h"
#include "readers/crc32.h"
#include "readers/exif_encoding.h"

namespace kadoro {
namespace {

// APP1, the marker of the Exif segment.
constexpr std::uint8_t kExifMarker = 0xE1;
constexpr std::uint8_t kOriginalMarker = 0xEA;  // APP10
constexpr std::string_view kExifSignature{"Exif\0\0", 6};
constexpr std::string_view kOriginalSignature{"Kadoro J6I\0", 11};
// A segment's 16-bit length counts its own two bytes, so its data is at most 65533 bytes.
constexpr std::size_t kMaxSegmentData = 0xFFFF - 2;
// 11 bytes of signature, then a 16-bit chunk index and a 16-bit chunk count: 15 bytes.
constexpr std::size_t kChunkHeader = kOriginalSignature.size() + 4;  // signature, index, count
// 65533 - 15 leaves 65518 bytes of record per APP10 segment.
constexpr std::size_t kMaxChunk = kMaxSegmentData - kChunkHeader;
constexpr std::uint8_t kRecordVersion = 1;

// Written big-endian; only the low 16 bits of value are kept, so callers check their sizes before
// writing them.
void Put16(std::vector<std::uint8_t>& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void Put32(std::vector<std::uint8_t>& out, std::size_t value) {
    Put16(out, (value >> 16) & 0xFFFF);
    Put16(out, value & 0xFFFF);
}

void PutBytes(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

// The length field is the data's size plus its own two bytes.
void PutSegment(std::vector<std::uint8_t>& out, std::uint8_t marker,
                std::span<const std::uint8_t> data) {
    out.push_back(0xFF);
    out.push_back(marker);
    Put16(out, data.size() + 2);
    PutBytes(out, data);
}

bool StartsWith(std::span<const std::uint8_t> data, std::string_view prefix) {
    return data.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), data.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// The record's chunks, gathered from the APP10 segments before the first scan.
std::optional<std::vector<std::uint8_t>> GatherRecord(const ByteReader& bytes) {
    std::vector<std::uint8_t> record;
    std::size_t expectedIndex = 0;
    std::optional<std::size_t> count;
    // The walk starts just after the two-byte start-of-image marker.
    std::size_t position = 2;
    while (true) {
        const auto marker = bytes.Read16be(position);
        const auto length = bytes.Read16be(position + 2);
        // A marker that does not begin with 0xFF, a length below 2 or a read past the end makes
        // the file unreadable as an export.
        if (!marker || !length || (*marker >> 8) != 0xFF || *length < 2) return std::nullopt;
        // The segments end at the first start-of-scan or end-of-image marker; chunks after that
        // are not looked for.
        if ((*marker & 0xFF) == 0xDA || (*marker & 0xFF) == 0xD9) break;
        const auto data = bytes.Slice(position + 4, *length - 2u);
        if (!data) return std::nullopt;
        // APP10 segments without the signature, and all other segments, are passed over.
        if ((*marker & 0xFF) == kOriginalMarker && StartsWith(*data, kOriginalSignature)) {
            const ByteReader chunk(*data);
            const auto index = chunk.Read16be(kOriginalSignature.size());
            const auto total = chunk.Read16be(kOriginalSignature.size() + 2);
            // Chunks must come with indexes 0, 1, 2 and so on in file order, and each must declare
            // the same count as the first.
            if (!index || !total || *index != expectedIndex || (count && *count != *total)) {
                return std::nullopt;
            }
            count = *total;
            ++expectedIndex;
            PutBytes(record, data->subspan(kChunkHeader));
        }
        position += 2u + *length;
    }
    // No chunk at all, or fewer than declared, fails: a count of 3 with only chunks 0 and 1 seen
    // leaves expectedIndex at 2.
    if (!count || expectedIndex != *count) return std::nullopt;
    return record;
}

}  // namespace

// Looks only at the file's first bytes: a start-of-image marker, at most one APP1 segment that is
// skipped, then an APP10 segment with the signature; too few bytes give false.
bool BeginsLikeJ6iExport(std::span<const std::uint8_t> firstBytes) {
    const ByteReader bytes(firstBytes);
    if (bytes.Read16be(0) != 0xFFD8) return false;
    std::size_t position = 2;
    if (bytes.Read16be(position) == (0xFF00 | kExifMarker)) {
        const auto length = bytes.Read16be(position + 2);
        if (!length) return false;
        position += 2u + *length;
    }
    const auto data = bytes.Slice(position + 4, kOriginalSignature.size());
    return bytes.Read16be(position) == (0xFF00 | kOriginalMarker) && data &&
           StartsWith(*data, kOriginalSignature);
}

bool IsBareFileName(const std::string& name) {
    // The name may not be empty, longer than 255 bytes, or "." or "..".
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes, DEL and the path separators '/', '\\' and ':' are refused anywhere in the
        // name.
        return byte < 0x20 || c == '/' || c == '\\' || c == ':' || byte == 0x7F;
    });
}

std::optional<std::vector<std::uint8_t>> BuildJ6iExport(std::span<const std::uint8_t> original,
                                                        const PictureBounds& picture,
                                                        const std::string& originalName,
                                                        const std::optional<std::tm>& shotTime) {
    // The picture must hold at least its two-byte start marker and lie within the original; the
    // name's length must fit 16 bits and the original's size 32 bits, as the record stores them.
    if (picture.begin + 2 > picture.end || picture.end > original.size() ||
        originalName.size() > 0xFFFF ||
        original.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> exifTiff;
    if (shotTime) {
        exifTiff = EncodeExifDates(*shotTime);
        // With a shot time, a failed encoding or an Exif block too big for one segment fails the
        // whole export instead of leaving the dates out.
        if (!exifTiff || exifTiff->size() + kExifSignature.size() > kMaxSegmentData) {
            return std::nullopt;
        }
    }

    const std::size_t pictureLength = picture.end - picture.begin;
    std::vector<std::uint8_t> record;
    // Version byte, name length, name, five 32-bit fields, and the original minus the picture,
    // which the exported file carries outside the record.
    record.reserve(1 + 2 + originalName.size() + 4 * 5 + original.size() - pictureLength);
    record.push_back(kRecordVersion);
    Put16(record, originalName.size());
    PutText(record, originalName);
    Put32(record, picture.begin);
    PutBytes(record, original.first(picture.begin));
    // The picture itself is not in the record: its bytes end the exported file, and only its
    // length is kept here.
    Put32(record, picture.end - picture.begin);
    Put32(record, original.size() - picture.end);
    PutBytes(record, original.subspan(picture.end));
    Put32(record, original.size());
    // The CRC covers the whole original, so RebuildJ6iOriginal can check the reassembled bytes
    // against it.
    Put32(record, Crc32(original));
    // A rounding-up division; for example 100000 record bytes give (100000 + 65517) / 65518 = 2
    // chunks. The record always holds at least 23 bytes, so there is at least one chunk.
    const std::size_t chunks = (record.size() + kMaxChunk - 1) / kMaxChunk;
    // Each chunk's index and the count are stored in 16 bits.
    if (chunks > 0xFFFF) return std::nullopt;

    std::vector<std::uint8_t> out;
    out.reserve(2 + 4 + kExifSignature.size() + (exifTiff ? exifTiff->size() : 0) +
                chunks * (4 + kChunkHeader) + record.size() + pictureLength);
    out.push_back(0xFF);
    out.push_back(0xD8);
    if (exifTiff) {
        std::vector<std::uint8_t> exif;
        PutText(exif, kExifSignature);
        PutBytes(exif, *exifTiff);
        PutSegment(out, kExifMarker, exif);
    }
    for (std::size_t index = 0; index < chunks; ++index) {
        const std::size_t from = index * kMaxChunk;
        const std::size_t length = std::min(kMaxChunk, record.size() - from);
        out.push_back(0xFF);
        out.push_back(kOriginalMarker);
        // The segment length counts itself, the 15-byte chunk header and the chunk's data.
        Put16(out, 2 + kChunkHeader + length);
        PutText(out, kOriginalSignature);
        Put16(out, index);
        Put16(out, chunks);
        PutBytes(out, std::span(record).subspan(from, length));
    }
    // The picture's own start marker is left out because the exported file already begins with
    // one; the reader puts it back between prefix and tail.
    PutBytes(out, original.subspan(picture.begin + 2, picture.end - picture.begin - 2));
    return out;
}

namespace {

// An exported file's record read in place: the original's pieces as views into the record and
// the exported file, nothing copied yet.
struct RecordedOriginal {
    // name, prefix and suffix are taken only after the gathered record has been moved into this
    // member, so they point into its buffer.
    std::vector<std::uint8_t> record;  // the gathered chunks; name, prefix and suffix point in it
    std::span<const std::uint8_t> name;
    std::span<const std::uint8_t> prefix;
    // The picture's bytes after its start marker are not in the record but form the end of the
    // exported file.
    std::span<const std::uint8_t> pictureTail;  // after the picture's start marker, in the file
    std::span<const std::uint8_t> suffix;
    std::uint32_t size = 0;
    std::uint32_t crc = 0;
};

std::optional<RecordedOriginal> ReadRecord(std::span<const std::uint8_t> exported) {
    const ByteReader file(exported);
    if (file.Read16be(0) != 0xFFD8) return std::nullopt;
    auto record = GatherRecord(file);
    if (!record) return std::nullopt;

    RecordedOriginal original;
    original.record = std::move(*record);
    const ByteReader fields(original.record);
    std::size_t at = 0;
    // Only record version 1 is read.
    if (fields.Read8(at) != kRecordVersion) return std::nullopt;
    at += 1;
    const auto nameLength = fields.Read16be(at);
    if (!nameLength) return std::nullopt;
    const auto name = fields.Slice(at + 2, *nameLength);
    if (!name) return std::nullopt;
    at += 2u + *nameLength;
    const auto prefixLength = fields.Read32be(at);
    if (!prefixLength) return std::nullopt;
    const auto prefix = fields.Slice(at + 4, *prefixLength);
    if (!prefix) return std::nullopt;
    at += 4u + *prefixLength;
    const auto pictureLength = fields.Read32be(at);
    const auto suffixLength = fields.Read32be(at + 4);
    if (!pictureLength || !suffixLength || *pictureLength < 2) return std::nullopt;
    const auto suffix = fields.Slice(at + 8, *suffixLength);
    if (!suffix) return std::nullopt;
    at += 8u + *suffixLength;
    const auto size = fields.Read32be(at);
    const auto crc = fields.Read32be(at + 4);
    // The record must end exactly after the CRC; any byte left over makes it unreadable.
    if (!size || !crc || at + 8 != original.record.size()) return std::nullopt;

    // The picture's bytes after its start-of-image marker end the exported file.
    const std::size_t tail = *pictureLength - 2u;
    // The tail is taken from the end of the file and must fit after the file's own two-byte start
    // marker.
    if (tail > exported.size() - 2) return std::nullopt;
    // The sum is taken in 64 bits, so three 32-bit lengths cannot wrap around to match a small
    // size.
    if (std::uint64_t{*prefixLength} + *pictureLength + *suffixLength != *size) return std::nullopt;
    original.name = *name;
    original.prefix = *prefix;
    // The picture is taken to be the last tail bytes of the file, so bytes appended after it shift
    // the picture, and the CRC check in RebuildJ6iOriginal then fails.
    original.pictureTail = exported.last(tail);
    original.suffix = *suffix;
    original.size = *size;
    original.crc = *crc;
    // A recorded name with a path separator, a control byte, or "." or ".." makes the whole record
    // unreadable.
    if (!IsBareFileName(std::string(name->begin(), name->end()))) return std::nullopt;
    return original;
}

constexpr std::array<std::uint8_t, 2> kStartOfImage = {0xFF, 0xD8};

}  // namespace

// Rebuilds the original as prefix, start marker, picture tail and suffix, in that order, and gives
// it back only when its CRC-32 matches the recorded one.
std::optional<J6iOriginal> RebuildJ6iOriginal(std::span<const std::uint8_t> exported) {
    const auto recorded = ReadRecord(exported);
    if (!recorded) return std::nullopt;
    J6iOriginal original;
    original.name.assign(recorded->name.begin(), recorded->name.end());
    // ReadRecord has checked that the four pieces add up to the recorded size, so this reserve is
    // exact.
    original.bytes.reserve(recorded->size);
    PutBytes(original.bytes, recorded->prefix);
    PutBytes(original.bytes, kStartOfImage);
    PutBytes(original.bytes, recorded->pictureTail);
    PutBytes(original.bytes, recorded->suffix);
    if (Crc32(original.bytes) != recorded->crc) return std::nullopt;
    return original;
}

// Checks an export against an original without building a copy: the size and name must match and
// each piece must equal the next stretch of the original.
bool ExportGivesBack(std::span<const std::uint8_t> exported, std::span<const std::uint8_t> original,
                     const std::string& name) {
    const auto recorded = ReadRecord(exported);
    if (!recorded || recorded->size != original.size() ||
        !std::equal(recorded->name.begin(), recorded->name.end(), name.begin(), name.end(),
                    [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); })) {
        return false;
    }
    // Piece by piece against the original, in place: prefix, start marker, picture, suffix.
    std::span<const std::uint8_t> rest = original;
    for (const std::span<const std::uint8_t> piece :
         {recorded->prefix, std::span<const std::uint8_t>(kStartOfImage), recorded->pictureTail,
          recorded->suffix}) {
        // rest is never shorter than piece: the pieces add up to the recorded size, which equals
        // original.size().
        if (!std::equal(piece.begin(), piece.end(), rest.begin())) return false;
        rest = rest.subspan(piece.size());
    }
    return true;
}

}  // namespace kadoro
