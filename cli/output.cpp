/*
 * Turns a worked-out Outcome into what the program writes: the result alone, the result followed
 * by the working in words, or one JSON object. Each form gives a Text split into standard output
 * and standard error. Outcome::status() decides what appears. Status 0 and 3 carry a result (3
 * also has a hint), 1 carries the window's problems, and 2 means a box cut a value. For status 2
 * the cut messages stand alone on standard error. The explanation recomputes the window's formula
 * through videoRateSteps or audioRateSteps and checks its result against the window's own text.
 */
#include "cli/output.h"

#include "cli/console.h"
#include "core/decimals.h"
#include "core/lengths.h"
#include "core/numbers.h"
#include "core/rates.h"
#include "core/sizes.h"
#include "window/controls.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace tovik::cli {

namespace {

// Puts a newline after each text, so an empty list gives an empty string and any other list ends
// in a newline.
std::string lines(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) {
    all += text + "\n";
  }
  return all;
}

// Problems and hint go to standard error in every form of output.
std::string diagnostics(const Outcome& outcome) {
  // The result and status stand; the person learns why their saved values
  // were not used.
  std::string err;
  if (!outcome.defaultsProblem.empty()) {
    err += "tovikbit-rate: the stored defaults cannot be read, so the built-in ones stand in: " +
           outcome.defaultsProblem + "\n";
  }
  // With a value cut, only the cut messages and one closing line of advice are written, since the
  // window's problems and hint would describe the text the box kept. storedCut chooses the advice:
  // it is set when the cut value was the stored audio rate rather than one that was given.
  if (outcome.status() == 2) {
    for (const std::string& cut : outcome.cut) {
      err += "tovikbit-rate: " + cut + "\n";
    }
    err += outcome.storedCut
               ? "tovikbit-rate: give the value with its option, or save new defaults in the window\n"
               : "tovikbit-rate: give a value the window's box keeps whole\n";
    return err;
  }
  err += lines(outcome.answer.problems);
  if (!outcome.answer.hint.empty()) {
    err += outcome.answer.hint + "\n";
  }
  return err;
}

// Only status 0 and status 3 have a result line; status 1 and status 2 leave standard output empty
// here.
std::string result(const Outcome& outcome) {
  const int status = outcome.status();
  return status == 0 || status == 3 ? outcome.answer.result + "\n" : std::string();
}

const char* sourceName(Source source) {
  switch (source) {
  case Source::Typed:
    return "given";
  case Source::Stored:
    return "stored default";
  case Source::BuiltIn:
    return "built-in default";
  }
  return "";
}

// Shows the double read from the box next to the box's raw text and where the text came from, for
// example "  file size: 25 MB  (given, the box reads '25')".
std::string inputLine(std::string_view name, const Input& input, std::string_view unit) {
  std::string line = "  " + std::string(name) + ": " + exactText(input.value) + " " + std::string(unit);
  line += "  (" + std::string(sourceName(input.source)) + ", the box reads '" + input.text + "')\n";
  return line;
}

// How a clock length or a limit with its unit became the box's text.
std::string lengthConverted(const Outcome& outcome) {
  // Empty unless the length was given in clock form; for example 5:30 is 330000 ms, which shows as
  // 5.5 minutes.
  if (!outcome.lengthMilliseconds) {
    return {};
  }
  const double minutes =
      static_cast<double>(*outcome.lengthMilliseconds) / static_cast<double>(lengths::millisecondsPerMinute);
  return "    from " + outcome.input(Id::txtLength).given + " = " + exactText(minutes) +
         " minutes, rounded up to the box's " + std::to_string(rowOf(Id::txtLength).maxLength) +
         " characters,\n    so that the rate never comes out higher than the exact length gives\n";
}

std::string sizeConverted(const Outcome& outcome) {
  // Empty unless --limit was read into bytes. With the 1,024,000-byte MB that the units text
  // states, --limit 25MB is 25,000,000 bytes, which shows as 24.4140625 MB.
  if (!outcome.limitBytes) {
    return {};
  }
  const double megabytes =
      static_cast<double>(*outcome.limitBytes) / static_cast<double>(sizes::windowMegabyteBytes);
  return "    from --limit " + outcome.input(Id::txtSize).given + " = " +
         std::to_string(*outcome.limitBytes) + " bytes = " + exactText(megabytes) +
         " MB,\n    rounded down to the box's " + std::to_string(rowOf(Id::txtSize).maxLength) +
         " characters, so that the file never comes out\n    larger than the limit\n";
}

