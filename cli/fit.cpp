/*
 * Works out the video rate that fits a re-encode of a source into a byte limit. The options pick
 * the container, encoder and audio tracks, and the source's headers give its duration, picture and
 * audio. fit::fitRate then takes the audio, the container overhead and the encoder's tolerance off
 * the limit. runFit fills one Fit record step by step; notesOf then adds warnings, and jsonOf,
 * explanation or ffmpegArguments render the record. A rejected input ends early through failedRun:
 * status 2 for a bad option, 1 for a zero limit, an unreadable source or an audio track with no
 * stated rate, and 3 when nothing is left for the video.
 */
#include "cli/fit.h"

#include "core/fit.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tovik::cli {

namespace {

using fit::Container;
using fit::Encoder;

// A rate in kbit/s as --audio takes it: a plain positive decimal number.
std::optional<double> audioRateFrom(const std::string& text) {
  // from_chars in fixed format takes no exponent, and the whole text must be used: "128" and
  // "96.5" pass, while "1e2", "128k", "0" and NaN fail, as does anything above 100000.
  double rate = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), rate, std::chars_format::fixed);
  if (error != std::errc{} || end != text.data() + text.size() || !(rate > 0) || rate > 100000) {
    return std::nullopt;
  }
  return rate;
}

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Rounds up to whole bytes, so 1234.2 prints as 1235.
std::string bytesText(double bytes) {
  return fixed(std::ceil(bytes), 0);
}

// A whole rate prints without decimals and any other rate with two: 128 gives "128", 96.5 gives
// "96.50".
std::string rateText(double rate) {
  return rate == std::floor(rate) ? fixed(rate, 0) : fixed(rate, 2);
}

// The measured rows for an encoder, for a message that lists them.
std::string containersMeasured(Encoder encoder) {
  // Lists the containers in the fixed order Mp4, Matroska, WebM, joined by ", ", and gives an
  // empty text when none has a margin for the encoder.
  std::string list;
  for (const Container container : {Container::Mp4, Container::Matroska, Container::WebM}) {
    if (fit::marginFor(encoder, container)) {
      list += list.empty() ? "" : ", ";
      list += fit::containerName(container);
    }
  }
  return list;
}

// With rate 812 and re-encoded tracks of 128 and 96.5, this gives "-b:v 812k -b:a:0 128k -b:a:1
// 96.50k". No tracks gives "-an", and copied tracks, which are all or none, give "-c:a copy".
std::string ffmpegArguments(const fit::FitSteps& steps, const std::vector<fit::AudioTrack>& audio,
                            bool copied) {
  std::string line = "-b:v " + std::to_string(steps.rate) + "k";
  if (audio.empty()) {
    return line + " -an";
  }
  if (copied) {
    return line + " -c:a copy";
  }
  for (std::size_t i = 0; i < audio.size(); ++i) {
    line += " -b:a:" + std::to_string(i) + " " + rateText(audio[i].rate) + "k";
  }
  return line;
}

// Holds every input and result of one fit run. runFit fills it in order, and the note and output
// functions only read it.
struct Fit {
  Limit limit;
  Container container;
  Encoder encoder;
  fit::Margin margin;
  media::MediaInfo source;
  std::vector<fit::AudioTrack> audio;
  bool copied = false;
  fit::FitSteps steps;
  // Either the rate the source states or an upper bound worked out from its size;
  // sourceVideoRateStated tells which.
  double sourceVideoRate = 0; // kbit/s
  bool sourceVideoRateStated = false;
  double bitsPerPixel = 0;
  std::vector<std::string> notes;
};

