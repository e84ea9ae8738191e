// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli convert.
#include "cli/convert_command.h"

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <utility>

#include "cli/exit_codes.h"
#include "cli/folder_argument.h"
#include "cli/interrupt_watch.h"
#include "cli/printing_log_sink.h"
#include "cli/run_report.h"
#include "cli/source_files.h"
#include "cli/terminal.h"
#include "common/system_texts.h"
#include "convert/run_driver.h"
#include "platform/file_operations.h"
#include "platform/folder_listing.h"
#include "platform/path_text.h"
#include "readers/camera_file_kinds.h"
#include "readers/exif_facts.h"

namespace kadoro::cli {
namespace {

// Filled by ParseArguments. The folder fields hold the normalised paths the run uses, while the
// argument fields keep the user's spelling for messages.
struct ConvertArguments {
    RunOptions options;
    bool recursive = false;
    bool quiet = false;  // nothing on standard error but errors
    bool json = false;
    std::string sourceArgument;  // as given, for messages
    std::string destinationArgument;
    std::string sourceFolder;
    std::string destinationFolder;
    std::vector<std::string> fileNames;  // empty: every file the source file list would show
};

// Every usage error ends with the usage text and status kExitUsage, 64.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "kadoro-cli convert: %s\nusage: %s\n", message.c_str(), kConvertUsage);
    return kExitUsage;
}

int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "kadoro-cli convert: %s\n", message.c_str());
    return status;
}

// Accepts one or two decimal digits only, so "07" gives 7, while "", "+3", "-1" and "100" are
// refused before IsValidScheme decides the range.
std::optional<int> ParseScheme(const std::string& text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (!IsValidScheme(value)) return std::nullopt;
    return value;
}

// Parses the arguments into parsed; returns an error message, or nothing when they are valid.
std::optional<std::string> ParseArguments(const std::vector<std::string>& arguments,
                                          ConvertArguments& parsed) {
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument, a lone "-" and everything after "--" are positional, so a folder
        // named "-x" can be given as "-- -x".
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            positional.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--delete") {
            parsed.options.deleteSource = true;
        } else if (argument == "--dry-run") {
            parsed.options.dryRun = true;
        } else if (argument == "-q" || argument == "--quiet") {
            parsed.quiet = true;
        } else if (argument == "--json") {
            parsed.json = true;
        } else if (argument == "-r" || argument == "--recursive") {
            parsed.recursive = true;
        } else if (argument == "--skip-identical") {
            parsed.options.skipIdentical = true;
        } else if (argument == "--to-jpeg") {
            if (!ExifSupported()) return "--to-jpeg needs the Exif library, which this build lacks";
            parsed.options.toJpeg = true;
        } else if (argument == "--scheme" || argument.starts_with("--scheme=")) {
            std::string value;
            if (argument == "--scheme") {
                // A --scheme at the very end has no value to take and fails here instead of
                // reading past the end.
                if (i + 1 == arguments.size()) return "--scheme needs a number from 0 to 10";
                value = arguments[++i];
            } else {
                value = argument.substr(9);
            }
            const auto scheme = ParseScheme(value);
            if (!scheme) return "--scheme takes a number from 0 to 10, not '" + value + "'";
            parsed.options.schemeIndex = *scheme;
        } else {
            return "unknown option '" + argument + "'";
        }
    }
    // The first two positional arguments are the folders and any further ones are file names;
    // options may stand before, between or after them.
    if (positional.size() < 2) return "SOURCE_FOLDER and DEST_FOLDER are required";
    parsed.sourceArgument = positional[0];
    parsed.destinationArgument = positional[1];
    parsed.sourceFolder = NormaliseFolderArgument(positional[0]);
    parsed.destinationFolder = NormaliseFolderArgument(positional[1]);
    parsed.fileNames.assign(positional.begin() + 2, positional.end());
    for (const std::string& name : parsed.fileNames) {
        // A name is accepted only when FileNamePart gives it back unchanged; "." and ".." are
        // refused because they name folders.
        if (FileNamePart(name) != name || name == "." || name == "..") {
            return "FILE must be a bare name in SOURCE_FOLDER, not '" + name + "'";
        }
    }
    if (parsed.recursive && !parsed.fileNames.empty()) {
        return "FILE names files of SOURCE_FOLDER itself; it cannot go with --recursive";
    }
    return std::nullopt;
}

