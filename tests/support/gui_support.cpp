#include "gui_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

bool ShowAndActivate(QWidget* w) {
  w->show();
  if (!QTest::qWaitForWindowExposed(w, 5000)) return false;
  w->activateWindow();
  return QTest::qWaitForWindowActive(w, 5000);
}

std::shared_ptr<BoxSeen> AnswerNextBox(int timeout_ms) {
  auto seen = std::make_shared<BoxSeen>();
  auto* timer = new QTimer(QCoreApplication::instance());  // freed with the application if no box comes
  auto remaining = std::make_shared<int>(timeout_ms / 20);
  QObject::connect(timer, &QTimer::timeout, [timer, seen, remaining] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      if (--*remaining <= 0) timer->deleteLater();
      return;
    }
    seen->shown = true;
    seen->title = box->windowTitle();
    seen->text = box->text();
    seen->icon = box->icon();
    seen->buttons = static_cast<int>(box->buttons().size());
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
      ok->click();
    else
      box->reject();
    timer->stop();
    timer->deleteLater();
  });
  timer->start(20);
  return seen;
}

std::unique_ptr<TForm> MakeForm(int width, int height) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetClientWidth(width);
  form->SetClientHeight(height);
  return form;
}

QPoint Centre(const QWidget* w) { return QPoint(w->width() / 2, w->height() / 2); }
