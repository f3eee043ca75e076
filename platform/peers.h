// The peers: what a control asks of the window toolkit, and how the
// toolkit tells the control what the user did.
//
// Each control of the layer holds one peer, made by the factory functions
// at the end of this file when the control is made.  The factories are
// defined by the toolkit's side, which is chosen when the program is
// linked: platform/qt/ on the desktop (QWidget subclasses), the page's own
// elsewhere.  The control keeps what is the same everywhere (alignment,
// the keyboard order, hint and font inheritance, the default button, when
// a handler runs); the peer draws, takes input, and calls back the
// control's Do... members:
//
//   TControl::DoResized          the peer's size changed (a form's, a panel's)
//   TEdit::DoTextEdited          the user changed the text (not SetText)
//   TCSpinEdit::DoStep           an arrow button or an arrow key: one step
//   TCSpinEdit::DoFocusLeft      the focus moved on to another control
//   TTrackBar::DoUserMoved       the user moved the bar (changed or not)
//   TCheckBox::DoToggled         the user toggled the box
//   TBitBtn::DoClicked           the button was clicked (mouse, keys, Click)
//   TForm::DoCloseRequested      the window's close button, or Close()
//   TForm::DoEnterKey            Enter not taken by the focused control
//   TForm::DoBeforeWindowsMade   the form's first showing, before its windows
//   TOpenGLPanel::DoInit, DoResize, DoPaint, DoMouseDown/Move/Up,
//       CallMakeContextCurrent
//   TPopupMenu::DoItemPicked     an item of an open menu was picked
//   TPictureBox::DoKey, DoClick  a key while focused, a press of the left button
//   TPictureWindow::DoMenu, DoResize, DoSlider, DoButton, DoKey, DoTick
//
// A peer told Detach() reports nothing more: its control is going.
// Geometry is in layout pixels (96 dots per inch) relative to the parent's
// client area; texts are UTF-8.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "types.h"

class TApplication;
class TBitBtn;
class TCheckBox;
class TControl;
class TCourseLink;
class TCSpinEdit;
class TEdit;
class TForm;
class TLabel;
class TMemo;
class TOpenGLPanel;
class TPanel;
class TPictureBox;
class TPictureWindow;
class TPopupMenu;
class TTrackBar;
struct TDrawing;

// What every control's peer does.
class TControlPeer {
 public:
  virtual ~TControlPeer() = default;

  // The control is going: from now on nothing is reported to it.
  virtual void Detach() = 0;

  virtual TRect Bounds() const = 0;
  // Moves and sizes the control; a changed size of a container is reported
  // (DoResized).
  virtual void SetBounds(const TRect& bounds) = 0;
  virtual void SetVisible(bool visible) = 0;
  // Whether the control is on its window: it and all its parents shown.
  virtual bool Showing() const = 0;
  virtual bool Enabled() const = 0;
  // Whether Tab and clicks give the control the keyboard focus.
  virtual void SetFocusable(bool focusable) = 0;
  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;
  // The hint shown when the pointer rests on the control; empty for none.
  virtual void SetToolTip(const String& text) = 0;
  // The control's own font (its children without one of their own write
  // in it too) and its text colour.
  virtual void SetFont(const TFont& font) = 0;
  // The background colour.
  virtual void SetColor(TColor color) = 0;
  // The name a screen reader announces.
  virtual void SetAccessibleName(const String& name) = 0;
  // Called once just before the control's form first makes its windows.
  virtual void BeforeWindowsMade() {}
};

// A label: its caption, sized to its text while AutoSize is on (also when
// its font changes).
class TLabelPeer : public TControlPeer {
 public:
  virtual void SetCaption(const String& caption) = 0;
  virtual void SetAutoSize(bool on) = 0;
  // Whether a screen reader tells each new caption as it comes.
  virtual void SetLive(bool live) = 0;
};

// A one-line text box.  SetText reports nothing; what the user types,
// deletes, pastes, cuts or undoes is reported (TEdit::DoTextEdited).
class TEditPeer : public TControlPeer {
 public:
  virtual String Text() const = 0;
  virtual void SetText(const String& text) = 0;
  // A read-only box keeps its text, still takes the focus and is still
  // read by screen readers.
  virtual void SetReadOnly(bool read_only) = 0;
  // Selects the whole text (to copy it by hand).
  virtual void SelectAll() = 0;
};

