#include "scenario/scenario.h"

#include "graphics/dib.h"

CScenario* g_Scenario = nullptr;

CDib* g_WindowDib = nullptr;
CDib* g_WindowWDib = nullptr;
CDib* g_WindowLDib = nullptr;
CDib* g_TextLayerDib = nullptr;
CDib* g_WNameDib = nullptr;
CDib* g_WinNameWDib = nullptr;
CDib* g_WinNameDib = nullptr;
CDib* g_NamePlateDib = nullptr;
CDib* g_WinAreaWDib = nullptr;
CDib* g_WinAreaDib = nullptr;
CDib* g_WDayDib = nullptr;
CDib* g_WAreaDib = nullptr;
CDib* g_WinAreaLDib = nullptr;
CDib* g_WinMenuDib = nullptr;
CDib* g_WindowPDib = nullptr;
CDib* g_CWaitDib = nullptr;
CDib* g_ClickWaitDib = nullptr;
CDib* g_SelectBaseDib = nullptr;
CDib* g_TIconDib = nullptr;
CDib* g_GaijiDib = nullptr;
CDib* g_SelectPDib = nullptr;
CDib* g_LayerDib[10] = {};
CDib* g_RotateDib = nullptr;
CDib* g_CharaDib[15] = {};
CDib* g_MotionEndDib = nullptr;
CDib* g_ScreenSnapshot = nullptr;
CDib* g_FadeBaseDib = nullptr;
CDib* g_ParticleDib = nullptr;
CDib* g_OverlayDib = nullptr;

RECT g_QuickMenuCellRect[10] = {};
RECT g_QuickMenuHitRect[10] = {};
RECT g_QuickMenuDrawRect[10] = {};
RECT g_QuickMenuCellRectV[10] = {};
RECT g_QuickMenuHitRectV[10] = {};
RECT g_QuickMenuDrawRectV[10] = {};

CScenario::CScenario(HWND window) : hwnd(window) {
  indicatorOn = 1;
  particleLevel = 1;
  particleState = RECT{0, 0, 800, 600};
}

CScenario::~CScenario() {
  delete[] txText;
  txText = nullptr;
  delete[] scriptBuffer;
  scriptBuffer = nullptr;
  delete[] messageText;
  messageText = nullptr;
  delete[] speakerName;
  speakerName = nullptr;
  delete[] bgmNameCopy;
  bgmNameCopy = nullptr;
  for (char*& text : choiceText) {
    delete[] text;
    text = nullptr;
  }
  delete g_ScreenSnapshot;
  g_ScreenSnapshot = nullptr;
}
