// SPDX-License-Identifier: GPL-3.0-or-later
// The naming schemes as one table of patterns, and the operations around them.
#include "convert/naming.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "common/format_text.h"
#include "convert/pending_names.h"
#include "platform/file_operations.h"
#include "readers/j6i_header.h"

namespace kadoro {
namespace {

// A scheme's name pattern per kind. Fields in braces are replaced, everything else is literal:
//   {Y4} four-digit year   {YY} two-digit year   {MM} {DD} {hh} {mm} {ss} two digits each
//   {seq} sequence text    {size} size label     {letter} quality letter   {camera} camera label
struct Scheme {
    // The text the scheme list shows for this entry.
    std::string_view itemText;
    std::string_view j6iPattern;
    std::string_view jpgPattern;
};

// The position is the scheme index that BuildNewName and SchemeItemText take. Every J6i pattern
// ends in ".j6i" and every Jpg pattern in ".jpg", and SuffixedName and JpgName cut exactly those
// four characters.
constexpr std::array<Scheme, kSchemeCount> kSchemes = {{
    {"CP500 YYYY-MM-DD HHMM ### SIZE", "DC-2 {Y4}-{MM}-{DD} {hh}{mm} {seq}.j6i",
     "{camera} {Y4}-{MM}-{DD} {hh}{mm} {seq} {size}.jpg"},
    {"YYYY-MM-DD HHMM ### SIZE CP500", "{Y4}-{MM}-{DD} {hh}{mm} {seq} DC-2.j6i",
     "{Y4}-{MM}-{DD} {hh}{mm} {seq} {size} {camera}.jpg"},
    {"YYYY-MM-DD HHMM SIZE CP500 ###", "{Y4}-{MM}-{DD} {hh}{mm} DC-2 {seq}.j6i",
     "{Y4}-{MM}-{DD} {hh}{mm} {size} {camera} {seq}.jpg"},
    {"YYYY-MM-DD HHMM ### SIZE", "{Y4}-{MM}-{DD} {hh}{mm} {seq}.j6i",
     "{Y4}-{MM}-{DD} {hh}{mm} {seq} {size}.jpg"},
    {"YYYY-MM-DD HHMM ### H", "{Y4}-{MM}-{DD} {hh}{mm} {seq}.j6i",
     "{Y4}-{MM}-{DD} {hh}{mm} {seq} {letter}.jpg"},
    {"YYYY-MM-DD HHMM H", "{Y4}-{MM}-{DD} {hh}{mm}.j6i", "{Y4}-{MM}-{DD} {hh}{mm} {letter}.jpg"},
    {"YYYYMMMDD-HHMMH-###", "{Y4}{MM}{DD}-{hh}{mm}-{seq}.j6i",
     "{Y4}{MM}{DD}-{hh}{mm}{letter}-{seq}.jpg"},
    {"YYYYMMMDD-HHMMH", "{Y4}{MM}{DD}-{hh}{mm}.j6i", "{YY}{MM}{DD}-{hh}{mm}{letter}.jpg"},
    {"YYMMDD-###", "{YY}{MM}{DD}-{seq}.j6i", "{YY}{MM}{DD}-{seq}.jpg"},
    {"YYMMDD-HHMM-###", "{YY}{MM}{DD}-{hh}{mm}-{seq}.j6i", "{YY}{MM}{DD}-{hh}{mm}-{seq}.jpg"},
    {"YYMMDD-HHMMSS", "{YY}{MM}{DD}-{hh}{mm}{ss}.j6i", "{YY}{MM}{DD}-{hh}{mm}{ss}.jpg"},
}};

// Each numeric field is zero-padded to two digits, so month 5 prints "05"; a value over 99 prints
// all its digits.
std::string FieldText(std::string_view field, const NameFields& fields) {
    if (field == "Y4") return fields.year.fourDigits;
    if (field == "YY") return fields.year.twoDigits;
    if (field == "MM") return FormatText("%02d", fields.month);
    if (field == "DD") return FormatText("%02d", fields.day);
    if (field == "hh") return FormatText("%02d", fields.hour);
    if (field == "mm") return FormatText("%02d", fields.minute);
    if (field == "ss") return FormatText("%02d", fields.second);
    if (field == "seq") return fields.sequenceText;
    if (field == "size") return fields.sizeLabel;
    if (field == "letter") return fields.qualityLetter;
    if (field == "camera") return fields.cameraLabel;
    // A field name not listed here ends the process rather than printing nothing.
    std::abort();  // the patterns above name only these fields
}

// Copies literal text up to each '{', replaces the field up to the next '}', and repeats. For
// example, "{YY}{MM}{DD}-{seq}.j6i" with 2003-05-01 and seq "007" gives "030501-007.j6i". Every
// '{' must have a '}' after it, and the table keeps that.
std::string ExpandPattern(std::string_view pattern, const NameFields& fields) {
    std::string name;
    while (!pattern.empty()) {
        const auto open = pattern.find('{');
        name += pattern.substr(0, open);
        // With no '{' left, substr(0, npos) has already appended the rest of the pattern.
        if (open == std::string_view::npos) break;
        const auto close = pattern.find('}', open);
        name += FieldText(pattern.substr(open + 1, close - open - 1), fields);
        pattern.remove_prefix(close + 1);
    }
    return name;
}

// There are only two kinds, so anything that is not J6i gets ".jpg".
std::string_view KindExtension(FileKind kind) {
    return kind == FileKind::J6i ? ".j6i" : ".jpg";
}

// substr clamps to the text's length, so a prefix longer than the text simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Cuts the extension and inserts "-%03d" before it. "030501-007.jpg" at counter 12 gives
// "030501-007-012.jpg", and counter 1000 gives "-1000".
std::string SuffixedName(std::string_view baseName, int counter, FileKind kind) {
    const std::string_view stem = baseName.substr(0, baseName.size() - KindExtension(kind).size());
    return std::string(stem) + FormatText("-%03d", counter) + std::string(KindExtension(kind));
}

}  // namespace

std::string_view SchemeItemText(int schemeIndex) {
    return IsValidScheme(schemeIndex) ? kSchemes[schemeIndex].itemText : std::string_view{};
}

bool IsValidScheme(int schemeIndex) {
    return schemeIndex >= 0 && schemeIndex < kSchemeCount;
}

std::string MakeSequenceText(std::string_view fileName, int sequenceNumber, int subNumber) {
    // A number passed in wins over the file name; subNumber adds a second three-digit part.
    if (sequenceNumber != -1) {
        std::string text = FormatText("%03d", sequenceNumber);
        if (subNumber != -1) text += FormatText("-%03d", subNumber);
        return text;
    }
    // Up to three characters before the last dot fill "000" from the right; the walk stops at a
    // blank or the start of the name. The result is read as atol reads text.
    std::size_t end = fileName.rfind('.');
    // With no dot, the last characters of the whole name are used.
    if (end == std::string_view::npos) end = fileName.size();
    char digits[4] = {'0', '0', '0', '\0'};
    // Fills from the right. "DSC0042.J6I" gives "042", and "A B.J6I" stops at the blank, leaving
    // "00B".
    for (int slot = 2; slot >= 0 && end > 0 && fileName[end - 1] != ' '; --slot, --end) {
        digits[slot] = fileName[end - 1];
    }
    // atol stops at the first non-digit, so "00B" reads as 0 and prints "000", and "1a2" prints
    // "001".
    return FormatText("%03d", static_cast<int>(std::atol(digits)));
}

JpgLabels MakeJpgLabels(std::string_view maker, int resolution, int imageSize) {
    struct SizeRow {
        std::string_view label, letter;
    };
    // Sanyo cameras tell their size by the resolution number, every other maker by image size.
    constexpr SizeRow kSanyoFine = {"640x480", "H"};
    constexpr SizeRow kSanyoStandard = {"320x240", "L"};
    constexpr std::array<SizeRow, 5> kSizes = {{{"320x240", "L"},
                                                {"640x480", "L"},
                                                {"1024x384P", "P"},
                                                {"1024x768N", "S"},
                                                {"1024x768H", "H"}}};
    SizeRow size;
    // For Sanyo, resolution 2 gives 640x480/H and any other value gives 320x240/L; other makers
    // index kSizes by imageSize.
    if (StartsWith(maker, "Sanyo")) {
        size = resolution == 2 ? kSanyoFine : kSanyoStandard;
    } else if (imageSize >= 0 && imageSize < static_cast<int>(kSizes.size())) {
        size = kSizes[imageSize];
    }

    struct CameraRow {
        std::string_view makerPrefix, label;
    };
    // Tested in this order; the first prefix wins.
    constexpr std::array<CameraRow, 3> kCameras = {
        {{"OLYMPUS", "OLYMPUS"}, {"Sanyo", "CP200"}, {"SEIKO", "CP500"}}};
    // With no matching prefix, the camera label stays empty; matching is case-sensitive.
    std::string_view camera;
    for (const CameraRow& row : kCameras) {
        if (StartsWith(maker, row.makerPrefix)) {
            camera = row.label;
            break;
        }
    }
    return {std::string(size.label), std::string(size.letter), std::string(camera)};
}

std::optional<std::string> BuildNewName(FileKind kind, int schemeIndex, const NameFields& fields) {
    if (!IsValidScheme(schemeIndex)) return std::nullopt;
    const Scheme& scheme = kSchemes[schemeIndex];
    return ExpandPattern(kind == FileKind::J6i ? scheme.j6iPattern : scheme.jpgPattern, fields);
}

// The two-digit text is the stored value itself, so stored 3 prints "03"; "%04d" zero-pads the
// full year.
YearTexts J6iHeaderYear(int storedYear) {
    return {FormatText("%04d", J6iFullYear(storedYear)), FormatText("%02d", storedYear)};
}

// 103 gives "2003" and "03". The double modulo keeps the two-digit text non-negative below 1900,
// so -1 (1899) gives "99".
YearTexts CalendarYear(int yearsSince1900) {
    return {FormatText("%4d", yearsSince1900 + 1900),
            FormatText("%02d", (yearsSince1900 % 100 + 100) % 100)};
}

// A base path never remembered starts at 0, the base name itself.
int FreeNameMemo::StartCounter(const std::string& basePath) const {
    const auto found = nextCounter_.find(basePath);
    return found == nextCounter_.end() ? 0 : found->second;
}

// Stores the counter of the name just handed out, not the next one, so the next search tests that
// name again first.
void FreeNameMemo::Remember(const std::string& basePath, int counter) {
    nextCounter_[basePath] = counter;
}

std::string CandidateName(std::string_view baseName, int counter, FileKind kind) {
    return counter == 0 ? std::string(baseName) : SuffixedName(baseName, counter, kind);
}

FreeName FindFreeName(std::string_view destinationFolder, std::string_view baseName, FileKind kind,
                      FreeNameMemo* memo, PendingNames* pending) {
    const std::string basePath = JoinFolderPath(destinationFolder, baseName);
    // The loop has no end condition; it returns at the first name that is neither reserved nor
    // present.
    for (int counter = memo ? memo->StartCounter(basePath) : 0;; ++counter) {
        FreeName candidate;
        candidate.name = CandidateName(baseName, counter, kind);
        candidate.counter = counter;
        candidate.path = JoinFolderPath(destinationFolder, candidate.name);
        // A name reserved by a copy in flight is skipped without touching the disk.
        if (pending && pending->IsReserved(candidate.path)) continue;
        // A name the preview counts as gone is free even if it still exists on disk.
        const bool gone = pending && pending->IsGone(candidate.path);
        if (!gone && PathExists(candidate.path)) {
            // If the existing name is expected to be deleted by a copy in flight, settleAll waits
            // for those copies and the search restarts.
            if (pending && pending->IsDeletionExpected(candidate.path) && pending->settleAll) {
                // Once the copies in flight are settled, nothing is expected any more; the
                // search starts again from where a fresh one would.
                pending->settleAll();
                // Reads the start counter again; minus one offsets the loop's ++counter, so the
                // next try is that start.
                counter = (memo ? memo->StartCounter(basePath) : 0) - 1;
            }
            continue;
        }
        // Remembers this counter so the next file with the same base name starts here.
        if (memo) memo->Remember(basePath, counter);
        return candidate;
    }
}

}  // namespace kadoro
