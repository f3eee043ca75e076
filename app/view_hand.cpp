#include "view_hand.h"

#include <QGuiApplication>
#include <QMenu>
#include <QStyleHints>
#include <cmath>
#include <memory>

#include "dispatch.h"
#include "epure_window.h"
#include "main_window.h"
#include "picture.h"

int DraggedAngle(int at_press, double movement) {
  const long turned = std::lround(at_press + 0.5 * movement);
  return static_cast<int>(((turned % 360) + 360) % 360);
}

ViewHand::ViewHand(TForm1* form) : QObject(form), form_(form) {
  TOpenGLPanel* view = form_->OpenGLPanel1;
  view->OnMouseDown = TMouseEvent(this, &ViewHand::MouseDown);
  view->OnMouseMove = TMouseEvent(this, &ViewHand::MouseMove);
  view->OnMouseUp = TMouseEvent(this, &ViewHand::MouseUp);
}

void ViewHand::MouseDown(TObject*, TMouseButton button, double x, double y) {
  if (button == mbLeft) {
    pressed_ = true;
    dragging_ = false;
    press_ = QPointF(x, y);
    x_at_press_ = form_->TrackBar1->Position();
    y_at_press_ = form_->TrackBar2->Position();
    return;
  }
  if (button == mbRight && !pressed_) {
    std::unique_ptr<QMenu> menu(MakeMenu(form_));
    const QPoint global = form_->OpenGLPanel1->mapToGlobal(QPointF(x, y).toPoint());
    TModalScope modal;
    menu->exec(global);
  }
}

void ViewHand::MouseMove(TObject*, TMouseButton, double x, double y) {
  if (!pressed_) return;
  if (!dragging_) {
    // Less than the platform's drag distance is still a click.
    const QPointF moved = QPointF(x, y) - press_;
    if (moved.manhattanLength() < QGuiApplication::styleHints()->startDragDistance()) return;
    dragging_ = true;
    form_->OpenGLPanel1->SetCursor(Qt::ClosedHandCursor);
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
  if (dragging_) form_->OpenGLPanel1->SetCursor(Qt::ArrowCursor);
  pressed_ = false;
  dragging_ = false;
}

void ViewHand::Follow(double x, double y) {
  // Across the view turns it about Y, up and down about X; the near side
  // follows the pointer.
  form_->TrackBar1->SetPosition(DraggedAngle(x_at_press_, y - press_.y()));
  form_->TrackBar2->SetPosition(DraggedAngle(y_at_press_, x - press_.x()));
}

QMenu* ViewHand::MakeMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setAccessibleName(QStringLiteral("Меню вида"));
  const bool has_picture = form_->OpenGLPanel1->HasContext();
  QAction* copy =
      menu->addAction(QStringLiteral("Копировать изображение"), this, &ViewHand::CopyViewPicture);
  copy->setEnabled(has_picture);
  QAction* save =
      menu->addAction(QStringLiteral("Сохранить изображение…"), this, &ViewHand::SaveViewPicture);
  save->setEnabled(has_picture);
  menu->addSeparator();
  // The épure's window; the menu shows its key, F3, which the main window
  // binds itself.
  QAction* epure = menu->addAction(EpureTitle(), this, [] { ShowEpureWindow(); });
  epure->setShortcut(QKeySequence(Qt::Key_F3));
  epure->setShortcutContext(Qt::WidgetShortcut);
  epure->setShortcutVisibleInContextMenu(true);
  return menu;
}

void ViewHand::CopyViewPicture() { CopyPicture(form_->OpenGLPanel1->GrabFrame()); }

void ViewHand::SaveViewPicture() {
  const QImage frame = form_->OpenGLPanel1->GrabFrame();
  SavePicture(form_, QStringLiteral("korvex"),
              {{QStringLiteral("Изображение PNG (*.png)"), QStringLiteral("png"),
                [frame] { return PngBytes(frame); }}});
}
