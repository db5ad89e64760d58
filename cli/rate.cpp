#include "cli/rate.h"

#include "cli/console.h"
#include "core/numbers.h"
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
  ReadOnlyStore readOnly(store);
  Driver driver(readOnly);
  driver.form().Form_Load();
  const Window& model = driver.model();
  const bool video = request.mode == Mode::Video;
  Outcome outcome;
  outcome.mode = request.mode;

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
    const std::optional<std::string>& given;
    const defaults::Key& key;
    Input& input;
  };
  const Box boxes[] = {
      {Id::txtSize, "--size", request.size, defaults::size, outcome.size},
      {Id::txtLength, "--length", request.length, defaults::length, outcome.length},
      video
          ? Box{Id::cboAudio, "--audio", request.audio, defaults::audioBit, outcome.audio}
          : Box{Id::txtVideoSize, "--video-size", request.videoSize, defaults::videoSize, outcome.videoSize},
  };
  // Every text first, then every box committed: a box's check may read
  // another box (the video size is judged against the file size).
  for (const Box& box : boxes) {
    if (box.given && !driver.type(box.id, *box.given)) {
      outcome.cut.push_back(std::string(box.option) + " " + quoted(*box.given) +
                            ": the window's box keeps only " + quoted(model[box.id].text) + " of it");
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
