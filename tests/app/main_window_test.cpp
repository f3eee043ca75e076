// The main window as the program starts it: layout, start-up state,
// keyboard order, hints, names for screen readers, resizing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QAccessible>
#include <QOpenGLContext>
#include <QScreen>
#include <QTest>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gui_support.h"
#include "main_window.h"
#include "main_window_fixture.h"
#include "view_state.h"
#include "wiring.h"

namespace {

// Set during static initialisation, before the tests run, so ApplicationTitle has to work without
// a QApplication.
const QString kTitle = QString::fromStdString(ApplicationTitle());

// A row of the main window's table of controls (tests/data), which the
// page's tests read too.
struct ControlRow {
  std::string control, parent;
  int left = 0, top = 0, width = 0, height = 0;
  // Set when the width column holds the word "text". Width and height then stay 0 and the size is
  // compared with the widget's size hint, which depends on the font.
  bool sizedToText = false;
  std::string name, role, caption;
};

// Splits each line at its tabs into control, parent, left, top, width, height, name, role and
// caption; blank lines and lines starting with # are passed over. A file that can't be opened
// gives an empty list, which the caller's count check catches.
std::vector<ControlRow> ReadControlsTable(const char* path) {
  std::ifstream in(path);
  std::vector<ControlRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream fields(line);
    // An empty field between two tabs is kept, but getline yields nothing after a final tab, so a
    // row with an empty caption would count eight fields and be reported.
    for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
    // ADD_FAILURE is used because the ASSERT macros return without a value and this function
    // returns a list. The bad row is then skipped, so that f[8] is not read past the end.
    if (f.size() != 9) ADD_FAILURE() << "a row without nine fields: " << line;
    if (f.size() != 9) continue;
    ControlRow row;
    row.control = f[0];
    row.parent = f[1];
    // stoi throws on a field that doesn't start with a number, and Google Test reports that as a
    // failure of the calling test.
    row.left = std::stoi(f[2]);
    row.top = std::stoi(f[3]);
    row.sizedToText = f[4] == "text";
    if (!row.sizedToText) {
      row.width = std::stoi(f[4]);
      row.height = std::stoi(f[5]);
    }
    row.name = f[6];
    row.role = f[7];
    row.caption = f[8];
    rows.push_back(row);
  }
  return rows;
}

using MainWindow = MainWindowTest;

TEST_F(MainWindow, StartsWithTheLayoutsPlacesAndSizes) {
  EXPECT_EQ(QtWidget(Form1)->windowTitle(), "Зорвата. Точка общего положения. 07.06.2004");
  // The icon text is the plain application title, which is a different property from the longer
  // window title checked above.
  EXPECT_EQ(QtWidget(Form1)->windowIconText(), kTitle);
  // The name a screen reader gives the application (the window class,
  // in ASCII, is checked end to end).
  EXPECT_EQ(QCoreApplication::applicationName(), kTitle);
  EXPECT_EQ(Form1->ClientWidth(), 804);
  EXPECT_EQ(Form1->ClientHeight(), 519);
  // The position can be judged only where the program, and not the window system, decides it.
  if (ProgramPlacesWindows()) {
    const QRect screen = QtWidget(Form1)->screen()->availableGeometry();
    // The frame is compared by its centre, title bar included. One pixel of difference is allowed
    // because centres are rounded to whole pixels.
    const QPoint offset = QtWidget(Form1)->frameGeometry().center() - screen.center();
    EXPECT_LE(std::abs(offset.x()), 1);
    EXPECT_LE(std::abs(offset.y()), 1);
  }

  Form1->Panel3->Show();  // to see its place; FormCreate hid it
  // The table the page's tests check the page's window against too.
  const std::map<std::string, TControl*> controls = {
      {"Form1", Form1},
      {"OpenGLPanel1", Form1->OpenGLPanel1},
      {"Panel1", Form1->Panel1},
      {"Label1", Form1->Label1},
      {"TrackBar1", Form1->TrackBar1},
      {"TrackBar2", Form1->TrackBar2},
      {"Edit1", Form1->Edit1},
      {"Edit2", Form1->Edit2},
      {"Panel2", Form1->Panel2},
      {"Label4", Form1->Label4},
      {"Label2", Form1->Label2},
      {"BitBtn1", Form1->BitBtn1},
      {"CheckBox1", Form1->CheckBox1},
      {"CSpinEdit1", Form1->CSpinEdit1},
      {"CSpinEdit2", Form1->CSpinEdit2},
      {"CSpinEdit3", Form1->CSpinEdit3},
      {"Panel3", Form1->Panel3},
      {"Label5", Form1->Label5},
      {"Memo1", Form1->Memo1},
  };
  const std::vector<ControlRow> rows = ReadControlsTable(KORVEX_CONTROLS_TABLE);
  // The form is in the map so that it can be looked up as a parent, but it has no row of its own:
  // 18 rows for 19 entries.
  ASSERT_EQ(rows.size() + 1, controls.size());
  for (const ControlRow& row : rows) {
    SCOPED_TRACE(row.control);
    // Checked first because at() throws for an unknown name, which would hide which row was wrong.
    ASSERT_EQ(controls.count(row.control), 1u);
    TControl* c = controls.at(row.control);
    TControl* parent = controls.at(row.parent);
    // The parent is kept twice, by the control and by its Qt widget, and the two have to agree.
    // The places below are relative to that parent.
    EXPECT_EQ(c->Parent(), parent);
    EXPECT_EQ(QtWidget(c)->parentWidget(), QtWidget(parent));
    const QRect g = QtWidget(c)->geometry();
    EXPECT_EQ(g.topLeft(), QPoint(row.left, row.top));
    if (row.sizedToText) {
      EXPECT_EQ(g.size(), QtWidget(c)->sizeHint());
    } else {
      EXPECT_EQ(g.size(), QSize(row.width, row.height));
    }
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(QtWidget(c));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), row.name);
  }
}

