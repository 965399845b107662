#pragma once

#include <QTimer>

#include "platform/store/file_store.h"

namespace chompalot {

// Lands the settings writes that found the lock taken by another copy of the
// program, from the event loop: soon after the write, then less and less
// often, so that a copy stopped while it holds the lock costs next to nothing
// and the value still lands within seconds of its letting go.
class StoreRetry {
public:
    static constexpr int kFirstWaitMs = 50;
    static constexpr int kLongestWaitMs = 2000;
    static constexpr int kCloseStepMs = 3000;

    explicit StoreRetry(FileSettingsStore& store);
    StoreRetry(const StoreRetry&) = delete;
    StoreRetry& operator=(const StoreRetry&) = delete;
    ~StoreRetry();

    bool armed() const { return timer_.isActive(); }
    // The wait until the next retry.
    int waitMs() const { return timer_.interval(); }
    // The close step, at the program's end: what is still kept gets a last
    // kCloseStepMs, after which it is lost.
    void closeStep();

private:
    void tryAgain();

    FileSettingsStore& store_;
    QTimer timer_;
    int waitMs_ = kFirstWaitMs;
};

} // namespace chompalot
