// The least Qt Widgets program that shows korvex's first frame, for
// startup_bench and frame_bench: a plain QWidget window of the main
// window's client size (804x519), centred on the screen, with the main
// window's controls at their places and sizes, in its fonts and colours
// (the two sliders and their line edits, the three spin boxes, the check
// box, the push button with the OK glyph, the labels, the panels, and the
// results panel with its multi-line text box, hidden as at start-up), and
// the native OpenGL view (QtReferenceView in a window container, 480x519,
// at its left).  Plain Qt: no component layer and none of the program's
// code but its scene code.  Against minimal_qt_window it is what the
// widgets themselves cost; korvex against it, what korvex adds.
//
//   minimal_widget_window             one frame at the start-up state (the
//                                     same frame korvex shows first), then
//                                     it runs the event loop until it is
//                                     killed
//   minimal_widget_window --frames N  N frames, then prints "resident_kib
//                                     K" (its resident set after them) and
//                                     ends
//
// Exit code 1 when it cannot make the context, 2 on a command line it does
// not know.
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>

#include "figures.h"
#include "qt_reference_view.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kTeal(0, 128, 128);

// A font and a text colour of the layout: a sans face with Cyrillic, at a
// size in pixels.
void SetLook(QWidget* w, int pixels, const QColor& colour, bool bold = false) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  w->setFont(font);
  QPalette palette = w->palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(role, colour);
  w->setPalette(palette);
}

// A container with a raised bevel one pixel wide.
QFrame* Panel(QWidget* parent, const QRect& place) {
  auto* panel = new QFrame(parent);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setLineWidth(1);
  panel->setAutoFillBackground(true);
  panel->setGeometry(place);
  return panel;
}

// A label sized to its text.
QLabel* Label(QWidget* parent, int x, int y, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  return label;
}

QSlider* Slider(QWidget* parent, int y, int value) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setGeometry(8, y, 257, 45);
  slider->setRange(0, 360);
  slider->setPageStep(2);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  slider->setValue(value);
  return slider;
}

QLineEdit* AngleBox(QWidget* parent, int y, const QString& text) {
  auto* edit = new QLineEdit(text, parent);
  edit->setGeometry(272, y, 41, 32);
  SetLook(edit, 19, kTeal);
  return edit;
}

QSpinBox* CoordinateBox(QWidget* parent, int x, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setGeometry(x, 40, 65, 34);
  spin->setRange(0, 100);
  spin->setSingleStep(20);
  spin->setValue(value);
  return spin;
}

// The controls beside the view, as the main window has them at start-up.
void AddControls(QWidget* top) {
  QFrame* controls = Panel(top, {480, 0, 324, 519});
  SetLook(controls, 19, kRed);
  SetLook(Label(controls, 8, 16, QStringLiteral("Углы проворота по осям X и Y от 0 до 360")), 13,
          kRed, true);
  Slider(controls, 48, 30);
  Slider(controls, 96, 20);
  AngleBox(controls, 48, QStringLiteral("30"));
  AngleBox(controls, 88, QStringLiteral("20"));

  QFrame* point = Panel(controls, {1, 344, 322, 174});
  QLabel* credits = Label(point, 24, 144, QStringLiteral("Проект korvex: учебная программа"));
  SetLook(credits, 11, Qt::black);
  credits->resize(210, 13);
  Label(point, 32, 8, QStringLiteral("Кооординаты точки ( X, Y, Z )"));
  auto* ok = new QPushButton(QStringLiteral("OK"), point);
  ok->setGeometry(208, 96, 83, 33);
  ok->setIcon(ok->style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, ok));
  ok->setDefault(true);
  auto* grid = new QCheckBox(QStringLiteral("Сетка"), point);
  grid->setGeometry(72, 104, 89, 25);
  grid->setChecked(true);
  CoordinateBox(point, 32, 20);
  CoordinateBox(point, 128, 40);
  CoordinateBox(point, 224, 60);

  QFrame* results = Panel(controls, {1, 136, 322, 208});
  Label(results, 64, 8, QStringLiteral("Результаты работы:"));
  auto* memo = new QPlainTextEdit(results);
  memo->setGeometry(16, 40, 289, 121);
  SetLook(memo, 16, kTeal);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setPlainText(
      QStringLiteral("/// Написаны свои функции для точки\n"
                     "Point(xn, yn, zn );//  A\n"
                     "Point(xn, yn,  0 );//  A1\n"
                     "Point(xn,  0, zn );// A2\n"
                     "Point( 0, yn, zn );// A3"));
  results->hide();
}

}  // namespace

int main(int argc, char** argv) {
  const long frames = korvex_bench::FramesArgument(argc, argv, "minimal_widget_window");
  if (frames < 0) return 2;
  QApplication app(argc, argv);
  QWidget top;
  SetLook(&top, 11, top.palette().color(QPalette::WindowText));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  top.setGeometry((screen.width() - 804) / 2, (screen.height() - 519) / 2, 804, 519);
  auto* view = new QtReferenceView(nullptr, frames, "minimal_widget_window");
  QWidget::createWindowContainer(view, &top)->setGeometry(0, 0, 480, 519);
  AddControls(&top);
  top.show();
  return app.exec();
}
