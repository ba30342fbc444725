// The surface registry along with the display: release, rebuild and restore in registration
// order with their log lines, pictures loaded again from the remembered source, the fall-back
// to system memory, failed rebuilds, surfaces destroyed in between or outliving the display,
// and a long run of losses and mode changes.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "framework/window_api.h"
#include "tests/display/display_fixture.h"
#include "tests/surfaces/bitmap_loader_files.h"

namespace vorn::test {
namespace {

using Lines = std::vector<std::string>;

// Picture `seed` at (x, y) as 0x00RRGGBB: every pixel of every picture differs.
DWORD PictureColor(int seed, LONG x, LONG y) {
  // Example: seed 1 at (2, 3) gives red 57, green 19 and blue 29, so 0x39131D. Steps of 8 keep
  // neighbours apart even where a channel holds 5 bits, since (8 * x + 3) >> 3 is x again. Keep x
  // and y below 32, or green and blue run into the next channel. From seed 6 on red passes 255
  // (257 there), and HoldsPicture keeps its low byte, here 1.
  return DWORD(40 * seed + 17) << 16 | DWORD(8 * x + 3) << 8 | DWORD(8 * y + 5);
}

// Gives a test its own picture folder and a list of owned surfaces. Log and journal start empty
// after Start, so the registration numbers expected below count from 0 in the order of the Make
// calls.
class RegistryTest : public DisplayTest {
 protected:
  explicit RegistryTest(vorn::plat::AdapterConfig config = vorn::plat::StandardAdapterConfig()) : DisplayTest(std::move(config)) {
    // mkdtemp writes the folder's real name over the six X, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/vorn-registry-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  // This body runs before the base fixture's destructor, while form and display still exist. A
  // test that frees the form itself leaves surfaces here without an owner, which the clear must
  // also survive.
  ~RegistryTest() override {
    surfaces_.clear();  // before the form frees the display
    std::filesystem::remove_all(dir_);
  }

  // The configuration has to be set before MakeForm, which brings the display up with it. Log and
  // journal are emptied last, so that start-up and activation leave nothing in what a test
  // compares.
  void Start(std::function<void(TVorn&)> configure = nullptr) {
    Configure(std::move(configure));
    TDisplayTestForm& form = MakeForm();
    SendMessageA(form.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    ClearLog();
    Journal().clear();
  }
  // A 24-bit BMP of picture `seed`, w x h, in the test's folder.
  std::string PictureFile(int seed, LONG w, LONG h) {
    // The file name depends on the seed alone: a second call with the same seed and another size
    // overwrites the first picture, and a surface that reloads later would read the new one.
    vorn::test::BmpFile bmp;
    bmp.width = w;
    bmp.height = h;
    bmp.pixel = [seed](LONG x, LONG y) { return PictureColor(seed, x, y); };
    const std::string path = (dir_ / ("picture" + std::to_string(seed) + ".bmp")).string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the path is handed to a loader.
    std::ofstream(path, std::ios::binary) << bmp.Bytes();
    return path;
  }
  // The surfaces sit behind unique_ptr, so the returned reference stays valid when the vector
  // grows. It ends with surfaces_.clear() or the erase of its entry.
  TVornSurface& Make(int w, int h, DWORD key = 0) {
    surfaces_.push_back(std::make_unique<TVornSurface>(&Vorn(), w, h, key));
    return *surfaces_.back();
  }
  // A surface w x h holding picture `seed`, loaded from its file.
  TVornSurface& MakeLoaded(int seed, int w, int h, DWORD key = 0) {
    // Creation comes first and takes the registration number; the load then leaves the file name
    // in the surface, from which later rebuilds and restores fetch the picture again.
    TVornSurface& s = Make(w, h, key);
    s.LoadFromFile(PictureFile(seed, w, h));
    return s;
  }
  // Every pixel holds picture `seed` in the surface's own format.
  static ::testing::AssertionResult HoldsPicture(TVornSurface& s, int seed) {
    // Checked first because reading a surface without usable memory gives 0, which would be
    // reported as a wrong colour instead of a loss.
    if (s.IsLost()) return ::testing::AssertionFailure() << "lost";
    for (LONG y = 0; y < s.FHeight; ++y)
      for (LONG x = 0; x < s.FWidth; ++x) {
        const DWORD c = PictureColor(seed, x, y);
        // The wanted colour goes through the surface's own channel masks, so the same check holds
        // in the 16-bit and the 32-bit modes of the long run below.
        const DWORD wanted = s.ARGBToPixel(255, BYTE(c >> 16), BYTE(c >> 8), BYTE(c));
        if (const DWORD got = s.ReadPixel(x, y); got != wanted)
          return ::testing::AssertionFailure() << "(" << x << ", " << y << ") holds " << std::hex << got << ", not "
                                               << wanted;
      }
    return ::testing::AssertionSuccess();
  }
  // SendMessageA returns after the window has handled the message, so the restore that painting
  // sets off is finished, and its lines are written, when the next statement runs.
  void Repaint() { SendMessageA(form_->Handle(), WM_PAINT, 0, 0); }
  static DWORD Caps(TVornGenSurface& s) {
    DDSCAPS2 caps{};
    s.FSurface->GetCaps(&caps);
    return caps.dwCaps;
  }
  // These helpers build the expected lines as UTF-8; the tests pass them through Cp932 before
  // comparing, as the log holds that encoding.
  static std::string Rebuilding(int id) { return "ID:" + std::to_string(id) + "のサーフェスを再構築します"; }
  static std::string Releasing(int id) {
    return "DirectDrawオブジェクトの解放に伴い、ID:" + std::to_string(id) + "のサーフェスを解放します";
  }
  static std::string Loading(const std::string& file) { return file + " をサーフェスに読み込みます"; }
  static std::string FromArchive(const std::string& archive, const std::string& entry) {
    return "アーカイブ " + archive + " から、サーフェスに " + entry + " を読み込みます";
  }
  static constexpr const char* kArchiveFailed = "アーカイブからのビットマップの読み取りに失敗しました";
  static constexpr const char* kRestoring = "サーフェスを復元します";
  static constexpr const char* kToSystemMemory = "システムメモリにサーフェスを再構築します";

  std::filesystem::path dir_;
  // Creation order, hence registration order: begin() is the surface with the lowest number still
  // held.
  std::vector<std::unique_ptr<TVornSurface>> surfaces_;
};

// Four surfaces cover the reload cases: 0 and 3 come back from files, 1 has no source, and 2 has a
// source that cannot be read. The failure of 2 must not stop 3 from being rebuilt.
TEST_F(RegistryTest, ModeChangeReleasesAndRebuildsInRegistrationOrderEachFollowedByItsReload) {
  Start();
  TVornSurface& a = MakeLoaded(1, 16, 8, 7);
  TVornSurface& b = Make(8, 8);  // never loaded
  TVornSurface& c = Make(8, 4);
  c.LoadFromArchive("missing.hca", "pic.bmp");  // no archive to read: like an unreadable entry
  // The setting stays at system memory through the mode change. Surface 0 was made under the
  // earlier setting, so its unchanged caps show that a rebuild uses the surface's own placement
  // and not the display's present one.
  Vorn().SurfaceLocation = smtSystemMemory;
  TVornSurface& d = MakeLoaded(2, 4, 4);
  // Kept for comparing addresses; the object behind it is released by the mode change and must not
  // be used through this pointer.
  IDirectDrawSurface7* before = a.FSurface.Get();
  const DWORD aCaps = Caps(a), dCaps = Caps(d);
  ClearLog();

  Vorn().ChangeDisplayMode(false, 320, 200, 0, 0);
  Lines release = ReleaseLines(true);
  // The surfaces go right after the first release line, before the rest of the display's own
  // objects are reported.
  release.insert(release.begin() + 1, {Releasing(0), Releasing(1), Releasing(2), Releasing(3)});
  Lines wanted = WindowSetUpLines(320, 200, 0, "バックバッファをビデオメモリに配置します", release);
  // A reload line directly follows the rebuild line of its surface, so pictures are loaded one by
  // one during the rebuild and not in a second pass at the end.
  const Lines rebuild{Rebuilding(0),       Loading(a.FFileName), Rebuilding(1),  Rebuilding(2),
                      FromArchive("missing.hca", "pic.bmp"), kArchiveFailed,  Rebuilding(3), Loading(d.FFileName)};
  wanted.insert(wanted.end(), rebuild.begin(), rebuild.end());
  EXPECT_EQ(LogMessages(), Cp932(wanted));
  EXPECT_EQ(Journal(), (Lines{"CleanUp", "ChangeDisplayMode"}));

  // New platform surfaces of the same size, memory and key, the pictures back in them.
  EXPECT_NE(a.FSurface.Get(), before);
  EXPECT_EQ(Caps(a), aCaps);
  EXPECT_EQ(Caps(d), dCaps);
  EXPECT_EQ(a.FDesc.dwWidth, 16u);
  EXPECT_EQ(b.FDesc.dwHeight, 8u);
  DDCOLORKEY key{};
  ASSERT_EQ(a.FSurface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  // Low and high are both 7: the key is a range of one value.
  EXPECT_EQ(key.dwColorSpaceLowValue, 7u);
  EXPECT_EQ(key.dwColorSpaceHighValue, 7u);
  EXPECT_TRUE(HoldsPicture(a, 1));
  EXPECT_TRUE(HoldsPicture(d, 2));
  EXPECT_FALSE(b.IsLost());
}

// The journal is not emptied between the two halves, so it shows the mode change and the restore
// in one sequence. The events fire even though there is no surface to report.
TEST_F(RegistryTest, WithAnEmptyRegistryReleaseRebuildAndRestoreWriteNoLines) {
  Start();
  Vorn().ChangeDisplayMode(false, 320, 200, 0, 0);
  EXPECT_EQ(LogMessages(), Cp932(WindowSetUpLines(320, 200, 0, "バックバッファをビデオメモリに配置します", ReleaseLines(true))));
  ClearLog();
  adapter_->LoseSurfaces(false);
  Repaint();
  EXPECT_TRUE(LogMessages().empty());
  EXPECT_EQ(Journal(), (Lines{"CleanUp", "ChangeDisplayMode", "FormPaint", "Restore"}));
}

TEST_F(RegistryTest, ReloadTakesTheLastSourceAndAnEmptyArchiveNameReloadsNothing) {
  Start();
  // A case loads in some order, then loses the surface. The last load decides the reload even if
  // it failed: an unreadable archive entry after a good file makes the restore try the archive,
  // not the file.
  const struct {
    const char* what;
    std::function<void(TVornSurface&, const std::string& file)> load;
    // "@file" stands for the loading line of the picture, whose path is not known until the folder
    // exists; the loop below puts the real line in.
    Lines reload;  // after "サーフェスを復元します"
  } cases[] = {
      {"file", [](TVornSurface& s, const std::string& f) { s.LoadFromFile(f); }, {"@file"}},
      {"archive after a file",
       [](TVornSurface& s, const std::string& f) {
         s.LoadFromFile(f);
         s.LoadFromArchive("missing.hca", "a.bmp");
       },
       {FromArchive("missing.hca", "a.bmp"), kArchiveFailed}},
      {"empty archive name after a file",
       [](TVornSurface& s, const std::string& f) {
         s.LoadFromFile(f);
         s.LoadFromArchive("", "a.bmp");
       },
       {}},
      {"file after an archive",
       [](TVornSurface& s, const std::string& f) {
         s.LoadFromArchive("missing.hca", "a.bmp");
         s.LoadFromFile(f);
       },
       {"@file"}},
      {"never loaded", [](TVornSurface&, const std::string&) {}, {}},
  };
  const std::string file = PictureFile(3, 8, 8);
  for (const auto& c : cases) {
    // Drops the surface of the previous case, which would otherwise be restored too and add its
    // lines to this log.
    surfaces_.clear();
    TVornSurface& s = Make(8, 8);
    c.load(s, file);
    ClearLog();
    adapter_->LoseSurfaces(false);
    Repaint();
    // The restoring line comes even for a surface with nothing to reload, since it reports the
    // restored memory and not the picture.
    Lines wanted{kRestoring};
    for (const std::string& l : c.reload) wanted.push_back(l == "@file" ? Loading(file) : l);
    EXPECT_EQ(LogMessages(), Cp932(wanted)) << c.what;
    // Cases that end on an archive or on no source have no known pixels to compare.
    if (c.reload == Lines{"@file"}) {
      EXPECT_TRUE(HoldsPicture(s, 3)) << c.what;
    }
  }
}

TEST_F(RegistryTest, RestoreReloadsOnlyLostSurfacesAndFiresOnRestore) {
  Start();
  TVornSurface& video = MakeLoaded(4, 8, 8);
  // Changes the placement for the next surface; the one already made stays in video memory, as the
  // caps check confirms.
  Vorn().SurfaceLocation = smtSystemMemory;
  TVornSurface& system = MakeLoaded(5, 8, 8);
  ASSERT_TRUE(Caps(video) & DDSCAPS_VIDEOMEMORY);
  ClearLog();
  adapter_->LoseSurfaces(true);  // as when another program takes the display
  EXPECT_TRUE(video.IsLost());
  EXPECT_FALSE(system.IsLost());
  Repaint();
  // One pair of lines for two registered surfaces: the one in system memory was not lost, so it is
  // neither restored nor loaded again.
  EXPECT_EQ(LogMessages(), Cp932({kRestoring, Loading(video.FFileName)}));
  EXPECT_EQ(Journal(), (Lines{"FormPaint", "Restore"}));
  EXPECT_TRUE(HoldsPicture(video, 4));
  EXPECT_TRUE(HoldsPicture(system, 5));
}

// Creation calls in the mode change are the primary (1), the back buffer (2), the surface in video
// memory (3, refused) and the surface in system memory (4). The loading line must come last, since
// there is no memory to load into before call 4 succeeds.
TEST_F(RegistryTest, RebuildOutOfVideoMemoryFallsBackToSystemMemoryBeforeTheReload) {
  Start();
  TVornSurface& s = MakeLoaded(6, 8, 8);
  ASSERT_TRUE(Caps(s) & DDSCAPS_VIDEOMEMORY);
  ClearLog();
  // The new display's primary and back buffer come first; the surface's first attempt fails.
  adapter_->Faults().FailCall("CreateSurface", 3, DDERR_OUTOFVIDEOMEMORY);
  Vorn().ChangeDisplayMode(false, 320, 200, 0, 0);
  Lines messages = LogMessages();
  const Lines tail = Cp932({Rebuilding(0), kToSystemMemory, Loading(s.FFileName)});
  ASSERT_GE(messages.size(), tail.size());
  // The lines of the window set-up come earlier in the log and belong to another test, so the last
  // three are compared.
  EXPECT_EQ(Lines(messages.end() - 3, messages.end()), tail);
  EXPECT_TRUE(Caps(s) & DDSCAPS_SYSTEMMEMORY);
  EXPECT_TRUE(HoldsPicture(s, 6));
}

// Leaving the halt option out is what lets the program go on after the failure; the death test
// below covers the other branch.
TEST_F(RegistryTest, BothRebuildAttemptsFailingWithoutHaltLeaveALostSurfaceThatTheNextRebuildMakes) {
  Start([](TVorn& v) { v.SetDebugOption({ddoDebugMessage, ddoDetailedLog}); });
  TVornSurface& a = MakeLoaded(7, 8, 8);
  TVornSurface& b = MakeLoaded(8, 8, 8);
  ClearLog();
  // Both of a's attempts, after the new primary and back buffer (rules count calls together).
  adapter_->Faults().FailCall("CreateSurface", 3, DDERR_OUTOFMEMORY);
  // With two rules due at the third call, one takes call 3 and the other call 4, so both attempts
  // for a fail and b's creation, call 5, goes through.
  adapter_->Faults().FailCall("CreateSurface", 3, DDERR_OUTOFMEMORY);
  Vorn().ChangeDisplayMode(false, 320, 200, 0, 0);
  Lines messages = LogMessages();
  // 8007000E is the value of DDERR_OUTOFMEMORY. No loading line follows it for a, as there is
  // nothing to load into.
  const Lines tail = Cp932({Rebuilding(0), kToSystemMemory, "サーフェスを作れませんでした(Error Code(8007000E))",
                            Rebuilding(1), Loading(b.FFileName)});
  ASSERT_GE(messages.size(), tail.size());
  EXPECT_EQ(Lines(messages.end() - 5, messages.end()), tail);
  EXPECT_EQ(Journal(), (Lines{"CleanUp", "ChangeDisplayMode"}));

  // Lost but usable: nothing reads, draws or restores, and nothing breaks.
  EXPECT_FALSE(a.FSurface);
  EXPECT_TRUE(a.IsLost());
  EXPECT_EQ(a.ReadPixel(0, 0), 0u);
  EXPECT_NE(Vorn().BackBuffer->Blt(&a, Rect(0, 0, 8, 8), Rect(0, 0, 8, 8), DDBLT_WAIT, nullptr), DD_OK);
  // The load finds no platform surface, yet the file name must survive it: the mode change at the
  // end of the test reads picture 7 from that name.
  a.LoadFromFile(a.FFileName);
  ClearLog();
  Repaint();
  // IsLost is true for a, but a surface that was not made cannot be restored, so painting must not
  // treat it as a loss and write the restoring line.
  EXPECT_TRUE(LogMessages().empty());
  EXPECT_TRUE(HoldsPicture(b, 8));

  // Both rules are used up by now, so this rebuild succeeds and brings a back with its picture,
  // without the surface being registered again.
  Vorn().ChangeDisplayMode(false, 640, 480, 0, 0);
  EXPECT_TRUE(HoldsPicture(a, 7));
}

using RegistryDeathTest = RegistryTest;

// The threadsafe style runs the test anew in a child process up to the guarded statement. Start
// therefore stands inside the statement, and the parent never makes a form. Exit code 3 tells a
// rebuild that returned from one that halted.
TEST_F(RegistryDeathTest, BothRebuildAttemptsFailingHaltTheProgramUnderTheHaltOption) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Start();
        Make(8, 8);
        adapter_->Faults().FailCall("CreateSurface", 3, DDERR_OUTOFMEMORY);
        adapter_->Faults().FailCall("CreateSurface", 3, DDERR_OUTOFMEMORY);
        Vorn().ChangeDisplayMode(false, 320, 200, 0, 0);
        std::fprintf(stderr, "rebuild returned\n");
        std::exit(3);
      },
      ::testing::ExitedWithCode(VornHaltExitCode), "");
  // The child's log says where it stopped (the orderly halt then releases the display).
  const Lines messages = LogMessages();
  const auto failed = std::ranges::find(messages, Cp932({"サーフェスを作れませんでした(Error Code(8007000E))"})[0]);
  // Makes sure two lines precede the failure before stepping back by two: the rebuild line of
  // surface 0, then the system memory line.
  ASSERT_GE(failed - messages.begin(), 2);
  EXPECT_EQ(*(failed - 2), Cp932({Rebuilding(0)})[0]);
}

// Calls ReleaseAll by hand to open the gap between release and rebuild that a mode change normally
// closes itself. The registry entry outlives the platform surface, and destroying the object has
// to remove that entry, or the rebuild would reach a dead surface.
TEST_F(RegistryTest, SurfaceDestroyedBetweenReleaseAndRebuildIsReleasedOnceAndNotRebuilt) {
  Start();
  MakeLoaded(9, 8, 8);
  TVornSurface& kept = MakeLoaded(10, 8, 8);
  // Counts the display's own surfaces along with the two made here, so the end value is this count
  // less the one destroyed.
  const std::size_t live = adapter_->LiveSurfaces();
  Vorn().ReleaseAll();
  EXPECT_EQ(adapter_->LiveSurfaces(), 0u);
  ClearLog();
  // The first entry is surface 0. Surface 1 keeps its number after the erase, as the counts below
  // expect.
  surfaces_.erase(surfaces_.begin());
  EXPECT_EQ(LogMessages(), Cp932({"サーフェス、ID:0を解放します"}));  // no second release reported
  ClearLog();
  Vorn().ChangeDisplayMode(false, 640, 480, 0, 0);
  Lines messages = LogMessages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), Cp932({Rebuilding(0)})[0]), 0);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), Cp932({Rebuilding(1)})[0]), 1);
  EXPECT_TRUE(HoldsPicture(kept, 10));
  EXPECT_EQ(adapter_->LiveSurfaces(), live - 1);
}