std::vector<std::string> notesOf(const Fit& f) {
  std::vector<std::string> notes;
  if (f.source.fileBytes <= f.limit.bytes) {
    notes.push_back("the source already fits: " + std::to_string(f.source.fileBytes) + " bytes, " +
                    std::to_string(f.limit.bytes - f.source.fileBytes) +
                    " under the limit; no re-encode is needed to fit");
  }
  // An estimate can be zero or below when the stated audio outweighs the file's whole rate; no
  // note is made then.
  if (f.sourceVideoRate > 0 && static_cast<double>(f.steps.rate) > f.sourceVideoRate) {
    notes.push_back("the rate is above the source's own video rate (" +
                    rateText(std::floor(f.sourceVideoRate)) + " kbit/s" +
                    (f.sourceVideoRateStated ? "" : " at most, from its size less its audio") +
                    "): re-encoding at it only makes the file larger, not better");
  }
  const double usual = fit::usualBitsPerPixel(f.encoder);
  if (f.bitsPerPixel < usual) {
    notes.push_back(fixed(f.bitsPerPixel, 3) + " bits per pixel is below the " + fixed(usual, 3) + " that " +
                    std::string(fit::encoderName(f.encoder)) +
                    " usually needs for a clean picture: expect blocks and smearing; a smaller picture or a "
                    "lower frame rate gives each pixel more");
  }
  return notes;
}

std::string explanation(const Fit& f) {
  const auto& s = f.source;
  const fit::FitSteps& steps = f.steps;
  // A rate of 1 kbit/s for 1 s is 1000 bits, that is 125 bytes.
  std::string text = "\nUnits: sizes in bytes; rates in kbit/s of 1000 bits, as ffmpeg reads -b:v 800k, so\n"
                     "a rate of 1 kbit/s for 1 second is 125 bytes.\n";
  text += "Source: " + fixed(s.duration, 3) + " s, " + std::to_string(s.video.width) + "x" +
          std::to_string(s.video.height) + " at " + fixed(s.video.frameRate, 3) + " frames a second, " +
          std::to_string(s.audio.size()) + " audio track(s), " + std::to_string(s.fileBytes) + " bytes.\n";
  text += "Limit: " + f.limit.text + " = " + std::to_string(f.limit.bytes) + " bytes.\n";
  text += "Encode: " + std::string(fit::encoderName(f.encoder)) + " in " +
          std::string(fit::containerName(f.container)) +
          (fit::twoPasses(f.encoder) ? ", two passes.\n"
                                     : ", one pass (Debian's ffmpeg gives SVT-AV1 no first pass).\n");
  text += "Taken off the limit:\n";
  // Copied tracks show no audio encoder tolerance in their line; each line ends with that track's
  // bytes from fitRate.
  for (std::size_t i = 0; i < f.audio.size(); ++i) {
    text += "  audio track " + std::to_string(i + 1) + ": " + rateText(f.audio[i].rate) + " kbit/s x " +
            fixed(s.duration, 3) + " s";
    text += f.audio[i].copied
                ? " (copied)"
                : " + " + fixed(f.margin.audioTolerance * 100, 2) + "% the audio encoder may go over";
    text += " = " + bytesText(steps.audioBytes[i]) + " bytes\n";
  }
  if (f.audio.empty()) {
    text += "  audio: none\n";
  }
  text += "  container overhead: " + fixed(f.margin.fixedBytes, 0) + " bytes + " +
          fixed(f.margin.bytesPerPacket, 2) + " bytes x " + fixed(steps.packets, 0) +
          " packets (frames, and " + fixed(fit::audioPacketsPerSecond, 0) +
          " a second for each audio track) = " + bytesText(steps.overheadBytes) + " bytes\n";
  text += "  left for the video: " + bytesText(steps.videoBytes) + " bytes\n";
  text += "  the encoder's tolerance, " + fixed(f.margin.videoTolerance * 100, 2) +
          "% over its rate: " + bytesText(steps.toleranceBytes) + " bytes kept back\n";
  // For example, 7,500,000 bytes x 8 / 1000 / 60 s gives 1000 kbit/s.
  text += "Rate: " + bytesText(steps.videoBytes - steps.toleranceBytes) + " bytes x 8 / 1000 / " +
          fixed(s.duration, 3) + " s = " + fixed(steps.rateExact, 3) +
          " kbit/s, rounded down: " + std::to_string(steps.rate) + " kbit/s.\n";
  // For example, 1000 x 1000 / (1280 x 720 x 30) gives about 0.036.
  text += "Bits per pixel: " + std::to_string(steps.rate) + " x 1000 / (" + std::to_string(s.video.width) +
          " x " + std::to_string(s.video.height) + " x " + fixed(s.video.frameRate, 3) +
          ") = " + fixed(f.bitsPerPixel, 3) + ".\n";
  text += "The overhead and tolerances are the largest measured on real two-pass encodes\n"
          "(bench/margins.sh); check the finished file with: tovikbit-rate check FILE --limit " +
          f.limit.text + "\n";
  for (const std::string& note : f.notes) {
    text += "Note: " + note + ".\n";
  }
  return text;
}

