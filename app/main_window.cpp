/*
 * Lays out the main window from fixed values and ties its controls to viewState, the state that
 * the handlers write and ViewDescription reads. The constructor builds the controls and then binds
 * their events, so later changes go from a control through its handler into viewState and on to a
 * repaint. Each angle has two controls, a slider and a text box, whose handlers update each other;
 * a coordinate has one spin edit. The grid has no copy in viewState: the check box itself holds
 * it.
 */
#include "main_window.h"

#include <cfloat>
#include <cmath>
#include <optional>

#include "scene.h"
#include "sysutils.h"
#include "view_state.h"

// Some handlers reach the controls through this pointer and not through `this`. The constructor
// does not set it, so it has to point at the window before FormCreate, the first paint or a click
// on the OK button runs.
TForm1* Form1 = nullptr;

namespace {
// Face and character set are the same for all fonts made here; callers vary height, colour and
// style bits.
TFont MakeFont(int height, TColor color, int style = 0) {
  TFont f;
  f.Name = "MS Sans Serif";
  f.Height = height;
  f.Color = color;
  f.Charset = DEFAULT_CHARSET;
  f.Style = style;
  return f;
}
}  // namespace

TForm1::TForm1(TControl* Owner) : TForm(Owner) {
  // The stored layout: every value is applied before the events are bound,
  // so building the window runs no handler.
  SetCaption("Зорвата. Точка общего положения. 07.06.2004");
  // The two halves fill this width exactly: 480 for the view and 324 for the panel make 804.
  SetClientWidth(804);
  SetClientHeight(519);
  SetPosition(poScreenCenter);
  SetColor(clBtnFace);
  SetFont(MakeFont(-11, clWindowText));

  OpenGLPanel1 = new TOpenGLPanel(this);
  OpenGLPanel1->SetBounds(0, 0, 480, 519);
  OpenGLPanel1->SetAlign(alClient);
  OpenGLPanel1->SetTabOrder(0);
  OpenGLPanel1->SetHint("Использование OpenGL в курсе начертательной геометрии");
  OpenGLPanel1->SetShowHint(true);
  OpenGLPanel1->SetParentShowHint(false);

  Panel1 = new TPanel(this);
  Panel1->SetBounds(480, 0, 324, 519);
  Panel1->SetAlign(alRight);
  Panel1->SetTabOrder(1);
  Panel1->SetFont(MakeFont(-19, clRed));

  Label1 = new TLabel(Panel1);
  Label1->SetBounds(8, 16, 305, 16);
  Label1->SetFont(MakeFont(-13, clRed, fsBold));
  Label1->SetCaption("Углы проворота по осям X и Y от 0 до 360");

  TrackBar1 = new TTrackBar(Panel1);
  TrackBar1->SetBounds(8, 48, 257, 45);
  TrackBar1->SetMax(360);
  TrackBar1->SetFrequency(1);
  TrackBar1->SetTabOrder(0);

  TrackBar2 = new TTrackBar(Panel1);
  TrackBar2->SetBounds(8, 96, 257, 45);
  TrackBar2->SetMax(360);
  TrackBar2->SetFrequency(1);
  TrackBar2->SetTabOrder(1);

  Edit1 = new TEdit(Panel1);
  Edit1->SetBounds(272, 48, 41, 32);
  Edit1->SetFont(MakeFont(-19, clTeal));
  // The text matches the position that OpenGLPanel1Init gives the slider later. Nothing is written
  // to viewState here, as no handler is bound yet.
  Edit1->SetText("30");
  Edit1->SetTabOrder(2);

  Edit2 = new TEdit(Panel1);
  Edit2->SetBounds(272, 88, 41, 32);
  Edit2->SetFont(MakeFont(-19, clTeal));
  Edit2->SetText("20");
  Edit2->SetTabOrder(3);

  Panel2 = new TPanel(Panel1);
  Panel2->SetBounds(1, 344, 322, 174);
  Panel2->SetAlign(alBottom);
  Panel2->SetTabOrder(4);

  Label4 = new TLabel(Panel2);
  Label4->SetAutoSize(false);
  Label4->SetBounds(24, 144, 210, 13);
  Label4->SetFont(MakeFont(-11, clBlack));
  Label4->SetCaption("Проект korvex: учебная программа");
  Label4->SetHint("Разработка: команда проекта korvex. Связь: korvex@example.org");
  Label4->SetShowHint(true);
  Label4->SetParentShowHint(false);

  Label2 = new TLabel(Panel2);
  Label2->SetBounds(32, 8, 264, 24);
  Label2->SetCaption("Кооординаты точки ( X, Y, Z )");

  BitBtn1 = new TBitBtn(Panel2);
  BitBtn1->SetBounds(208, 96, 83, 33);
  BitBtn1->SetKind(bkOK);
  BitBtn1->SetTabOrder(0);

  CheckBox1 = new TCheckBox(Panel2);
  CheckBox1->SetBounds(72, 104, 89, 25);
  CheckBox1->SetCaption("Сетка");
  CheckBox1->SetTabOrder(1);

  CSpinEdit1 = new TCSpinEdit(Panel2);
  CSpinEdit1->SetBounds(32, 40, 65, 34);
  CSpinEdit1->SetIncrement(20);
  CSpinEdit1->SetMaxValue(100);
  CSpinEdit1->SetTabOrder(2);
  // Like the two values below, this is set before OnChange is bound, so the point in viewState
  // does not come from here; the two must agree for the first picture to match the boxes.
  CSpinEdit1->SetValue(20);

  CSpinEdit2 = new TCSpinEdit(Panel2);
  CSpinEdit2->SetBounds(128, 40, 65, 34);
  CSpinEdit2->SetIncrement(20);
  CSpinEdit2->SetMaxValue(100);
  CSpinEdit2->SetTabOrder(3);
  CSpinEdit2->SetValue(40);

  CSpinEdit3 = new TCSpinEdit(Panel2);
  CSpinEdit3->SetBounds(224, 40, 65, 34);
  CSpinEdit3->SetIncrement(20);
  CSpinEdit3->SetMaxValue(100);
  CSpinEdit3->SetTabOrder(4);
  CSpinEdit3->SetValue(60);

  Panel3 = new TPanel(Panel1);
  // Stands directly on top of Panel2: 136 + 208 = 344, where Panel2 begins. Both are aligned to
  // the bottom.
  Panel3->SetBounds(1, 136, 322, 208);
  Panel3->SetAlign(alBottom);
  Panel3->SetTabOrder(5);

  Label5 = new TLabel(Panel3);
  Label5->SetBounds(64, 8, 182, 24);
  Label5->SetCaption("Результаты работы:");

  Memo1 = new TMemo(Panel3);
  Memo1->SetBounds(16, 40, 289, 121);
  Memo1->SetFont(MakeFont(-16, clTeal));
  Memo1->SetLines({
      "/// Написаны свои функции для точки",
      "Point(xn, yn, zn );//  A",
      "Point(xn, yn,  0 );//  A1",
      "Point(xn,  0, zn );// A2",
      "Point( 0, yn, zn );// A3",
  });
  Memo1->SetTabOrder(0);

#ifdef KORVEX_ANIMATED
  AnimationEffect1 = new TAnimationEffect(this);
  AnimationEffect1->AnimateOnShow = true;
  AnimationEffect1->AnimateOnHide = true;
  AnimationEffect1->EffectType = etRandom;
  AnimationEffect1->Steps = 50;
  AnimationEffect1->Frames = 6;
  AnimationEffect1->Delay = 500;
  AnimationEffect1->FireworkBlasts = 10;
#endif

  // Names for screen readers, from each control's label or role.
  OpenGLPanel1->SetAccessibleName("Вид: точка A и её проекции");
  Panel1->SetAccessibleName("Управление");
  TrackBar1->SetAccessibleName("Угол X");
  TrackBar2->SetAccessibleName("Угол Y");
  Edit1->SetAccessibleName("Угол X, градусы");
  Edit2->SetAccessibleName("Угол Y, градусы");
  Panel2->SetAccessibleName("Координаты точки");
  CSpinEdit1->SetAccessibleName("X");
  CSpinEdit2->SetAccessibleName("Y");
  CSpinEdit3->SetAccessibleName("Z");
  CheckBox1->SetAccessibleName("Сетка");
  BitBtn1->SetAccessibleName("OK");
  Panel3->SetAccessibleName("Результаты");
  Memo1->SetAccessibleName("Результаты работы");
  // Evaluated at the time of each call, so the description follows the current state. The lambda
  // holds `this` and must not be called once the form is gone.
  OpenGLPanel1->Describe = [this] { return ViewDescription(); };

  // The events, bound once the layout stands.
  OnCreate = {this, &TForm1::FormCreate};
  OpenGLPanel1->OnInit = {this, &TForm1::OpenGLPanel1Init};
  OpenGLPanel1->OnResize = {this, &TForm1::OpenGLPanel1Resize};
  OpenGLPanel1->OnPaint = {this, &TForm1::OpenGLPanel1Paint};
  TrackBar1->OnChange = {this, &TForm1::TrackBar1Change};
  TrackBar2->OnChange = {this, &TForm1::TrackBar2Change};
  Edit1->OnChange = {this, &TForm1::Edit1Change};
  Edit2->OnChange = {this, &TForm1::Edit2Change};
  BitBtn1->OnClick = {this, &TForm1::BitBtn1Click};
  CheckBox1->OnClick = {this, &TForm1::CheckBox1Click};
  CSpinEdit1->OnChange = {this, &TForm1::CSpinEdit1Change};
  CSpinEdit2->OnChange = {this, &TForm1::CSpinEdit2Change};
  CSpinEdit3->OnChange = {this, &TForm1::CSpinEdit3Change};
}

