// SPDX-License-Identifier: GPL-3.0-or-later
// Recording a run through the write-logging file system and checking its crash states.
#include "crash/crash_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "crash/file_system_mount.h"
#include "crash/photo_check.h"
#include "crash/write_log_mount.h"
#include "support/loop_device.h"
#include "support/run_command.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

namespace kadoro::crash {
namespace {

constexpr std::size_t kScratchBytes = std::size_t{1} << 30;
constexpr std::size_t kBlockBytes = 4096;
constexpr const char* kSourceFolder = "DCIM";
constexpr const char* kDestinationFolder = "Pictures";

// The file systems of a run: image 0 holds the source, the last image the destination.
std::vector<FileSystemKind> ImagesOf(const CrashRunSetup& setup) {
    std::vector<FileSystemKind> images{setup.fileSystem};
    if (setup.destination) images.push_back(*setup.destination);
    return images;
}

// The files of one crash test, on a tmpfs of their own: images are sparse and fast to copy there.
struct Workspace {
    explicit Workspace(std::size_t images) {
        for (std::size_t i = 0; i < images; ++i) {
            const std::string n = std::to_string(i);
            writeLog.images.push_back(
                {Path("backing" + n + ".img"), Path("snapshot" + n + ".img")});
            folders.push_back({Folder("fs" + n), Folder("mirror" + n), Path("mount" + n + ".out")});
            stateImages.push_back(Path("state" + n + ".img"));
        }
    }

    test::TempFolder temp;
    test::SmallDisk scratch{temp.Join("scratch"), kScratchBytes};
    WriteLogFiles writeLog{{}, Path("write.log"), Folder("fuse"), Path("write_log_fs.out")};
    std::vector<MountFolders> folders;
    std::vector<std::string> stateImages;

