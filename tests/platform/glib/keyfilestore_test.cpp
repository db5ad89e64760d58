// The settings store on real files in a temporary folder: hand-edited files,
// what a save keeps, links, an old lock file, the administrator's defaults,
// copies saving at once.
#include "platform/glib/keyfilestore.h"

#include "platform/qt/qtext.h"
#include "qttesting.h"
#include "testmain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <string>

using tovik::KeyFileStore;
using tovik::qText;
using tovik::SettingsStore;
using tovik::testing::QtTest;

namespace {

const std::string folder = "TovikBit";
constexpr std::string_view application = "TovikBit";
constexpr std::string_view section = "Default";
constexpr std::array<std::string_view, 5> keys = {"Length", "Size", "Audio", "AudioBit", "VidSize"};

QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

void writeFile(const QString& path, const QByteArray& content) {
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(content), content.size());
}

std::string lengthIn(KeyFileStore& store) {
  const SettingsStore::Section stored = store.readSection(application, section);
  return stored.contains("Length") ? stored.at("Length") : "<none>";
}

mode_t modeOf(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

class KeyFileStoreTest : public QtTest {
  Q_OBJECT

private slots:
  // Before any test points the settings elsewhere: the store lives in the
  // user's configuration folder.
  void initTestCase();

  void handEditedFileRead_data();
  void handEditedFileRead();
  void readingNeverWrites();
  void saveKeepsWhatAPersonAdded();
  void saveThroughLinkWritesItsFile();
  void oldLockFileIsNeverOpened_data();
  void oldLockFileIsNeverOpened();
  void administratorsDefaults();
  void twoCopiesSavingLeaveOneWholeSet();
};

void KeyFileStoreTest::initTestCase() {
  KeyFileStore store(folder);
  QVERIFY(store.readSection(application, section).empty());
  QCOMPARE(qText(store.location()),
           qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/TovikBit/TovikBit.conf"));
}

void KeyFileStoreTest::handEditedFileRead_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("length"); // the text read, or "<none>" for no stored value
  QTest::addColumn<QString>("size");
  const QString none = QStringLiteral("<none>");
  const QString ninety = QStringLiteral("90");
  const QString seven = QStringLiteral("7");
  // As QSettings and every earlier version wrote it.
  QTest::newRow("as-saved") << QByteArray("[Default]\nAudio=1\nAudioBit=64\nLength=90\nSize=7\nVidSize=550\n")
                            << ninety << seven;
  QTest::newRow("byte-order-mark-crlf")
      << QByteArray("\xEF\xBB\xBF[Default]\r\nLength=90\r\nSize=7\r\n") << ninety << seven;
  QTest::newRow("semicolon-and-hash-comments")
      << QByteArray("; mine\n# mine\n[Default]\n  ; lengths\nLength=90\n#Size=1\nSize=7\n") << ninety
      << seven;
  QTest::newRow("blanks-around-equals")
      << QByteArray("[Default]\n  Length  =  90  \n\tSize\t=\t7\t\n") << ninety << seven;
  QTest::newRow("blanks-inside-brackets")
      << QByteArray("  [ Default ]  \nLength=90\nSize=7\n") << ninety << seven;
  QTest::newRow("stray-lines") << QByteArray("stray\n[Default]\nstray line\nLength=90\n=\nSize=7\n") << ninety
                               << seven;
  QTest::newRow("comment-after-value")
      << QByteArray("[Default]\nLength=90 ; minutes\nSize=7;MB\n") << ninety << seven;
  QTest::newRow("last-duplicate") << QByteArray(
                                         "[Default]\nLength=1\n[Other]\n[Default]\nLength=90\nSize=7\n")
                                  << ninety << seven;
  // Each of these makes GKeyFile refuse a whole file.
  QTest::newRow("lines-gkeyfile-refuses")
      << QByteArray("Length=1\n[Other]\nEncoding=latin1\n[Bad[Group]\nLength=2\n[Default]\nkey[a b]=1\n"
                    "Le]ngth=3\n\x0b[x]\nLength=90\n[\x01]\nSize=2\n[Default]\nSize=7\n")
      << ninety << seven;
  QTest::newRow("nul-line-passed-over")
      << QByteArray("[Default]\nLength=90\nSize=1\0\nSize=7\n", 35) << ninety << seven;
  QTest::newRow("quote-left-open") << QByteArray("[Default]\nLength=\"90\nSize=7\n") << QStringLiteral("\"90")
                                   << seven;
  QTest::newRow("value-not-utf8") << QByteArray("[Default]\nLength=9\xff\nSize=7\n") << none << seven;
  QTest::newRow("other-group-only") << QByteArray("[Defaults]\nLength=90\n") << none << none;
  QTest::newRow("case-matters") << QByteArray("[default]\nlength=90\n") << none << none;
  QTest::newRow("no-group-header") << QByteArray("Length=90\n") << none << none;
  QTest::newRow("mac-line-ends") << QByteArray("[Default]\rLength=90\r") << none << none;
}

void KeyFileStoreTest::handEditedFileRead() {
  QFETCH(QByteArray, file);
  QFETCH(QString, length);
  QFETCH(QString, size);
  env().settings.writeDefaultsFile(file);
  KeyFileStore store(folder);
  const SettingsStore::Section stored = store.readSection(application, section);
  const auto text = [&stored](const char* key) {
    return qText(stored.contains(key) ? stored.at(key) : "<none>");
  };
  QCOMPARE(text("Length"), length);
  QCOMPARE(text("Size"), size);

  // A save keeps reading the same way: the values written, the rest as it was.
  if (file.contains('\0')) {
    return; // such a file is never replaced
  }
  store.write(application, section, "Length", "45");
  QVERIFY(store.commit().stored);
  const SettingsStore::Section after = store.readSection(application, section);
  QCOMPARE(qText(after.at("Length")), QStringLiteral("45"));
  QCOMPARE(qText(after.contains("Size") ? after.at("Size") : "<none>"), size);
}

void KeyFileStoreTest::readingNeverWrites() {
  // No folder is made for a store never saved.
  KeyFileStore store(folder);
  QCOMPARE(lengthIn(store), std::string("<none>"));
  QCOMPARE(QDir(env().settings.folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

  // Nothing is cached: each read sees the file as it is now, and leaves it be.
  env().settings.writeDefaultsFile("[Default]\nLength=90\n");
  QCOMPARE(lengthIn(store), std::string("90"));
  env().settings.writeDefaultsFile("[Default]\nLength=80\n");
  const QDateTime modified = QFileInfo(env().settings.defaultsFile()).lastModified();
  QCOMPARE(lengthIn(store), std::string("80"));
  QCOMPARE(QFileInfo(env().settings.defaultsFile()).lastModified(), modified);
  QCOMPARE(QDir(env().settings.folder() + QStringLiteral("/TovikBit"))
               .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
           QStringList(QStringLiteral("TovikBit.conf")));
}

void KeyFileStoreTest::saveKeepsWhatAPersonAdded() {
  // Comments of both kinds, other groups and keys, a stray line and a
  // comment after a value: all kept (the lines GKeyFile cannot read as
  // comments), with the byte-order mark, the CRLF line ends and the mode.
  env().settings.writeDefaultsFile("\xEF\xBB\xBF# my settings\r\n[Other]\r\nstray\r\nx=1\r\n\r\n[Default]\r\n"
                                   "; lengths in minutes\r\nLength = 90 ; ninety\r\nMine=keep\r\nSize=1\r\n");
  const QString path = env().settings.defaultsFile();
  QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0664), 0);
  const mode_t umaskWas = ::umask(022);
  KeyFileStore store(folder);
  store.write(application, section, "Length", "45");
  store.write(application, section, "Size", " 700 ");
  store.write(application, section, "VidSize", "500");
  const SettingsStore::Outcome outcome = store.commit();
  ::umask(umaskWas);
  QVERIFY2(outcome.stored, outcome.reason.c_str());
  // GKeyFile puts a blank line before each group, once.
  QCOMPARE(contentOf(path),
           QByteArray("\xEF\xBB\xBF# my settings\r\n\r\n[Other]\r\n#stray\r\nx=1\r\n\r\n[Default]\r\n"
                      "#; lengths in minutes\r\n#; ninety\r\nLength=45\r\nMine=keep\r\nSize=\\s700\\s\r\n"
                      "VidSize=500\r\n"));
  QCOMPARE(modeOf(path), mode_t(0664));
  const SettingsStore::Section stored = store.readSection(application, section);
  QCOMPARE(stored.at("Size"), std::string(" 700 "));
  QCOMPARE(stored.at("Mine"), std::string("keep"));
  // Pending writes are gone after a commit, and the folder holds one file.
  QVERIFY(store.commit().stored);
  QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
           QStringList(QStringLiteral("TovikBit.conf")));
}

