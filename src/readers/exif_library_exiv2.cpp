// SPDX-License-Identifier: GPL-3.0-or-later
// The Exif block decoded and encoded by exiv2. The only file that sees the library: every
// exception it throws ends here as a result, and it is handed exactly the block's bytes.
#include <exiv2/exiv2.hpp>

#include <cstdio>
#include <limits>

#include "readers/exif_encoding.h"
#include "readers/exif_facts.h"

namespace kadoro {
namespace {

// The library writes its warnings to standard error; a damaged block is an answer, not news.
void MuteLibraryOnce() {
    // The lambda runs only on the first call, so the log level is set once per process.
    static const bool muted = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        return true;
    }();
    (void)muted;
}

const Exiv2::Exifdatum* Find(const Exiv2::ExifData& data, const char* key) {
    const auto found = data.findKey(Exiv2::ExifKey(key));
    // A key that is present but holds no values counts as absent, so the toLong(0) and
    // toRational(0) reads below always have a first value.
    if (found == data.end() || found->count() == 0) return nullptr;
    return &*found;
}

std::string TextOf(const Exiv2::ExifData& data, const char* key) {
    const Exiv2::Exifdatum* datum = Find(data, key);
    // A tag of any type other than ASCII gives an empty text, as does a missing one.
    if (!datum || datum->typeId() != Exiv2::asciiString) return {};
    std::string text = datum->toString();
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    return text;
}

bool IsIntegerType(Exiv2::TypeId type) {
    return type == Exiv2::unsignedByte || type == Exiv2::unsignedShort ||
           type == Exiv2::unsignedLong || type == Exiv2::signedShort || type == Exiv2::signedLong;
}

bool IsRationalType(Exiv2::TypeId type) {
    return type == Exiv2::unsignedRational || type == Exiv2::signedRational;
}

std::optional<std::int64_t> IntegerOf(const Exiv2::ExifData& data, const char* key) {
    const Exiv2::Exifdatum* datum = Find(data, key);
    // A tag stored as any other type, a rational for example, gives nothing rather than a
    // converted number; of several values only the first is taken.
    if (!datum || !IsIntegerType(datum->typeId())) return std::nullopt;
    return static_cast<std::int64_t>(datum->toLong(0));
}

std::optional<ExifRational> RationalOf(const Exiv2::ExifData& data, const char* key) {
    const Exiv2::Exifdatum* datum = Find(data, key);
    if (!datum || !IsRationalType(datum->typeId())) return std::nullopt;
    const Exiv2::Rational value = datum->toRational(0);
    // A zero denominator makes the value absent, so an ExifRational that is present always has a
    // non-zero denominator.
    if (value.second == 0) return std::nullopt;
    return ExifRational{value.first, value.second};
}

std::optional<std::tm> DateOf(const Exiv2::ExifData& data, const char* key) {
    const Exiv2::Exifdatum* datum = Find(data, key);
    if (!datum || datum->typeId() != Exiv2::asciiString) return std::nullopt;
    // ParseExifDateTime removes the trailing NULs or blanks the field may carry before it checks
    // the pattern.
    return ParseExifDateTime(datum->toString());
}

// Each field is looked up on its own, so a missing or wrongly typed tag leaves only that field
// absent.
void TakeFacts(const Exiv2::ExifData& data, ExifFacts& facts) {
    facts.dateTimeOriginal = DateOf(data, "Exif.Photo.DateTimeOriginal");
    facts.dateTimeDigitized = DateOf(data, "Exif.Photo.DateTimeDigitized");
    facts.make = TextOf(data, "Exif.Image.Make");
    facts.model = TextOf(data, "Exif.Image.Model");
    facts.pixelWidth = IntegerOf(data, "Exif.Photo.PixelXDimension");
    facts.pixelHeight = IntegerOf(data, "Exif.Photo.PixelYDimension");
    facts.exposureTime = RationalOf(data, "Exif.Photo.ExposureTime");
    facts.fNumber = RationalOf(data, "Exif.Photo.FNumber");
    facts.isoSpeed = IntegerOf(data, "Exif.Photo.ISOSpeedRatings");
    facts.focalLength = RationalOf(data, "Exif.Photo.FocalLength");
    facts.orientation = IntegerOf(data, "Exif.Image.Orientation");
}

std::string ExifDateText(const std::tm& time) {
    // snprintf never writes past the buffer; a field wide enough to overrun it would be cut off,
    // not overflow.
    char text[96];  // room for any int in every field, though a shot time has at most 19 bytes
    std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", time.tm_year + 1900,
                  time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

}  // namespace

bool ExifSupported() {
    return true;
}

ExifReadResult DecodeExifTiff(std::span<const std::uint8_t> tiff, ExifFacts& facts) {
    facts = ExifFacts{};
    // The library takes a 32-bit length, so a larger span is refused rather than cut short.
    if (tiff.empty() || tiff.size() > std::numeric_limits<std::uint32_t>::max()) {
        return ExifReadResult::NoExif;
    }
    MuteLibraryOnce();
    try {
        Exiv2::ExifData data;
        // Only the block's own bytes are handed over, so the decoding reads nothing outside tiff.
        Exiv2::ExifParser::decode(data, tiff.data(), static_cast<std::uint32_t>(tiff.size()));
        if (data.empty()) return ExifReadResult::NoExif;
        TakeFacts(data, facts);
        return ExifReadResult::Read;
    } catch (...) {
        // The facts are reset again because TakeFacts may have filled some fields before the
        // exception was thrown.
        facts = ExifFacts{};
        return ExifReadResult::NoExif;
    }
}

std::optional<std::vector<std::uint8_t>> EncodeExifDates(const std::tm& shotTime) {
    MuteLibraryOnce();
    try {
        const std::string date = ExifDateText(shotTime);
        Exiv2::ExifData data;
        data["Exif.Photo.DateTimeOriginal"] = date;
        data["Exif.Photo.DateTimeDigitized"] = date;
        Exiv2::Blob blob;
        // The blob is the TIFF structure alone, big-endian; BuildJ6iExport puts the "Exif\0\0"
        // signature in front of it.
        Exiv2::ExifParser::encode(blob, Exiv2::bigEndian, data);
        // An empty encoding is treated as a failure, so a result that is present always holds
        // bytes.
        if (blob.empty()) return std::nullopt;
        return std::vector<std::uint8_t>(blob.begin(), blob.end());
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace kadoro