// The values after each step of the window's formula, for the inputs as read.
RateSteps stepsOf(const Outcome& outcome) {
  // Any mode other than Video is worked with the audio formula: the file size less the video part,
  // spread over the length.
  if (outcome.mode == Mode::Video) {
    return videoRateSteps(outcome.input(Id::txtSize).value, outcome.input(Id::txtLength).value,
                          outcome.audioTaken);
  }
  return audioRateSteps(outcome.input(Id::txtSize).value, outcome.input(Id::txtVideoSize).value,
                        outcome.input(Id::txtLength).value);
}

// The result the explained steps come to, as the window writes it.
std::string shownFrom(const Outcome& outcome, const RateSteps& steps) {
  // Snapped audio reports the largest standard rate below the raw value; everything else reports
  // the floor of the last step. This must match the window's text, because working() compares the
  // two.
  if (outcome.mode == Mode::Audio && outcome.standard) {
    return int16Text(bestStandardRate(steps.back()));
  }
  return numberText(floorValue(steps.back()));
}

// The inputs are always listed. The steps follow only for status 0 or 3, since with problems or a
// cut value there is no result to trace.
std::string working(const Outcome& outcome) {
  const bool video = outcome.mode == Mode::Video;
  std::string text = video ? "Video mode: the average video bit rate that fills the file.\n"
                           : "Audio mode: the audio bit rate left once the video part takes its size.\n";
  text += "Inputs, as the window reads them:\n";
  text += inputLine("length of video", outcome.input(Id::txtLength), "minutes") + lengthConverted(outcome);
  text += inputLine("file size", outcome.input(Id::txtSize), "MB") + sizeConverted(outcome);
  if (video) {
    if (outcome.audioTicked) {
      text += inputLine("audio taken off", outcome.input(Id::cboAudio), "kbit/s");
      // audioTaken is the box's value made a whole int16, so a fractional rate in the box gets a
      // line naming the whole number actually subtracted.
      if (static_cast<double>(outcome.audioTaken) != outcome.input(Id::cboAudio).value) {
        text += "    taken off as the whole number " + int16Text(outcome.audioTaken) + "\n";
      }
    } else {
      text += "  audio: none taken off\n";
    }
  } else {
    text += inputLine("size of the video part", outcome.input(Id::txtVideoSize), "MB");
    text += outcome.standard ? "  snapped down to a standard audio rate\n" : "  not snapped (raw)\n";
  }
  text += "Units: a minute is 60 seconds; one MB counts as 1024 x 8 = 8192 kbit, and one\n"
          "kbit as 1000 bits (as encoders count a 'k' in '-b:v 1392k'), so one MB here is\n"
          "8,192,000 bits = 1,024,000 bytes: 2.4% more than 1,000,000 bytes, 2.3% less\n"
          "than 1 MiB (1,048,576 bytes).\n";
  if (outcome.status() == 1 || outcome.status() == 2) {
    return text;
  }

  // Each step is an intermediate double of the formula, in the window's order, and steps.back() is
  // the unrounded rate. In video mode, 25 MB over 5 min with 128 taken off gives 5, then
  // 0.08333333333333333, then 85.33333333333333, then 682.6666666666666, then 554.6666666666666,
  // which is shown as 554.
  const RateSteps steps = stepsOf(outcome);
  const std::string length = exactText(outcome.input(Id::txtLength).value);
  text += "Steps, one at a time in this order, in double precision:\n";
  if (video) {
    text += "  1. " + exactText(outcome.input(Id::txtSize).value) + " MB / " + length +
            " min = " + exactText(steps[0]) + " MB per minute\n";
    text += "  2. / 60 s = " + exactText(steps[1]) + " MB per second\n";
    text += "  3. x 1024 = " + exactText(steps[2]) + " kbyte/s\n";
    text += "  4. x 8 = " + exactText(steps[3]) + " kbit/s for the whole file\n";
    text += "  5. - " + int16Text(outcome.audioTaken) + " kbit/s of audio = " + exactText(steps[4]) +
            " kbit/s for the video\n";
  } else {
    text += "  1. " + exactText(outcome.input(Id::txtSize).value) + " MB - " +
            exactText(outcome.input(Id::txtVideoSize).value) + " MB = " + exactText(steps[0]) +
            " MB left for the audio\n";
    text += "  2. / " + length + " min = " + exactText(steps[1]) + " MB per minute\n";
    text += "  3. / 60 s = " + exactText(steps[2]) + " MB per second\n";
    text += "  4. x 1024 = " + exactText(steps[3]) + " kbyte/s\n";
    text += "  5. x 8 = " + exactText(steps[4]) + " kbit/s for the audio\n";
  }
  const std::string shown = shownFrom(outcome, steps);
  // A mismatch means this formula and the window's have drifted apart, so internalError is called
  // instead of printing working that contradicts the result.
  if (shown != outcome.answer.result) {
    internalError("the working comes to " + shown + ", the window shows " + outcome.answer.result);
  }
  if (!video && outcome.standard) {
    // Lists every rate in stdRates. When bestStandardRate returns 0, no listed rate lay strictly
    // below the raw rate.
    text += "Snapping: the largest standard rate strictly below " + exactText(steps.back()) + " (of";
    for (const std::int16_t rate : stdRates) {
      text += ' ';
      text += int16Text(rate);
    }
    text += "): ";
    text += bestStandardRate(steps.back()) == 0 ? "none lies below it, so 0\n" : shown + "\n";
  } else {
    text += "Floor: " + shown +
            " kbit/s, rounded down, never up, so that the rate never asks for\n"
            "more than the file holds.\n";
  }
  text += "Result: " + shown + " kbit/s";
  // needsWarning judges the shown text; for a result not above zero, the window's hint is added to
  // the line.
  text += needsWarning(shown) ? ", not above zero: " + outcome.answer.hint + "\n" : "\n";
  return text;
}

