// The real main window, started as the program starts it, for one test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "gui_support.h"
#include "main_window.h"

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->SetTitle(QStringLiteral("Зорвата. v2"));
    Application->CreateForm(Form1);
    Application->ShowMainForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1, 5000));
    ASSERT_TRUE(Activate(Form1));
    ASSERT_TRUE(QTest::qWaitFor([] { return Form1->OpenGLPanel1->FramesPresented() > 0; }, 5000));
  }
  void TearDown() override {
    Application->FreeForm(Form1);
    Form1 = nullptr;
  }
  static long long Frames() { return Form1->OpenGLPanel1->FramesPresented(); }
};
