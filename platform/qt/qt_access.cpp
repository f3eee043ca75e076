// What the desktop's side of the layer offers the code that runs on the
// desktop only and the tests (qt_access.h).
#include "qt_access.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyle>
#include <algorithm>
#include <atomic>

#include "qt_glpanel.h"
#include "qt_peers.h"
#include "qt_picturewindow.h"

// ---- Fonts and colours ----------------------------------------------------

QString ResolveFamily(const QString& name) {
  static QString cached_for;
  static QString cached;
  if (!cached.isEmpty() && cached_for == name) return cached;
  const QStringList cyrillic = QFontDatabase::families(QFontDatabase::Cyrillic);
  QString result;
  if (cyrillic.contains(name)) {
    result = name;
  } else {
    // The layout's bitmap face is not on this system: take a sans face
    // that has Cyrillic, so the Russian texts render.
    for (const char* f :
         {"Liberation Sans", "Arimo", "DejaVu Sans", "Noto Sans", "FreeSans", "Cantarell"}) {
      if (cyrillic.contains(QString::fromLatin1(f))) {
        result = QString::fromLatin1(f);
        break;
      }
    }
    if (result.isEmpty() && !cyrillic.isEmpty()) result = cyrillic.first();
    if (result.isEmpty()) result = QStringLiteral("Sans Serif");
  }
  cached_for = name;
  cached = result;
  return result;
}

QFont ToQFont(const TFont& f) {
  QFont font(ResolveFamily(QStr(f.Name)));
  // A negative height is the em height in pixels; a positive one includes
  // the internal leading, which we take as a fifth of it.
  const int px = f.Height < 0 ? -f.Height : std::max(1, f.Height * 4 / 5);
  font.setPixelSize(std::max(1, px));
  font.setBold((f.Style & fsBold) != 0);
  font.setItalic((f.Style & fsItalic) != 0);
  font.setUnderline((f.Style & fsUnderline) != 0);
  font.setStrikeOut((f.Style & fsStrikeOut) != 0);
  return font;
}

QPalette LightPalette() { return QApplication::style()->standardPalette(); }

QColor ToQColor(TColor c) {
  if (c < 0) {
    const QPalette pal = LightPalette();
    switch (c) {
      case clBtnFace: return pal.color(QPalette::Window);
      case clWindow: return pal.color(QPalette::Base);
      case clWindowText:
      default: return pal.color(QPalette::WindowText);
    }
  }
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// ---- From a control to its widget -----------------------------------------

QWidget* QtWidget(const TControl* control) {
  return control ? dynamic_cast<QWidget*>(control->Peer()) : nullptr;
}

QLineEdit* QtEdit(const TEdit* edit) { return qobject_cast<QLineEdit*>(QtWidget(edit)); }
QSlider* QtSlider(const TTrackBar* bar) { return qobject_cast<QSlider*>(QtWidget(bar)); }
QCheckBox* QtCheckBox(const TCheckBox* box) { return qobject_cast<QCheckBox*>(QtWidget(box)); }
QPushButton* QtButton(const TBitBtn* button) {
  return qobject_cast<QPushButton*>(QtWidget(button));
}
QPlainTextEdit* QtMemo(const TMemo* memo) { return qobject_cast<QPlainTextEdit*>(QtWidget(memo)); }
QLabel* QtLabel(const TLabel* label) { return qobject_cast<QLabel*>(QtWidget(label)); }

// A spin edit's peer is always the Qt one.
QToolButton* QtUpButton(const TCSpinEdit* spin) { return PeerOf<QtSpinEditPeer>(spin)->UpButton(); }
QToolButton* QtDownButton(const TCSpinEdit* spin) {
  return PeerOf<QtSpinEditPeer>(spin)->DownButton();
}

QImage ToQImage(const TRgbaFrame& frame) {
  if (frame.IsNull()) return QImage();
  QImage image(frame.Width, frame.Height, QImage::Format_RGB32);
  const std::uint8_t* p = frame.Pixels.data();
  for (int y = 0; y < frame.Height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < frame.Width; ++x, p += 4) line[x] = qRgb(p[0], p[1], p[2]);
  }
  return image;
}

