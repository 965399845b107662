// How long one settings write holds up the event loop, in microseconds, one
// line each: "free N" with the lock free (the file replaced and synced, the
// baseline) and "held N" while another copy of the program holds the lock
// (the write kept in memory). The settings file lies in a fresh folder under
// the temporary folder.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/store/file_store.h"
#include "testing/other_program.h"

int main()
{
    namespace fs = std::filesystem;
    using Clock = std::chrono::steady_clock;
    std::string pattern = (fs::temp_directory_path() / "chompalot-bench-store-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return 1;
    const fs::path file = fs::path(pattern) / "Gulpmaw.ini";
    chompalot::FileSettingsStore store(file);

    constexpr int kWrites = 200;
    const auto timeWrites = [&store](const char* label) {
        for (int i = 0; i < kWrites; ++i) {
            const auto start = Clock::now();
            if (!store.writeValue("HiScoreA", std::to_string(i)))
                return false;
            const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
            std::printf("%s %lld\n", label, static_cast<long long>(took.count()));
        }
        return true;
    };
    bool written = timeWrites("free");
    {
        chompalot::testing::OtherProgramHoldingTheLock other(file.string() + ".lock");
        written = written && other.held() && timeWrites("held") && store.pending();
    }
    written = written && store.retry();
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
    return written ? 0 : 1;
}