// Checks the two folders. Returns the exit status when the run cannot go on.
std::optional<int> CheckFolders(const ConvertArguments& parsed) {
    const std::string& source = parsed.sourceArgument;
    const std::string& destination = parsed.destinationArgument;
    // A path that exists but is not a folder gets its own message; both cases exit with
    // kExitNoInput.
    if (!IsExistingFolder(parsed.sourceFolder)) {
        if (PathExists(parsed.sourceFolder)) {
            return Fail("source '" + source + "' is not a folder", kExitNoInput);
        }
        return Fail("source folder '" + source + "' does not exist", kExitNoInput);
    }
    // Copies into the folder being read would be read again as sources, and with --delete a
    // photograph would end up only under a new name in the folder it came from.
    if (IsSameFolder(parsed.sourceFolder, parsed.destinationFolder)) {
        return UsageError("the destination folder '" + destination +
                          "' is the source folder itself; choose another one");
    }
    // A destination inside the source matters only with --recursive, because without it only the
    // source's own files are read.
    if (parsed.recursive && IsSameOrInside(parsed.destinationFolder, parsed.sourceFolder)) {
        return UsageError("the destination folder '" + destination + "' lies inside the source '" +
                          source + "', which --recursive reads whole; choose one outside it");
    }
    // A missing destination is accepted when its parent exists. It is made later by
    // MakeDestination, so a run refused before that point creates nothing.
    if (IsExistingFolder(parsed.destinationFolder)) return std::nullopt;
    if (PathExists(parsed.destinationFolder)) {
        return Fail("destination '" + destination + "' is not a folder", kExitCannotCreate);
    }
    const std::string parent = FolderOf(parsed.destinationFolder);
    if (!IsExistingFolder(parent)) {
        return UsageError("the destination folder '" + destination +
                          "' does not exist, and neither does the folder it would be made in");
    }
    return std::nullopt;
}

// Makes the destination when it is not there yet (not in a preview), once the run is known to
// have files to take up. Returns the exit status when it cannot be made.
std::optional<int> MakeDestination(const ConvertArguments& parsed) {
    const std::string& destination = parsed.destinationArgument;
    if (IsExistingFolder(parsed.destinationFolder)) return std::nullopt;
    // In a dry run the folder is only announced, so a preview can target a path that does not
    // exist yet.
    if (parsed.options.dryRun) {
        if (!parsed.quiet) {
            std::fprintf(stderr, "kadoro-cli convert: the destination folder '%s' would be made\n",
                         destination.c_str());
        }
        return std::nullopt;
    }
    if (const std::error_code error = MakeFolderDurably(parsed.destinationFolder)) {
        return Fail("cannot make the destination folder '" + destination + "': " + error.message(),
                    kExitCannotCreate);
    }
    if (!parsed.quiet) {
        std::fprintf(stderr, "kadoro-cli convert: made the destination folder '%s'\n",
                     destination.c_str());
    }
    return std::nullopt;
}

}  // namespace