void KeyFileStoreTest::saveThroughLinkWritesItsFile() {
  // As dotfile managers keep it: the folder's file is a link into another.
  const QString kept = env().settings.folder() + QStringLiteral("/dotfiles/TovikBit.conf");
  writeFile(kept, "[Default]\nLength=90\n");
  QCOMPARE(::chmod(QFile::encodeName(kept).constData(), 0600), 0);
  QVERIFY(QDir().mkpath(env().settings.folder() + QStringLiteral("/TovikBit")));
  QVERIFY(QFile::link(QStringLiteral("../dotfiles/TovikBit.conf"), env().settings.defaultsFile()));

  KeyFileStore store(folder);
  QCOMPARE(lengthIn(store), std::string("90"));
  store.write(application, section, "Length", "45");
  QVERIFY(store.commit().stored);
  QVERIFY(QFileInfo(env().settings.defaultsFile()).isSymLink());
  QCOMPARE(contentOf(kept), QByteArray("[Default]\nLength=45\n"));
  QCOMPARE(modeOf(kept), mode_t(0600));
}

void KeyFileStoreTest::oldLockFileIsNeverOpened_data() {
  QTest::addColumn<QString>("kind");
  for (const char* kind : {"fifo", "link-to-dev-zero", "folder", "link-to-nothing"}) {
    QTest::newRow(kind) << QString::fromLatin1(kind);
  }
}

