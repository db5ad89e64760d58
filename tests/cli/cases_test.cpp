// tovikbit-rate run as a script runs it: its results, each problem the
// window lists, the shortfall, its exit statuses and usage errors, the
// stored defaults it reads (and never writes) and the built-in ones.
#include "program.h"

#include "cli/options.h"
#include "detailtexts.h"
#include "window/detailline.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace tovik::testing {
namespace {

// A shortfall's expected standard error is the window's detail text plus one newline, so the
// Shortfalls rows can use it as the whole of err.
const std::string videoShortfall = std::string(detail::shortfallVideo) + "\n";
const std::string audioShortfall = std::string(detail::shortfallAudio) + "\n";
// Each usage error is expected to end with the usage line from cli::usageLine, placed after the
// message that names what went wrong.
const std::string usage = std::string(cli::usageLine) + "\n";
// This line closes standard error in every row where a given value is longer than the window's box
// keeps. It comes after one line for each cut value, so twoAtOnce expects two such lines and then
// this one.
const std::string keepWhole = "tovikbit-rate: give a value the window's box keeps whole\n";
// This takes the place of keepWhole when the cut value came from the stored defaults rather than
// an option, as the storedAudioCut rows show.
const std::string storedAdvice =
    "tovikbit-rate: give the value with its option, or save new defaults in the window\n";

// A Case is one row of the table-driven test. name is also the gtest case name, and arguments
// start with the mode word when one is given, with no program name before it.
struct Case {
  const char* name;
  std::vector<std::string> arguments;
  // These are the exit statuses the tables expect. 0 means a result, 1 means invalid inputs, 2
  // means a usage error or a value the box would cut, and 3 means a shortfall, whose result is
  // still printed.
  int status;
  // out and err must match the whole of standard output and standard error exactly, so an empty
  // string means nothing may be written there.
  std::string out;
  std::string err;
};

// gtest finds this overload by argument-dependent lookup, because it sits in Case's namespace. It
// uses it to print a parameter in failure reports, so a failing row is named instead of dumped
// with all its vectors and strings.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The fixture holds no state. Each INSTANTIATE_TEST_SUITE_P below adds its rows under its own
// prefix, so a failure reads as, for example,
// Results/Cases.PrintAndExitAsTheWindowShows/workedExample.
class Cases : public ::testing::TestWithParam<Case> {};

// This runs the program once per row and checks status, standard output and standard error with
// separate EXPECT_EQs, so one failure shows all three that differ rather than stopping at the
// first.
TEST_P(Cases, PrintAndExitAsTheWindowShows) {
  const Case& c = GetParam();
  // A new ProgramHome is built inside the test body, so no row shares one with another.
  ProgramHome home;
  const ProgramRun run = home.run(c.arguments);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
}

// builtIn puts --no-defaults right after the mode word, so the row is worked out from the built-in
// defaults whatever stored defaults exist. For example, {"video", "-l", "60"} becomes {"video",
// "--no-defaults", "-l", "60"}. The vector must hold at least the mode word for begin() + 1 to be
// a valid position.
std::vector<std::string> builtIn(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin() + 1, "--no-defaults");
  return arguments;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Results, Cases, ::testing::Values(
    Case{"workedExample", builtIn({"video", "--length", "60", "--size", "640", "--audio", "64"}), 0, "1392\n", ""},
    Case{"shortForms", builtIn({"video", "-l", "60", "-s640", "-a", "64"}), 0, "1392\n", ""},
    Case{"joinedLongForms", builtIn({"video", "--length=60", "--size=640", "--audio=64"}), 0, "1392\n", ""},
    Case{"modeAfterOptions", {"--no-defaults", "--length", "60", "video"}, 0, "1392\n", ""},
    Case{"builtInDefaults", builtIn({"video"}), 0, "664\n", ""},
    Case{"noAudio", builtIn({"video", "--no-audio"}), 0, "728\n", ""},
    Case{"audio128", builtIn({"video", "--audio", "128"}), 0, "600\n", ""},
    Case{"audioReadAsTheWindowReads", builtIn({"video", "--audio", "128k"}), 0, "600\n", ""},
    Case{"lengthReadAsTheWindowReads", builtIn({"video", "--length", "60min"}), 0, "1392\n", ""},
    Case{"audioStandard", builtIn({"audio"}), 0, "96\n", ""},
    Case{"audioRaw", builtIn({"audio", "--raw"}), 0, "102\n", ""},
    Case{"audioRawThenStandard", builtIn({"audio", "--standard"}), 0, "96\n", ""},
    Case{"noVideoPart", builtIn({"audio", "--video-size", "0"}), 0, "320\n", ""},
    Case{"noVideoPartRaw", builtIn({"audio", "--video-size", "0", "--raw"}), 0, "728\n", ""},
    Case{"fullBox", builtIn({"video", "--size", "99999", "--length", "0.001"}), 0, "13653196736\n", ""}),
  [](const auto& row) { return std::string(row.param.name); });

