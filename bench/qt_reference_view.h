// The view of the Qt reference programs (minimal_qt_window and
// minimal_widget_window): a native OpenGL QWindow in the format the
// program's panel asks for (8 bits each of red, green and blue, a depth
// buffer, double-buffered), drawn by the program's own scene code
// (InitView, then PaintScene at the start-up state) once it is first
// exposed.
//
// With no frames asked for it draws one frame, the one korvex shows first,
// and leaves the event loop running.  With N frames asked for it draws
// them, running the event loop once after each as frame_bench does between
// korvex's frames, then prints "resident_kib K" (the resident set after
// them) and ends the event loop with 0.  It ends the process with 1 when it
// cannot make its context current.
#pragma once

#include <QOpenGLContext>
#include <QWindow>

class QtReferenceView : public QWindow {
 public:
  // program names the program in its error message.
  QtReferenceView(QWindow* parent, long frames, const char* program);

 protected:
  void exposeEvent(QExposeEvent* e) override;

 private:
  void Frame();
  // The frames after the first, then the report.
  void RestOfFrames();

  long frames_;
  const char* program_;
  bool drawn_ = false;
  QOpenGLContext context_;
};
