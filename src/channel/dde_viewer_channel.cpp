// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer channel over the DDE management library and the window functions.
#include "channel/dde_viewer_channel.h"

#include <windows.h>
// The DDE management library, after the types it builds on.
#include <ddeml.h>

#include <thread>
#include <vector>

#include "platform/wide_text.h"

// windows.h makes FindWindow a macro for FindWindowA or FindWindowW; here it is the channel's.
#undef FindWindow

namespace kadoro {
namespace {

constexpr char kService[] = "LUMO";
constexpr char kTopic[] = "System";
constexpr char kWindowClass[] = "LUMO";
constexpr std::chrono::milliseconds kConnectRetryPause{20};

// The client takes no part in anything but its own transactions.
HDDEDATA CALLBACK IgnoreTransactions(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    return nullptr;
}

HWND AsWindow(ViewerWindow window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window.id));
}

DWORD Milliseconds(std::chrono::milliseconds duration) {
    return static_cast<DWORD>(duration.count());
}

}  // namespace

std::string DefaultDdeViewerProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    path.resize(path.find_last_of(L"\\/") + 1);
    path += L"LUMO.EXE";
    return Utf8FromWide(path);
}

DdeViewerChannel::DdeViewerChannel(std::string viewerProgram, DdeTimeouts timeouts)
    : viewerProgram_(std::move(viewerProgram)), timeouts_(timeouts) {}

DdeViewerChannel::~DdeViewerChannel() {
    CloseLink();
    if (startedViewer_) ::CloseHandle(startedViewer_);
    if (instance_ == 0) return;
    if (service_) ::DdeFreeStringHandle(instance_, static_cast<HSZ>(service_));
    if (topic_) ::DdeFreeStringHandle(instance_, static_cast<HSZ>(topic_));
    ::DdeUninitialize(instance_);
}

bool DdeViewerChannel::Initialize() {
    if (instance_ != 0) return service_ && topic_;
    // An ANSI instance: the macro bytes reach an ANSI server as they are, with no conversion
    // between code pages on the way.
    DWORD instance = 0;
    if (::DdeInitializeA(&instance, &IgnoreTransactions, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
        return false;
    }
    instance_ = instance;
    service_ = ::DdeCreateStringHandleA(instance, kService, CP_WINANSI);
    topic_ = ::DdeCreateStringHandleA(instance, kTopic, CP_WINANSI);
    return service_ && topic_;
}

bool DdeViewerChannel::StartViewer(ViewerShow show) {
    std::wstring commandLine = L"\"" + WideFromUtf8(viewerProgram_) + L"\" /DDE";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show == ViewerShow::Normal ? SW_SHOW : SW_SHOWMINNOACTIVE;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        return false;
    }
    ::CloseHandle(process.hThread);
    if (startedViewer_) ::CloseHandle(startedViewer_);
    startedViewer_ = process.hProcess;
    // A window program takes input once its message loop runs; by then it serves DDE.
    ::WaitForInputIdle(process.hProcess, Milliseconds(timeouts_.connect));
    return true;
}

bool DdeViewerChannel::StartedViewerRunning() const {
    return startedViewer_ && ::WaitForSingleObject(startedViewer_, 0) == WAIT_TIMEOUT;
}

bool DdeViewerChannel::TryConnect() {
    conversation_ =
        ::DdeConnect(instance_, static_cast<HSZ>(service_), static_cast<HSZ>(topic_), nullptr);
    return conversation_ != nullptr;
}

bool DdeViewerChannel::Connect() {
    if (!Initialize()) return false;
    const auto end = std::chrono::steady_clock::now() + timeouts_.connect;
    while (!TryConnect()) {
        if (!StartedViewerRunning() || std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(kConnectRetryPause);
    }
    return true;
}

bool DdeViewerChannel::OpenLink() {
    CloseLink();
    if (Connect()) return true;
    return StartViewer(ViewerShow::MinimizedNoActivate) && Connect();
}

bool DdeViewerChannel::LinkAlive() {
    if (!conversation_) return false;
    CONVINFO info{};
    info.cb = sizeof info;
    if (::DdeQueryConvInfo(static_cast<HCONV>(conversation_), QID_SYNC, &info) == 0) return false;
    // A viewer that ends without terminating the conversation leaves it marked connected; its
    // DDE window went with its process.
    return (info.wStatus & ST_CONNECTED) != 0 && ::IsWindow(info.hwndPartner);
}

void DdeViewerChannel::Execute(const std::string& macro) {
    if (!conversation_) return;
    std::vector<BYTE> text(macro.begin(), macro.end());
    text.push_back(0);
    // A synchronous transaction: the library runs the conversation's messages until the viewer
    // has taken the macro or the time is up, so no message loop of the caller's is needed.
    ::DdeClientTransaction(text.data(), static_cast<DWORD>(text.size()),
                           static_cast<HCONV>(conversation_), nullptr, CF_TEXT, XTYP_EXECUTE,
                           Milliseconds(timeouts_.reply), nullptr);
}

void DdeViewerChannel::CloseLink() {
    if (!conversation_) return;
    ::DdeDisconnect(static_cast<HCONV>(conversation_));
    conversation_ = nullptr;
}

std::optional<ViewerWindow> DdeViewerChannel::FindWindow() {
    HWND window = ::FindWindowA(kWindowClass, nullptr);
    if (window == nullptr) return std::nullopt;
    return ViewerWindow{static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window))};
}

std::optional<WindowRect> DdeViewerChannel::GetWindowRect(ViewerWindow window) {
    RECT rect{};
    if (!::GetWindowRect(AsWindow(window), &rect)) return std::nullopt;
    return WindowRect{rect.left, rect.top, rect.right, rect.bottom};
}

void DdeViewerChannel::MoveWindow(ViewerWindow window, int left, int top, int width, int height) {
    ::MoveWindow(AsWindow(window), left, top, width, height, TRUE);
}

void DdeViewerChannel::RaiseWindow(ViewerWindow window) {
    ::SetForegroundWindow(AsWindow(window));
}

void DdeViewerChannel::PostClose(ViewerWindow window) {
    ::PostMessageA(AsWindow(window), WM_CLOSE, 0, 0);
}

WindowRect DdeViewerChannel::DesktopRect() const {
    RECT rect{};
    ::GetWindowRect(::GetDesktopWindow(), &rect);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace kadoro
