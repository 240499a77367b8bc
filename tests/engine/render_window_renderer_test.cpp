// Which renderer a window draws with: software where the display's GL could only be a software
// rasteriser (Xvfb here offers no DRI3/DRI2), GL when asked for, and the frame loop's pacing when
// presenting cannot wait for the display.
#include <cstdlib>
#include <string>

#include "support/PresentationFixture.h"

namespace rb::test {
namespace {

TEST(WindowRendererNames, ParseAndNameEachOther) {
  // Turning a value into its name and back must return the same value, or a setting written out
  // could not be read in again.
  for (WindowRenderer r : {WindowRenderer::Auto, WindowRenderer::Gpu, WindowRenderer::Software})
    EXPECT_EQ(ParseWindowRenderer(WindowRendererName(r)), r);
  // Names must match exactly: upper case, a trailing space, a shortened form and an empty string
  // are all refused.
  for (const char* bad : {"", "GPU", "opengl", "soft", "auto "})
    EXPECT_FALSE(ParseWindowRenderer(bad)) << bad;
}

struct RendererCase {
  // Becomes the end of the test's name, where GoogleTest allows letters, digits and underscores
  // but no spaces.
  const char* name;
  WindowRenderer wanted;
  const char* forceSoftwareGl;  // LIBGL_ALWAYS_SOFTWARE, or nullptr to leave it unset
};

class WindowRendererTest : public PresentationTest, public ::testing::WithParamInterface<RendererCase> {
 protected:
  void SetUp() override {
    const char* old = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    hadForce_ = old != nullptr;
    // Copied at once, because the pointer from getenv may no longer hold the old value after
    // setenv or unsetenv.
    if (old) oldForce_ = old;
    // The variable has to be in place before the base SetUp runs, since a GL driver reads it while
    // it starts up.
    if (GetParam().forceSoftwareGl)
      setenv("LIBGL_ALWAYS_SOFTWARE", GetParam().forceSoftwareGl, 1);
    else
      unsetenv("LIBGL_ALWAYS_SOFTWARE");
    PresentationTest::SetUp();
  }
  void TearDown() override {
    // The base goes first, so the renderer is gone before the environment changes back.
    PresentationTest::TearDown();
    if (hadForce_)
      setenv("LIBGL_ALWAYS_SOFTWARE", oldForce_.c_str(), 1);
    else
      unsetenv("LIBGL_ALWAYS_SOFTWARE");
  }
  RenderSystem::Options options() override {
    RenderSystem::Options o;
    o.renderer = GetParam().wanted;
    return o;
  }
  std::string sdlRendererName() const {
    // Zeroed, so a failed query leaves the name null and the function returns an empty string;
    // building a string from null is undefined.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(render->painter()->renderer(), &info);
    return info.name ? info.name : "";
  }

 private:
  // Tells a variable that was unset from one set to an empty string, so that TearDown restores the
  // right state.
  bool hadForce_ = false;
  std::string oldForce_;
};

TEST_P(WindowRendererTest, DrawsWithTheChosenRendererAndShowsTheFrame) {
  const bool displaySoftware = DisplayHasOnlySoftwareGl(render->window());
  // Auto has no fixed answer, as it depends on the display. The expectation is worked out for this
  // window, which lets the table run on different machines.
  const WindowRenderer expected = ResolveWindowRenderer(GetParam().wanted, render->window());
  EXPECT_EQ(render->windowRenderer(), expected);
  if (expected == WindowRenderer::Software) {
    EXPECT_EQ(sdlRendererName(), "software");
    // Frames stay on the display's beat: SDL waits for it in software too, or the frame loop does.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(render->painter()->renderer(), &info);
    // When presenting does not wait for the display, the frame loop has to hold the pace itself:
    // at least 4 ms and at most 33.3 ms a frame, a range that includes the 16.7 ms of a 60 Hz
    // display.
    if (!(info.flags & SDL_RENDERER_PRESENTVSYNC)) {
      EXPECT_GT(render->shortestFrameSeconds(), 1.0 / 250);
      EXPECT_LE(render->shortestFrameSeconds(), 1.0 / 30);
    }
  } else {
    EXPECT_NE(sdlRendererName(), "software");
  }
  // With the force set to 1 the display's answer is known beforehand; the other rows make no claim
  // about it. The null check must come before the string is built.
  if (GetParam().wanted == WindowRenderer::Auto && GetParam().forceSoftwareGl &&
      std::string(GetParam().forceSoftwareGl) == "1")
    EXPECT_TRUE(displaySoftware);
  BuildScene([](Scene& s) { MakeCamera(s, {0, 0.5f, 0, 1}); });
  // Goes through the normal frame loop first, so that presenting is exercised before Draw makes
  // the picture for Pixel.
  Frames(2);
  Draw();
  EXPECT_TRUE(Pixel(10, 10).near({0, 128, 0}, 2)) << sdlRendererName();
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowRendererTest,
    ::testing::Values(RendererCase{"auto", WindowRenderer::Auto, nullptr},
                      RendererCase{"autoWithSoftwareGlForced", WindowRenderer::Auto, "1"},
                      RendererCase{"autoWithTheForceSwitchedOff", WindowRenderer::Auto, "0"},
                      RendererCase{"gpu", WindowRenderer::Gpu, nullptr},
                      RendererCase{"software", WindowRenderer::Software, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// On a real X server (CI runs the suite under Xvfb) the guess must agree with what GL itself reports:
// Mesa names its software rasterisers in GL_RENDERER.
TEST(WindowRendererOnX, TheGuessAgreesWithTheGlRenderersOwnName) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display";
  const char* oldDriver = std::getenv("SDL_VIDEODRIVER");
  // Copied before setenv below can replace the value behind the pointer.
  const std::string keep = oldDriver ? oldDriver : "";
  // The driver is forced for the initialisation alone and restored before the skip below, so the
  // change does not leak into later tests on either path.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (oldDriver)
    setenv("SDL_VIDEODRIVER", keep.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  if (!videoUp) GTEST_SKIP() << SDL_GetError();
  SDL_Window* plain = SDL_CreateWindow("guess", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(plain, nullptr) << SDL_GetError();
  // Asked of a plain window before this test creates any GL context, so the guess cannot rest on
  // one.
  const bool guess = DisplayHasOnlySoftwareGl(plain);
  SDL_Window* gl = SDL_CreateWindow("gl", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  // If a step from here on fails, the pointers after it stay null and the name ends up empty,
  // which skips the comparison instead of failing it.
  SDL_GLContext context = gl ? SDL_GL_CreateContext(gl) : nullptr;
  using GetString = const unsigned char* (*)(unsigned);
  // Fetched through SDL, so the test needs no GL library at link time.
  auto getString = context ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
  const unsigned char* raw = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  // Copied into a string because the text belongs to GL and may not outlive the context deleted
  // next.
  const std::string name = raw ? reinterpret_cast<const char*>(raw) : "";
  if (context) SDL_GL_DeleteContext(context);
  if (gl) SDL_DestroyWindow(gl);
  SDL_DestroyWindow(plain);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Skips after the clean-up, so no window or context is left behind.
  if (name.empty()) GTEST_SKIP() << "no GL on this display";
  const bool software = name.find("llvmpipe") != std::string::npos ||
                        name.find("softpipe") != std::string::npos ||
                        name.find("Software Rasterizer") != std::string::npos;
  EXPECT_EQ(guess, software) << "GL_RENDERER: " << name;
}

}  // namespace
}  // namespace rb::test
