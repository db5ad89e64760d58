#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// What the companion needs to know of a media file, read with FFmpeg's
// libraries. Only a regular file is opened, through a descriptor of our own:
// no protocol, no other file a playlist or reference names, no device.
namespace tovik::media {

struct VideoStream {
  int width = 0;
  int height = 0;
  double frameRate = 0;     // frames a second
  std::int64_t bitRate = 0; // bits a second as the header states it; 0 when it does not
  std::string codec;
};

struct AudioStream {
  std::int64_t bitRate = 0; // bits a second as the header states it; 0 when it does not
  int sampleRate = 0;
  int channels = 0;
  std::string codec;
};

// Bytes of each stream's packets, in the order of the file's streams.
struct StreamBytes {
  bool video = false;
  std::uint64_t bytes = 0;
  std::uint64_t packets = 0;
};

struct MediaInfo {
  double duration = 0; // seconds
  std::uint64_t fileBytes = 0;
  std::string format;
  VideoStream video; // the first video stream that is not a cover picture
  std::vector<AudioStream> audio;
  std::vector<StreamBytes> streams; // only when the packets were read
};

// Why a file could not be read, in words for a person.
struct Failure {
  std::string message;
};

enum class Depth {
  Headers, // what the container's headers state; frames are not decoded
  Packets, // and every packet's size, to count each stream's bytes
};

struct Limits {
  std::int64_t probeBytes = 5 * 1000 * 1000;          // read while looking for the streams
  std::int64_t analyzeMicroseconds = 5 * 1000 * 1000; // of media, likewise
  std::chrono::milliseconds deadline{10000};          // for the whole read
};

std::variant<MediaInfo, Failure> readMedia(const std::string& path, Depth depth, const Limits& limits = {});

} // namespace tovik::media
