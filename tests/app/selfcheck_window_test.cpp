// The self-check window on the real main window: F4 opens one window and
// leaves the main window as it was; a variant out of range is put within; a task answered wrong
// from the keyboard locks its boxes and shows the answer; a third projection answered with a click
// snapped to whole units, then drawn complete with the student's point beside the right one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "epure.h"
#include "main_window_fixture.h"
#include "selfcheck_window.h"

namespace {

class SelfCheckWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    QTest::keyClick(QtWidget(Form1), Qt::Key_F4);
    form = TheSelfCheckForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidget(form), 5000));
    ASSERT_TRUE(Activate(form));
  }
  void TearDown() override {
    // A fresh window for the next test.
    if (form) Application->FreeForm(form);
    EXPECT_EQ(TheSelfCheckForm(), nullptr);
    MainWindowTest::TearDown();
  }
  static QString Caption(const TLabel* label) { return QtLabel(label)->text(); }
  // The control that has the window's focus (whether or not the window is
  // the active one).
  bool HasWindowFocus(const TControl* control) const {
    return QtWidget(form)->focusWidget() == QtWidget(control);
  }
  TSelfCheckForm* form = nullptr;
};

TEST_F(SelfCheckWindowTest, F4OpensOneWindowAndLeavesTheMainWindowAsItWas) {
  QWidget* window = QtWidget(form);
  EXPECT_EQ(window->windowTitle(), "Проверь себя");
  EXPECT_TRUE(window->isWindow());
  QTest::keyClick(QtWidget(Form1), Qt::Key_F4);
  EXPECT_EQ(TheSelfCheckForm(), form);
  EXPECT_EQ(Form1->CSpinEdit1->Text(), "20");
  EXPECT_EQ(Form1->TrackBar1->Position(), 30);
  // Before a start: no picture, no boxes; Enter starts.
  EXPECT_FALSE(form->Picture->Showing());
  EXPECT_EQ(form->DefaultButton(), form->StartButton);
  // A variant beyond 1..99 starts the nearest one, shown in the box.
  form->VariantEdit->SetText("150");
  form->StartButton->Click();
  ASSERT_TRUE(form->Series());
  EXPECT_EQ(form->Series()->Variant(), 99);
  EXPECT_EQ(form->VariantEdit->Text(), "99");
}

TEST_F(SelfCheckWindowTest, AWrongReadingThenAClickedThirdProjection) {
  // A series going on; another variant typed, and Enter starts it.
  form->StartButton->Click();
  form->VariantEdit->SetFocus();
  QTest::keyClick(QtEdit(form->VariantEdit), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QtEdit(form->VariantEdit), "7");
  QTest::keyClick(QtEdit(form->VariantEdit), Qt::Key_Return);
  ASSERT_TRUE(form->Series());
  EXPECT_EQ(form->Series()->Variant(), 7);
  EXPECT_EQ(Caption(form->HeadingLabel), "Задание 1 из 10. Координаты точки по эпюру");
  EXPECT_TRUE(HasWindowFocus(form->AnswerEdits[0]));
  for (auto [edit, text] : {std::pair{form->AnswerEdits[0], "35"},
                            {form->AnswerEdits[1], "85"},
                            {form->AnswerEdits[2], "95"}})
    QTest::keyClicks(QtEdit(edit), text);
  QTest::keyClick(QtEdit(form->AnswerEdits[2]), Qt::Key_Return);
  EXPECT_EQ(Caption(form->FeedbackLabel), "Неверно. Ответ: X = 35, Y = 85, Z = 100");
  EXPECT_EQ(Caption(form->ScoreLabel), "Верно: 0 из 1");
  EXPECT_TRUE(QtEdit(form->AnswerEdits[2])->isReadOnly());
  EXPECT_EQ(QtButton(form->ActionButton)->text(), "Дальше");
  QTest::keyClick(QtEdit(form->AnswerEdits[2]), Qt::Key_Return);

  // A (40; 0; 70): A₃ at (0; 70), hidden until checked; the marker starts
  // at (50; 50).
  EXPECT_EQ(Caption(form->HeadingLabel), "Задание 2 из 10. Третья проекция");
  EXPECT_TRUE(HasWindowFocus(form->Picture));
  EXPECT_FALSE(form->AnswerEdits[0]->Showing());
  EXPECT_EQ(form->Picture->Picture().find("class=\"a3\""), std::string::npos);
  const epure::Drawing d =
      epure::Layout(40, 0, 70, TSelfCheckForm::kPictureWidth, TSelfCheckForm::kPictureHeight);
  // About 1.2 units right and 69.6 up: snapped to (1; 70), within the
  // tolerance.
  const QPoint click(qRound(d.origin.x + 1.2 * d.scale), qRound(d.origin.y - 69.6 * d.scale));
  QTest::mouseClick(QtWidget(form->Picture), Qt::LeftButton, {}, click);
  EXPECT_EQ(form->Series()->MarkerPlace(), (selfcheck::Marker{1, 70}));
  EXPECT_NE(form->Picture->Description().find("Метка A₃: вправо 0,1, вверх 7"), std::string::npos)
      << form->Picture->Description();
  QTest::keyClick(QtWidget(form->Picture), Qt::Key_Return);
  EXPECT_EQ(Caption(form->FeedbackLabel), "Верно");
  EXPECT_EQ(Caption(form->ScoreLabel), "Верно: 1 из 2");
  // The full construction: A₃ drawn, the marker beside it, and locked.
  EXPECT_NE(form->Picture->Picture().find("class=\"a3\""), std::string::npos);
  EXPECT_NE(form->Picture->Picture().find("class=\"marker\""), std::string::npos);
  QTest::keyClick(QtWidget(form->Picture), Qt::Key_Left);
  EXPECT_EQ(form->Series()->MarkerPlace(), (selfcheck::Marker{1, 70})) << form->Series()->Index();
}

}  // namespace
