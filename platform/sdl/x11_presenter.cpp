// See x11_presenter.h. The connection is XCB's rather than Xlib's: Xlib's error handler is one
// for the whole process (the framework's), while XCB hands this connection's errors to it alone.
#include "platform/sdl/detail/x11_presenter.h"

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <utility>

#include <SDL.h>
#include <SDL_syswm.h>
#include <xcb/present.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include "platform/backend.h"

// Last: Xlib's macros (None, Bool, Status, ...) must not meet our headers. Only for the name of
// SDL's display.
#include <X11/Xlib.h>

namespace vorn::plat::sdl {

namespace {

// How long a present waits for the server to read the one before: many frames. A server that
// takes longer is stuck; the picture is then written anyway, and may show torn.
constexpr std::chrono::milliseconds kMostWait{250};

// XCB's replies and events are the caller's to free.
struct Free {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Free>;

const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
  for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen))
    for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem; xcb_depth_next(&depth))
      for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual))
        if (visual.data->visual_id == id) return visual.data;
  return nullptr;
}

const xcb_format_t* FindFormat(const xcb_setup_t* setup, std::uint8_t depth) {
  for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format))
    if (format.data->depth == depth) return format.data;
  return nullptr;
}

// The layout whose pixels the server reads as this visual's, least significant byte first. A
// direct-colour visual (SDL picks one where it can, for gamma ramps) lays its pixels out alike;
// they pass through the window's colour map, as SDL's own pictures do.
std::optional<PixelLayout> LayoutOf(int bitsPerPixel, const xcb_visualtype_t& v) {
  if (v._class != XCB_VISUAL_CLASS_TRUE_COLOR && v._class != XCB_VISUAL_CLASS_DIRECT_COLOR) return std::nullopt;
  for (PixelLayout l : {PixelLayout::XRGB8888, PixelLayout::RGB565, PixelLayout::RGB555}) {
    const LayoutInfo& i = Info(l);
    if (i.bitsPerPixel == bitsPerPixel && i.rMask == v.red_mask && i.gMask == v.green_mask && i.bMask == v.blue_mask)
      return l;
  }
  return std::nullopt;
}

}  // namespace

struct X11Presenter::State {
  xcb_connection_t* conn = nullptr;
  xcb_window_t window = 0;
  xcb_gcontext_t gc = 0;
  std::uint8_t depth = 0;
  int bitsPerPixel = 0;
  int scanlinePad = 32;
  PixelLayout layout = PixelLayout::XRGB8888;
  std::uint8_t completion = 0;  // the event code of a finished shared-memory put
  // The Present extension, where the server has it with pixmaps of shared memory: its major
  // opcode (its events come as generic events carrying it), 0 without.
  std::uint8_t present = 0;
  xcb_pixmap_t pixmap = 0;            // the picture as a pixmap, for presents
  xcb_xfixes_region_t region = 0;     // what a present updates
  xcb_present_event_t presentEvents = 0;
  std::uint32_t serial = 0;           // of the last present

  // The picture: a segment the server has attached.
  xcb_shm_seg_t segment = 0;
  BYTE* bits = nullptr;
  int width = 0, height = 0;
  LONG pitch = 0;