// Angles and coordinates come from viewState and not from the text boxes, so what is described is
// the value after parsing and capping, not what was typed.
String TForm1::ViewDescription() const {
  const auto number = [](float v) { return FloatToStrG(static_cast<double>(v), 6); };
  return "Углы поворота: X " + number(viewState.rotX) + "°, Y " + number(viewState.rotY) +
         "°. Точка A: X " + number(viewState.xn) + ", Y " + number(viewState.yn) + ", Z " +
         number(viewState.zn) + ". " + (CheckBox1->Checked() ? "Сетка показана." : "Сетка скрыта.");
}

// ---- View set-up and painting ---------------------------------------------

void TForm1::OpenGLPanel1Init(TObject*) {
  // The view is set up before the sliders move, because their handlers are bound by now and a
  // changed position can ask for a repaint.
  InitView(OpenGLPanel1->DeviceWidth(), OpenGLPanel1->DeviceHeight());
  TrackBar1->SetPosition(30);
  TrackBar2->SetPosition(20);
}

void TForm1::OpenGLPanel1Resize(TObject*) {
  SetupView(OpenGLPanel1->DeviceWidth(), OpenGLPanel1->DeviceHeight());
}

void TForm1::OpenGLPanel1Paint(TObject*) { PaintScene(Form1->CheckBox1->Checked()); }

