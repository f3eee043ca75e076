// The Qt peers of the layer's controls: Qt widgets that draw and take
// input for a control and report to it (peers.h).  Inside platform/qt/
// only; the rest of the desktop code reaches them through qt_access.h.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <utility>
#include <vector>

#include "control.h"
#include "cspin.h"
#include "forms.h"
#include "menus.h"
#include "peers.h"
#include "qt_access.h"
#include "stdctrls.h"

class TTitleFrame;

// A widget showing a picture a screen reader describes (the view, a picture
// box, a picture window's picture): the one accessible picture of
// accessibility.cpp asks it what to say, and for the texts in it that are
// named on their own.
class QtDescribedPicture {
 public:
  virtual ~QtDescribedPicture() = default;
  // What a screen reader says of the picture; a null string for the
  // widget's own description.
  virtual QString PictureDescription() const = 0;
  // The texts named on their own, in reading order, and where each is on
  // the screen.
  virtual int NameCount() const { return 0; }
  virtual QString NameText(int) const { return {}; }
  virtual QRect NameRect(int) const { return {}; }
};

// The Qt peer of a control, of the class asked for; null for another.
template <class P>
P* PeerOf(const TControl* control) {
  return control ? dynamic_cast<P*>(control->Peer()) : nullptr;
}

// The parent widget of a control made in `parent`.
inline QWidget* ParentWidget(TControl* parent) { return parent ? QtWidget(parent) : nullptr; }

// What every peer does, over the widget W it is: geometry, visibility,
// focus, hint, font, colour and name.  O is the control it reports to.
template <class W, class P, class O>
class QtPeer : public W, public P {
 public:
  template <class... A>
  explicit QtPeer(O* owner, A&&... args) : W(std::forward<A>(args)...), owner_(owner) {}

  O* Owner() const { return owner_; }

  void Detach() override { owner_ = nullptr; }
  TRect Bounds() const override {
    return TRect{this->x(), this->y(), this->width(), this->height()};
  }
  void SetBounds(const TRect& r) override { this->setGeometry(r.Left, r.Top, r.Width, r.Height); }
  void SetVisible(bool visible) override { this->setVisible(visible); }
  bool Showing() const override { return this->isVisible(); }
  bool Enabled() const override { return this->isEnabled(); }
  void SetFocusable(bool focusable) override {
    this->setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
  }
  void SetFocus() override { this->setFocus(); }
  bool Focused() const override { return this->hasFocus(); }
  void SetToolTip(const String& text) override { this->setToolTip(QStr(text)); }
  void SetFont(const TFont& f) override {
    this->setFont(ToQFont(f));
    QPalette pal = this->palette();
    const QColor colour = ToQColor(f.Color);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      pal.setColor(role, colour);
    this->setPalette(pal);
  }
  void SetColor(TColor c) override {
    QPalette pal = this->palette();
    pal.setColor(QPalette::Window, ToQColor(c));
    this->setPalette(pal);
    this->setAutoFillBackground(true);
  }
  void SetAccessibleName(const String& name) override { this->setAccessibleName(QStr(name)); }

 protected:
  O* owner_;
};

// A panel: a raised bevel one pixel wide.
class QtPanelPeer : public QtPeer<QFrame, TControlPeer, TPanel> {
 public:
  QtPanelPeer(TPanel* owner, TControl* parent);

 protected:
  void resizeEvent(QResizeEvent* e) override;
};

class QtLabelPeer : public QtPeer<QLabel, TLabelPeer, TLabel> {
 public:
  QtLabelPeer(TLabel* owner, TControl* parent);
  void SetCaption(const String& caption) override;
  void SetAutoSize(bool on) override;
  // Qt tells every new caption of a label with no name of its own as a
  // change of its name, which screen readers hear: nothing to add.
  void SetLive(bool) override {}

 protected:
  void changeEvent(QEvent* e) override;

 private:
  void FitText();
  bool auto_size_ = true;
};

// A one-line box: what the user changes is reported, SetText is not.
template <class P, class O>
class QtLineEditPeer : public QtPeer<QLineEdit, P, O> {
 public:
  QtLineEditPeer(O* owner, TControl* parent)
      : QtPeer<QLineEdit, P, O>(owner, ParentWidget(parent)) {
    // Every change the user makes: typing, deleting, pasting, cutting, undo.
    // Changes made by SetText block this signal.
    QObject::connect(this, &QLineEdit::textChanged, this, [this] {
      if (this->owner_) this->owner_->DoTextEdited();
    });
  }
  String Text() const override { return StdStr(this->text()); }
  void SetText(const String& text) override {
    const QSignalBlocker block(this);
    this->setText(QStr(text));
  }
  void SetReadOnly(bool read_only) override { this->setReadOnly(read_only); }
  void SelectAll() override { this->selectAll(); }
};

