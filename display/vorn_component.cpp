// The display component on its form: creation, loading, destruction, the screen-saver and
// debug-option writers, and its published properties for form descriptions.
#include "display/vorn.h"

#include <algorithm>

#include "framework/class_registry.h"
#include "framework/exceptions.h"
#include "framework/system_params.h"
#include "framework/window_api.h"
#include "framework/window_scale.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// The owner form erased its window: the backend showing frames there shows the next one whole.
void BackendWindowDrawnOver(HWND window) {
  if (const auto adapter = vorn::plat::CurrentAdapter()) adapter->GetBackend().WindowDrawnOver(window);
}

const bool registered = [] {
  RegisterComponentClass<TVorn>("TVorn", "TComponent")
      .Set<TVornDebugOptionItem>("DebugOption", &TVorn::SetDebugOption,
                                 {{"ddoHaltOnError", ddoHaltOnError},
                                  {"ddoDebugMessage", ddoDebugMessage},
                                  {"ddoDetailedLog", ddoDetailedLog}})
      .Integer("InitialScreenWidth", [](TVorn& v, int x) { v.InitialScreenWidth = x; })
      .Integer("InitialScreenHeight", [](TVorn& v, int x) { v.InitialScreenHeight = x; })
      .Integer("InitialBitDepth", [](TVorn& v, int x) { v.InitialBitDepth = x; })
      .Boolean("InitializeFullScreen", [](TVorn& v, bool b) { v.InitializeFullScreen = b; })
      .Integer("BackColor", [](TVorn& v, int x) { v.BackColor = static_cast<DWORD>(x); })
      .Boolean("AutoDisplayModeInitialize", [](TVorn& v, bool b) { v.AutoDisplayModeInitialize = b; })
      .Boolean("DisableScreenSaver", &TVorn::SetDisableScreenSaver)
      .Boolean("Use3D", [](TVorn& v, bool b) { v.Use3D = b; })
      .Set<TD3DOption>("D3DOptions", [](TVorn& v, TD3DOptions o) { v.D3DOptions = o; },
                       {{"DontUseTnLHAL", DontUseTnLHAL},
                        {"DontUseHAL", DontUseHAL},
                        {"DontUseMMX", DontUseMMX},
                        {"DontUseRGBEmulation", DontUseRGBEmulation},
                        {"MakeZBuffer", MakeZBuffer},
                        {"MakeStencilBuffer", MakeStencilBuffer}})
      .Boolean("VsyncAtWindowed", [](TVorn& v, bool b) { v.VsyncAtWindowed = b; })
      .Integer("WindowScale", &TVorn::SetWindowScale)
      .Enum<TVornFullScreenFit>("FullScreenFit", [](TVorn& v, TVornFullScreenFit f) { v.FullScreenFit = f; },
                                {{"ffWholeScale", ffWholeScale}, {"ffFiltered", ffFiltered}, {"ffStretch", ffStretch}})
      .Enum<TVornSurfaceMemoryType>("SurfaceLocation", [](TVorn& v, TVornSurfaceMemoryType m) { v.SurfaceLocation = m; },
                                    {{"smtDefault", smtDefault},
                                     {"smtCompatible", smtCompatible},
                                     {"smtSystemMemory", smtSystemMemory},
                                     {"smtVideoMemory", smtVideoMemory},
                                     {"smtNonLocalVideoMemory", smtNonLocalVideoMemory}})
      .Enum<TVornBackBufferMemoryType>(
          "BackBufferLocationAtWindowed", [](TVorn& v, TVornBackBufferMemoryType m) { v.BackBufferLocationAtWindowed = m; },
          {{"bmtDefault", bmtDefault},
           {"bmtCompatible", bmtCompatible},
           {"bmtSystemMemory", bmtSystemMemory},
           {"bmtVideoMemory", bmtVideoMemory}})
      .Event<TVornInitEvent>("OnInit", &TVorn::OnInit)
      .Event<TNotifyEvent>("OnRestore", &TVorn::OnRestore)
      .Event<TNotifyEvent>("OnChangeDisplayMode", &TVorn::OnChangeDisplayMode)
      .Event<TNotifyEvent>("OnCleanUp", &TVorn::OnCleanUp)
      .Event<TNotifyEvent>("OnEnterMenuLoop", &TVorn::OnEnterMenuLoop)
      .Event<TNotifyEvent>("OnExitMenuLoop", &TVorn::OnExitMenuLoop)
      .Event<TNotifyEvent>("OnDestroy", &TVorn::OnDestroy);
  return true;
}();

}  // namespace

