// The settings store on real files in a temporary folder: a file read whole,
// why a file gives no values, what a save keeps (a hand-edited file, once
// through the splice whose byte-for-byte cases platform_handedits_tests
// holds; the owner, group and mode) and refuses (a read-only file), links,
// where the file is, a lock file beside it, the administrator's defaults,
// copies saving at once, what a save as root makes on a fresh profile, and
// temporary files of saves killed or still running.
#include "platform/glib/keyfilestore.h"

#include "platform/glib/atomicfile.h"
#include "qtcore/modeltext.h"
#include "qttesting.h"
#include "testmain.h"
#include "window/storedinputs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <fcntl.h>
#include <glib.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using tovik::KeyFileStore;
using tovik::qText;
using tovik::SettingsStore;
using tovik::testing::QtTest;

namespace {

const std::string folder(tovik::stored::application);
constexpr std::string_view section = tovik::stored::section;
// The file's name, and its place under a configuration folder.
const QString baseName = qText(folder) + QStringLiteral(".conf");
const QString fileName = qText(folder) + u'/' + baseName;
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
  const SettingsStore::Section stored = store.readSection(section);
  return stored.contains("Length") ? stored.at("Length") : "<none>";
}

// Saves a length through a store made now: "saved", or why not.
std::string saveLength(const std::string& length) {
  KeyFileStore store(folder);
  store.write(section, "Length", length);
  const SettingsStore::Outcome outcome = store.commit();
  return outcome.stored ? "saved" : outcome.reason;
}

mode_t modeOf(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Owner, group and mode of a file, as one text for comparing.
QString ownershipOf(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
    return QStringLiteral("<absent>");
  }
  return QStringLiteral("%1:%2 %3")
      .arg(info.st_uid)
      .arg(info.st_gid)
      .arg(info.st_mode & 07777, 4, 8, QChar(u'0'));
}

// Sets an environment variable for as long as it lives, or unsets it.
class ScopedVariable {
public:
  ScopedVariable(const char* name, std::optional<QByteArray> value)
      : name_(name), saved_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
    set(value);
  }
  ~ScopedVariable() { set(saved_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
  void set(const std::optional<QByteArray>& value) {
    if (value) {
      qputenv(name_, *value);
    } else {
      qunsetenv(name_);
    }
  }
  const char* name_;
  std::optional<QByteArray> saved_;
};

// Runs `work` in a child process as the user and group given, which takes
// root unless they are the test's own, and hands back what it returned;
// nothing when the child could not become them or did not end well. `first`
// runs in the child before it becomes them.
std::optional<std::string> runAs(
    uid_t user, gid_t group, const std::function<std::string()>& work,
    const std::function<bool()>& first = [] { return true; }) {
  std::array<int, 2> ends{};
  if (::pipe(ends.data()) != 0) {
    return std::nullopt;
  }
  const pid_t child = fork();
  if (child == 0) {
    ::close(ends[0]);
    const bool same = ::geteuid() == user && ::getegid() == group;
    if (!first() || (!same && (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 ||
                               ::setresuid(user, user, user) != 0))) {
      _exit(2);
    }
    const std::string text = work();
    _exit(::write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 3);
  }
  ::close(ends[1]);
  std::string text;
  std::array<char, 4096> buffer{};
  for (ssize_t got = 1; child > 0 && got > 0;) {
    got = ::read(ends[0], buffer.data(), buffer.size());
    text.append(buffer.data(), static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
  }
  ::close(ends[0]);
  int status = 0;
  const bool ended =
      child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return ended ? std::optional(text) : std::nullopt;
}

// A user and group that own nothing here, for reading as someone who is not
// root; the test's own when it does not run as root.
uid_t someone() {
  return ::geteuid() == 0 ? 4242 : ::geteuid();
}
gid_t someonesGroup() {
  return ::geteuid() == 0 ? 4242 : ::getegid();
}

} // namespace

class KeyFileStoreTest : public QtTest {
  Q_OBJECT

private slots:
  // Before any test points the settings elsewhere: the store lives in the
  // user's configuration folder.
  void initTestCase();

  void fileIsReadWholePastANulByte();
  void readProblemSaysWhy_data();
  void readProblemSaysWhy();
  void readProblemNamesTheFilePrintably();
  void readingNeverWrites();
  void saveKeepsWhatAPersonAdded();
  void saveKeepsOwnerGroupAndMode_data();
  void saveKeepsOwnerGroupAndMode();
  void saveThroughLinkWritesItsFile();
  void linkSwappedDuringSavesNeverMixesTwoFiles();
  void placeComesFromTheSystem_data();
  void placeComesFromTheSystem();
  void lockFileBesideIsNeverOpened_data();
  void lockFileBesideIsNeverOpened();
  void administratorsDefaults();
  void twoCopiesSavingLeaveOneWholeSet();
  void readOnlyFileIsLeftAsItIs_data();
  void readOnlyFileIsLeftAsItIs();
  void saveAsRootOnAFreshProfileLeavesItTheUsers_data();
  void saveAsRootOnAFreshProfileLeavesItTheUsers();
  void whatCannotTakeItsFoldersOwnerIsNotMade_data();
  void whatCannotTakeItsFoldersOwnerIsNotMade();
  void saveWithoutProcLinksNothingUnnamed();
  void killedSavesLeaveNothingBehind();
  void staleTemporaryGoesAndOneInUseStays();
  void removingStaleFilesNeverTakesARunningSaves_data();
  void removingStaleFilesNeverTakesARunningSaves();
};

void KeyFileStoreTest::initTestCase() {
  KeyFileStore store(folder);
  QVERIFY(store.readSection(section).empty());
  QCOMPARE(qText(store.location()), qEnvironmentVariable("XDG_CONFIG_HOME") + u'/' + fileName);
}

void KeyFileStoreTest::fileIsReadWholePastANulByte() {
  // The store hands every byte of the file to the reading of hand edits
  // (platform_handedits_tests holds their table), a NUL and all that follows
  // it too; the program never replaces such a file.
  env().settings.writeDefaultsFile(QByteArray("[Default]\nLength=90\nSize=1\0\nSize=7\n", 35));
  KeyFileStore store(folder);
  const SettingsStore::Section stored = store.readSection(section);
  QCOMPARE(stored, (SettingsStore::Section{{"Length", "90"}, {"Size", "7"}}));
}

void KeyFileStoreTest::readProblemSaysWhy_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("why"); // after "<file>: "; empty for no problem
  QTest::newRow("no-file") << QStringLiteral("none") << QString();
  QTest::newRow("readable-file") << QStringLiteral("file") << QString();
  QTest::newRow("no-permission") << QStringLiteral("mode-000")
                                 << QString::fromLocal8Bit(std::strerror(EACCES));
  QTest::newRow("17-kib") << QStringLiteral("17-kib") << QStringLiteral("it is larger than 16 KiB");
  QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("it is not a regular file");
  QTest::newRow("fifo") << QStringLiteral("fifo") << QStringLiteral("it is not a regular file");
  QTest::newRow("link-to-nothing") << QStringLiteral("dangling")
                                   << QStringLiteral("it is a link to a missing file");
  QTest::newRow("administrators-folder")
      << QStringLiteral("system-folder") << QStringLiteral("it is not a regular file");
}

