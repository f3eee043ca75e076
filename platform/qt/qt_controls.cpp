// The Qt peers of the standard controls, the fonts and colours of the
// layout in Qt's terms, and the ways from a control to its widget.
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "qt_access.h"
#include "qt_peers.h"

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

// ---- Panel ----------------------------------------------------------------

QtPanelPeer::QtPanelPeer(TPanel* owner, TControl* parent) : QtPeer(owner, ParentWidget(parent)) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setLineWidth(1);
}

void QtPanelPeer::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  if (owner_) owner_->DoResized();
}

std::unique_ptr<TControlPeer> NewPanelPeer(TPanel* owner, TControl* parent) {
  return std::make_unique<QtPanelPeer>(owner, parent);
}

// ---- Label ----------------------------------------------------------------

QtLabelPeer::QtLabelPeer(TLabel* owner, TControl* parent) : QtPeer(owner, ParentWidget(parent)) {
  setFocusPolicy(Qt::NoFocus);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void QtLabelPeer::SetCaption(const String& caption) {
  setText(QStr(caption));
  FitText();
}

void QtLabelPeer::SetAutoSize(bool on) {
  auto_size_ = on;
  FitText();
}

void QtLabelPeer::FitText() {
  if (auto_size_) resize(sizeHint());
}

void QtLabelPeer::changeEvent(QEvent* e) {
  QLabel::changeEvent(e);
  if (e->type() == QEvent::FontChange) FitText();
}

std::unique_ptr<TLabelPeer> NewLabelPeer(TLabel* owner, TControl* parent) {
  return std::make_unique<QtLabelPeer>(owner, parent);
}

// ---- Edit and spin edit ---------------------------------------------------

std::unique_ptr<TEditPeer> NewEditPeer(TEdit* owner, TControl* parent) {
  return std::make_unique<QtEditPeer>(owner, parent);
}

namespace {
constexpr int kSpinButtonWidth = 16;
}

QtSpinEditPeer::QtSpinEditPeer(TCSpinEdit* owner, TControl* parent)
    : QtLineEditPeer(owner, parent) {
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->setAutoRepeatDelay(400);
    b->setAutoRepeatInterval(100);
    b->setCursor(Qt::ArrowCursor);
  }
  connect(up_, &QToolButton::clicked, this, [this] {
    if (owner_) owner_->DoStep(+1);
  });
  connect(down_, &QToolButton::clicked, this, [this] {
    if (owner_) owner_->DoStep(-1);
  });
  setTextMargins(0, 0, kSpinButtonWidth, 0);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, ToQColor(clWindow));
  setPalette(pal);
}

void QtSpinEditPeer::ValueChanged(int value) {
  if (!QAccessible::isActive()) return;
  QAccessibleValueChangeEvent event(this, value);
  QAccessible::updateAccessibility(&event);
}

void QtSpinEditPeer::keyPressEvent(QKeyEvent* e) {
  if (owner_ && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
    owner_->DoStep(e->key() == Qt::Key_Up ? +1 : -1);
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void QtSpinEditPeer::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Only when the focus moves to another control: not for a context menu
  // or another window taking the activation.
  if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
  if (owner_) owner_->DoFocusLeft();
}

void QtSpinEditPeer::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  const int inner = std::max(2, height() - 2 * frame);
  const int half = inner / 2;
  const int x = width() - frame - kSpinButtonWidth;
  up_->setGeometry(x, frame, kSpinButtonWidth, half);
  down_->setGeometry(x, frame + half, kSpinButtonWidth, inner - half);
}

std::unique_ptr<TSpinEditPeer> NewSpinEditPeer(TCSpinEdit* owner, TControl* parent) {
  return std::make_unique<QtSpinEditPeer>(owner, parent);
}

// ---- Track bar ------------------------------------------------------------

QtTrackBarPeer::QtTrackBarPeer(TTrackBar* owner, TControl* parent)
    : QtPeer(owner, Qt::Horizontal, ParentWidget(parent)) {
  setSingleStep(1);
  setPageStep(2);
  setTickPosition(QSlider::TicksBelow);
  setTracking(true);
  // Every action of the user (a key, a click on the channel, a step of a
  // drag, the wheel, the repeat of a held click) is one notification; it is
  // sent once the event that caused it has moved the bar.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int) {
    if (!setting_) user_move_ = true;
  });
  connect(this, &QAbstractSlider::sliderReleased, this, [this] { user_move_ = true; });
}

bool QtTrackBarPeer::event(QEvent* e) {
  const bool handled = QSlider::event(e);
  if (user_move_) {
    user_move_ = false;
    if (owner_) owner_->DoUserMoved();
  }
  return handled;
}

void QtTrackBarPeer::SetPosition(int position) {
  const QSignalBlocker block(this);
  setting_ = true;
  setValue(position);
  setting_ = false;
}

void QtTrackBarPeer::SetRange(int min, int max) {
  const QSignalBlocker block(this);
  setRange(min, max);
}

std::unique_ptr<TTrackBarPeer> NewTrackBarPeer(TTrackBar* owner, TControl* parent) {
  return std::make_unique<QtTrackBarPeer>(owner, parent);
}

// ---- Check box ------------------------------------------------------------

QtCheckBoxPeer::QtCheckBoxPeer(TCheckBox* owner, TControl* parent)
    : QtPeer(owner, ParentWidget(parent)) {
  connect(this, &QAbstractButton::toggled, this, [this](bool) {
    if (owner_) owner_->DoToggled();
  });
}

void QtCheckBoxPeer::SetChecked(bool checked) {
  const QSignalBlocker block(this);
  setChecked(checked);
}

std::unique_ptr<TCheckBoxPeer> NewCheckBoxPeer(TCheckBox* owner, TControl* parent) {
  return std::make_unique<QtCheckBoxPeer>(owner, parent);
}

// ---- Button ---------------------------------------------------------------

QtButtonPeer::QtButtonPeer(TBitBtn* owner, TControl* parent) : QtPeer(owner, ParentWidget(parent)) {
  setAutoDefault(false);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (owner_) owner_->DoClicked();
  });
}

void QtButtonPeer::ShowAsOkButton() {
  setIcon(style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, this));
  setDefault(true);
}

void QtButtonPeer::Click() {
  if (isEnabled()) click();
}

void QtButtonPeer::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    Click();
    e->accept();
    return;
  }
  QPushButton::keyPressEvent(e);
}

void QtButtonPeer::initStyleOption(QStyleOptionButton* option) const {
  QPushButton::initStyleOption(option);
  option->features &= ~(QStyleOptionButton::DefaultButton | QStyleOptionButton::AutoDefaultButton);
}

std::unique_ptr<TButtonPeer> NewButtonPeer(TBitBtn* owner, TControl* parent) {
  return std::make_unique<QtButtonPeer>(owner, parent);
}

// ---- Memo -----------------------------------------------------------------

QtMemoPeer::QtMemoPeer(TMemo* owner, TControl* parent) : QtPeer(owner, ParentWidget(parent)) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, ToQColor(clWindow));
  setPalette(pal);
}

std::unique_ptr<TMemoPeer> NewMemoPeer(TMemo* owner, TControl* parent) {
  return std::make_unique<QtMemoPeer>(owner, parent);
}
