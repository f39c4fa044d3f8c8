/*
 * Draws a small fixed scene in a real window and judges the result from captured pixels and the
 * renderer's counters. A fixture test first calls REQUIRE_DISPLAY, then open() to build engine,
 * scene and window, then frame() to play and capture; a change made to the scene is visible in the
 * next frame() call. The last tests instead run the game executable as a child process and check
 * its exit code and the files it leaves behind.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation_driver.h"
#include "app/window_app.h"
#include "app/window_commands.h"
#include "platform/engine.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/fog.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/texture.h"
#include "platform/input/input.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "render/png_file.h"
#include "tests/window/virtual_display.h"

namespace {

namespace fs = std::filesystem;
using platform::Colour;
using platform::Engine;
using platform::PixelRect;
using platform::SceneObject;
using platform::UiRect;
using platform::Vec2;
using platform::Vec3;
using render::RgbaImage;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr Colour kRed{0.9F, 0.1F, 0.1F, 1.0F};
constexpr Colour kBlue{0.1F, 0.2F, 0.9F, 1.0F};
constexpr Colour kPanelYellow{1.0F, 0.85F, 0.3F, 1.0F};
constexpr Colour kButtonGreen{0.2F, 0.7F, 0.3F, 1.0F};
constexpr Colour kPressedPurple{0.5F, 0.2F, 0.6F, 1.0F};
constexpr Colour kDisabledGrey{0.5F, 0.5F, 0.5F, 1.0F};

struct Pixel {
  int r, g, b;
};

// Pixels are four bytes each, stored row by row from the top; alpha is dropped. There is no bounds
// check, so x and row must lie inside the image.
Pixel at(const RgbaImage& image, int x, int row) {
  const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(x)) *
                        4;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
}

// The pixel at a screen point (origin bottom-left, y up) of the image (rows from the top).
Pixel atScreen(const RgbaImage& image, Vec2 point) {
  // Fractions are cut off before the flip. In an image 960 high, y = 0 reads row 959 and y = 959.5
  // reads row 0; y = 960 would give row -1, so a rectangle's upper edge is already outside.
  return at(image, static_cast<int>(point.x), image.height - 1 - static_cast<int>(point.y));
}

Colour colourOf(const Pixel& pixel) {
  return {static_cast<float>(pixel.r) / 255.0F, static_cast<float>(pixel.g) / 255.0F,
          static_cast<float>(pixel.b) / 255.0F, 1.0F};
}

// The tolerance is in 8-bit steps and applies to each channel separately; alpha is ignored. A
// channel of 0.2 becomes 51, so the default tolerance accepts 45 to 57.
bool near(const Pixel& pixel, const Colour& colour, int tolerance = 6) {
  const auto channel = [](float value) { return static_cast<int>(std::lround(value * 255.0F)); };
  return std::abs(pixel.r - channel(colour.r)) <= tolerance &&
         std::abs(pixel.g - channel(colour.g)) <= tolerance &&
         std::abs(pixel.b - channel(colour.b)) <= tolerance;
}

// Lit boxes do not keep their exact material colour, so these two tests compare channels with one
// another instead of with a fixed colour.
bool reddish(const Pixel& p) { return p.r > 120 && p.r > 2 * p.g && p.r > 2 * p.b; }
// The red ratio keeps pale blue out: the camera's clear colour is about (135, 199, 245), and 245
// is not more than twice 135. kBlue itself, about (26, 51, 230), passes.
bool bluish(const Pixel& p) { return p.b > 120 && p.b > 2 * p.r && p.b > p.g + 40; }

// Counts the pixels in a screen rectangle (y up) that pass `test`.
template <class Test>
int countIn(const RgbaImage& image, const PixelRect& rect, Test test) {
  int count = 0;
  // Both ranges leave out their upper end, so rectangles that share an edge do not count a pixel
  // twice: in a 540-wide frame the left half covers x 0 to 269 and the right half starts at 270.
  // The rectangle must lie inside the image.
  for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max().y); ++y) {
    for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max().x); ++x) {
      count += test(atScreen(image, {x, y})) ? 1 : 0;
    }
  }
  return count;
}

// Every call makes a new mesh and a new material, even for equal sizes and colours, so two boxes
// made here do not share a mesh. The mesh counts in the tests below depend on that.
SceneObject& box(Engine& e, const char* name, Vec3 size, Vec3 position, const Colour& colour) {
  SceneObject& object = e.createObject(name);
  object.setPosition(position);
  object.addComponent<platform::MeshRenderer>(
      std::make_shared<const platform::Mesh>(platform::makeBox(size)),
      std::make_shared<platform::Material>(name, colour));
  return object;
}

// The fixture: a camera at (0, 5, -10) looking at the origin over a grey ground, a red box in
// the middle and a blue one 4 m to the right (+x), a light, and a UI of a yellow panel holding
// a dark label, and a green button.
class WindowTest : public testing::Test {
 protected:
  // Called from the test body after REQUIRE_DISPLAY, so a skipped test creates no window and the
  // display's environment variables are set before one opens. The order inside matters too: the UI
  // system takes the input by reference, and the window takes the engine, so each must exist
  // before its user.
  void open() {
    engine_ = std::make_unique<Engine>(quiet());
    input_ = &engine_->addSubsystem<platform::Input>();
    engine_->addSubsystem<platform::UiSystem>(*engine_, *input_);
    library_ = &engine_->addSubsystem<platform::TextureLibrary>();
    engine_->openScene("fixture", [this](Engine& e) { build(e); });
    window_ = std::make_unique<app::WindowApp>(*engine_, app::WindowSettings{kWidth, kHeight});
  }

  static platform::EngineConfig quiet() {
    platform::EngineConfig config;
    config.echoLog = false;
    return config;
  }

  void build(Engine& e) {
    SceneObject& eye = e.createObject("camera");
    eye.setPosition({0.0F, 5.0F, -10.0F});
    // Aimed after the position is set, since the direction to the origin depends on where the
    // camera stands.
    eye.lookAt({0.0F, 0.0F, 0.0F});
    eye.addComponent<platform::Camera>().setClearColour({0.53F, 0.78F, 0.96F, 1.0F});
    SceneObject& sun = e.createObject("sun");
    sun.setRotation(platform::eulerDegrees(50.0F, -30.0F, 0.0F));
    sun.addComponent<platform::Light>();
    // With boxes centred on their positions, the ground's top is at -0.1 + 0.2 / 2 = 0. The other
    // two are raised by half their height, 1 and 0.75, to stand on it.
    box(e, "ground", {30.0F, 0.2F, 30.0F}, {0.0F, -0.1F, 0.0F}, {0.55F, 0.55F, 0.5F, 1.0F});
    box(e, "middle", {2.0F, 2.0F, 2.0F}, {0.0F, 1.0F, 0.0F}, kRed);
    box(e, "right", {1.5F, 1.5F, 1.5F}, {4.0F, 0.75F, 0.0F}, kBlue);

    SceneObject& panel = e.createObject("panel");
    // UI sizes are not window pixels: 800 would not fit in a window 540 wide. Tests therefore get
    // pixel positions from screenRect() and do not compute them from these numbers.
    panel.addComponent<UiRect>(Vec2(800.0F, 300.0F), Vec2(0.5F, 0.85F));
    panel_ = &panel.addComponent<platform::Panel>();
    panel_->setColour(kPanelYellow);
    // Passing the panel as parent is what lets the fading test hide this label through the panel's
    // alpha.
    SceneObject& text = e.createObject("label", &panel);
    text.addComponent<UiRect>(Vec2(700.0F, 200.0F));
    text.addComponent<platform::Label>("HELLO").setFontSize(110.0F);

    SceneObject& press = e.createObject("button");
    press.addComponent<UiRect>(Vec2(500.0F, 150.0F), Vec2(0.5F, 0.1F));
    button_ = &press.addComponent<platform::Button>();
    button_->setNormalColour(kButtonGreen);
    button_->setPressedColour(kPressedPurple);
    button_->setDisabledColour(kDisabledGrey);
    SceneObject& caption = e.createObject("caption", &press);
    caption.addComponent<UiRect>(Vec2(500.0F, 150.0F));
    auto& go = caption.addComponent<platform::Label>("Go");
    go.setColour(Colour::white());
    go.setFontSize(80.0F);
    go.setBold(true);
  }

  // The object must exist and have a UiRect, as both lookups are dereferenced unchecked. The
  // result depends on the input's current screen size, so it is meaningful only once open() has
  // run.
  [[nodiscard]] PixelRect screenRect(const char* name) const {
    return engine_->findObject(name)->getComponent<UiRect>()->screenRect(input_->screen());
  }

  RgbaImage frame() {
    window_->runFrames(2, 1.0F / 60.0F);
    return window_->capture();
  }

  // Members are destroyed in reverse order, so window_ stays last: it was built on *engine_ and
  // must go before it. The raw pointers between them refer to subsystems and components obtained
  // from the engine and must not outlive it.
  std::unique_ptr<Engine> engine_;
  platform::Input* input_ = nullptr;
  platform::TextureLibrary* library_ = nullptr;
  platform::Panel* panel_ = nullptr;
  platform::Button* button_ = nullptr;
  std::unique_ptr<app::WindowApp> window_;
};

TEST_F(WindowTest, FixtureSceneShowsItsObjectsWhereTheyAre) {
  REQUIRE_DISPLAY();
  open();
  const RgbaImage image = frame();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  EXPECT_EQ(input_->screen().width(), kWidth) << "the window sets the input's screen";

  std::set<int> colours;
  // A step of whole pixels keeps the index on a red byte. As 540 is not a multiple of 97, the
  // sampled columns shift from row to row, and the 518400 pixels give 5345 samples spread over the
  // frame.
  constexpr std::size_t kEveryFew = std::size_t{4} * 97;  // bytes between sampled pixels
  for (std::size_t i = 0; i < image.pixels.size(); i += kEveryFew) {
    colours.insert(image.pixels[i] << 16 | image.pixels[i + 1] << 8 | image.pixels[i + 2]);
  }
  EXPECT_GT(colours.size(), 8U) << "the frame is not blank";

  // The red box stands in the middle; the blue one, at +x, on the right and not the left.
  const PixelRect middle{{kWidth * 0.4F, kHeight * 0.35F}, {kWidth * 0.2F, kHeight * 0.2F}};
  EXPECT_GT(countIn(image, middle, reddish), 400);
  const PixelRect left{{0.0F, 0.0F}, {kWidth * 0.5F, kHeight * 0.7F}};
  const PixelRect right{{kWidth * 0.5F, 0.0F}, {kWidth * 0.5F, kHeight * 0.7F}};
  EXPECT_GT(countIn(image, right, bluish), 400);
  EXPECT_EQ(countIn(image, left, bluish), 0);

  // The panel's colour fills its rectangle around the label; the label's dark glyphs lie
  // inside the label's rectangle.
  const PixelRect panel = screenRect("panel");
  // The label is 100 units smaller than the panel in both directions, so these two opposite
  // corners, taken slightly inwards, show bare panel.
  EXPECT_TRUE(near(atScreen(image, panel.min + Vec2(6.0F)), kPanelYellow));
  EXPECT_TRUE(near(atScreen(image, panel.max() - Vec2(6.0F)), kPanelYellow));
  const auto dark = [](const Pixel& p) { return p.r + p.g + p.b < 150; };
  const PixelRect label = screenRect("label");
  EXPECT_GT(countIn(image, label, dark), 300);
  // The label's rectangle lies within the panel's, so equal counts mean that the margin between
  // them holds no dark pixel.
  EXPECT_EQ(countIn(image, panel, dark), countIn(image, label, dark))
      << "no text outside the label's rectangle";
  const PixelRect button = screenRect("button");
  EXPECT_TRUE(near(atScreen(image, button.min + Vec2(30.0F, 6.0F)), kButtonGreen));
  const auto white = [](const Pixel& p) { return p.r > 230 && p.g > 230 && p.b > 230; };
  EXPECT_GT(countIn(image, button, white), 100) << "the button's caption";
}

TEST_F(WindowTest, MeshesUploadOnceObjectsOutOfViewAreCulledAndTextIsReused) {
  REQUIRE_DISPLAY();
  open();
  // A second renderer of the middle box's mesh, and a box behind the camera.
  const auto* middle = engine_->findObject("middle")->getComponent<platform::MeshRenderer>();
  SceneObject& twin = engine_->createObject("twin");
  twin.setPosition({-4.0F, 1.0F, 0.0F});
  // The twin takes the very same mesh and material objects, not equal copies, which is what makes
  // it a second instance of the middle box.
  twin.addComponent<platform::MeshRenderer>(middle->mesh(), middle->materials().front());
  box(*engine_, "behind", {1.0F, 1.0F, 1.0F}, {0.0F, 1.0F, -30.0F}, kRed);

  const RgbaImage first = frame();
  const render::SceneStats& stats = window_->renderer().sceneStats();
  EXPECT_EQ(stats.meshesCached, 4U) << "ground, middle (shared by the twin), right, behind";
  // This counts objects, unlike the cached count, which is of distinct meshes: ground, middle,
  // twin and right are drawn. The draw calls also come to 4, but as ground, middle with twin,
  // right and the sky.
  EXPECT_EQ(stats.meshesDrawn, 4U);
  EXPECT_EQ(stats.meshesCulled, 1U) << "the box behind the camera";
  EXPECT_EQ(stats.drawCalls, 4U)
      << "one per mesh drawn (the twin is an instance in the middle box's draw), and the sky";

  const render::GlyphAtlas& glyphs = window_->renderer().glyphs();
  const std::uint64_t revision = glyphs.revision();
  const std::size_t glyphCount = glyphs.glyphCount();
  // The atlas figures were noted after the first capture, when the labels' glyphs were already in
  // it, so growth here would mean that unchanged text was added again.
  EXPECT_EQ(frame().pixels, first.pixels) << "an unchanged scene draws the same frame";
  EXPECT_EQ(glyphs.revision(), revision) << "unchanged labels add nothing to the glyph atlas";
  EXPECT_EQ(glyphs.glyphCount(), glyphCount);
}

TEST_F(WindowTest, WhatLiesWhollyBeyondTheFogIsNotDrawnAndTheFrameIsTheSame) {
  REQUIRE_DISPLAY();
  open();
  auto& fog = engine_->findObject("camera")->addComponent<platform::Fog>();
  fog.setColour(kPanelYellow);
  fog.setStartDistance(4.0F);
  fog.setEndDistance(30.0F);
  // In view behind the boxes: a long one whose near end is in the fog and whose centre is
  // beyond its end, and one wholly beyond it.
  SceneObject& across = box(*engine_, "across", {2.0F, 2.0F, 32.0F}, {-3.0F, 1.0F, 30.0F}, kBlue);
  SceneObject& beyond = box(*engine_, "beyond", {2.0F, 6.0F, 2.0F}, {3.0F, 3.0F, 30.0F}, kBlue);

  const RgbaImage withBoth = frame();
  const render::SceneStats& stats = window_->renderer().sceneStats();
  EXPECT_EQ(stats.meshesDrawn, 4U) << "ground, middle, right and the box across the fog's end";
  EXPECT_EQ(stats.meshesCulled, 1U) << "the box beyond it";
  beyond.setActive(false);
  EXPECT_EQ(frame().pixels, withBoth.pixels) << "the fog hid the box beyond its end anyway";
  across.setActive(false);
  // This is the counterpart of the check before it: it shows that comparing pixels does notice a
  // box that is partly inside the fog's range.
  EXPECT_NE(frame().pixels, withBoth.pixels) << "the box across the fog's end showed";
}

TEST_F(WindowTest, TheSkyShowsAboveTheHorizonAndTheFogColourBelowIt) {
  REQUIRE_DISPLAY();
  open();
  // With these hidden, nothing but the sky and the fog colour is left to fill the frame, so single
  // pixels near its top and bottom can be judged.
  for (const char* name : {"ground", "middle", "right", "panel", "button"}) {
    engine_->findObject(name)->setActive(false);
  }
  SceneObject& eye = *engine_->findObject("camera");
  const Colour fogColour = kPanelYellow;
  eye.addComponent<platform::Fog>().setColour(fogColour);
  struct Case {
    const char* view;
    Vec3 lookingAt;
    bool skyAtTop;
    bool skyAtBottom;
  };
  // The eye stays at (0, 5, -10). "level" looks straight along +z, so the horizon crosses the
  // frame; the other two look almost vertically, and their small z offsets of 1 and 2 keep the
  // direction from being exactly vertical.
  const Case cases[] = {
      {"level", {0.0F, 5.0F, 10.0F}, true, false},
      {"down", {0.0F, -30.0F, -9.0F}, false, false},
      {"up", {0.0F, 40.0F, -8.0F}, true, true},
  };
  for (const Case& c : cases) {
    eye.lookAt(c.lookingAt);
    const RgbaImage image = frame();
    const Pixel top = at(image, kWidth / 2, 2);
    const Pixel bottom = at(image, kWidth / 2, kHeight - 3);
    // A pixel counts as sky when some channel is more than 2 steps from the fog colour, hence the
    // negation.
    EXPECT_EQ(!near(top, fogColour, 2), c.skyAtTop) << c.view << ": the top of the frame";
    EXPECT_EQ(!near(bottom, fogColour, 2), c.skyAtBottom) << c.view << ": the bottom";
    if (c.skyAtTop) {
      // 77 is the fog colour's own blue channel, 0.3 * 255 rounded, so the sky must be bluer than
      // it by more than 60.
      EXPECT_GT(top.b, 77 + 60) << c.view << ": high up, the sky is blue, not the fog's yellow";
    }
  }
}

TEST_F(WindowTest, ButtonsShowTheirStateAndParentsFadeTheirChildren) {
  REQUIRE_DISPLAY();
  open();
  const Vec2 inButton = screenRect("button").min + Vec2(30.0F, 6.0F);
  struct Case {
    const char* state = "";
    bool pressed = false;
    bool interactable = true;
    Colour shows;
  };
  const Case cases[] = {
      {"normal", false, true, kButtonGreen},
      {"pressed", true, true, kPressedPurple},
      {"disabled", false, false, kDisabledGrey},
  };
  for (const Case& c : cases) {
    // Both flags are set in every case, so no state carries over from the case before.
    button_->setPressed(c.pressed);
    button_->setInteractable(c.interactable);
    const Pixel shown = atScreen(frame(), inButton);
    EXPECT_TRUE(near(shown, c.shows, 8))
        << c.state << ": " << shown.r << ", " << shown.g << ", " << shown.b;
  }

  // At half alpha the button lets half of what lies behind it through.
  button_->setInteractable(true);
  button_->setPressed(false);
  // Alpha 0 exposes what lies behind the button at this exact point, which the blend needs as its
  // other half. If red there were 140, half alpha over the button's 51 should give about 95.
  button_->setAlpha(0.0F);
  const Pixel behind = atScreen(frame(), inButton);
  button_->setAlpha(0.5F);
  const Pixel half = atScreen(frame(), inButton);
  const Colour expected = platform::lerp(colourOf(behind), kButtonGreen, 0.5F);
  EXPECT_TRUE(near(half, expected, 8)) << half.r << ", " << half.g << ", " << half.b;

  // The panel at alpha 0 takes its label with it, which is then not even laid out.
  const std::size_t elements = window_->renderer().uiStats().elements;
  panel_->setAlpha(0.0F);
  const RgbaImage image = frame();
  const auto dark = [](const Pixel& p) { return p.r + p.g + p.b < 150; };
  EXPECT_EQ(countIn(image, screenRect("label"), dark), 0);
  EXPECT_EQ(window_->renderer().uiStats().elements, elements - 1);
}

TEST_F(WindowTest, LongLabelsWrapAtSpacesToTheirRectanglesWidth) {
  REQUIRE_DISPLAY();
  open();
  engine_->findObject("label")->getComponent<platform::Label>()->setText("HELLO HELLO HELLO");
  const RgbaImage image = frame();
  const auto dark = [](const Pixel& p) { return p.r + p.g + p.b < 150; };
  const PixelRect label = screenRect("label");
  // Three lines, one word each, stacked around the middle of the rectangle: they reach above
  // and below it but never past its sides.
  const float band = 80.0F;
  const PixelRect above{{label.min.x, label.max().y}, {label.size.x, band}};
  const PixelRect below{{label.min.x, label.min.y - band}, {label.size.x, band}};
  const PixelRect column{{0.0F, label.min.y - band}, {label.min.x, label.size.y + 2 * band}};
  const PixelRect rightColumn{{label.max().x, label.min.y - band},
                              {kWidth - label.max().x, label.size.y + 2 * band}};
  EXPECT_GT(countIn(image, above, dark), 200);
  EXPECT_GT(countIn(image, below, dark), 200);
  EXPECT_EQ(countIn(image, column, dark), 0);
  EXPECT_EQ(countIn(image, rightColumn, dark), 0);
}

TEST_F(WindowTest, AnOutlineRimsTheTextSoItReadsOnItsOwnColour) {
  REQUIRE_DISPLAY();
  open();
  panel_->setColour(Colour::white());
  auto& label = *engine_->findObject("label")->getComponent<platform::Label>();
  label.setColour(Colour::white());
  const auto dark = [](const Pixel& p) { return p.r + p.g + p.b < 150; };
  const PixelRect rect = screenRect("label");
  // This zero is the baseline: the dark pixels counted after the outline is set can come from
  // nothing else.
  EXPECT_EQ(countIn(frame(), rect, dark), 0) << "white on white: nothing to read";
  label.setOutline(Colour::black(), 6.0F);
  EXPECT_GT(countIn(frame(), rect, dark), 400) << "a dark rim around each letter";
}

TEST_F(WindowTest, ImagesShowTheirNamedPictureTheRightWayUp) {
  REQUIRE_DISPLAY();
  open();
  // A picture whose top half is red and bottom half blue, on the panel.
  platform::Texture picture{"halves", 4, 4, {}};
  // Rows are appended from the top down, and 4 * 4 pixels of 4 bytes give the 64 bytes the library
  // requires for this size. The values 230 and 20 are far enough apart for reddish() and bluish()
  // to tell the halves apart.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool top = y < 2;
      picture.rgba.insert(picture.rgba.end(), {static_cast<std::uint8_t>(top ? 230 : 20), 20,
                                               static_cast<std::uint8_t>(top ? 20 : 230), 255});
    }
  }
  ASSERT_TRUE(library_->add(picture));
  panel_->setColour(Colour::white());
  panel_->setImageName("halves");
  const RgbaImage image = frame();
  const PixelRect panel = screenRect("panel");
  // Sampling close to both edges catches a flipped picture, which would swap the two colours.
  EXPECT_TRUE(reddish(atScreen(image, {panel.centre().x, panel.max().y - 8.0F})));
  EXPECT_TRUE(bluish(atScreen(image, {panel.centre().x, panel.min.y + 8.0F})));
}

TEST_F(WindowTest, ScriptScreenshotCommandSavesTheFrameAndNeedsAWindow) {
  REQUIRE_DISPLAY();
  open();
  // The process id keeps test processes running at the same time from sharing the file. Removing
  // it first means that a leftover cannot pass for a new screenshot.
  const fs::path file =
      fs::temp_directory_path() / ("sidecut-window-command-" + std::to_string(getpid()) + ".png");
  fs::remove(file);
  std::ostringstream out;
  std::ostringstream err;
  app::AutomationDriver driver(*engine_, 1000.0 / 60.0, out);
  app::addScreenshotCommand(driver, window_.get());
  std::istringstream script("frames 2\nscreenshot " + file.string() + "\n");
  ASSERT_EQ(driver.run(script, err), 0) << err.str();
  const std::optional<RgbaImage> saved = render::readPng(file);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->width, kWidth);
  EXPECT_EQ(saved->height, kHeight);
  // No frame is played between the command and this capture, so the two must match byte for byte.
  EXPECT_EQ(saved->pixels, window_->capture().pixels) << "the file holds the current frame";
  fs::remove(file);

  app::AutomationDriver headless(*engine_, 1000.0 / 60.0, out);
  // A null window stands for headless mode, even though the engine here still has one. The file
  // was deleted just above, so its absence at the end shows that the refused command wrote
  // nothing.
  app::addScreenshotCommand(headless, nullptr);
  std::istringstream again("screenshot " + file.string() + "\n");
  std::ostringstream headlessErr;
  EXPECT_EQ(headless.run(again, headlessErr), 2);
  EXPECT_NE(headlessErr.str().find("screenshot needs window mode"), std::string::npos);
  EXPECT_FALSE(fs::exists(file));
}

// Notes each focus change the engine passes to components.
class FocusRecorder : public platform::Component {
 public:
  void onApplicationFocus(bool hasFocus) override { changes.push_back(hasFocus); }
  std::vector<bool> changes;
};

TEST_F(WindowTest, LosingAndRegainingFocusReachesTheGameAndClosingQuits) {
  REQUIRE_DISPLAY();
  open();
  auto& recorder = engine_->findObject("camera")->addComponent<FocusRecorder>();
  // The event starts zeroed and gets just its type and kind; the remaining fields, the window id
  // among them, stay 0.
  const auto windowEvent = [](Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    return event;
  };
  // Queued before the loop starts, so it meets them all in its first look at the events.
  for (SDL_Event event :
       {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
        windowEvent(SDL_WINDOWEVENT_CLOSE)}) {
    // SDL copies the event into its queue, so pushing the loop variable is fine. It returns 1 when
    // the event was queued, 0 when a filter dropped it and a negative value on error.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  // The queued close event is what makes this call return.
  window_->run();
  EXPECT_EQ(recorder.changes, (std::vector<bool>{false, true}));
  EXPECT_TRUE(engine_->hasFocus());
  EXPECT_TRUE(engine_->quitRequested()) << "closing the window asks the engine to quit";
  EXPECT_EQ(engine_->time().frameCount(), 0) << "the loop ended before playing a frame";
}

// Runs the game executable with `args`; returns its exit code.
int runGame(const std::string& args) {
  const char* binary = std::getenv("SIDECUT_BINARY");
  if (binary == nullptr) {
    ADD_FAILURE() << "SIDECUT_BINARY must name the game executable (ctest sets it)";
    return -1;
  }
  const int status = std::system((std::string(binary) + " " + args + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WindowBinary, ScreenshotAfterSavesAWindowSizedPngAndQuits) {
  REQUIRE_DISPLAY();
  const fs::path dir =
      fs::temp_directory_path() / ("sidecut-window-binary-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path shot = dir / "shot.png";
  // The child process inherits DISPLAY from this one, which REQUIRE_DISPLAY has set if a private
  // server was needed. The preferences go into the test's own directory and are deleted with it.
  ASSERT_EQ(runGame("--screenshot-after 1 " + shot.string() + " --prefs " +
                    (dir / "prefs.sqlite").string()),
            0);
  const std::optional<RgbaImage> image = render::readPng(shot);
  ASSERT_TRUE(image.has_value()) << "a readable PNG at " << shot;
  EXPECT_EQ(image->width, kWidth);
  EXPECT_EQ(image->height, kHeight);

  const fs::path small = dir / "small.png";
  ASSERT_EQ(runGame("--width 300 --height 400 --screenshot-after 0 " + small.string() +
                    " --prefs " + (dir / "prefs.sqlite").string()),
            0);
  const std::optional<RgbaImage> sized = render::readPng(small);
  ASSERT_TRUE(sized.has_value());
  EXPECT_EQ(sized->width, 300);
  EXPECT_EQ(sized->height, 400);
  fs::remove_all(dir);
}

TEST(WindowBinary, FrameTimesAreWrittenOneLineAFrameInTheWindowOnly) {
  REQUIRE_DISPLAY();
  const fs::path dir =
      fs::temp_directory_path() / ("sidecut-window-frame-times-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "script.txt";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // script before the game reads it.
  std::ofstream(script) << "frames 5\n";
  const fs::path times = dir / "times.txt";
  const std::string common =
      " --script " + script.string() + " --prefs " + (dir / "prefs.sqlite").string();
  ASSERT_EQ(runGame("--frame-times " + times.string() + common), 0);
  std::ifstream in(times);
  std::vector<double> milliseconds;
  // Reading stops at the end of the file or at the first text that is not a number, so a malformed
  // line shows up as a wrong count.
  for (double value = 0.0; in >> value;) {
    milliseconds.push_back(value);
  }
  ASSERT_EQ(milliseconds.size(), 5U) << "one line for each frame shown";
  for (const double value : milliseconds) {
    EXPECT_GT(value, 0.0);
    EXPECT_LT(value, 60000.0);
  }

  // The options are the same as in the successful run apart from --headless, so the exit code of 2
  // comes from combining it with --frame-times.
  EXPECT_EQ(runGame("--headless --frame-times " + times.string() + common), 2)
      << "headless frames are not shown, so they have no wall time to write";
  fs::remove_all(dir);
}

}  // namespace