using QtEditPeer = QtLineEditPeer<TEditPeer, TEdit>;

class QtSpinEditPeer : public QtLineEditPeer<TSpinEditPeer, TCSpinEdit> {
 public:
  QtSpinEditPeer(TCSpinEdit* owner, TControl* parent);
  void ValueChanged(int value) override;

  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
};

class QtTrackBarPeer : public QtPeer<QSlider, TTrackBarPeer, TTrackBar> {
 public:
  QtTrackBarPeer(TTrackBar* owner, TControl* parent);
  int Position() const override { return value(); }
  void SetPosition(int position) override;
  void SetRange(int min, int max) override;
  void SetFrequency(int ticks) override { setTickInterval(ticks); }

 protected:
  bool event(QEvent* e) override;

 private:
  bool user_move_ = false;
  bool setting_ = false;
};

class QtCheckBoxPeer : public QtPeer<QCheckBox, TCheckBoxPeer, TCheckBox> {
 public:
  QtCheckBoxPeer(TCheckBox* owner, TControl* parent);
  bool Checked() const override { return isChecked(); }
  void SetChecked(bool checked) override;
  void SetCaption(const String& caption) override { setText(QStr(caption)); }
};

class QtButtonPeer : public QtPeer<QPushButton, TButtonPeer, TBitBtn> {
 public:
  QtButtonPeer(TBitBtn* owner, TControl* parent);
  void SetCaption(const String& caption) override { setText(QStr(caption)); }
  void ShowAsOkButton() override;
  void Click() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  // The default button is drawn as any other: the layout gives it no
  // frame of its own.
  void initStyleOption(QStyleOptionButton* option) const override;
};

class QtMemoPeer : public QtPeer<QPlainTextEdit, TMemoPeer, TMemo> {
 public:
  QtMemoPeer(TMemo* owner, TControl* parent);
  String Text() const override { return StdStr(toPlainText()); }
  void SetText(const String& text) override { setPlainText(QStr(text)); }
};

class QtFormPeer : public QtPeer<QWidget, TFormPeer, TForm> {
 public:
  explicit QtFormPeer(TForm* owner);
  ~QtFormPeer() override;

  void SetCaption(const String& caption) override { setWindowTitle(QStr(caption)); }
  void SetClientSize(int width, int height) override { resize(width, height); }
  void SetIconName(const String& name) override;
  void SetTabOrder(const std::vector<TControl*>& order) override;
  void BindKey(const String& key, std::function<void()> run) override;
  void Close() override { close(); }
  void Raise() override {
    window()->raise();
    activateWindow();
  }

  // The form is going: the windows that go with it go first, before its
  // controls, and it leaves the frame of the program's own.
  void Detach() override;

  void ShowCompanion(QWidget* window);
  void setVisible(bool visible) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  // Where a window of that outer size is first shown on a screen whose free
  // area is `area`.
  static QPoint FirstPlace(const QRect& area, const QSize& outer);
  void ReleaseWindowsThatGoWithIt();
  // Where the window goes when it is first shown, and whether it fits on
  // its screen there; false when it is not placed on the screen.
  bool PlaceOnScreen(QPoint* place, bool* fits) const;

 private:
  bool shown_once_ = false;
  // The window with a title bar of the program's own that holds the form,
  // where nothing else draws one (see titlebar.h); null elsewhere.
  TTitleFrame* own_frame_ = nullptr;
  // The windows ShowCompanion has shown.
  std::vector<QPointer<QWidget>> companions_;
};

// The peer of a popup menu: a QMenu of the window it belongs to, run with
// its own loop.
class QtMenuPeer : public TMenuPeer {
 public:
  QtMenuPeer(TPopupMenu* owner, TControl* window_owner);
  ~QtMenuPeer() override;

  QMenu* Menu() const { return menu_; }

  void SetAccessibleName(const String& name) override { menu_->setAccessibleName(QStr(name)); }
  void AddItem(const String& caption, const String& shortcut, bool enabled) override;
  void AddSeparator() override { menu_->addSeparator(); }
  void Popup(TControl* control, double x, double y) override;
  void PopupOver(TPictureWindow* window, double x, double y) override;

 private:
  TPopupMenu* owner_;
  // Goes with its window, if that goes first.
  QPointer<QMenu> menu_;
  int items_ = 0;
};
