// The main window: the view on the left, the control panel on the right.
// Written against the layer's neutral headers only: built for the desktop
// and for the page.
#pragma once

#include "cspin.h"
#include "forms.h"
#include "openglpanel.h"
#include "stdctrls.h"
#ifdef KORVEX_ANIMATED
#include "animation.h"
#endif

class TForm1 : public TForm {
 public:
  TOpenGLPanel* OpenGLPanel1;
  TPanel* Panel1;
  TTrackBar* TrackBar1;
  TTrackBar* TrackBar2;
  TLabel* Label1;
  TEdit* Edit1;
  TEdit* Edit2;
  TPanel* Panel2;
  TPanel* Panel3;
  TLabel* Label5;
  TBitBtn* BitBtn1;
  TCheckBox* CheckBox1;
  TLabel* Label4;
  TMemo* Memo1;
  TLabel* Label2;
  TCSpinEdit* CSpinEdit1;
  TCSpinEdit* CSpinEdit2;
  TCSpinEdit* CSpinEdit3;
#ifdef KORVEX_ANIMATED
  TAnimationEffect* AnimationEffect1;
#endif

  void OpenGLPanel1Paint(TObject* Sender);
  void OpenGLPanel1Resize(TObject* Sender);
  void OpenGLPanel1Init(TObject* Sender);
  void TrackBar1Change(TObject* Sender);
  void TrackBar2Change(TObject* Sender);
  void Edit1Change(TObject* Sender);
  void Edit2Change(TObject* Sender);
  void FormCreate(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void CSpinEdit1Change(TObject* Sender);
  void CSpinEdit2Change(TObject* Sender);
  void CSpinEdit3Change(TObject* Sender);

  explicit TForm1(TControl* Owner);

  // What the view shows, in words: the angles, the point and the grid.
  String ViewDescription() const;
};

extern TForm1* Form1;
