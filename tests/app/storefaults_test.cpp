// The stored defaults under real faults, through the whole program as main
// puts it together: files nobody should have to meet at start, and saves that
// cannot be written (a full disk, a file-size limit, a folder that cannot be
// made, a link to something that is not a file). Real files in a temporary
// folder; real message boxes answered through their buttons.
#include "app/calculator.h"
#include "platform/glib/keyfilestore.h"
#include "window/storedinputs.h"

#include "driving.h"
#include "qttesting.h"
#include "testmain.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <optional>

using tovik::Id;
using tovik::app::Calculator;
using namespace tovik::testing;

namespace {

const QByteArray earlier = "[Default]\nLength=90\nSize=700\n";

// The file's name, and its place under a configuration folder.
const QString baseName = QString::fromUtf8(tovik::stored::application) + QStringLiteral(".conf");
const QString fileName = QString::fromUtf8(tovik::stored::application) + u'/' + baseName;

// Bytes with NULs in them, all of them.
template <std::size_t N> QByteArray bytes(const char (&text)[N]) {
  return QByteArray(text, N - 1);
}

template <std::size_t N> QString text(const char16_t (&units)[N]) {
  return QString::fromUtf16(units, N - 1);
}

QString textOf(Calculator& calculator, Id id) {
  return control<QLineEdit>(calculator.window(), id)->text();
}

// What is at a path, told without opening anything but a regular file.
QByteArray stateOf(const QString& path) {
  const QFileInfo info(path);
  const QByteArray link = info.isSymLink() ? "link to " + QFile::encodeName(info.symLinkTarget()) + ": " : "";
  if (info.isFile()) {
    QFile file(path);
    return link + (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable file"));
  }
  return link + (info.isDir() ? "folder" : info.exists() ? "special file" : "nothing");
}

// Every name under a folder, links not followed.
QStringList namesUnder(const QString& folder) {
  QStringList names;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    names << it.next();
  }
  names.sort();
  return names;
}

// What stands where the defaults file goes when the program starts.
enum class AtTheFile { Text, Huge, Fifo, Folder, Socket, LinkToDevice, LinkToNothing };

struct HostileFile {
  AtTheFile kind;
  QByteArray content; // of a text file
  QString length;     // the length box after start; empty when any
};

// Why the defaults file cannot be written.
enum class SaveFault {
  FullDisk,
  FolderIsAFile,
  ImmutableFile,
  LinkToFifo,
  LinkToFolder,
  OverTheCap,
  WouldCrossTheCap,
  NulBytes,
  LinkToNothing
};

// A small tmpfs mounted over a folder for as long as it lives.
class SmallDisk {
public:
  explicit SmallDisk(const QString& folder) : folder_(QFile::encodeName(folder)) {
    mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, "size=64k") == 0;
    error_ = mounted_ ? QString() : QString::fromLocal8Bit(std::strerror(errno));
  }
  ~SmallDisk() {
    if (mounted_) {
      ::umount2(folder_.constData(), MNT_DETACH);
    }
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  QString error() const { return error_; }

  // Takes every byte that is left.
  void fill() const {
    QFile filler(QFile::decodeName(folder_) + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
      return;
    }
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("f", 1) == 1) {
    }
  }

private:
  QByteArray folder_;
  bool mounted_ = false;
  QString error_;
};

} // namespace

Q_DECLARE_METATYPE(HostileFile)
Q_DECLARE_METATYPE(SaveFault)

class StoreFaultsTest : public QtTest {
  Q_OBJECT

private slots:
  void hostileFileStartsSoundly_data();
  void hostileFileStartsSoundly();
  void failedSaveLosesNothing_data();
  void failedSaveLosesNothing();
  void saveOverFileSizeLimitFailsAndTheProgramRuns();
  void restoreAfterFailedSaveShowsTheDiskAndWritesNothing();

private:
  // Saves a length of 45 through the window and expects it to fail: the
  // failure box, nothing on disk changed, the program still running, and
  // Restore showing the length on disk.
  void saveFails(Calculator& calculator, const QString& path, const QString& lengthOnDisk);

  // The small disk goes before the folder it is mounted in.
  void tearDown() override { disk_.reset(); }

  std::optional<SmallDisk> disk_;
};