void KeyFileStoreTest::readProblemSaysWhy() {
  // A file that is there but gives no values is named with the reason, so
  // that the person can be told why the built-in values show; the read after
  // it is put right finds the values and no problem.
  QFETCH(QString, kind);
  QFETCH(QString, why);
  const QString path = kind == QStringLiteral("system-folder")
                           ? env().settings.systemFolder() + u'/' + fileName
                           : env().settings.defaultsFile();
  const QByteArray name = QFile::encodeName(path);
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  if (kind == QStringLiteral("file") || kind == QStringLiteral("mode-000")) {
    writeFile(path, "[Default]\nLength=90\n");
  } else if (kind == QStringLiteral("17-kib")) {
    writeFile(path, "[Default]\nLength=90\n" + QByteArray(17 * 1024, '#'));
  } else if (kind == QStringLiteral("folder") || kind == QStringLiteral("system-folder")) {
    QVERIFY(QDir().mkpath(path));
  } else if (kind == QStringLiteral("fifo")) {
    QCOMPARE(::mkfifo(name.constData(), 0600), 0);
  } else if (kind == QStringLiteral("dangling")) {
    QVERIFY(QFile::link(env().settings.folder() + QStringLiteral("/nowhere"), path));
  }
  // Root reads a file of mode 000: it is read as someone else then, through
  // folders everyone may pass.
  const bool asSomeone = kind == QStringLiteral("mode-000");
  if (asSomeone) {
    QCOMPARE(::chmod(name.constData(), 0), 0);
    for (const QString& folderOnTheWay : {env().settings.folder(), QFileInfo(path).path()}) {
      QCOMPARE(::chmod(QFile::encodeName(folderOnTheWay).constData(), 0755), 0);
    }
  }
  const auto read = [] {
    KeyFileStore store(folder);
    const SettingsStore::Section stored = store.readSection(section);
    return (stored.contains("Length") ? stored.at("Length") : "<none>") + '|' + store.readProblem();
  };
  // The read of a FIFO must never wait for a writer: a hang ends the test here.
  ::alarm(30);
  const std::optional<std::string> seen = asSomeone ? runAs(someone(), someonesGroup(), read) : read();
  ::alarm(0);
  QVERIFY(seen);
  const QString expected =
      (kind == QStringLiteral("file") ? QStringLiteral("90|") : QStringLiteral("<none>|")) +
      (why.isEmpty() ? QString() : path + QStringLiteral(": ") + why);
  QCOMPARE(qText(*seen), expected);

  if (kind != QStringLiteral("none")) {
    QVERIFY(QFile::remove(path) || QDir(path).removeRecursively());
    writeFile(path, "[Default]\nLength=80\n");
    const std::optional<std::string> again = asSomeone ? runAs(someone(), someonesGroup(), read) : read();
    QVERIFY(again);
    QCOMPARE(*again, std::string("80|"));
  }
}

