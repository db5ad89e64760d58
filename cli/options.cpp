/*
 * Reads the command line into a Request or a UsageError. The mode word is taken from the first
 * argument, if it names one, and then getopt_long walks an option table built from the stored
 * inputs followed by the program's own options. Each option puts its value into the Request and
 * its first appearance into given. After the walk come the checks: operands, options that exclude
 * each other, and each option's modes against the mode. Then the values read here rather than
 * typed into a box (length, limit, size's rates and unit) are parsed. Only the first error is
 * kept, and -h or -V ends reading when no error came before.
 */
#include "cli/options.h"

#include "core/lengths.h"
#include "core/sizes.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tovik::cli {

namespace {

// Values of the options that have no short form; an option of a stored input
// without one takes storedOption plus the input's place in the table.
enum LongOnly : int {
  // 256 is above every byte value, so no long-only option collides with a short letter; the values
  // that follow run up to ffmpegOption, 265.
  limitOption = 256,
  standardOption,
  rawOption,
  noDefaultsOption,
  videoOption,
  unitOption,
  containerOption,
  encoderOption,
  outputOption,
  ffmpegOption,
  // Every value from here up is above ffmpegOption, so a stored input's value never equals one of
  // the own options.
  storedOption = 512,
};

// An input with a short letter uses that letter as its value, so getopt_long returns the same
// value for its short and long spellings; the input at index 3 with no letter gets 515.
int valueOf(const stored::Input& input) {
  return input.shortOption != '\0' ? input.shortOption
                                   : storedOption + static_cast<int>(stored::indexOf(input));
}

// The stored input an option gives, if it gives one.
const stored::Input* inputOfOption(int value) {
  // A linear search of the table; a value that matches no input, such as limitOption or 'e', gives
  // nullptr.
  for (const stored::Input& input : stored::inputs) {
    if (valueOf(input) == value) {
      return &input;
    }
  }
  return nullptr;
}

// The stored inputs' options first, in the order of their table, then the
// options of tovikbit-rate's own.
const std::vector<option>& longOptions() {
  // Built once, on the first call; the own list ends with the null entry that getopt_long needs to
  // find the end of the array.
  static const std::vector<option> options = [] {
    std::vector<option> all;
    for (const stored::Input& input : stored::inputs) {
      // A check input is a flag and takes no value, and every other input requires one;
      // getopt_long reads the name as a C string, so the option text must be null-terminated and
      // must outlive this table.
      all.push_back({input.option.data(), stored::isCheck(input) ? no_argument : required_argument, nullptr,
                     valueOf(input)});
    }
    const option own[] = {
        {"limit", required_argument, nullptr, limitOption},
        {"standard", no_argument, nullptr, standardOption},
        {"raw", no_argument, nullptr, rawOption},
        {"video", required_argument, nullptr, videoOption},
        {"unit", required_argument, nullptr, unitOption},
        {"container", required_argument, nullptr, containerOption},
        {"encoder", required_argument, nullptr, encoderOption},
        {"output", required_argument, nullptr, outputOption},
        {"ffmpeg", no_argument, nullptr, ffmpegOption},
        {"no-defaults", no_argument, nullptr, noDefaultsOption},
        {"explain", no_argument, nullptr, 'e'},
        {"json", no_argument, nullptr, 'j'},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    all.insert(all.end(), std::begin(own), std::end(own));
    return all;
  }();
  return options;
}

// The leading ':' tells a missing value from an unknown option.
const std::string& shortOptions() {
  // Each input's short letter, followed by ':' when it takes a value, and then e, j, h and V,
  // which take none.
  static const std::string letters = [] {
    std::string text = ":";
    for (const stored::Input& input : stored::inputs) {
      if (input.shortOption != '\0') {
        text += input.shortOption;
        text += stored::isCheck(input) ? "" : ":";
      }
    }
    return text + "ejhV";
  }();
  return letters;
}

struct ModeName {
  Mode mode;
  std::string_view name;
};

// modeList names the modes in this order in every message.
constexpr std::array<ModeName, 5> modeNames{{{Mode::Video, "video"},
                                             {Mode::Audio, "audio"},
                                             {Mode::Size, "size"},
                                             {Mode::Fit, "fit"},
                                             {Mode::Check, "check"}}};

// Mode values serve as bit positions, so every mode must stay below the width of unsigned for the
// masks to hold it.
constexpr unsigned bit(Mode mode) {
  return 1u << static_cast<unsigned>(mode);
}

// The modes an option belongs to; one not listed here belongs to every mode.
struct Belonging {
  int option;
  unsigned modes;
};

// 'e', 'j', 'h' and 'V' are absent here, and so they belong to every mode.
constexpr Belonging belongings[] = {
    {limitOption, bit(Mode::Video) | bit(Mode::Audio) | bit(Mode::Fit) | bit(Mode::Check)},
    {standardOption, bit(Mode::Audio)},
    {rawOption, bit(Mode::Audio)},
    {videoOption, bit(Mode::Size)},
    {unitOption, bit(Mode::Size)},
    {containerOption, bit(Mode::Fit)},
    {encoderOption, bit(Mode::Fit)},
    {outputOption, bit(Mode::Fit)},
    {ffmpegOption, bit(Mode::Fit)},
    {noDefaultsOption, bit(Mode::Video) | bit(Mode::Audio)},
};

// The modes beyond the window's own that a stored input's option is read in.
struct OtherUse {
  Id control;
  unsigned modes;
};

// txtLength is read in size mode as well, the audio rate in size and fit, and the no-audio check
// in fit.
constexpr OtherUse otherUses[] = {
    {Id::txtLength, bit(Mode::Size)},
    {Id::cboAudio, bit(Mode::Size) | bit(Mode::Fit)},
    {Id::chkAudio, bit(Mode::Fit)},
};

// The modes an option belongs to, every mode for none listed.
unsigned modesOf(int value) {
  // An input of Audio mode belongs to audio only, one of Video mode to video only, and any other
  // to both; otherUses then adds size, fit or check for the listed controls.
  if (const stored::Input* input = inputOfOption(value)) {
    unsigned modes = input->mode == stored::Mode::Audio ? 0 : bit(Mode::Video);
    modes |= input->mode == stored::Mode::Video ? 0 : bit(Mode::Audio);
    for (const OtherUse& use : otherUses) {
      modes |= use.control == input->control ? use.modes : 0;
    }
    return modes;
  }
  for (const Belonging& belonging : belongings) {
    if (belonging.option == value) {
      return belonging.modes;
    }
  }
  // All bits are set, so the test against any mode passes.
  return ~0u;
}

std::optional<Mode> modeNamed(std::string_view word) {
  for (const ModeName& mode : modeNames) {
    if (mode.name == word) {
      return mode.mode;
    }
  }
  return std::nullopt;
}

// "a", "a or b", "a, b or c".
std::string alternatives(const std::vector<std::string>& words, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // For three words, i=0 appends "a", i=1 appends ", b" and i=2 appends " or c"; an empty list
    // gives an empty string.
    if (i > 0 && i + 1 == words.size()) {
      text.append(" ").append(last).append(" ");
    } else if (i > 0) {
      text.append(", ");
    }
    text.append(words[i]);
  }
  return text;
}

std::string modeList(unsigned modes, std::string_view last) {
  std::vector<std::string> names;
  for (const ModeName& mode : modeNames) {
    if ((modes & bit(mode.mode)) != 0) {
      names.emplace_back(mode.name);
    }
  }
  return alternatives(names, last);
}

// "--name" of a long option, from its value.
std::string longName(int value) {
  // A short option's value is its letter, so 'e' finds "--explain" too; a value that is not in the
  // table gives an empty string.
  for (const option& o : longOptions()) {
    if (o.name != nullptr && o.val == value) {
      return std::string("--") + o.name;
    }
  }
  return {};
}

// Tells refused whether a known option takes no value; an unknown value counts as one that takes a
// value.
bool takesNoValue(int value) {
  for (const option& o : longOptions()) {
    if (o.name != nullptr && o.val == value) {
      return o.has_arg == no_argument;
    }
  }
  return false;
}

// The option as it was written, without a value joined to it with '='.
std::string writtenOption(char** argv, int index) {
  std::string written = argv[index];
  // Only a long option is cut at '=': "--size=5" gives "--size", while a short option's text such
  // as "-s5" stays whole.
  if (const auto equals = written.find('='); written.starts_with("--") && equals != std::string::npos) {
    written.resize(equals);
  }
  return written;
}

// What getopt_long refused: a value given to an option that takes none, an
// unknown short option, or a long name that is unknown or an abbreviation of
// several.
std::string refused(char** args, int index, int shortOption) {
  // A non-zero optopt that is a known flag means getopt_long refused a value joined to it, as in
  // "--json=1"; any other non-zero optopt is an unknown short letter.
  if (shortOption != 0 && takesNoValue(shortOption)) {
    return "option '" + longName(shortOption) + "' takes no value";
  }
  if (shortOption != 0) {
    return std::string("unknown option '-") + static_cast<char>(shortOption) + "'";
  }
  // An optopt of zero means a long name that getopt_long could not resolve.
  const std::string written = writtenOption(args, index);
  std::vector<std::string> candidates;
  for (const option& o : longOptions()) {
    // Collects every long name that starts with the written text once its dashes are dropped; two
    // or more matches make the option ambiguous, and one or none make it unknown.
    if (o.name != nullptr && written.size() > 2 && std::string_view(o.name).starts_with(written.substr(2))) {
      candidates.push_back(std::string("--") + o.name);
    }
  }
  if (candidates.size() > 1) {
    return "option '" + written + "' is ambiguous: it could mean " + alternatives(candidates, "or");
  }
  return "unknown option '" + written + "'";
}

// A rate in whole kbit/s, as in "1392" or ffmpeg's "1392k"; none for
// anything else or above 10 Gbit/s.
std::optional<std::uint64_t> wholeRate(std::string_view text) {
  // One trailing 'k' is dropped, so "1392k" and "1392" both give 1392, while "k" alone leaves an
  // empty text and fails.
  if (text.ends_with('k')) {
    text.remove_suffix(1);
  }
  std::uint64_t rate = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rate);
  // from_chars takes no sign and no spaces, and end must reach the end of the text, so "12x" and
  // "+5" fail, as does anything above 10,000,000 kbit/s.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || rate > 10'000'000) {
    return std::nullopt;
  }
  return rate;
}

