object Form1: TForm1
  Left = 192
  Top = 107
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'GAME TEST'
  ClientHeight = 480
  ClientWidth = 640
  Color = clBtnFace
  Font.Charset = SHIFTJIS_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = 'ＭＳ Ｐゴシック'
  Font.Style = []
  OldCreateOrder = False
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 12
  object Vorn1: TVorn
    DebugOption = [ddoHaltOnError]
    BackColor = 0
    DisableScreenSaver = True
    Use3D = False
    D3DOptions = [MakeZBuffer]
    VsyncAtWindowed = True
    SurfaceLocation = smtCompatible
    BackBufferLocationAtWindowed = bmtCompatible
    OnInit = Vorn1Init
    OnDestroy = Vorn1Destroy
  end
  object VNIDEX1: TVNIDEX
    DebugOption = [dioHaltOnError]
  end
  object Timer1: TTimer
    Interval = 1
    OnTimer = Timer1Timer
  end
end
