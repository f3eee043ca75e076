/*
 * Drives Qt widgets for the tests: activates windows, types and pastes, captures a painted frame
 * and answers message boxes. Activation and capture fork on the platform plugin, with one route
 * for xcb and another for the rest. AnswerNextBox has to be called before the code that opens the
 * box, since a modal box holds up its caller while timers go on firing. The TControl overloads
 * unwrap the control with QtWidget and pass it to the QWidget versions.
 */
#include "gui_support.h"

#include <QAbstractButton>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "openglpanel.h"

namespace {
bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
}  // namespace

bool ProgramPlacesWindows() { return OnX11(); }

bool Activate(QWidget* w) {
  if (OnX11()) {
    w->activateWindow();
    return QTest::qWaitForWindowActive(w, 5000);
  }
  // A Wayland client cannot activate its own window, and the headless
  // compositor of the tests has no seat that would: the window is given
  // the activation a compositor gives on a click.
  QApplication::setActiveWindow(w);
  return QTest::qWaitFor([w] { return w->isActiveWindow(); }, 5000);
}

QImage RepaintAndCapture(TOpenGLPanel* panel) {
  // Taken before painting, so that the image can be tied to exactly one new frame; if none or two
  // were presented, the result is a null image.
  const long long frames = panel->FramesPresented();
  if (OnX11()) {
    panel->Repaint();
    if (panel->FramesPresented() != frames + 1) return {};
    QWindow* surface = QtSurface(panel);
    QImage image = surface->screen()->grabWindow(surface->winId()).toImage();
    // The format can be reinterpreted in place only between formats of equal depth, and RGB32 has
    // 32 bits.
    if (image.depth() != 32) return {};
    // The window has no alpha channel; the screen's image says so.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
  }
  // The panel's own read-back of the frame it presents.
  const QImage image = ToQImage(panel->GrabFrame());
  if (panel->FramesPresented() != frames + 1) return {};
  return image;
}

bool ShowAndActivate(QWidget* w) {
  w->show();
  if (!QTest::qWaitForWindowExposed(w, 5000)) return false;
  return Activate(w);
}

namespace {
// The answerers still waiting for a box.
QObject* PendingAnswers() {
  static QPointer<QObject> holder;
  // The application owns the holder. Once it is destroyed the QPointer reads null, and the next
  // call makes a new one.
  if (!holder) holder = new QObject(QCoreApplication::instance());
  return holder;
}
}  // namespace

void ForgetPendingBoxAnswers() {
  for (QObject* timer : PendingAnswers()->children()) delete timer;
}

std::shared_ptr<BoxSeen> AnswerNextBox(int timeout_ms) {
  auto seen = std::make_shared<BoxSeen>();
  auto* timer = new QTimer(PendingAnswers());
  // Counted in ticks of 20 ms: 5000 gives 250 looks. A timeout under 20 gives 0 but still one
  // look, as the box is sought before the count is lowered.
  auto remaining = std::make_shared<int>(timeout_ms / 20);
  QObject::connect(timer, &QTimer::timeout, [timer, seen, remaining] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      if (--*remaining <= 0) timer->deleteLater();
      return;
    }
    // Everything is read before the click, because closing the box lets the code that opened it go
    // on and destroy it.
    seen->shown = true;
    seen->title = box->windowTitle();
    seen->text = box->text();
    seen->icon = box->icon();
    seen->buttons = static_cast<int>(box->buttons().size());
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
      ok->click();
    else
      box->reject();
    // deleteLater takes effect only back in the event loop; stopping at once keeps another tick
    // from answering a second box.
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

void SelectAll(QWidget* w) {
  w->setFocus();
  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
}

void Retype(QWidget* w, const QString& text) {
  SelectAll(w);
  // keyClicks sends nothing for an empty text, so the selection is removed with the Delete key.
  if (text.isEmpty())
    QTest::keyClick(w, Qt::Key_Delete);
  else
    QTest::keyClicks(w, text);
}

void Paste(QWidget* w, const QString& text) {
  // The text stays on the clipboard afterwards, in place of what was there.
  QGuiApplication::clipboard()->setText(text);
  SelectAll(w);
  QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

bool ShowAndActivate(TControl* form) { return ShowAndActivate(QtWidget(form)); }
bool Activate(TControl* form) { return Activate(QtWidget(form)); }
QPoint Centre(const TControl* c) { return Centre(QtWidget(c)); }
void SelectAll(TControl* c) { SelectAll(QtWidget(c)); }
void Retype(TControl* c, const QString& text) { Retype(QtWidget(c), text); }
void Paste(TControl* c, const QString& text) { Paste(QtWidget(c), text); }

std::vector<QWidget*> Widgets(std::initializer_list<TControl*> controls) {
  std::vector<QWidget*> out;
  for (TControl* c : controls) out.push_back(QtWidget(c));
  return out;
}