const std::string lengthForms = "give minutes, m:ss or h:mm:ss";

} // namespace

Parsed parseArguments(int argc, char** argv) {
  Request request;
  std::vector<int> given; // the options given, each once, in their first order
  std::optional<std::string> videoText;
  std::string snapOption;
  std::vector<std::string> operands;
  // The first usage error; the arguments are still read to the end, to know
  // whether --json asks for the answer as an object.
  std::optional<std::string> error;
  // Only the first message is kept; later calls change nothing.
  const auto fail = [&](std::string message) {
    if (!error) {
      error = std::move(message);
    }
  };

  // The mode first, as the usage writes it, leaves getopt the options alone,
  // whether or not it may reorder the arguments (POSIXLY_CORRECT).
  int first = 0;
  std::optional<Mode> mode;
  // When argv[1] is a mode word, getopt is handed the array from argv[1] onward, and it takes that
  // first entry as the program name and so skips it.
  if (argc > 1 && (mode = modeNamed(argv[1]))) {
    first = 1;
  }
  // opterr 0 stops getopt_long from printing its own messages; optind 1 starts the scan at the
  // first argument after args[0].
  opterr = 0;
  optind = 1;
  const int count = argc - first;
  char** args = argv + first;
  int option = 0;
  while ((option = getopt_long(count, args, shortOptions().c_str(), longOptions().data(), nullptr)) != -1) {
    // ':' and '?' are errors, not options, so they are not recorded; an option given again keeps
    // its first place.
    if (option != ':' && option != '?' && std::find(given.begin(), given.end(), option) == given.end()) {
      given.push_back(option);
    }
    if (const stored::Input* input = inputOfOption(option)) {
      // A flag input stores "0" and a valued input stores its text; when an option is repeated,
      // the last value is the one kept.
      request.given[stored::indexOf(*input)] = stored::isCheck(*input) ? "0" : optarg;
      // --audio is repeated for each of the output's tracks.
      if (input->control == Id::cboAudio) {
        // given keeps only the last --audio, while audioRates keeps every one in order; size reads
        // them as one rate per track.
        request.audioRates.emplace_back(optarg);
      }
      continue;
    }
    switch (option) {
    case limitOption:
      request.limit = optarg;
      break;
    case standardOption:
    case rawOption:
      // Repeating the same one of the pair is allowed; only --standard together with --raw, in
      // either order, fails.
      if (request.standard && *request.standard != (option == standardOption)) {
        fail("--standard and --raw cannot both be given");
      }
      request.standard = option == standardOption;
      // Kept for the mode check below, which names whichever of the two came last.
      snapOption = option == standardOption ? "--standard" : "--raw";
      break;
    case videoOption:
      videoText = optarg;
      break;
    case unitOption:
      request.unit = optarg;
      break;
    case noDefaultsOption:
      request.noDefaults = true;
      break;
    case containerOption:
      request.container = optarg;
      break;
    case encoderOption:
      request.encoder = optarg;
      break;
    case outputOption:
      request.output = optarg;
      break;
    case ffmpegOption:
      request.ffmpeg = true;
      break;
    case 'e':
      request.explain = true;
      break;
    case 'j':
      request.json = true;
      break;
    case 'h':
    case 'V':
      // As GNU programs do: what comes before decides, what follows is not read.
      if (!error) {
        // Help or version is returned only when no usage error came before it; after an error the
        // option is skipped and reading goes on.
        return option == 'h' ? Info::Help : Info::Version;
      }
      break;
    case ':':
      // optind already points past the option that lacks its value, so optind - 1 is where that
      // option was written.
      fail("option '" + writtenOption(args, optind - 1) + "' needs a value");
      break;
    default:
      // '?' and any unexpected value land here; optopt tells refused which case it was.
      fail(refused(args, optind - 1, optopt));
      break;
    }
  }
  // The arguments from optind on are the operands, and they include the mode word when it was not
  // given first.
  for (int i = optind; i < count; ++i) {
    operands.emplace_back(args[i]);
  }
  // Without a leading mode, the first operand must name one, as in "tovikbit-rate --json video";
  // ~0u lists all five modes.
  if (!mode && !error) {
    if (operands.empty()) {
      fail("say what to work out: " + modeList(~0u, "or"));
    } else if (!(mode = modeNamed(operands.front()))) {
      fail("unknown rate '" + operands.front() + "': say " + modeList(~0u, "or"));
    } else {
      operands.erase(operands.begin());
    }
  }
  // fit and check read one file, named after the mode.
  if (mode && (*mode == Mode::Fit || *mode == Mode::Check) && !error) {
    const bool fit = *mode == Mode::Fit;
    if (operands.empty()) {
      fail(std::string("name the ") + (fit ? "source" : "file") + " to read: tovikbit-rate " +
           (fit ? "fit SOURCE" : "check FILE") + " --limit SIZE");
    } else {
      request.source = operands.front();
      operands.erase(operands.begin());
    }
  }
  // Only the first operand that is left over is named.
  if (!operands.empty()) {
    fail("unexpected argument '" + operands.front() + "'");
  }
  // Returns here because mode may still be empty, and every check below needs it.
  if (error) {
    return UsageError{*error, request.json};
  }
  request.mode = *mode;
  // --no-audio stores "0", so typed finds it set just as it finds a given --audio.
  if (request.typed(Id::cboAudio) && request.typed(Id::chkAudio)) {
    fail("--audio and --no-audio cannot both be given");
  }
  if (request.typed(Id::txtSize) && request.limit) {
    fail("--size and --limit cannot both be given");
  }
  // given holds option values in their first order, so the first option outside the mode is the
  // one reported; --unit in video mode, for example, yields "--unit is an option of size".
  for (const int o : given) {
    if (const unsigned modes = modesOf(o); (modes & bit(request.mode)) == 0) {
      fail((o == standardOption || o == rawOption ? snapOption : longName(o)) + " is an option of " +
           modeList(modes, "and"));
    }
  }
  // The three output forms exclude each other; when --ffmpeg is among two or more of them, the
  // message names all three.
  if (static_cast<int>(request.explain) + static_cast<int>(request.json) + static_cast<int>(request.ffmpeg) >
      1) {
    fail(request.ffmpeg ? "give at most one of --explain, --json and --ffmpeg"
                        : "--explain and --json cannot both be given");
  }
  if ((request.mode == Mode::Fit || request.mode == Mode::Check) && !request.limit) {
    fail("give the size limit: --limit SIZE, e.g. --limit 25MiB");
  }
  if (error) {
    return UsageError{*error, request.json};
  }

  // The values that are read here rather than typed into a box.
  const std::optional<std::string>& length = request.typed(Id::txtLength);
  // In size mode the length is always parsed here; in the other modes only a clock form such as
  // 1:30:00 is, and any other form is left as typed.
  if (length && (request.mode == Mode::Size || lengths::isClock(*length))) {
    request.lengthMilliseconds = lengths::parseLength(*length);
    if (!request.lengthMilliseconds) {
      fail("--length '" + *length + "': " + lengthForms);
    }
  }
  if (request.limit) {
    // The limit is parsed only after the earlier checks have passed, so a malformed limit is
    // reported only when nothing before it failed.
    const std::variant<Limit, std::string> limit = limitFrom(*request.limit);
    if (const auto* problem = std::get_if<std::string>(&limit)) {
      fail(*problem);
    } else {
      request.limitRead = std::get<Limit>(limit);
    }
  }
  if (request.mode == Mode::Size) {
    // Both are required; when --video is missing, its parse below is skipped rather than failed a
    // second time.
    if (!length || !videoText) {
      fail("size needs --length and --video");
    }
    if (videoText && !(request.video = wholeRate(*videoText))) {
      fail("--video '" + *videoText + "': give a whole number of kbit/s, such as 1392");
    }
    for (const std::string& text : request.audioRates) {
      const std::optional<std::uint64_t> rate = wholeRate(text);
      if (!rate) {
        fail("--audio '" + text + "': give a whole number of kbit/s, such as 128");
      }
      // A bad rate still pushes 0, so that audioKbits stays as long as audioRates.
      request.audioKbits.push_back(rate.value_or(0));
    }
    std::uint64_t total = request.video.value_or(0);
    for (const std::uint64_t rate : request.audioKbits) {
      total += rate;
    }
    // The sum, multiplied by the longest length in milliseconds, must fit in 64 bits; dividing
    // instead of multiplying keeps the test itself from overflowing, and since each rate is at
    // most 10,000,000 the sum does not wrap.
    if (total > UINT64_MAX / lengths::longestMilliseconds) {
      fail("the rates add up to more than " + std::to_string(UINT64_MAX / lengths::longestMilliseconds) +
           " kbit/s");
    }
    // An unknown --unit fails; when --unit is left out, the unit stays unset.
    if (request.unit && !sizes::unitNamed(*request.unit)) {
      fail("--unit '" + *request.unit + "': give one of " + sizes::unitList());
    }
  }
  if (error) {
    return UsageError{*error, request.json};
  }
  return request;
}

