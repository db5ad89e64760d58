#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The main function of a Qt test program: QTEST_MAIN's, with a quiet output.
namespace tovik::testing {

// For as long as it lives: a private runtime folder where the environment
// gives none, and the offscreen platform's known warnings dropped. Every
// other message passes through as before.
class QuietEnvironment {
public:
  QuietEnvironment();
  ~QuietEnvironment();
  QuietEnvironment(const QuietEnvironment&) = delete;
  QuietEnvironment& operator=(const QuietEnvironment&) = delete;

private:
  std::optional<QTemporaryDir> runtime_;
};

// Runs the tests of one object as QTest::qExec does, keeping the known
// warnings out of the test log too.
int runTests(QObject& test, int argc, char* argv[]);

} // namespace tovik::testing

#define TOVIK_TEST_MAIN(TestObject)                                                                          \
  int main(int argc, char* argv[]) {                                                                         \
    const tovik::testing::QuietEnvironment quiet;                                                            \
    QApplication app(argc, argv);                                                                            \
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);                                                       \
    TestObject test;                                                                                         \
    QTEST_SET_MAIN_SOURCE_PATH                                                                               \
    return tovik::testing::runTests(test, argc, argv);                                                       \
  }