// A text box with up and down buttons at its right edge.  The buttons (held
// down they repeat) and the Up and Down keys report a step
// (TCSpinEdit::DoStep); the focus moving to another control, not to a menu
// or another window, is reported (TCSpinEdit::DoFocusLeft).
class TSpinEditPeer : public TEditPeer {
 public:
  // The number the box now shows, for screen readers.
  virtual void ValueChanged(int value) = 0;
};

// A horizontal track bar with ticks below.  SetPosition and SetRange report
// nothing; every move by the user (keys, clicks on the channel, a drag's
// steps, the wheel) is reported once the bar has moved
// (TTrackBar::DoUserMoved).  The peer keeps the position within the range.
class TTrackBarPeer : public TControlPeer {
 public:
  virtual int Position() const = 0;
  virtual void SetPosition(int position) = 0;
  virtual void SetRange(int min, int max) = 0;
  virtual void SetFrequency(int ticks) = 0;
};

// A check box.  SetChecked reports nothing; a toggle by the user does
// (TCheckBox::DoToggled).
class TCheckBoxPeer : public TControlPeer {
 public:
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
  virtual void SetCaption(const String& caption) = 0;
};

// A push button.  A click, by the mouse, by Space or Enter on it, or by
// Click, is reported (TBitBtn::DoClicked).
class TButtonPeer : public TControlPeer {
 public:
  virtual void SetCaption(const String& caption) = 0;
  // Shows the OK glyph and tells screen readers that Enter clicks it.
  virtual void ShowAsOkButton() = 0;
  // Clicks it as the user would, when it is enabled.
  virtual void Click() = 0;
};

// A multi-line text box: wraps long lines, no scroll bars, Enter is a new
// line and Tab goes on to the next control.
class TMemoPeer : public TControlPeer {
 public:
  virtual String Text() const = 0;
  virtual void SetText(const String& text) = 0;
};

// A top-level window; its bounds are its client area's.  Showing it the
// first time (SetVisible) reports TForm::DoBeforeWindowsMade before any
// window is made, and places it as TForm::Position says.
class TFormPeer : public TControlPeer {
 public:
  virtual void SetCaption(const String& caption) = 0;
  virtual void SetClientSize(int width, int height) = 0;
  // The name the task bar shows for the window.
  virtual void SetIconName(const String& name) = 0;
  // The keyboard order: the controls Tab visits, in order.
  virtual void SetTabOrder(const std::vector<TControl*>& order) = 0;
  // A key ("F3", "Shift+F10", "Menu") that runs `run` wherever the focus
  // is in the window, before any control sees the key.
  virtual void BindKey(const String& key, std::function<void()> run) = 0;
  // Closes the window as its close button would (DoCloseRequested).
  virtual void Close() = 0;
  // Raises the shown window above the program's others and makes it the
  // active one.
  virtual void Raise() = 0;
};

// An OpenGL surface with a rendering context of its own (RGBA, double
// buffered, depth buffer, fixed-function OpenGL 1.1 available).  The peer
// makes the context when the surface is made and reports it
// (TOpenGLPanel::DoInit, with the context current), reports each change of
// size (DoResize) and each paint (DoPaint), both with the context current,
// and presents the frame after a paint.  It reports the mouse over the
// surface (DoMouseDown/Move/Up; while a button pressed over it is held,
// anywhere), in layout pixels of the panel.  A failure to make the context,
// or to make it current, is shown in a box (CreateFailedText,
// MakeCurrentFailedText); the context is made current through
// TOpenGLPanel::CallMakeContextCurrent.  After each frame, while a screen
// reader listens, it tells of a changed description (TOpenGLPanel::Describe).
class TGLPanelPeer : public TControlPeer {
 public:
  // Paints and presents a frame now; nothing while the panel is not on
  // the screen.
  virtual void Repaint() = 0;
  // The drawable size in device pixels.
  virtual int DeviceWidth() const = 0;
  virtual int DeviceHeight() const = 0;
  virtual bool HasContext() const = 0;
  virtual long long FramesPresented() const = 0;
  // Makes the context current; a failure is shown in a box.
  virtual bool MakeCurrent() = 0;
  // The toolkit's own call that makes the context current on the surface;
  // false with the system's error number when it fails.
  virtual bool MakeContextCurrent(int* error) = 0;
  virtual bool MouseHeld() const = 0;
  virtual void SetCursor(TCursor cursor) = 0;
  // Paints a frame, presents it and returns it; null while the panel is
  // not on the screen.
  virtual TRgbaFrame GrabFrame() = 0;
};

