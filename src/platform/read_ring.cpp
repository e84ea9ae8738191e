// SPDX-License-Identifier: GPL-3.0-or-later
// The read ring with the raw io_uring system calls.
#include "platform/read_ring.h"

#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace kadoro {
namespace {

int SetUpRing(unsigned entries, io_uring_params& params) {
    return static_cast<int>(::syscall(__NR_io_uring_setup, entries, &params));
}

int EnterRing(int ring, unsigned toSubmit, unsigned minComplete, unsigned flags) {
    return static_cast<int>(
        ::syscall(__NR_io_uring_enter, ring, toSubmit, minComplete, flags, nullptr, 0));
}

void* MapRing(int ring, std::size_t bytes, off_t offset) {
    void* mapping =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, ring, offset);
    return mapping == MAP_FAILED ? nullptr : mapping;
}

unsigned* At(void* ring, unsigned offset) {
    return reinterpret_cast<unsigned*>(static_cast<char*>(ring) + offset);
}

unsigned LoadAcquire(unsigned* shared) {
    return std::atomic_ref<unsigned>(*shared).load(std::memory_order_acquire);
}

void StoreRelease(unsigned* shared, unsigned value) {
    std::atomic_ref<unsigned>(*shared).store(value, std::memory_order_release);
}

}  // namespace

ReadRing::ReadRing(unsigned entries) {
    io_uring_params params{};
    // Finished reads are taken in when this thread next enters the kernel anyway, rather than by
    // interrupting it.
    params.flags = IORING_SETUP_COOP_TASKRUN;
    int ring = SetUpRing(entries, params);
    if (ring < 0 && errno == EINVAL) {
        params = {};
        ring = SetUpRing(entries, params);
    }
    if (ring < 0) return;
    ring_ = ring;

    sqRingBytes_ = params.sq_off.array + params.sq_entries * sizeof(unsigned);
    cqRingBytes_ = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
    const bool oneMapping = (params.features & IORING_FEAT_SINGLE_MMAP) != 0;
    if (oneMapping) sqRingBytes_ = cqRingBytes_ = std::max(sqRingBytes_, cqRingBytes_);
    sqRing_ = MapRing(ring_, sqRingBytes_, IORING_OFF_SQ_RING);
    cqRing_ = oneMapping ? sqRing_ : MapRing(ring_, cqRingBytes_, IORING_OFF_CQ_RING);
    sqesBytes_ = params.sq_entries * sizeof(io_uring_sqe);
    sqes_ = static_cast<io_uring_sqe*>(MapRing(ring_, sqesBytes_, IORING_OFF_SQES));
    void* scratch =
        ::mmap(nullptr, kMostBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    scratch_ = scratch == MAP_FAILED ? nullptr : scratch;
    if (!sqRing_ || !cqRing_ || !sqes_ || !scratch_) {
        Unmap();
        return;
    }
    sqHead_ = At(sqRing_, params.sq_off.head);
    sqTail_ = At(sqRing_, params.sq_off.tail);
    sqArray_ = At(sqRing_, params.sq_off.array);
    sqMask_ = *At(sqRing_, params.sq_off.ring_mask);
    sqEntries_ = params.sq_entries;
    cqHead_ = At(cqRing_, params.cq_off.head);
    cqTail_ = At(cqRing_, params.cq_off.tail);
    cqEntries_ = params.cq_entries;
}

ReadRing::~ReadRing() {
    while (ring_ >= 0 && inFlight_ > 0) {
        if (!WaitForOne()) {
            // The reads still write into the scratch buffer: it stays mapped.
            scratch_ = nullptr;
            break;
        }
    }
    Unmap();
}

void ReadRing::Unmap() {
    if (sqes_) ::munmap(sqes_, sqesBytes_);
    if (cqRing_ && cqRing_ != sqRing_) ::munmap(cqRing_, cqRingBytes_);
    if (sqRing_) ::munmap(sqRing_, sqRingBytes_);
    if (scratch_) ::munmap(scratch_, kMostBytes);
    sqes_ = nullptr;
    cqRing_ = sqRing_ = scratch_ = nullptr;
    if (ring_ >= 0) ::close(ring_);
    ring_ = -1;
}

bool ReadRing::QueueRead(int file, std::uint32_t length) {
    if (!usable() || length > kMostBytes) return false;
    if (queued_ == sqEntries_) Submit();
    // Never more reads out than the completion queue holds, so that none is lost.
    while (usable() && inFlight_ + queued_ >= cqEntries_) {
        if (!WaitForOne()) return false;
    }
    if (!usable()) return false;
    const unsigned tail = *sqTail_;
    const unsigned index = tail & sqMask_;
    io_uring_sqe& sqe = sqes_[index];
    std::memset(&sqe, 0, sizeof sqe);
    sqe.opcode = IORING_OP_READ;
    sqe.fd = file;
    sqe.addr = reinterpret_cast<std::uint64_t>(scratch_);
    sqe.len = length;
    sqe.off = 0;
    sqArray_[index] = index;
    StoreRelease(sqTail_, tail + 1);
    ++queued_;
    return true;
}

void ReadRing::Submit() {
    if (!usable()) return;
    TakeFinished();
    while (queued_ > 0) {
        const int submitted = EnterRing(ring_, queued_, 0, 0);
        if (submitted < 0 && errno == EINTR) continue;
        if (submitted <= 0) {
            // The kernel took none of them: withdraw them, so that no read of a file that is
            // closed by then (its number maybe reused) is ever handed on.
            StoreRelease(sqTail_, *sqTail_ - queued_);
            queued_ = 0;
            refused_ = true;
            return;
        }
        queued_ -= static_cast<unsigned>(submitted);
        inFlight_ += static_cast<unsigned>(submitted);
    }
}

void ReadRing::TakeFinished() {
    // Only the count matters: the bytes read are not looked at, a failed read is the later
    // copy's to report.
    const unsigned head = *cqHead_;
    const unsigned tail = LoadAcquire(cqTail_);
    inFlight_ -= tail - head;
    StoreRelease(cqHead_, tail);
}

bool ReadRing::WaitForOne() {
    TakeFinished();
    if (inFlight_ == 0) return false;
    const std::size_t before = inFlight_;
    while (inFlight_ == before) {
        const int rc = EnterRing(ring_, 0, 1, IORING_ENTER_GETEVENTS);
        if (rc < 0 && errno != EINTR) return false;
        TakeFinished();
    }
    return true;
}

}  // namespace kadoro
