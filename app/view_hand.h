// The view in the hand: a drag with the left button turns it, a right
// click opens its menu (its picture copied or saved).  The drag moves the
// two angle track bars, so their own handlers carry the angles into the
// view state, the text boxes and the frame.
#pragma once

#include <QObject>
#include <QPointF>

#include "openglpanel.h"

class TForm1;
class QMenu;

// The angle a track bar takes after a drag: its position at the press,
// plus half a degree for each layout pixel of movement since the press,
// rounded to a whole degree (halves away from zero), within 0..359.
int DraggedAngle(int at_press, double movement);

class ViewHand : public QObject {
  Q_OBJECT

 public:
  // Binds the mouse handlers of the form's view; lives as long as the form.
  explicit ViewHand(TForm1* form);

  // The view's menu, as a right click opens it; the caller runs it.
  QMenu* MakeMenu(QWidget* parent);

  // The view's picture on the clipboard; saved as a file chosen with the
  // save dialog.
  void CopyViewPicture();
  void SaveViewPicture();

 private:
  void MouseDown(TObject* sender, TMouseButton button, double x, double y);
  void MouseMove(TObject* sender, TMouseButton button, double x, double y);
  void MouseUp(TObject* sender, TMouseButton button, double x, double y);
  // Sets both bars for the pointer at (x, y).
  void Follow(double x, double y);
  void EndDrag();

  TForm1* form_;
  bool pressed_ = false;
  bool dragging_ = false;
  QPointF press_;
  int x_at_press_ = 0;
  int y_at_press_ = 0;
};