// A popup menu.  Items are numbered from 0 in the order added, separators
// not counted.
class TMenuPeer {
 public:
  virtual ~TMenuPeer() = default;
  virtual void SetAccessibleName(const String& name) = 0;
  // An item; `shortcut` ("F3") is shown beside the caption, not bound.
  virtual void AddItem(const String& caption, const String& shortcut, bool enabled) = 0;
  virtual void AddSeparator() = 0;
  // Opens the menu with its top-left corner at (x, y) of the control, in
  // layout pixels.  An item picked is reported (TPopupMenu::DoItemPicked).
  // On the desktop it returns once the menu has closed; a toolkit whose
  // menus cannot block returns at once and reports the pick later.
  virtual void Popup(TControl* control, double x, double y) = 0;
  // The same at (x, y) of a picture window's picture, as a menu of that
  // window.
  virtual void PopupOver(TPictureWindow* window, double x, double y) = 0;
};

// A control showing a picture given as an SVG document, drawn at the
// document's own size from the control's top-left corner.  A key pressed
// while it has the focus is reported as a name ("Left", "Shift+Up",
// "Enter"; TPictureBox::DoKey), and goes on to the window when the control
// does not take it; a press of the left button is reported at its place in
// picture pixels (DoClick) and gives the control the focus.
class TPictureBoxPeer : public TControlPeer {
 public:
  virtual void SetPicture(const String& svg) = 0;
  // What a screen reader says of the picture; a change is announced.
  virtual void SetDescription(const String& text) = 0;
};

// The keys a picture window with a slider row hands to the program,
// wherever its focus is (but Space on its button, which clicks it).
enum class TPictureKey { Left = 1, Right, Home, End, Space };

// A window of the program's own beside a form, showing one picture
// (TDrawing: painted from its shapes, or shown from its SVG, as the toolkit
// does best), and under it, when asked, a slider and a button.  It reports
// the requests for its menu (a right click, a long press, Shift+F10 or the
// menu key; TPictureWindow::DoMenu, at a point of the picture), a new size
// of the picture (DoResize), the slider moved by the user (DoSlider), the
// button (DoButton), the slider's keys (DoKey) and, while ticking, the
// seconds between the screen's frames (DoTick).  Closed, it is hidden.
class TPictureWindowPeer {
 public:
  virtual ~TPictureWindowPeer() = default;
  virtual void SetCaption(const String& caption) = 0;
  virtual void SetAccessibleName(const String& name) = 0;
  // The picture; a changed description is announced.  Where the window is
  // on the screen, it shows the picture before the call returns.
  virtual void SetPicture(const TDrawing& drawing) = 0;
  // Shows the window (the first time beside the form), raises it and gives
  // it the focus.
  virtual void ShowAndRaise() = 0;
  virtual bool Visible() const = 0;
  // The picture's size in layout pixels.
  virtual int PictureWidth() const = 0;
  virtual int PictureHeight() const = 0;
  // Whether saving asks the user where, in a dialog that also offers the
  // formats (SaveAs); else each format is saved on its own, downloaded
  // (SavePng, SaveSvg).
  virtual bool SaveAsksWhere() const = 0;
  // The picture as it is now: on the clipboard as PNG; saved through the
  // dialog as PNG or SVG, offering `name`; as `name`.png or `name`.svg.
  virtual void CopyAsPng() = 0;
  virtual void SaveAs(const String& name) = 0;
  virtual void SavePng(const String& name) = 0;
  virtual void SaveSvg(const String& name) = 0;
  // The row under the picture: a slider from min to max, stepped by `step`
  // and paged by `page` where the toolkit's slider has such steps, named
  // for screen readers, and a button; the slider's position, with the text
  // a screen reader says of it; the button's caption.
  virtual void ShowSliderRow(const String& slider_name, int min, int max, int step, int page) = 0;
  virtual void SetSliderValue(int value, const String& value_text) = 0;
  virtual void SetButtonCaption(const String& caption) = 0;
  // While on, DoTick hears of every frame the screen shows.
  virtual void SetTicking(bool on) = 0;
};

