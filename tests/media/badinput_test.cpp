// fit and check refuse what they cannot use, each with a clear message on
// standard error, a documented status and nothing on standard output, and
// without hanging; and a path no shell would like works as any other. The
// encoded files come from fixtures.sh (Debian's ffmpeg), in the folder that
// $TOVIKBIT_MEDIA_FIXTURES names; a test folder of its own holds the rest.
#include "program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace tovik::testing {
namespace {

namespace fs = std::filesystem;

// The suite's temporary folder, made in SetUpTestSuite and removed with all its files in
// TearDownTestSuite; every test reads its fixtures from here.
fs::path folder;

class BadInput : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, so pattern becomes the new
    // folder's path.
    std::string pattern = fs::temp_directory_path() / "tovikbit-media-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    const char* made = std::getenv("TOVIKBIT_MEDIA_FIXTURES");
    // The encoded fixtures must be made beforehand; without the variable the suite stops here.
    ASSERT_NE(made, nullptr) << "run by ctest, which makes the files first (fixtures.sh)";
    for (const char* name : {"clip.mp4", "sound.m4a", "raw.h264"}) {
      fs::copy_file(fs::path(made) / name, folder / name);
    }
    // Copies of the clip whose names hold blanks and quotes, a newline, or a leading dash, read by
    // the tests of awkward names.
    fs::copy_file(folder / "clip.mp4", folder / "with spaces and 'quotes'.mp4");
    fs::copy_file(folder / "clip.mp4", folder / "line\nbreak.mp4");
    fs::copy_file(folder / "clip.mp4", folder / "-dash.mp4");
    // The first KiB of the MP4: its header is cut short.
    fs::resize_file(fs::copy_file(folder / "clip.mp4", folder / "cut.mp4") ? folder / "cut.mp4" : fs::path{},
                    1024);
    // The temporary stream creates the file and closes it at the end of the statement, leaving it
    // empty.
    std::ofstream(folder / "empty.mkv");
    std::ofstream(folder / "text.mkv") << "not a video, only words\n";
    std::ofstream random(folder / "random.mp4", std::ios::binary);
    // x is unsigned, so each step wraps modulo 2^32; the fixed seed gives the same 65536 bytes on
    // every run, each the top byte of x.
    for (unsigned i = 0, x = 12345; i < 65536; ++i) {
      x = x * 1103515245u + 12345u;
      random.put(static_cast<char>(x >> 24));
    }
    // Closing flushes the stream, so the whole file is on disk before any test reads it.
    random.close();
    // A FIFO with no writer, which a reader opening it would wait on; the Files cases expect it
    // refused by its kind.
    ASSERT_EQ(mkfifo((folder / "fifo.mkv").c_str(), 0600), 0);
    // A folder named like a Matroska file.
    fs::create_directory(folder / "folder.mkv");
    fs::copy_file(folder / "clip.mp4", folder / "unreadable.mp4");
    // No permission bits at all; only a run that is not root is refused by them.
    fs::permissions(folder / "unreadable.mp4", fs::perms::none);
  }
  static void TearDownTestSuite() { fs::remove_all(folder); }
};

// One refused invocation: the arguments after the mode, the exit status expected and a text that
// standard error must contain.
struct Case {
  const char* name;
  std::vector<std::string> arguments; // "@" stands for the fixtures' folder
  int status;
  std::string message; // found in standard error
};

// Lets GoogleTest name a case by its name field in failure messages instead of dumping the
// struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class Refused : public BadInput, public ::testing::WithParamInterface<Case> {};

// Replaces a leading "@" by the folder's path, e.g. "@clip.mp4" becomes folder/clip.mp4; other
// arguments are passed on unchanged.
std::vector<std::string> withFolder(std::vector<std::string> arguments) {
  for (std::string& argument : arguments) {
    if (argument.starts_with("@")) {
      argument = (folder / argument.substr(1)).string();
    }
  }
  return arguments;
}

