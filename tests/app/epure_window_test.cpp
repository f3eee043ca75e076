// The épure window on the real main window: opened by F3 and raised when
// asked again, following every change of a coordinate right after the
// view's frame, deaf to the angles and the grid while flat, its SVG holding
// the circles where the screen has them, its planes brought together by
// the slider, the keys and the button, gone with the main window.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include <QAccessible>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "epure_companion.h"
#include "main_window_fixture.h"
#include "qt_picturewindow.h"
#include "scene.h"
#include "view_state.h"

namespace {

// Counts the épure's paints and notes how many frames the view had
// presented when the last one ran.
class PaintProbe : public QObject {
 public:
  int paints = 0;
  long long framesAtPaint = -1;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      ++paints;
      framesAtPaint = Form1->OpenGLPanel1->FramesPresented();
    }
    return false;
  }
};

class EpureWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The start-up point, written through the spin edits (an earlier
    // test may have left the view state elsewhere).
    for (auto [spin, v] :
         {std::pair{Form1->CSpinEdit1, 20}, {Form1->CSpinEdit2, 40}, {Form1->CSpinEdit3, 60}}) {
      spin->SetValue(v + 1);
      spin->SetValue(v);
    }
    QTest::keyClick(QtWidget(Form1), Qt::Key_F3);
    epure = TheEpureWindow();
    ASSERT_NE(epure, nullptr);
    window = QtPictureWindow(&epure->Window());
    ASSERT_NE(window, nullptr);
    view = window->View();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
  }
  // The window as the program sees it, and on the screen.
  EpureWindow* epure = nullptr;
  QtPictureFrame* window = nullptr;
  QtPictureView* view = nullptr;
};

// The projections' colours, as the view draws their markers.
QColor Colour(std::int32_t rgb) { return QColor(QRgb(rgb)); }

TEST_F(EpureWindowTest, F3OpensOneWindowAndRaisesItAgain) {
  EXPECT_EQ(window->windowTitle(), "Эпюр точки A");
  EXPECT_TRUE(window->isWindow());
  EXPECT_TRUE(window->isVisible());
  // Asked again, from the main window or its view's menu: the same window.
  ASSERT_TRUE(Activate(Form1));
  QTest::keyClick(QtWidget(Form1), Qt::Key_F3);
  EXPECT_EQ(TheEpureWindow(), epure);
  // Closed, it leaves the main window; opened again, it is the same one.
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(QtWidget(Form1)->isVisible());
  ASSERT_TRUE(Activate(Form1));
  QTest::keyClick(QtWidget(Form1), Qt::Key_F3);
  EXPECT_EQ(TheEpureWindow(), epure);
  EXPECT_EQ(QtPictureWindow(&epure->Window()), window);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
}

TEST_F(EpureWindowTest, TheContextMenuKeysOpenItsMenuAtTheDrawingsCentre) {
  ASSERT_TRUE(Activate(window));
  const QPoint centre = view->mapToGlobal(view->rect().center());
  for (auto [key, modifiers] :
       {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
    QString opened;
    QRect at;
    QTimer::singleShot(0, [&] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        opened = popup->accessibleName();
        at = popup->geometry();
        QTest::keyClick(popup, Qt::Key_Escape);
      }
    });
    QTest::keyClick(window, key, modifiers);
    EXPECT_EQ(opened, "Меню эпюра") << key;
    // Its top edge there, across the point (the screen may push it left).
    EXPECT_EQ(at.top(), centre.y()) << key;
    EXPECT_TRUE(at.left() <= centre.x() && centre.x() <= at.right() + 1) << key;
  }
}

