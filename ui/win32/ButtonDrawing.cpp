// The six owner-drawn command buttons and the control colours: white text
// on black everywhere, with one black brush kept for the window's life.
#include "ui/ButtonPlan.h"
#include "ui/win32/MainWindowState.h"

namespace {

RECT ToRect(const ButtonRect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

LRESULT OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlType != ODT_BUTTON) return TRUE;
  const HDC dc = item.hDC;
  wchar_t caption[255];
  // The limit of 255 includes the NUL, so a caption is cut after 254 characters. The text is
  // measured before planning because the plan places the caption by its extent.
  const int length = GetWindowTextW(item.hwndItem, caption, 255);
  SIZE extent{};
  GetTextExtentPoint32W(dc, caption, length, &extent);
  const ButtonDrawing plan = PlanButtonDrawing(
      {item.rcItem.left, item.rcItem.top, item.rcItem.right,
       item.rcItem.bottom},
      (item.itemState & ODS_SELECTED) != 0,
      (item.itemState & ODS_DISABLED) != 0, extent.cx, extent.cy);

  RECT frame = ToRect(plan.frame);
  DrawFrameControl(dc, &frame, DFC_BUTTON, plan.frameState);
  const RECT fill = ToRect(plan.fill);
  const HBRUSH brush = CreateSolidBrush(plan.fillColour);
  FillRect(dc, &fill, brush);
  // The fill brush lives for one drawing only; kept, it would add a GDI object with each repaint.
  DeleteObject(brush);

  // Otherwise the text output would paint the background colour behind the letters, over the fill.
  SetBkMode(dc, TRANSPARENT);
  // The embossed look comes from DSS_DISABLED, so captionColour is used only in the other branch.
  if (plan.embossed) {
    DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(caption),
               static_cast<WPARAM>(length), plan.captionX, plan.captionY,
               extent.cx, extent.cy, DST_TEXT | DSS_DISABLED);
  } else {
    SetTextColor(dc, plan.captionColour);
    TextOutW(dc, plan.captionX, plan.captionY, caption, length);
  }
  return TRUE;
}

LRESULT OnControlColour(UINT message, HDC deviceContext) {
  constexpr COLORREF kWhite = RGB(255, 255, 255);
  constexpr COLORREF kBlack = RGB(0, 0, 0);
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      SetTextColor(deviceContext, kWhite);
      SetBkColor(deviceContext, kBlack);
      break;
    case WM_CTLCOLORSCROLLBAR:
      SetBkColor(deviceContext, kBlack);
      break;
    default:  // list boxes and buttons keep their colours
      break;
  }
  // Reached for the default case too, so those controls also get the black brush. The brush stays
  // owned by g_mainWindow, not by the caller; OnDestroy deletes it and resets the handle to null.
  if (g_mainWindow.blackBrush == nullptr) {
    g_mainWindow.blackBrush = CreateSolidBrush(kBlack);
  }
  return reinterpret_cast<LRESULT>(g_mainWindow.blackBrush);
}
