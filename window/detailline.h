#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the detail line under the result says: the problems that stand, or
// the hint of a result not above zero. Each problem piece stands between one
// blank before it and one after, in the order below; a hint has no blank
// around it.
namespace tovik::detail {

inline constexpr std::string_view invalidSize = " Invalid final video size ";
inline constexpr std::string_view invalidLength = " Invalid length of video ";
inline constexpr std::string_view invalidAudio = " Invalid audio bit rate ";
inline constexpr std::string_view invalidVideoSize = " Invalid video size ";

inline constexpr std::string_view shortfallVideo = "Video too long for file size (reduce audio bitrate?)";
inline constexpr std::string_view shortfallAudio =
    "Video too big for file size (reduce video bitrate/length?)";

// The problems a detail line lists, each without the blanks around it; none
// when the line is empty or gives a hint.
std::vector<std::string> listedProblems(std::string_view line);

} // namespace tovik::detail
