/*
 * Checks a finished file against a byte limit. Every packet's size is read per stream, summed for
 * video and for all streams, and passed with the file's size and duration to fit::checkFile. The
 * result is printed as JSON, or as the bytes left when the file fits, with an optional breakdown.
 * A note on unused room and a message on a miss go to standard error, and a miss also sets the
 * status to missesLimit.
 */
#include "cli/check.h"

#include "core/fit.h"

#include <chrono>
#include <cstdio>

namespace tovik::cli {

namespace {

// Formats a share as a percentage with one decimal: 0.125 gives "12.5%".
std::string percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100);
  return text;
}

} // namespace

MediaRun runCheck(const Request& request) {
  const auto fail = [&](int status, const std::string& message) {
    return failedRun("check", request.source, request.json, status, message);
  };
  // The request must already hold its read limit. A zero limit fails with status 1 before the file
  // is opened.
  const Limit& limit = *request.limitRead;
  if (limit.bytes == 0) {
    return fail(1, "a limit of 0 bytes holds no file");
  }
  // Every packet is read (not decoded) to count the video stream's bytes: a
  // long file on a slow disk may take a while, but not for ever.
  media::Limits bounds;
  bounds.deadline = std::chrono::minutes(5);
  auto read = media::readMedia(request.source, media::Depth::Packets, bounds);
  if (const auto* failure = std::get_if<media::Failure>(&read)) {
    return fail(1, "cannot check " + quotedPath(request.source) + ": " + failure->message);
  }
  const media::MediaInfo file = std::get<media::MediaInfo>(std::move(read));
  // A video stream adds to both sums, so videoBytes never exceeds streamBytes, and their
  // difference is the other streams' bytes.
  std::uint64_t videoBytes = 0;
  std::uint64_t streamBytes = 0;
  for (const media::StreamBytes& stream : file.streams) {
    streamBytes += stream.bytes;
    videoBytes += stream.video ? stream.bytes : 0;
  }
  const fit::CheckResult result = fit::checkFile(limit.bytes, file.fileBytes, videoBytes, file.duration);

  MediaRun run;
  std::string note;
  // The unused-room note is made only for a file that fits and leaves more than fit::unusedNote of
  // the limit free.
  if (result.fits && result.unusedShare > fit::unusedNote) {
    note = percent(result.unusedShare) + " of the limit is unused: a higher video rate would have fitted";
  }
  std::string miss;
  if (!result.fits) {
    run.status = missesLimit;
    miss = quotedPath(request.source) + " is " + std::to_string(file.fileBytes) + " bytes, " +
           std::to_string(result.over) + " bytes over the limit of " + limitText(limit);
    // A correctedRate below 1 means even a file with no video would be too large, so no rate is
    // offered.
    miss += result.correctedRate >= 1 ? "; at a video rate of " + std::to_string(result.correctedRate) +
                                            " kbit/s its video would have been that much smaller (" +
                                            std::to_string(videoBytes) + " bytes of video now)"
                                      : "; even with no video the rest would not fit";
  }
  // JSON carries the whole result whether or not the file fits. Its notes array holds at most the
  // one note, and status repeats the exit status.
  if (request.json) {
    run.text.out =
        "{\"mode\":\"check\",\"source\":" + jsonString(request.source) +
        ",\"limit\":{\"text\":" + jsonString(limit.text) + ",\"bytes\":" + std::to_string(limit.bytes) +
        "},\"fileBytes\":" + std::to_string(file.fileBytes) +
        ",\"videoBytes\":" + std::to_string(videoBytes) +
        ",\"otherStreamBytes\":" + std::to_string(streamBytes - videoBytes) +
        ",\"duration\":" + exactText(file.duration) + ",\"fits\":" + (result.fits ? "true" : "false") +
        ",\"bytesLeft\":" + std::to_string(result.left) + ",\"bytesOver\":" + std::to_string(result.over) +
        ",\"correctedRate\":" +
        (result.correctedRate >= 1 ? std::to_string(result.correctedRate) : std::string("null")) +
        ",\"notes\":[" + (note.empty() ? "" : jsonString(note)) +
        "],\"status\":" + std::to_string(run.status) + "}\n";
  } else if (result.fits) {
    // Plain output prints only the bytes left, and only when the file fits, so a miss prints
    // nothing on standard output.
    run.text.out = std::to_string(result.left) + "\n";
    if (request.explain) {
      run.text.out += "\nUnits: bytes.\nThe file: " + std::to_string(file.fileBytes) + " bytes (video " +
                      std::to_string(videoBytes) + ", the other streams " +
                      std::to_string(streamBytes - videoBytes) + ", the container " +
                      std::to_string(file.fileBytes - streamBytes) + ").\nThe limit: " + limitText(limit) +
                      ".\nLeft: " + std::to_string(result.left) + " bytes, " + percent(result.unusedShare) +
                      " of the limit.\n";
    }
  }
  // The note and the miss go to standard error in JSON mode too, which keeps standard output to
  // the one result.
  if (!note.empty()) {
    run.text.err += errorLine(note);
  }
  if (!miss.empty()) {
    run.text.err += errorLine(miss);
  }
  return run;
}

} // namespace tovik::cli