void KeyFileStoreTest::readProblemNamesTheFilePrintably() {
  // A configuration folder whose name holds a line feed, a terminal's escape
  // sequences (7-bit and 8-bit), a right-to-left override and a byte that is
  // not UTF-8: the problem tells them as escapes, so that nothing the name
  // holds can steer a terminal or a message's layout.
  const QByteArray odd = QFile::encodeName(env().settings.folder()) + "/odd\n\x1b[2J\xc2\x9b\xe2\x80\xae\xff";
  const ScopedVariable config("XDG_CONFIG_HOME", odd);
  // Made and removed byte for byte: Qt's names are Unicode, which the last
  // byte is not, so the test's folder could not remove them.
  const std::array<QByteArray, 3> made = {odd, odd + '/' + QFile::encodeName(qText(folder)),
                                          odd + '/' + QFile::encodeName(fileName)};
  const auto removing = qScopeGuard([&made] {
    std::for_each(made.rbegin(), made.rend(), [](const QByteArray& name) { ::rmdir(name.constData()); });
  });
  for (const QByteArray& name : made) {
    QCOMPARE(::mkdir(name.constData(), 0700), 0);
  }
  KeyFileStore store(folder);
  QVERIFY(store.readSection(section).empty());
  QCOMPARE(store.readProblem(), QFile::encodeName(env().settings.folder()).toStdString() +
                                    "/odd\\x0A\\x1B[2J\\u{9B}\\u{202E}\\xFF/" +
                                    QFile::encodeName(fileName).toStdString() + ": it is not a regular file");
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
  QCOMPARE(
      QDir(env().settings.folder() + u'/' + qText(folder)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
      QStringList(baseName));
}

void KeyFileStoreTest::saveKeepsWhatAPersonAdded() {
  // A commit goes through the hand edits' splice (platform_handedits_tests
  // holds its cases byte for byte) to the file: comments of both kinds, other
  // groups and keys, a stray line and a comment after a value are all kept
  // as they stand, with the byte-order mark, the CRLF line ends and the mode;
  // the value changes in its place.
  env().settings.writeDefaultsFile("\xEF\xBB\xBF# my settings\r\n[Other]\r\nstray\r\nx=1\r\n\r\n[Default]\r\n"
                                   "; lengths in minutes\r\nLength = 90 ; ninety\r\nMine=keep\r\nSize=1\r\n");
  const QString path = env().settings.defaultsFile();
  QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0664), 0);
  const mode_t umaskWas = ::umask(022);
  KeyFileStore store(folder);
  store.write(section, "Length", "45");
  store.write(section, "Size", " 700 ");
  store.write(section, "VidSize", "500");
  const SettingsStore::Outcome outcome = store.commit();
  ::umask(umaskWas);
  QVERIFY2(outcome.stored, outcome.reason.c_str());
  QCOMPARE(contentOf(path),
           QByteArray("\xEF\xBB\xBF# my settings\r\n[Other]\r\nstray\r\nx=1\r\n\r\n[Default]\r\n"
                      "; lengths in minutes\r\nLength=45 ; ninety\r\nMine=keep\r\nSize=\\s700\\s\r\n"
                      "VidSize=500\r\n"));
  QCOMPARE(modeOf(path), mode_t(0664));
  const SettingsStore::Section stored = store.readSection(section);
  QCOMPARE(stored.at("Size"), std::string(" 700 "));
  QCOMPARE(stored.at("Mine"), std::string("keep"));
  // Pending writes are gone after a commit, and the folder holds one file.
  QVERIFY(store.commit().stored);
  QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
           QStringList(baseName));
}