  bool inFlight = false;     // the server may still be reading the picture
  bool presenting = false;   // ... and what ends that is the completion of present `serial`
  std::uint16_t lastPut = 0;  // the sequence number of the put whose completion ends that
  bool failed = false;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    // The server reads the last picture before the segment and the connection go; without the
    // wait, a program's last frame, shown just before its display went, was now and then lost.
    WaitShown();
    DropPicture();
    if (conn) xcb_disconnect(conn);
  }

  void DropPicture() {
    if (!bits) return;
    if (!failed) {
      if (pixmap) xcb_free_pixmap(conn, pixmap);
      xcb_shm_detach(conn, segment);
      xcb_flush(conn);
    }
    // The segment was marked removed when made: it goes once the server has let go of it too.
    shmdt(bits);
    bits = nullptr;
    pixmap = 0;
    width = height = 0;
  }

  bool MakePicture(int w, int h) {
    DropPicture();
    // The protocol's sizes are 16-bit.
    if (w <= 0 || h <= 0 || w > 0x7FFF || h > 0x7FFF) return false;
    const LONG rowBytes = LONG((std::int64_t(w) * bitsPerPixel + scanlinePad - 1) / scanlinePad * scanlinePad / 8);
    const int id = shmget(IPC_PRIVATE, std::size_t(rowBytes) * std::size_t(h), IPC_CREAT | 0600);
    if (id < 0) return false;
    void* addr = shmat(id, nullptr, 0);
    if (addr == reinterpret_cast<void*>(-1)) {
      shmctl(id, IPC_RMID, nullptr);
      return false;
    }
    const xcb_shm_seg_t seg = xcb_generate_id(conn);
    const Owned<xcb_generic_error_t> error(xcb_request_check(conn, xcb_shm_attach_checked(conn, seg, id, 0)));
    // Marked removed at once, so that the memory goes with both sides' use, however they end.
    shmctl(id, IPC_RMID, nullptr);
    if (error || xcb_connection_has_error(conn)) {
      shmdt(addr);
      return false;
    }
    segment = seg;
    bits = static_cast<BYTE*>(addr);
    if (present) {
      pixmap = xcb_generate_id(conn);
      xcb_shm_create_pixmap(conn, pixmap, window, std::uint16_t(w), std::uint16_t(h), depth, seg, 0);
    }
    width = w;
    height = h;
    pitch = rowBytes;
    return true;
  }

  // Reads this connection's events until the server has finished the last put (bounded).
  void WaitShown() {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + kMostWait;
    while (inFlight && !failed) {
      if (xcb_connection_has_error(conn)) {
        failed = true;
        break;
      }
      if (const Owned<xcb_generic_event_t> event{xcb_poll_for_event(conn)}) {
        const int type = event->response_type & 0x7F;
        if (type == 0) {
          failed = true;  // the window is gone, or the segment: nothing more can be shown
        } else if (!presenting && type == completion && event->sequence == lastPut) {
          inFlight = false;
        } else if (presenting && type == XCB_GE_GENERIC && IsCompletion(*event)) {
          inFlight = false;
        }
        continue;
      }
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      pollfd p{xcb_get_file_descriptor(conn), POLLIN, 0};
      poll(&p, 1, int(left));
    }
    inFlight = false;
  }

  bool IsCompletion(const xcb_generic_event_t& event) const {
    const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
    if (generic.extension != present || generic.event_type != XCB_PRESENT_EVENT_COMPLETE_NOTIFY) return false;
    return reinterpret_cast<const xcb_present_complete_notify_event_t&>(event).serial == serial;
  }

  // Asks for the Present extension, and XFixes for its regions; both must be asked their
  // version before use. Leaves `present` 0 where either is missing.
  void FindPresent() {
    const xcb_query_extension_reply_t* p = xcb_get_extension_data(conn, &xcb_present_id);
    const xcb_query_extension_reply_t* f = xcb_get_extension_data(conn, &xcb_xfixes_id);
    const Owned<xcb_shm_query_version_reply_t> shm(xcb_shm_query_version_reply(conn, xcb_shm_query_version(conn), nullptr));
    if (!p || !p->present || !f || !f->present || !shm || !shm->shared_pixmaps) return;
    const Owned<xcb_present_query_version_reply_t> pv(
        xcb_present_query_version_reply(conn, xcb_present_query_version(conn, 1, 0), nullptr));
    const Owned<xcb_xfixes_query_version_reply_t> fv(
        xcb_xfixes_query_version_reply(conn, xcb_xfixes_query_version(conn, 2, 0), nullptr));
    if (!pv || !fv || fv->major_version < 2) return;
    region = xcb_generate_id(conn);
    xcb_xfixes_create_region(conn, region, 0, nullptr);
    presentEvents = xcb_generate_id(conn);
    xcb_present_select_input(conn, presentEvents, window, XCB_PRESENT_EVENT_MASK_COMPLETE_NOTIFY);
    present = p->major_opcode;
  }
};

X11Presenter::X11Presenter(Key, std::unique_ptr<State> state) : s_(std::move(state)) {}
X11Presenter::~X11Presenter() = default;