TEST_P(Refused, SaysWhyWritesNothingAndExitsAsDocumented) {
  const Case& c = GetParam();
  ProgramHome home;
  // Every case runs twice, as fit and as check, the mode put before the arguments.
  for (const char* mode : {"fit", "check"}) {
    std::vector<std::string> arguments = withFolder(c.arguments);
    arguments.insert(arguments.begin(), mode);
    const ProgramRun run = home.run(arguments);
    // Failure messages show the mode and standard error, so a failure names which of the two runs
    // went wrong.
    EXPECT_EQ(run.status, c.status) << mode << ": " << run.err;
    EXPECT_EQ(run.out, "") << mode;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << mode << ": " << run.err;
    // Every message starts with the program's name.
    EXPECT_TRUE(run.err.starts_with("tovikbit-rate: ")) << mode << ": " << run.err;
    // A usage error's one line is followed by the usage line, as everywhere.
    EXPECT_EQ(run.err.find('\n'), c.status == 2 ? run.err.find("\nUsage: ") : run.err.size() - 1)
        << mode << ": one line: " << run.err;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, Refused, ::testing::Values(
    Case{"missing", {"@nothing-here.mkv", "--limit", "8MB"}, 1, "No such file or directory"},
    Case{"empty", {"@empty.mkv", "--limit", "8MB"}, 1, "is empty"},
    Case{"text", {"@text.mkv", "--limit", "8MB"}, 1, "not a media file"},
    Case{"randomBytes", {"@random.mp4", "--limit", "8MB"}, 1, "not a media file"},
    Case{"headerCutShort", {"@cut.mp4", "--limit", "8MB"}, 1, "cannot "},
    Case{"noVideo", {"@sound.m4a", "--limit", "8MB"}, 1, "has no video stream"},
    Case{"noDuration", {"@raw.h264", "--limit", "8MB"}, 1, "states no duration"},
    Case{"fifo", {"@fifo.mkv", "--limit", "8MB"}, 1, "is a pipe (FIFO), not a media file"},
    Case{"devZero", {"/dev/zero", "--limit", "8MB"}, 1, "is a character device, not a media file"},
    Case{"folder", {"@folder.mkv", "--limit", "8MB"}, 1, "is a folder, not a media file"},
    // The name is shown on one line, its newline written as \n.
    Case{"newlineInName", {"@line\nbreak-missing.mp4", "--limit", "8MB"}, 1, "line\\nbreak-missing.mp4"}),
  [](const auto& row) { return std::string(row.param.name); });

// Limit texts: ones that are no size are usage errors with status 2, while a zero limit parses and
// is refused with status 1; on /dev/zero, which would otherwise be refused as a device, it shows
// the limit is checked before the file.
INSTANTIATE_TEST_SUITE_P(Limits, Refused, ::testing::Values(
    Case{"noUnit", {"@clip.mp4", "--limit", "8"}, 2, "has no unit: give one of B, kB, KiB, MB, MiB, GB, GiB"},
    Case{"unknownUnit", {"@clip.mp4", "--limit", "8mb"}, 2, "has an unknown unit"},
    Case{"windowsWord", {"@clip.mp4", "--limit", "8 megabytes"}, 2, "has an unknown unit"},
    Case{"noNumber", {"@clip.mp4", "--limit", "MiB"}, 2, "is not a size"},
    Case{"negative", {"@clip.mp4", "--limit", "-8MB"}, 2, "is not a size"},
    Case{"absurd", {"@clip.mp4", "--limit", "99999999999GiB"}, 2, "up to 2^53 bytes"},
    Case{"zero", {"@clip.mp4", "--limit", "0B"}, 1, "a limit of 0 bytes holds no file"},
    Case{"zeroBeforeTheFileIsRead", {"/dev/zero", "--limit", "0 kB"}, 1, "a limit of 0 bytes"}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST_F(BadInput, AnUnreadableFileIsRefused) {
  // Root reads the file anyway, so the refusal can only be seen by another user.
  if (geteuid() == 0) {
    GTEST_SKIP() << "root reads a file whatever its permissions";
  }
  ProgramHome home;
  const ProgramRun run = home.run({"fit", (folder / "unreadable.mp4").string(), "--limit", "8MB"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << run.err;
}

// A limit the audio and the container's framing alone exceed: the shortfall,
// as video mode gives it, and nothing to encode with.
TEST_F(BadInput, ALimitBelowTheAudioGivesTheShortfall) {
  ProgramHome home;
  // The clip's 64 kbit/s for one second are 8000 bytes.
  const ProgramRun run = home.run({"fit", (folder / "clip.mp4").string(), "--limit", "7kB"});
  // Status 3 marks a shortfall, apart from the input refusals' 1.
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("leaves no room for the video"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("bytes more than the limit"), std::string::npos) << run.err;
}

// Names with blanks, quotes, a newline or a leading dash are only names.
TEST_F(BadInput, AnyNameOfARegularFileIsRead) {
  ProgramHome home;
  for (const char* name : {"with spaces and 'quotes'.mp4", "line\nbreak.mp4"}) {
    const ProgramRun fit = home.run({"fit", (folder / name).string(), "--limit", "1MiB", "--no-audio"});
    EXPECT_EQ(fit.status, 0) << name << ": " << fit.err;
    // fit prints a number first; atoi reads it, and it must be above 0.
    EXPECT_GT(std::atoi(fit.out.c_str()), 0) << name;
    const ProgramRun check = home.run({"check", (folder / name).string(), "--limit", "1MiB"});
    EXPECT_EQ(check.status, 0) << name << ": " << check.err;
    // check prints the bytes the file leaves under the limit: 1048576 minus its size.
    EXPECT_EQ(check.out, std::to_string(1024 * 1024 - fs::file_size(folder / name)) + "\n") << name;
  }
  // After "--" a leading dash is read as a name; given bare, it is looked up outside the fixtures'
  // folder and not found.
  const ProgramRun dash = home.run({"fit", "--limit", "1MiB", "--", "-dash.mp4"});
  EXPECT_EQ(dash.status, 1) << "the test's own folder is not the fixtures'";
  const ProgramRun named =
      home.run({"fit", "--limit", "1MiB", "--no-audio", "--", (folder / "-dash.mp4").string()});
  // The same name given as a full path is read like any other file.
  EXPECT_EQ(named.status, 0) << named.err;
}

// A name is a file's name, never a protocol's address: "concat:" or "file:"
// before a real file's path names no file.
TEST_F(BadInput, ANameNeverPicksAProtocol) {
  ProgramHome home;
  const std::string clip = (folder / "clip.mp4").string();
  for (const std::string& name :
       {"concat:" + clip + "|" + clip, "file:" + clip, "subfile,,start,0,end,0,,:" + clip}) {
    const ProgramRun run = home.run({"fit", name, "--limit", "8MB"});
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(run.out, "") << name;
    EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
  }
}

// With --json there is one object with the status and the problem, for
// programs; standard error says the same for people.
TEST_F(BadInput, JsonGivesTheStatusAndTheProblem) {
  ProgramHome home;
  // /dev/zero gives a refusal with status 1, so the JSON object carries one problem.
  const ProgramRun run = home.run({"fit", "/dev/zero", "--limit", "8MB", "--json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "{\"mode\":\"fit\",\"source\":\"/dev/zero\",\"problems\":[\"cannot use '/dev/zero': is a "
            "character device, not a media file\"],\"status\":1}\n");
  EXPECT_NE(run.err.find("character device"), std::string::npos);
}

// Usage cases need no status field: each must exit with 2.
struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string message;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
  *os << c.name;
}

class Usage : public BadInput, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(Usage, IsAUsageErrorThatSaysWhatIsWrong) {
  ProgramHome home;
  // Here the arguments hold the mode as well.
  const ProgramRun run = home.run(withFolder(GetParam().arguments));
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Options, Usage, ::testing::Values(
    UsageCase{"noLimit", {"fit", "@clip.mp4"}, "give the size limit: --limit SIZE"},
    UsageCase{"noSource", {"fit", "--limit", "1MB"}, "name the source to read"},
    UsageCase{"noFile", {"check", "--limit", "1MB"}, "name the file to read"},
    UsageCase{"twoSources", {"fit", "@clip.mp4", "@clip.mp4", "--limit", "1MB"}, "unexpected argument"},
    UsageCase{"checkTakesNoAudio", {"check", "@clip.mp4", "--limit", "1MB", "--audio", "64"}, "--audio is an option of video, size and fit"},
    UsageCase{"checkTakesNoFfmpeg", {"check", "@clip.mp4", "--limit", "1MB", "--ffmpeg"}, "--ffmpeg is an option of fit"},
    UsageCase{"limitInSize", {"size", "--length", "5", "--video", "100", "--limit", "1MB"}, "--limit is an option of video, audio, fit and check"},
    UsageCase{"encoderInAudio", {"audio", "--encoder", "x264"}, "--encoder is an option of fit"},
    UsageCase{"lengthInFit", {"fit", "@clip.mp4", "--limit", "1MB", "--length", "5"}, "--length is an option of video, audio and size"},
    UsageCase{"audioAndNoAudio", {"fit", "@clip.mp4", "--limit", "1MB", "--audio", "64", "--no-audio"}, "cannot both be given"},
    UsageCase{"twoForms", {"fit", "@clip.mp4", "--limit", "1MB", "--explain", "--ffmpeg"}, "at most one of --explain, --json and --ffmpeg"},
    UsageCase{"unknownContainer", {"fit", "@clip.mp4", "--limit", "1MB", "--container", "avi"}, "unknown container 'avi'"},
    UsageCase{"unknownEncoder", {"fit", "@clip.mp4", "--limit", "1MB", "--encoder", "h264"}, "unknown encoder 'h264'"},
    UsageCase{"outputOfNoContainer", {"fit", "@clip.mp4", "--limit", "1MB", "--output", "a.avi"}, "ends in none of .mp4"},
    UsageCase{"audioNotARate", {"fit", "@clip.mp4", "--limit", "1MB", "--audio", "128k"}, "--audio '128k' is not a rate"},
    UsageCase{"audioZero", {"fit", "@clip.mp4", "--limit", "1MB", "--audio", "0"}, "--audio '0' is not a rate"}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// What fit prints for ffmpeg: the video rate and the audio as asked.
TEST_F(BadInput, FfmpegArgumentsForEachAudioChoice) {
  ProgramHome home;
  const std::string clip = (folder / "clip.mp4").string();
  const ProgramRun plain = home.run({"fit", clip, "--limit", "1MiB"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  // fit's plain output is the video rate and a newline; dropping the newline, e.g. "700\n" gives
  // "-b:v 700k".
  const std::string video = "-b:v " + plain.out.substr(0, plain.out.size() - 1) + "k";
  // With no audio option the audio is copied.
  EXPECT_EQ(home.run({"fit", clip, "--limit", "1MiB", "--ffmpeg"}).out, video + " -c:a copy\n");
  const ProgramRun none = home.run({"fit", clip, "--limit", "1MiB", "--ffmpeg", "--no-audio"});
  EXPECT_TRUE(none.out.starts_with("-b:v ") && none.out.ends_with("k -an\n")) << none.out;
  // Two rates, one with -a and one with --audio=, become one option per audio stream in the order
  // given, the second written with two decimals.
  const ProgramRun two = home.run({"fit", clip, "--limit", "1MiB", "--ffmpeg", "-a", "96", "--audio=48.5"});
  EXPECT_TRUE(two.out.ends_with("k -b:a:0 96k -b:a:1 48.50k\n")) << two.out;
}

// The clip is far smaller than the limit, and the rate far above its own.
TEST_F(BadInput, ExplainSaysWhenTheSourceAlreadyFits) {
  ProgramHome home;
  const ProgramRun run = home.run({"fit", (folder / "clip.mp4").string(), "--limit", "1MiB", "--explain"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Limit: 1MiB = 1048576 bytes."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Note: the source already fits"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("above the source's own video rate"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("x264 in Matroska, two passes."), std::string::npos) << run.out;
  // SVT-AV1's row is measured in the one pass Debian's ffmpeg gives it.
  const ProgramRun av1 =
      home.run({"fit", (folder / "clip.mp4").string(), "--limit", "1MiB", "--explain", "--encoder", "av1"});
  ASSERT_EQ(av1.status, 0) << av1.err;
  // Choosing av1 changes the stated passes to one.
  EXPECT_NE(av1.out.find("in Matroska, one pass"), std::string::npos) << av1.out;
}

TEST_F(BadInput, CheckGivesTheBytesLeftOrByHowMuchItMisses) {
  ProgramHome home;
  const fs::path clip = folder / "clip.mp4";
  const std::uint64_t size = fs::file_size(clip);
  // A limit equal to the file's size leaves 0 bytes, status 0 and nothing on standard error.
  const ProgramRun at = home.run({"check", clip.string(), "--limit", std::to_string(size) + "B"});
  EXPECT_EQ(at.status, 0) << at.err;
  EXPECT_EQ(at.out, "0\n");
  EXPECT_EQ(at.err, "");
  const ProgramRun roomy = home.run({"check", clip.string(), "--limit", std::to_string(size * 2) + "B"});
  EXPECT_EQ(roomy.status, 0);
  EXPECT_EQ(roomy.out, std::to_string(size) + "\n");
  // Twice the size leaves size bytes, half the limit: 50.0% unused, said on standard error while
  // the count goes to standard output.
  EXPECT_NE(roomy.err.find("50.0% of the limit is unused"), std::string::npos) << roomy.err;
  const ProgramRun over = home.run({"check", clip.string(), "--limit", std::to_string(size - 1000) + "B"});
  // 1000 bytes below the size: status 5, nothing on standard output, and the excess and limit in
  // the message.
  EXPECT_EQ(over.status, 5);
  EXPECT_EQ(over.out, "");
  EXPECT_NE(over.err.find(" 1000 bytes over the limit of " + std::to_string(size - 1000) + " bytes"),
            std::string::npos)
      << over.err;
  // The message also gives a video rate to encode at.
  EXPECT_NE(over.err.find("at a video rate of "), std::string::npos) << over.err;
}

} // namespace
} // namespace tovik::testing
