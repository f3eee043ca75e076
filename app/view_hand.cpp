#include "view_hand.h"

#include <QGuiApplication>
#include <QMenu>
#include <QStyleHints>
#include <cmath>
#include <memory>

#include "dispatch.h"
#include "epure_window.h"
#include "picture.h"

int DraggedAngle(int at_press, double movement) {
  const long turned = std::lround(at_press + 0.5 * movement);
  return static_cast<int>(((turned % 360) + 360) % 360);
}

ViewHand::ViewHand(TForm* form, TOpenGLPanel* view, TTrackBar* turn_x, TTrackBar* turn_y)
    : QObject(form), form_(form), view_(view), turn_x_(turn_x), turn_y_(turn_y) {
  view->OnMouseDown = TMouseEvent(this, &ViewHand::MouseDown);
  view->OnMouseMove = TMouseEvent(this, &ViewHand::MouseMove);
  view->OnMouseUp = TMouseEvent(this, &ViewHand::MouseUp);
}

void ViewHand::MouseDown(TObject*, TMouseButton button, double x, double y) {
  if (button == mbLeft) {
    pressed_ = true;
    dragging_ = false;
    press_ = QPointF(x, y);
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
  std::unique_ptr<QMenu> menu(MakeMenu(form_));
  const QPoint global = view_->mapToGlobal(QPointF(x, y).toPoint());
  TModalScope modal;
  menu->exec(global);
}

void ViewHand::MouseMove(TObject*, TMouseButton, double x, double y) {
  if (!pressed_) return;
  if (!dragging_) {
    // Less than the platform's drag distance is still a click.
    const QPointF moved = QPointF(x, y) - press_;
    if (moved.manhattanLength() < QGuiApplication::styleHints()->startDragDistance()) return;
    dragging_ = true;
    view_->SetCursor(Qt::ClosedHandCursor);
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
  if (dragging_) view_->SetCursor(Qt::ArrowCursor);
  pressed_ = false;
  dragging_ = false;
}

void ViewHand::Follow(double x, double y) {
  // Across the view turns it about Y, up and down about X; the near side
  // follows the pointer.
  turn_x_->SetPosition(DraggedAngle(x_at_press_, y - press_.y()));
  turn_y_->SetPosition(DraggedAngle(y_at_press_, x - press_.x()));
}

QMenu* ViewHand::MakeMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setAccessibleName(QStringLiteral("Меню вида"));
  AddPictureItems(
      menu, [this] { CopyViewPicture(); }, [this] { SaveViewPicture(); }, view_->HasContext());
  menu->addSeparator();
  // The épure's window; the menu shows its key, which the main window
  // binds itself.
  QAction* epure =
      menu->addAction(EpureTitle(), this, [this] { DispatchEvent(OnShowEpure, view_); });
  epure->setShortcut(QKeySequence(QString::fromLatin1(kEpureKey), QKeySequence::PortableText));
  epure->setShortcutContext(Qt::WidgetShortcut);
  epure->setShortcutVisibleInContextMenu(true);
  return menu;
}

void ViewHand::CopyViewPicture() { CopyPicture(view_->GrabFrame()); }

void ViewHand::SaveViewPicture() {
  const QImage frame = view_->GrabFrame();
  SavePicture(form_, QStringLiteral("korvex"), {PngFormat(frame)});
}
