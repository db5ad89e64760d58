#include "cli/rate.h"

#include "cli/console.h"
#include "core/decimals.h"
#include "core/lengths.h"
#include "core/numbers.h"
#include "core/sizes.h"
#include "defaults/storeddefaults.h"
#include "window/detailline.h"
#include "window/frmmain.h"

#include <optional>
#include <string_view>

namespace tovik::cli {

namespace {

class Driver {
public:
  explicit Driver(SettingsStore& store) : form_(store, boxes_, launcher_), user_(form_.user()) {}

  const Window& model() const { return form_.model(); }
  frmMain& form() { return form_; }

  // Clicks a check box until it holds `value`; a click ticks an unticked or
  // greyed box and unticks a ticked one, so two clicks reach any value.
  void setCheck(Id box, std::int16_t value) {
    for (int i = 0; i < 2 && model()[box].value != value; ++i) {
      user_.click(box);
    }
  }

  // Empties the box and types the text, as a person selecting all, deleting
  // and typing. False when the box did not keep the text whole.
  bool type(Id box, const std::string& text) {
    user_.moveFocus(box);
    return user_.type(box, "") != Edit::Refused && user_.type(box, text) == Edit::Taken;
  }

  void commit(Id box) {
    if (user_.takesUserEvents(box)) {
      user_.moveFocus(box);
      user_.keyDown(box, keyEnter);
    }
  }

private:
  ConsoleBoxes boxes_;
  NoLauncher launcher_;
  frmMain form_;
  UserActions& user_;
};

// numerator / denominator as the box's text, rounded the safe way; when it
// cannot fit, written out in full (rounded the same way) for the box to cut.
std::string boxText(std::uint64_t numerator, std::uint64_t denominator, Id box, decimals::Rounding rounding) {
  const std::optional<std::string> fitting =
      decimals::fitted(numerator, denominator, rowOf(box).maxLength, rounding);
  return fitting ? *fitting : decimals::fitted(numerator, denominator, 20, rounding).value_or("");
}

std::string quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted += text;
  quoted += '\'';
  return quoted;
}

} // namespace

int Outcome::status() const {
  if (!cut.empty()) {
    return 2;
  }
  if (!problems.empty()) {
    return 1;
  }
  return hint.empty() ? 0 : 3;
}

Outcome workOut(const Request& request, SettingsStore* store) {
  Outcome outcome;
  outcome.mode = request.mode;
  ReadOnlyStore readOnly(store);
  Driver driver(readOnly);
  driver.form().Form_Load();
  outcome.defaultsProblem = readOnly.readProblem();
  const Window& model = driver.model();
  const bool video = request.mode == Mode::Video;

  if (!video) {
    driver.setCheck(Id::optAudio, 1);
    if (request.standard) {
      driver.setCheck(Id::chkStandardAudio, *request.standard ? 1 : 0);
    }
  } else if (request.noAudio) {
    driver.setCheck(Id::chkAudio, 0);
  } else if (request.audio) {
    driver.setCheck(Id::chkAudio, 1);
  }

  struct Box {
    Id id;
    const char* option;
    const std::optional<std::string>& given; // the text typed
    const std::string& written;              // the option's own text, when it is not the one typed
    const defaults::Key& key;
    Input& input;
  };
  // A clock length and a limit with its unit become the texts a person would
  // type: the minutes rounded up and the megabytes rounded down to what the
  // box holds, so that the rate never comes out higher than the exact values
  // give. One too large for the box is typed whole, and the box cuts it.
  std::optional<std::string> length = request.length;
  std::optional<std::string> size = request.size;
  if (request.lengthMilliseconds) {
    outcome.lengthMilliseconds = request.lengthMilliseconds;
    outcome.length.given = *request.length;
    length = boxText(*request.lengthMilliseconds, lengths::millisecondsPerMinute, Id::txtLength,
                     decimals::Rounding::Up);
  }
  if (request.limitRead) {
    outcome.limitBytes = request.limitRead->bytes;
    outcome.size.given = *request.limit;
    size =
        boxText(request.limitRead->bytes, sizes::windowMegabyteBytes, Id::txtSize, decimals::Rounding::Down);
  }

  const Box boxes[] = {
      {Id::txtSize, request.limit ? "--limit" : "--size", size, outcome.size.given, defaults::size,
       outcome.size},
      {Id::txtLength, "--length", length, outcome.length.given, defaults::length, outcome.length},
      video ? Box{Id::cboAudio, "--audio", request.audio, outcome.audio.given, defaults::audioBit,
                  outcome.audio}
            : Box{Id::txtVideoSize, "--video-size", request.videoSize, outcome.videoSize.given,
                  defaults::videoSize, outcome.videoSize},
  };
  // Every text first, then every box committed: a box's check may read
  // another box (the video size is judged against the file size).
  for (const Box& box : boxes) {
    if (box.given && !driver.type(box.id, *box.given)) {
      const std::string typed =
          box.written.empty() ? quoted(*box.given) : quoted(box.written) + " (typed as " + *box.given + ")";
      outcome.cut.push_back(std::string(box.option) + " " + typed + ": the window's box keeps only " +
                            quoted(model[box.id].text) + " of it");
    }
  }
  const std::string audioTyped = model[Id::cboAudio].text;
  for (const Box& box : boxes) {
    driver.commit(box.id);
  }
  // The audio rate box keeps a whole number of at most four characters: its
  // check cuts a longer text before it reads the number.
  if (video && model[Id::chkAudio].value != 0 &&
      model[Id::cboAudio].text != numberText(floorValue(leadingValue(audioTyped)))) {
    outcome.cut.push_back(std::string(request.audio ? "--audio " : "the stored audio bit rate ") +
                          quoted(audioTyped) + ": the window's box cuts it to " +
                          quoted(model[Id::cboAudio].text));
    outcome.storedCut = !request.audio;
  }

  const SettingsStore::Section& stored = readOnly.lastRead();
  for (const Box& box : boxes) {
    box.input.text = model[box.id].text;
    box.input.value = leadingValue(box.input.text);
    box.input.source = box.given                       ? Source::Typed
                       : stored.contains(box.key.name) ? Source::Stored
                                                       : Source::BuiltIn;
  }
  outcome.audioTicked = model[Id::chkAudio].value != 0;
  outcome.audioTaken = outcome.audioTicked ? roundToInt16(outcome.audio.value) : std::int16_t{0};
  outcome.standard = model[Id::chkStandardAudio].value != 0;

  // With the warning signs hidden the result stands alone. With them shown,
  // the detail line either lists problems or gives the hint of a result not
  // above zero.
  const std::string& line = model[Id::lblDetail].text;
  if (model[Id::imgWarn].visible) {
    outcome.problems = detail::listedProblems(line);
  }
  if (outcome.problems.empty()) {
    outcome.result = model[Id::txtVidRate].text;
    if (model[Id::imgWarn].visible) {
      outcome.hint = line;
    }
  }
  return outcome;
}

} // namespace tovik::cli
