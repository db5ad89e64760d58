#include "media/probe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tovik::media {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int bufferSize = 64 * 1024;

// The file as FFmpeg reads it: our own descriptor, and the time it has.
struct Source {
  int fd = -1;
  std::int64_t size = 0;
  Clock::time_point deadline;
  bool timedOut = false;
};

int pastDeadline(void* opaque);

int readBytes(void* opaque, std::uint8_t* buffer, int size) {
  const auto* source = static_cast<Source*>(opaque);
  if (pastDeadline(opaque) != 0) {
    return AVERROR_EXIT;
  }
  for (;;) {
    const ssize_t count = ::read(source->fd, buffer, static_cast<std::size_t>(size));
    if (count > 0) {
      return static_cast<int>(count);
    }
    if (count == 0) {
      return AVERROR_EOF;
    }
    if (errno != EINTR) {
      return AVERROR(errno);
    }
  }
}

std::int64_t seekBytes(void* opaque, std::int64_t offset, int whence) {
  const auto* source = static_cast<Source*>(opaque);
  if ((whence & AVSEEK_SIZE) != 0) {
    return source->size;
  }
  const off_t at = ::lseek(source->fd, offset, whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : at;
}

// FFmpeg asks this between reads: a file that takes longer than its deadline
// (a slow network folder, a huge index) ends the read instead of hanging.
int pastDeadline(void* opaque) {
  auto* source = static_cast<Source*>(opaque);
  if (Clock::now() > source->deadline) {
    source->timedOut = true;
  }
  return source->timedOut ? 1 : 0;
}

// A demuxer that would open another file or address the first one names (a
// playlist, a reference movie, a concatenation list) is refused: the companion
// reads the one file it is given and nothing that file points to.
int refuseOtherFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
  return AVERROR(EPERM);
}

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) {
      ::close(fd);
    }
  }
};

struct IoContextFree {
  void operator()(AVIOContext* io) const {
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
};

struct FormatClose {
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};

struct PacketFree {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

std::string errorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a folder";
  }
  if (S_ISFIFO(mode)) {
    return "a pipe (FIFO)";
  }
  if (S_ISCHR(mode)) {
    return "a character device";
  }
  if (S_ISBLK(mode)) {
    return "a block device";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  return "not a regular file";
}

Failure readFailure(const Source& source, const Limits& limits, int error, const char* what) {
  if (source.timedOut || error == AVERROR_EXIT) {
    return {std::string(what) + " took longer than " +
            std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limits.deadline).count()) +
            " seconds"};
  }
  if (error == AVERROR_INVALIDDATA) {
    return {"not a media file FFmpeg can read"};
  }
  return {std::string(what) + " failed: " + errorText(error)};
}

const AVStream* videoStreamOf(const AVFormatContext& format) {
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    const AVStream* stream = format.streams[i];
    if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
        (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0) {
      return stream;
    }
  }
  return nullptr;
}

double frameRateOf(const AVStream& stream) {
  for (const AVRational rate : {stream.avg_frame_rate, stream.r_frame_rate}) {
    if (rate.num > 0 && rate.den > 0) {
      return av_q2d(rate);
    }
  }
  return 0;
}

// A duration FFmpeg guessed from a bit rate is no duration: the guess can be
// off by any amount, and a rate worked out from it with it.
bool knownDuration(const AVFormatContext& format) {
  return format.duration != AV_NOPTS_VALUE && format.duration > 0 &&
         format.duration_estimation_method != AVFMT_DURATION_FROM_BITRATE;
}

// The stream's average rate: as its codec parameters state it, else from the
// statistics tags a Matroska muxer such as mkvmerge writes ("BPS").
std::int64_t bitRateOf(const AVStream& stream) {
  if (stream.codecpar->bit_rate > 0) {
    return stream.codecpar->bit_rate;
  }
  for (const char* key : {"BPS", "BPS-eng"}) {
    if (const AVDictionaryEntry* entry = av_dict_get(stream.metadata, key, nullptr, 0)) {
      char* end = nullptr;
      const long long rate = std::strtoll(entry->value, &end, 10);
      if (end != entry->value && *end == '\0' && rate > 0) {
        return rate;
      }
    }
  }
  return 0;
}

bool headersComplete(const AVFormatContext& format) {
  const AVStream* video = videoStreamOf(format);
  return knownDuration(format) && video != nullptr && video->codecpar->width > 0 &&
         video->codecpar->height > 0 && frameRateOf(*video) > 0;
}

} // namespace

