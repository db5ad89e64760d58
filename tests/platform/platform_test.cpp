// The Qt platform services: the settings store on real QSettings files in a
// temporary folder, the message boxes answered through their real buttons and
// the launcher caught by a URL handler instead of a browser.
#include "platform/qt/qtlauncher.h"
#include "platform/qt/qtmessageboxes.h"
#include "platform/qt/qtsettingsstore.h"

#include "qttesting.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include <sys/resource.h>

#include <csignal>
#include <memory>
#include <optional>
#include <string>

using tovik::MessageBoxes;
using tovik::QtSettingsStore;
using tovik::testing::ModalGuard;
using tovik::testing::TemporarySettings;

namespace {

const QString organisation = QStringLiteral("TovikBit");
constexpr std::string_view application = "TovikBit";
constexpr std::string_view section = "Default";

QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// Files of this process may grow to `bytes` and no further while it lives:
// writing past that fails as on a full disk.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

} // namespace

class PlatformTest : public QObject {
  Q_OBJECT

private slots:
  // Before any test points QSettings elsewhere: the store lives in the user's
  // configuration folder.
  void initTestCase();
  void init();
  void cleanup();

  void storeReadsWhatWasCommitted_data();
  void storeReadsWhatWasCommitted();
  void storeReadsDefaultsForWhatWasNeverCommitted();
  void failedCommitChangesNothing_data();
  void failedCommitChangesNothing();

  void messageBoxAnswers_data();
  void messageBoxAnswers();

  void launcherHandsTheAddressToTheDesktop_data();
  void launcherHandsTheAddressToTheDesktop();

private:
  std::unique_ptr<TemporarySettings> settings_;
  std::unique_ptr<ModalGuard> guard_;
};

void PlatformTest::initTestCase() {
  QtSettingsStore store(organisation);
  QCOMPARE(store.read(application, section, "Length", "none"), std::string("none"));
  QCOMPARE(QString::fromStdString(store.location()),
           qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/TovikBit/TovikBit.conf"));
}

void PlatformTest::init() {
  settings_ = std::make_unique<TemporarySettings>();
  guard_ = std::make_unique<ModalGuard>();
}

void PlatformTest::cleanup() {
  QCOMPARE(guard_->unanswered(), std::size_t{0});
  guard_.reset();
  settings_.reset();
}

void PlatformTest::storeReadsWhatWasCommitted_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("a number") << QStringLiteral("120");
  QTest::newRow("empty") << QString();
  QTest::newRow("blanks around") << QStringLiteral("  90 ");
  QTest::newRow("a comma") << QStringLiteral("1,5");
  QTest::newRow("quotes and an equals sign") << QStringLiteral("\"a\"=b;c");
  QTest::newRow("what QSettings reads as a type") << QStringLiteral("@Variant(abc)");
  QTest::newRow("beyond ASCII") << QStringLiteral("12 Mö €");
}

void PlatformTest::storeReadsWhatWasCommitted() {
  QFETCH(QString, text);
  const std::string utf8 = text.toStdString();
  QtSettingsStore store(organisation);
  store.write(application, section, "Length", utf8);
  QCOMPARE(store.read(application, section, "Length", "none"), std::string("none"));
  QVERIFY(store.commit());
  QCOMPARE(store.read(application, section, "Length", "none"), utf8);

  // It is on disk: a copy of the file, which no QSettings of this process has
  // cached, holds it.
  const QString copy = settings_->folder() + QStringLiteral("/copy.conf");
  QVERIFY(QFile::copy(settings_->defaultsFile(), copy));
  const QSettings file(copy, QSettings::IniFormat);
  QCOMPARE(file.value(QStringLiteral("Default/Length")).toString(), text);
}

void PlatformTest::storeReadsDefaultsForWhatWasNeverCommitted() {
  // A value a person wrote by hand with a comma reads back as that text.
  settings_->writeDefaultsFile("[Default]\nSize=1,5\n");
  QtSettingsStore store(organisation);
  QCOMPARE(store.read(application, section, "Size", "640"), std::string("1,5"));
  QCOMPARE(store.read(application, section, "Length", "120"), std::string("120"));
  store.write(application, section, "Length", "90");
  // Pending writes are dropped by a commit that stores them or not at all.
  QVERIFY(store.commit());
  QVERIFY(store.commit());
  QCOMPARE(store.read(application, section, "Length", "120"), std::string("90"));
}

void PlatformTest::failedCommitChangesNothing_data() {
  QTest::addColumn<bool>("fullDisk");
  // Tests run as root, whom file permissions do not stop.
  QTest::newRow("a folder on the way is a file") << false;
  QTest::newRow("the disk is full") << true;
}

