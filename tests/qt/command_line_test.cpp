#include <gtest/gtest.h>

#include "qt/command_line.h"

namespace chompalot {
namespace {

CommandLine parse(QStringList arguments)
{
    arguments.prepend(QStringLiteral("chompalot"));
    return parseCommandLine(arguments);
}

TEST(CommandLine, WithoutArgumentsTheProgramRunsAtTheZoomItFinds)
{
    const CommandLine line = parse({});
    EXPECT_EQ(line.action, CommandLine::Action::Run);
    EXPECT_EQ(line.zoom, std::nullopt);
}

TEST(CommandLine, TakesAZoomFromOneToFour)
{
    for (const auto& [arguments, zoom] : std::vector<std::pair<QStringList, int>>{
             {{"--zoom", "1"}, 1}, {{"--zoom", "2"}, 2}, {{"--zoom=3"}, 3}, {{"--zoom", "4"}, 4}}) {
        const CommandLine line = parse(arguments);
        EXPECT_EQ(line.action, CommandLine::Action::Run) << arguments.join(' ').toStdString();
        EXPECT_EQ(line.zoom, zoom) << arguments.join(' ').toStdString();
    }
}

TEST(CommandLine, HelpAndVersionNameTheProgram)
{
    for (const QStringList& arguments : {QStringList{"--help"}, QStringList{"-h"}, QStringList{"--zoom", "2", "--help"}}) {
        const CommandLine line = parse(arguments);
        EXPECT_EQ(line.action, CommandLine::Action::Help);
        EXPECT_TRUE(line.text.startsWith("Usage: chompalot [options]\n")) << line.text.toStdString();
        EXPECT_TRUE(line.text.contains("--zoom <N>")) << line.text.toStdString();
        EXPECT_FALSE(line.text.contains("--help-all")) << line.text.toStdString();
    }
    for (const QStringList& arguments : {QStringList{"--version"}, QStringList{"-v"}}) {
        const CommandLine line = parse(arguments);
        EXPECT_EQ(line.action, CommandLine::Action::Version);
        EXPECT_TRUE(line.text.startsWith("chompalot ")) << line.text.toStdString();
        EXPECT_EQ(line.text.count('\n'), 1) << line.text.toStdString();
    }
}

TEST(CommandLine, TakesTheFilesToRecordTraceAndPlay)
{
    const CommandLine recorded = parse({"--record", "game.script", "--trace=game.trace", "--zoom", "2"});
    EXPECT_EQ(recorded.action, CommandLine::Action::Run);
    EXPECT_EQ(recorded.record, "game.script");
    EXPECT_EQ(recorded.trace, "game.trace");
    EXPECT_TRUE(recorded.play.isEmpty());
    const CommandLine played = parse({"--play", "game.script", "--trace", "played.trace"});
    EXPECT_EQ(played.action, CommandLine::Action::Run);
    EXPECT_EQ(played.play, "game.script");
    EXPECT_EQ(played.trace, "played.trace");
    EXPECT_TRUE(played.record.isEmpty());
    const CommandLine help = parse({"--help"});
    for (const char* option : {"--record <FILE>", "--trace <FILE>", "--play <FILE>"})
        EXPECT_TRUE(help.text.contains(option)) << option;
}

// A refusal is one line that names the program and the argument it refused.
TEST(CommandLine, RefusesEveryOtherArgumentInOneLine)
{
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{"--zoom", "0"}, "'0'"},       {{"--zoom", "9"}, "'9'"},  {{"--zoom", "x"}, "'x'"},
        {{"--zoom", "-3"}, "'-3'"},     {{"--zoom"}, "--zoom"},    {{"--bogus"}, "bogus"},
        {{"game.txt"}, "'game.txt'"},   {{"-platform", "offscreen"}, "platform"},
        {{"--record"}, "--record"},     {{"--trace="}, "--trace"}, {{"--play", ""}, "--play"},
        {{"--record", "a.script", "--play", "b.script"}, "--record and --play"},
    };
    for (const auto& [arguments, named] : cases) {
        const CommandLine line = parse(arguments);
        const std::string what = arguments.join(' ').toStdString();
        EXPECT_EQ(line.action, CommandLine::Action::Refuse) << what;
        EXPECT_TRUE(line.text.startsWith("chompalot: ")) << line.text.toStdString();
        EXPECT_TRUE(line.text.contains(named)) << line.text.toStdString();
        EXPECT_EQ(line.text.count('\n'), 1) << line.text.toStdString();
        EXPECT_TRUE(line.text.endsWith('\n')) << line.text.toStdString();
    }
}

} // namespace
} // namespace chompalot
