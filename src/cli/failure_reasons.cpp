// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli convert's failure reasons.
#include "cli/failure_reasons.h"

#include <string_view>

#include "common/format_text.h"
#include "common/system_texts.h"
#include "platform/file_operations.h"
#include "platform/path_text.h"

namespace kadoro::cli {
namespace {

// The part of a log format before its "%s".
std::string_view FormatPrefix(std::string_view format) {
    // When the format has no "%s", find returns npos and the whole format is kept.
    return format.substr(0, format.find("%s"));
}

// An empty error code adds nothing, so "cannot be opened" stays as it is.
std::string WithSystemReason(const std::string& what, std::error_code error) {
    return error ? what + ": " + error.message() : what;
}

}  // namespace

// Compares the log line with each known text in turn; the first match gives the reason, and a line
// that matches none gives "failed".
std::string FailureReason(const std::string& line, const std::string& sourcePath,
                          const std::string& destinationFolder, std::error_code copyFailure) {
    const std::string name(FileNamePart(sourcePath));
    // The .REL texts include the file name, so they are formatted with it before comparing; the
    // .J6I and JPEG texts are compared as they stand.
    if (line == texts::kJ6iCannotOpen || line == texts::kJpegCannotOpen ||
        line == FormatText(texts::kRelCannotOpen, name.c_str())) {
        return WithSystemReason("cannot be opened", OpeningForReadingError(sourcePath));
    }
    if (line == texts::kJ6iReadError || line == FormatText(texts::kRelReadError, name.c_str())) {
        return "cannot be read whole: it is too short, or the disk gave an error";
    }
    if (line == texts::kJ6iCopyError || line == texts::kJpegCopyError) {
        // The copy's own error is preferred; only when there is none is the destination folder
        // checked for why writing into it fails.
        return WithSystemReason(
            "the copy could not be made",
            copyFailure ? copyFailure : WritingIntoFolderError(destinationFolder));
    }
    if (line == texts::kNotJ6i) return "is no .J6I image (its header is not one)";
    // Prefix matches, for texts whose "%s" part varies from line to line.
    if (line.starts_with(FormatPrefix(texts::kJpegFormatDiffers))) return "is no JPEG image";
    if (line.starts_with(FormatPrefix(texts::kJ6iNoPicture))) {
        return "holds no JPEG picture to export";
    }
    if (line == texts::kNoScheme) return "no naming scheme is chosen";
    if (line == FormatText(texts::kNotRel, name.c_str())) return "is no .REL index";
    if (line == FormatText(texts::kRelTruncated, name.c_str())) {
        return "the index is cut short: it has no end marker";
    }
    if (line == FormatText(texts::kRelUnsafeName, name.c_str())) {
        return "the index names an image by something other than a plain file name";
    }
    return "failed";
}

std::string DeleteFailureReason(const std::string& sourcePath) {
    // Read-only is tested first; any other cause gets the general reason.
    if (IsReadOnlyFile(sourcePath))
        return "its copy is made, but the source is read-only and stays";
    return "its copy is made, but the source stays: it changed after it was copied, or could not "
           "be deleted";
}

}  // namespace kadoro::cli
