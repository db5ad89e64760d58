// The Qt platform services: the settings store on real files in a temporary
// folder, checked against QSettings, which wrote the same file before; the
// message boxes answered through their real buttons and the launcher caught
// by a URL handler instead of a browser.
#include "platform/ini/inifile.h"
#include "platform/qt/qtlauncher.h"
#include "platform/qt/qtmessageboxes.h"
#include "platform/qt/qtsettingsstore.h"

#include "qttesting.h"
#include "testmain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

using tovik::MessageBoxes;
using tovik::QtSettingsStore;
using tovik::testing::TestEnvironment;

namespace {

// The store and the expected path both use this name, so initTestCase looks for the file at
// TovikBit/TovikBit.conf under the configuration folder.
const QString organisation = QStringLiteral("TovikBit");
constexpr std::string_view application = "TovikBit";
constexpr std::string_view section = "Default";
// Every test that fills a whole set writes five texts, one per key in this order, and the set
// lambda in twoCopiesSavingLeaveOneWholeSet builds five strings to match.
constexpr std::array<std::string_view, 5> keys = {"Length", "Size", "Audio", "AudioBit", "VidSize"};

// An unreadable or missing file gives the marker "<absent>" rather than empty bytes, so comparing
// against an expected file fails visibly instead of matching an empty file.
QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// Texts a person could type that the INI text has to quote or escape.
QStringList oddTexts() {
  // These are 27 texts. The "\x01\x1f" literal is split so the hex escape does not swallow the
  // "2aF" that follows, and fromUtf16 is given length 12 ("nul", the NUL, "7 inside") so the
  // embedded NUL stays in the text instead of ending it.
  return {QString(),
          QStringLiteral("120"),
          QStringLiteral("  90 "),
          QStringLiteral(" "),
          QStringLiteral("\t7\t"),
          QStringLiteral("1,5"),
          QStringLiteral("a, b ,c"),
          QStringLiteral("\"quoted\""),
          QStringLiteral("\"a\"=b;c"),
          QStringLiteral("back\\slash\\"),
          QStringLiteral("\\x41\\n"),
          QStringLiteral("; not a comment"),
          QStringLiteral("# not a comment"),
          QStringLiteral("=7"),
          QStringLiteral("[Default]"),
          QStringLiteral("@"),
          QStringLiteral("@Variant(abc)"),
          QStringLiteral("@@twice"),
          QStringLiteral("@String(x)"),
          QStringLiteral("@Invalid()"),
          QStringLiteral("12 Mö €"),
          QStringLiteral("日本語 😀"),
          QStringLiteral("line\nbreak\r\n"),
          QStringLiteral("\x01\x1f"
                         "2aF\x7f"),
          QString::fromUtf16(u"nul\0"
                             u"7 inside",
                             12),
          QStringLiteral("%41 and /slash"),
          QString(300, u'9')};
}

// Random texts from the characters the INI text treats specially.
QStringList randomTexts(int count) {
  // The literal is split before "0a9F" for the same reason as in oddTexts: a hex escape would
  // otherwise take those letters. The 😀 is stored as a surrogate pair, and \0 sits inside the
  // alphabet.
  static constexpr char16_t characters[] = u" ,;#=@\"\\\t\n\r\x01\x1f\x7f"
                                           u"0a9Fxé€😀%/[]S(\0)";
  // Subtracting one drops only the terminating NUL, so the embedded \0 stays a pickable character.
  const QString alphabet = QString::fromUtf16(characters, std::size(characters) - 1);
  // The fixed seed gives the same 300 texts on every run, so a failing text comes back on the next
  // run.
  QRandomGenerator random(7);
  QStringList texts;
  for (int i = 0; i < count; ++i) {
    QString text;
    // bounded(12) gives lengths 0 to 11, so empty texts are drawn too.
    const int length = random.bounded(12);
    for (int k = 0; k < length; ++k) {
      const QChar c = alphabet.at(random.bounded(alphabet.size()));
      // A drawn high surrogate becomes the whole emoji, and a drawn low surrogate is skipped, so
      // no text holds a lone half of a pair.
      if (c.isHighSurrogate()) {
        text += QStringLiteral("😀");
      } else if (!c.isLowSurrogate()) {
        text += c;
      }
    }
    texts << text;
  }
  return texts;
}

// A message box shown with these buttons and icon, and answered.
struct BoxAnswer {
  MessageBoxes::Buttons buttons;
  MessageBoxes::Icon icon;
  // When this is empty, the dialog is closed without pressing a button. The answer must then still
  // come out as the row's answer.
  std::optional<QMessageBox::StandardButton> press; // none: the box is closed
  MessageBoxes::Answer answer;
  // This is the QMessageBox icon the box must show for the requested icon; Exclamation, for
  // example, is expected as Warning.
  QMessageBox::Icon shownIcon;
};

} // namespace

