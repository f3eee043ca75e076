// Helpers shared by the GUI tests: showing windows, counting handler runs,
// answering modal boxes.
#pragma once

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>
#include <QSlider>
#include <QString>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "forms.h"
#include "qt_access.h"
#include "types.h"

// Shows a top-level widget and waits until it is exposed and active.
bool ShowAndActivate(QWidget* w);
bool ShowAndActivate(TControl* form);

// Makes a shown top-level widget the active window and waits for it.
bool Activate(QWidget* w);
bool Activate(TControl* form);

// Whether the platform lets a program place its own windows on the screen
// (X11 does; a Wayland compositor places them itself).
bool ProgramPlacesWindows();

class TOpenGLPanel;

// Runs one Repaint of the panel and returns the frame it presented, in
// device pixels, opaque: on X11 read back from the panel's window on the
// screen; elsewhere (Wayland gives no client a picture of the screen) read
// from the back buffer once the paint handler has drawn it.  Null when the
// repaint presented nothing.
QImage RepaintAndCapture(TOpenGLPanel* panel);

// Counts the runs of a handler and remembers the senders.
struct EventLog {
  int count = 0;
  std::vector<TObject*> senders;
  std::function<void(TObject*)> also;
  TNotifyEvent Handler() {
    return TNotifyEvent(std::function<void(TObject*)>([this](TObject* s) {
      ++count;
      senders.push_back(s);
      if (also) also(s);
    }));
  }
};

// What a modal box showed before it was answered.
struct BoxSeen {
  bool shown = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
};

// Answers the next modal message box with OK, after recording it.  Keeps
// polling until `timeout_ms` has passed.
std::shared_ptr<BoxSeen> AnswerNextBox(int timeout_ms = 10000);

// Stops every answerer still waiting, so that none outlives its test and
// answers the box of the next.
void ForgetPendingBoxAnswers();

// A form of the given client size, deleted with the returned pointer.
std::unique_ptr<TForm> MakeForm(int width = 400, int height = 300);

// The centre of a widget in its own coordinates.
QPoint Centre(const QWidget* w);
QPoint Centre(const TControl* c);

// Focuses a text box and selects its whole text (Ctrl+A).
void SelectAll(QWidget* w);
void SelectAll(TControl* c);

// Replaces the whole text of a box the way a user does: select all, then
// type it key by key (or delete it, when the new text is empty).
void Retype(QWidget* w, const QString& text);
void Retype(TControl* c, const QString& text);

// Replaces the whole text of a box with the text pasted from the clipboard.
void Paste(QWidget* w, const QString& text);
void Paste(TControl* c, const QString& text);

// The widgets of controls, in order.
std::vector<QWidget*> Widgets(std::initializer_list<TControl*> controls);

// Qt Test's key and mouse events sent to a control's widget.
namespace QTest {
inline void keyClick(TControl* c, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     int delay = -1) {
  keyClick(QtWidget(c), key, modifiers, delay);
}
inline void keyClicks(TControl* c, const QString& text,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier, int delay = -1) {
  keyClicks(QtWidget(c), text, modifiers, delay);
}
inline void mouseClick(TControl* c, Qt::MouseButton button,
                       Qt::KeyboardModifiers modifiers = Qt::KeyboardModifiers(),
                       QPoint pos = QPoint(), int delay = -1) {
  mouseClick(QtWidget(c), button, modifiers, pos, delay);
}
inline void mousePress(TControl* c, Qt::MouseButton button,
                       Qt::KeyboardModifiers modifiers = Qt::KeyboardModifiers(),
                       QPoint pos = QPoint(), int delay = -1) {
  mousePress(QtWidget(c), button, modifiers, pos, delay);
}
inline void mouseRelease(TControl* c, Qt::MouseButton button,
                         Qt::KeyboardModifiers modifiers = Qt::KeyboardModifiers(),
                         QPoint pos = QPoint(), int delay = -1) {
  mouseRelease(QtWidget(c), button, modifiers, pos, delay);
}
inline void mouseMove(TControl* c, QPoint pos = QPoint(), int delay = -1) {
  mouseMove(QtWidget(c), pos, delay);
}
[[nodiscard]] inline bool qWaitForWindowExposed(TControl* c, int timeout = 5000) {
  return qWaitForWindowExposed(QtWidget(c), timeout);
}
[[nodiscard]] inline bool qWaitForWindowActive(TControl* c, int timeout = 5000) {
  return qWaitForWindowActive(QtWidget(c), timeout);
}
}  // namespace QTest