void KeyFileStoreTest::saveKeepsOwnerGroupAndMode_data() {
  QTest::addColumn<bool>("setGroupIdFolder");
  QTest::newRow("another-user") << false;
  QTest::newRow("set-group-id-folder") << true;
}

void KeyFileStoreTest::saveKeepsOwnerGroupAndMode() {
  // A save as root with the user's folders (sudo -E) leaves the user's file
  // theirs; in a set-group-ID folder the file keeps its own group rather than
  // taking the folder's.
  QFETCH(bool, setGroupIdFolder);
  if (::geteuid() != 0) {
    TOVIKBIT_SKIP_OUTSIDE_CI("giving a file to another user needs root; run the tests as root (CI does)");
  }
  const QString path = env().settings.defaultsFile();
  env().settings.writeDefaultsFile("[Default]\nLength=90\n");
  const QByteArray name = QFile::encodeName(path);
  QCOMPARE(::chown(name.constData(), 4242, 4343), 0);
  QCOMPARE(::chmod(name.constData(), setGroupIdFolder ? 0640 : 0600), 0);
  if (setGroupIdFolder) {
    const QByteArray folderName = QFile::encodeName(QFileInfo(path).path());
    QCOMPARE(::chown(folderName.constData(), 0, 4444), 0);
    QCOMPARE(::chmod(folderName.constData(), 02775), 0);
  }
  const QString expected =
      setGroupIdFolder ? QStringLiteral("4242:4343 0640") : QStringLiteral("4242:4343 0600");
  QCOMPARE(ownershipOf(path), expected);
  KeyFileStore store(folder);
  store.write(section, "Length", "45");
  const SettingsStore::Outcome outcome = store.commit();
  QVERIFY2(outcome.stored, outcome.reason.c_str());
  QCOMPARE(contentOf(path), QByteArray("[Default]\nLength=45\n"));
  QCOMPARE(ownershipOf(path), expected);
}

void KeyFileStoreTest::saveThroughLinkWritesItsFile() {
  // As dotfile managers keep it: the folder's file is a link into another.
  const QString kept = env().settings.folder() + QStringLiteral("/dotfiles/") + baseName;
  writeFile(kept, "[Default]\nLength=90\n");
  QCOMPARE(::chmod(QFile::encodeName(kept).constData(), 0600), 0);
  QVERIFY(QDir().mkpath(env().settings.folder() + u'/' + qText(folder)));
  QVERIFY(QFile::link(QStringLiteral("../dotfiles/") + baseName, env().settings.defaultsFile()));

  KeyFileStore store(folder);
  QCOMPARE(lengthIn(store), std::string("90"));
  store.write(section, "Length", "45");
  QVERIFY(store.commit().stored);
  QVERIFY(QFileInfo(env().settings.defaultsFile()).isSymLink());
  QCOMPARE(contentOf(kept), QByteArray("[Default]\nLength=45\n"));
  QCOMPARE(modeOf(kept), mode_t(0600));
}

void KeyFileStoreTest::linkSwappedDuringSavesNeverMixesTwoFiles() {
  // Another process points the link at one file, then at the other, over and
  // over, while saves go through it: each save reads and replaces one and the
  // same file (or fails), so each file keeps its own group.
  const QString one = env().settings.folder() + QStringLiteral("/one.conf");
  const QString two = env().settings.folder() + QStringLiteral("/two.conf");
  writeFile(one, "[One]\nmine=1\n\n[Default]\nLength=1\n");
  writeFile(two, "[Two]\nmine=2\n\n[Default]\nLength=2\n");
  QVERIFY(QDir().mkpath(QFileInfo(env().settings.defaultsFile()).path()));
  QVERIFY(QFile::link(one, env().settings.defaultsFile()));
  const QByteArray link = QFile::encodeName(env().settings.defaultsFile());
  const QByteArray spare = link + ".next";
  const std::array<QByteArray, 2> targets = {QFile::encodeName(one), QFile::encodeName(two)};
  const pid_t swapper = fork();
  if (swapper == 0) {
    for (std::size_t round = 0;; ++round) {
      ::unlink(spare.constData());
      if (::symlink(targets[round % 2].constData(), spare.constData()) == 0) {
        ::rename(spare.constData(), link.constData());
      }
    }
  }
  QVERIFY(swapper > 0);
  KeyFileStore store(folder);
  int saved = 0;
  for (int round = 0; round < 100; ++round) {
    store.write(section, "Length", std::to_string(100 + round));
    saved += store.commit().stored ? 1 : 0;
  }
  ::kill(swapper, SIGKILL);
  ::waitpid(swapper, nullptr, 0);
  QVERIFY(saved > 0);
  const QRegularExpression whole(
      QStringLiteral("^\\[(One|Two)\\]\\nmine=[12]\\n\\n\\[Default\\]\\nLength=[0-9]+\\n$"));
  const QByteArray first = contentOf(one);
  const QByteArray second = contentOf(two);
  QVERIFY2(first.startsWith("[One]\nmine=1\n") && whole.match(QString::fromUtf8(first)).hasMatch(), first);
  QVERIFY2(second.startsWith("[Two]\nmine=2\n") && whole.match(QString::fromUtf8(second)).hasMatch(), second);
}