std::unique_ptr<X11Presenter> X11Presenter::ForWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto s = std::make_unique<State>();
  // xcb_connect returns a connection object even when it fails; the state disconnects it.
  s->conn = xcb_connect(DisplayString(info.info.x11.display), nullptr);
  xcb_connection_t* c = s->conn;
  if (xcb_connection_has_error(c)) return nullptr;
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  if (!shm || !shm->present) return nullptr;
  s->completion = std::uint8_t(shm->first_event + XCB_SHM_COMPLETION);
  s->window = xcb_window_t(info.info.x11.window);

  const Owned<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, s->window), nullptr));
  const Owned<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, s->window), nullptr));
  if (!attributes || !geometry) return nullptr;
  const xcb_setup_t* setup = xcb_get_setup(c);
  const xcb_visualtype_t* visual = FindVisual(setup, attributes->visual);
  const xcb_format_t* format = FindFormat(setup, geometry->depth);
  if (!visual || !format || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return nullptr;
  const auto layout = LayoutOf(format->bits_per_pixel, *visual);
  if (!layout) return nullptr;
  s->depth = geometry->depth;
  s->bitsPerPixel = format->bits_per_pixel;
  s->scanlinePad = format->scanline_pad;
  s->layout = *layout;

  if (!std::getenv("VORN_NO_PRESENT")) s->FindPresent();
  s->gc = xcb_generate_id(c);
  const std::uint32_t noExposures = 0;
  xcb_create_gc(c, s->gc, s->window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  // A server on another machine refuses the attach: SDL's own way is left then.
  if (!s->MakePicture(1, 1)) return nullptr;
  return std::make_unique<X11Presenter>(Key{}, std::move(s));
}

std::optional<PixelBuffer> X11Presenter::Picture(int width, int height) {
  State& s = *s_;
  s.WaitShown();
  if (s.failed || ((width != s.width || height != s.height) && !s.MakePicture(width, height))) {
    s.failed = true;
    return std::nullopt;
  }
  return PixelBuffer{.bits = s.bits, .pitch = s.pitch, .width = s.width, .height = s.height, .layout = s.layout};
}

bool X11Presenter::Synced() const { return s_->present != 0 && !s_->failed; }

void X11Presenter::Show(std::span<const RECT> rects, bool synced) {
  State& s = *s_;
  if (s.failed || !s.bits) return;
  const RECT bounds{0, 0, s.width, s.height};
  // Only the last put asks for a completion: the server carries out one connection's requests in order.
  std::size_t last = rects.size();
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (!rects[i].Intersected(bounds).IsEmpty()) last = i;
  if (last == rects.size()) {
    // Nothing to show, but a synced flip still waits for the next blank: a program that draws
    // nothing new, or whose window is hidden, would otherwise spin through its frames.
    if (synced && s.present) {
      xcb_present_notify_msc(s.conn, s.window, ++s.serial, 0, 1, 0);
      s.inFlight = s.presenting = true;
      xcb_flush(s.conn);
      s.WaitShown();
    }
    return;
  }
  if (synced && s.present && s.pixmap) {
    // One present of the pixmap updating only these rectangles, at the next vertical blank
    // (target 0, no divisor: the next one, however late the frame is).
    std::array<xcb_rectangle_t, PresentChanges::kMostRects> boxes;  // a present names no more
    std::size_t n = 0;
    for (std::size_t i = 0; i <= last && n < boxes.size(); ++i) {
      const RECT r = rects[i].Intersected(bounds);
      if (!r.IsEmpty())
        boxes[n++] = {std::int16_t(r.Left), std::int16_t(r.Top), std::uint16_t(r.Width()), std::uint16_t(r.Height())};
    }
    xcb_xfixes_set_region(s.conn, s.region, std::uint32_t(n), boxes.data());
    xcb_present_pixmap(s.conn, s.window, s.pixmap, ++s.serial, 0, s.region, 0, 0, 0, 0, 0, XCB_PRESENT_OPTION_NONE, 0, 0,
                       0, 0, nullptr);
    s.inFlight = s.presenting = true;
    xcb_flush(s.conn);
    s.WaitShown();
    return;
  }
  for (std::size_t i = 0; i <= last; ++i) {
    const RECT r = rects[i].Intersected(bounds);
    if (r.IsEmpty()) continue;
    const auto x = std::int16_t(r.Left), y = std::int16_t(r.Top);
    const auto cookie = xcb_shm_put_image(s.conn, s.window, s.gc, std::uint16_t(s.width), std::uint16_t(s.height),
                                          std::uint16_t(x), std::uint16_t(y), std::uint16_t(r.Width()),
                                          std::uint16_t(r.Height()), x, y, s.depth, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                          i == last ? 1 : 0, s.segment, 0);
    if (i == last) s.lastPut = std::uint16_t(cookie.sequence);
  }
  s.inFlight = true;
  s.presenting = false;
  xcb_flush(s.conn);
}

}  // namespace vorn::plat::sdl
