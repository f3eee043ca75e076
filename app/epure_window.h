// The épure window: the point's three-plane drawing in a top-level window
// of its own beside the main window, redrawn with every change of a
// coordinate.  F3 on the main window opens it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include "app_texts.h"
#include "epure.h"
#include "epure_companion.h"
#include "forms.h"

class QMenu;
class QPainter;

// The window's title, and the name of the menu item that opens it.
QString EpureTitle();

// Paints the drawing on any painter (the screen, an image, an SVG file):
// the face, the axes and the constant line, the linking lines, the three
// projections as circles in the colours of their markers in the view, the
// labels and the caption.
void PaintEpure(QPainter& painter, const epure::Drawing& drawing);

// The colours of the projections' circles: those of A1, A2 and A3 in the
// view.
QColor EpureA1Colour();
QColor EpureA2Colour();
QColor EpureA3Colour();

// The drawing itself: a picture whose description names the three
// projections.  Its context menu copies it as an image and saves it as PNG
// or SVG.
class EpureView : public QWidget {
 public:
  explicit EpureView(QWidget* parent);

  // Takes the point from the view state; when it has moved, redraws at
  // once and tells a screen reader that the description has changed.
  void Follow();

  // The drawing at the widget's present size, of the point last taken.
  epure::Drawing Layout() const;
  // "A₁ (20; 40), A₂ (20; 60), A₃ (40; 60)".
  QString Description() const;

  // The picture as it is on the screen, in device pixels.
  QImage Picture() const;
  // The drawing as an SVG file's bytes, at the widget's size in logical
  // pixels: the same elements at the same places as on the screen.
  QByteArray SvgBytes() const;

  // The context menu, as a right click opens it; the caller runs it.
  QMenu* MakeMenu();
  // What its items do: the picture on the clipboard; saved as PNG or SVG
  // in a file chosen with the save dialog.
  void CopyEpurePicture() const;
  void SaveEpurePicture();
  // Opens the menu at a point of the screen and runs it.
  void RunMenu(const QPoint& global);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  float x_ = 0.0f;
  float y_ = 0.0f;
  float z_ = 0.0f;
};

class EpureWindow : public QWidget {
 public:
  EpureWindow();
  EpureView* View() const { return view_; }

 private:
  EpureView* view_;
};

// The window once ShowEpureWindow has made it; nullptr before, and again
// once the main window is gone.
EpureWindow* TheEpureWindow();
