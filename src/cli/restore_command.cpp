// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli restore.
#include "cli/restore_command.h"

#include <array>
#include <cstdio>

#include "cli/exit_codes.h"
#include "cli/folder_argument.h"
#include "common/format_text.h"
#include "common/system_texts.h"
#include "convert/naming.h"
#include "platform/file_reading.h"
#include "platform/path_text.h"
#include "platform/staged_copy.h"
#include "readers/camera_file_kinds.h"
#include "readers/j6i_export_format.h"

namespace kadoro::cli {
namespace {

// This prints the message prefixed with the command's name and returns the status, so a caller can
// fail in one return statement.
int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "kadoro-cli restore: %s\n", message.c_str());
    return status;
}

// Stages the original, makes it durable, places it under the first free name from its own
// name on, and makes the name durable.
std::optional<std::string> WriteDurably(const DestinationFolder& folder,
                                        const std::string& exportPath, const WholeFile& exported,
                                        const J6iOriginal& original) {
    // The copy is staged, read back, made durable and confirmed before it gets any final name. A
    // failure at any of these steps discards it, so no partial file ever stands under a real name.
    StagedCopy staged;
    if (folder.StageBuilt(original.bytes, exportPath, exported.identity, original.name, staged) !=
        StageResult::Staged) {
        return std::nullopt;
    }
    std::array<StagedCopy*, 1> copies = {&staged};
    // Each check runs only once the one before it has succeeded, because || short-circuits.
    if (!folder.ReadsBackAs(staged, original.bytes) || !folder.MakeDurable(copies) ||
        !folder.ConfirmWrittenBack(staged)) {
        folder.Discard(staged);
        return std::nullopt;
    }
    // A name taken between the search and the placement sends the search on.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const FreeName target = FindFreeName(folder.path(), original.name, FileKind::J6i);
        switch (folder.Place(staged, target.name)) {
            case PlaceResult::Placed:
                // The file already stands under target.name here, so it is not discarded, even
                // when making the placement durable fails.
                if (!folder.MakePlacementDurable(copies)) return std::nullopt;
                folder.Close(staged);
                return target.name;
            case PlaceResult::TargetExists:
                continue;
            case PlaceResult::Failed:
                folder.Discard(staged);
                return std::nullopt;
        }
    }
    folder.Discard(staged);
    return std::nullopt;
}

}  // namespace

int RunRestoreCommand(const std::vector<std::string>& arguments) {
    // Exactly two non-empty arguments are accepted, and anything else is a usage error.
    if (arguments.size() != 2 || arguments[0].empty() || arguments[1].empty()) {
        std::fprintf(stderr, "kadoro-cli restore: FILE and DEST_FOLDER are needed\nusage: %s\n",
                     kRestoreUsage);
        return kExitUsage;
    }
    const std::string& exportPath = arguments[0];
    // The read is capped at kMaxJ6iExportBytes. Any status other than Read, whatever its cause,
    // becomes the no-input exit.
    const WholeFile exported = ReadWholeFile(exportPath, kMaxJ6iExportBytes);
    if (exported.status != WholeFile::Status::Read) {
        return Fail("cannot read '" + exportPath + "'", kExitNoInput);
    }
    // No original that can be rebuilt, or one whose name is not a .J6I name, gives the data-error
    // exit.
    const auto original = RebuildJ6iOriginal(exported.bytes);
    // The free-name rule numbers a name before its four-letter extension.
    if (!original || CameraFileKindOf(original->name) != CameraFileKind::J6iImage) {
        return Fail("'" + exportPath + "' holds no intact original .J6I file", kExitDataError);
    }
    // The path is normalised for the work itself, but error messages quote the folder as the user
    // typed it.
    const std::string folderPath = NormaliseFolderArgument(arguments[1]);
    const auto folder = DestinationFolder::Open(folderPath);
    // A destination folder that cannot be opened is reported with the usage status, not with the
    // write-failure status.
    if (!folder) return Fail("cannot open the folder '" + arguments[1] + "'", kExitUsage);
    const auto name = WriteDurably(*folder, exportPath, exported, *original);
    if (!name) {
        // A write failure is printed on stdout, as the convert log prints it, and exits with the
        // failure status.
        std::printf("%s\n", texts::kJ6iCopyError);
        return kExitFailure;
    }
    // The name is printed with the same kNewName format that the convert log uses.
    std::printf("%s\n", FormatText(texts::kNewName, name->c_str()).c_str());
    return kExitSuccess;
}

}  // namespace kadoro::cli
