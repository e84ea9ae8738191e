// SPDX-License-Identifier: GPL-3.0-or-later
// lumo-dde: a small stand-in for the viewer on Windows, the real peer of the DDE channel's tests.
// It serves DDE service "LUMO", topic "System", owns a top-level window of class "LUMO" and
// closes on WM_CLOSE. Every macro it is sent is appended to the file named by the environment
// variable LUMO_DDE_RECORD, when set, as its length in decimal, a colon, its bytes up to the NUL
// that ends them, and a line feed.
// Usage: lumo-dde.exe [/DDE]
#include <windows.h>
// The DDE management library, after the types it builds on.
#include <ddeml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

DWORD ddeInstance = 0;
HSZ serviceName = nullptr;
HSZ topicName = nullptr;
std::wstring recordPath;

// Opened for each macro and closed again, so that the record is never held open: the test that
// reads it may remove it as soon as this program's window is gone.
void Record(const std::vector<BYTE>& macro) {
    if (recordPath.empty()) return;
    std::FILE* record = ::_wfopen(recordPath.c_str(), L"ab");
    if (record == nullptr) return;
    std::fprintf(record, "%zu:", macro.size());
    std::fwrite(macro.data(), 1, macro.size(), record);
    std::fputc('\n', record);
    std::fclose(record);
}

HDDEDATA CALLBACK OnTransaction(UINT type, UINT, HCONV, HSZ topic, HSZ, HDDEDATA data, ULONG_PTR,
                                ULONG_PTR) {
    switch (type) {
        case XTYP_CONNECT:
            return reinterpret_cast<HDDEDATA>(
                static_cast<ULONG_PTR>(::DdeCmpStringHandles(topic, topicName) == 0));
        case XTYP_EXECUTE: {
            const DWORD size = ::DdeGetData(data, nullptr, 0, 0);
            std::vector<BYTE> bytes(size);
            ::DdeGetData(data, bytes.data(), size, 0);
            // CF_TEXT ends at its first NUL.
            const auto end = std::find(bytes.begin(), bytes.end(), BYTE{0});
            bytes.erase(end, bytes.end());
            Record(bytes);
            return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DDE_FACK));
        }
        default:
            return nullptr;
    }
}

LRESULT CALLBACK OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main() {
    // The variable is read wide: the record file's folder may have any name.
    recordPath.resize(MAX_PATH);
    DWORD length = ::GetEnvironmentVariableW(L"LUMO_DDE_RECORD", recordPath.data(),
                                             static_cast<DWORD>(recordPath.size()));
    if (length >= recordPath.size()) {
        recordPath.resize(length);
        length = ::GetEnvironmentVariableW(L"LUMO_DDE_RECORD", recordPath.data(), length);
    }
    recordPath.resize(length < recordPath.size() ? length : 0);
    const HINSTANCE module = ::GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &OnMessage;
    windowClass.hInstance = module;
    windowClass.lpszClassName = "LUMO";
    if (::RegisterClassA(&windowClass) == 0) return 1;
    HWND window = ::CreateWindowA("LUMO", "LUMO", WS_OVERLAPPEDWINDOW, 100, 100, 640, 480, nullptr,
                                  nullptr, module, nullptr);
    if (window == nullptr) return 1;
    // As the starting program asked: shown, or minimised without taking the focus.
    ::ShowWindow(window, SW_SHOWDEFAULT);

    // An ANSI server, as the viewer it stands for: macros arrive as the bytes that were sent.
    if (::DdeInitializeA(&ddeInstance, &OnTransaction,
                         APPCLASS_STANDARD | CBF_FAIL_ADVISES | CBF_FAIL_POKES | CBF_FAIL_REQUESTS |
                             CBF_SKIP_ALLNOTIFICATIONS,
                         0) != DMLERR_NO_ERROR) {
        return 1;
    }
    serviceName = ::DdeCreateStringHandleA(ddeInstance, "LUMO", CP_WINANSI);
    topicName = ::DdeCreateStringHandleA(ddeInstance, "System", CP_WINANSI);
    ::DdeNameService(ddeInstance, serviceName, nullptr, DNS_REGISTER);

    MSG message{};
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    ::DdeNameService(ddeInstance, serviceName, nullptr, DNS_UNREGISTER);
    ::DdeFreeStringHandle(ddeInstance, serviceName);
    ::DdeFreeStringHandle(ddeInstance, topicName);
    ::DdeUninitialize(ddeInstance);
    return 0;
}