TEST_F(MainWindow, StartsWithTheValuesOfTheLayoutAndTheViewSetUp) {
  // Visible is the control's own state and isVisible is what Qt shows on the screen; both must say
  // hidden at the start.
  EXPECT_FALSE(Form1->Panel3->Visible());
  EXPECT_FALSE(QtWidget(Form1->Panel3)->isVisible());
  EXPECT_TRUE(Form1->CheckBox1->Checked());
  EXPECT_EQ(Form1->CheckBox1->Caption(), "Сетка");
  EXPECT_EQ(Form1->TrackBar1->Position(), 30);
  EXPECT_EQ(Form1->TrackBar2->Position(), 20);
  EXPECT_EQ(Form1->TrackBar1->Max(), 360);
  EXPECT_EQ(Form1->TrackBar1->Min(), 0);
  EXPECT_EQ(Form1->Edit1->Text(), "30");
  EXPECT_EQ(Form1->Edit2->Text(), "20");
  EXPECT_EQ(Form1->CSpinEdit1->Text(), "20");
  EXPECT_EQ(Form1->CSpinEdit2->Text(), "40");
  EXPECT_EQ(Form1->CSpinEdit3->Text(), "60");
  // Exact comparison is fine for these floats, as whole numbers this small have no rounding error.
  // They match the bars and spin edits above.
  EXPECT_EQ(viewState.rotX, 30.0f);
  EXPECT_EQ(viewState.rotY, 20.0f);
  EXPECT_EQ(viewState.xn, 20.0f);
  EXPECT_EQ(viewState.yn, 40.0f);
  EXPECT_EQ(viewState.zn, 60.0f);
  EXPECT_EQ(Form1->Label1->Caption(), "Углы проворота по осям X и Y от 0 до 360");
  EXPECT_EQ(Form1->Label2->Caption(), "Кооординаты точки ( X, Y, Z )");
  EXPECT_EQ(Form1->Label5->Caption(), "Результаты работы:");
  EXPECT_EQ(Form1->BitBtn1->Caption(), "OK");
  EXPECT_EQ(Form1->Memo1->Lines(), (std::vector<String>{
                                       "/// Написаны свои функции для точки",
                                       "Point(xn, yn, zn );//  A",
                                       "Point(xn, yn,  0 );//  A1",
                                       "Point(xn,  0, zn );// A2",
                                       "Point( 0, yn, zn );// A3",
                                   }));
  // The Tab and arrow key tests rely on this starting focus.
  EXPECT_EQ(QApplication::focusWidget(), QtWidget(Form1->TrackBar1));
}

