// Real pauses.
#include "viewer/sleeper.h"

#include <thread>

namespace kadoro {

void ThreadSleeper::Sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace kadoro
