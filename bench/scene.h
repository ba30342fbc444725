// One pixel format's display on both sides of the frame benchmark: ours through the library's
// public API (TVorn, TVornSurface, TVornCanvas) presenting into a window picture in memory
// (WindowBackend), SDL2's with SDL_FillRect, SDL_BlitSurface, SDL_BlitScaled and SDL_ttf,
// presenting by copying its back buffer into a window-sized surface, as SDL programs that draw
// in software do. Both draw the game's frame step by step, load a 640x480 24-bit BMP and make
// one 1x1 blit call.
//
// The game's frame: fill the 320x240 work surface, 25 keyed 16x16 chips into it (the outer ones
// cut by its edges), its 64x64 view enlarged two times onto the back buffer, five status lines
// on the work surface, the work surface copied 1:1 onto the back buffer's lower-right quarter,
// then Flip and Clear.
#pragma once

#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/frame_plan.h"
#include "bench/pixel_compare.h"
#include "bench/window_backend.h"
#include "display/vorn.h"
#include "framework/streams.h"
#include "platform/adapter.h"
#include "surfaces/gen_surface.h"

namespace bench {

// A 640x480 24-bit BMP of noisy content, written to a temporary file that the Scratch removes.
struct Scratch {
  std::string path;
  std::vector<BYTE> bytes;
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
};

class TBenchForm;

struct Scene {
  static constexpr DWORD kKeyed = DDBLT_WAIT | DDBLT_KEYSRC;
  // Where the status lines land on the back buffer: the two renderers' glyphs differ there.
  static constexpr RECT kTextBand{320, 240 + 140, 640, 240 + 220};

  Format f;
  const Scratch& bitmap;
  const TMapGrid& map;
  const FramePlan fixed = FixedPlan();
  // The scrolling frame's step and plan on each side; each side's frames advance its own step.
  long oursStep = 0, sdlStep = 0;
  FramePlan oursPlan, sdlPlan;

  // Ours.
  std::shared_ptr<WindowBackend> backend;
  std::shared_ptr<vorn::plat::VirtualAdapter> adapter;
  TBenchForm* form = nullptr;
  std::unique_ptr<TVornSurface> chips, work, loaded;
  TMemoryStream memory;
  DDBLTFX fx{};

  // SDL2's.
  TTF_Font* font;
  Surface sdlChips, sdlWork, sdlBack, sdlWindow, sdlLoaded;
  Uint32 sdlBackColour = 0;

  Scene(const Format& format, const std::string& chipsFile, const Scratch& bmp, const TMapGrid& grid, TTF_Font* ttf);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  TVorn& Vorn() const;
  Surface MakeSdl(int w, int h) const;

  // --- Ours, step by step, as the game calls the library.
  void OursFillWork() const;
  void OursChips(const FramePlan& plan) const;
  void OursStretch() const;
  void OursText(const FramePlan& plan) const;
  void OursCopy() const;
  void OursFlip() const;
  void OursClear() const;
  void OursFrame(const FramePlan& plan, bool text) const;
  void OursScroll();  // the next scrolling frame, with its text
  void OursBlitCall() const;
  void OursLoadNew() const;
  void OursLoadExisting() const;
  void OursLoadMemory();

  // --- SDL2's, the same steps.
  void SdlFillWork() const;
  void SdlChips(const FramePlan& plan) const;
  void SdlStretch() const;
  void SdlText(const FramePlan& plan) const;
  void SdlCopy() const;
  void SdlFlip() const;
  void SdlClear() const;
  void SdlFrame(const FramePlan& plan, bool text) const;
  void SdlScroll();
  void SdlBlitCall() const;
  void SdlLoadNew() const;
  void SdlLoadExisting() const;
  void SdlLoadMemory() const;

  // Pixels of `area` where the two windows differ.
  long WindowDifferences(const RECT& area) const;
  // Pixels where the two windows differ outside the text band (in it, the glyphs may).
  long DifferencesOutsideText() const;
  // Both sides draw the same frames and load the same pixels: prints what was compared.
  void ReportSamePixels();
};

}  // namespace bench