TEST_F(MainWindow, TabVisitsTheNineControlsAndTheMemoOnceShown) {
  // TrackBar1 has the focus at the start, so the first Tab reaches TrackBar2 and the ninth comes
  // back round to TrackBar1, which is why it is last.
  const std::vector<QWidget*> nine =
      Widgets({Form1->TrackBar2, Form1->Edit1, Form1->Edit2, Form1->BitBtn1, Form1->CheckBox1,
               Form1->CSpinEdit1, Form1->CSpinEdit2, Form1->CSpinEdit3, Form1->TrackBar1});
  auto walk = [](std::size_t steps) {
    std::vector<QWidget*> seen;
    for (std::size_t i = 0; i < steps; ++i) {
      // The key goes to whichever control has the focus at that moment, so one that swallowed Tab
      // would show up as a repeated entry.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      seen.push_back(QApplication::focusWidget());
    }
    return seen;
  };
  EXPECT_EQ(walk(nine.size()), nine);
  // Click shows the results without moving the focus, so the second walk starts from TrackBar1
  // again.
  Form1->BitBtn1->Click();
  std::vector<QWidget*> ten = nine;
  // The memo goes just before the last entry, between CSpinEdit3 and the return to TrackBar1.
  // Reaching that last entry also shows that Tab leaves the memo instead of being typed into it.
  ten.insert(ten.end() - 1, QtWidget(Form1->Memo1));
  EXPECT_EQ(walk(ten.size()), ten);
}

TEST_F(MainWindow, OnlyTheViewAndTheAttributionShowHints) {
  EXPECT_EQ(Form1->OpenGLPanel1->Hint(), "Использование OpenGL в курсе начертательной геометрии");
  EXPECT_FALSE(Form1->Label4->Hint().empty());
  EXPECT_FALSE(Form1->Label4->Caption().empty());
  std::vector<TControl*> all;
  // A std::function is used so that the lambda can call itself by name; it adds the control and
  // then goes down through its children, starting with the form.
  std::function<void(TControl*)> collect = [&](TControl* c) {
    all.push_back(c);
    for (TControl* k : c->Controls()) collect(k);
  };
  collect(Form1);
  for (TControl* c : all) {
    const bool expected = c == Form1->OpenGLPanel1 || c == Form1->Label4;
    EXPECT_EQ(c->EffectiveShowHint(), expected) << QtWidget(c)->accessibleName().toStdString();
    // Having hints switched off is not enough: the Qt tool tip must be empty too, since Qt would
    // show it by itself.
    if (!expected) {
      EXPECT_TRUE(QtWidget(c)->toolTip().isEmpty());
    }
  }
}

TEST_F(MainWindow, RightArrowAtStartTurnsTheView) {
  const long long frames = Form1->OpenGLPanel1->FramesPresented();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_EQ(Form1->TrackBar1->Position(), 31);
  EXPECT_EQ(viewState.rotX, 31.0f);
  EXPECT_EQ(Form1->Edit1->Text(), "31");
  // Asks only for more frames than before, as the handlers' tests pin the exact number.
  EXPECT_GT(Form1->OpenGLPanel1->FramesPresented(), frames);
}

TEST_F(MainWindow, ResizingChangesOnlyTheViewAndSetsTheSameProjectionEachTime) {
  std::vector<QSize> reported;
  // Copied before the event is replaced, so that the wrapper can run the real handler first and
  // note the size after it.
  const TNotifyEvent original = Form1->OpenGLPanel1->OnResize;
  Form1->OpenGLPanel1->OnResize = TNotifyEvent(std::function<void(TObject*)>([&](TObject* s) {
    original(s);
    reported.push_back(
        QSize(Form1->OpenGLPanel1->DeviceWidth(), Form1->OpenGLPanel1->DeviceHeight()));
  }));
  // Goes wider, narrower, taller and back to the starting size, so the final round has to give the
  // first layout again.
  for (QSize size : {QSize(1100, 519), QSize(600, 519), QSize(1100, 700), QSize(804, 519)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    QtWidget(Form1)->resize(size);
    // Lets pending layout and resize events arrive before the geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(QtWidget(Form1->OpenGLPanel1)->geometry(),
              QRect(0, 0, size.width() - 324, size.height()));
    EXPECT_EQ(QtWidget(Form1->Panel1)->geometry(),
              QRect(size.width() - 324, 0, 324, size.height()));
    // The panel keeps its width of 324 and moves with the right edge, so its contents stay put. At
    // a width of 600 the view is left with 600 - 324 = 276.
    EXPECT_EQ(QtWidget(Form1->TrackBar1)->geometry(), QRect(8, 48, 257, 45));
    ASSERT_FALSE(reported.empty());
    // One resize may report more than once, so the last report counts. Comparing device pixels
    // with Qt's sizes needs a display scale of 1.
    EXPECT_EQ(reported.back(), QSize(size.width() - 324, size.height()));
    // The glGet calls below read the current context, so the panel's own has to be made current
    // first.
    ASSERT_TRUE(Form1->OpenGLPanel1->MakeCurrent());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], size.width() - 324);
    EXPECT_EQ(viewport[3], size.height());
    GLdouble p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    // glOrtho(-1.5, 1.5, -1.5, 1.5, -10, 10) on the identity.
    const double expected[16] = {1 / 1.5, 0, 0, 0, 0, 1 / 1.5, 0, 0, 0, 0, -0.1, 0, 0, 0, 0, 1};
    // The scale is 2 / (1.5 - -1.5) = 0.667 across and -2 / (10 - -10) = -0.1 in depth, with no
    // shift as the ranges are symmetrical. If a resize multiplied onto the old matrix instead of
    // the identity, the second round would give 0.444.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(p[i], expected[i], 1e-6) << i;
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // The handler has to leave the modelview matrix selected, or later transformations would
    // change the projection.
    EXPECT_EQ(mode, GL_MODELVIEW);
  }
}

