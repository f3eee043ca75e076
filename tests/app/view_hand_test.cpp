// The view in the hand: turning it by dragging, and its picture on the
// clipboard and in a file.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <utility>

#include "epure_companion.h"
#include "gui_support.h"
#include "main_window.h"
#include "main_window_fixture.h"
#include "picture_files.h"
#include "qt_picturewindow.h"
#include "view_hand.h"
#include "view_state.h"
#include "wiring.h"

namespace {

// Half the movement is added to the angle at the press, the sum is rounded with halves away from
// zero, and then it is wrapped into 0 to 359. So 20 and -1 give 19.5 and 20, while 0 and -1 give
// -0.5, which rounds to -1 and wraps to 359. An angle of 360 comes back as 0 even with no
// movement.
TEST(DraggedAngle, HalfADegreeAPixelRoundedAndWrapped) {
  struct Case {
    int at_press;
    double movement;
    int expected;
  } const cases[] = {
      {20, 100, 70}, {20, -200, 280}, {30, 60, 60},   {0, 0, 0},        {359, 2, 0},
      {0, -1, 359},  {20, 1, 21},     {20, -1, 20},   {20, 0.9, 20},    {20, 3, 22},
      {20, -3, 19},  {0, 720, 0},     {0, -721, 359}, {10, 1440.4, 10}, {360, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DraggedAngle(c.at_press, c.movement), c.expected)
        << c.at_press << " + " << c.movement << " px";
}

// Presses the left button over the view, moves through the steps given
// (each relative to the press) and lets go at the last one.
class ViewDrag : public MainWindowTest {
 protected:
  // The steps are offsets from the press and do not add up: {10, 0}, {50, 0}, {100, 0} is a drag
  // of 100 pixels, not 160.
  static void Drag(QPoint from, const std::vector<QPoint>& steps) {
    // The mouse events go to the view's own window surface, not to the panel's widget.
    QWindow* view = QtSurface(Form1->OpenGLPanel1);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    for (const QPoint& s : steps) {
      QTest::mouseMove(view, from + s);
    }
    // With no steps the button comes up where it went down, which makes a plain click.
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier,
                        from + (steps.empty() ? QPoint() : steps.back()));
    // Events still queued are handled here, so that the caller compares angles and frame counts
    // only after they have taken effect.
    QCoreApplication::processEvents();
  }
  // The boxes' texts, the bars' positions and the angles in viewState go into one string, so a
  // single comparison shows if one of the three has fallen out of step.
  static QString Angles() {
    return QStr(Form1->Edit1->Text() + "/" + Form1->Edit2->Text()) + " bars " +
           QString::number(Form1->TrackBar1->Position()) + "/" +
           QString::number(Form1->TrackBar2->Position()) + " view " +
           QString::number(viewState.rotX) + "/" + QString::number(viewState.rotY);
  }
};

TEST_F(ViewDrag, TurnsTheViewThroughTheBarsAndKeepsTheFocus) {
  QWidget* focused = QApplication::focusWidget();
  // The focus starts on the first track bar; a drag must leave it there, so that the keys go on
  // working on the bar.
  ASSERT_EQ(focused, QtWidget(Form1->TrackBar1));
  const QPoint from(100, 150);
  struct Step {
    const char* what;
    std::vector<QPoint> moves;
    const char* expected;
  } const steps[] = {
      {"right 100", {{10, 0}, {50, 0}, {100, 0}}, "30/70 bars 30/70 view 30/70"},
      {"down 60", {{0, 30}, {0, 60}}, "60/70 bars 60/70 view 60/70"},
      {"left 200 wraps", {{-100, 0}, {-200, 0}}, "60/330 bars 60/330 view 60/330"},
      {"up 120 wraps", {{0, -120}}, "0/330 bars 0/330 view 0/330"},
      {"a click", {}, "0/330 bars 0/330 view 0/330"},
  };
  // Each drag starts from the angles the last one left, so the order of the cases matters.
  // Sideways movement turns the second angle and up or down the first: from 30/20, right 100 gives
  // 20 + 50 = 70, down 60 gives 30 + 30 = 60, and left 200 gives 70 - 100 = -30, shown as 330.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const long long frames = Frames();
    Drag(from, s.moves);
    EXPECT_EQ(Angles(), s.expected);
    if (s.moves.empty()) {
      EXPECT_EQ(Frames(), frames) << "a click draws nothing";
    }
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_TRUE(QtWidget(Form1)->isActiveWindow());
  }
}

