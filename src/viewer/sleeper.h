// The pauses of the viewer link, behind an interface so that tests skip them.
#pragma once

#include <chrono>

namespace kadoro {

class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

// Blocks the calling thread for the whole duration.
class ThreadSleeper : public Sleeper {
public:
    void Sleep(std::chrono::milliseconds duration) override;
};

}  // namespace kadoro