// Registering the struct lets QTest::addColumn<BoxAnswer> and QFETCH carry a whole row as one
// value.
Q_DECLARE_METATYPE(BoxAnswer)

class PlatformTest : public QObject {
  Q_OBJECT

private slots:
  // Before any test points the settings elsewhere: the store lives in the
  // user's configuration folder.
  void initTestCase();
  // QtTest calls init before each test function and cleanup after it, so each test gets its own
  // TestEnvironment.
  void init();
  void cleanup();

  void textsReadAndWrittenAsQSettingsDid();
  void handWrittenFileRead_data();
  void handWrittenFileRead();
  void readingNeverWrites();
  void saveKeepsWhatAPersonAdded();
  void saveThroughLinkWritesItsFile();
  void brokenLockNeverHangs_data();
  void brokenLockNeverHangs();
  void twoCopiesSavingLeaveOneWholeSet();

  void messageBoxAnswers_data();
  void messageBoxAnswers();

  void launcherHandsTheAddressToTheDesktop_data();
  void launcherHandsTheAddressToTheDesktop();

private:
  // A file QSettings writes, with the five keys holding the five texts.
  QByteArray writtenByQSettings(const QStringList& texts);

  // The environment is optional so init can build a new one and cleanup can drop it. It is empty
  // during initTestCase.
  std::optional<TestEnvironment> env_;
  // This counter only grows, so each generated file name (qsettingsN, copyN) is unused within one
  // run.
  int files_ = 0;
};

// This runs once before the first init, with no TestEnvironment yet. A read on the untouched
// location returns the default, and the location is expected to be
// XDG_CONFIG_HOME/TovikBit/TovikBit.conf.
void PlatformTest::initTestCase() {
  QtSettingsStore store(organisation);
  QCOMPARE(store.read(application, section, "Length", "none"), std::string("none"));
  QCOMPARE(QString::fromStdString(store.location()),
           qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/TovikBit/TovikBit.conf"));
}

void PlatformTest::init() {
  // emplace destroys any previous environment before building the new one.
  env_.emplace();
}

void PlatformTest::cleanup() {
  env_.reset();
}

QByteArray PlatformTest::writtenByQSettings(const QStringList& texts) {
  // A new name each time: QSettings keeps what it read of a file.
  const QString path = env_->settings.folder() + QStringLiteral("/qsettings%1.conf").arg(++files_);
  {
    // The QSettings lives in its own block, so its destructor writes the file before contentOf
    // reads it.
    QSettings settings(path, QSettings::IniFormat);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // "Default/Length" puts the key Length into the group Default, the same group and key the
      // store is asked for.
      settings.setValue(QStringLiteral("Default/") + QString::fromLatin1(keys[i]), texts.at(qsizetype(i)));
    }
  }
  return contentOf(path);
}