    std::string Path(const std::string& name) const { return temp.Join("scratch/" + name); }
    std::string Folder(const std::string& name) const {
        std::filesystem::create_directories(Path(name));
        return Path(name);
    }
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void MakeSparseFile(const std::string& path, std::uint64_t bytes) {
    std::ofstream(path).close();
    if (::truncate(path.c_str(), static_cast<off_t>(bytes)) != 0)
        throw std::runtime_error("cannot size " + path);
}

// Makes what the file system holds durable: syncfs where the kernel runs it, and in any case an
// fsync of the device, which writes what sits in its page cache (where a FUSE program wrote) and
// flushes it.
void FlushFileSystem(const FileSystemMount& mounted, FileSystemKind kind,
                     const std::string& device) {
    const auto flush = [](const std::string& path, bool folder) {
        const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
        const bool flushed = fd >= 0 && (folder ? ::syncfs(fd) : ::fsync(fd)) == 0;
        if (fd >= 0) ::close(fd);
        if (!flushed) throw std::runtime_error("flushing " + path + " failed");
    };
    if (TraitsOf(kind).mountStyle != MountStyle::FuseOnDevice) flush(mounted.deviceRoot(), true);
    flush(device, false);
}

void RunUnderTestOn(const CrashRunSetup& setup, const std::string& source,
                    const std::string& destination) {
    if (setup.run == RunUnderTest::NaiveCopyThenRemove) {
        test::RunChecked(
            {"sh", "-c", "cp -- \"$1\"/* \"$2\"/ && rm -- \"$1\"/*", "sh", source, destination});
        return;
    }
    std::vector<std::string> command = {setup.kadoroCli, "convert", "--scheme", "3", "--delete"};
    if (setup.run == RunUnderTest::KadoroExportWithDelete) command.push_back("--to-jpeg");
    command.push_back(source);
    command.push_back(destination);
    test::RunChecked(command);
}

using LoopDevices = std::vector<std::unique_ptr<test::LoopDevice>>;
using Mounts = std::vector<std::unique_ptr<FileSystemMount>>;

LoopDevices AttachLoops(const std::vector<std::string>& files) {
    LoopDevices loops;
    for (const std::string& file : files) {
        loops.push_back(std::make_unique<test::LoopDevice>(file));
        loops.back()->ThrowUnlessAttached();
    }
    return loops;
}

// Unmounts image 0 (the source) first, then the others, and detaches the devices. After a run,
// the source's unmount writes and flushes what its journal would commit within seconds anyway
// (the deletions), before the destination's unmount flushes what it was never told to: so the
// log holds the state of a crash between the two.
void UndoInOrder(Mounts& mounts, LoopDevices& loops) {
    for (auto& mounted : mounts)
        mounted->UnmountOrThrow();
    for (auto& loop : loops)
        loop->DetachOrThrow();
}

// Makes the file systems on the logged images, fills the source folder, makes the destination
// folder, and logs the run and the unmounts. Every guard is undone in reverse order, also when a
// step throws.
void Record(const CrashRunSetup& setup, const Workspace& workspace,
            const std::vector<Photograph>& photos) {
    const std::vector<FileSystemKind> kinds = ImagesOf(setup);
    for (std::size_t i = 0; i < kinds.size(); ++i)
        MakeSparseFile(workspace.writeLog.images[i].backing, TraitsOf(kinds[i]).imageBytes);
    WriteLogMount writeLog(setup.writeLogProgram, workspace.writeLog);
    std::vector<std::string> logged;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        logged.push_back(writeLog.imagePath(i));
    LoopDevices loops = AttachLoops(logged);
    Mounts mounts;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        std::vector<std::string> make = TraitsOf(kinds[i]).makeCommand;
        make.push_back(loops[i]->path());
        test::RunChecked(make);
        mounts.push_back(std::make_unique<FileSystemMount>(kinds[i], loops[i]->path(),
                                                           workspace.folders[i], false));
        mounts.back()->ThrowUnlessMounted();
    }
    const std::string source = mounts.front()->root() + "/" + kSourceFolder;
    const std::string destination = mounts.back()->root() + "/" + kDestinationFolder;
    std::filesystem::create_directory(source);
    std::filesystem::create_directory(destination);
    WritePhotographs(photos, source);
    if (kinds.size() > 1) {
        // A FUSE program may keep the new folder in its memory: its unmount writes everything,
        // and the run gets a fresh mount.
        mounts.back()->UnmountOrThrow();
        mounts.back() = std::make_unique<FileSystemMount>(kinds.back(), loops.back()->path(),
                                                          workspace.folders.back(), false);
        mounts.back()->ThrowUnlessMounted();
    }
    for (std::size_t i = 0; i < kinds.size(); ++i)
        FlushFileSystem(*mounts[i], kinds[i], loops[i]->path());
    writeLog.StartLogging();
    RunUnderTestOn(setup, source, destination);
    writeLog.MarkRunEnded();
    UndoInOrder(mounts, loops);
    writeLog.Stop();
}

struct StateResult {
    std::string problem;  // "" when the state passes
    bool repairedAtMount = false;
};

// Recovers each image of one crash state, mounts them all and checks the photographs; a state
// that fsck leaves broken or that does not mount is a finding, not an error of the harness.
StateResult CheckState(const CrashRunSetup& setup, const Workspace& workspace,
                       const std::vector<Photograph>& photos) {
    const std::vector<FileSystemKind> kinds = ImagesOf(setup);
    StateResult result;
    const auto note = [&result](const std::string& problem) {
        if (!problem.empty()) result.problem += (result.problem.empty() ? "" : "; ") + problem;
    };
    const auto imageName = [&kinds](std::size_t i) {
        return kinds.size() == 1 ? std::string() : "image " + std::to_string(i) + ": ";
    };
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string problem = RecoverAfterCrash(kinds[i], workspace.stateImages[i]);
        if (!problem.empty()) note(imageName(i) + problem);
    }
    LoopDevices loops = AttachLoops(workspace.stateImages);
    Mounts mounts;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        mounts.push_back(std::make_unique<FileSystemMount>(kinds[i], loops[i]->path(),
                                                           workspace.folders[i], true));
        if (!mounts.back()->repairNote().empty()) result.repairedAtMount = true;
        if (!mounts.back()->mounted()) {
            note(imageName(i) + "does not mount: " + mounts.back()->error());
            mounts.pop_back();
            UndoInOrder(mounts, loops);
            return result;
        }
    }
    // The destination's files are read on the device's own file system (bindfs only mirrors
    // it); a photograph that fsck put into lost+found is named as such.
    const FileSystemKind destinationKind = kinds.back();
    const std::string lostAndFound =
        (TraitsOf(destinationKind).hasLostAndFound ? mounts.back() : mounts.front())->deviceRoot() +
        "/lost+found";
    const PhotoCheckResult checked =
        CheckPhotographs(photos, mounts.front()->deviceRoot() + "/" + kSourceFolder,
                         mounts.back()->deviceRoot() + "/" + kDestinationFolder, lostAndFound);
    if (!checked.ok()) {
        note(checked.Describe());
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (!mounts[i]->repairNote().empty()) note(imageName(i) + mounts[i]->repairNote());
        }
    }
    UndoInOrder(mounts, loops);
    return result;
}

}  // namespace

