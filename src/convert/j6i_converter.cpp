// SPDX-License-Identifier: GPL-3.0-or-later
// Converting one .J6I image.
#include "convert/j6i_converter.h"

#include "common/format_text.h"
#include "common/system_texts.h"
#include "convert/copy_step.h"
#include "convert/j6i_export.h"
#include "readers/j6i_header.h"

namespace kadoro {

// Reads the header, builds the scheme name from its shot date, then either exports a JPEG or
// copies under a free name. Each early return writes one log line first and copies nothing.
J6iConvertResult ConvertJ6iFile(ConversionContext& context, const std::string& sourceFolder,
                                const std::string& fileName, const std::string& destinationFolder,
                                int sequenceNumber, int subNumber) {
    const std::string sourcePath = JoinFolderPath(sourceFolder, fileName);
    context.AwaitPendingDeletion(sourcePath);
    context.log.AppendLine(FormatText(texts::kJ6iOldName, fileName.c_str()));

    J6iHeader header;
    // A source this preview would have deleted already reads as the run would find it: missing.
    const J6iReadResult read = context.IsGoneInPreview(sourcePath)
                                   ? J6iReadResult::CannotOpen
                                   : ReadJ6iHeader(sourcePath, header);
    // Each header read failure maps to its own log line and result code; only Ok goes on to
    // naming.
    switch (read) {
        case J6iReadResult::CannotOpen:
            context.log.AppendLine(texts::kJ6iCannotOpen);
            return J6iConvertResult::CannotOpen;
        case J6iReadResult::ShortRead:
            context.log.AppendLine(texts::kJ6iReadError);
            return J6iConvertResult::ReadError;
        case J6iReadResult::NotJ6i:
            context.log.AppendLine(texts::kNotJ6i);
            return J6iConvertResult::NotJ6i;
        case J6iReadResult::Ok:
            break;
    }

    NameFields fields;
    // With sequenceNumber -1 the "###" comes from the file name; for example, group 7 with
    // subNumber 3 gives "007-003", and group 7 with -1 gives "007".
    fields.sequenceText = MakeSequenceText(fileName, sequenceNumber, subNumber);
    // The stored year keeps its own two digits for "YY", and J6iHeaderYear gives the four-digit
    // "Y4"; the other date fields go through BcdToInt as they are.
    fields.year = J6iHeaderYear(BcdToInt(header.shotYear()));
    fields.month = BcdToInt(header.shotMonth());
    fields.day = BcdToInt(header.shotDay());
    fields.hour = BcdToInt(header.shotHour());
    fields.minute = BcdToInt(header.shotMinute());
    fields.second = BcdToInt(header.shotSecond());

    const auto baseName = BuildNewName(FileKind::J6i, context.options.schemeIndex, fields);
    // An index outside 0-10 builds no name, so the run stops here before any file is touched.
    if (!baseName) {
        context.log.AppendLine(texts::kNoScheme);
        return J6iConvertResult::NoScheme;
    }

    // The export gets the header already read and the ".j6i" base name; JpgName swaps the
    // extension there.
    if (context.options.toJpeg) {
        return ExportJ6iAsJpeg(
            context, {sourceFolder, sourcePath, destinationFolder, fileName, *baseName, header});
    }
    // ToConvertResult maps the copy step's outcome onto this file's result codes.
    return ToConvertResult<J6iConvertResult>(
        CopyToFreeName(context, {sourceFolder, sourcePath, destinationFolder, *baseName,
                                 FileKind::J6i, texts::kJ6iCopyError}));
}

}  // namespace kadoro