void PlatformTest::textsReadAndWrittenAsQSettingsDid() {
  // The list holds 327 texts in 66 rounds of five. The last round has only two texts and is
  // padded.
  const QStringList texts = oddTexts() + randomTexts(300);
  // Five texts at a time, one in each key.
  for (qsizetype first = 0; first < texts.size(); first += qsizetype(keys.size())) {
    // mid returns fewer than five texts in the last round rather than failing.
    QStringList five = texts.mid(first, qsizetype(keys.size()));
    while (five.size() < qsizetype(keys.size())) {
      // This pads with texts from the start of the whole list. With two left, five.size() is 2, 3
      // and 4 in turn, so "  90 ", " " and "\t7\t" are appended.
      five << texts.at(five.size());
    }
    const QByteArray fromQSettings = writtenByQSettings(five);

    // What QSettings wrote reads back as the same texts.
    env_->settings.writeDefaultsFile(fromQSettings);
    // The store is built after the defaults file is written, so its reads see what QSettings
    // produced.
    QtSettingsStore store(organisation);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      QCOMPARE(store.read(application, section, keys[i], "none"), five.at(qsizetype(i)).toStdString());
    }

    // The store writes the very same file, which a fresh store and QSettings
    // both read back as the texts.
    QVERIFY(QFile::remove(env_->settings.defaultsFile()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
      store.write(application, section, keys[i], five.at(qsizetype(i)).toStdString());
    }
    QVERIFY(store.commit());
    QCOMPARE(contentOf(env_->settings.defaultsFile()), fromQSettings);
    // QSettings reads a copy under a fresh name, for the same reason as in writtenByQSettings,
    // rather than the store's own path.
    const QString copy = env_->settings.folder() + QStringLiteral("/copy%1.conf").arg(++files_);
    QVERIFY(QFile::copy(env_->settings.defaultsFile(), copy));
    const QSettings qsettings(copy, QSettings::IniFormat);
    // A second store that has never written proves the texts come from the file, not from the
    // pending writes of store.
    QtSettingsStore fresh(organisation);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const QString key = QString::fromLatin1(keys[i]);
      QCOMPARE(qsettings.value(QStringLiteral("Default/") + key).toString(), five.at(qsizetype(i)));
      QCOMPARE(fresh.read(application, section, keys[i], "none"), five.at(qsizetype(i)).toStdString());
    }
  }
}

void PlatformTest::handWrittenFileRead_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("length"); // the text read, or "<none>" for the built-in default
  const QString none = QStringLiteral("<none>");
  QTest::newRow("plain") << QByteArray("[Default]\nLength=90\n") << QStringLiteral("90");
  QTest::newRow("blanks-around") << QByteArray("[ Default ]\n  Length  =  90  \n") << QStringLiteral("90");
  // The escaped bytes are decoded, but the @Variant wrapper stays plain text. That gives 19
  // characters: "@Variant(" (9), nine decoded characters, and ")".
  QTest::newRow("typed-value-as-text")
      << QByteArray("[Default]\nLength=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1\\0)\n")
      << QString::fromUtf16(u"@Variant(\0\0\0\x7f\0\0\0\x01\0)", 19);
  QTest::newRow("nested-typed-value-as-text")
      << QByteArray("[Default]\nLength=@Variant(@Variant(@Variant(x)))\n")
      << QStringLiteral("@Variant(@Variant(@Variant(x)))");
  // Blanks around the commas are dropped, the quotes around 6 are removed, and the items are
  // joined with bare commas.
  QTest::newRow("list-with-commas") << QByteArray("[Default]\nLength=1 , 5,\"6\"\n")
                                    << QStringLiteral("1,5,6");
  QTest::newRow("comment-after-value")
      << QByteArray("[Default]\nLength=90 ; ninety\n") << QStringLiteral("90");
  // The Length=5 under [Other] must not be taken. Lines without "=", the byte-order mark, comments
  // and CRLF endings must not disturb the [Default] value.
  QTest::newRow("comments-strays-bom-crlf")
      << QByteArray("\xEF\xBB\xBF# mine\r\n; also mine\r\n[Other]\r\nstray line\r\nLength=5\r\n[Default]\r\n"
                    "Length=90\r\nnoise\r\n")
      << QStringLiteral("90");
  // The last Length wins, even when it sits under a second [Default] header.
  QTest::newRow("last-duplicate") << QByteArray("[Default]\nLength=1\nLength=2\n[Default]\nLength=3\n")
                                  << QStringLiteral("3");
  // The [Default] group's own key wins over the later Default\Length path written in [General].
  QTest::newRow("group-beats-path") << QByteArray("[Default]\nLength=1\n[General]\nDefault\\Length=2\n")
                                    << QStringLiteral("1");
  QTest::newRow("path-outside-groups") << QByteArray("Default\\Length=2\n") << QStringLiteral("2");
  // \t becomes a tab, \x41 and the octal \101 both become A, and \" becomes a quote, giving
  // a<tab>bAA".
  QTest::newRow("escapes") << QByteArray("[Default]\nLength=\"a\\tb\\x41\\101\\\"\"\n")
                           << QStringLiteral("a\tbAA\"");
  // An unclosed quote runs to the end of the file, taking the newlines and the Size line into the
  // value.
  QTest::newRow("quote-left-open") << QByteArray("[Default]\nLength=\"90\nSize=7\n")
                                   << QStringLiteral("90\nSize=7\n");
  QTest::newRow("other-group-only") << QByteArray("[Defaults]\nLength=90\n") << none;
  QTest::newRow("case-matters") << QByteArray("[default]\nlength=90\n") << none;
  // Each bad byte, the lone \xff and the cut-short \xc3, becomes its own U+FFFD.
  QTest::newRow("invalid-utf8") << QByteArray("[Default]\nLength=9\xff\xc3\n")
                                << QStringLiteral("9\uFFFD\uFFFD");
  QTest::newRow("no-group-header") << QByteArray("Length=90\n") << none;
  // The explicit length of 32 keeps the leading NUL and every byte after it in the data.
  QTest::newRow("binary-junk") << QByteArray("\x00\xff[Default\nLength\n=\n@Variant(\x01)\n", 32) << none;
}