std::string CrashRunReport::Summary() const {
    char times[96];
    std::snprintf(times, sizeof times, "recorded in %.1f s, states checked in %.1f s",
                  recordSeconds, checkSeconds);
    std::string perImage;
    if (fsyncsPerImage.size() > 1) {
        perImage = " (";
        for (std::size_t i = 0; i < fsyncsPerImage.size(); ++i)
            perImage += (i == 0 ? "" : ", ") + std::string("image ") + std::to_string(i) + ": " +
                        std::to_string(blockWritesPerImage[i]) + " blocks, " +
                        std::to_string(fsyncsPerImage[i]) + " flushes";
        perImage += ")";
    }
    const std::string repaired = repairedAtMount == 0 ? ""
                                                      : ", " + std::to_string(repairedAtMount) +
                                                            " mounted only after ntfsfix";
    const std::string unmount = unmountFailures.empty()
                                    ? ""
                                    : ", " + std::to_string(unmountFailures.size()) +
                                          " more failing only within the destination's own unmount";
    return fileSystem + ": " + std::to_string(loggedWrites) + " writes logged (" +
           std::to_string(blockWrites) + " of 4 KiB blocks), " + std::to_string(fsyncs) +
           " flushes" + perImage + ", " + std::to_string(states) + " crash states, " +
           std::to_string(failures.size()) + " failing" + repaired + unmount + "; " + times;
}

namespace {

std::string ListOf(const std::string& fileSystem, const std::vector<StateFailure>& failures) {
    std::string text;
    for (const StateFailure& failure : failures)
        text += fileSystem + ", " + failure.state + ": " + failure.problem + "\n";
    return text;
}

// Whether the state holds writes that the destination's file system made at its own unmount,
// after the run had ended.
bool TornInDestinationUnmount(const WriteLog& log, const CrashState& state, unsigned destination) {
    if (!log.runEndedAt) return false;
    for (const std::size_t write : state.writes) {
        if (write >= *log.runEndedAt && log.writes[write].image == destination) return true;
    }
    return false;
}

}  // namespace

std::string CrashRunReport::FailureList() const {
    return ListOf(fileSystem, failures);
}

std::string CrashRunReport::UnmountFailureList() const {
    return ListOf(fileSystem, unmountFailures);
}

CrashRunReport RecordAndCheck(const CrashRunSetup& setup) {
    const std::vector<FileSystemKind> kinds = ImagesOf(setup);
    Workspace workspace(kinds.size());
    if (!workspace.scratch.mounted())
        throw std::runtime_error("cannot mount a tmpfs for the images at " +
                                 workspace.scratch.path());
    const std::vector<Photograph> photos =
        MakePhotographs(setup.photographs, setup.run == RunUnderTest::KadoroExportWithDelete);
    CrashRunReport report;
    report.fileSystem = TraitsOf(setup.fileSystem).description;
    if (setup.destination) report.fileSystem += " to " + TraitsOf(*setup.destination).description;

    const auto recordStart = std::chrono::steady_clock::now();
    Record(setup, workspace, photos);
    report.recordSeconds = SecondsSince(recordStart);

    const auto checkStart = std::chrono::steady_clock::now();
    const WriteLog logged = ReadWriteLog(workspace.writeLog.log);
    const WriteLog log = SplitIntoBlocks(logged, kBlockBytes);
    report.loggedWrites = logged.writes.size();
    report.blockWrites = log.writes.size();
    report.fsyncs = log.fsyncs.size();
    report.blockWritesPerImage.assign(kinds.size(), 0);
    report.fsyncsPerImage.assign(kinds.size(), 0);
    for (const LoggedWrite& write : log.writes)
        ++report.blockWritesPerImage.at(write.image);
    for (const LoggedFsync& fsync : log.fsyncs)
        ++report.fsyncsPerImage.at(fsync.image);
    const std::vector<CrashState> states = PlanCrashStates(log, setup.plan);
    report.states = states.size();
    for (const CrashState& state : states) {
        for (std::size_t i = 0; i < kinds.size(); ++i)
            BuildCrashImage(workspace.writeLog.images[i].snapshot, log, state,
                            workspace.stateImages[i], static_cast<unsigned>(i));
        const StateResult result = CheckState(setup, workspace, photos);
        if (result.repairedAtMount) ++report.repairedAtMount;
        if (result.problem.empty()) continue;
        const unsigned destination = static_cast<unsigned>(kinds.size() - 1);
        const bool ownUnmount = TraitsOf(kinds.back()).unmountTearsItsOwnMetadata &&
                                TornInDestinationUnmount(log, state, destination);
        (ownUnmount ? report.unmountFailures : report.failures)
            .push_back({state.label, result.problem});
    }
    report.checkSeconds = SecondsSince(checkStart);
    return report;
}

}  // namespace kadoro::crash