// Each invalid value gives status 1 and nothing on standard output. Standard error then holds one
// problem line per invalid value, in the order size, length, video size that these rows expect. An
// empty length text, audio "abc" or "0.5", and a video size of 700 or -1 are each problems here,
// not usage errors.
INSTANTIATE_TEST_SUITE_P(Problems, Cases, ::testing::Values(
    Case{"length", builtIn({"video", "--length", "0"}), 1, "", problemLines({detail::invalidLength})},
    Case{"sizeAndLength", builtIn({"video", "--size", "abc", "--length", "-1"}), 1, "",
         problemLines({detail::invalidSize, detail::invalidLength})},
    Case{"emptyLength", builtIn({"video", "--length", ""}), 1, "", problemLines({detail::invalidLength})},
    Case{"audio", builtIn({"video", "--audio", "abc"}), 1, "", problemLines({detail::invalidAudio})},
    Case{"audioBelowOne", builtIn({"video", "--audio", "0.5"}), 1, "", problemLines({detail::invalidAudio})},
    Case{"videoSize", builtIn({"audio", "--video-size", "700"}), 1, "", problemLines({detail::invalidVideoSize})},
    Case{"negativeVideoSize", builtIn({"audio", "--video-size", "-1"}), 1, "", problemLines({detail::invalidVideoSize})},
    Case{"lengthAndVideoSize", builtIn({"audio", "--length", "0", "--video-size", "-1"}), 1, "",
         problemLines({detail::invalidLength, detail::invalidVideoSize})},
    Case{"allThreeAudioMode", builtIn({"audio", "--size", "0", "--length", "x", "--video-size", "1"}), 1, "",
         problemLines({detail::invalidSize, detail::invalidLength, detail::invalidVideoSize})},
    Case{"videoSizePlaysNoPartInVideoMode", builtIn({"video", "--length", "60"}), 0, "1392\n", ""}),
  [](const auto& row) { return std::string(row.param.name); });

// A shortfall still prints its result before exiting 3. In video mode that result is negative, -53
// for a 10 MB file at the built-in length and audio, and -9271 when the audio alone is 9999
// kbit/s. In both audio-mode rows the result is 0, and the hint on standard error names the mode
// that fell short.
INSTANTIATE_TEST_SUITE_P(Shortfalls, Cases, ::testing::Values(
    Case{"video", builtIn({"video", "--size", "10"}), 3, "-53\n", videoShortfall},
    Case{"audioAsLarge", builtIn({"audio", "--video-size", "640", "--raw"}), 3, "0\n", audioShortfall},
    Case{"audioNoStandardBelow", builtIn({"audio", "--video-size", "600"}), 3, "0\n", audioShortfall},
    Case{"audioTooLarge", builtIn({"video", "--audio", "9999"}), 3, "-9271\n", videoShortfall}),
  [](const auto& row) { return std::string(row.param.name); });