TVorn::TVorn(TComponent* AOwner) : TVornDisplay(AOwner) {
  if (IsDesigning() && AOwner) {
    int displays = 0;
    for (int i = 0; i < AOwner->ComponentCount(); ++i)
      if (dynamic_cast<TVorn*>(AOwner->Components(i))) ++displays;
    if (displays >= 2) throw Exception("Vornコンポーネントを、同一フォームに2つ以上貼る事はできません");
  }
  // The Create values go straight into the fields: the unit-wide switches and the system's
  // screen saver are touched only when the properties are written (streaming, Loaded).
  FDebugOption = TVornDebugOption{ddoHaltOnError};
  FDisableScreenSaver = true;
  FBusy = false;
  if (IsDesigning()) return;

  FDestroying = false;
  FFirstInitPending = true;
  FInitialized = false;
  // The form's own handlers from its description are in place already: the form is read
  // before its components.
  TForm& form = OwnerForm();
  FSavedFormPaint = form.OnPaint;
  form.OnPaint = TNotifyEvent::Bind(this, &TVorn::OwnerFormPaint);
  FSavedFormCreate = form.OnCreate;
  form.OnCreate = TNotifyEvent::Bind(this, &TVorn::OwnerFormCreate);

  BOOL active = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  FSavedScreenSaverActive = active != FALSE;

  // A program that installed no adapter gets the real display's, as the input component gets
  // the real devices; without one every display call would fail with nothing on screen.
  if (!vorn::plat::CurrentAdapter()) vorn::plat::sdl::InstallDisplayAdapter();
  vorn::ws::SetWindowDrawnOverHook(BackendWindowDrawnOver);

  RefreshRate = 0;
  FNextID = 0;
  Drivers = std::make_unique<TStringList>();
  DirectDrawEnumerateA(EnumDriverNames, Drivers.get());  // the result is not needed
}

void TVorn::Loaded() {
  TVornDisplay::Loaded();
  if (!IsDesigning()) {
    SetDisableScreenSaver(FDisableScreenSaver);
    // The window takes its scale before it is first shown.
    vorn::ws::SetWindowScale(OwnerForm().Handle(), FWindowScale);
  }
  SetDebugOption(FDebugOption);
}

TVorn::~TVorn() {
  FDestroying = true;
  if (IsDesigning()) return;
  Drivers.reset();
  // The argument is inverted: a saver that was active gives false here, and the setter then passes
  // 1 to switch it on again.
  SetDisableScreenSaver(!FSavedScreenSaverActive);
  // The handler runs while the display objects still exist, so surfaces freed in it can still
  // unregister themselves; ReleaseAll must come after it.
  OnDestroy(this);
  ReleaseAll();
  // NullWndProc means the window was never subclassed. Otherwise the old procedure goes back
  // before the instance is freed, or the window's next message would go to freed code.
  if (FWndProcInstance != NullWndProc) {
    SetWindowLongA(WindowHandle, GWL_WNDPROC, static_cast<LONG_PTR>(FOldWndProc));
    FreeObjectInstance(FWndProcInstance);
    FWndProcInstance = NullWndProc;
  }
  FreeKeepers();
}

void TVorn::SetDisableScreenSaver(bool Value) {
  FDisableScreenSaver = Value;
  // The system call takes "active" where the property means "disabled", hence the swapped 0 and 1.
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, Value ? 0 : 1, nullptr, SPIF_SENDWININICHANGE);
}

void TVorn::SetWindowScale(std::int32_t Value) {
  FWindowScale = std::max<std::int32_t>(0, Value);
  if (!IsDesigning() && !IsLoading() && OwnerForm().HandleAllocated())
    vorn::ws::SetWindowScale(OwnerForm().Handle(), FWindowScale);
}

void TVorn::SetDebugOption(TVornDebugOption Value) {
  FDebugOption = Value;
  // The switches are shared by the whole process, so with several displays the last one written
  // decides for all.
  ApplyVornDebugOption(Value);
}

TForm& TVorn::OwnerForm() const {
  // The cast also yields null for a missing owner, so at run time a component created without a
  // form throws in the constructor before any hook is installed.
  auto* form = dynamic_cast<TForm*>(Owner());
  if (!form) throw Exception("TVorn: the owner must be a form");
  return *form;
}