void KeyFileStoreTest::oldLockFileIsNeverOpened() {
  // Earlier versions kept a lock beside the file; whatever is left there now
  // plays no part in a save.
  QFETCH(QString, kind);
  const QString lock = env().settings.defaultsFile() + QStringLiteral(".lock");
  const QByteArray name = QFile::encodeName(lock);
  env().settings.writeDefaultsFile("[Default]\nLength=90\n");
  if (kind == QStringLiteral("fifo")) {
    QCOMPARE(::mkfifo(name.constData(), 0600), 0);
  } else if (kind == QStringLiteral("link-to-dev-zero")) {
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), lock));
  } else if (kind == QStringLiteral("folder")) {
    QVERIFY(QDir().mkpath(lock));
  } else {
    QVERIFY(QFile::link(env().settings.folder() + QStringLiteral("/nowhere"), lock));
  }
  KeyFileStore store(folder);
  store.write(application, section, "Length", "45");
  QElapsedTimer timer;
  timer.start();
  QVERIFY(store.commit().stored);
  // A guard against a stall only (a blocked open, a read of /dev/zero or a
  // wait for a lock would take for ever or seconds); a save takes
  // milliseconds, its cost is measured in bench/store_bench.
  QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
  QCOMPARE(lengthIn(store), std::string("45"));
  QCOMPARE(QFileInfo(lock).isSymLink() || QFileInfo(lock).exists(), true);
}