// A value the window's box would cut or refuse is never worked out with what
// the box kept.
INSTANTIATE_TEST_SUITE_P(BoxLimits, Cases, ::testing::Values(
    Case{"length", builtIn({"video", "--length", "123456"}), 2, "",
         "tovikbit-rate: --length '123456': the window's box keeps only '12345' of it\n" + keepWhole},
    Case{"sizeFraction", builtIn({"video", "--size", "640.25"}), 2, "",
         "tovikbit-rate: --size '640.25': the window's box keeps only '640.2' of it\n" + keepWhole},
    Case{"videoSize", builtIn({"audio", "--video-size", "5500000"}), 2, "",
         "tovikbit-rate: --video-size '5500000': the window's box keeps only '55000' of it\n" + keepWhole},
    Case{"audio", builtIn({"video", "--audio", "99999"}), 2, "",
         "tovikbit-rate: --audio '99999': the window's box cuts it to '9999'\n" + keepWhole},
    Case{"twoAtOnce", builtIn({"video", "--size", "640000", "--length", "600000"}), 2, "",
         "tovikbit-rate: --size '640000': the window's box keeps only '64000' of it\n"
         "tovikbit-rate: --length '600000': the window's box keeps only '60000' of it\n" + keepWhole},
    // Characters, not bytes: five of them fit.
    Case{"fiveCharacters", builtIn({"video", "--length", "60\xc3\xa9\xc3\xa9\xc3\xa9"}), 0, "1392\n", ""},
    // Only the fraction the rate would drop anyway is cut.
    Case{"audioFraction", builtIn({"video", "--length", "60", "--audio", "64.75"}), 0, "1392\n", ""}),
  [](const auto& row) { return std::string(row.param.name); });

// These rows pass arguments as typed, without builtIn. explainAndJson shows that --json still puts
// a JSON object with the error and status on standard output while the message and usage go to
// standard error. helpFirstWins shows that --help before an unknown option prints the help text
// and exits 0. unknownWithValue shows that the reported name leaves out its "=1".
INSTANTIATE_TEST_SUITE_P(UsageErrors, Cases, ::testing::Values(
    Case{"unknownOption", {"video", "--bogus"}, 2, "", "tovikbit-rate: unknown option '--bogus'\n" + usage},
    Case{"unknownShortOption", {"video", "-x"}, 2, "", "tovikbit-rate: unknown option '-x'\n" + usage},
    Case{"unknownWithValue", {"video", "--bogus=1"}, 2, "", "tovikbit-rate: unknown option '--bogus'\n" + usage},
    Case{"missingValue", {"video", "--size"}, 2, "", "tovikbit-rate: option '--size' needs a value\n" + usage},
    Case{"missingShortValue", {"video", "-l"}, 2, "", "tovikbit-rate: option '-l' needs a value\n" + usage},
    Case{"noMode", {"--size", "700"}, 2, "", "tovikbit-rate: say what to work out: video, audio, size, fit or check\n" + usage},
    Case{"nothing", {}, 2, "", "tovikbit-rate: say what to work out: video, audio, size, fit or check\n" + usage},
    Case{"unknownMode", {"both"}, 2, "", "tovikbit-rate: unknown rate 'both': say video, audio, size, fit or check\n" + usage},
    Case{"extraArgument", {"video", "700"}, 2, "", "tovikbit-rate: unexpected argument '700'\n" + usage},
    Case{"audioInAudioMode", {"audio", "--audio", "64"}, 2, "",
         "tovikbit-rate: --audio is an option of video, size and fit\n" + usage},
    Case{"noAudioInAudioMode", {"audio", "--no-audio"}, 2, "",
         "tovikbit-rate: --no-audio is an option of video and fit\n" + usage},
    Case{"videoSizeInVideoMode", {"video", "--video-size", "5"}, 2, "",
         "tovikbit-rate: --video-size is an option of audio\n" + usage},
    Case{"rawInVideoMode", {"video", "--raw"}, 2, "", "tovikbit-rate: --raw is an option of audio\n" + usage},
    Case{"audioAndNoAudio", {"video", "--audio", "64", "--no-audio"}, 2, "",
         "tovikbit-rate: --audio and --no-audio cannot both be given\n" + usage},
    Case{"standardAndRaw", {"audio", "--standard", "--raw"}, 2, "",
         "tovikbit-rate: --standard and --raw cannot both be given\n" + usage},
    Case{"explainAndJson", {"video", "--explain", "--json"}, 2,
         "{\"error\":\"--explain and --json cannot both be given\",\"status\":2}\n",
         "tovikbit-rate: --explain and --json cannot both be given\n" + usage},
    Case{"version", {"--version"}, 0, "tovikbit-rate (TovikBit) " TOVIKBIT_VERSION "\n", ""},
    Case{"helpFirstWins", {"--help", "--bogus"}, 0, std::string(cli::helpText()), ""}),
  [](const auto& row) { return std::string(row.param.name); });