std::variant<MediaInfo, Failure> readMedia(const std::string& path, Depth depth, const Limits& limits) {
  // FFmpeg's own log would interleave its lines with the program's one-line
  // messages; the failure it ends in is put in words here instead.
  av_log_set_level(AV_LOG_QUIET);
  // Opened without blocking, so that a FIFO with no writer does not hang the
  // open; then only a regular file goes on.
  Descriptor file;
  file.fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (file.fd < 0) {
    return Failure{std::strerror(errno)};
  }
  struct stat status {};
  if (::fstat(file.fd, &status) != 0) {
    return Failure{std::strerror(errno)};
  }
  if (!S_ISREG(status.st_mode)) {
    return Failure{"is " + kindOf(status.st_mode) + ", not a media file"};
  }
  if (status.st_size == 0) {
    return Failure{"is empty"};
  }

  Source source{file.fd, status.st_size, Clock::now() + limits.deadline};
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(bufferSize));
  if (buffer == nullptr) {
    return Failure{"out of memory"};
  }
  std::unique_ptr<AVIOContext, IoContextFree> io(
      avio_alloc_context(buffer, bufferSize, 0, &source, readBytes, nullptr, seekBytes));
  if (!io) {
    av_free(buffer);
    return Failure{"out of memory"};
  }

  AVFormatContext* opened = avformat_alloc_context();
  if (opened == nullptr) {
    return Failure{"out of memory"};
  }
  opened->pb = io.get();
  opened->interrupt_callback = {pastDeadline, &source};
  opened->io_open = refuseOtherFiles;
  opened->probesize = limits.probeBytes;
  opened->max_analyze_duration = limits.analyzeMicroseconds;
  // Nothing but what is read through our descriptor, should a demuxer try.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "none", 0);
  // The name only helps FFmpeg guess a format from the extension; it is never
  // opened, as the input is already given.
  const int openError = avformat_open_input(&opened, path.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (openError < 0) {
    // avformat_open_input frees the context when it fails.
    return readFailure(source, limits, openError, "reading the header");
  }
  const std::unique_ptr<AVFormatContext, FormatClose> format(opened);

  // Most containers state all we need in their headers; only when one leaves
  // something out are a bounded number of packets read (and, for some codecs,
  // a few frames decoded) to find it.
  if (!headersComplete(*format)) {
    const int error = avformat_find_stream_info(format.get(), nullptr);
    if (error < 0) {
      return readFailure(source, limits, error, "reading the streams");
    }
  }
  const AVStream* video = videoStreamOf(*format);
  if (video == nullptr) {
    return Failure{"has no video stream"};
  }
  if (!knownDuration(*format)) {
    return Failure{format->duration == 0 ? "has a duration of zero" : "states no duration"};
  }

  MediaInfo info;
  info.duration = static_cast<double>(format->duration) / AV_TIME_BASE;
  info.fileBytes = static_cast<std::uint64_t>(status.st_size);
  info.format = format->iformat->name;
  const AVCodecParameters& picture = *video->codecpar;
  info.video = {picture.width, picture.height, frameRateOf(*video), bitRateOf(*video),
                avcodec_get_name(picture.codec_id)};
  if (info.video.width <= 0 || info.video.height <= 0) {
    return Failure{"states no picture size"};
  }
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVCodecParameters& sound = *format->streams[i]->codecpar;
    if (sound.codec_type == AVMEDIA_TYPE_AUDIO) {
      info.audio.push_back({bitRateOf(*format->streams[i]), sound.sample_rate, sound.ch_layout.nb_channels,
                            avcodec_get_name(sound.codec_id)});
    }
  }
  if (depth == Depth::Headers) {
    return info;
  }

  // The file's own account of each stream: every packet's size, read without
  // decoding. A file is finite, but a large one on a slow disk is not to hang
  // the program either: a deadline of its own.
  info.streams.resize(format->nb_streams);
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    info.streams[i].video = format->streams[i] == video;
  }
  const std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
  if (!packet) {
    return Failure{"out of memory"};
  }
  for (;;) {
    const int error = av_read_frame(format.get(), packet.get());
    if (error == AVERROR_EOF) {
      break;
    }
    if (error < 0) {
      return readFailure(source, limits, error, "reading the packets");
    }
    if (packet->stream_index >= 0 && static_cast<unsigned>(packet->stream_index) < info.streams.size()) {
      StreamBytes& stream = info.streams[static_cast<std::size_t>(packet->stream_index)];
      stream.bytes += static_cast<std::uint64_t>(packet->size);
      ++stream.packets;
    }
    av_packet_unref(packet.get());
  }
  return info;
}

} // namespace tovik::media