void StoreFaultsTest::hostileFileStartsSoundly_data() {
  QTest::addColumn<HostileFile>("row");
  const auto file = [](const QByteArray& content, const QString& length = {}) {
    return HostileFile{AtTheFile::Text, content, length};
  };
  const auto instead = [](AtTheFile what) { return HostileFile{what, {}, QStringLiteral("120")}; };
  // Plain text, with only the key file's own escapes (\t) decoded.
  QTest::newRow("crafted-typed-value") << file(
      "[Default]\nLength=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xff\\0\\0\\0\\x7f)\nSize=@Rect(1 2 3 4)\n",
      QStringLiteral("@Variant(\\0\\0\\0\t\\xff\\xff\\xff\\xff\\0\\0\\0\\x7f)"));
  QTest::newRow("deep-nesting") << file("[Default]\nLength=" + QByteArray("@Variant(").repeated(20000) +
                                        QByteArray(")").repeated(20000) + "\n");
  QTest::newRow("huge-value") << file("[Default]\nLength=" + QByteArray(900000, '9') + "\n");
  QTest::newRow("letters-out-of-range") << file(
      "[Default]\nLength=abc\nSize=1e999\nAudio=7\nAudioBit=-99999999\nVidSize=-0\n", QStringLiteral("abc"));
  QTest::newRow("odd-bytes") << file(bytes("\xEF\xBB\xBF\x00\xff\r[Default]\rLength=\x01\x80 9\r"));
  // The one check that the window shows a hand-edited value; how each hand
  // edit reads is platform_handedits_tests' table.
  QTest::newRow("hand-edited-layout")
      << file("# mine\r\n[Other]\r\nstray\r\n[Default]\r\nLength = 90 ; minutes\r\nLength=80\r\n",
              QStringLiteral("80"));
  // A long group name and many key lines, costly to parse line by line: the
  // whole 98 KB, past the cap on what is read, then as much as the cap lets
  // be read.
  const QByteArray longGroup = "[" + QByteArray(50000, 'g') + "]\n";
  QByteArray keyLines;
  for (int i = 0; i < 16000; ++i) {
    keyLines += "k" + QByteArray::number(i % 100) + "=1\n";
  }
  QTest::newRow("crafted-group-and-key-lines") << file(longGroup + keyLines, QStringLiteral("120"));
  const auto cap = qsizetype(tovik::KeyFileStore::maxFileSize);
  QTest::newRow("crafted-within-the-cap")
      << file(("[" + QByteArray(cap / 2, 'g') + "]\n" + keyLines).left(cap - 40) + "\n[Default]\nLength=90\n",
              QStringLiteral("90"));
  QTest::newRow("larger-than-read") << instead(AtTheFile::Huge);
  QTest::newRow("fifo") << instead(AtTheFile::Fifo);
  QTest::newRow("folder") << instead(AtTheFile::Folder);
  QTest::newRow("socket") << instead(AtTheFile::Socket);
  QTest::newRow("link-to-device") << instead(AtTheFile::LinkToDevice);
  QTest::newRow("link-to-nothing") << instead(AtTheFile::LinkToNothing);
}

void StoreFaultsTest::hostileFileStartsSoundly() {
  QFETCH(HostileFile, row);
  const QString path = env().settings.defaultsFile();
  const QByteArray name = QFile::encodeName(path);
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  switch (row.kind) {
  case AtTheFile::Text:
    env().settings.writeDefaultsFile(row.content);
    break;
  case AtTheFile::Huge: {
    // Sparse: two gigabytes that take no room.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Default]\nLength=90\n");
    QVERIFY(file.resize(qint64(2) << 30));
    break;
  }
  case AtTheFile::Fifo:
    QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    break;
  case AtTheFile::Folder:
    QVERIFY(QDir().mkpath(path));
    break;
  case AtTheFile::Socket: {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(size_t(name.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    break;
  }
  case AtTheFile::LinkToDevice:
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    break;
  case AtTheFile::LinkToNothing:
    QVERIFY(QFile::link(env().settings.folder() + QStringLiteral("/nowhere"), path));
    break;
  }

  QElapsedTimer timer;
  timer.start();
  Calculator calculator;
  QVERIFY(showAndWait(calculator.window()));
  // A guard against a stall only (a blocked open, an endless read, a parse of
  // gigabytes), generous for a loaded machine: the read itself takes well
  // under a millisecond, measured in bench/store_bench.
  QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));

  // A whole number in the result box, or the warning signs with a line
  // telling what is wrong.
  const QString result = textOf(calculator, Id::txtVidRate);
  const bool signs = control(calculator.window(), Id::imgWarn)->isVisible() &&
                     control(calculator.window(), Id::imgWarn2)->isVisible();
  const QString detail = control<QLabel>(calculator.window(), Id::lblDetail)->text();
  QVERIFY2(QRegularExpression(QStringLiteral("^-?[0-9]+$")).match(result).hasMatch() ||
               (signs && !detail.trimmed().isEmpty()),
           qPrintable(result + QStringLiteral(" / ") + detail));
  QVERIFY2(signs != detail.isEmpty(), qPrintable(detail));
  if (!row.length.isEmpty()) {
    QCOMPARE(textOf(calculator, Id::txtLength), row.length);
  }
}