// Options named as they were meant: a value given to an option that takes
// none, and an abbreviation that fits several.
INSTANTIATE_TEST_SUITE_P(OptionNames, Cases, ::testing::Values(
    Case{"noDefaultsWithValue", {"video", "--no-defaults=1"}, 2, "",
         "tovikbit-rate: option '--no-defaults' takes no value\n" + usage},
    Case{"noAudioWithValue", {"video", "--no-audio=1"}, 2, "",
         "tovikbit-rate: option '--no-audio' takes no value\n" + usage},
    Case{"jsonWithValue", {"video", "--json=yes"}, 2, "", "tovikbit-rate: option '--json' takes no value\n" + usage},
    Case{"abbreviationWithValue", {"video", "--no-d=1"}, 2, "",
         "tovikbit-rate: option '--no-defaults' takes no value\n" + usage},
    Case{"ambiguousS", {"video", "--s", "5"}, 2, "",
         "tovikbit-rate: option '--s' is ambiguous: it could mean --size or --standard\n" + usage},
    Case{"ambiguousNo", {"video", "--no"}, 2, "",
         "tovikbit-rate: option '--no' is ambiguous: it could mean --no-audio or --no-defaults\n" + usage},
    Case{"ambiguousWithValue", {"video", "--vid=5"}, 2, "",
         "tovikbit-rate: option '--vid' is ambiguous: it could mean --video-size or --video\n" + usage},
    Case{"uniqueAbbreviations", builtIn({"video", "--len", "60", "--si=640", "--no-a"}), 0, "1456\n", ""},
    Case{"exactNameBeforeLongerOnes", {"size", "--video", "1000", "--length", "8:00"}, 0,
         "58.59\n60000000 B\n", ""}),
  [](const auto& row) { return std::string(row.param.name); });

// --json answers with one object whatever the status, a usage error included.
INSTANTIATE_TEST_SUITE_P(JsonAlways, Cases, ::testing::Values(
    Case{"usageError", {"video", "--json", "--bogus"}, 2,
         "{\"error\":\"unknown option '--bogus'\",\"status\":2}\n",
         "tovikbit-rate: unknown option '--bogus'\n" + usage},
    Case{"jsonAfterTheError", {"video", "--bogus", "--json"}, 2,
         "{\"error\":\"unknown option '--bogus'\",\"status\":2}\n",
         "tovikbit-rate: unknown option '--bogus'\n" + usage},
    Case{"cut", builtIn({"video", "--json", "--audio", "99999"}), 2,
         "{\"mode\":\"video\",\"inputs\":{"
         "\"length\":{\"text\":\"120\",\"value\":120,\"source\":\"built-in default\"},"
         "\"size\":{\"text\":\"640\",\"value\":640,\"source\":\"built-in default\"},"
         "\"audio\":{\"text\":\"9999\",\"value\":9999,\"source\":\"given\"},\"audioTakenOff\":9999},"
         "\"result\":null,\"cut\":[\"--audio '99999': the window's box cuts it to '9999'\"],"
         "\"problems\":[],\"hint\":null,\"defaultsProblem\":null,\"status\":2}\n",
         "tovikbit-rate: --audio '99999': the window's box cuts it to '9999'\n" + keepWhole}),
  [](const auto& row) { return std::string(row.param.name); });

