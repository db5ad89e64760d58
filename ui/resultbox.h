#pragma once

#include <QLineEdit>
#include <QString>

// The result: a box the person can read but neither edit nor focus, and the
// window's one subclass of a Qt widget, since it paints itself. Set at
// the window's font where it fits, else smaller down to a legible size, and
// past that painted cut with an ellipsis. The whole text is its tooltip and
// its accessible text, which stay whole.
namespace tovik::ui {

class ResultBox : public QLineEdit {
public:
  explicit ResultBox(QWidget* parent);

  void showResult(const QString& text);
  bool cut() const { return cut_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool cut_ = false;
};

} // namespace tovik::ui
