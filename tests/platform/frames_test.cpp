// Forms hidden or destroyed right after their OpenGL panel presented a
// frame, on Wayland, where the toolkit hears of that frame on a thread of
// its own that touches the window.  Run under weston with that thread
// slowed (tools/slow_frame_thread.cpp, the ctest wayland_frames_come_back),
// where such a form took the program down in its first rounds.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include "gui_support.h"
#include "openglpanel.h"

TEST(FramesComeBack, FormsHiddenOrDestroyedRightAfterTheirPanelsLastFrame) {
  if (QGuiApplication::platformName() != QLatin1String("wayland"))
    GTEST_SKIP() << "frames come back on a thread of their own only on Wayland";
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    auto form = MakeForm(240, 160);
    auto* panel = new TOpenGLPanel(form.get());
    panel->SetAlign(alClient);
    panel->OnPaint = TNotifyEvent(std::function<void(TObject*)>([round](TObject*) {
      glClearColor(static_cast<float>(round % 2), 0.5f, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }));
    ASSERT_TRUE(ShowAndActivate(form.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->FramesPresented() > 0; }, 5000));
    const long long before = panel->FramesPresented();
    panel->Repaint();
    EXPECT_EQ(panel->FramesPresented(), before + 1);
    // A frame is in flight: the form is closed with it, or destroyed.
    if (round % 2 == 0) {
      form->Close();
      EXPECT_FALSE(QtWidget(form.get())->isVisible());
    }
  }
}
