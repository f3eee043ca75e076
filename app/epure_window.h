// The épure window: the point's three-plane drawing in a top-level window
// of its own beside the main window, redrawn with every change of a
// coordinate.  F3 on the main window opens it.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include "app_texts.h"
#include "epure.h"
#include "epure_companion.h"
#include "epure_fold.h"
#include "forms.h"

class QMenu;
class QPainter;
class QPushButton;
class QSlider;
class QTimer;

// The window's title, and the name of the menu item that opens it.
QString EpureTitle();

// Paints the drawing at its fold on any painter (the screen, an image, an
// SVG file): the face, then the display list's items in order, each at its
// opacity; a label's index as a smaller run below its base line.
void PaintEpure(QPainter& painter, const epure::FoldDrawing& drawing);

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

  // Takes the point and the main view's angles from the view state; when
  // the point has moved, or the angles have changed while the planes are
  // not together, redraws at once, and tells a screen reader that the
  // description has changed unless the fold is playing.
  void Follow();

  // The fold in degrees (0 the model in space, 90 the flat épure); while
  // `playing`, no announcements.  Redraws; a stop below 90 or back at it
  // changes the description.
  void SetFold(double degrees, bool playing);
  double Fold() const { return fold_; }

  // The flat drawing at the widget's present size, of the point last taken.
  epure::Drawing Layout() const;
  // The drawing at the present fold, as it is painted.
  epure::FoldDrawing Drawing() const;
  // "Совмещение 45°. A₁ (20; 40), A₂ (20; 60), A₃ (40; 60)" below 90, and
  // without the fold at 90.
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
  void Announce();

  float x_ = 0.0f;
  float y_ = 0.0f;
  float z_ = 0.0f;
  float rot_x_ = 0.0f;
  float rot_y_ = 0.0f;
  double fold_ = 90.0;
  bool playing_ = false;
};

// The window: the drawing, and below it the slider "Совмещение плоскостей"
// (0..90 degrees) with the button that plays it.  Left and Right step it by
// 5°, Home and End go to the model in space and to the flat drawing, Space
// plays or pauses.  It opens flat.
class EpureWindow : public QWidget {
 public:
  EpureWindow();
  EpureView* View() const { return view_; }
  QSlider* Slider() const { return slider_; }
  QPushButton* PlayButton() const { return button_; }
  const epure::FoldControl& Control() const { return control_; }

 private:
  // The control's state into the drawing, the slider and the button.
  void Apply();
  void Tick();

  EpureView* view_;
  QSlider* slider_;
  QPushButton* button_;
  QTimer* timer_;
  QElapsedTimer clock_;
  epure::FoldControl control_;
};

// The window once ShowEpureWindow has made it; nullptr before, and again
// once the main window is gone.
EpureWindow* TheEpureWindow();