// ---- Control handlers -----------------------------------------------------

namespace {
// An angle typed into a text box: 0..360, anything else or nothing is 0.
void ReadAngle(TEdit* edit, float& angle) {
  // The text is read with the decimal separator in use, so the same characters can be a number
  // under one setting and not under another.
  const std::optional<double> v = TextToFloat(edit->Text(), DecimalSeparator());
  // No number, or none a float holds.
  if (!v || !(std::fabs(*v) <= static_cast<double>(FLT_MAX))) {
    // The test above is negated so that a NaN, which fails every comparison, also ends here as 0,
    // as does a number too large for the cast to float below.
    angle = 0.0f;
    return;
  }
  angle = static_cast<float>(*v);
  if (angle < 0.0f) angle = 0.0f;
  // Past the full turn the angle drops to 0 and is not held at the limit: 360 stays 360, 361 gives
  // 0.
  if (angle > 360.0f) angle = 0.0f;
}

// A coordinate from its spin edit, capped at 100.
void ReadCoordinate(TCSpinEdit* spin, float& coordinate) {
  try {
    // Written before the cap is checked, through a reference into viewState, so the caller has
    // only to repaint.
    coordinate = static_cast<float>(spin->Value());
    if (coordinate > 100.0f) {
      coordinate = 100.0f;
      // Puts the cap back into the box. This can run the change handler again; that pass reads
      // 100, which is not above the limit, and so stops there.
      spin->SetValue(100);
    }
  } catch (...) {
    // A value that cannot be read counts as 0, and the exception does not leave the handler.
    coordinate = 0.0f;
  }
}
}  // namespace

void TForm1::TrackBar1Change(TObject*) {
  viewState.rotX = static_cast<float>(TrackBar1->Position());
  OpenGLPanel1->Repaint();
  // Writing the text can run Edit1Change, which brings the same whole number back: 45 becomes
  // "45", is read as 45 and sets the slider to 45. The round trip leaves the angle as it was.
  Edit1->SetText(IntToStr(TrackBar1->Position()));
}

void TForm1::TrackBar2Change(TObject*) {
  viewState.rotY = static_cast<float>(TrackBar2->Position());
  OpenGLPanel1->Repaint();
  Edit2->SetText(IntToStr(TrackBar2->Position()));
}

void TForm1::Edit1Change(TObject*) {
  ReadAngle(Edit1, viewState.rotX);
  // The slider holds whole degrees and the cast cuts the fraction off: 45.7 puts it at 45. Text
  // that is no number has already become 0, so the slider goes to 0 with it.
  TrackBar1->SetPosition(static_cast<int>(viewState.rotX));
  OpenGLPanel1->Repaint();
}

void TForm1::Edit2Change(TObject*) {
  ReadAngle(Edit2, viewState.rotY);
  TrackBar2->SetPosition(static_cast<int>(viewState.rotY));
  OpenGLPanel1->Repaint();
}

void TForm1::CSpinEdit1Change(TObject*) {
  // The coordinate is stored before the repaint, so the new picture is asked for with the new
  // point in place.
  ReadCoordinate(CSpinEdit1, viewState.xn);
  OpenGLPanel1->Repaint();
}

void TForm1::CSpinEdit2Change(TObject*) {
  ReadCoordinate(CSpinEdit2, viewState.yn);
  OpenGLPanel1->Repaint();
}

void TForm1::CSpinEdit3Change(TObject*) {
  ReadCoordinate(CSpinEdit3, viewState.zn);
  OpenGLPanel1->Repaint();
}

void TForm1::FormCreate(TObject*) {
  // The results stay hidden until BitBtn1Click shows them; no other handler here hides them again.
  Form1->Panel3->Hide();
  Form1->CheckBox1->SetChecked(true);
}

void TForm1::BitBtn1Click(TObject*) {
  Form1->Panel3->Show();
  OpenGLPanel1->Repaint();
}

// Nothing to store: OpenGLPanel1Paint and ViewDescription ask the check box itself.
void TForm1::CheckBox1Click(TObject*) { OpenGLPanel1->Repaint(); }
