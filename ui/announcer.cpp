#include "ui/announcer.h"

#include "qtcore/modeltext.h"
#include "ui/accessibletext.h"
#include "ui/keys.h"
#include "ui/screenplace.h"
#include "window/answer.h"
#include "window/storedinputs.h"
#include "window/useractions.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace tovik::ui {

namespace {

// Makes `widget` one transparent pixel that takes no focus and no clicks.
void makePixel(QWidget& widget) {
  widget.setAttribute(Qt::WA_TransparentForMouseEvents);
  widget.setFocusPolicy(Qt::NoFocus);
  widget.setGeometry(0, 0, 1, 1);
}

// The object a screen reader reads out when it is shown: a notification, as
// desktop notifications are, which Orca speaks wherever the focus is. It is a
// pixel, made for one answer and kept a while for the screen reader to ask
// about. Its name is what Orca speaks; its line (NoticeLine) is what Orca 43
// flashes on a braille display.
class Notice : public QWidget {
  Q_OBJECT

public:
  Notice(QWidget& parent, const QString& spoken, const QString& shown);

private:
  static constexpr int life = 10000; // ms
};

// The lines of a notice, a list to assistive technology. Orca 43 builds the
// braille flash of a notification from the labels inside it, reading into a
// list; Orca 48 speaks and flashes the notification's name followed by the
// labels it finds, and reads into no list, so the name is all it says.
class NoticeLines : public QWidget {
  Q_OBJECT

public:
  explicit NoticeLines(QWidget& notice) : QWidget(&notice) { makePixel(*this); }
};

// The text a notice shows a braille reader. Orca 43 passes over a label whose
// text the notification's name holds, and speaks each label's name after the
// notification's: so the line has no name, only a text, and that text ends
// with the full stop that Orca's speech puts after the name.
class NoticeLine : public QWidget {
  Q_OBJECT

public:
  NoticeLine(QWidget& lines, const QString& text) : QWidget(&lines), text_(text) { makePixel(*this); }

  const QString& text() const { return text_; }

private:
  QString text_;
};

Notice::Notice(QWidget& parent, const QString& spoken, const QString& shown) : QWidget(&parent) {
  makePixel(*this);
  setAccessibleName(spoken);
  new NoticeLine(*new NoticeLines(*this), shown);
  QTimer::singleShot(life, this, &QObject::deleteLater);
  show();
}

// A notice's line for assistive technology: a label with its text and no name.
class NoticeLineInterface : public QAccessibleWidget, public ShownTextInterface {
public:
  explicit NoticeLineInterface(NoticeLine* line) : QAccessibleWidget(line, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) {
      return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? QString() : QAccessibleWidget::text(kind);
  }

  QString shownText() const override { return static_cast<const NoticeLine*>(object())->text(); }
};

// The window as a screen reader walks it: its controls, never a notice, so
// that flat review and object navigation find only what the window shows. A
// notice still names the window as its parent.
class WindowInterface : public PlacedAccessibleWidget {
public:
  explicit WindowInterface(QWidget* window) : PlacedAccessibleWidget(window) {}

  int childCount() const override { return static_cast<int>(controls().size()); }

  QAccessibleInterface* child(int index) const override {
    const QList<QAccessibleInterface*> list = controls();
    return index >= 0 && index < list.size() ? list[index] : nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    return static_cast<int>(controls().indexOf(child));
  }

private:
  QList<QAccessibleInterface*> controls() const {
    QList<QAccessibleInterface*> list;
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
      QAccessibleInterface* const child = QAccessibleWidget::child(i);
      if (child != nullptr && qobject_cast<const Notice*>(child->object()) == nullptr) {
        list << child;
      }
    }
    return list;
  }
};

