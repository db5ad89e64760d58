// tovikbit-rate run as a script runs it: its results, each problem the
// window lists, the shortfall, its exit statuses and usage errors, the
// stored defaults it reads (and never writes) and the built-in ones.
#include "program.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tovik::testing {
namespace {

const std::string videoShortfall = "Video too long for file size (reduce audio bitrate?)\n";
const std::string audioShortfall = "Video too big for file size (reduce video bitrate/length?)\n";
const std::string usage =
    "Usage: tovikbit-rate video|audio [OPTION]...  ('tovikbit-rate --help' lists the options)\n";
const std::string keepWhole = "tovikbit-rate: give a value the window's box keeps whole\n";

struct Case {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  std::string out;
  std::string err;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class Cases : public ::testing::TestWithParam<Case> {};

TEST_P(Cases, PrintAndExitAsTheWindowShows) {
  const Case& c = GetParam();
  ProgramHome home;
  const ProgramRun run = home.run(c.arguments);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
}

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
    Case{"lengthReadAsTheWindowReads", builtIn({"video", "--length", "1:30"}), 0, "87317\n", ""},
    Case{"audioStandard", builtIn({"audio"}), 0, "96\n", ""},
    Case{"audioRaw", builtIn({"audio", "--raw"}), 0, "102\n", ""},
    Case{"audioRawThenStandard", builtIn({"audio", "--standard"}), 0, "96\n", ""},
    Case{"noVideoPart", builtIn({"audio", "--video-size", "0"}), 0, "320\n", ""},
    Case{"noVideoPartRaw", builtIn({"audio", "--video-size", "0", "--raw"}), 0, "728\n", ""},
    Case{"fullBox", builtIn({"video", "--size", "99999", "--length", "0.001"}), 0, "13653196736\n", ""}),
  [](const auto& row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(Problems, Cases, ::testing::Values(
    Case{"length", builtIn({"video", "--length", "0"}), 1, "", "Invalid length of video\n"},
    Case{"sizeAndLength", builtIn({"video", "--size", "abc", "--length", "-1"}), 1, "",
         "Invalid final video size\nInvalid length of video\n"},
    Case{"emptyLength", builtIn({"video", "--length", ""}), 1, "", "Invalid length of video\n"},
    Case{"audio", builtIn({"video", "--audio", "abc"}), 1, "", "Invalid audio bit rate\n"},
    Case{"audioBelowOne", builtIn({"video", "--audio", "0.5"}), 1, "", "Invalid audio bit rate\n"},
    Case{"videoSize", builtIn({"audio", "--video-size", "700"}), 1, "", "Invalid video size\n"},
    Case{"negativeVideoSize", builtIn({"audio", "--video-size", "-1"}), 1, "", "Invalid video size\n"},
    Case{"lengthAndVideoSize", builtIn({"audio", "--length", "0", "--video-size", "-1"}), 1, "",
         "Invalid length of video\nInvalid video size\n"},
    Case{"allThreeAudioMode", builtIn({"audio", "--size", "0", "--length", "x", "--video-size", "1"}), 1, "",
         "Invalid final video size\nInvalid length of video\nInvalid video size\n"},
    Case{"videoSizePlaysNoPartInVideoMode", builtIn({"video", "--length", "60"}), 0, "1392\n", ""}),
  [](const auto& row) { return std::string(row.param.name); });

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

INSTANTIATE_TEST_SUITE_P(UsageErrors, Cases, ::testing::Values(
    Case{"unknownOption", {"video", "--bogus"}, 2, "", "tovikbit-rate: unknown option '--bogus'\n" + usage},
    Case{"unknownShortOption", {"video", "-x"}, 2, "", "tovikbit-rate: unknown option '-x'\n" + usage},
    Case{"unknownWithValue", {"video", "--bogus=1"}, 2, "", "tovikbit-rate: unknown option '--bogus'\n" + usage},
    Case{"missingValue", {"video", "--size"}, 2, "", "tovikbit-rate: option '--size' needs a value\n" + usage},
    Case{"missingShortValue", {"video", "-l"}, 2, "", "tovikbit-rate: option '-l' needs a value\n" + usage},
    Case{"noMode", {"--size", "700"}, 2, "", "tovikbit-rate: say which rate to work out: video or audio\n" + usage},
    Case{"nothing", {}, 2, "", "tovikbit-rate: say which rate to work out: video or audio\n" + usage},
    Case{"unknownMode", {"both"}, 2, "", "tovikbit-rate: unknown rate 'both': say video or audio\n" + usage},
    Case{"extraArgument", {"video", "700"}, 2, "", "tovikbit-rate: unexpected argument '700'\n" + usage},
    Case{"audioInAudioMode", {"audio", "--audio", "64"}, 2, "", "tovikbit-rate: --audio is an option of video\n" + usage},
    Case{"noAudioInAudioMode", {"audio", "--no-audio"}, 2, "",
         "tovikbit-rate: --no-audio is an option of video\n" + usage},
    Case{"videoSizeInVideoMode", {"video", "--video-size", "5"}, 2, "",
         "tovikbit-rate: --video-size is an option of audio\n" + usage},
    Case{"rawInVideoMode", {"video", "--raw"}, 2, "", "tovikbit-rate: --raw is an option of audio\n" + usage},
    Case{"audioAndNoAudio", {"video", "--audio", "64", "--no-audio"}, 2, "",
         "tovikbit-rate: --audio and --no-audio cannot both be given\n" + usage},
    Case{"standardAndRaw", {"audio", "--standard", "--raw"}, 2, "",
         "tovikbit-rate: --standard and --raw cannot both be given\n" + usage},
    Case{"explainAndJson", {"video", "--explain", "--json"}, 2, "",
         "tovikbit-rate: --explain and --json cannot both be given\n" + usage},
    Case{"version", {"--version"}, 0, "tovikbit-rate (TovikBit) " TOVIKBIT_VERSION "\n", ""}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(Help, ListsEveryOptionAndTheExitStatuses) {
  ProgramHome home;
  const ProgramRun run = home.run({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  for (const char* option :
       {"--length", "--size", "--audio", "--no-audio", "--video-size", "--standard", "--raw", "--no-defaults",
        "--explain", "--json", "--help", "--version", "Exit status"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

// The stored defaults the window loads at start, read and never written.
struct StoredCase {
  const char* name;
  const char* userFile;   // nullptr: none
  const char* systemFile; // the administrator's, in $XDG_CONFIG_DIRS
  std::vector<std::string> arguments;
  int status;
  std::string out;
  std::string err;
};

void PrintTo(const StoredCase& c, std::ostream* os) {
  *os << c.name;
}

class Stored : public ::testing::TestWithParam<StoredCase> {};

TEST_P(Stored, AreReadAndNeverWritten) {
  const StoredCase& c = GetParam();
  ProgramHome home;
  if (c.userFile != nullptr) {
    home.write(home.userFile(), c.userFile);
  }
  if (c.systemFile != nullptr) {
    home.write(home.systemFile(), c.systemFile);
  }
  const std::string before = home.snapshot();
  const ProgramRun run = home.run(c.arguments);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(home.snapshot(), before) << "the program changed its configuration folders";
}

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
    StoredCase{"storedSizeChecked", "[Default]\nSize=abc\n", nullptr, {"video"}, 1, "", "Invalid final video size\n"},
    StoredCase{"storedLengthChecked", "[Default]\nLength=0\n", nullptr, {"video"}, 1, "", "Invalid length of video\n"},
    StoredCase{"storedAudioCut", "[Default]\nAudioBit=12345\n", nullptr, {"video"}, 2, "",
               "tovikbit-rate: the stored audio bit rate '12345': the window's box cuts it to '1234'\n" + keepWhole},
    // A longer stored text than a box takes is the window's too: it shows it whole.
    StoredCase{"storedLongLength", "[Default]\nLength=060.000\n", nullptr, {"video"}, 0, "1392\n", ""},
    StoredCase{"unreadableFileCountsAsNone", "\x01\x02\xff", nullptr, {"video"}, 0, "664\n", ""}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// Reading never makes the folder the window program saves into.
TEST(Stored, NoFolderIsMade) {
  ProgramHome home;
  const ProgramRun run = home.run({"video"});
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(std::filesystem::exists(home.configHome() / "TovikBit"));
}

} // namespace
} // namespace tovik::testing