void KeyFileStoreTest::placeComesFromTheSystem_data() {
  QTest::addColumn<QString>("home");   // "<unset>" for none
  QTest::addColumn<QString>("config"); // XDG_CONFIG_HOME, "<unset>" for none
  QTest::addColumn<QString>("place");  // the file's folder; "<user>" is the user database's home folder
  const QString unset = QStringLiteral("<unset>");
  const QString user = QStringLiteral("<user>/.config");
  QTest::newRow("home-relative") << QStringLiteral("rel-home") << unset << user;
  QTest::newRow("home-empty") << QString() << unset << user;
  QTest::newRow("home-unset") << unset << unset << user;
  QTest::newRow("home-absolute") << QStringLiteral("/some/home") << unset
                                 << QStringLiteral("/some/home/.config");
  QTest::newRow("config-relative") << QStringLiteral("/some/home") << QStringLiteral("rel-config")
                                   << QStringLiteral("/some/home/.config");
  QTest::newRow("config-empty") << QStringLiteral("rel-home") << QString() << user;
  QTest::newRow("config-absolute") << QStringLiteral("rel-home") << QStringLiteral("/some/config")
                                   << QStringLiteral("/some/config");
}

void KeyFileStoreTest::placeComesFromTheSystem() {
  // An empty or relative folder would put the file wherever the program was
  // started, or at the root: the user database tells the home folder then.
  QFETCH(QString, home);
  QFETCH(QString, config);
  QFETCH(QString, place);
  const auto value = [](const QString& text) {
    return text == QStringLiteral("<unset>") ? std::nullopt : std::optional(QFile::encodeName(text));
  };
  const ScopedVariable homeVariable("HOME", value(home));
  const ScopedVariable configVariable("XDG_CONFIG_HOME", value(config));
  const passwd* const user = ::getpwuid(::getuid());
  QVERIFY(user != nullptr && user->pw_dir[0] == '/');
  place.replace(QStringLiteral("<user>"), QFile::decodeName(user->pw_dir));
  QCOMPARE(qText(KeyFileStore(folder).location()), place + u'/' + fileName);
}

void KeyFileStoreTest::lockFileBesideIsNeverOpened_data() {
  QTest::addColumn<QString>("kind");
  for (const char* kind : {"fifo", "link-to-dev-zero", "folder", "link-to-nothing"}) {
    QTest::newRow(kind) << QString::fromLatin1(kind);
  }
}

void KeyFileStoreTest::lockFileBesideIsNeverOpened() {
  // A save takes no lock, since it replaces the file whole by a rename; so a
  // lock file beside it (QSettings leaves one there) plays no part in a save,
  // whatever stands under that name.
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
  store.write(section, "Length", "45");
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
  writeFile(QStringLiteral("relative/") + fileName, "[Default]\nLength=10\n");
  writeFile(second + u'/' + fileName, "[Default]\nLength=75\nSize=700\n");
  const QByteArray secondBefore = contentOf(second + u'/' + fileName);
  qputenv("XDG_CONFIG_DIRS", QFile::encodeName(QStringLiteral("relative:") + first + u':' + second));
  KeyFileStore store(folder);
  QCOMPARE(lengthIn(store), std::string("75"));
  writeFile(first + u'/' + fileName, "[Default]\nLength=80\n");
  QCOMPARE(lengthIn(store), std::string("80"));
  QVERIFY(QDir(QStringLiteral("relative")).removeRecursively());

  // A save writes the user's file, with the values saved alone.
  store.write(section, "Size", "640");
  QVERIFY(store.commit().stored);
  QCOMPARE(contentOf(env().settings.defaultsFile()), QByteArray("[Default]\nSize=640\n"));
  QCOMPARE(contentOf(second + u'/' + fileName), secondBefore);
  // From then on the user's file alone counts, with what it lacks built in.
  QCOMPARE(lengthIn(store), std::string("<none>"));
}

