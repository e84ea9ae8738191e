// SPDX-License-Identifier: GPL-3.0-or-later
// Running programs from Windows tests with CreateProcessW and pipes.
#include "windows/child_process.h"

#include <windows.h>

#include <thread>

#include "support/windows_paths.h"

namespace kadoro::test {
namespace {

// Each part is wrapped in double quotes so that paths with spaces stay one argument: program "C:\a
// b\x.exe" with argument "y" gives "C:\a b\x.exe" "y" with both parts quoted.
std::wstring CommandLine(const std::string& program, const std::vector<std::string>& arguments) {
    std::wstring line = L"\"" + PathFromUtf8(program).wstring() + L"\"";
    for (const std::string& argument : arguments) {
        line += L" \"" + PathFromUtf8(argument).wstring() + L"\"";
    }
    return line;
}

// Reads until ReadFile fails or returns no bytes, which on an anonymous pipe happens once every
// write end is closed; until then each call blocks.
std::string ReadAll(HANDLE pipe) {
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    return bytes;
}

}  // namespace

std::string ProgramBeside(const std::string& name) {
    wchar_t path[MAX_PATH];
    // With a null module the path is that of the running test executable, and the program name is
    // joined to its folder.
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::filesystem::path self(std::wstring(path, length));
    return Utf8Text(self.parent_path() / PathFromUtf8(name));
}

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments) {
    // Pipe handles are made inheritable so the child can get the write ends; the read ends are
    // then marked not inheritable, so only this process holds them.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    ::CreatePipe(&outRead, &outWrite, &inherit, 0);
    ::CreatePipe(&errRead, &errWrite, &inherit, 0);
    ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // Standard input is passed through unchanged; only output and error go to the pipes.
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    std::wstring line = CommandLine(program, arguments);
    ChildResult result;
    // Handles are inherited (TRUE) so the write ends reach the child; the parent then closes its
    // own copies, without which ReadAll would never see the end of either pipe.
    const bool created = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    ::CloseHandle(outWrite);
    ::CloseHandle(errWrite);
    if (created) {
        std::string errors;
        // Standard error is drained on its own thread while standard output is read here, so a
        // child that fills one pipe while the other is being read cannot block forever.
        std::thread errorReader([&] { errors = ReadAll(errRead); });
        result.output = ReadAll(outRead);
        errorReader.join();
        result.errors = std::move(errors);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        ::GetExitCodeProcess(process.hProcess, &code);
        result.exitCode = static_cast<int>(code);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::CloseHandle(outRead);
    ::CloseHandle(errRead);
    // If the process could not be created, the result keeps exitCode -1 and empty output and
    // errors.
    return result;
}

// No handles are inherited or redirected; the thread handle is closed at once and only the process
// handle and id are kept. On failure process_ stays null, so started() is false.
StartedChild::StartedChild(const std::string& program, const std::vector<std::string>& arguments) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring line = CommandLine(program, arguments);
    if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP,
                         nullptr, nullptr, &startup, &process)) {
        ::CloseHandle(process.hThread);
        process_ = process.hProcess;
        id_ = process.dwProcessId;
    }
}

StartedChild::~StartedChild() {
    if (process_ == nullptr) return;
    int ignored = 0;
    // A zero wait only checks whether the child has ended; one still running is ended with code 1
    // so that it does not outlive its test.
    if (!Wait(0, ignored)) ::TerminateProcess(process_, 1);
    ::CloseHandle(process_);
}

// Returns false for a child never started, on timeout or on a failed wait; exitCode is written
// only when true is returned.
bool StartedChild::Wait(unsigned milliseconds, int& exitCode) {
    if (process_ == nullptr || ::WaitForSingleObject(process_, milliseconds) != WAIT_OBJECT_0) {
        return false;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process_, &code);
    exitCode = static_cast<int>(code);
    return true;
}

}  // namespace kadoro::test
