// The épure's window: the point's three-plane drawing in a window of its
// own beside the main window (a picture window of the layer), redrawn with
// every change of a coordinate, and below it the slider "Совмещение
// плоскостей" (0..90 degrees) with the button that plays it.  Left and
// Right step it by 5°, Home and End go to the model in space and to the
// flat drawing, Space plays or pauses.  It opens flat.  F3 on the main
// window opens it; its menu copies the picture and saves it as PNG or SVG.
#pragma once

#include <memory>
#include <string>

#include "drawing.h"
#include "epure.h"
#include "epure_fold.h"
#include "menus.h"
#include "picturewindow.h"

class TForm;

// The display list as the layer's picture: its shapes, the same as an SVG
// document (texts in `font_family`), what a screen reader says of it and
// the textbook's names it shows, at their places.
TDrawing EpureDrawing(const epure::FoldDrawing& drawing, const std::string& description,
                      const std::string& font_family);

class EpureWindow : public TObject {
 public:
  explicit EpureWindow(TForm* main);

  TPictureWindow& Window() { return window_; }
  const epure::FoldControl& Control() const { return control_; }

  // Shows the window (the first time beside the main window), raises it
  // and gives it the focus.
  void Show();
  // Takes the point and the main view's angles from the view state; when
  // the point has moved, or the angles have changed while the planes are
  // not together, draws again at once.
  void Follow();

  // The fold in degrees (0 the model in space, 90 the flat épure).
  double Fold() const { return control_.Value(); }
  // The flat drawing at the picture's present size, of the point last
  // taken.
  epure::Drawing Layout() const;
  // The drawing at the present fold, as it is shown.
  epure::FoldDrawing Drawing() const;
  // "Совмещение 45°. A₁ (20; 40), A₂ (20; 60), A₃ (40; 60)" below 90, and
  // without the fold at 90; while the fold plays, what it was before.
  const std::string& Description() const { return description_; }
  // The picture as an SVG document, as it is saved.
  std::string Svg() const;

  // The window's menu, as a right click or the menu keys open it.
  std::unique_ptr<TPopupMenu> MakeMenu();

 private:
  // The control's state into the slider, the button, the ticks and the
  // drawing.
  void Apply();
  void Draw();
  void OpenMenu(double x, double y);

  TForm* main_;
  TPictureWindow window_;
  // The menu lives until the next one: a page's menus return at once.
  std::unique_ptr<TPopupMenu> menu_;
  epure::FoldControl control_;
  std::string description_;
  float x_ = 0.0f;
  float y_ = 0.0f;
  float z_ = 0.0f;
  float rot_x_ = 0.0f;
  float rot_y_ = 0.0f;
};

// Opens the épure window beside the main window, or, when it is open,
// raises it and gives it the focus.  It goes with the main window.
void ShowEpureWindow(TForm* main);
// Takes the point and the view's angles from the view state into the
// window, when there is one.
void EpureFollowPoint();
// The window once ShowEpureWindow has made it; nullptr before, and again
// once the main window is gone.
EpureWindow* TheEpureWindow();
