/*
 * Retries run on a single-shot timer: the store's waiting handler arms it, and each failed retry
 * arms it again with a doubled wait.
 */
#include "qt/store_retry.h"

#include <algorithm>

namespace chompalot {

StoreRetry::StoreRetry(FileSettingsStore& store)
    : store_(store)
{
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tryAgain(); });
    store_.setWaitingHandler([this] {
        // A write that must wait while a retry is already due leaves the grown wait as it is.
        if (!timer_.isActive()) {
            waitMs_ = kFirstWaitMs;
            timer_.start(waitMs_);
        }
    });
}

StoreRetry::~StoreRetry() { store_.setWaitingHandler({}); }

void StoreRetry::closeStep()
{
    store_.finish(std::chrono::milliseconds(kCloseStepMs));
}

void StoreRetry::tryAgain()
{
    if (store_.retry())
        return;
    // The waits run 50, 100, 200, 400, 800, 1600, then stay at 2000 ms.
    waitMs_ = std::min(waitMs_ * 2, kLongestWaitMs);
    timer_.start(waitMs_);
}

} // namespace chompalot