// Printed only by explained(), and only when there is a result or a hint (status 0 or 3).
constexpr std::string_view fitNote =
    R"(Will the file fit? The rate fills the size exactly only if the encoder spends
exactly that average and the container adds nothing. Neither holds:
- The unit: a limit in MiB (1,048,576 bytes) leaves 2.3% spare, but a limit in
  millions of bytes is 2.4% smaller than the same number of MB here: give the
  limit with its unit instead of --size (--limit 25MB, --limit 25MiB), and the
  largest size the box holds within it is typed for you.
- The container: its headers, index and per-frame framing are bytes on top of
  the rates. MP4's sample tables typically hold 4 bytes or more for each frame,
  and a Matroska block spends some 4 bytes of header plus its element's ID and
  size on each: at 25 frames a second, 10 bytes a frame come to 2 kbit/s, a
  small share of the file at rates of some hundreds of kbit/s and more, and
  the audio's frames add their own. MPEG-TS spends at least 4 bytes of every
  188-byte packet on its header, over 2.1%, and typically more with its tables
  and padding.
- The encoder: a two-pass encode (ffmpeg -pass 1, then -pass 2) aims at the
  average and typically lands close to it, but no encoder promises a bound;
  a one-pass average-rate encode can miss by more, and a quality-based one
  (-crf) does not aim at a size at all. Audio encoders that vary their rate
  (VBR) may spend more or less than the rate taken off.
So below a hard limit, leave a margin: a few per cent is usual, more for
MPEG-TS or one-pass encodes; check the finished file's size.
)";

// For a size given in this program's megabytes, what to give if the number
// was meant as millions of bytes: both forms are taken as they are.
std::string decimalAdvice(const Outcome& outcome) {
  // Only a positive size typed as a number gets this advice, not one from --limit. A NaN size also
  // fails the !(size > 0) test.
  const double size = outcome.input(Id::txtSize).value;
  // Beyond 2^53 bytes no limit is real, and the cast below would not be exact.
  if (outcome.limitBytes || !(size > 0) || size * 1e6 > 9e15) {
    return {};
  }
  // The cast truncates. Below 9e15, which is under 2^53, the whole part is held exactly. A box
  // reading 25 gives 25,000,000 bytes, which fitted() turns into the largest text the box holds
  // that is not above 24.4140625.
  const auto bytes = static_cast<std::uint64_t>(size * 1e6);
  const std::optional<std::string> fitting = decimals::fitted(
      bytes, sizes::windowMegabyteBytes, rowOf(Id::txtSize).maxLength, decimals::Rounding::Down);
  // fitted() gives nothing when even the rounded-down value cannot fit the box's width, and then
  // no advice is offered.
  if (!fitting) {
    return {};
  }
  return "If " + outcome.input(Id::txtSize).text + " is a limit in millions of bytes: --limit " +
         outcome.input(Id::txtSize).text + "MB, or --size " + *fitting + ".\n";
}

} // namespace

