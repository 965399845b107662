/*
 * Runs stored input files through the fuzzers' own check functions as plain tests, one per reader,
 * and cuts sample JPEGs at each length to see the decoder refuse them. A check returns text, empty
 * for a pass, so a failure prints its own reason. A target's name also picks its folder under both
 * the corpus and the kept cases.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzzers/checks.h"
#include "platform/pictures/jpeg.h"

namespace chompalot {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes readBytes(const fs::path& file)
{
    // A file that cannot be opened gives no bytes, just like an empty one.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> filesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code missing;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception, so a target may have no kept cases.
    for (const auto& entry : fs::directory_iterator(folder, missing)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the order of failures stable.
    std::sort(files.begin(), files.end());
    return files;
}

// The name ends up in a test name, so it must be unique and hold only letters, digits or
// underscores.
struct Target {
    const char* name;
    std::string (*check)(std::span<const uint8_t>);
};

class FuzzInputs : public ::testing::TestWithParam<Target> {};

// The fuzzers' seeds, and every input a fuzzer once found a fault with (kept
// in cases/TARGET/), pass the checks the fuzzers apply.
TEST_P(FuzzInputs, PassTheChecksOfTheirReader)
{
    const Target& target = GetParam();
    const std::vector<fs::path> seeds = filesIn(fs::path(CHOMPALOT_FUZZ_CORPUS_DIR) / target.name);
    // Without this, a wrong corpus path would pass with nothing checked.
    EXPECT_FALSE(seeds.empty()) << "no seeds for " << target.name;
    std::vector<fs::path> inputs = seeds;
    for (const fs::path& kept : filesIn(fs::path(CHOMPALOT_KEPT_CASES_DIR) / target.name))
        inputs.push_back(kept);
    for (const fs::path& input : inputs)
        EXPECT_EQ(target.check(readBytes(input)), "") << input.filename();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs,
                         ::testing::Values(Target{"bmp", fuzzing::checkBmp}, Target{"controls", fuzzing::checkControls},
                                           Target{"jpeg", fuzzing::checkJpeg},
                                           Target{"outline", fuzzing::checkOutline},
                                           Target{"script", fuzzing::checkScript},
                                           Target{"settings", fuzzing::checkSettings},
                                           Target{"sound", fuzzing::checkSound},
                                           Target{"store", fuzzing::checkStore}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Photograph {
    const char* file;
    int width;
    int height;
};

// libjpeg only warns when the data runs out and makes up the rest of the
// picture; cut anywhere before its end-of-image marker, a photograph is
// damaged, whatever its coding.
TEST(TruncatedJpeg, IsDamagedWhereverItIsCut)
{
    for (const Photograph& photo : {Photograph{"baseline_420.jpg", 16, 16}, Photograph{"gray.jpg", 8, 8},
                                    Photograph{"progressive.jpg", 16, 16}, Photograph{"restarts_444.jpg", 24, 16},
                                    Photograph{"arithmetic.jpg", 16, 8}}) {
        SCOPED_TRACE(photo.file);
        const Bytes whole = readBytes(fs::path(CHOMPALOT_FUZZ_CORPUS_DIR) / "jpeg" / photo.file);
        // Must come first: on a shorter file the size() - 2 below could wrap around.
        ASSERT_GE(whole.size(), 4u);
        // The marker has to be the very last bytes; with anything after it, a cut there would
        // leave a whole picture.
        ASSERT_EQ(whole[whole.size() - 2], 0xFF);
        ASSERT_EQ(whole[whole.size() - 1], 0xD9);
        std::string why;
        // Unless the whole file decodes, refusing its cuts proves nothing.
        const auto image = decode_jpeg(whole, &why);
        ASSERT_TRUE(image) << why;
        EXPECT_EQ(image->width, photo.width);
        EXPECT_EQ(image->height, photo.height);
        // The longest cut drops one byte, leaving 0xFF without its 0xD9.
        for (size_t cut = 0; cut < whole.size(); ++cut)
            EXPECT_FALSE(decode_jpeg(std::span(whole).first(cut))) << "cut to " << cut << " bytes";
    }
}

} // namespace
} // namespace chompalot
