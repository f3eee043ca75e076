/*
 * Shows the point's drawing in the layer's picture window and keeps the two in step. The slider,
 * the button, the keys and the ticks change the fold control and then call Apply, which writes the
 * control's state back to the widgets and ends in Draw. A resize, Show and a followed change of
 * the point go to Draw directly. Draw alone copies the point and the angles out of viewState, so
 * the drawing, the layout and the SVG all describe what was last drawn, not what viewState holds
 * at the moment.
 */
#include "epure_companion.h"

#include <memory>
#include <string>
#include <utility>

#include "app_texts.h"
#include "epure_svg.h"
#include "forms.h"
#include "view_state.h"

namespace {

// The family the SVG writes its texts in: the window's own font.
constexpr char kFontFamily[] = "Liberation Sans";

// 0xRRGGBB as the layer's colour, 0xBBGGRR.
TColor LayerColor(std::int32_t rgb) {
  // Red and blue change places and green stays: 0x112233 gives 0x330000 | 0x2200 | 0x11 =
  // 0x332211.
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

TDrawingShape::Kind KindOf(epure::Shape shape) {
  switch (shape) {
    case epure::Shape::Polygon: return TDrawingShape::Kind::Polygon;
    case epure::Shape::Line: return TDrawingShape::Kind::Line;
    case epure::Shape::Circle: return TDrawingShape::Kind::Circle;
    case epure::Shape::Text: return TDrawingShape::Kind::Text;
  }
  // Reached only with a value outside the four enumerators. The switch has no default, so a
  // compiler can warn when a new shape is not handled.
  return TDrawingShape::Kind::Line;
}

// Does not own the window: ShowEpureWindow hands that to the main form's components.
EpureWindow* g_epure = nullptr;

// Goes with the main window, before its controls and the window itself.
class Forget : public TObject {
 public:
  ~Forget() override { g_epure = nullptr; }
};

}  // namespace

TDrawing EpureDrawing(const epure::FoldDrawing& d, const std::string& description,
                      const std::string& font_family) {
  TDrawing out;
  out.width = d.width;
  out.height = d.height;
  out.shapes.reserve(d.items.size());
  for (const epure::Item& item : d.items) {
    TDrawingShape shape;
    shape.kind = KindOf(item.shape);
    for (const epure::Pt& p : item.points) shape.points.push_back({p.x, p.y});
    shape.color = LayerColor(item.colour);
    shape.opacity = item.opacity;
    shape.width = item.width;
    shape.radius = item.radius;
    for (const epure::Run& run : item.runs) shape.runs.push_back({run.text, run.sub});
    shape.pixels = item.pixels;
    // Cast by number, unlike the shape's kind: both enums must list their alignments in the same
    // order, or texts shift without an error.
    shape.h = static_cast<TDrawingShape::HAlign>(item.h);
    shape.v = static_cast<TDrawingShape::VAlign>(item.v);
    out.shapes.push_back(std::move(shape));
  }
  // The closure keeps its own copies of the drawing and the font name, because Draw passes a
  // temporary that is gone once the call ends.
  out.svg = [d, font_family] { return epure::Svg(d, font_family); };
  out.description = description;
  for (const char* name : epure::kFlatNameItems) {
    const epure::Item* item = d.Find(name);
    // A name that is absent or fully faded is not reported, so a screen reader hears only what is
    // drawn; the check for points guards points[0].
    if (item && item->opacity > 0.0 && !item->points.empty())
      out.names.push_back(
          {epure::PlainText(item->runs), {item->points[0].x, item->points[0].y}, item->pixels});
  }
  return out;
}

EpureWindow::EpureWindow(TForm* main) : main_(main), window_(main) {
  window_.SetCaption(kEpureTitle);
  window_.SetAccessibleName("Эпюр: проекции точки A");
  window_.OnMenu = [this](double x, double y) { OpenMenu(x, y); };
  window_.OnResize = TNotifyEvent([this](TObject*) { Draw(); });
  window_.ShowSliderRow(kFoldSliderName, 0, 90, epure::FoldControl::kStep, 15);
  window_.OnSlider = [this](int value) {
    // The degrees the control already holds cause no further redraw; during play even an equal
    // value goes on to Set.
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
  // Apply after the tick also ends the ticking, since it passes on Playing() as the tick left it.
  window_.OnTick = [this](double seconds) {
    control_.Tick(seconds);
    Apply();
  };
  Apply();
}

void EpureWindow::Show() {
  window_.ShowAndRaise();
  Draw();
}

void EpureWindow::Follow() {
  // Exact comparison is right here, because the members are plain copies made by the last Draw. A
  // turn skipped at 90 is not lost: the next Draw reads the angles afresh.
  const bool moved = viewState.xn != x_ || viewState.yn != y_ || viewState.zn != z_;
  const bool turned = viewState.rotX != rot_x_ || viewState.rotY != rot_y_;
  // Flat, the drawing is the same from every angle.
  if (moved || (turned && control_.Value() < 90.0)) Draw();
}

epure::Drawing EpureWindow::Layout() const {
  return epure::Layout(x_, y_, z_, window_.PictureWidth(), window_.PictureHeight());
}

epure::FoldDrawing EpureWindow::Drawing() const {
  return epure::Fold(x_, y_, z_, rot_x_, rot_y_, control_.Value(), window_.PictureWidth(),
                     window_.PictureHeight());
}

std::string EpureWindow::Svg() const { return epure::Svg(Drawing(), kFontFamily); }

void EpureWindow::Apply() {
  // The slider and its label take whole degrees, while the drawing uses Value() as it is.
  const int degrees = control_.Degrees();
  window_.SetSliderValue(degrees, std::to_string(degrees) + "°");
  window_.SetButtonCaption(control_.ButtonText());
  window_.SetTicking(control_.Playing());
  Draw();
}

void EpureWindow::Draw() {
  // The copies come first, since both the description and Drawing() read the members. When play
  // ends, the next Apply finds Playing() false and the description is renewed.
  x_ = viewState.xn;
  y_ = viewState.yn;
  z_ = viewState.zn;
  rot_x_ = viewState.rotX;
  rot_y_ = viewState.rotY;
  // While it plays, the description stays as it was: no announcements.
  if (!control_.Playing() || description_.empty())
    description_ = epure::FoldDescription(x_, y_, z_, control_.Value());
  window_.SetPicture(EpureDrawing(Drawing(), description_, kFontFamily));
}

std::unique_ptr<TPopupMenu> EpureWindow::MakeMenu() {
  // The items' actions hold this, so a caller must drop the menu before the window goes.
  auto menu = std::make_unique<TPopupMenu>(main_);
  menu->SetAccessibleName("Меню эпюра");
  menu->AddItem(kCopyPictureItem, TNotifyEvent([this](TObject*) { window_.CopyAsPng(); }));
  // Where saving asks for a file, the dialog offers both formats.
  if (window_.SaveAsksWhere()) {
    menu->AddItem(kSavePictureItem, TNotifyEvent([this](TObject*) { window_.SaveAs("epure"); }));
  } else {
    menu->AddItem("Сохранить как PNG",
                  TNotifyEvent([this](TObject*) { window_.SavePng("epure"); }));
    menu->AddItem("Сохранить как SVG",
                  TNotifyEvent([this](TObject*) { window_.SaveSvg("epure"); }));
  }
  return menu;
}

void EpureWindow::OpenMenu(double x, double y) {
  menu_ = MakeMenu();
  menu_->Popup(&window_, x, y);
}

void ShowEpureWindow(TForm* main) {
  if (!g_epure) {
    auto epure = std::make_unique<EpureWindow>(main);
    // Taken before the move below; the raw pointer stays good, as only the ownership changes
    // hands.
    g_epure = epure.get();
    main->AddComponent(std::make_unique<Forget>());
    main->AddComponent(std::move(epure));
  }
  g_epure->Show();
}

void EpureFollowPoint() {
  if (g_epure) g_epure->Follow();
}

EpureWindow* TheEpureWindow() { return g_epure; }