void KeyFileStoreTest::twoCopiesSavingLeaveOneWholeSet() {
  // Two processes save their own set over and over while this one reads: each
  // read finds one whole set, never a mix and never nothing. A start reads the
  // section once (the window's tests count the reads), so this is what a start
  // shows while other copies of the program save.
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
      first.write(section, keys[i], set('a')[i]);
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
          store.write(section, keys[i], set(c == 0 ? 'b' : 'c')[i]);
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
    const SettingsStore::Section stored = reader.readSection(section);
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

void KeyFileStoreTest::readOnlyFileIsLeftAsItIs_data() {
  QTest::addColumn<int>("mode");
  QTest::newRow("0444") << 0444;
  QTest::newRow("0400") << 0400;
  QTest::newRow("0464") << 0464;
}

void KeyFileStoreTest::readOnlyFileIsLeftAsItIs() {
  // A person who marks the file read-only means it to stay as it is: the save
  // says so and changes nothing, whether the owner saves or root (who could
  // write it) does.
  QFETCH(int, mode);
  const QString path = env().settings.defaultsFile();
  const QByteArray name = QFile::encodeName(path);
  env().settings.writeDefaultsFile("[Default]\nLength=90\n");
  // The owner may write the folder, so only the file's own mode stands in the way.
  for (const QString& owned : {env().settings.folder(), QFileInfo(path).path(), path}) {
    QCOMPARE(::chown(QFile::encodeName(owned).constData(), someone(), someonesGroup()), 0);
  }
  QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
  const QString ownership = ownershipOf(path);
  const auto save = [] { return saveLength("45"); };
  for (const bool asTheOwner : {false, true}) {
    const std::optional<std::string> said = asTheOwner ? runAs(someone(), someonesGroup(), save) : save();
    QVERIFY(said);
    QCOMPARE(qText(*said), QStringLiteral("it is read-only"));
    QCOMPARE(contentOf(path), QByteArray("[Default]\nLength=90\n"));
    QCOMPARE(ownershipOf(path), ownership);
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList(baseName));
  }
}

void KeyFileStoreTest::saveAsRootOnAFreshProfileLeavesItTheUsers_data() {
  QTest::addColumn<int>("made"); // folders there before the save: 0 none, 1 .config, 2 .config/TovikBit
  QTest::newRow("no-configuration-folder") << 0;
  QTest::newRow("no-folder-of-its-own") << 1;
  QTest::newRow("no-file") << 2;
}

void KeyFileStoreTest::saveAsRootOnAFreshProfileLeavesItTheUsers() {
  // sudo -E with a user's fresh profile: what the save makes (folders and the
  // file) takes the owner and group of the folder it is made in, so the user
  // reads what root saved, and saves and reads after it.
  QFETCH(int, made);
  if (::geteuid() != 0) {
    TOVIKBIT_SKIP_OUTSIDE_CI(
        "saving as root into another user's home needs root; run the tests as root (CI does)");
  }
  const QString home = env().settings.folder() + QStringLiteral("/home");
  const QStringList folders = {home, home + QStringLiteral("/.config"),
                               home + QStringLiteral("/.config/") + qText(folder)};
  QCOMPARE(::chmod(QFile::encodeName(env().settings.folder()).constData(), 0755), 0);
  for (int i = 0; i <= made; ++i) {
    const QByteArray name = QFile::encodeName(folders[i]);
    QCOMPARE(::mkdir(name.constData(), 0700), 0);
    QCOMPARE(::chown(name.constData(), 4242, 4343), 0);
  }
  const ScopedVariable homeVariable("HOME", QFile::encodeName(home));
  const ScopedVariable config("XDG_CONFIG_HOME", QFile::encodeName(folders[1]));
  const QString path = folders[2] + u'/' + baseName;

  const mode_t umaskWas = ::umask(022);
  KeyFileStore asRoot(folder);
  asRoot.write(section, "Length", "45");
  const SettingsStore::Outcome outcome = asRoot.commit();
  ::umask(umaskWas);
  QVERIFY2(outcome.stored, outcome.reason.c_str());
  QCOMPARE(ownershipOf(folders[1]), QStringLiteral("4242:4343 0700"));
  QCOMPARE(ownershipOf(folders[2]), QStringLiteral("4242:4343 0700"));
  QCOMPARE(ownershipOf(path), QStringLiteral("4242:4343 0644"));

  const std::optional<std::string> asUser = runAs(4242, 4343, [] {
    KeyFileStore store(folder);
    const std::string first = lengthIn(store);
    const std::string saved = saveLength("50");
    return first + " " + saved + " " + lengthIn(store);
  });
  QVERIFY(asUser);
  QCOMPARE(qText(*asUser), QStringLiteral("45 saved 50"));
  QCOMPARE(ownershipOf(path), QStringLiteral("4242:4343 0644"));
}

