// The épure in the page: the point's three-plane drawing, as an SVG
// picture made from the same layout as the desktop's window draws, in a
// window of the program's own beside the main window.  Its menu copies the
// picture and saves it as PNG or SVG.
#include <memory>

#include "app_texts.h"
#include "epure.h"
#include "epure_companion.h"
#include "epure_svg.h"
#include "forms.h"
#include "menus.h"
#include "picturewindow.h"
#include "view_state.h"

namespace {

class PageEpure : public TObject {
 public:
  explicit PageEpure(TForm* main) : main_(main), window_(main) {
    window_.Peer()->SetCaption(kEpureTitle);
    window_.Peer()->SetAccessibleName("Эпюр: проекции точки A");
    window_.OnMenu = [this](double x, double y) { OpenMenu(x, y); };
    window_.OnResize = TNotifyEvent([this](TObject*) { Draw(); });
  }

  void Show() {
    window_.Peer()->ShowAndRaise();
    Draw();
  }

  // Redraws when the point has moved.
  void Follow() {
    if (viewState.xn == x_ && viewState.yn == y_ && viewState.zn == z_) return;
    Draw();
  }

 private:
  void Draw() {
    x_ = viewState.xn;
    y_ = viewState.yn;
    z_ = viewState.zn;
    const epure::Drawing drawing =
        epure::Layout(x_, y_, z_, window_.Peer()->PictureWidth(), window_.Peer()->PictureHeight());
    window_.Peer()->SetPicture(epure::Svg(drawing, "Liberation Sans"),
                               epure::Description(x_, y_, z_));
  }

  void OpenMenu(double x, double y) {
    // The menu lives until the next one: the page's menus return at once.
    menu_ = std::make_unique<TPopupMenu>(main_);
    menu_->SetAccessibleName("Меню эпюра");
    menu_->AddItem(kCopyPictureItem,
                   TNotifyEvent([this](TObject*) { window_.Peer()->CopyAsPng(); }));
    menu_->AddItem("Сохранить как PNG",
                   TNotifyEvent([this](TObject*) { window_.Peer()->SaveAsPng("epure"); }));
    menu_->AddItem("Сохранить как SVG",
                   TNotifyEvent([this](TObject*) { window_.Peer()->SaveAsSvg("epure"); }));
    menu_->Popup(main_, x, y);
  }

  TForm* main_;
  TPictureWindow window_;
  std::unique_ptr<TPopupMenu> menu_;
  float x_ = -1.0f;
  float y_ = -1.0f;
  float z_ = -1.0f;
};

PageEpure* g_epure = nullptr;

// Goes with the main window, before its controls.
class Forget : public TObject {
 public:
  ~Forget() override { g_epure = nullptr; }
};

}  // namespace

void ShowEpureWindow(TForm* main) {
  if (!g_epure) {
    auto epure = std::make_unique<PageEpure>(main);
    g_epure = epure.get();
    main->AddComponent(std::make_unique<Forget>());
    main->AddComponent(std::move(epure));
  }
  g_epure->Show();
}

void EpureFollowPoint() {
  if (g_epure) g_epure->Follow();
}
