// Clippers (bound to a window) and 256-entry palettes.
#include <algorithm>

#include "platform/detail/objects.h"
#include "platform/gdi/detail/system_palette.h"

namespace vorn::plat {

HRESULT ClipperImpl::QueryInterface(REFIID iid, void** object) {
  return QueryOwn(iid, object, {&IID_IDirectDrawClipper});
}

HRESULT ClipperImpl::SetHWnd(DWORD flags, HWND window) {
  if (flags != 0) return DDERR_INVALIDPARAMS;
  if (HRESULT hr = device_->Fault("SetHWnd"); FAILED(hr)) return hr;
  WindowPlacement place;
  // NullHWND skips the lookup and clears the binding. For other windows only the lookup's success
  // matters, and a failure keeps the old window_.
  if (window != NullHWND && !device_->adapter->GetBackend().Placement(window, place)) return DDERR_INVALIDPARAMS;
  window_ = window;
  return DD_OK;
}

HRESULT ClipperImpl::GetHWnd(HWND* window) {
  if (!window) return DDERR_INVALIDPARAMS;
  *window = window_;
  return DD_OK;
}

PaletteImpl::PaletteImpl(std::shared_ptr<DeviceState> device, const PALETTEENTRY* entries)
    : device_(std::move(device)) {
  // Reads a full table with no null check, so callers must pass entries_.size() valid entries.
  std::copy_n(entries, entries_.size(), entries_.begin());
}

HRESULT PaletteImpl::QueryInterface(REFIID iid, void** object) {
  return QueryOwn(iid, object, {&IID_IDirectDrawPalette});
}

HRESULT PaletteImpl::SetEntries(DWORD flags, DWORD start, DWORD count, const PALETTEENTRY* entries) {
  // Checking start first keeps the subtraction from wrapping: of 256 entries, start 250 allows a
  // count up to 6, and start 256 only 0.
  if (flags != 0 || !entries || start > entries_.size() || count > entries_.size() - start)
    return DDERR_INVALIDPARAMS;
  if (HRESULT hr = device_->Fault("SetEntries"); FAILED(hr)) return hr;
  std::copy_n(entries, count, entries_.begin() + start);
  // The whole palette is sent again, not just the changed range. One not on screen waits for
  // ShownOnScreen(true).
  if (screenUses_ > 0) ShowOnScreen();
  return DD_OK;
}

HRESULT PaletteImpl::GetEntries(DWORD flags, DWORD start, DWORD count, PALETTEENTRY* entries) {
  if (flags != 0 || !entries || start > entries_.size() || count > entries_.size() - start)
    return DDERR_INVALIDPARAMS;
  std::copy_n(entries_.begin() + start, count, entries);
  return DD_OK;
}

void PaletteImpl::ShownOnScreen(bool shown) {
  // A count, not a flag, so each true call needs a matching false one. Dropping to zero leaves the
  // system palette as it is.
  screenUses_ += shown ? 1 : -1;
  if (shown) ShowOnScreen();
}

void PaletteImpl::ShowOnScreen() const {
  // An exclusive display owns every entry; beside other windows the first and last ten stay
  // the window system's static colours, which everything else on the desktop is drawn with.
  constexpr UINT kStatic = 10;
  // In the windowed case entries 10 to 245 are sent, 236 in all, and the data pointer moves by the
  // same 10 so indices still match.
  if (device_->exclusive)
    SetSystemPaletteEntries(0, 256, entries_.data());
  else
    SetSystemPaletteEntries(kStatic, 256 - 2 * kStatic, entries_.data() + kStatic);
}

}  // namespace vorn::plat