int RunConvertCommand(const std::vector<std::string>& arguments) {
    // Set up before parsing, so a Ctrl+C at any point is recorded; its signal number later decides
    // the exit status.
    const InterruptWatch interrupts;
    ConvertArguments parsed;
    if (const auto error = ParseArguments(arguments, parsed)) return UsageError(*error);
    if (const auto status = CheckFolders(parsed)) return *status;
    RunRequest request{parsed.sourceFolder, parsed.destinationFolder, {}, parsed.options};
    // Failures met before the run: folders below the source that cannot be read, named files
    // that are no camera files.
    int failuresBefore = 0;
    // Without file names the whole listing is used. An unreadable source folder ends the run,
    // while unreadable folders below it are only reported and counted.
    if (parsed.fileNames.empty()) {
        SourceFiles files = ListSourceFiles(parsed.sourceFolder, parsed.recursive);
        for (const UnreadableFolder& folder : files.unreadable) {
            if (folder.path == parsed.sourceFolder) {
                return Fail("cannot read source folder '" + parsed.sourceArgument +
                                "': " + folder.error.message(),
                            kExitNoInput);
            }
            std::fprintf(stderr, "kadoro-cli convert: cannot read folder '%s': %s\n",
                         folder.path.c_str(), folder.error.message().c_str());
            ++failuresBefore;
        }
        // An empty non-recursive listing whose subfolders hold camera files fails with a hint,
        // instead of quietly converting nothing.
        if (files.entries.empty() && !parsed.recursive &&
            FolderBelowHoldsCameraFiles(parsed.sourceFolder)) {
            return Fail("'" + parsed.sourceArgument +
                            "' holds no camera file, but folders below it do; "
                            "--recursive converts them",
                        kExitFailure);
        }
        request.files = std::move(files.entries);
    } else {
        for (const std::string& name : parsed.fileNames) {
            // A name that is no camera file is warned about and counted as a failure, but is still
            // added to the request like the others.
            if (!CameraFileKindOf(name)) {
                std::fprintf(stderr,
                             "kadoro-cli convert: '%s' is no camera file (.J6I, .REL, .JPG, "
                             ".JPEG); it is left alone\n",
                             name.c_str());
                ++failuresBefore;
            }
            request.files.emplace_back(name, true);
        }
    }
    // Made only after the file list is settled, so every return above happens before anything is
    // created.
    if (const auto status = MakeDestination(parsed)) return *status;

    // The log goes out once per file, when the sink flushes it, also where standard output is
    // a terminal, which would otherwise take one write per line.
    std::setvbuf(stdout, nullptr, _IOFBF, std::size_t{64} << 10);

    // The run stops on Ctrl+C and when its log cannot be written.
    std::stop_source runStop;
    // Ctrl+C reaches the run through runStop, which the log sink can also stop; the run watches
    // runStop's token alone.
    const std::stop_callback forwardInterrupt(interrupts.token(),
                                              [&runStop] { runStop.request_stop(); });
    PrintingLogSink log(runStop);
    // Progress is shown only when not quiet and standard error is a terminal, so redirected error
    // output gets no progress lines.
    const bool progress = !parsed.quiet && IsTerminal(stderr);
    RunReport report(log, request, {parsed.quiet, parsed.json, progress});
    const RunSummary summary = RunConversion(request, report, &report, runStop.get_token());
    // Progress is ended before any closing line or summary is written.
    report.EndProgress();
    const bool preview = parsed.options.dryRun;
    // A preview converted nothing: it does not close with the run's closing line. JSON output
    // holds the files' records alone.
    if (!preview && !parsed.json) log.AppendLine(texts::kConversionFinished);
    const char* const promise = preview ? "nothing was copied, created or deleted"
                                        : "every copy made is complete and no source was deleted "
                                          "without its copy";
    // A failed log takes precedence over a stop: the exit is kExitIoError, 74, even when the run
    // was also interrupted.
    if (!log.Finish()) {
        std::fprintf(stderr,
                     "kadoro-cli convert: the log could not be written to standard output; "
                     "stopped after %zu of %zu files, %s\n",
                     summary.finished, summary.selected, promise);
        report.PrintSummary(summary, failuresBefore);
        return kExitIoError;
    }
    if (summary.stopped) {
        std::fprintf(stderr, "kadoro-cli convert: stopped after %zu of %zu files; %s\n",
                     summary.finished, summary.selected, promise);
        report.PrintSummary(summary, failuresBefore);
        // The status follows the shells' convention: SIGTERM, 15, gives 143. A stop with no
        // recorded signal is reported as SIGINT, 130.
        return kExitSignalBase + (interrupts.signal() != 0 ? interrupts.signal() : SIGINT);
    }
    if (preview && !parsed.quiet) {
        std::fprintf(stderr, "kadoro-cli convert: dry run, %s\n", promise);
    }
    report.PrintSummary(summary, failuresBefore);
    // Failures met before the run count too, so a single refused named file is enough to make the
    // exit status kExitFailure.
    return summary.failed == 0 && failuresBefore == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace kadoro::cli