TEST_F(RegistryTest, SurfacesOutlivingTheDisplayLoseTheirPlatformSurfaceAndLeaveQuietly) {
  Start();
  TVornSurface& s = MakeLoaded(11, 8, 8);
  form_->Free();  // the display goes with a surface still registered
  // Cleared so that the fixture does not free the form a second time.
  form_ = nullptr;
  EXPECT_FALSE(s.FSurface);
  // The display cuts the link back to itself as it goes. The surface's destructor, run by the
  // clear below, then has no owner to unregister from and writes no line.
  EXPECT_EQ(s.FOwner, nullptr);
  EXPECT_EQ(adapter_->LiveSurfaces(), 0u);
  EXPECT_TRUE(s.IsLost());
  ClearLog();
  surfaces_.clear();
  EXPECT_TRUE(LogMessages().empty());
}

TEST_F(RegistryTest, FullScreenLosingTheDisplayIsRestoredOnTheNextRepaint) {
  Start([](TVorn& v) { v.InitializeFullScreen = true; });
  ASSERT_TRUE(Vorn().FullScreen);
  TVornSurface& s = MakeLoaded(12, 8, 8);
  backend_->TakeDisplayAway();  // the full-screen window lost the focus
  EXPECT_TRUE(s.IsLost());
  // The primary is lost together with the registered surface, so the repaint has to bring back the
  // display's own surfaces as well as the picture.
  EXPECT_TRUE(Vorn().Primary->IsLost());
  Repaint();
  EXPECT_FALSE(Vorn().Primary->IsLost());
  EXPECT_TRUE(HoldsPicture(s, 12));
  EXPECT_EQ(Journal(), (Lines{"FormPaint", "Restore"}));
}