TEST_F(EpureWindowTest, FollowsEveryChangeOfACoordinateRightAfterTheView) {
  PaintProbe probe;
  view->installEventFilter(&probe);
  ASSERT_TRUE(Activate(Form1));
  struct Case {
    const char* what;
    std::function<void()> change;
    float x, y, z;
  };
  const Case cases[] = {
      {"typed", [] { Retype(Form1->CSpinEdit1, "35"); }, 35, 40, 60},
      {"stepped by a key", [] { QTest::keyClick(QtWidget(Form1->CSpinEdit2), Qt::Key_Up); }, 35, 60,
       60},
      {"stepped by a button",
       [] { QTest::mouseClick(QtDownButton(Form1->CSpinEdit3), Qt::LeftButton); }, 35, 60, 40},
      {"pasted",
       [] {
         QGuiApplication::clipboard()->setText("7");
         QtWidget(Form1->CSpinEdit3)->setFocus();
         QTest::keyClick(QtWidget(Form1->CSpinEdit3), Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(QtWidget(Form1->CSpinEdit3), Qt::Key_V, Qt::ControlModifier);
       },
       35, 60, 7},
      // Key by key the lone "-" would be read as 0 at once: the sign goes
      // in front of the digits.
      {"typed negative",
       [] {
         Retype(Form1->CSpinEdit2, "25");
         QTest::keyClick(QtWidget(Form1->CSpinEdit2), Qt::Key_Home);
         QTest::keyClick(QtWidget(Form1->CSpinEdit2), Qt::Key_Minus);
       },
       35, -25, 7},
      {"clamped as the focus leaves",
       [] { QTest::keyClick(QtWidget(Form1->CSpinEdit2), Qt::Key_Tab); }, 35, 0, 7},
      {"capped by the handler", [] { Retype(Form1->CSpinEdit1, "250"); }, 100, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int paints = probe.paints;
    const long long frames = Frames();
    c.change();
    // Drawn before the event that made the change has returned, after the
    // view's frame for it.
    EXPECT_GT(probe.paints, paints);
    EXPECT_GT(probe.framesAtPaint, frames);
    const epure::Drawing d = epure->Layout();
    const epure::Drawing want = epure::Layout(c.x, c.y, c.z, view->width(), view->height());
    EXPECT_DOUBLE_EQ(d.a1.x, want.a1.x);
    EXPECT_DOUBLE_EQ(d.a1.y, want.a1.y);
    EXPECT_DOUBLE_EQ(d.a3.x, want.a3.x);
    EXPECT_DOUBLE_EQ(d.a3.y, want.a3.y);
    EXPECT_EQ(epure->Description(), epure::Description(c.x, c.y, c.z));
    EXPECT_EQ(view->PictureDescription().toStdString(), epure->Description());
  }

  // The angles and the grid leave it alone.
  const int paints = probe.paints;
  const std::string described = epure->Description();
  Form1->TrackBar1->SetPosition(100);
  Retype(Form1->Edit2, "200");
  Form1->CheckBox1->SetChecked(false);
  QTest::qWait(50);
  EXPECT_EQ(probe.paints, paints);
  EXPECT_EQ(epure->Description(), described);
}

TEST_F(EpureWindowTest, AHugeTypedCoordinateDrawsAtOnce) {
  QElapsedTimer timer;
  timer.start();
  // The smallest whole number, typed so that every text on the way is a
  // number the handler keeps (it caps only what is above 100): "2", "-2",
  // "-21", ..., "-2147483648".  The focus stays in the spin edit, which
  // would set 0 on leaving.
  TCSpinEdit* spin = Form1->CSpinEdit3;
  Retype(spin, "2");
  QTest::keyClick(spin, Qt::Key_Home);
  QTest::keyClick(spin, Qt::Key_Minus);
  QTest::keyClick(spin, Qt::Key_End);
  QTest::keyClicks(spin, "147483648");
  EXPECT_EQ(spin->Text(), "-2147483648");
  EXPECT_LT(timer.elapsed(), 2000);
  EXPECT_EQ(epure->Description(), "A₁ (20; 40), A₂ (20; -2.14748e+09), A₃ (40; -2.14748e+09)");
  EXPECT_FALSE(view->Picture().isNull());
  EXPECT_FALSE(epure->Svg().empty());
}

TEST_F(EpureWindowTest, ScreenReadersSeeAPictureWithTheProjections) {
  QAccessibleInterface* image = QAccessible::queryAccessibleInterface(view);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->role(), QAccessible::Graphic);
  EXPECT_FALSE(image->text(QAccessible::Name).isEmpty());
  EXPECT_EQ(image->text(QAccessible::Description), "A₁ (20; 40), A₂ (20; 60), A₃ (40; 60)");
  Form1->CSpinEdit2->SetValue(80);
  EXPECT_EQ(image->text(QAccessible::Description), "A₁ (20; 80), A₂ (20; 60), A₃ (80; 60)");
  QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->role(), QAccessible::Window);
}

// The circles of the SVG file: each <circle>'s centre, radius and fill.
struct SvgCircle {
  double cx, cy, r;
  QString fill;
};