// The slot of the control's stored input in given; it is empty when that option was not given.
std::optional<std::string>& Request::typed(Id control) {
  return given[stored::indexOf(control)];
}

const std::optional<std::string>& Request::typed(Id control) const {
  return given[stored::indexOf(control)];
}

// The text is written out by hand, not built from the tables above, so it must be changed along
// with them.
const char* helpText() {
  return R"(Usage: tovikbit-rate video [--length LEN] [--size MB | --limit SIZE]
                           [--audio KBPS | --no-audio]
  or:  tovikbit-rate audio [--length LEN] [--size MB | --limit SIZE]
                           [--video-size MB] [--standard | --raw]
  or:  tovikbit-rate size --length LEN --video KBPS [--audio KBPS]...
                          [--unit UNIT]
  or:  tovikbit-rate fit SOURCE --limit SIZE [--audio KBPS]... [--no-audio]
                     [--container mp4|mkv|webm] [--encoder x264|x265|vp9|av1]
                     [--output NAME] [--explain | --ffmpeg | --json]
  or:  tovikbit-rate check FILE --limit SIZE [--explain | --json]
Work out a bit rate as the TovikBit window does, for scripts and terminals.

  video   the average video bit rate that fills the file, after the audio rate
  audio   the audio bit rate left once the video part takes its size
  size    the reverse: the size of a file at the given rates (streams alone,
          before the container's overhead)
  fit     the video rate (kbit/s) at which a two-pass encode of SOURCE fits
          the limit, with the container's overhead and the encoder's
          tolerance as measured on real encodes
  check   whether a finished FILE fits the limit, and by how much

Inputs of video and audio (each typed as into the window's box and read the
same way; one left out comes from the defaults the window loads at start):
  -l, --length=LEN       length of the video in minutes, or as m:ss or h:mm:ss
                         (typed into the box as minutes, rounded up so that
                         the rate never comes out higher than the exact length
                         gives)
  -s, --size=MB          desired size of the whole file in megabytes
      --limit=SIZE       the size as a number and a unit (B, kB, KiB, MB, MiB,
                         GB, GiB), typed into the box as megabytes, rounded
                         down; instead of --size
  -a, --audio=KBPS       audio bit rate taken off, in kbit/s (video)
      --no-audio         take no audio rate off (video)
      --video-size=MB    size of the video part in megabytes (audio)
      --standard         snap the audio rate down to a standard rate (audio;
                         the window's own start state)
      --raw              show the audio rate as it comes out (audio)
      --no-defaults      use the built-in defaults, not the stored ones

Inputs of size:
  -l, --length=LEN       minutes, m:ss or h:mm:ss
      --video=KBPS       the video rate in whole kbit/s
  -a, --audio=KBPS       an audio track's rate in whole kbit/s; once per track
      --unit=UNIT        the unit of the second line (B, kB, KiB, MB, MiB, GB,
                         GiB; B when not given)

Fit and check (SOURCE and FILE are read with FFmpeg's libraries):
      --limit=SIZE       the size the file must not exceed, with its unit:
                         B, kB, MB, GB (powers of 1000) or KiB, MiB, GiB
                         (powers of 1024), e.g. 25MiB or "8 MB"
  -a, --audio=KBPS       fit: one output audio track at this rate; repeat it
                         for each track (left out: the source's own tracks,
                         copied at their own rates)
      --no-audio         fit: no audio in the output
      --container=NAME   fit: mp4, mkv or webm (left out: from --output's
                         extension, else mkv)
      --encoder=NAME     fit: x264 (the default), x265, vp9 or av1
      --output=NAME      fit: the output file's name, for its container
      --ffmpeg           fit: print ffmpeg's arguments for the rates, one line

Output:
  -e, --explain          after the result, show the working and what decides
                         whether a file really fits
  -j, --json             print one JSON object instead, whatever the status
  -h, --help             show this help and exit
  -V, --version          show the version and exit

One MB of the window counts as 1024 x 8 kbit (1,024,000 bytes at 1000 bits per
kbit): not a decimal MB (1,000,000 bytes) and not a MiB (1,048,576 bytes).
size prints the size in these megabytes on its first line and in the unit
asked for on its second.

Exit status:
  0  the result, above zero, alone on one line of standard output
  1  invalid inputs: each problem on a line of standard error
  2  a usage error, or a value the window's box would cut or refuse, given or
     stored
  3  the result is not above zero: it is printed, and the window's hint is
     written to standard error
  4  the output could not be written (a full disk, a closed pipe)
  5  check: the file is larger than the limit (by how much, and a video
     rate for another attempt, on standard error)
For fit and check, 1 means the file could not be read as a video (the reason
on standard error), and 3 that the limit leaves no room for the video (the
shortfall on standard error); nothing is printed on standard output then.

Examples:
  ffmpeg ... -b:v "$(tovikbit-rate video --length 1:30:00 --limit 700MB)k" ...
  ffmpeg -i in.mkv ... $(tovikbit-rate fit in.mkv --limit 25MiB --ffmpeg) ...
)";
}

} // namespace tovik::cli
