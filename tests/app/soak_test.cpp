// A long session of random user input on the real window: keys, clicks,
// texts, focus moves, Enter and resizes, with the window's promises
// checked after every single event.
//
// KORVEX_SOAK_EVENTS (default 100000) and KORVEX_SOAK_SEED (default 1)
// change the length and the sequence.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <malloc.h>
#include <unistd.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <random>
#include <string>

#include "figures.h"
#include "main_window_fixture.h"
#include "sysutils.h"
#include "view_state.h"

namespace {

// Given by AddressSanitizer's runtime, where the program is built with it:
// empties its quarantine of freed blocks and hands free memory back.
extern "C" __attribute__((weak)) void __sanitizer_purge_allocator();

// The resident memory the process needs: the allocator first hands back
// what it holds free, so a big window's freed buffers do not count.  Under
// AddressSanitizer the freed blocks it keeps in quarantine (up to 256 MiB,
// filling over the run) are let go first too: they are none of the
// program's, and they moved the figure by tens of mebibytes from run to run.
long NeededResidentKiB() {
  if (__sanitizer_purge_allocator) __sanitizer_purge_allocator();
  malloc_trim(0);
  return korvex_bench::ResidentKiB();
}

long EnvOr(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v ? std::atol(v) : fallback;
}

// What an angle box's text must have left in its angle.
float AngleOf(const String& text) {
  const auto v = TextToFloat(text, DecimalSeparator());
  if (!v || !(std::fabs(*v) <= 3.4e38)) return 0.0f;
  const float f = static_cast<float>(*v);
  return (f < 0.0f || f > 360.0f) ? 0.0f : f;
}

using Soak = MainWindowTest;

TEST_F(Soak, RandomUserEventsKeepEveryPromise) {
  const long events = EnvOr("KORVEX_SOAK_EVENTS", 100000);
  const unsigned seed = static_cast<unsigned>(EnvOr("KORVEX_SOAK_SEED", 1));
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

  // Every frame: no OpenGL error, the matrix stack back at its start.
  long gl_errors = 0, stack_faults = 0, frames = 0;
  const TNotifyEvent paint = Form1->OpenGLPanel1->OnPaint;
  Form1->OpenGLPanel1->OnPaint = TNotifyEvent(std::function<void(TObject*)>([&](TObject* s) {
    paint(s);
    ++frames;
    while (glGetError() != GL_NO_ERROR) ++gl_errors;
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    if (depth != 1) ++stack_faults;
  }));
  // No box may ever come up; if one does, it is counted and answered.
  int boxes = 0;
  QTimer watchdog;
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++boxes;
      box->accept();
    }
  });
  watchdog.start(100);

  TTrackBar* bars[] = {Form1->TrackBar1, Form1->TrackBar2};
  TEdit* edits[] = {Form1->Edit1, Form1->Edit2};
  TCSpinEdit* spins[] = {Form1->CSpinEdit1, Form1->CSpinEdit2, Form1->CSpinEdit3};
  float* angles[] = {&viewState.rotX, &viewState.rotY};
  float* coordinates[] = {&viewState.xn, &viewState.yn, &viewState.zn};
  const Qt::Key barKeys[] = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                             Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
  const QString alphabet = QStringLiteral("0123456789-+.,eE x") + QStr(DecimalSeparator());
  auto randomText = [&](int maxLength) {
    QString t;
    const int n = pick(maxLength + 1);
    for (int i = 0; i < n; ++i) t += alphabet[pick(static_cast<int>(alphabet.size()))];
    return t;
  };

  // KORVEX_SOAK_SKIP lists kinds of event to leave out (e.g. "11" for no
  // resizes), to tell where a fault comes from.
  const std::string skip = std::getenv("KORVEX_SOAK_SKIP") ? std::getenv("KORVEX_SOAK_SKIP") : "";
  auto skipped = [&](int kind) {
    const std::string k = "," + std::to_string(kind) + ",";
    return ("," + skip + ",").find(k) != std::string::npos;
  };

  // Measured at the start-up size each time, since buffers follow the
  // window's size.
  auto measure = [&] {
    const QSize size = QtWidget(Form1)->size();
    QtWidget(Form1)->resize(804, 519);
    QCoreApplication::processEvents();
    const long kib = NeededResidentKiB();
    QtWidget(Form1)->resize(size);
    QCoreApplication::processEvents();
    return kib;
  };

  long rss_after_1000 = 0;
  for (long i = 0; i < events; ++i) {
    int kind = pick(13);
    while (skipped(kind)) kind = pick(13);
    std::string what;
    switch (kind) {
      case 0: {  // a key on a track bar
        TTrackBar* b = bars[pick(2)];
        QtWidget(b)->setFocus();
        QTest::keyClick(QtWidget(b), barKeys[pick(8)]);
        what = "track bar key";
        break;
      }
      case 1: {  // a click on a track bar's channel
        TTrackBar* b = bars[pick(2)];
        QTest::mouseClick(QtWidget(b), Qt::LeftButton, {},
                          QPoint(pick(QtWidget(b)->width()), QtWidget(b)->height() / 3));
        what = "track bar click";
        break;
      }
      case 2:
      case 3: {  // typing into an angle box, over a selection or not
        TEdit* e = edits[pick(2)];
        QtWidget(e)->setFocus();
        if (pick(2)) QTest::keyClick(QtWidget(e), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QtWidget(e), randomText(4));
        what = "angle text";
        break;
      }
      case 4: {  // deleting in an angle or spin box
        QWidget* w = QtWidget(pick(2) ? static_cast<TControl*>(edits[pick(2)]) : spins[pick(3)]);
        w->setFocus();
        QTest::keyClick(w, pick(2) ? Qt::Key_Backspace : Qt::Key_Delete);
        what = "delete";
        break;
      }
      case 5: {  // stepping a spin edit by key or button
        TCSpinEdit* s = spins[pick(3)];
        QtWidget(s)->setFocus();
        switch (pick(4)) {
          case 0: QTest::keyClick(QtWidget(s), Qt::Key_Up); break;
          case 1: QTest::keyClick(QtWidget(s), Qt::Key_Down); break;
          case 2: QTest::mouseClick(QtUpButton(s), Qt::LeftButton); break;
          default: QTest::mouseClick(QtDownButton(s), Qt::LeftButton); break;
        }
        what = "spin step";
        break;
      }
      case 6:
      case 7: {  // typing into a spin edit
        TCSpinEdit* s = spins[pick(3)];
        QtWidget(s)->setFocus();
        if (pick(2)) QTest::keyClick(QtWidget(s), Qt::Key_A, Qt::ControlModifier);
        if (pick(3) == 0) QTest::keyClick(QtWidget(s), Qt::Key_Home);
        QTest::keyClicks(QtWidget(s), randomText(3));
        what = "spin text";
        break;
      }
      case 8: {  // Tab or Backtab from wherever the focus is
        QWidget* f = QApplication::focusWidget() ? QApplication::focusWidget() : QtWidget(Form1);
        QTest::keyClick(f, pick(2) ? Qt::Key_Tab : Qt::Key_Backtab);
        what = "tab";
        break;
      }
      case 9: {  // Enter where the focus is
        QWidget* f = QApplication::focusWidget() ? QApplication::focusWidget() : QtWidget(Form1);
        QTest::keyClick(f, Qt::Key_Return);
        what = "enter";
        break;
      }
      case 10: {  // the grid switch
        QtWidget(Form1->CheckBox1)->setFocus();
        if (pick(2))
          QTest::keyClick(QtWidget(Form1->CheckBox1), Qt::Key_Space);
        else
          QTest::mouseClick(QtWidget(Form1->CheckBox1), Qt::LeftButton, {}, QPoint(8, 12));
        what = "grid";
        break;
      }
      case 11: {  // a resize, now and then to nothing at all
        if (pick(8) == 0) {
          const int w = pick(3) == 0 ? 0 : 1 + pick(2400);
          const int h = pick(3) == 0 ? 0 : 1 + pick(1200);
          QtWidget(Form1)->resize(w, h);
          QCoreApplication::processEvents();
        }
        what = "resize";
        break;
      }
      default: {  // a pasted text, sometimes long
        QWidget* w = QtWidget(pick(2) ? static_cast<TControl*>(edits[pick(2)]) : spins[pick(3)]);
        QString t = randomText(8);
        if (pick(50) == 0) t = QString(1000 + pick(40000), QLatin1Char('7'));
        QGuiApplication::clipboard()->setText(t);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        what = "paste";
        break;
      }
    }

    for (int k = 0; k < 2; ++k) {
      const float a = *angles[k];
      const bool ok = a >= 0.0f && a <= 360.0f && bars[k]->Position() == static_cast<int>(a) &&
                      a == AngleOf(edits[k]->Text());
      if (!ok) {
        ADD_FAILURE() << "event " << i << " (" << what << "), angle " << k << ": angle " << a
                      << ", bar " << bars[k]->Position() << ", text '"
                      << edits[k]->Text().substr(0, 40) << "'";
        return;
      }
    }
    for (int k = 0; k < 3; ++k) {
      const auto whole = TextToWhole(spins[k]->Text());
      const bool ok = whole && *whole <= 100 && *coordinates[k] == static_cast<float>(*whole);
      if (!ok) {
        ADD_FAILURE() << "event " << i << " (" << what << "), coordinate " << k << ": "
                      << *coordinates[k] << ", text '" << spins[k]->Text().substr(0, 40) << "'";
        return;
      }
    }
    if (gl_errors || stack_faults || boxes) {
      ADD_FAILURE() << "event " << i << " (" << what << "): " << gl_errors << " OpenGL errors, "
                    << stack_faults << " frames off the matrix stack's start, " << boxes
                    << " boxes";
      return;
    }
    if (i == 999) rss_after_1000 = measure();
    if ((i + 1) % 10000 == 0) {
      std::printf("soak: %ld events, resident %ld KiB\n", i + 1, measure());
      std::fflush(stdout);
    }
  }
  QtWidget(Form1)->resize(804, 519);
  QCoreApplication::processEvents();
  const long rss_end = NeededResidentKiB();
  std::printf(
      "soak: %ld events, %ld frames, resident %ld KiB after 1000 events, %ld KiB at the end\n",
      events, frames, rss_after_1000, rss_end);
  EXPECT_GT(frames, events / 4);
  if (events >= 1000) {
    EXPECT_LE(rss_end - rss_after_1000, 8 * 1024) << "resident memory grew";
  }
}

}  // namespace
