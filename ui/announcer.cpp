#include "ui/announcer.h"

#include "platform/qt/qtext.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>
#include <QStringList>

namespace tovik::ui {

namespace {

// The object a screen reader reads out when it is shown: a notification, as
// desktop notifications are, which Orca speaks wherever the focus is. It is
// one transparent pixel that takes no focus and no clicks.
class Notice : public QWidget {
  Q_OBJECT

public:
  explicit Notice(QWidget& parent) : QWidget(&parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
  }

  // Shown anew with each text, as a screen reader reads a notification when
  // it appears.
  void tell(const QString& text) {
    hide();
    setAccessibleName(text);
    show();
  }
};

QAccessibleInterface* noticeInterface(const QString& className, QObject* object) {
  if (className == QLatin1String(Notice::staticMetaObject.className())) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
  }
  return nullptr;
}

} // namespace

Announcer::Announcer(frmMain& form, QWidget& window)
    : QObject(&window), model_(form.model()), window_(window),
      modelChanges_(form.subscribe([this](Id id, Property property) { changed(id, property); })),
      result_(resultPhrase()), detail_(detail()) {}

void Announcer::changed(Id id, Property property) {
  const bool heard = property == Property::Text &&
                     (id == Id::txtVidRate || id == Id::lblOutput || id == Id::Label8 || id == Id::lblDetail);
  // One action changes several of them; they are told together once it is
  // done.
  if (heard && !pending_) {
    pending_ = true;
    QMetaObject::invokeMethod(this, &Announcer::announce, Qt::QueuedConnection);
  }
}

void Announcer::announce() {
  pending_ = false;
  const QString result = resultPhrase();
  const QString problem = detail();
  // A result is news when it changed, and when the problem that stood beside
  // it is mended: only then is it the result of the inputs shown.
  const bool mended = problem.isEmpty() && !detail_.isEmpty();
  QStringList news;
  if ((result != result_ || mended) && !model_[Id::txtVidRate].text.empty()) {
    news << result;
  }
  if (problem != detail_ && !problem.isEmpty()) {
    news << problem;
  }
  result_ = result;
  detail_ = problem;
  if (news.isEmpty()) {
    return;
  }
  if (notice_ == nullptr) {
    QAccessible::installFactory(noticeInterface);
    notice_ = new Notice(window_);
  }
  static_cast<Notice*>(notice_)->tell(news.join(QStringLiteral(". ")));
}

QString Announcer::resultPhrase() const {
  return QStringList{qText(model_[Id::lblOutput].text), qText(model_[Id::txtVidRate].text),
                     qText(model_[Id::Label8].text)}
      .join(QLatin1Char(' '));
}

QString Announcer::detail() const {
  // The line is padded with blanks to stand clear of the warning signs.
  return qText(model_[Id::lblDetail].text).trimmed();
}

} // namespace tovik::ui

#include "announcer.moc"
