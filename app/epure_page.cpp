// The épure in the page: the point's three-plane drawing, as an SVG
// picture made from the same display list as the desktop's window draws, in
// a window of the program's own beside the main window, with the slider
// that brings its planes together, its keys and its play button driven by
// the same control as the desktop's.  Its menu copies the picture and
// saves it as PNG or SVG.
#include <memory>
#include <string>

#include "app_texts.h"
#include "epure.h"
#include "epure_companion.h"
#include "epure_fold.h"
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
    window_.Peer()->ShowSliderRow(kFoldSliderName, 0, 90);
    window_.OnSlider = [this](int value) {
      if (control_.Degrees() == value && !control_.Playing()) return;
      control_.Set(value);
      Apply();
    };
    window_.OnButton = TNotifyEvent([this](TObject*) {
      control_.Toggle();
      Apply();
    });
    window_.OnKey = [this](TPictureKey key) {
      using K = epure::FoldControl::Key;
      switch (key) {
        case TPictureKey::Left: control_.Press(K::Left); break;
        case TPictureKey::Right: control_.Press(K::Right); break;
        case TPictureKey::Home: control_.Press(K::Home); break;
        case TPictureKey::End: control_.Press(K::End); break;
        case TPictureKey::Space: control_.Press(K::Space); break;
      }
      Apply();
    };
    window_.OnTick = [this](double seconds) {
      control_.Tick(seconds);
      Apply();
    };
    Apply();
  }

  void Show() {
    window_.Peer()->ShowAndRaise();
    Draw();
  }

  // Redraws when the point has moved, or the view's angles have changed
  // while the planes are not together.
  void Follow() {
    const bool moved = viewState.xn != x_ || viewState.yn != y_ || viewState.zn != z_;
    const bool turned = viewState.rotX != rot_x_ || viewState.rotY != rot_y_;
    if (moved || (turned && control_.Value() < 90.0)) Draw();
  }

 private:
  // The control's state into the slider, the button, the page's frames and
  // the drawing.
  void Apply() {
    const int degrees = control_.Degrees();
    window_.Peer()->SetSliderValue(degrees, std::to_string(degrees) + "°");
    window_.Peer()->SetButtonCaption(control_.ButtonText());
    window_.Peer()->SetTicking(control_.Playing());
    Draw();
  }

  void Draw() {
    x_ = viewState.xn;
    y_ = viewState.yn;
    z_ = viewState.zn;
    rot_x_ = viewState.rotX;
    rot_y_ = viewState.rotY;
    const epure::FoldDrawing drawing =
        epure::Fold(x_, y_, z_, rot_x_, rot_y_, control_.Value(), window_.Peer()->PictureWidth(),
                    window_.Peer()->PictureHeight());
    // While it plays, the description stays as it was: no announcements.
    if (!control_.Playing() || description_.empty())
      description_ = epure::FoldDescription(x_, y_, z_, control_.Value());
    window_.Peer()->SetPicture(epure::Svg(drawing, "Liberation Sans"), description_);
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
  epure::FoldControl control_;
  std::string description_;
  float x_ = -1.0f;
  float y_ = -1.0f;
  float z_ = -1.0f;
  float rot_x_ = 0.0f;
  float rot_y_ = 0.0f;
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