void PlatformTest::handWrittenFileRead() {
  QFETCH(QByteArray, file);
  QFETCH(QString, length);
  env_->settings.writeDefaultsFile(file);
  QtSettingsStore store(organisation);
  QCOMPARE(QString::fromStdString(store.read(application, section, "Length", "<none>")), length);
}

void PlatformTest::readingNeverWrites() {
  // No folder is made for a store never saved.
  QtSettingsStore store(organisation);
  QCOMPARE(store.read(application, section, "Length", "120"), std::string("120"));
  // Reading alone must leave the settings folder empty, without even the TovikBit folder.
  QCOMPARE(QDir(env_->settings.folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

  // Nothing is cached: each read sees the file as it is now, and leaves it be.
  env_->settings.writeDefaultsFile("[Default]\nLength=90\n");
  QCOMPARE(store.read(application, section, "Length", "120"), std::string("90"));
  env_->settings.writeDefaultsFile("[Default]\nLength=80\n");
  // The time is taken after the write and before the read, so an unchanged time shows the read did
  // not rewrite the file.
  const QDateTime modified = QFileInfo(env_->settings.defaultsFile()).lastModified();
  QCOMPARE(store.read(application, section, "Length", "120"), std::string("80"));
  QCOMPARE(QFileInfo(env_->settings.defaultsFile()).lastModified(), modified);
  // Only the settings file sits in the folder after the reads; no lock or temporary file is left
  // beside it.
  QCOMPARE(QDir(env_->settings.folder() + QStringLiteral("/TovikBit"))
               .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
           QStringList(QStringLiteral("TovikBit.conf")));
}

void PlatformTest::saveKeepsWhatAPersonAdded() {
  // A byte-order mark, a comment on top and a stray line in another group
  // made QSettings report a save that it did write as failed.
  env_->settings.writeDefaultsFile(
      "\xEF\xBB\xBF# my settings\n[Other]\nstray\nx=1\n\n[Default]\n; lengths in minutes\n"
      "Length=90\nMine=keep\nSize=1\nSize=2\n");
  QtSettingsStore store(organisation);
  store.write(application, section, "Length", "45");
  store.write(application, section, "Size", "700");
  QVERIFY(store.commit());
  // The byte-order mark, the top comment and [Other] come back as they were. In [Default] the
  // written keys come first; the two Size lines become one Size=700, followed by the comment and
  // the unknown key Mine.
  QCOMPARE(contentOf(env_->settings.defaultsFile()),
           QByteArray("\xEF\xBB\xBF# my settings\n[Other]\nstray\nx=1\n\n[Default]\nLength=45\nSize=700\n"
                      "; lengths in minutes\nMine=keep\n"));
  // Pending writes are gone after a commit.
  QVERIFY(store.commit());
}

void PlatformTest::saveThroughLinkWritesItsFile() {
  // As dotfile managers keep it: the folder's file is a link into another.
  const QString kept = env_->settings.folder() + QStringLiteral("/dotfiles/TovikBit.conf");
  QVERIFY(QDir().mkpath(QFileInfo(kept).path()));
  QFile file(kept);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("[Default]\nLength=90\n");
  file.close();
  QVERIFY(QDir().mkpath(env_->settings.folder() + QStringLiteral("/TovikBit")));
  // QFile::link(target, name) makes the store's path a symbolic link pointing at the dotfiles
  // copy.
  QVERIFY(QFile::link(kept, env_->settings.defaultsFile()));

  QtSettingsStore store(organisation);
  QCOMPARE(store.read(application, section, "Length", "120"), std::string("90"));
  store.write(application, section, "Length", "45");
  QVERIFY(store.commit());
  // After the commit the path is still a link, not a plain file put in its place, and the new text
  // has reached the link's target.
  QVERIFY(QFileInfo(env_->settings.defaultsFile()).isSymLink());
  QCOMPARE(contentOf(kept), QByteArray("[Default]\nLength=45\n"));
}

void PlatformTest::brokenLockNeverHangs_data() {
  QTest::addColumn<bool>("folder");
  QTest::newRow("folder-at-lock") << true;
  QTest::newRow("owner-died") << false;
}

void PlatformTest::brokenLockNeverHangs() {
  QFETCH(bool, folder);
  const QString lock = env_->settings.defaultsFile() + QStringLiteral(".lock");
  // In the folder case, the lock path itself becomes a directory. Otherwise only its parent is
  // made, so a lock file can be written there.
  QVERIFY(QDir().mkpath(folder ? lock : QFileInfo(lock).path()));
  if (!folder) {
    // A child that has exited holds no lock: its number names no process.
    const pid_t child = fork();
    if (child == 0) {
      // _exit ends the child without running the parent's Qt teardown or exit handlers.
      _exit(0);
    }
    QVERIFY(child > 0);
    // Reaping the child with waitpid leaves its pid naming no live child of this process.
    QCOMPARE(waitpid(child, nullptr, 0), child);
    QFile file(lock);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The lock file holds the dead child's pid, a name and this machine's host name, one per line.
    file.write(QByteArray::number(child) + "\ntovikbit\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  }
  QtSettingsStore store(organisation);
  store.write(application, section, "Length", "45");
  QElapsedTimer timer;
  timer.start();
  QVERIFY(store.commit());
  // The commit must finish within ten seconds. On failure the message gives the elapsed
  // milliseconds.
  QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
  QCOMPARE(store.read(application, section, "Length", "120"), std::string("45"));
}

void PlatformTest::twoCopiesSavingLeaveOneWholeSet() {
  // Two processes save their own set over and over while this one reads: each
  // read finds one whole set, never a mix and never nothing.
  const auto set = [](char copy) {
    std::array<std::string, 5> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      texts[i] = std::string(1, copy) + std::to_string(i) + std::string(200, copy);
    }
    return texts;
  };
  {
    // Set 'a' is saved before the children start, so even the first read finds a whole set rather
    // than no file.
    QtSettingsStore first(organisation);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      first.write(application, section, keys[i], set('a')[i]);
    }
    QVERIFY(first.commit());
  }
  std::array<pid_t, 2> children{};
  for (std::size_t c = 0; c < children.size(); ++c) {
    children[c] = fork();
    if (children[c] == 0) {
      QtSettingsStore store(organisation);
      bool ok = true;
      for (int round = 0; round < 40; ++round) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
          // The first child saves set 'b' and the second saves set 'c', each 40 times through its
          // own store.
          store.write(application, section, keys[i], set(c == 0 ? 'b' : 'c')[i]);
        }
        // commit() comes first in the expression, so it runs every round even after a failure. One
        // failed commit still makes the child exit with 1.
        ok = store.commit() && ok;
      }
      _exit(ok ? 0 : 1);
    }
    QVERIFY(children[c] > 0);
  }
  int reads = 0;
  std::string mixed;
  std::array<int, 2> statuses{-1, -1};
  // WNOHANG keeps waitpid from blocking, so reading goes on until both children have been reaped.
  while (statuses[0] == -1 || statuses[1] == -1) {
    for (std::size_t c = 0; c < children.size(); ++c) {
      int status = 0;
      if (statuses[c] == -1 && waitpid(children[c], &status, WNOHANG) == children[c]) {
        statuses[c] = status;
      }
    }
    // One look at the file, as a store reading the five keys does them one
    // by one.
    const std::string file = contentOf(env_->settings.defaultsFile()).toStdString();
    std::array<std::string, 5> seen;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // All five keys are looked up in one snapshot of the file; a key that is absent reads as
      // "none".
      seen[i] = tovik::ini::find(file, section, keys[i]).value_or("none");
    }
    // Checked once both are done, so that no copy outlives the test's folder.
    if (!(seen == set('a') || seen == set('b') || seen == set('c')) && mixed.empty()) {
      // Only the first mix is kept; its first and last values show which sets were mixed.
      mixed = seen[0] + " / " + seen[4];
    }
    ++reads;
  }
  QVERIFY2(mixed.empty(), mixed.c_str());
  for (const int status : statuses) {
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // At least two snapshots must have been taken while the loop ran.
  QVERIFY(reads > 1);
}