void StoreFaultsTest::saveFails(Calculator& calculator, const QString& path, const QString& lengthOnDisk) {
  const QByteArray before = stateOf(path);
  const QStringList names = namesUnder(env().settings.folder());

  QVERIFY(showAndWait(calculator.window()));
  auto* const length = control<QLineEdit>(calculator.window(), Id::txtLength);
  typeInto(length, QStringLiteral("45"));
  QTest::keyClick(length, Qt::Key_Tab);

  QString failure;
  env().guard.expect([](QWidget& dialog) { press(dialog, QMessageBox::Yes); });
  env().guard.expect([&failure](QWidget& dialog) {
    auto* const box = qobject_cast<QMessageBox*>(&dialog);
    QVERIFY(box != nullptr && box->icon() == QMessageBox::Warning);
    failure = box->text();
    press(dialog, QMessageBox::Ok);
  });
  click(control(calculator.window(), Id::cmdDefault));
  QCOMPARE(env().guard.unanswered(), std::size_t{0});
  QVERIFY2(failure.startsWith(QStringLiteral("The defaults could not be saved to ") + path),
           qPrintable(failure));

  QCOMPARE(stateOf(path), before);
  QCOMPARE(namesUnder(env().settings.folder()), names);
  QVERIFY(calculator.window().isVisible());
  click(control(calculator.window(), Id::cmdRestore));
  QCOMPARE(length->text(), lengthOnDisk);
  QCOMPARE(stateOf(path), before);
}

void StoreFaultsTest::failedSaveLosesNothing_data() {
  QTest::addColumn<SaveFault>("fault");
  QTest::newRow("full-disk") << SaveFault::FullDisk;
  // Tests run as root, whom file permissions do not stop.
  QTest::newRow("folder-is-a-file") << SaveFault::FolderIsAFile;
  QTest::newRow("immutable-file") << SaveFault::ImmutableFile;
  QTest::newRow("link-to-fifo") << SaveFault::LinkToFifo;
  QTest::newRow("link-to-folder") << SaveFault::LinkToFolder;
  // Files the program cannot keep whole are never replaced.
  QTest::newRow("over-the-cap") << SaveFault::OverTheCap;
  QTest::newRow("would-cross-the-cap") << SaveFault::WouldCrossTheCap;
  QTest::newRow("nul-bytes") << SaveFault::NulBytes;
  QTest::newRow("link-to-nothing") << SaveFault::LinkToNothing;
}

