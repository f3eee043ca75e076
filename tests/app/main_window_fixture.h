// The real main window, started as the program starts it, for one test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "gui_support.h"
#include "main_window.h"
#include "wiring.h"

// Starts the main window as the program does (CreateMainWindow, then
// shown); true once it is exposed.  Form1 is the window.
inline bool ShowMainWindow() {
  CreateMainWindow();
  Application->ShowMainForm();
  return QTest::qWaitForWindowExposed(QtWidget(Form1), 5000);
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ShowMainWindow());
    ASSERT_TRUE(Activate(Form1));
    ASSERT_TRUE(QTest::qWaitFor([] { return Form1->OpenGLPanel1->FramesPresented() > 0; }, 5000));
  }
  void TearDown() override {
    Application->FreeForm(Form1);
    Form1 = nullptr;
  }
  static long long Frames() { return Form1->OpenGLPanel1->FramesPresented(); }
};
