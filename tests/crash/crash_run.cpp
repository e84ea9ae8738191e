// Recording a run through the write-logging file system and checking its crash states.
#include "crash/crash_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "crash/photo_check.h"
#include "crash/write_log_mount.h"
#include "support/device_mount.h"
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

// The files of one crash test, on a tmpfs of their own: images are sparse and fast to copy there.
struct Workspace {
    test::TempFolder temp;
    test::SmallDisk scratch{temp.Join("scratch"), kScratchBytes};
    WriteLogFiles writeLog{Path("backing.img"), Path("snapshot.img"), Path("write.log"),
                           Folder("fuse"), Path("write_log_fs.out")};
    std::string fileSystemFolder = Folder("fs");
    std::string stateImage = Path("state.img");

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

void FlushFileSystemOf(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = fd >= 0 && ::syncfs(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!flushed) throw std::runtime_error("syncfs " + folder + " failed");
}

void RunUnderTestOn(const CrashRunSetup& setup, const std::string& source,
                    const std::string& destination) {
    if (setup.run == RunUnderTest::NaiveCopyThenRemove) {
        test::RunChecked(
            {"sh", "-c", "cp -- \"$1\"/* \"$2\"/ && rm -- \"$1\"/*", "sh", source, destination});
        return;
    }
    test::RunChecked(
        {setup.kadoroCli, "convert", "--scheme", "3", "--delete", source, destination});
}

// Makes the file system on the logged image, fills the source folder, and logs the run and the
// unmount. Every guard is undone in reverse order, also when a step throws.
void Record(const CrashRunSetup& setup, const Workspace& workspace,
            const std::vector<Photograph>& photos) {
    const FileSystemTraits& traits = TraitsOf(setup.fileSystem);
    MakeSparseFile(workspace.writeLog.backing, traits.imageBytes);
    WriteLogMount writeLog(setup.writeLogProgram, workspace.writeLog);
    test::LoopDevice loop(writeLog.imagePath());
    loop.ThrowUnlessAttached();
    std::vector<std::string> make = traits.makeCommand;
    make.push_back(loop.path());
    test::RunChecked(make);
    test::DeviceMount mounted(loop.path(), workspace.fileSystemFolder, traits.kernelType);
    mounted.ThrowUnlessMounted();
    const std::string source = workspace.fileSystemFolder + "/" + kSourceFolder;
    const std::string destination = workspace.fileSystemFolder + "/" + kDestinationFolder;
    std::filesystem::create_directory(source);
    std::filesystem::create_directory(destination);
    WritePhotographs(photos, source);
    FlushFileSystemOf(workspace.fileSystemFolder);
    writeLog.StartLogging();
    RunUnderTestOn(setup, source, destination);
    mounted.UnmountOrThrow();
    loop.DetachOrThrow();
    writeLog.Stop();
}

// Mounts one crash state's image and checks the photographs on it; what is wrong, or "". A state
// that does not mount is a finding, not an error of the harness.
std::string CheckMounted(const CrashRunSetup& setup, const Workspace& workspace,
                         const std::vector<Photograph>& photos, const std::string& device) {
    const FileSystemTraits& traits = TraitsOf(setup.fileSystem);
    test::DeviceMount mounted(device, workspace.fileSystemFolder, traits.kernelType,
                              traits.crashMountOptions);
    if (!mounted.mounted()) return "does not mount: " + mounted.error();
    const PhotoCheckResult result =
        CheckPhotographs(photos, workspace.fileSystemFolder + "/" + kSourceFolder,
                         workspace.fileSystemFolder + "/" + kDestinationFolder,
                         workspace.fileSystemFolder + "/lost+found");
    mounted.UnmountOrThrow();
    return result.ok() ? "" : result.Describe();
}

// Recovers, mounts and checks one crash state's image; "" when it passes.
std::string CheckState(const CrashRunSetup& setup, const Workspace& workspace,
                       const std::vector<Photograph>& photos) {
    std::string problem = RecoverAfterCrash(setup.fileSystem, workspace.stateImage);
    test::LoopDevice loop(workspace.stateImage);
    loop.ThrowUnlessAttached();
    const std::string found = CheckMounted(setup, workspace, photos, loop.path());
    if (!found.empty()) problem += (problem.empty() ? "" : "; ") + found;
    loop.DetachOrThrow();
    return problem;
}

}  // namespace

std::string CrashRunReport::Summary() const {
    char times[96];
    std::snprintf(times, sizeof times, "recorded in %.1f s, states checked in %.1f s",
                  recordSeconds, checkSeconds);
    return fileSystem + ": " + std::to_string(loggedWrites) + " writes logged (" +
           std::to_string(blockWrites) + " of 4 KiB blocks), " + std::to_string(fsyncs) +
           " flushes, " + std::to_string(states) + " crash states, " +
           std::to_string(failures.size()) + " failing; " + times;
}

std::string CrashRunReport::FailureList() const {
    std::string text;
    for (const StateFailure& failure : failures)
        text += fileSystem + ", " + failure.state + ": " + failure.problem + "\n";
    return text;
}

CrashRunReport RecordAndCheck(const CrashRunSetup& setup) {
    Workspace workspace;
    if (!workspace.scratch.mounted())
        throw std::runtime_error("cannot mount a tmpfs for the images at " +
                                 workspace.scratch.path());
    const std::vector<Photograph> photos = MakePhotographs(setup.photographs);
    CrashRunReport report;
    report.fileSystem = TraitsOf(setup.fileSystem).description;

    const auto recordStart = std::chrono::steady_clock::now();
    Record(setup, workspace, photos);
    report.recordSeconds = SecondsSince(recordStart);

    const auto checkStart = std::chrono::steady_clock::now();
    const WriteLog logged = ReadWriteLog(workspace.writeLog.log);
    const WriteLog log = SplitIntoBlocks(logged, kBlockBytes);
    report.loggedWrites = logged.writes.size();
    report.blockWrites = log.writes.size();
    report.fsyncs = log.fsyncs.size();
    const std::vector<CrashState> states = PlanCrashStates(log, setup.plan);
    report.states = states.size();
    for (const CrashState& state : states) {
        BuildCrashImage(workspace.writeLog.snapshot, log, state, workspace.stateImage);
        const std::string problem = CheckState(setup, workspace, photos);
        if (!problem.empty()) report.failures.push_back({state.label, problem});
    }
    report.checkSeconds = SecondsSince(checkStart);
    return report;
}

}  // namespace kadoro::crash