// The application: the toolkit started, its event loop and its boxes.
class TApplicationPeer {
 public:
  virtual ~TApplicationPeer() = default;
  // Starts the toolkit with the command line (it takes its own options
  // from it and may remove them); throws Exception, saying in one sentence
  // what is missing, when it cannot start.  Nothing when started already.
  virtual void Initialize(std::vector<String>& args) = 0;
  virtual bool Started() const = 0;
  // From the event loop on: a request to end the session ends the program
  // (closing the main form), whatever box is up.
  virtual void InstallEndingHandlers() = 0;
  // Runs the event loop until Quit; a toolkit whose loop is the page's
  // returns at once.
  virtual void RunLoop() = 0;
  virtual void Quit() = 0;
  // The main form has been shown; `title` is the application's.
  virtual void MainFormShown(const String& title) = 0;
  // The standard error box: the caption, the text, an error icon and one
  // OK button; returns once it is answered, where the toolkit can wait.
  virtual void ShowErrorBox(const String& caption, const String& text) = 0;
};

// The factories, defined by the toolkit's side.  `parent` is the control the
// new one is placed in (its peer's window is the parent window), `owner`
// the control the peer reports to.
std::unique_ptr<TControlPeer> NewPanelPeer(TPanel* owner, TControl* parent);
std::unique_ptr<TLabelPeer> NewLabelPeer(TLabel* owner, TControl* parent);
std::unique_ptr<TEditPeer> NewEditPeer(TEdit* owner, TControl* parent);
std::unique_ptr<TSpinEditPeer> NewSpinEditPeer(TCSpinEdit* owner, TControl* parent);
std::unique_ptr<TTrackBarPeer> NewTrackBarPeer(TTrackBar* owner, TControl* parent);
std::unique_ptr<TCheckBoxPeer> NewCheckBoxPeer(TCheckBox* owner, TControl* parent);
std::unique_ptr<TButtonPeer> NewButtonPeer(TBitBtn* owner, TControl* parent);
std::unique_ptr<TMemoPeer> NewMemoPeer(TMemo* owner, TControl* parent);
std::unique_ptr<TFormPeer> NewFormPeer(TForm* owner);
std::unique_ptr<TGLPanelPeer> NewGLPanelPeer(TOpenGLPanel* owner, TControl* parent);
// `window_owner`: the control whose window the menu belongs to.
std::unique_ptr<TMenuPeer> NewMenuPeer(TPopupMenu* owner, TControl* window_owner);
std::unique_ptr<TPictureBoxPeer> NewPictureBoxPeer(TPictureBox* owner, TControl* parent);
// A window beside `form`, hidden until shown.
std::unique_ptr<TPictureWindowPeer> NewPictureWindowPeer(TPictureWindow* owner, TForm* form);
std::unique_ptr<TApplicationPeer> NewApplicationPeer(TApplication* owner);

// What else the toolkit's side defines.

// What the process sets up once, after the toolkit has started and before
// its first form is made: on the desktop, the view's rendering context
// begun on a thread of its own, so that it is ready when the first panel's
// window is made, and the controls' roles and names for screen readers.
void PrepareStartUp();

// The smallest movement of the pointer, in layout pixels, that starts a
// drag rather than a click.
int StartDragDistance();

// A frame for other programs.  Puts the frame on the clipboard (on
// Wayland, the seat's); nothing for a null frame.
void CopyFrameToClipboard(const TRgbaFrame& frame);
// Asks with the save dialog, over `form`, where to save the frame as PNG,
// offering `base_name`.png, and writes it there.  A file that cannot be
// written shows the standard error box with the reason and the path.  True
// when a file was written.
bool SaveFrameAsPng(TForm* form, const String& base_name, const TRgbaFrame& frame);
// Puts a text on the clipboard (on Wayland, the seat's).  True when it is
// surely there; false where it may not be (a page: the browser writes
// later, and may refuse), so that the caller offers the text selected, to
// copy by hand.
bool CopyTextToClipboard(const String& text);

// The learning management system's run-time the program was opened from
// (courselink.h), found once on the first call; null when there is none
// (then the program is on its own), and always on the desktop.
TCourseLink* CourseLink();
