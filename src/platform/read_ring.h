// SPDX-License-Identifier: GPL-3.0-or-later
// A small io_uring ring for reads whose bytes nobody looks at: reads queued one by one reach the
// kernel together, so that the block layer gets them as one batch.
#pragma once

#include <cstddef>
#include <cstdint>

struct io_uring_sqe;
struct io_uring_cqe;

namespace kadoro {

class ReadRing {
public:
    // The largest read the ring takes.
    static constexpr std::uint32_t kMostBytes = 64 * 1024;

    // Sets up a ring of entries slots; unusable where the kernel offers none (too old, or
    // switched off).
    explicit ReadRing(unsigned entries);
    // Waits for every read handed to the kernel: they write into the ring's own buffer.
    ~ReadRing();
    ReadRing(const ReadRing&) = delete;
    ReadRing& operator=(const ReadRing&) = delete;

    bool usable() const { return ring_ >= 0 && !refused_; }

    // Queues a read of the first length bytes of the open file into a scratch buffer. Returns
    // false when the ring cannot take it (unusable, or length too large). The file may be closed
    // once Submit has returned.
    bool QueueRead(int file, std::uint32_t length);

    // Hands the queued reads to the kernel with one call and takes in the finished ones. When the
    // kernel refuses them, they are dropped and the ring becomes unusable.
    void Submit();

private:
    void TakeFinished();
    // Waits until at least one read has finished.
    bool WaitForOne();
    void Unmap();

    int ring_ = -1;
    void* sqRing_ = nullptr;
    std::size_t sqRingBytes_ = 0;
    void* cqRing_ = nullptr;  // the same mapping as sqRing_ where the kernel maps both at once
    std::size_t cqRingBytes_ = 0;
    io_uring_sqe* sqes_ = nullptr;
    std::size_t sqesBytes_ = 0;
    void* scratch_ = nullptr;
    unsigned* sqHead_ = nullptr;
    unsigned* sqTail_ = nullptr;
    unsigned* sqArray_ = nullptr;
    unsigned sqMask_ = 0;
    unsigned sqEntries_ = 0;
    unsigned* cqHead_ = nullptr;
    unsigned* cqTail_ = nullptr;
    unsigned cqEntries_ = 0;
    bool refused_ = false;      // the kernel refused a submission: nothing more is queued
    unsigned queued_ = 0;       // written to the ring, not handed to the kernel yet
    std::size_t inFlight_ = 0;  // handed to the kernel, not finished
};

}  // namespace kadoro