// A JSON string: quotes, backslashes and control characters escaped, and
// bytes that are not UTF-8 replaced by U+FFFD, so that any box text makes a
// valid document.
std::string jsonString(std::string_view text) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte == '"' || byte == '\\') {
        out += '\\';
        out += static_cast<char>(byte);
      } else if (byte < 0x20 || byte == 0x7f) {
        constexpr char hex[] = "0123456789abcdef";
        out += "\\u00";
        out += hex[byte >> 4];
        out += hex[byte & 0xf];
      } else {
        out += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    // The length of a well-formed sequence led by this byte, 0 for none.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    // Bytes C0, C1 and F5 to FF never lead a sequence. For E0, ED, F0 and F4 the second byte's
    // range is narrowed, which excludes overlong forms, surrogates and code points above U+10FFFF.
    if (byte >= 0xc2 && byte <= 0xdf) {
      length = 2;
    } else if (byte >= 0xe0 && byte <= 0xef) {
      length = 3;
      low = byte == 0xe0 ? 0xa0 : 0x80;
      high = byte == 0xed ? 0x9f : 0xbf;
    } else if (byte >= 0xf0 && byte <= 0xf4) {
      length = 4;
      low = byte == 0xf0 ? 0x90 : 0x80;
      high = byte == 0xf4 ? 0x8f : 0xbf;
    }
    // A sequence cut short by the end of the text is not whole, so its lead byte is replaced.
    bool whole = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      whole = k == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xbf;
    }
    if (whole) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out += "\\ufffd";
      ++i;
    }
  }
  return out + "\"";
}

std::string jsonNumber(double value) {
  // JSON has no literal for infinity or NaN.
  return std::isfinite(value) ? exactText(value) : "null";
}

std::string jsonList(const std::vector<std::string>& texts) {
  std::string list = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // A comma goes before every element except the first, so an empty list gives [].
    list += i == 0 ? "" : ",";
    list += jsonString(texts[i]);
  }
  return list + "]";
}

namespace {

// The "given" key appears only when a clock length or a --limit was turned into the box's text.
std::string jsonInput(const Input& input) {
  std::string object = "{\"text\":" + jsonString(input.text) + ",\"value\":" + jsonNumber(input.value) +
                       ",\"source\":" + jsonString(sourceName(input.source));
  if (!input.given.empty()) {
    object += ",\"given\":" + jsonString(input.given);
  }
  return object + "}";
}

} // namespace

// std::to_chars without a format writes the shortest text that reads back as the same double, well
// within 64 characters.
std::string exactText(double value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value > 0 ? "infinity" : "-infinity";
  }
  std::array<char, 64> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  return std::string(buffer.data(), end);
}

Text plainText(const Outcome& outcome) {
  return {result(outcome), diagnostics(outcome)};
}

// With a cut value nothing is added to the plain output. With problems (status 1) the inputs are
// listed, but the steps and the fit note are not.
Text explained(const Outcome& outcome) {
  Text text = plainText(outcome);
  if (outcome.status() == 2) {
    return text;
  }
  text.out += '\n';
  text.out += working(outcome);
  if (outcome.status() != 1) {
    text.out += "\n" + std::string(fitNote) + decimalAdvice(outcome);
  }
  return text;
}

// Any mode other than Video is written as "audio". "rate" is the unrounded last step, before the
// floor or the snapping. The problems list is filled only at status 1, and the hint stays null
// without a result. Standard error gets the same diagnostics as plain output.
Text json(const Outcome& outcome) {
  const int status = outcome.status();
  const bool video = outcome.mode == Mode::Video;
  std::string out = "{\"mode\":" + jsonString(video ? "video" : "audio");
  out += ",\"inputs\":{\"length\":" + jsonInput(outcome.input(Id::txtLength)) +
         ",\"size\":" + jsonInput(outcome.input(Id::txtSize));
  if (video) {
    out +=
        ",\"audio\":" + (outcome.audioTicked ? jsonInput(outcome.input(Id::cboAudio)) : std::string("null"));
    out += ",\"audioTakenOff\":" + int16Text(outcome.audioTaken);
  } else {
    out += ",\"videoSize\":" + jsonInput(outcome.input(Id::txtVideoSize));
    out += std::string(",\"standard\":") + (outcome.standard ? "true" : "false");
  }
  const bool worked = status == 0 || status == 3;
  out += "},\"result\":" + (worked ? jsonString(outcome.answer.result) : std::string("null"));
  if (worked) {
    out += ",\"rate\":" + jsonNumber(stepsOf(outcome).back());
  }
  out += ",\"cut\":" + jsonList(outcome.cut);
  // With a value cut, the window's problems and hint are of what the box
  // kept, not of what was given: they are left out, as in plain output.
  out += ",\"problems\":";
  out += jsonList(status == 1 ? outcome.answer.problems : std::vector<std::string>{});
  out += ",\"hint\":" +
         (worked && !outcome.answer.hint.empty() ? jsonString(outcome.answer.hint) : std::string("null"));
  out += ",\"defaultsProblem\":" +
         (outcome.defaultsProblem.empty() ? std::string("null") : jsonString(outcome.defaultsProblem));
  out += ",\"status\":" + std::to_string(status) + "}\n";
  return {out, diagnostics(outcome)};
}

} // namespace tovik::cli