void PlatformTest::failedCommitChangesNothing() {
  QFETCH(bool, fullDisk);
  QtSettingsStore store(organisation);
  if (fullDisk) {
    store.write(application, section, "Length", "90");
    store.write(application, section, "Size", "700");
    QVERIFY(store.commit());
  } else {
    const QString file = QDir(settings_->folder()).filePath(QStringLiteral("afile"));
    QFile blocker(file);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    settings_->pointAt(file + QStringLiteral("/sub"));
  }
  const std::string path = store.location();
  const QByteArray before = contentOf(QString::fromStdString(path));
  const std::string length = store.read(application, section, "Length", "120");
  const std::string size = store.read(application, section, "Size", "640");

  bool committed = true;
  {
    std::optional<FileSizeLimit> limit;
    if (fullDisk) {
      // Nothing at all: QSettings misses a write cut short part of the way.
      limit.emplace(0);
    }
    store.write(application, section, "Length", std::string(5000, '7'));
    store.write(application, section, "Size", "1");
    store.write(application, section, "VidSize", "2");
    committed = store.commit();
  }
  QVERIFY(!committed);
  QCOMPARE(store.read(application, section, "Length", "120"), length);
  QCOMPARE(store.read(application, section, "Size", "640"), size);
  QCOMPARE(store.read(application, section, "VidSize", "550"), std::string("550"));
  QCOMPARE(contentOf(QString::fromStdString(path)), before);
  QCOMPARE(store.location(), path);
}

void PlatformTest::messageBoxAnswers_data() {
  QTest::addColumn<int>("buttons");
  QTest::addColumn<int>("icon");
  QTest::addColumn<int>("press"); // a standard button, or 0 to close the box
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("shownIcon");
  using B = MessageBoxes::Buttons;
  using I = MessageBoxes::Icon;
  using A = MessageBoxes::Answer;
  auto row = [](const char* name, B buttons, I icon, int press, A answer, QMessageBox::Icon shown) {
    QTest::newRow(name) << static_cast<int>(buttons) << static_cast<int>(icon) << press
                        << static_cast<int>(answer) << static_cast<int>(shown);
  };
  row("question answered Yes", B::YesNo, I::Question, QMessageBox::Yes, A::Yes, QMessageBox::Question);
  row("question answered No", B::YesNo, I::Question, QMessageBox::No, A::No, QMessageBox::Question);
  row("question closed", B::YesNo, I::Question, 0, A::No, QMessageBox::Question);
  row("information", B::Ok, I::Information, QMessageBox::Ok, A::Ok, QMessageBox::Information);
  row("exclamation closed", B::Ok, I::Exclamation, 0, A::Ok, QMessageBox::Warning);
}

void PlatformTest::messageBoxAnswers() {
  QFETCH(int, buttons);
  QFETCH(int, icon);
  QFETCH(int, press);
  QFETCH(int, answer);
  QFETCH(int, shownIcon);
  QWidget window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  tovik::QtMessageBoxes boxes(&window, QStringLiteral("TovikBit"));

  const auto yesNo = static_cast<MessageBoxes::Buttons>(buttons) == MessageBoxes::Buttons::YesNo;
  guard_->expect([&](QWidget& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    QVERIFY(box != nullptr);
    QCOMPARE(box->windowTitle(), QStringLiteral("TovikBit"));
    QCOMPARE(box->text(), QStringLiteral("Save the current values as default?"));
    QCOMPARE(static_cast<int>(box->icon()), shownIcon);
    QCOMPARE(box->standardButtons(),
             yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box->parentWidget(), &window);
    QVERIFY(box->isModal());
    if (press == 0) {
      box->close();
    } else {
      tovik::testing::press(dialog, static_cast<QMessageBox::StandardButton>(press));
    }
  });
  const MessageBoxes::Answer got =
      boxes.show("Save the current values as default?", static_cast<MessageBoxes::Buttons>(buttons),
                 static_cast<MessageBoxes::Icon>(icon));
  QCOMPARE(static_cast<int>(got), answer);
}

void PlatformTest::launcherHandsTheAddressToTheDesktop_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("opened");
  QTest::newRow("the product's page") << QStringLiteral("https://tovikbit.example/index.html") << true;
  // Characters a shell would act on travel as part of the address.
  QTest::newRow("shell characters") << QStringLiteral("https://tovikbit.example/a;b&c$(d)") << true;
  QTest::newRow("no address") << QString() << false;
}

void PlatformTest::launcherHandsTheAddressToTheDesktop() {
  QFETCH(QString, address);
  QFETCH(bool, opened);
  const tovik::testing::UrlCatcher browser(QStringLiteral("https"));
  tovik::QtLauncher launcher;
  QCOMPARE(launcher.openUrl(address.toStdString()), opened);
  QCOMPARE(browser.opened, opened ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
}

int main(int argc, char* argv[]) {
  // Never the user's own settings: the per-user folder is a fresh one.
  const QTemporaryDir configHome;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
  QApplication app(argc, argv);
  PlatformTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "platform_test.moc"
