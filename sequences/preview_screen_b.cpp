#include "sequences/preview_screen_b.h"

CPreviewScreenB* g_PreviewScreenB = nullptr;

CPreviewScreenB::CPreviewScreenB() = default;

CPreviewScreenB::~CPreviewScreenB() = default;

bool CPreviewScreenB::Step(HWND) { return true; }
