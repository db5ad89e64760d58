// What tovikbit-rate writes beyond the bare result: the working, which must
// come to the printed result; the JSON object, escaped for any text a box
// may hold; and the console services, which stop the program rather than
// wait for a dialogue or write the user's settings.
#include "program.h"

#include "cli/console.h"
#include "detailtexts.h"
#include "fakes/fakes.h"
#include "window/detailline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovik::testing {
namespace {

// This returns the text before the first newline. When there is none, find gives npos and substr
// takes the whole text, so "1392\nx" gives "1392" and "1392" stays "1392".
std::string firstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

TEST(Explain, ComesToThePrintedResult) {
  ProgramHome home;
  // Each row must exit 0 or 3, so a working exists to compare. The trailing comments mark inputs
  // where the order of the steps, or the rounding of a clock or limit, changes the result.
  const std::vector<std::vector<std::string>> cases{
      {"video", "--length", "60"},
      {"video", "--no-audio", "--length", "0.13", "--size", "3.9"}, // the order of the steps decides: 4096
      {"video", "--size", "10"},
      {"audio"},
      {"audio", "--raw", "--length", "0.8", "--size", "2.4", "--video-size", "0.9"}, // 256, not 255
      {"audio", "--video-size", "600"},                                              // no standard rate below
      {"video", "--length", "0:07", "--limit", "25MB"}, // both typed for the person
      {"audio", "--length", "1:23:45", "--limit", "4.7GB", "--raw"},
  };
  for (std::vector<std::string> arguments : cases) {
    // The flag is inserted after the mode word as builtIn does in cases_test, so both runs of a
    // row use the built-in defaults.
    arguments.insert(arguments.begin() + 1, "--no-defaults");
    const ProgramRun plain = home.run(arguments);
    // The plain run was made before this line, so only the second run carries --explain, and it
    // comes last.
    arguments.emplace_back("--explain");
    const ProgramRun explained = home.run(arguments);
    SCOPED_TRACE(explained.out);
    // An ASSERT here leaves the whole test, not just this row, printing the plain run's standard
    // error to show why it had no result.
    ASSERT_TRUE(plain.status == 0 || plain.status == 3) << plain.err;
    EXPECT_EQ(explained.status, plain.status);
    EXPECT_EQ(explained.err, plain.err);
    // The explained output must begin with exactly the plain output's line, so --explain only adds
    // lines after the bare result.
    EXPECT_EQ(firstLine(explained.out) + "\n", plain.out);
    // The working must close with a "Result:" line, after a newline, that carries the same number
    // in kbit/s.
    EXPECT_NE(explained.out.find("\nResult: " + firstLine(plain.out) + " kbit/s"), std::string::npos);
    EXPECT_NE(explained.out.find("1,024,000 bytes"), std::string::npos);
    EXPECT_NE(explained.out.find("Will the file fit?"), std::string::npos);
  }
}

// What --explain advises for a limit in millions of bytes is taken as it is
// given, and both forms it names come to one result.
TEST(Explain, AdviceIsAcceptedAsGiven) {
  ProgramHome home;
  // --size 25 is given, and the run must exit 0 so that the advice text is there to parse.
  const ProgramRun explained =
      home.run({"video", "--no-defaults", "--length", "3:00", "--size", "25", "--explain"});
  ASSERT_EQ(explained.status, 0) << explained.err;
  const std::string advice = "If 25 is a limit in millions of bytes: --limit 25MB, or --size ";
  const auto at = explained.out.find(advice);
  ASSERT_NE(at, std::string::npos) << explained.out;
  // The size text is whatever follows the advice up to the end of its line, and it is expected to
  // end in a full stop.
  const std::string size = firstLine(explained.out.substr(at + advice.size()));
  ASSERT_TRUE(size.ends_with(".")) << size;
  // The full stop is cut off before the size is passed back as --size.
  const ProgramRun bySize =
      home.run({"video", "--no-defaults", "--length", "3:00", "--size", size.substr(0, size.size() - 1)});
  const ProgramRun byLimit = home.run({"video", "--no-defaults", "--length", "3:00", "--limit", "25MB"});
  EXPECT_EQ(bySize.status, 0) << bySize.err;
  EXPECT_EQ(bySize.out, byLimit.out);
  // 1046 is also the megabytes row of ClocksAndLimits, so the advice's size, --limit 25MB and that
  // row all agree.
  EXPECT_EQ(byLimit.out, "1046\n");
}

TEST(Explain, SaysHowAClockAndALimitWereTyped) {
  ProgramHome home;
  // 0:07 is 7/60 = 0.11666666666666667 minutes, typed as 0.117 after rounding up. 25MB is 25000000
  // bytes / 1,024,000 = 24.4140625 MB, typed as 24.41 after rounding down.
  const ProgramRun run =
      home.run({"video", "--no-defaults", "--length", "0:07", "--limit", "25MB", "--explain"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("length of video: 0.117 minutes  (given, the box reads '0.117')\n"
                         "    from 0:07 = 0.11666666666666667 minutes, rounded up"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("file size: 24.41 MB  (given, the box reads '24.41')\n"
                         "    from --limit 25MB = 25000000 bytes = 24.4140625 MB,\n    rounded down"),
            std::string::npos)
      << run.out;
}

TEST(Explain, SizeShowsEachStep) {
  ProgramHome home;
  // The steps are 1392 + 64 = 1456 kbit/s, then x 3600 s = 5241600000 bits, then / 8 = 655200000
  // bytes. That divided by 1,024,000 is 639.84375, printed as 639.84 MB, and divided by 1048576 it
  // is 624.847..., printed as 624.85 MiB.
  const ProgramRun run = home.run(
      {"size", "--length", "1:00:00", "--video", "1392", "--audio", "64", "--unit", "MiB", "--explain"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("639.84\n624.85 MiB\n\n")) << run.out;
  for (const char* step :
       {"  length: 1:00:00 = 3600 s\n", "  audio track 1: 64 kbit/s\n", "  1. 1456 kbit/s in all\n",
        "  2. x 3600 s = 5241600000 bits\n", "  3. / 8 = 655200000 bytes", "  4. / 1,024,000 = 639.84375 MB",
        "  5. / 1048576 = 624.847412109375 MiB"}) {
    EXPECT_NE(run.out.find(step), std::string::npos) << step;
  }
}

TEST(Explain, InvalidInputsShowTheInputsAndNoWorking) {
  ProgramHome home;
  // Length 0 is a problem, so the run exits 1. The inputs are still listed on standard output, but
  // no "Result:" line may appear.
  const ProgramRun run = home.run({"video", "--no-defaults", "--length", "0", "--explain"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, problemLines({detail::invalidLength}));
  EXPECT_NE(run.out.find("length of video: 0 minutes"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Result:"), std::string::npos) << run.out;
}

TEST(Json, OneObjectWithEveryTextEscaped) {
  ProgramHome home;
  // A quote, a backslash, a tab and a byte that is no UTF-8, within the box's five characters.
  const ProgramRun run = home.run({"video", "--no-defaults", "--json", "--length", "6\"\\\t\xff"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "{\"mode\":\"video\",\"inputs\":{"
            "\"length\":{\"text\":\"6\\\"\\\\\\u0009\\ufffd\",\"value\":6,\"source\":\"given\"},"
            "\"size\":{\"text\":\"640\",\"value\":640,\"source\":\"built-in default\"},"
            "\"audio\":{\"text\":\"64\",\"value\":64,\"source\":\"built-in default\"},\"audioTakenOff\":64},"
            "\"result\":\"14499\",\"rate\":14499.555555555557,\"cut\":[],\"problems\":[],\"hint\":null,"
            "\"defaultsProblem\":null,\"status\":0}\n");
}

TEST(Json, ProblemsAndHint) {
  ProgramHome home;
  // Two invalid values must both appear in "problems", length first and then video size, with
  // result and hint null and status 1.
  const ProgramRun invalid =
      home.run({"audio", "--no-defaults", "--json", "--length", "0", "--video-size", "700"});
  EXPECT_EQ(invalid.status, 1);
  EXPECT_NE(invalid.out.find("\"result\":null,\"cut\":[],\"problems\":[\"" + problem(detail::invalidLength) +
                             "\",\"" + problem(detail::invalidVideoSize) +
                             "\"],\"hint\":null,\"defaultsProblem\":null,\"status\":1}"),
            std::string::npos)
      << invalid.out;
  // With no audio, the audio input is null and 0 is taken off. A 0.01 MB file gives result "0",
  // status 3 and the video shortfall text as hint.
  const ProgramRun shortfall = home.run({"video", "--no-defaults", "--json", "--no-audio", "--size", "0.01"});
  EXPECT_EQ(shortfall.status, 3);
  EXPECT_NE(shortfall.out.find("\"audio\":null,\"audioTakenOff\":0},\"result\":\"0\""), std::string::npos)
      << shortfall.out;
  EXPECT_NE(shortfall.out.find("\"hint\":\"" + std::string(detail::shortfallVideo) +
                               "\",\"defaultsProblem\":null,\"status\":3}"),
            std::string::npos)
      << shortfall.out;
}

// A result that cannot be written is a failure, never a result.
TEST(Output, AFullDiskIsAFailure) {
  ProgramHome home;
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"video", "--no-defaults"},
                                                    {"--help"},
                                                    {"audio", "--no-defaults", "--json"}}) {
    // Every write to /dev/full fails for lack of space. A bare result, the help text and a JSON
    // object must each end with status 4 and this single line.
    const ProgramRun run = home.run(arguments, "/dev/full");
    EXPECT_EQ(run.status, 4) << arguments.front();
    EXPECT_EQ(run.err, "tovikbit-rate: the result could not be written\n");
  }
}

// A reader that has gone is a failed write: the program says so and exits 4,
// rather than ending by SIGPIPE.
TEST(Output, AClosedPipeIsAFailure) {
  ProgramHome home;
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"video", "--no-defaults"},
                                                    {"--help"},
                                                    {"size", "--length", "60", "--video", "1000"},
                                                    {"video", "--bogus", "--json"}}) {
    // find is used rather than EQ because standard error may hold other lines first. The "--bogus
    // --json" row, for example, also reports its usage error there.
    const ProgramRun run = home.runIntoClosedPipe(arguments);
    EXPECT_EQ(run.status, 4) << arguments.front();
    EXPECT_NE(run.err.find("tovikbit-rate: the result could not be written\n"), std::string::npos) << run.err;
  }
}

TEST(ConsoleServices, ReadThroughAndNeverWrite) {
  fakes::Store backing;
  backing.put("Length", "60");
  // The ReadOnlyStore is given the fake as its backing, which holds Length=60, and its reads are
  // checked to come through from that backing.
  cli::ReadOnlyStore store(&backing);
  EXPECT_EQ(store.readSection("Default").at("Length"), "60");
  // lastRead() holds what the last readSection returned.
  EXPECT_EQ(store.lastRead().at("Length"), "60");
  // EXPECT_DEATH runs the statement in a child process and matches the given text against its
  // standard error, so write and commit must each abort with an internal error.
  EXPECT_DEATH(store.write("Default", "Length", "1"), "internal error: the stored defaults were to be");
  EXPECT_DEATH(store.commit(), "internal error: the stored defaults were to be saved");
  // The fake's pending list stays empty, so nothing was queued to be saved.
  EXPECT_TRUE(backing.pending.empty());
  // A store with no backing gives an empty section rather than failing.
  cli::ReadOnlyStore none(nullptr);
  EXPECT_TRUE(none.readSection("Default").empty());
}

TEST(ConsoleServices, ADialogueStopsTheProgramInsteadOfWaiting) {
  cli::ConsoleBoxes boxes;
  // Showing the save prompt must abort, naming the dialogue's text, instead of waiting for an
  // answer that a console run never gives.
  EXPECT_DEATH(boxes.show("Save the current values as default?", MessageBoxes::Buttons::YesNo,
                          MessageBoxes::Icon::Question),
               "internal error: a message box was to be shown: Save the current values");
  cli::NoLauncher launcher;
  // NoLauncher must likewise abort when a web page is to be opened.
  EXPECT_DEATH(launcher.openUrl("https://tovikbit.example/index.html"), "internal error: the web page");
}

} // namespace
} // namespace tovik::testing