TEST_F(ViewDrag, MovementWithinTheDragDistanceIsAClick) {
  const int distance = QGuiApplication::styleHints()->startDragDistance();
  // With a distance of 1 the shorter move below would be no movement at all and prove nothing.
  ASSERT_GT(distance, 1);
  Drag({100, 150}, {{distance - 1, 0}});
  EXPECT_EQ(Angles(), "30/20 bars 30/20 view 30/20");
  // Once beyond it, the whole way from the press counts.
  Drag({100, 150}, {{distance - 1, 0}, {distance, 0}, {40, 0}});
  // All 40 pixels count, 20 + 20 = 40; the part within the drag distance is not taken off.
  EXPECT_EQ(Angles(), "30/40 bars 30/40 view 30/40");
}

TEST_F(ViewDrag, TheReleaseCountsWhereTheLastMoveWasMergedAway) {
  QWindow* view = QtSurface(Form1->OpenGLPanel1);
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, {100, 100});
  QTest::mouseMove(view, {120, 100});
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, {160, 140});
  // The one move seen was 20 pixels to the right, but the release is 60 right and 40 down from the
  // press: 30 + 20 = 50 and 20 + 30 = 50.
  EXPECT_EQ(Angles(), "50/50 bars 50/50 view 50/50");
}

TEST_F(ViewDrag, ShowsAClosedHandOnlyWhileDragging) {
  QWindow* view = QtSurface(Form1->OpenGLPanel1);
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, {100, 100});
  // A press alone may still turn out to be a click, so the cursor stays an arrow until the mouse
  // has moved far enough.
  EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
  QTest::mouseMove(view, {130, 100});
  EXPECT_EQ(view->cursor().shape(), Qt::ClosedHandCursor);
  EXPECT_TRUE(Form1->OpenGLPanel1->MouseHeld());
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, {130, 100});
  EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(Form1->OpenGLPanel1->MouseHeld());
}

using ViewPicture = MainWindowTest;

TEST_F(ViewPicture, TheMenuNamesItsItems) {
  ViewHand* hand = TheViewHand();
  ASSERT_NE(hand, nullptr);
  // The popup is held until the test ends because the menu and the actions below are reached
  // through it.
  const std::unique_ptr<TPopupMenu> popup = hand->MakeMenu();
  QMenu* menu = QtMenu(popup.get());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->parentWidget(), QtWidget(Form1));
  EXPECT_FALSE(menu->accessibleName().isEmpty());
  QStringList items;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    items << a->text();
    EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
  }
  EXPECT_EQ(items, QStringList({"Копировать изображение", "Сохранить изображение…", "Эпюр точки A",
                                "Проверь себя…"}));
  // The épure's item and the self-check's show their keys.
  const QList<QAction*> actions = menu->actions();
  // The two items are found by counting from the end, so a new item or separator after the épure's
  // needs these positions changed.
  for (auto [action, key] : {std::pair{actions[actions.size() - 2], Qt::Key_F3},
                             std::pair{actions.back(), Qt::Key_F4}}) {
    EXPECT_EQ(action->shortcut(), QKeySequence(key)) << action->text().toStdString();
    // Qt can leave shortcuts out of context menus, depending on the platform, so their being shown
    // is checked apart from their being set.
    EXPECT_TRUE(action->isShortcutVisibleInContextMenu());
  }
}

// The keys for a context menu open the view's menu at the view's centre
// from whichever control has the focus, change nothing, and give the focus
// back when the menu closes.
TEST_F(ViewPicture, TheContextMenuKeysOpenTheMenuAtTheViewsCentre) {
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {{Qt::Key_F10, Qt::ShiftModifier}, {Qt::Key_Menu, Qt::NoModifier}};
  // The centre is taken in screen coordinates, since the popup's geometry, as a window of its own,
  // is in them too.
  const QPoint centre = QtWidget(Form1->OpenGLPanel1)
                            ->mapToGlobal(QPoint(Form1->OpenGLPanel1->Width() / 2,
                                                 Form1->OpenGLPanel1->Height() / 2));
  for (QWidget* control :
       Widgets({Form1->Edit1, Form1->CSpinEdit2, Form1->TrackBar1, Form1->BitBtn1})) {
    for (const auto& k : keys) {
      SCOPED_TRACE(control->accessibleName().toStdString() + " " + std::to_string(k.key));
      control->setFocus();
      ASSERT_TRUE(QTest::qWaitFor([control] { return control->hasFocus(); }, 2000));
      // The view's description and the first angle's text are kept together, to show that the key
      // neither turned the view nor edited the box.
      const String before = Form1->ViewDescription() + Form1->Edit1->Text();
      QString opened;
      QRect at;
      // The timer must be set before the key is sent: it fires while the key click is still being
      // handled and the menu is up. It notes the name and place first, as Escape then closes the
      // menu.
      QTimer::singleShot(0, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        // With no menu the name stays empty, and the comparison after the key click reports it.
        if (!popup) return;
        opened = popup->accessibleName();
        at = popup->geometry();
        QTest::keyClick(popup, Qt::Key_Escape);
      });
      QTest::keyClick(control, k.key, k.modifiers);
      EXPECT_EQ(opened, "Меню вида");
      EXPECT_EQ(at.topLeft(), centre);
      // Closed by Escape: on Wayland, once the compositor has taken the
      // popup down, which a loaded machine may take a moment over.
      EXPECT_TRUE(
          QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
      EXPECT_EQ(QApplication::focusWidget(), control);
      EXPECT_EQ(Form1->ViewDescription() + Form1->Edit1->Text(), before);
    }
  }
}

