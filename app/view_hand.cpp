#include "view_hand.h"

#include <cmath>
#include <cstdlib>

#include "app_texts.h"
#include "dispatch.h"
#include "peers.h"

int DraggedAngle(int at_press, double movement) {
  const long turned = std::lround(at_press + 0.5 * movement);
  return static_cast<int>(((turned % 360) + 360) % 360);
}

ViewHand* ViewHand::Attach(TForm* form, TOpenGLPanel* view, TTrackBar* turn_x, TTrackBar* turn_y) {
  auto* hand = new ViewHand(form, view, turn_x, turn_y);
  form->AddComponent(std::unique_ptr<TObject>(hand));
  return hand;
}

ViewHand::ViewHand(TForm* form, TOpenGLPanel* view, TTrackBar* turn_x, TTrackBar* turn_y)
    : form_(form), view_(view), turn_x_(turn_x), turn_y_(turn_y) {
  view->OnMouseDown = TMouseEvent(this, &ViewHand::MouseDown);
  view->OnMouseMove = TMouseEvent(this, &ViewHand::MouseMove);
  view->OnMouseUp = TMouseEvent(this, &ViewHand::MouseUp);
}

void ViewHand::MouseDown(TObject*, TMouseButton button, double x, double y) {
  if (button == mbLeft) {
    pressed_ = true;
    dragging_ = false;
    press_x_ = x;
    press_y_ = y;
    x_at_press_ = turn_x_->Position();
    y_at_press_ = turn_y_->Position();
    return;
  }
  if (button == mbRight && !pressed_) RunMenu(x, y);
}

void ViewHand::MenuKey(TObject*) {
  if (pressed_) return;
  RunMenu(view_->Width() / 2, view_->Height() / 2);
}

void ViewHand::RunMenu(double x, double y) {
  // Kept until the next one opens: where menus cannot wait (the page's),
  // the item is picked after Popup has returned.
  menu_ = MakeMenu();
  menu_->Popup(view_, x, y);
}

void ViewHand::MouseMove(TObject*, TMouseButton, double x, double y) {
  if (!pressed_) return;
  if (!dragging_) {
    // Less than the platform's drag distance is still a click.
    const double moved = std::fabs(x - press_x_) + std::fabs(y - press_y_);
    if (moved < StartDragDistance()) return;
    dragging_ = true;
    view_->SetCursor(crClosedHand);
  }
  Follow(x, y);
}

void ViewHand::MouseUp(TObject*, TMouseButton button, double x, double y) {
  if (button != mbLeft || !pressed_) return;
  // Where the button was let go counts, whatever moves were merged away.
  if (dragging_) Follow(x, y);
  EndDrag();
}

void ViewHand::EndDrag() {
  if (dragging_) view_->SetCursor(crArrow);
  pressed_ = false;
  dragging_ = false;
}

void ViewHand::Follow(double x, double y) {
  // Across the view turns it about Y, up and down about X; the near side
  // follows the pointer.
  turn_x_->SetPosition(DraggedAngle(x_at_press_, y - press_y_));
  turn_y_->SetPosition(DraggedAngle(y_at_press_, x - press_x_));
}

std::unique_ptr<TPopupMenu> ViewHand::MakeMenu() {
  auto menu = std::make_unique<TPopupMenu>(form_);
  menu->SetAccessibleName("Меню вида");
  const bool picture = view_->HasContext();
  menu->AddItem(kCopyPictureItem, {this, &ViewHand::CopyViewPicture}, picture);
  menu->AddItem(kSavePictureItem, {this, &ViewHand::SaveViewPicture}, picture);
  menu->AddSeparator();
  // The épure's window; the menu shows its key, which the main window
  // binds itself.
  menu->AddItem(kEpureTitle, TNotifyEvent([this](TObject*) { DispatchEvent(OnShowEpure, view_); }),
                true, kEpureKey);
  menu->AddItem(kSelfCheckItem,
                TNotifyEvent([this](TObject*) { DispatchEvent(OnShowSelfCheck, view_); }), true,
                kSelfCheckKey);
  return menu;
}

void ViewHand::CopyViewPicture(TObject*) { CopyFrameToClipboard(view_->GrabFrame()); }

void ViewHand::SaveViewPicture(TObject*) { SaveFrameAsPng(form_, "korvex", view_->GrabFrame()); }