// The accessible interfaces of the window and its notices: a screen reader
// walking the window finds its controls, never a notice, and hears a notice
// as a notification. Null for any other object.
QAccessibleInterface* announcerInterface(const QString& className, QObject* object) {
  if (className == QLatin1String(Notice::staticMetaObject.className())) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
  }
  if (className == QLatin1String(NoticeLines::staticMetaObject.className())) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::List);
  }
  if (className == QLatin1String(NoticeLine::staticMetaObject.className())) {
    return new NoticeLineInterface(static_cast<NoticeLine*>(object));
  }
  if (className == QLatin1String(MainWindow::staticMetaObject.className())) {
    return new WindowInterface(static_cast<QWidget*>(object));
  }
  return nullptr;
}

} // namespace

void installAnnouncerInterfaces() {
  static const bool installed = [] {
    QAccessible::installFactory(announcerInterface);
    return true;
  }();
  Q_UNUSED(installed);
}

Announcer::Announcer(const Window& model, MainWindow& window)
    : QObject(&window), model_(model), window_(window),
      modelChanges_(model.subscribe([this](Id id, Property property) { changed(id, property); })),
      heard_(answer()), startProblem_(!model[Id::lblDetail].text.empty()) {
  for (const stored::Input& input : stored::inputs) {
    if (!stored::isCheck(input)) {
      window_.widget(input.control)->installEventFilter(this);
    }
  }
  window_.installEventFilter(this);
  // Restore defaults is pressed before its click loads the values: what
  // changes in between is what it brought back.
  auto* const restore = static_cast<QAbstractButton*>(window_.widget(Id::cmdRestore));
  connect(restore, &QAbstractButton::pressed, this, [this] {
    restoring_ = true;
    restoredChange_ = false;
  });
  connect(restore, &QAbstractButton::clicked, this, [this] {
    lead_ = restoredChange_ ? QCoreApplication::translate("MainWindow", "Defaults restored")
                            : QCoreApplication::translate("MainWindow", "Defaults already in place");
    restoring_ = false;
    asked_ = true;
    schedule();
  });
}

bool Announcer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_) {
    // Activating the window focuses its box; a screen reader presents both
    // before what is announced after them.
    if (event->type() == QEvent::WindowActivate && std::exchange(startProblem_, false)) {
      asked_ = true;
      schedule();
    }
  } else if (event->type() == QEvent::KeyPress) {
    const auto* const key = static_cast<QKeyEvent*>(event);
    if (classicKey(key->key(), key->modifiers()).code == keyEnter) {
      asked_ = true;
      schedule();
    }
  }
  return false;
}

void Announcer::changed(Id id, Property property) {
  if (restoring_ && stored::inputOf(id) != nullptr &&
      (property == Property::Text || property == Property::Value)) {
    restoredChange_ = true;
  }
  if (partOfAnswer(id)) {
    schedule();
  }
}

void Announcer::schedule() {
  // One action changes several controls; they are told together once it is
  // done.
  if (!pending_) {
    pending_ = true;
    QMetaObject::invokeMethod(this, &Announcer::announce, Qt::QueuedConnection);
  }
}

void Announcer::announce() {
  pending_ = false;
  QStringList said = answer();
  const bool asked = std::exchange(asked_, false);
  const bool news = said != heard_;
  heard_ = said;
  if (!asked && !news) {
    return;
  }
  if (!lead_.isEmpty()) {
    said.prepend(std::exchange(lead_, QString()));
  }
  if (said.isEmpty()) {
    return;
  }
  // Pieces joined so that a screen reader pauses between them.
  const QString spoken = said.join(QStringLiteral(". "));
  new Notice(window_, spoken, spoken + QLatin1Char('.'));
}

QStringList Announcer::answer() const {
  const Answer answer = answerOf(model_);
  QStringList pieces;
  for (const std::string& problem : answer.problems) {
    pieces << qText(problem);
  }
  if (!answer.result.empty()) {
    pieces << QStringList{qText(answer.caption), qText(answer.result), qText(answer.unit)}.join(
        QLatin1Char(' '));
  }
  if (!answer.hint.empty()) {
    pieces << qText(answer.hint);
  }
  return pieces;
}

} // namespace tovik::ui

#include "announcer.moc"