// Its last item, picked with the keys alone, opens the épure.
TEST_F(ViewPicture, TheEpureIsPickedFromTheMenuByKeys) {
  QtWidget(Form1->Edit2)->setFocus();
  // As above, the keys that pick the item have to be queued before the menu opens.
  QTimer::singleShot(0, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      // From the first item up to the last, the self-check's, and up again.
      QTest::keyClick(popup, Qt::Key_Up);
      // The épure's item is the last but one, so it takes a second step up.
      QTest::keyClick(popup, Qt::Key_Up);
      QTest::keyClick(popup, Qt::Key_Return);
    }
  });
  QTest::keyClick(QtWidget(Form1->Edit2), Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_NE(TheEpureWindow(), nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(QtPictureWindow(&TheEpureWindow()->Window()), 5000));
}

TEST_F(ViewPicture, CopiedAndSavedPicturesAreThePresentedFrame) {
  // Turning the view away from its starting angle makes an old frame differ from the one expected.
  Form1->TrackBar2->SetPosition(70);
  const QImage shown = RepaintAndCapture(Form1->OpenGLPanel1);
  ASSERT_FALSE(shown.isNull());
  // The picture is measured in device pixels, which outnumber the panel's own units on a scaled
  // screen.
  EXPECT_EQ(shown.size(),
            QSize(Form1->OpenGLPanel1->DeviceWidth(), Form1->OpenGLPanel1->DeviceHeight()));

  ViewHand* hand = TheViewHand();
  ASSERT_NE(hand, nullptr);
  const long long frames = Frames();
  hand->CopyViewPicture();
  EXPECT_EQ(Frames(), frames + 1) << "the copied frame is presented too";
  // Comparing images compares their formats too, and the clipboard may hand back another one, so
  // the copy is converted first.
  const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(copied, shown);

  QTemporaryDir dir;
  const QString path = dir.filePath("view.png");
  ASSERT_EQ(WriteWholeFile(path, PngBytes(ToQImage(Form1->OpenGLPanel1->GrabFrame()))), QString());
  // PNG loses nothing, so the file read back must match the shown frame pixel for pixel.
  EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), shown);
}

// WriteWholeFile returns an empty string when the file is written and the reason when it is not.
TEST(WholeFile, WritesAllOrNothingAndSaysWhy) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.png");
  EXPECT_EQ(WriteWholeFile(path, "first"), QString());
  // A second write to the same path replaces the content instead of adding to it or refusing.
  EXPECT_EQ(WriteWholeFile(path, "second"), QString());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "second");

  // A folder's name, and a folder that is not there: a reason, the folder
  // left alone, and no temporary file left behind.
  QDir(dir.path()).mkdir("folder");
  for (const QString& bad : {dir.filePath("folder"), dir.filePath("missing/a.png")}) {
    SCOPED_TRACE(bad.toStdString());
    EXPECT_FALSE(WriteWholeFile(bad, "x").isEmpty());
  }
  EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
  // Hidden files are listed as well, so a leftover temporary file with a leading dot would show;
  // the folder is not a file and stays out of the list.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"a.png"}));
  // The message has to name both the file and the reason, so each is looked for by itself.
  EXPECT_TRUE(SaveFailedText("/x/a.png", "Permission denied").contains("/x/a.png"));
  EXPECT_TRUE(SaveFailedText("/x/a.png", "Permission denied").contains("Permission denied"));
}

}  // namespace
