/*
 * Works out how large a file's streams would be at the given rates over the given length, and
 * writes that result three ways. sizeOf adds the audio tracks' rates to the video rate, multiplies
 * the total by the length in milliseconds to get bits, and rounds up to whole bytes. sizePlain,
 * sizeExplained and sizeJson only read that outcome; sizeExplained starts from sizePlain's text
 * and appends its steps after it.
 */
#include "cli/size.h"

#include "core/lengths.h"

#include <cstdio>

namespace tovik::cli {

namespace {

double ratio(std::uint64_t numerator, std::uint64_t denominator) {
  return static_cast<double>(numerator) / static_cast<double>(denominator);
}

// The window's megabytes, with two decimals.
std::string windowMegabytes(std::uint64_t bytes) {
  char buffer[64];
  // Divides by the window's megabyte of 1,024,000 bytes, as sizeExplained states: 1,536,000 bytes
  // prints "1.50".
  std::snprintf(buffer, sizeof buffer, "%.2f", ratio(bytes, sizes::windowMegabyteBytes));
  return buffer;
}

} // namespace

SizeOutcome sizeOf(const Request& request) {
  SizeOutcome outcome;
  // A missing length counts as zero, so the size comes out as 0.
  outcome.milliseconds = request.lengthMilliseconds.value_or(0);
  outcome.video = request.video.value_or(0);
  outcome.audio = request.audioKbits;
  outcome.totalRate = outcome.video;
  for (const std::uint64_t rate : outcome.audio) {
    outcome.totalRate += rate;
  }
  // kbit/s x ms = bits; the options keep the total rate low enough that
  // this stays inside 64 bits at the longest length.
  outcome.bits = outcome.totalRate * outcome.milliseconds;
  // Divides by 8, rounding up when bits are left over: 9 bits gives 1 + 1 = 2 bytes, while 16 bits
  // gives exactly 2.
  outcome.bytes = outcome.bits / 8 + (outcome.bits % 8 != 0 ? 1 : 0);
  // With no unit given, "B" is looked up; a name unitNamed does not know falls back to the first
  // entry of sizes::units.
  outcome.unit = sizes::unitNamed(request.unit.value_or("B")).value_or(sizes::units.front());
  return outcome;
}

Text sizePlain(const SizeOutcome& outcome) {
  // Two lines: the window's megabytes, then the size as sizes::sizeText writes it in the chosen
  // unit.
  return {windowMegabytes(outcome.bytes) + "\n" + sizes::sizeText(outcome.bytes, outcome.unit) + "\n", {}};
}

Text sizeExplained(const SizeOutcome& outcome, const std::string& lengthText) {
  Text text = sizePlain(outcome);
  const double seconds = ratio(outcome.milliseconds, 1000);
  std::string& out = text.out;
  out += "\nSize mode: the size of the streams at these rates over this length. The\n"
         "container's headers, index and framing come on top.\n";
  out += "Inputs:\n";
  out += "  length: " + lengthText + " = " + exactText(seconds) + " s\n";
  out += "  video: " + std::to_string(outcome.video) + " kbit/s\n";
  for (std::size_t i = 0; i < outcome.audio.size(); ++i) {
    out += "  audio track " + std::to_string(i + 1) + ": " + std::to_string(outcome.audio[i]) + " kbit/s\n";
  }
  out += "Units: one kbit is 1000 bits (as encoders count a 'k' in '-b:v 1392k'); one MB\n"
         "of the window is 1024 x 8 kbit = 1,024,000 bytes.\n";
  out += "Steps:\n";
  out += "  1. " + std::to_string(outcome.totalRate) + " kbit/s in all\n";
  out += "  2. x " + exactText(seconds) + " s = " + std::to_string(outcome.bits) + " bits\n";
  out += "  3. / 8 = " + std::to_string(outcome.bytes) + " bytes (rounded up to a whole byte)\n";
  out += "  4. / 1,024,000 = " + exactText(ratio(outcome.bytes, sizes::windowMegabyteBytes)) +
         " MB of the window, shown with two decimals\n";
  // A unit of one byte would only repeat step 3, so step 5 appears only for larger units.
  if (outcome.unit.bytes != 1) {
    out += "  5. / " + std::to_string(outcome.unit.bytes) + " = " +
           exactText(ratio(outcome.bytes, outcome.unit.bytes)) + " " + std::string(outcome.unit.symbol) +
           ", shown with two decimals\n";
  }
  return text;
}

Text sizeJson(const SizeOutcome& outcome, const std::string& lengthText) {
  std::string out = "{\"mode\":\"size\",\"inputs\":{\"length\":{\"text\":" + jsonString(lengthText) +
                    ",\"milliseconds\":" + std::to_string(outcome.milliseconds) +
                    "},\"video\":" + std::to_string(outcome.video) + ",\"audio\":[";
  for (std::size_t i = 0; i < outcome.audio.size(); ++i) {
    // Puts a comma before every rate except the first.
    out.append(i == 0 ? "" : ",").append(std::to_string(outcome.audio[i]));
  }
  out += "]},\"bits\":" + std::to_string(outcome.bits) + ",\"bytes\":" + std::to_string(outcome.bytes);
  out += ",\"windowMegabytes\":" + jsonNumber(ratio(outcome.bytes, sizes::windowMegabyteBytes));
  out += ",\"unit\":" + jsonString(outcome.unit.symbol) +
         ",\"inUnit\":" + jsonNumber(ratio(outcome.bytes, outcome.unit.bytes));
  // Size mode has no failing case here, so the status is always 0.
  out += ",\"status\":0}\n";
  return {out, {}};
}

} // namespace tovik::cli