// A length as a clock, and a size as a limit with its unit, typed into the
// boxes as a person would: the minutes rounded up, the megabytes down, so
// that the rate never comes out higher than the exact values give.
INSTANTIATE_TEST_SUITE_P(ClocksAndLimits, Cases, ::testing::Values(
    Case{"hours", builtIn({"video", "--length", "1:00:00"}), 0, "1392\n", ""},
    Case{"minutesAndSeconds", builtIn({"video", "--length", "1:30"}), 0, "58190\n", ""},
    // 7 s is 0.11666... minutes: 0.117 is typed (0.116 would give 752,965).
    Case{"roundedUp", builtIn({"video", "--length", "0:07"}), 0, "746785\n", ""},
    Case{"fraction", builtIn({"video", "--length", "0:59:59.5"}), 0, "1392\n", ""},
    Case{"audioMode", builtIn({"audio", "--length", "2:00:00", "--raw"}), 0, "102\n", ""},
    Case{"tooLongForTheBox", builtIn({"video", "--length", "10000:00:00"}), 2, "",
         "tovikbit-rate: --length '10000:00:00' (typed as 600000): the window's box keeps only '60000' of it\n" +
             keepWhole},
    Case{"zero", builtIn({"video", "--length", "0:00"}), 1, "", problemLines({detail::invalidLength})},
    Case{"badClock", builtIn({"video", "--length", "1:75"}), 2, "",
         "tovikbit-rate: --length '1:75': give minutes, m:ss or h:mm:ss\n" + usage},
    // 25 MiB is 25.6 of the window's MB exactly; 25 MB is 24.414..., typed 24.41.
    Case{"mebibytes", builtIn({"video", "--limit", "25MiB", "--length", "3:00"}), 0, "1101\n", ""},
    Case{"megabytes", builtIn({"video", "--limit", "25MB", "--length", "3:00"}), 0, "1046\n", ""},
    Case{"audioModeLimit", builtIn({"audio", "--limit", "700MB"}), 0, "128\n", ""},
    Case{"zeroBytes", builtIn({"video", "--limit", "0B"}), 1, "", problemLines({detail::invalidSize})},
    Case{"limitTooLargeForTheBox", builtIn({"video", "--limit", "200GB"}), 2, "",
         "tovikbit-rate: --limit '200GB' (typed as 195312.5): the window's box keeps only '19531' of it\n" +
             keepWhole},
    Case{"bareNumber", builtIn({"video", "--limit", "25"}), 2, "",
         "tovikbit-rate: --limit '25' has no unit: give one of B, kB, KiB, MB, MiB, GB, GiB, e.g. 25MiB\n" + usage},
    Case{"limitAndSize", builtIn({"video", "--limit", "25MB", "--size", "25"}), 2, "",
         "tovikbit-rate: --size and --limit cannot both be given\n" + usage}),
  [](const auto& row) { return std::string(row.param.name); });

