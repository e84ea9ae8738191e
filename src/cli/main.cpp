// SPDX-License-Identifier: GPL-3.0-or-later
// kadoro-cli: the headless front end over the same core as the main window.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/convert_command.h"
#include "cli/exit_codes.h"
#include "cli/info_command.h"
#include "cli/restore_command.h"
#include "common/version_option.h"
#include "convert/naming.h"
#include "platform/memory_reuse.h"
#include "platform/open_file_limit.h"

namespace {

// Help goes to stdout, and the same text goes to stderr on a usage error. The three usage lines
// come from each subcommand's own constant, so the help and each command's error message agree.
void PrintUsage(std::FILE* stream) {
    std::fprintf(
        stream,
        "usage: %s\n"
        "       %s\n"
        "       %s\n"
        "       kadoro-cli --help | --version\n\n"
        "Copies camera files (.J6I, .REL, .JPG, .JPEG) from SOURCE_FOLDER into DEST_FOLDER\n"
        "under names built from the shooting date inside them (a JPEG's camera text, else\n"
        "its Exif date, else its file time); nothing is ever overwritten.\n"
        "Standard error says why each file failed, the system's reason where there is\n"
        "one, closes with a summary and, when it is a terminal, shows the progress.\n"
        "Without FILE, every camera file of SOURCE_FOLDER is converted. An image that a\n"
        ".REL index of the run lists is converted through the index only, once.\n"
        "DEST_FOLDER is made when it does not exist (the folder it goes in must); it may\n"
        "be neither SOURCE_FOLDER itself nor, with --recursive, inside it.\n"
        "info prints the information report of one camera file.\n"
        "restore writes the original .J6I file kept inside a JPEG file made by --to-jpeg\n"
        "back into DEST_FOLDER under its original name (never over an existing file).\n\n"
        "  --scheme N  naming scheme 0-10 (default 0):\n",
        kadoro::cli::kConvertUsage, kadoro::cli::kInfoUsage, kadoro::cli::kRestoreUsage);
    // There is one line per scheme, numbered from 0 to kSchemeCount-1 and right-aligned to two
    // places. The text comes from SchemeItemText, so the list follows the naming table rather than
    // a copy of it.
    for (int scheme = 0; scheme < kadoro::kSchemeCount; ++scheme) {
        std::fprintf(stream, "               %2d  %s\n", scheme,
                     std::string(kadoro::SchemeItemText(scheme)).c_str());
    }
    // This is a second call because the scheme list has to sit between the options before it and
    // those after it.
    std::fprintf(stream,
                 "  --delete    delete each source file once its copy is safely on disk\n"
                 "  --skip-identical\n"
                 "              a file whose exact bytes already stand in DEST_FOLDER under its\n"
                 "              new name or one of its numbered names (-001, -002, ...) counts\n"
                 "              as copied there; with --delete that copy is flushed to disk and\n"
                 "              the source deleted. Rerun an interrupted --delete run with it to\n"
                 "              finish the move without duplicates\n"
                 "  --to-jpeg   write each .J6I image as a standard JPEG file (.jpg) dated by\n"
                 "              Exif, with the original kept inside it (see restore); the\n"
                 "              picture's bytes are not re-encoded\n"
                 "  --dry-run   print the log the run would write, with the new names it would\n"
                 "              give, and copy, create and delete nothing\n"
                 "  -r, --recursive\n"
                 "              also the camera files of every folder below SOURCE_FOLDER\n"
                 "              (DCIM/100XXXXX/ ...), folder by folder in name order, all into\n"
                 "              DEST_FOLDER; an index there lists the images of its own folder\n"
                 "  -q, --quiet print nothing on standard error but errors: no summary, no\n"
                 "              progress, no notes\n"
                 "  --json      instead of the log, one JSON object per line for each file and\n"
                 "              each image of an index (see kadoro-cli(1)); also with --dry-run\n"
                 "  -h, --help  print this help\n"
                 "  --version   print the version and the licence\n"
                 "  --          every argument after it is a folder or a file\n\n"
                 "Exit status of convert: 0 all converted, 1 some file failed (also a named\n"
                 "FILE that is no camera file, a folder below the source that cannot be read,\n"
                 "or a source with camera files only in folders below it without --recursive),\n"
                 "64 usage error (also DEST_FOLDER the source or, with --recursive, inside it,\n"
                 "or its parent folder missing), 66 source folder missing or unreadable,\n"
                 "73 DEST_FOLDER cannot be made, 74 the log could not be written (the run\n"
                 "stopped), 130 stopped by Ctrl+C, 143 by SIGTERM (the files done so far stay\n"
                 "done; nothing is left half-copied). A dry run exits as the run would for\n"
                 "files that cannot be read.\n"
                 "Exit status of info: 0 report complete, 1 REL index, 2 no camera data,\n"
                 "3 cannot open, 4 J6I header short, 64 usage error.\n"
                 "Exit status of restore: 0 restored, 1 could not be written, 64 usage error,\n"
                 "65 no intact original inside, 66 FILE cannot be read.\n"
                 "See kadoro-cli(1) for examples of every scheme.\n");
}

}  // namespace

int main(int argc, char** argv) {
    // These process-wide settings are made before any subcommand runs.
    kadoro::RaiseOpenFileLimit();
    kadoro::KeepFreedMemoryForReuse();
    // argv[0], the program's own name, is left out.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // With no arguments at all, the usage goes to stderr and the process exits with the usage
    // status.
    if (arguments.empty()) {
        PrintUsage(stderr);
        return kadoro::cli::kExitUsage;
    }
    // The command is copied, not referenced, because the erase below shifts the vector and would
    // leave a reference to the first element pointing at the next argument.
    const std::string command = arguments.front();
    arguments.erase(arguments.begin());
    // --version and the word "help" are recognised only as the first argument.
    if (command == "--version") return kadoro::PrintVersion("kadoro-cli");
    if (command == "--help" || command == "-h" || command == "help") {
        PrintUsage(stdout);
        return kadoro::cli::kExitSuccess;
    }
    // A -h or --help anywhere after the first argument prints the help and succeeds, whatever the
    // command is. For example, "kadoro-cli frob -h" prints the help rather than reporting an
    // unknown command.
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            PrintUsage(stdout);
            return kadoro::cli::kExitSuccess;
        }
    }
    // Each subcommand gets only the arguments after its name, and its return value becomes the
    // process's exit status.
    if (command == "convert") return kadoro::cli::RunConvertCommand(arguments);
    if (command == "info") return kadoro::cli::RunInfoCommand(arguments);
    if (command == "restore") return kadoro::cli::RunRestoreCommand(arguments);
    // An unknown command is named on stderr, followed by the full usage, and exits with the usage
    // status.
    std::fprintf(stderr, "kadoro-cli: unknown command '%s'\n", command.c_str());
    PrintUsage(stderr);
    return kadoro::cli::kExitUsage;
}