void StoreFaultsTest::failedSaveLosesNothing() {
  QFETCH(SaveFault, fault);
  QString path = env().settings.defaultsFile();
  QString lengthOnDisk = QStringLiteral("90");
  if (fault == SaveFault::FullDisk) {
    if (geteuid() != 0) {
      TOVIKBIT_SKIP_OUTSIDE_CI(
          "mounting a small tmpfs needs root; run the tests as root (CI does) for the full-disk case");
    }
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    disk_.emplace(QFileInfo(path).path());
    if (!disk_->mounted()) {
      TOVIKBIT_SKIP_OUTSIDE_CI(
          qPrintable(QStringLiteral("no tmpfs could be mounted here: ") + disk_->error()));
    }
    env().settings.writeDefaultsFile(earlier);
    disk_->fill();
  } else if (fault == SaveFault::FolderIsAFile) {
    const QString blocker = env().settings.folder() + QStringLiteral("/afile");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    env().settings.pointAt(blocker + QStringLiteral("/sub"));
    path = blocker + QStringLiteral("/sub/") + fileName;
    lengthOnDisk = QStringLiteral("120");
  } else if (fault == SaveFault::ImmutableFile) {
    env().settings.writeDefaultsFile(earlier);
    QProcess chattr;
    chattr.start(QStringLiteral("chattr"), {QStringLiteral("+i"), path});
    if (!chattr.waitForFinished() || chattr.exitStatus() != QProcess::NormalExit || chattr.exitCode() != 0) {
      TOVIKBIT_SKIP_OUTSIDE_CI("this file system or user cannot make a file immutable (chattr +i)");
    }
  } else if (fault == SaveFault::OverTheCap || fault == SaveFault::WouldCrossTheCap) {
    // Notes below the values, up to just past the cap or just short of it.
    const auto cap = qsizetype(tovik::KeyFileStore::maxFileSize);
    QByteArray file = earlier;
    while (file.size() <= cap) {
      file += "# a note a person wrote\n";
    }
    file = file.left(fault == SaveFault::OverTheCap ? cap + 1 : cap - 8);
    env().settings.writeDefaultsFile(file);
    lengthOnDisk = fault == SaveFault::OverTheCap ? QStringLiteral("120") : QStringLiteral("90");
  } else if (fault == SaveFault::NulBytes) {
    env().settings.writeDefaultsFile(earlier + bytes("# a note\0 GKeyFile would cut\n"));
  } else if (fault == SaveFault::LinkToNothing) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(QFile::link(env().settings.folder() + QStringLiteral("/nowhere"), path));
    lengthOnDisk = QStringLiteral("120");
  } else {
    const QString target = env().settings.folder() + QStringLiteral("/target");
    if (fault == SaveFault::LinkToFifo) {
      QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    } else {
      QVERIFY(QDir().mkpath(target));
    }
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(QFile::link(target, path));
    lengthOnDisk = QStringLiteral("120");
  }
  {
    Calculator calculator;
    saveFails(calculator, path, lengthOnDisk);
  }
  // The next start shows what was saved before.
  {
    Calculator restarted;
    QCOMPARE(textOf(restarted, Id::txtLength), lengthOnDisk);
  }
  if (fault == SaveFault::ImmutableFile) {
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
  }
}

void StoreFaultsTest::saveOverFileSizeLimitFailsAndTheProgramRuns() {
  env().settings.writeDefaultsFile(earlier);
  const QByteArray before = stateOf(env().settings.defaultsFile());
  // A child under a limit smaller than the new file, with the signal such a
  // write raises as it stands by default: ending the process. The program
  // itself has to set it aside.
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 40;
    setrlimit(RLIMIT_FSIZE, &limit);
    Calculator calculator;
    saveFails(calculator, env().settings.defaultsFile(), QStringLiteral("90"));
    _exit(QTest::currentTestFailed() ? 1 : 0);
  }
  QVERIFY(child > 0);
  int status = 0;
  QCOMPARE(waitpid(child, &status, 0), child);
  QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("ended by signal %1").arg(WTERMSIG(status))));
  QCOMPARE(WEXITSTATUS(status), 0);
  QCOMPARE(stateOf(env().settings.defaultsFile()), before);
}

void StoreFaultsTest::restoreAfterFailedSaveShowsTheDiskAndWritesNothing() {
  // The save fails while the folder cannot be made; then it can, and another
  // copy of the program stores newer values there.
  const QString blocker = env().settings.folder() + QStringLiteral("/config");
  QFile file(blocker);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  env().settings.pointAt(blocker);
  const QString path = blocker + u'/' + fileName;
  Calculator calculator;
  saveFails(calculator, path, QStringLiteral("120"));
  if (QTest::currentTestFailed()) {
    return;
  }
  QVERIFY(QFile::remove(blocker));
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  QFile newer(path);
  QVERIFY(newer.open(QIODevice::WriteOnly));
  newer.write("[Default]\nLength=75\nVidSize=500\n");
  newer.close();
  const QByteArray before = stateOf(path);
  const QDateTime modified = QFileInfo(path).lastModified();

  click(control(calculator.window(), Id::cmdRestore));
  QCOMPARE(textOf(calculator, Id::txtLength), QStringLiteral("75"));
  QCOMPARE(textOf(calculator, Id::txtVideoSize), QStringLiteral("500"));
  QCOMPARE(stateOf(path), before);
  QCOMPARE(QFileInfo(path).lastModified(), modified);
  QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
           QStringList(baseName));
}

TOVIK_TEST_MAIN(StoreFaultsTest)
#include "storefaults_test.moc"