// Heap bytes in use (0 where the allocator does not say, as under the sanitizers, whose leak
// check then stands in).
std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Even steps change the mode, odd steps lose surfaces and repaint. After each step the four
// pictures and colour keys are checked, and a return to a mode must find the same free video
// memory and surface count as its first visit.
TEST_F(RegistryTest, HundredsOfLossesAndModeChangesKeepEveryPictureAndLeakNothing) {
  Start([](TVorn& v) { v.SetDebugOption({ddoHaltOnError}); });  // no log: a long run
  // The raw pointer is good for the whole run because surfaces_ owns the object and is not changed
  // after the set-up loop.
  struct Kept {
    TVornSurface* surface;
    int seed;
    DWORD key;
  };
  std::vector<Kept> kept;
  const struct {
    int w, h;
    TVornSurfaceMemoryType memory;
  } shapes[] = {{16, 8, smtDefault}, {8, 16, smtVideoMemory}, {5, 3, smtSystemMemory}, {24, 12, smtCompatible}};
  for (int i = 0; i < 4; ++i) {
    // Set before MakeLoaded, since the placement is read when the surface is made. The four
    // surfaces thus cover four placements.
    Vorn().SurfaceLocation = shapes[i].memory;
    kept.push_back({&MakeLoaded(20 + i, shapes[i].w, shapes[i].h, DWORD(i + 1)), 20 + i, DWORD(i + 1)});
  }
  const struct {
    bool fullScreen;
    int w, h, depth;
  } modes[] = {{false, 320, 240, 0}, {true, 800, 600, 16}, {false, 640, 480, 0}, {true, 640, 480, 32}};
  // What each mode leaves, from its first visit on: video memory free and surfaces alive.
  std::map<int, std::pair<DWORD, std::size_t>> firstVisit;
  std::size_t heapAfterWarmUp = 0;
  for (int step = 0; step < 400; ++step) {
    // Two steps share a mode: steps 0 and 1 use mode 0, steps 6 and 7 mode 3, and step 8 is back
    // at mode 0.
    const int mode = (step / 2) % 4;
    if (step % 2 == 0) {
      const auto& m = modes[mode];
      Vorn().ChangeDisplayMode(m.fullScreen, m.w, m.h, m.depth, 0);
      ASSERT_EQ(Vorn().FullScreen, m.fullScreen) << step;
    } else {
      // Odd steps alternate: step 5 falls in mode 2, a windowed one, and step 7 in mode 3. The
      // else branch is thus reached in the full-screen modes 1 and 3, which the order of the modes
      // table must preserve.
      if (step % 4 == 1)
        adapter_->LoseSurfaces(true);
      else
        backend_->TakeDisplayAway();  // only in full screen does this take anything
      Repaint();
    }
    for (const Kept& k : kept) {
      ASSERT_TRUE(HoldsPicture(*k.surface, k.seed)) << "step " << step << ", picture " << k.seed;
      DDCOLORKEY key{};
      ASSERT_EQ(k.surface->FSurface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
      // The key is compared unconverted in 16-bit and 32-bit modes alike: it is a pixel value, not
      // a colour.
      ASSERT_EQ(key.dwColorSpaceLowValue, k.key);
    }
    const std::pair now{adapter_->VideoMemoryFree(0), adapter_->LiveSurfaces()};
    if (step % 2 == 0) {
      // try_emplace stores the values on the first visit and leaves them alone afterwards, so step
      // 8 is compared with step 0 and a slow drift cannot hide behind a moving reference.
      const auto [visit, first] = firstVisit.try_emplace(mode, now);
      if (!first) {
        ASSERT_EQ(now, visit->second) << "step " << step;
      }
    }
    // By the end of step 15 each mode has been visited twice, so memory allocated once and then
    // kept is already counted.
    if (step == 15) heapAfterWarmUp = HeapInUse();
  }
  // 64 KiB over the remaining 384 steps allows about 170 bytes a step; a steady leak above that
  // fails.
  EXPECT_LE(HeapInUse(), heapAfterWarmUp + 64 * 1024);
}

}  // namespace
}  // namespace vorn::test
