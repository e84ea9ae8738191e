// SPDX-License-Identifier: GPL-3.0-or-later
// The last steps that the J6I and JPEG converters share: log the new name, copy, maybe delete.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/conversion_context.h"
#include "platform/file_identity.h"

namespace kadoro {

// The numbers are the converters' own result codes for these outcomes, the same for every kind.
enum class CopyStepResult : int { Done = 0, CopyFailed = 4, DeleteFailed = 5 };

template <typename ConvertResult>
ConvertResult ToConvertResult(CopyStepResult step) {
    return static_cast<ConvertResult>(static_cast<int>(step));
}

// A file built from the source instead of copied from it (a .J6I exported as a JPEG file), its
// bytes checked by the builder; the staged file must read back as exactly these bytes.
struct BuiltFile {
    std::vector<std::uint8_t> bytes;
    FileIdentity builtFrom;  // the source as it was read to build them
};

struct CopyStepRequest {
    std::string sourceFolder;
    std::string sourcePath;
    std::string destinationFolder;
    std::string baseName;  // the new name before the collision rule
    FileKind kind;
    std::string copyErrorLine;         // the converter's own wording of a failed copy
    std::optional<BuiltFile> built{};  // staged instead of a copy of the source's bytes
};

// Finds a free name and stages the copy; "新名[...]" is logged with the name the copy gets. The
// copy is committed (made durable under its name, and its source deleted when the run asks for
// it) with the context's pace:
// before the call returns, or with its group, when the run settles it and writes its lines. A
// failed copy logs the converter's copy error line and leaves the source alone; a refused
// deletion logs "削除[...]" and "削除失敗" and keeps the copy. Done from a grouped run means
// handed on: the run turns the file's result into a failure if its group does not commit. A
// preview (RunOptions::dryRun) finds the name the same way and logs what a successful copy would
// log, touching nothing. With RunOptions::skipIdentical, a copy of the source's exact bytes that
// already stands under one of the names the search walks is taken as the copy: its name is
// logged, nothing is copied, and a source to be deleted goes once that copy has been flushed.
// A built file is staged from its bytes, read back and checked, and then committed as a copy is;
// with skipIdentical, a file holding exactly its bytes counts as its copy.
CopyStepResult CopyToFreeName(ConversionContext& context, const CopyStepRequest& request);

}  // namespace kadoro