TRgbaFrame ToRgbaFrame(const QImage& image) {
  TRgbaFrame frame;
  if (image.isNull()) return frame;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  frame.Width = rgb.width();
  frame.Height = rgb.height();
  frame.Pixels.resize(static_cast<std::size_t>(frame.Width) * frame.Height * 4);
  std::uint8_t* p = frame.Pixels.data();
  for (int y = 0; y < frame.Height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < frame.Width; ++x, p += 4) {
      p[0] = static_cast<std::uint8_t>(qRed(line[x]));
      p[1] = static_cast<std::uint8_t>(qGreen(line[x]));
      p[2] = static_cast<std::uint8_t>(qBlue(line[x]));
      p[3] = 255;
    }
  }
  return frame;
}

// ---- The view's surface and context -------------------------------------

QWindow* QtSurface(const TOpenGLPanel* panel) { return PeerOf<QtGLPanelPeer>(panel)->Surface(); }
QOpenGLContext* QtContext(const TOpenGLPanel* panel) {
  return PeerOf<QtGLPanelPeer>(panel)->Context();
}

QSurfaceFormat PanelSurfaceFormat() {
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setRedBufferSize(8);
  f.setGreenBufferSize(8);
  f.setBlueBufferSize(8);
  // RGBA drawing needs no alpha in the window itself: with one, a
  // compositing desktop would show the view as see-through as the alpha
  // the frame leaves behind.
  f.setAlphaBufferSize(0);
  f.setDepthBufferSize(24);
  f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  // Every repaint is presented as soon as it is drawn.
  f.setSwapInterval(0);
  return f;
}

TForm* QtForm(const QWidget* window) {
  const auto* peer = dynamic_cast<const QtFormPeer*>(window);
  return peer ? peer->Owner() : nullptr;
}

// ---- Menus and picture windows --------------------------------------------

QMenu* QtMenu(const TPopupMenu* menu) {
  auto* peer = dynamic_cast<QtMenuPeer*>(menu->Peer());
  return peer ? peer->Menu() : nullptr;
}

QtPictureFrame* QtPictureWindow(const TPictureWindow* window) {
  auto* peer = window ? dynamic_cast<QtPictureWindowPeer*>(window->Peer()) : nullptr;
  return peer ? peer->Frame() : nullptr;
}

// ---- Windows beside a form ------------------------------------------------

QRect PlaceBeside(const QRect& formFrame, QSize frame, const QRect& area, int minimumWidth) {
  constexpr int kGap = 8;
  const int h = std::min(frame.height(), area.height());
  const int top = std::clamp(formFrame.top(), area.top(), area.top() + area.height() - h);
  const int right = formFrame.left() + formFrame.width() + kGap;  // the first column on the right
  const int roomRight = area.left() + area.width() - right;
  const int roomLeft = formFrame.left() - kGap - area.left();
  const int w = frame.width();
  if (roomRight >= w) return {right, top, w, h};
  if (roomLeft >= w) return {formFrame.left() - kGap - w, top, w, h};
  if (std::max(roomRight, roomLeft) >= minimumWidth) {
    if (roomRight >= roomLeft) return {right, top, roomRight, h};
    return {area.left(), top, roomLeft, h};
  }
  const int fit = std::min(w, area.width());
  return {area.left() + area.width() - fit, top, fit, h};
}

void ShowCompanion(TForm* form, QWidget* window) {
  if (auto* peer = PeerOf<QtFormPeer>(form)) peer->ShowCompanion(window);
}

// ---- The end --------------------------------------------------------------

namespace {
std::atomic<int> g_teardown_exit_code{0};
}  // namespace

void SetExitCodeIfTeardownHangs(int code) { g_teardown_exit_code.store(code); }
int ExitCodeIfTeardownHangs() { return g_teardown_exit_code.load(); }