std::vector<SvgCircle> Circles(const QString& svg) {
  std::vector<SvgCircle> out;
  static const QRegularExpression circle(
      R"re(<circle [^>]*cx="([-0-9.e]+)" cy="([-0-9.e]+)" r="([-0-9.e]+)" fill="(#[0-9a-fA-F]{6})")re");
  for (auto m = circle.globalMatch(svg); m.hasNext();) {
    const auto c = m.next();
    out.push_back({c.captured(1).toDouble(), c.captured(2).toDouble(), c.captured(3).toDouble(),
                   c.captured(4).toLower()});
  }
  return out;
}

TEST_F(EpureWindowTest, TheSvgHoldsTheCirclesWhereTheScreenHasThem) {
  Form1->CSpinEdit1->SetValue(70);
  ASSERT_TRUE(Activate(window));
  // Flat, and halfway (End, then 9 steps of 5° back).
  for (int lefts : {0, 9}) {
    SCOPED_TRACE(lefts);
    QTest::keyClick(window, Qt::Key_End);
    for (int i = 0; i < lefts; ++i) QTest::keyClick(window, Qt::Key_Left);
    ASSERT_EQ(epure->Fold(), 90.0 - 5 * lefts);
    const QString svg = QString::fromStdString(epure->Svg());
    const epure::FoldDrawing d = epure->Drawing();
    ASSERT_TRUE(
        svg.contains(QString("viewBox=\"0 0 %1 %2\"").arg(view->width()).arg(view->height())))
        << svg.left(600).toStdString();
    // The projections' circles, told apart by their fill (the axis points'
    // marks are smaller).
    std::map<QString, SvgCircle> circles;
    for (const SvgCircle& c : Circles(svg))
      if (std::abs(c.r - epure::kPointRadius) < 0.01) circles[c.fill] = c;
    ASSERT_EQ(circles.size(), 3u) << svg.toStdString();
    const struct {
      const char* item;
      QColor colour;
    } want[] = {{"a1", Colour(kColourA1)}, {"a2", Colour(kColourA2)}, {"a3", Colour(kColourA3)}};
    const QImage picture = view->Picture();
    const qreal ratio = picture.devicePixelRatio();
    for (const auto& w : want) {
      SCOPED_TRACE(w.item);
      const epure::Pt at = d.Find(w.item)->points[0];
      ASSERT_EQ(circles.count(w.colour.name()), 1u);
      EXPECT_NEAR(circles[w.colour.name()].cx, at.x, 0.01);
      EXPECT_NEAR(circles[w.colour.name()].cy, at.y, 0.01);
      // The same places on the screen's picture: the circles' colours there.
      const QColor there = picture.pixelColor(QPointF(at.x * ratio, at.y * ratio).toPoint());
      EXPECT_EQ(there.name(), w.colour.name());
    }
  }
  QTest::keyClick(window, Qt::Key_End);
}

TEST_F(EpureWindowTest, TheSliderKeysAndButtonBringThePlanesTogether) {
  QSlider* slider = window->Slider();
  QPushButton* button = window->Button();
  const QString flat = "A₁ (20; 40), A₂ (20; 60), A₃ (40; 60)";
  // It opens flat.
  EXPECT_EQ(slider->accessibleName(), "Совмещение плоскостей");
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), 90);
  EXPECT_EQ(slider->value(), 90);
  EXPECT_EQ(epure->Fold(), 90.0);
  EXPECT_EQ(button->text(), "Вернуть");
  EXPECT_EQ(epure->Description(), flat.toStdString());
  QAccessibleInterface* value = QAccessible::queryAccessibleInterface(slider);
  ASSERT_NE(value, nullptr);
  ASSERT_NE(value->valueInterface(), nullptr);

  ASSERT_TRUE(Activate(window));
  struct Step {
    Qt::Key key;
    int degrees;
    const char* button;
  };
  for (const Step& s : {Step{Qt::Key_Home, 0, "Совместить"}, Step{Qt::Key_Right, 5, "Совместить"},
                        Step{Qt::Key_Right, 10, "Совместить"}, Step{Qt::Key_Left, 5, "Совместить"},
                        Step{Qt::Key_End, 90, "Вернуть"}, Step{Qt::Key_Left, 85, "Совместить"}}) {
    SCOPED_TRACE(s.degrees);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, s.key);
    EXPECT_EQ(slider->value(), s.degrees);
    EXPECT_EQ(value->valueInterface()->currentValue().toInt(), s.degrees);
    EXPECT_EQ(epure->Fold(), s.degrees);
    EXPECT_EQ(button->text(), s.button);
    EXPECT_EQ(QString::fromStdString(epure->Description()),
              s.degrees == 90 ? flat : QString("Совмещение %1°. ").arg(s.degrees) + flat);
  }
  // The slider moved by the user.
  slider->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(epure->Fold(), 70.0);

  // The button plays it on to 90; Space back to 0, in about 2.5 s.  (What
  // a screen reader hears on the way: tests/e2e/epure_atspi.py.)
  EXPECT_EQ(button->text(), "Совместить");
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(button->text(), "Пауза");
  EXPECT_TRUE(QTest::qWaitFor([&] { return epure->Fold() == 90.0; }, 6000));
  EXPECT_EQ(button->text(), "Вернуть");
  EXPECT_EQ(slider->value(), 90);
  EXPECT_EQ(epure->Description(), flat.toStdString());
  QElapsedTimer clock;
  clock.start();
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                  Qt::Key_Space);
  EXPECT_EQ(button->text(), "Пауза");
  QTest::qWait(300);
  EXPECT_GT(epure->Fold(), 0.0);
  EXPECT_LT(epure->Fold(), 90.0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return epure->Fold() == 0.0; }, 6000));
  EXPECT_GT(clock.elapsed(), 2000);
  EXPECT_EQ(button->text(), "Совместить");
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(QString::fromStdString(epure->Description()), "Совмещение 0°. " + flat);
  QTest::keyClick(window, Qt::Key_End);
}