TEST_F(MainWindow, EveryControlHasItsOwnNameForScreenReaders) {
  const std::vector<std::pair<TControl*, QString>> named = {
      {Form1->TrackBar1, "Угол X"}, {Form1->TrackBar2, "Угол Y"}, {Form1->CSpinEdit1, "X"},
      {Form1->CSpinEdit2, "Y"},     {Form1->CSpinEdit3, "Z"},     {Form1->CheckBox1, "Сетка"},
      {Form1->BitBtn1, "OK"},
  };
  for (const auto& [c, name] : named) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(QtWidget(c));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), name);
  }
  // Collects the names to find duplicates: insert reports false in second when the name is already
  // there.
  std::set<QString> names;
  for (QWidget* w : Widgets({Form1->OpenGLPanel1, Form1->TrackBar1, Form1->TrackBar2, Form1->Edit1,
                             Form1->Edit2, Form1->BitBtn1, Form1->CheckBox1, Form1->CSpinEdit1,
                             Form1->CSpinEdit2, Form1->CSpinEdit3, Form1->Memo1})) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr);
    const QString name = a->text(QAccessible::Name);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(names.insert(name).second) << name.toStdString();
  }
  // Their values can be read too.
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(QtWidget(Form1->TrackBar1));
  // Pointers are asserted before use, because a null one would end the whole test program and not
  // just this test.
  ASSERT_NE(bar->valueInterface(), nullptr);
  EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), 30);
  QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(QtWidget(Form1->Edit1));
  EXPECT_EQ(edit->text(QAccessible::Value), "30");
}

TEST_F(MainWindow, AnExceptionFromAHandlerShowsTheErrorBoxAndTheLoopGoesOn) {
  // Replaces the check box's real handler with one that throws whenever the box is clicked.
  Form1->CheckBox1->OnClick = TNotifyEvent(
      std::function<void(TObject*)>([](TObject*) { throw Exception("Сбой обработчика"); }));
  QtWidget(Form1->CheckBox1)->setFocus();
  // The second round shows that the first exception left both the event loop and the handler
  // working.
  for (int i = 0; i < 2; ++i) {
    // Set up before the key, because the box opens while that key is still being handled.
    auto seen = AnswerNextBox(3000);
    QTest::keyClick(QtWidget(Form1->CheckBox1), Qt::Key_Space);
    ASSERT_TRUE(seen->shown);
    EXPECT_EQ(seen->title, kTitle);
    // The thrown message has no full stop; the box adds one.
    EXPECT_EQ(seen->text, "Сбой обработчика.");
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
  }
  // The window still answers.  (With no window manager nothing gives the
  // activation back when the box closes.)
  ASSERT_TRUE(Activate(Form1));
  QtWidget(Form1->CheckBox1)->setFocus();
  // Tab from the check box leads to CSpinEdit1, as in the normal order, so keyboard input still
  // works after two errors.
  QTest::keyClick(QtWidget(Form1->CheckBox1), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), QtWidget(Form1->CSpinEdit1));
}

}  // namespace
