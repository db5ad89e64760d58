#include "cli/rate.h"

#include "cli/console.h"
#include "core/decimals.h"
#include "core/lengths.h"
#include "core/numbers.h"
#include "core/sizes.h"
#include "window/frmmain.h"
#include "window/storedinputs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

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
  if (!answer.problems.empty()) {
    return 1;
  }
  return answer.hint.empty() ? 0 : 3;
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
  }
  // A rate given for the audio is taken off: its box is ticked.
  if (video && request.typed(Id::cboAudio)) {
    driver.setCheck(Id::chkAudio, 1);
  }

  // A clock length and a limit with its unit become the texts a person would
  // type: the minutes rounded up and the megabytes rounded down to what the
  // box holds, so that the rate never comes out higher than the exact values
  // give. One too large for the box is typed whole, and the box cuts it.
  std::array<std::optional<std::string>, stored::inputs.size()> typed = request.given;
  if (request.lengthMilliseconds) {
    outcome.lengthMilliseconds = request.lengthMilliseconds;
    outcome.input(Id::txtLength).given = *request.typed(Id::txtLength);
    typed[stored::indexOf(Id::txtLength)] = boxText(
        *request.lengthMilliseconds, lengths::millisecondsPerMinute, Id::txtLength, decimals::Rounding::Up);
  }
  if (request.limitRead) {
    outcome.limitBytes = request.limitRead->bytes;
    outcome.input(Id::txtSize).given = *request.limit;
    typed[stored::indexOf(Id::txtSize)] =
        boxText(request.limitRead->bytes, sizes::windowMegabyteBytes, Id::txtSize, decimals::Rounding::Down);
  }

  // The stored inputs of the mode, in the order of their table: check boxes
  // are set, then every box's text typed, then every box committed, since a
  // box's check may read another box (the video size is judged against the
  // file size).
  const stored::Mode windowMode = video ? stored::Mode::Video : stored::Mode::Audio;
  std::vector<const stored::Input*> boxes;
  for (const stored::Input& input : stored::inputs) {
    if (input.mode != stored::Mode::Both && input.mode != windowMode) {
      continue;
    }
    const std::optional<std::string>& text = typed[stored::indexOf(input)];
    if (!stored::isCheck(input)) {
      boxes.push_back(&input);
    } else if (text) {
      driver.setCheck(input.control, textToInt16(*text));
    }
  }
  // The file size first, as the formulas start from it and the video size is
  // judged against it; its message comes first when several boxes cut.
  std::stable_partition(boxes.begin(), boxes.end(),
                        [](const stored::Input* box) { return box->control == Id::txtSize; });
  for (const stored::Input* box : boxes) {
    const std::optional<std::string>& text = typed[stored::indexOf(*box)];
    if (text && !driver.type(box->control, *text)) {
      const std::string option =
          box->control == Id::txtSize && request.limit ? "--limit" : "--" + std::string(box->option);
      const std::string& written = outcome.inputs[stored::indexOf(*box)].given;
      const std::string shown =
          written.empty() ? quoted(*text) : quoted(written) + " (typed as " + *text + ")";
      outcome.cut.push_back(option + " " + shown + ": the window's box keeps only " +
                            quoted(model[box->control].text) + " of it");
    }
  }
  const std::string audioTyped = model[Id::cboAudio].text;
  for (const stored::Input* box : boxes) {
    driver.commit(box->control);
  }
  // The audio rate box keeps a whole number of at most four characters: its
  // check cuts a longer text before it reads the number.
  const bool audioGiven = request.typed(Id::cboAudio).has_value();
  if (video && model[Id::chkAudio].value != 0 &&
      model[Id::cboAudio].text != numberText(floorValue(leadingValue(audioTyped)))) {
    outcome.cut.push_back(std::string(audioGiven ? "--audio " : "the stored audio bit rate ") +
                          quoted(audioTyped) + ": the window's box cuts it to " +
                          quoted(model[Id::cboAudio].text));
    outcome.storedCut = !audioGiven;
  }

  const SettingsStore::Section& stored = readOnly.lastRead();
  for (const stored::Input* box : boxes) {
    Input& input = outcome.inputs[stored::indexOf(*box)];
    input.text = model[box->control].text;
    input.value = leadingValue(input.text);
    input.source = typed[stored::indexOf(*box)] ? Source::Typed
                   : stored.contains(box->key)  ? Source::Stored
                                                : Source::BuiltIn;
  }
  outcome.audioTicked = model[Id::chkAudio].value != 0;
  outcome.audioTaken =
      outcome.audioTicked ? roundToInt16(outcome.input(Id::cboAudio).value) : std::int16_t{0};
  outcome.standard = model[Id::chkStandardAudio].value != 0;

  // What the window answers, as a screen reader is told it.
  outcome.answer = answerOf(model);
  return outcome;
}

} // namespace tovik::cli