void KeyFileStoreTest::administratorsDefaults() {
  // The first file found in $XDG_CONFIG_DIRS, relative folders passed over,
  // gives the values while the user has none.
  const QString first = env().settings.systemFolder() + QStringLiteral("/first");
  const QString second = env().settings.systemFolder() + QStringLiteral("/second");
  writeFile(QStringLiteral("relative/TovikBit/TovikBit.conf"), "[Default]\nLength=10\n");
  writeFile(second + QStringLiteral("/TovikBit/TovikBit.conf"), "[Default]\nLength=75\nSize=700\n");
  const QByteArray secondBefore = contentOf(second + QStringLiteral("/TovikBit/TovikBit.conf"));
  qputenv("XDG_CONFIG_DIRS", QFile::encodeName(QStringLiteral("relative:") + first + u':' + second));
  KeyFileStore store(folder);
  QCOMPARE(lengthIn(store), std::string("75"));
  writeFile(first + QStringLiteral("/TovikBit/TovikBit.conf"), "[Default]\nLength=80\n");
  QCOMPARE(lengthIn(store), std::string("80"));
  QVERIFY(QDir(QStringLiteral("relative")).removeRecursively());

  // A save writes the user's file, with the values saved alone.
  store.write(application, section, "Size", "640");
  QVERIFY(store.commit().stored);
  QCOMPARE(contentOf(env().settings.defaultsFile()), QByteArray("[Default]\nSize=640\n"));
  QCOMPARE(contentOf(second + QStringLiteral("/TovikBit/TovikBit.conf")), secondBefore);
  // From then on the user's file alone counts, with what it lacks built in.
  QCOMPARE(lengthIn(store), std::string("<none>"));
}

void KeyFileStoreTest::twoCopiesSavingLeaveOneWholeSet() {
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
    KeyFileStore first(folder);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      first.write(application, section, keys[i], set('a')[i]);
    }
    QVERIFY(first.commit().stored);
  }
  std::array<pid_t, 2> children{};
  for (std::size_t c = 0; c < children.size(); ++c) {
    children[c] = fork();
    if (children[c] == 0) {
      KeyFileStore store(folder);
      bool ok = true;
      for (int round = 0; round < 40; ++round) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
          store.write(application, section, keys[i], set(c == 0 ? 'b' : 'c')[i]);
        }
        ok = store.commit().stored && ok;
      }
      _exit(ok ? 0 : 1);
    }
    QVERIFY(children[c] > 0);
  }
  int reads = 0;
  std::string mixed;
  std::array<int, 2> statuses{-1, -1};
  KeyFileStore reader(folder);
  while (statuses[0] == -1 || statuses[1] == -1) {
    for (std::size_t c = 0; c < children.size(); ++c) {
      int status = 0;
      if (statuses[c] == -1 && waitpid(children[c], &status, WNOHANG) == children[c]) {
        statuses[c] = status;
      }
    }
    const SettingsStore::Section stored = reader.readSection(application, section);
    std::array<std::string, 5> seen;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      seen[i] = stored.contains(keys[i]) ? stored.at(std::string(keys[i])) : "none";
    }
    // Checked once both are done, so that no copy outlives the test's folder.
    if (!(seen == set('a') || seen == set('b') || seen == set('c')) && mixed.empty()) {
      mixed = seen[0] + " / " + seen[4];
    }
    ++reads;
  }
  QVERIFY2(mixed.empty(), mixed.c_str());
  for (const int status : statuses) {
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  QVERIFY(reads > 1);
}

int main(int argc, char* argv[]) {
  const tovik::testing::QuietEnvironment quiet;
  // Never the user's own settings: the per-user folder is a fresh one.
  const tovik::testing::TemporarySettings userSettings;
  QApplication app(argc, argv);
  KeyFileStoreTest test;
  return tovik::testing::runTests(test, argc, argv);
}

#include "keyfilestore_test.moc"
