// The view in the hand: a drag with the left button turns it, a right
// click opens its menu (its picture copied or saved).  The drag moves the
// two angle track bars, so their own handlers carry the angles into the
// view state, the text boxes and the frame.
#pragma once

#include <memory>

#include "forms.h"
#include "menus.h"
#include "openglpanel.h"
#include "stdctrls.h"

// The angle a track bar takes after a drag: its position at the press,
// plus half a degree for each layout pixel of movement since the press,
// rounded to a whole degree (halves away from zero), within 0..359.
int DraggedAngle(int at_press, double movement);

// A component of the form: it lives as long as the form.
class ViewHand : public TObject {
 public:
  // Binds the mouse handlers of the view; the form takes the hand.  A drag
  // moves turn_x (up and down) and turn_y (across).
  static ViewHand* Attach(TForm* form, TOpenGLPanel* view, TTrackBar* turn_x, TTrackBar* turn_y);

  // What the menu's épure item runs.
  TNotifyEvent OnShowEpure;
  // What its last item, the self-check's, runs.
  TNotifyEvent OnShowSelfCheck;

  // The view's menu, as a right click opens it; the caller runs it.
  std::unique_ptr<TPopupMenu> MakeMenu();
  // Opens the menu at the view's centre and runs it: what the keys for a
  // context menu (Shift+F10, the menu key) do.
  void MenuKey(TObject* sender);

  // The view's picture on the clipboard; saved as a file chosen with the
  // save dialog.
  void CopyViewPicture(TObject* sender = nullptr);
  void SaveViewPicture(TObject* sender = nullptr);

 private:
  ViewHand(TForm* form, TOpenGLPanel* view, TTrackBar* turn_x, TTrackBar* turn_y);

  void MouseDown(TObject* sender, TMouseButton button, double x, double y);
  void MouseMove(TObject* sender, TMouseButton button, double x, double y);
  void MouseUp(TObject* sender, TMouseButton button, double x, double y);
  // Opens the menu at (x, y) of the view and runs it.
  void RunMenu(double x, double y);
  // Sets both bars for the pointer at (x, y).
  void Follow(double x, double y);
  void EndDrag();

  TForm* form_;
  TOpenGLPanel* view_;
  TTrackBar* turn_x_;
  TTrackBar* turn_y_;
  bool pressed_ = false;
  bool dragging_ = false;
  double press_x_ = 0;
  double press_y_ = 0;
  int x_at_press_ = 0;
  int y_at_press_ = 0;
  std::unique_ptr<TPopupMenu> menu_;
};
