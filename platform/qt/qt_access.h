// The desktop's side of the layer, for the code that runs on the desktop
// only (the épure's window, the animation, the start-up) and for the
// tests: the Qt widget behind a control, the conversions between the
// layer's types and Qt's, and what only Qt windows do.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>

#include "peers.h"
#include "types.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QOpenGLContext;
class QtPictureFrame;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSurfaceFormat;
class QToolButton;
class QWidget;
class QWindow;

// Texts: the layer's UTF-8 and Qt's.
inline QString QStr(const String& s) { return QString::fromStdString(s); }
inline String StdStr(const QString& s) { return s.toStdString(); }

// The widget a control is on the desktop, and its typed parts.
QWidget* QtWidget(const TControl* control);
QLineEdit* QtEdit(const TEdit* edit);  // a spin edit's too
QSlider* QtSlider(const TTrackBar* bar);
QCheckBox* QtCheckBox(const TCheckBox* box);
QPushButton* QtButton(const TBitBtn* button);
QPlainTextEdit* QtMemo(const TMemo* memo);
QLabel* QtLabel(const TLabel* label);
QToolButton* QtUpButton(const TCSpinEdit* spin);
QToolButton* QtDownButton(const TCSpinEdit* spin);
// The OpenGL panel's own native window, and its context (null before the
// window is made, and where the display gives none).
QWindow* QtSurface(const TOpenGLPanel* panel);
QOpenGLContext* QtContext(const TOpenGLPanel* panel);
QMenu* QtMenu(const TPopupMenu* menu);
// The form whose window a widget is; null for another widget, and once the
// form is going.
TForm* QtForm(const QWidget* window);
// A picture window's window (qt_picturewindow.h).
QtPictureFrame* QtPictureWindow(const TPictureWindow* window);

// A frame as an opaque image (RGB32), and back.
QImage ToQImage(const TRgbaFrame& frame);
TRgbaFrame ToRgbaFrame(const QImage& image);

QFont ToQFont(const TFont& f);
QColor ToQColor(TColor c);
// The palette the system colours of the layout are taken from: the
// style's own light one, whatever palette the desktop theme gives.  The
// layout's fixed text colours were chosen against it.
QPalette LightPalette();
// The installed family that stands in for a font name of the layout.
QString ResolveFamily(const QString& name);

// Shows a top-level window of the program's own that belongs with the
// form, then raises and activates it.  The first time, the window gets a
// title bar of the program's own where nothing else draws one, is placed
// beside the form on its screen (PlaceBeside) where the program places its
// windows (on Wayland the compositor does), and from then on is closed
// when the application quits and destroyed with the form.
void ShowCompanion(TForm* form, QWidget* window);

// The exit code the process ends with should the toolkit's teardown on
// Wayland still be running 3 s after the application object began to go
// (0 unless set; a test program sets its tests' result).
void SetExitCodeIfTeardownHangs(int code);
int ExitCodeIfTeardownHangs();

// Where a window whose frame has the given size goes beside a form's
// frame: to its right where there is room on the available area, else to
// its left, else narrowed (not below minimumWidth) on the side with more
// room, else against the area's right edge; within the area from top to
// bottom where it fits.  The frame's rectangle.
QRect PlaceBeside(const QRect& formFrame, QSize frame, const QRect& area, int minimumWidth);

// The surface format of the OpenGL panel's window and context: RGB with no
// alpha in the window, depth buffer, double-buffered, compatibility
// profile, no wait for the vertical retrace.
QSurfaceFormat PanelSurfaceFormat();