TEST_F(EpureWindowTest, BelowNinetyTheAnglesTurnItAndFlatItNamesTheTextbooksNames) {
  QAccessibleInterface* image = QAccessible::queryAccessibleInterface(view);
  ASSERT_NE(image, nullptr);
  // Flat: the names, as a screen reader reads them.
  QStringList names;
  for (int i = 0; i < image->childCount(); ++i) names << image->child(i)->text(QAccessible::Name);
  EXPECT_EQ(names, QStringList({"y₁", "y₃", "k₀", "Aₓ", "Az", "Ay₁", "Ay₃"}));
  EXPECT_EQ(image->child(0)->role(), QAccessible::StaticText);
  EXPECT_EQ(image->indexOfChild(image->child(2)), 2);

  ASSERT_TRUE(Activate(window));
  QTest::keyClick(window, Qt::Key_Home);
  EXPECT_EQ(image->childCount(), 0);
  PaintProbe probe;
  view->installEventFilter(&probe);
  const epure::Pt before = epure->Drawing().Find("a")->points[0];
  const int paints = probe.paints;
  const int turned = (Form1->TrackBar1->Position() + 70) % 360;
  Form1->TrackBar1->SetPosition(turned);
  EXPECT_GT(probe.paints, paints);
  const epure::Pt after = epure->Drawing().Find("a")->points[0];
  EXPECT_GT(std::hypot(after.x - before.x, after.y - before.y), 5.0);
  const epure::FoldDrawing want =
      epure::Fold(20, 40, 60, turned, viewState.rotY, 0, view->width(), view->height());
  EXPECT_DOUBLE_EQ(after.x, want.Find("a")->points[0].x);
  EXPECT_DOUBLE_EQ(after.y, want.Find("a")->points[0].y);
  const int typed = probe.paints;
  Retype(Form1->Edit2, "200");
  EXPECT_GT(probe.paints, typed);
  view->removeEventFilter(&probe);
  QTest::keyClick(window, Qt::Key_End);
}

TEST(EpurePlacement, BesideTheMainWindowOnTheAvailableArea) {
  const QRect area(0, 0, 1920, 1050);
  const QRect narrow(0, 0, 1280, 1000);
  const QRect main(557, 280, 806, 540);
  struct Case {
    const char* what;
    QRect main, area;
    QSize frame;
    QRect want;
  };
  const Case cases[] = {
      {"right", main, area, {422, 480}, {557 + 806 + 8, 280, 422, 480}},
      {"left", QRect(1000, 100, 806, 540), area, {422, 480}, {1000 - 8 - 422, 100, 422, 480}},
      {"narrowed on the right",
       QRect(237, 230, 806, 540),
       narrow,
       {422, 480},
       {1051, 230, 229, 480}},
      {"narrowed on the left", QRect(300, 230, 806, 540), narrow, {422, 480}, {0, 230, 292, 480}},
      {"no room: against the right edge",
       QRect(100, 230, 1100, 540),
       narrow,
       {422, 480},
       {858, 230, 422, 480}},
      {"kept inside from top to bottom",
       QRect(237, 900, 806, 540),
       narrow,
       {422, 480},
       {1051, 520, 229, 480}},
      {"taller than the area", main, QRect(0, 0, 1920, 300), {422, 480}, {1371, 0, 422, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QRect got = PlaceBeside(c.main, c.frame, c.area, 200);
    EXPECT_EQ(got, c.want);
    EXPECT_TRUE(c.area.contains(got));
    if (std::string(c.what) != "no room: against the right edge") {
      EXPECT_FALSE(got.intersects(c.main));
    }
  }
}

TEST(EpureWindowLifetime, GoesWithTheMainWindow) {
  ASSERT_TRUE(ShowMainWindow());
  ShowEpureWindow(Form1);
  ASSERT_NE(TheEpureWindow(), nullptr);
  QPointer<QtPictureFrame> window = QtPictureWindow(&TheEpureWindow()->Window());
  ASSERT_FALSE(window.isNull());
  Application->FreeForm(Form1);
  Form1 = nullptr;
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(TheEpureWindow(), nullptr);
}

}  // namespace