// size: the reverse, the streams' size at the given rates.
INSTANTIATE_TEST_SUITE_P(Size, Cases, ::testing::Values(
    // The window's worked example backwards: 1392 + 64 kbit/s for an hour.
    Case{"workedExample", {"size", "--length", "60", "--video", "1392", "--audio", "64"}, 0,
         "639.84\n655200000 B\n", ""},
    Case{"inAUnit", {"size", "--length", "1:30:00", "--video", "1000k", "--unit", "MiB"}, 0,
         "659.18\n643.73 MiB\n", ""},
    Case{"twoAudioTracks", {"size", "-l", "60", "--video", "1392", "-a", "128", "-a", "64", "--unit", "GB"}, 0,
         "696.09\n0.71 GB\n", ""},
    // One bit is a whole byte of the file.
    Case{"roundedUpToAByte", {"size", "--length", "0:00.001", "--video", "1", "--json"}, 0,
         "{\"mode\":\"size\",\"inputs\":{\"length\":{\"text\":\"0:00.001\",\"milliseconds\":1},"
         "\"video\":1,\"audio\":[]},\"bits\":1,\"bytes\":1,\"windowMegabytes\":9.765625e-07,"
         "\"unit\":\"B\",\"inUnit\":1,\"status\":0}\n", ""},
    Case{"longest", {"size", "--length", "10000:00:00", "--video", "10000000", "--audio", "10000000"}, 0,
         "87890625000.00\n90000000000000000 B\n", ""},
    Case{"needsLengthAndVideo", {"size", "--length", "60"}, 2, "",
         "tovikbit-rate: size needs --length and --video\n" + usage},
    Case{"strictLength", {"size", "--length", "60min", "--video", "1000"}, 2, "",
         "tovikbit-rate: --length '60min': give minutes, m:ss or h:mm:ss\n" + usage},
    Case{"wholeRate", {"size", "--length", "60", "--video", "1.5M"}, 2, "",
         "tovikbit-rate: --video '1.5M': give a whole number of kbit/s, such as 1392\n" + usage},
    Case{"audioRate", {"size", "--length", "60", "--video", "1", "--audio", "-64"}, 2, "",
         "tovikbit-rate: --audio '-64': give a whole number of kbit/s, such as 128\n" + usage},
    Case{"unknownUnit", {"size", "--length", "60", "--video", "1", "--unit", "mb"}, 2, "",
         "tovikbit-rate: --unit 'mb': give one of B, kB, KiB, MB, MiB, GB, GiB\n" + usage},
    Case{"windowOption", {"size", "--length", "60", "--video", "1", "--size", "640"}, 2, "",
         "tovikbit-rate: --size is an option of video and audio\n" + usage},
    Case{"noDefaults", {"size", "--no-defaults", "--length", "60", "--video", "1"}, 2, "",
         "tovikbit-rate: --no-defaults is an option of video and audio\n" + usage},
    Case{"sizeOption", {"video", "--unit", "MiB"}, 2, "", "tovikbit-rate: --unit is an option of size\n" + usage}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(Help, ListsEveryOptionAndTheExitStatuses) {
  // Only --help is given, with no mode word, and it must still succeed with nothing on standard
  // error.
  ProgramHome home;
  const ProgramRun run = home.run({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // These are searched as substrings of the help text. Besides each option name, they include the
  // clock form h:mm:ss, the "Exit status" heading and "  4  ", whose surrounding spaces make the
  // check look for 4 set apart as a status entry rather than any digit 4.
  for (const char* option : {"--length", "--size", "--limit", "--audio", "--no-audio", "--video-size",
                             "--standard", "--raw", "--video", "--unit", "--no-defaults", "--explain",
                             "--json", "--help", "--version", "h:mm:ss", "Exit status", "  4  "}) {
    // The option is streamed into the failure message, because one assertion in a loop would
    // otherwise not say which text is missing.
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

// The stored defaults the window loads at start, read and never written.
struct StoredCase {
  const char* name;
  // This is the text written as the user's defaults file before the run. The rows give INI text
  // with a [Default] section, or bytes that are not such text at all.
  const char* userFile;   // nullptr: none
  const char* systemFile; // the administrator's, in $XDG_CONFIG_DIRS
  // These are passed without builtIn, so the stored defaults are in play unless the row itself
  // gives --no-defaults.
  std::vector<std::string> arguments;
  int status;
  std::string out;
  std::string err;
};

// As for Case, the row's name stands for the whole parameter in gtest's failure output.
void PrintTo(const StoredCase& c, std::ostream* os) {
  *os << c.name;
}

class Stored : public ::testing::TestWithParam<StoredCase> {};

// Each row writes the files it names, takes a snapshot, runs the program and then compares the
// snapshot again, so any run that writes into its configuration folders fails the row.
TEST_P(Stored, AreReadAndNeverWritten) {
  const StoredCase& c = GetParam();
  ProgramHome home;
  // A file is written only when the row gives its text, so a nullptr row runs with no file at that
  // path.
  if (c.userFile != nullptr) {
    home.write(home.userFile(), c.userFile);
  }
  if (c.systemFile != nullptr) {
    home.write(home.systemFile(), c.systemFile);
  }
  // The snapshot is taken after the row's own files are written, so writing them is not counted
  // against the program.
  const std::string before = home.snapshot();
  const ProgramRun run = home.run(c.arguments);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
  // Comparing whole snapshots counts any file the run made, changed or removed in what snapshot()
  // records, not only the defaults files.
  EXPECT_EQ(home.snapshot(), before) << "the program changed its configuration folders";
}

// These are stored defaults in the window's key names. Length=60 and Size=640 match the Results
// workedExample, so usedWhenLeftOut and administrators print its 1392. Audio=0 in storedAudioOff
// gives the 728 that --no-audio gives in Results, and VidSize=640 in audio mode falls short as
// --video-size 640 --raw does.
const char* const saved60 = "[Default]\nLength=60\nSize=640\nAudio=1\nAudioBit=64\nVidSize=550\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Defaults, Stored, ::testing::Values(
    StoredCase{"usedWhenLeftOut", saved60, nullptr, {"video"}, 0, "1392\n", ""},
    StoredCase{"givenWins", saved60, nullptr, {"video", "--length", "120"}, 0, "664\n", ""},
    StoredCase{"noDefaults", saved60, nullptr, {"video", "--no-defaults"}, 0, "664\n", ""},
    StoredCase{"noFile", nullptr, nullptr, {"video"}, 0, "664\n", ""},
    StoredCase{"administrators", nullptr, saved60, {"video"}, 0, "1392\n", ""},
    StoredCase{"usersBeforeAdministrators", "[Default]\nLength=120\n", saved60, {"video"}, 0, "664\n", ""},
    StoredCase{"storedAudioOff", "[Default]\nAudio=0\n", nullptr, {"video"}, 0, "728\n", ""},
    StoredCase{"audioTicksTheStoredOff", "[Default]\nAudio=0\n", nullptr, {"video", "--audio", "128"}, 0, "600\n", ""},
    StoredCase{"storedVideoSize", "[Default]\nVidSize=640\n", nullptr, {"audio", "--raw"}, 3, "0\n", audioShortfall},
    // A stored value is checked as the window checks a committed one.
    StoredCase{"storedSizeChecked", "[Default]\nSize=abc\n", nullptr, {"video"}, 1, "", problemLines({detail::invalidSize})},
    StoredCase{"storedLengthChecked", "[Default]\nLength=0\n", nullptr, {"video"}, 1, "", problemLines({detail::invalidLength})},
    StoredCase{"storedAudioCut", "[Default]\nAudioBit=99999999\n", nullptr, {"video"}, 2, "",
               "tovikbit-rate: the stored audio bit rate '99999999': the window's box cuts it to '9999'\n" + storedAdvice},
    StoredCase{"storedAudioCutAsJson", "[Default]\nAudioBit=12345\n", nullptr, {"video", "--json"}, 2,
               "{\"mode\":\"video\",\"inputs\":{"
               "\"length\":{\"text\":\"120\",\"value\":120,\"source\":\"built-in default\"},"
               "\"size\":{\"text\":\"640\",\"value\":640,\"source\":\"built-in default\"},"
               "\"audio\":{\"text\":\"1234\",\"value\":1234,\"source\":\"stored default\"},\"audioTakenOff\":1234},"
               "\"result\":null,\"cut\":[\"the stored audio bit rate '12345': the window's box cuts it to '1234'\"],"
               "\"problems\":[],\"hint\":null,\"defaultsProblem\":null,\"status\":2}\n",
               "tovikbit-rate: the stored audio bit rate '12345': the window's box cuts it to '1234'\n" + storedAdvice},
    // A value given with its option puts the stored one aside.
    StoredCase{"givenOverStoredCut", "[Default]\nAudioBit=99999999\n", nullptr, {"video", "--audio", "64"}, 0, "664\n", ""},
    // A longer stored text than a box takes is the window's too: it shows it whole.
    StoredCase{"storedLongLength", "[Default]\nLength=060.000\n", nullptr, {"video"}, 0, "1392\n", ""},
    StoredCase{"unreadableFileCountsAsNone", "\x01\x02\xff", nullptr, {"video"}, 0, "664\n", ""}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// A defaults file that is there but cannot be read: the built-in values stand
// in, the result and status are kept, and standard error names the file and
// the reason, in every form of output.
TEST(Stored, AFileThatCannotBeReadIsNamed) {
  // Each row is one way to leave something at the user's defaults path that exists but cannot be
  // read, with the reason text the program is expected to give for it.
  struct Row {
    const char* name;
    // make is a plain function pointer, so the lambdas given for it carry no captures. It receives
    // the full path of the user's file.
    void (*make)(const std::filesystem::path& file);
    std::string reason;
  };
  // The folder row has create_directories make a directory at the file's own path, parents
  // included, so the path exists but is not a regular file.
  const Row rows[] = {
      {"folder", [](const std::filesystem::path& file) { std::filesystem::create_directories(file); },
       "it is not a regular file"},
      {"fifo",
       [](const std::filesystem::path& file) {
         // mkfifo makes no parent folders, so they are created first. Opening a FIFO for reading
         // waits for a writer, and none is ever made here.
         std::filesystem::create_directories(file.parent_path());
         // ASSERT_EQ inside this void lambda returns only from the lambda on failure. The loop
         // still runs the program for this row, and the failure is recorded. Mode 0600 gives the
         // owner read and write.
         ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
       },
       "it is not a regular file"},
      {"tooLarge",
       [](const std::filesystem::path& file) {
         std::filesystem::create_directories(file.parent_path());
         // The file opens with valid defaults: Length=60, which if read would give 1392 instead of
         // 664. The 17 KiB of '#' then push it over the 16 KiB the reason names. So plain.out
         // being 664 shows that none of the content was used.
         std::ofstream(file) << "[Default]\nLength=60\n" << std::string(17 * 1024, '#') << "\n";
       },
       "it is larger than 16 KiB"},
  };
  // A ProgramHome is built per row inside the loop, so the folder, FIFO or file made for one row
  // does not stand at the next row's path.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ProgramHome home;
    row.make(home.userFile());
    // The line joins a fixed lead, the full path of the user's file and the row's reason. It is
    // expected verbatim before every other line of standard error, in each run below that reads
    // defaults.
    const std::string named =
        "tovikbit-rate: the stored defaults cannot be read, so the built-in ones stand in: " +
        home.userFile().string() + ": " + row.reason + "\n";
    // 664 is the result with the built-in defaults, as in the Results builtInDefaults row, and the
    // status stays 0 despite the unreadable file.
    const ProgramRun plain = home.run({"video"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "664\n");
    EXPECT_EQ(plain.err, named);
    // --size 10 is the Shortfalls video row's input. Status 3 and the hint survive, and the notice
    // comes first on standard error.
    const ProgramRun shortfall = home.run({"video", "--size", "10"});
    EXPECT_EQ(shortfall.status, 3);
    EXPECT_EQ(shortfall.err, named + videoShortfall);
    // Even with --json, the notice still goes to standard error.
    const ProgramRun json = home.run({"video", "--json"});
    EXPECT_EQ(json.status, 0);
    // The same path and reason must appear as the defaultsProblem string. The search includes the
    // surrounding quotes and commas so that it matches that field and not text elsewhere in the
    // object.
    EXPECT_NE(json.out.find(",\"defaultsProblem\":\"" + home.userFile().string() + ": " + row.reason + "\","),
              std::string::npos)
        << json.out;
    EXPECT_EQ(json.err, named);
    // Nothing is read with --no-defaults, so nothing is said.
    EXPECT_EQ(home.run({"video", "--no-defaults"}).err, "");
  }
}

// Reading never makes the folder the window program saves into.
TEST(Stored, NoFolderIsMade) {
  // Only video mode is run, with stored defaults in play, and it is expected to succeed with no
  // defaults file present.
  ProgramHome home;
  const ProgramRun run = home.run({"video"});
  EXPECT_EQ(run.status, 0);
  // The TovikBit folder under configHome() must still be absent after a successful read.
  EXPECT_FALSE(std::filesystem::exists(home.configHome() / "TovikBit"));
}

} // namespace
} // namespace tovik::testing
