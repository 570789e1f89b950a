#include "sequences/preview_screen_a.h"

CPreviewScreenA* g_PreviewScreenA = nullptr;

CPreviewScreenA::CPreviewScreenA() = default;

CPreviewScreenA::~CPreviewScreenA() = default;

bool CPreviewScreenA::Step(HWND) { return true; }