void PlatformTest::messageBoxAnswers_data() {
  QTest::addColumn<BoxAnswer>("row");
  using B = MessageBoxes::Buttons;
  using I = MessageBoxes::Icon;
  using A = MessageBoxes::Answer;
  // For a YesNo box, closing it counts as No. For an Ok box, closing it counts as Ok.
  QTest::newRow("question-yes") << BoxAnswer{B::YesNo, I::Question, QMessageBox::Yes, A::Yes,
                                             QMessageBox::Question};
  QTest::newRow("question-no") << BoxAnswer{B::YesNo, I::Question, QMessageBox::No, A::No,
                                            QMessageBox::Question};
  QTest::newRow("question-closed") << BoxAnswer{B::YesNo, I::Question, std::nullopt, A::No,
                                                QMessageBox::Question};
  QTest::newRow("information") << BoxAnswer{B::Ok, I::Information, QMessageBox::Ok, A::Ok,
                                            QMessageBox::Information};
  QTest::newRow("exclamation-closed")
      << BoxAnswer{B::Ok, I::Exclamation, std::nullopt, A::Ok, QMessageBox::Warning};
}

void PlatformTest::messageBoxAnswers() {
  QFETCH(BoxAnswer, row);
  // The parent window is shown and exposed first, so the box has a visible parent to be modal
  // over.
  QWidget window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  tovik::QtMessageBoxes boxes(&window, QStringLiteral("TovikBit"));

  const bool yesNo = row.buttons == MessageBoxes::Buttons::YesNo;
  // The callback receives the dialog once it appears. It checks the dialog's type, title, text,
  // icon, buttons, parent and modality, then either presses the row's button or closes the box.
  env_->guard.expect([&](QWidget& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    QVERIFY(box != nullptr);
    QCOMPARE(box->windowTitle(), QStringLiteral("TovikBit"));
    QCOMPARE(box->text(), QStringLiteral("Save the current values as default?"));
    QCOMPARE(box->icon(), row.shownIcon);
    QCOMPARE(box->standardButtons(),
             yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box->parentWidget(), &window);
    QVERIFY(box->isModal());
    if (row.press) {
      tovik::testing::press(dialog, *row.press);
    } else {
      box->close();
    }
  });
  const MessageBoxes::Answer got = boxes.show("Save the current values as default?", row.buttons, row.icon);
  QCOMPARE(got, row.answer);
}