// Failures never reach this point, since they return through failedRun, so problems is always
// empty and status is always 0 here.
std::string jsonOf(const Fit& f, const std::string& source) {
  const fit::FitSteps& steps = f.steps;
  std::string out = "{\"mode\":\"fit\",\"source\":" + jsonString(source);
  out += ",\"limit\":{\"text\":" + jsonString(f.limit.text) + ",\"bytes\":" + std::to_string(f.limit.bytes) +
         "}";
  out += ",\"container\":" + jsonString(fit::containerName(f.container));
  out += ",\"encoder\":" + jsonString(fit::encoderName(f.encoder));
  out += ",\"duration\":" + exactText(f.source.duration) +
         ",\"width\":" + std::to_string(f.source.video.width) +
         ",\"height\":" + std::to_string(f.source.video.height) +
         ",\"frameRate\":" + exactText(f.source.video.frameRate) +
         ",\"sourceBytes\":" + std::to_string(f.source.fileBytes);
  out += ",\"audio\":[";
  for (std::size_t i = 0; i < f.audio.size(); ++i) {
    // A comma comes before every track object but the first.
    out += i == 0 ? "{" : ",{";
    out += "\"rate\":" + exactText(f.audio[i].rate) +
           ",\"copied\":" + (f.audio[i].copied ? "true" : "false") +
           ",\"bytes\":" + exactText(steps.audioBytes[i]) + "}";
  }
  out += "],\"overheadBytes\":" + exactText(steps.overheadBytes) +
         ",\"videoBytes\":" + exactText(steps.videoBytes) +
         ",\"toleranceBytes\":" + exactText(steps.toleranceBytes) +
         ",\"rateExact\":" + exactText(steps.rateExact) + ",\"rate\":" + std::to_string(steps.rate) +
         ",\"ffmpeg\":" + jsonString(ffmpegArguments(steps, f.audio, f.copied)) +
         ",\"bitsPerPixel\":" + exactText(f.bitsPerPixel) + ",\"notes\":[";
  for (std::size_t i = 0; i < f.notes.size(); ++i) {
    out += i == 0 ? "" : ",";
    out += jsonString(f.notes[i]);
  }
  return out + "],\"problems\":[],\"status\":0}\n";
}

} // namespace

