// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows file handle that closes itself.
#pragma once

#include <cstdint>
#include <utility>

namespace kadoro {

class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(void* handle) : handle_(Valid(handle) ? handle : nullptr) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { Reset(); }

    void* get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    // Closes the handle now and reports whether that succeeded.
    bool Close() { return handle_ == nullptr || CloseNow(std::exchange(handle_, nullptr)); }

    // Gives the handle up without closing it.
    void* Release() { return std::exchange(handle_, nullptr); }

    void Reset(void* handle = nullptr) {
        if (handle_ != nullptr) CloseNow(handle_);
        handle_ = Valid(handle) ? handle : nullptr;
    }

private:
    // Both null and INVALID_HANDLE_VALUE (all bits set) mean no handle.
    static bool Valid(void* handle) {
        return handle != nullptr && handle != reinterpret_cast<void*>(~std::uintptr_t{0});
    }
    static bool CloseNow(void* handle);

    void* handle_ = nullptr;
};

}  // namespace kadoro