void PlatformTest::launcherHandsTheAddressToTheDesktop_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("opened");
  QTest::newRow("product-page") << QStringLiteral("https://tovikbit.example/index.html") << true;
  // Characters a shell would act on travel as part of the address.
  QTest::newRow("shell-characters") << QStringLiteral("https://tovikbit.example/a;b&c$(d)") << true;
  // An empty address must return false and reach no handler, so the catcher stays empty.
  QTest::newRow("no-address") << QString() << false;
}

void PlatformTest::launcherHandsTheAddressToTheDesktop() {
  QFETCH(QString, address);
  QFETCH(bool, opened);
  // The catcher takes the https scheme, so any URL handed over is recorded in browser.opened
  // instead of starting a browser.
  const tovik::testing::UrlCatcher browser(QStringLiteral("https"));
  tovik::QtLauncher launcher;
  QCOMPARE(launcher.openUrl(address.toStdString()), opened);
  // Exactly one URL must arrive, equal to the address given, shell characters included.
  QCOMPARE(browser.opened, opened ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
}

int main(int argc, char* argv[]) {
  // Both helpers are made before QApplication and live until runTests returns, so every test runs
  // inside them.
  const tovik::testing::QuietEnvironment quiet;
  // Never the user's own settings: the per-user folder is a fresh one.
  const tovik::testing::TemporarySettings userSettings;
  QApplication app(argc, argv);
  PlatformTest test;
  return tovik::testing::runTests(test, argc, argv);
}

#include "platform_test.moc"