void KeyFileStoreTest::whatCannotTakeItsFoldersOwnerIsNotMade_data() {
  QTest::addColumn<bool>("folderThere");
  QTest::newRow("folder") << false;
  QTest::newRow("file") << true;
}

void KeyFileStoreTest::whatCannotTakeItsFoldersOwnerIsNotMade() {
  // A user who may write into another user's folder cannot give what the save
  // would make there to that user: the save fails and makes nothing.
  QFETCH(bool, folderThere);
  if (::geteuid() != 0) {
    TOVIKBIT_SKIP_OUTSIDE_CI("a folder of another user needs root to make; run the tests as root (CI does)");
  }
  const QString shared = env().settings.folder() + QStringLiteral("/shared");
  const QString own = shared + u'/' + qText(folder);
  QCOMPARE(::chmod(QFile::encodeName(env().settings.folder()).constData(), 0755), 0);
  for (const QString& made : folderThere ? QStringList{shared, own} : QStringList{shared}) {
    const QByteArray name = QFile::encodeName(made);
    QCOMPARE(::mkdir(name.constData(), 0777), 0);
    QCOMPARE(::chmod(name.constData(), 0777), 0);
    QCOMPARE(::chown(name.constData(), 4242, 4242), 0);
  }
  const QStringList before = QDir(shared).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
  const ScopedVariable config("XDG_CONFIG_HOME", QFile::encodeName(shared));
  const std::optional<std::string> said = runAs(4343, 4343, [] { return saveLength("45"); });
  QVERIFY(said);
  QVERIFY2(said->find("cannot be given the owner and group of") != std::string::npos, said->c_str());
  QCOMPARE(QDir(shared).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), before);
  if (folderThere) {
    QCOMPARE(QDir(own).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
  }
}

void KeyFileStoreTest::saveWithoutProcLinksNothingUnnamed() {
  // Without /proc (a bare chroot or container), a user who is not root links
  // an unnamed file by its descriptor alone only on Linux 6.10 and later;
  // before, the save names its temporary file from the start instead. Either
  // way it saves, and leaves nothing beside the file.
  if (::geteuid() != 0) {
    TOVIKBIT_SKIP_OUTSIDE_CI("hiding /proc needs root; run the tests as root (CI does)");
  }
  env().settings.writeDefaultsFile("[Default]\nLength=90\n");
  const QString path = env().settings.defaultsFile();
  for (const QString& owned : {env().settings.folder(), QFileInfo(path).path(), path}) {
    QCOMPARE(::chown(QFile::encodeName(owned).constData(), 4242, 4242), 0);
  }
  // In a mount namespace of the child's own, with /proc's mount private, so
  // that nothing else sees it; "/" may be no mount point (a chroot).
  const auto hideProc = [] {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/proc", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", "/proc", "tmpfs", 0, nullptr) == 0;
  };
  const std::optional<std::string> said = runAs(
      4242, 4242,
      [] { return (::access("/proc/self/fd", F_OK) != 0 ? "hidden, " : "shown, ") + saveLength("45"); },
      hideProc);
  QVERIFY(said);
  QCOMPARE(qText(*said), QStringLiteral("hidden, saved"));
  QCOMPARE(contentOf(path), QByteArray("[Default]\nLength=45\n"));
  QCOMPARE(ownershipOf(path).section(u' ', 0, 0), QStringLiteral("4242:4242"));
  QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
           QStringList(baseName));
}

void KeyFileStoreTest::killedSavesLeaveNothingBehind() {
  // Saves killed at random moments, as a logout ends the program: the file is
  // always one whole saved set, and after the next save the folder holds the
  // file alone.
  env().settings.writeDefaultsFile("[Default]\nLength=1\nSize=1\n");
  const QString path = env().settings.defaultsFile();
  for (int round = 0; round < 100; ++round) {
    const pid_t saver = fork();
    if (saver == 0) {
      KeyFileStore store(folder);
      for (int i = 0;; ++i) {
        const std::string text = std::to_string(round * 1000 + i % 1000);
        store.write(section, "Length", text);
        store.write(section, "Size", text);
        store.commit();
      }
    }
    QVERIFY(saver > 0);
    ::usleep(static_cast<useconds_t>(g_random_int_range(0, 3000)));
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    KeyFileStore reader(folder);
    const SettingsStore::Section stored = reader.readSection(section);
    QVERIFY(stored.contains("Length"));
    QCOMPARE(stored.at("Size"), stored.at("Length"));
  }
  KeyFileStore store(folder);
  store.write(section, "Length", "45");
  QVERIFY(store.commit().stored);
  QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
           QStringList(baseName));
}

