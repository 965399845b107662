#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

#include "qt/store_retry.h"
#include "testing/other_program.h"

namespace chompalot::test {
namespace {

namespace fs = std::filesystem;

class StoreRetryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "Gulpmaw.ini";
    FileSettingsStore store{file};
};

// The event loop lands a write that met another copy's lock once that copy
// lets go, without anything else happening in the program meanwhile.
TEST_F(StoreRetryTest, LandsAKeptWriteFromTheEventLoopOnceTheLockIsFree)
{
    StoreRetry retry(store);
    EXPECT_FALSE(retry.armed());

    testing::OtherProgramHoldingTheLock other(file.string() + ".lock");
    ASSERT_TRUE(other.held());
    ASSERT_TRUE(store.writeValue("HiScoreA", "90"));
    EXPECT_TRUE(store.pending());
    EXPECT_TRUE(retry.armed());
    // Several retries come and go while the lock stays taken.
    QTest::qWait(4 * StoreRetry::kFirstWaitMs);
    EXPECT_TRUE(store.pending());
    EXPECT_TRUE(retry.armed());

    other.release();
    // Only a deadline against hanging: the retries come at most
    // kLongestWaitMs apart.
    QElapsedTimer waited;
    waited.start();
    while (store.pending() && waited.elapsed() < 30'000)
        QTest::qWait(10);
    EXPECT_FALSE(store.pending());
    EXPECT_FALSE(retry.armed());
    FileSettingsStore nextRun(file);
    EXPECT_EQ(readInteger(nextRun, "HiscoreA", 0), 90);
}

// While the lock stays taken the retries come less and less often, but
// never more than two seconds apart.
TEST_F(StoreRetryTest, WaitsLongerAfterEachRetryUpToTwoSeconds)
{
    StoreRetry retry(store);
    testing::OtherProgramHoldingTheLock other(file.string() + ".lock");
    ASSERT_TRUE(other.held());
    ASSERT_TRUE(store.writeValue("HiScoreA", "90"));
    std::vector<int> waits{retry.waitMs()};
    QElapsedTimer waited;
    waited.start();
    // Past 1600 ms the doubling would give 3200.
    while (waits.back() < 1600 * 2 && waits.back() != StoreRetry::kLongestWaitMs && waited.elapsed() < 30'000) {
        QTest::qWait(10);
        if (retry.waitMs() != waits.back())
            waits.push_back(retry.waitMs());
    }
    EXPECT_EQ(waits, (std::vector<int>{50, 100, 200, 400, 800, 1600, 2000}));
    EXPECT_TRUE(store.pending());
}

TEST_F(StoreRetryTest, LandsWhatIsStillKeptAtTheCloseStep)
{
    StoreRetry retry(store);
    {
        // The other copy ends and lets go of the lock before the close step.
        testing::OtherProgramHoldingTheLock other(file.string() + ".lock");
        ASSERT_TRUE(other.held());
        ASSERT_TRUE(store.writeValue("HiScoreB", "4560"));
        EXPECT_TRUE(store.pending());
    }
    retry.closeStep();
    EXPECT_FALSE(store.pending());
    FileSettingsStore nextRun(file);
    EXPECT_EQ(readInteger(nextRun, "HiscoreB", 0), 4560);
}

} // namespace
} // namespace chompalot::test