MediaRun runFit(const Request& request) {
  const auto fail = [&](int status, const std::string& message) {
    return failedRun("fit", request.source, request.json, status, message);
  };
  Fit f;
  f.limit = *request.limitRead;
  if (f.limit.bytes == 0) {
    return fail(1, "a limit of 0 bytes holds no file");
  }

  // An explicit --container wins over the output file's name. With neither, the container is
  // Matroska.
  std::optional<Container> container = Container::Matroska;
  if (request.container) {
    container = fit::containerNamed(*request.container);
    if (!container) {
      return fail(2, "unknown container '" + *request.container + "': say mp4, mkv or webm");
    }
  } else if (request.output) {
    container = fit::containerOfFileName(*request.output);
    if (!container) {
      return fail(2, "the output's name " + quotedPath(*request.output) +
                         " ends in none of .mp4, .m4v, .mkv, .webm: say --container mp4, mkv or webm");
    }
  }
  f.container = *container;
  const std::optional<Encoder> encoder = fit::encoderNamed(request.encoder.value_or("x264"));
  if (!encoder) {
    return fail(2, "unknown encoder '" + *request.encoder + "': say x264, x265, vp9 or av1");
  }
  f.encoder = *encoder;
  // Margins are measured per encoder and container pair. A pair without one fails and lists the
  // containers that have one.
  const std::optional<fit::Margin> margin = fit::marginFor(f.encoder, f.container);
  if (!margin) {
    return fail(2, "no margin was measured for " + std::string(fit::encoderName(f.encoder)) + " in " +
                       std::string(fit::containerName(f.container)) +
                       "; measured for it: " + containersMeasured(f.encoder));
  }
  f.margin = *margin;
  for (const std::string& text : request.audioRates) {
    const std::optional<double> rate = audioRateFrom(text);
    if (!rate) {
      return fail(2, "--audio '" + text + "' is not a rate: a number of kbit/s above 0, e.g. 128");
    }
    // Rates given by --audio describe tracks to re-encode, so none of them is marked copied.
    f.audio.push_back({*rate, false});
  }

  auto read = media::readMedia(request.source, media::Depth::Headers);
  if (const auto* failure = std::get_if<media::Failure>(&read)) {
    return fail(1, "cannot use " + quotedPath(request.source) + ": " + failure->message);
  }
  f.source = std::get<media::MediaInfo>(std::move(read));
  // Only tracks that state a bit rate add to this sum; a zero rate adds nothing.
  double sourceAudioRate = 0; // of the tracks that state theirs
  for (const media::AudioStream& stream : f.source.audio) {
    sourceAudioRate += static_cast<double>(stream.bitRate) / 1000;
  }
  // When the request typed chkAudio, every audio track is dropped, even the ones --audio gave.
  if (request.typed(Id::chkAudio)) {
    f.audio.clear();
  } else if (request.audioRates.empty()) {
    f.copied = true;
    for (std::size_t i = 0; i < f.source.audio.size(); ++i) {
      const media::AudioStream& stream = f.source.audio[i];
      if (stream.bitRate <= 0) {
        return fail(1, "the source's audio track " + std::to_string(i + 1) +
                           " states no bit rate to keep it at: give --audio KBPS for each output track, or "
                           "--no-audio");
      }
      f.audio.push_back({static_cast<double>(stream.bitRate) / 1000, true});
    }
  }

  f.steps = fit::fitRate({f.limit.bytes, f.source.duration, f.source.video.frameRate, f.audio, f.margin});
  // taken is the limit plus the shortfall. For a 1,000,000-byte limit and a shortfall of 20,000.5,
  // the message reports 1,020,001 bytes taken and 20,001 bytes more; the shortfall shown is never
  // below 1.
  if (f.steps.rate < 1) {
    const double taken = static_cast<double>(f.limit.bytes) + f.steps.shortfallBytes;
    return fail(3, "the limit, " + limitText(f.limit) +
                       ", leaves no room for the video: the audio and the "
                       "container's overhead alone take " +
                       bytesText(taken) + " bytes, " + bytesText(std::max(f.steps.shortfallBytes, 1.0)) +
                       " bytes more than the limit (reduce the audio rate, or raise the limit)");
  }
  if (f.source.video.bitRate > 0) {
    f.sourceVideoRate = static_cast<double>(f.source.video.bitRate) / 1000;
    f.sourceVideoRateStated = true;
  } else {
    // At most the whole file's rate less the audio that is known: a rate
    // above even that is surely above the video's.
    f.sourceVideoRate =
        (static_cast<double>(f.source.fileBytes) * 8 / 1000) / f.source.duration - sourceAudioRate;
  }
  f.bitsPerPixel = fit::bitsPerPixel(static_cast<double>(f.steps.rate), f.source.video.width,
                                     f.source.video.height, f.source.video.frameRate);
  // The notes are made once here, because both the JSON and the explanation list them.
  f.notes = notesOf(f);

  MediaRun run;
  // JSON wins over the ffmpeg line; otherwise the rate is printed alone, followed by the
  // explanation when one is asked for.
  if (request.json) {
    run.text.out = jsonOf(f, request.source);
  } else if (request.ffmpeg) {
    run.text.out = ffmpegArguments(f.steps, f.audio, f.copied) + "\n";
  } else {
    run.text.out = std::to_string(f.steps.rate) + "\n";
    if (request.explain) {
      run.text.out += explanation(f);
    }
  }
  return run;
}

} // namespace tovik::cli