void KeyFileStoreTest::staleTemporaryGoesAndOneInUseStays() {
  // One temporary file as a save killed just before its rename leaves it, one
  // that a running save holds: the next save removes the first and leaves the
  // second, and the save after the other has ended removes that too. Neither
  // name is one a person gives a copy, which no save touches.
  env().settings.writeDefaultsFile("[Default]\nLength=90\n");
  const QString place = QFileInfo(env().settings.defaultsFile()).path() + u'/';
  const QString prefix = qText(tovik::atomicfile::temporaryPrefix(baseName.toStdString()));
  const QString stale = prefix + QStringLiteral("0123456789abcdef");
  const QString inUse = prefix + QStringLiteral("fedcba9876543210");
  const QString copy = baseName + QStringLiteral(".1");
  writeFile(place + stale, "[Default]\nLength=");
  writeFile(place + copy, "[Default]\nLength=80\n");
  std::array<int, 2> ready{};
  QCOMPARE(::pipe(ready.data()), 0);
  const QByteArray inUseName = QFile::encodeName(place + inUse);
  const pid_t running = fork();
  if (running == 0) {
    const int fd = ::open(inUseName.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    const bool held = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
    if (::write(ready[1], held ? "y" : "n", 1) != 1 || !held) {
      _exit(1);
    }
    ::pause();
    _exit(0);
  }
  QVERIFY(running > 0);
  char answer = 0;
  QCOMPARE(::read(ready[0], &answer, 1), ssize_t{1});
  ::close(ready[0]);
  ::close(ready[1]);
  const auto names = [&place] {
    QStringList found = QDir(place).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    found.sort();
    return found;
  };
  KeyFileStore store(folder);
  store.write(section, "Length", "45");
  const bool saved = store.commit().stored;
  const QStringList whileRunning = names();
  ::kill(running, SIGKILL);
  ::waitpid(running, nullptr, 0);
  QCOMPARE(answer, 'y');
  QVERIFY(saved);
  QCOMPARE(whileRunning, (QStringList{inUse, baseName, copy}));
  store.write(section, "Length", "50");
  QVERIFY(store.commit().stored);
  QCOMPARE(names(), (QStringList{baseName, copy}));
  QCOMPARE(lengthIn(store), std::string("50"));
}

void KeyFileStoreTest::removingStaleFilesNeverTakesARunningSaves_data() {
  QTest::addColumn<bool>("named");
  QTest::newRow("unnamed-until-written") << false;
  QTest::newRow("named-from-the-start") << true;
}

void KeyFileStoreTest::removingStaleFilesNeverTakesARunningSaves() {
  // Two savers replace the file over and over while this process removes
  // stale temporary files as fast as it can: every save succeeds, so none of
  // their temporary files was ever taken for stale. Named from the start is
  // how a file system without unnamed files saves: then the name is there
  // all through the writing.
  QFETCH(bool, named);
  env().settings.writeDefaultsFile("[Default]\nLength=1\n");
  const QString file = env().settings.defaultsFile();
  const QByteArray place = QFile::encodeName(QFileInfo(file).path());
  const std::string name = baseName.toStdString();
  const int folderFd = ::open(place.constData(), O_RDONLY | O_DIRECTORY);
  QVERIFY(folderFd >= 0);
  std::array<pid_t, 2> savers{};
  for (pid_t& saver : savers) {
    saver = fork();
    if (saver == 0) {
      const tovik::atomicfile::Owner owner{::geteuid(), ::getegid(), 0644};
      const auto birth = named ? tovik::atomicfile::Birth::Named : tovik::atomicfile::Birth::Unnamed;
      bool ok = true;
      for (int round = 0; round < 200; ++round) {
        const std::string text = "[Default]\nLength=" + std::to_string(round) + "\n";
        ok = tovik::atomicfile::replace(folderFd, name, text, owner, birth).stored && ok;
      }
      _exit(ok ? 0 : 1);
    }
    QVERIFY(saver > 0);
  }
  std::array<int, 2> statuses{-1, -1};
  while (statuses[0] == -1 || statuses[1] == -1) {
    tovik::atomicfile::removeStale(folderFd, name);
    for (std::size_t i = 0; i < savers.size(); ++i) {
      int status = 0;
      if (statuses[i] == -1 && ::waitpid(savers[i], &status, WNOHANG) == savers[i]) {
        statuses[i] = status;
      }
    }
  }
  ::close(folderFd);
  for (const int status : statuses) {
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  QCOMPARE(QDir(QFile::decodeName(place)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
           QStringList(baseName));
  QVERIFY(contentOf(file).startsWith("[Default]\nLength="));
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
