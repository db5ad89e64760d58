#include "app/calculator.h"

#include "app/configuredsize.h"
#include "defaults/userstore.h"
#include "product/product.h"
#include "qtcore/modeltext.h"
#include "ui/announcer.h"
#include "ui/fontandpictures.h"

#include <QApplication>
#include <QString>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace tovik::app {

Calculator::Calculator()
    : store_(defaults::makeUserStore()), boxes_(qText(product::title)), form_(*store_, boxes_, launcher_) {
#ifdef Q_OS_UNIX
  // A save past the user's file-size limit then fails with an error that is
  // reported, instead of the signal ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  // Set before any widget exists, so none lays out its text in another font
  // first; the message boxes then match the window too.
  QApplication::setFont(ui::windowFont());
  ui::installAnnouncerInterfaces();
  window_ = std::make_unique<ui::MainWindow>(form_.model(), form_.user());
  tolerateConfiguredSizes(*window_);
  // The load event comes before the window is first shown; the view mirrors
  // what it changes.
  form_.Form_Load();
  // From here on, what a person's actions change is told to a screen reader;
  // the window owns the announcer.
  new ui::Announcer(form_.model(), *window_);
}

Calculator::~Calculator() = default;

} // namespace tovik::app
