/*
 * Checks that volume sliders, saved keys and audio sources agree in both directions: moving a
 * slider applies and saves its value, and opening a scene restores what was saved. Some tests use
 * SettingsScene, a small hand-built scene whose preferences must be filled before open(); others
 * use the full game scene to prove its own wiring. Engine and music play below their slider by a
 * fixed offset, while effects and the overall volume use the value as it is. Page openings go to a
 * recording opener, so no browser starts.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/system/system_services.h"
#include "platform/ui/widgets.h"
#include "scenes/settings_prefab.h"
#include "session/saved_keys.h"
#include "settings/soundsc.h"
#include "tests/run/game_fixture.h"

namespace {

using platform::AudioSource;
using platform::SceneObject;

// What the fixture scene sets before anything is restored.
constexpr float kSceneSliderValue = 0.6F;
// The slider, source and listener defaults all differ, so a check can tell a value left alone from
// one copied from the wrong place.
constexpr float kSceneSourceVolume = 0.42F;
constexpr float kSceneListenerVolume = 0.9F;

// A small scene with just what the sound settings touch: the camera's source, the privacy
// panel, the five sliders wired as the game wires them, and the six audio objects.
class SettingsScene {
 public:
  // The engine owns both subsystems; the pointers here only give access. The opener captures this,
  // so a SettingsScene must stay where it was built. It records the command and reports success
  // instead of launching anything.
  SettingsScene() : engine_(config()) {
    audio_ = &engine_.addSubsystem<platform::AudioSystem>(engine_);
    system_ = &engine_.addSubsystem<platform::SystemServices>(engine_);
    audio_->setListenerVolume(kSceneListenerVolume);
    system_->setOpener([this](const std::vector<std::string>& argv) {
      opened_.push_back(argv);
      return true;
    });
  }

  platform::PreferenceStore& prefs() { return engine_.prefs(); }

  // Builds the scene and runs its creation and start steps.
  void open() {
    // Saved values have to be in prefs() before this call, since they are restored as the scene
    // starts. sounds() and camera() can be used only after it, because build() sets the pointer
    // they follow.
    engine_.openScene("settings", [this](platform::Engine& e) { build(e); });
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.tick(1.0F / 60);
    }
  }

  Soundsc& sounds() { return *sounds_; }
  platform::AudioSystem& audio() { return *audio_; }
  // The source of mp1..mp6 by number.
  AudioSource& mp(int number) {
    return *engine_.findObject("mp" + std::to_string(number))->getComponent<AudioSource>();
  }
  AudioSource& camera() { return *sounds_->kamera->getComponent<AudioSource>(); }
  [[nodiscard]] const std::vector<std::vector<std::string>>& opened() const { return opened_; }

 private:
  static platform::EngineConfig config() {
    platform::EngineConfig c;
    c.echoLog = false;
    return c;
  }

  platform::Slider* slider(platform::Engine& e, const char* name) {
    auto& slider = e.createObject(name).addComponent<platform::Slider>();
    slider.setValueWithoutNotify(kSceneSliderValue);
    return &slider;
  }

  void build(platform::Engine& e) {
    auto& sounds = e.createObject("soundsc").addComponent<Soundsc>();
    sounds.kamera = &e.createObject("kamera");
    sounds.kamera->addComponent<AudioSource>();
    sounds.click = std::make_shared<platform::AudioClip>("click", std::vector<float>(441, 0.1F));
    sounds.gizlilikPanel = &e.createObject("gizlilikPanel");
    sounds.gizlilikPanel->setActive(false);
    sounds.playsoundic = slider(e, "oyuniciPlay");
    sounds.playsound = slider(e, "playsound");
    sounds.enginesound = slider(e, "enginesound");
    sounds.effectsound = slider(e, "effectsound");
    sounds.musicsound = slider(e, "musicsound");
    std::array<SceneObject*, 6> objects{};
    // Names count from 1 and the array from 0: objects[0] is mp1 and objects[5] is mp6.
    for (int i = 0; i < 6; ++i) {
      objects[static_cast<std::size_t>(i)] = &e.createObject("mp" + std::to_string(i + 1));
      objects[static_cast<std::size_t>(i)]->addComponent<AudioSource>().setVolume(
          kSceneSourceVolume);
    }
    sounds.mp1 = objects[0];
    sounds.mp2 = objects[1];
    sounds.mp3 = objects[2];
    sounds.mp4 = objects[3];
    sounds.mp5 = objects[4];
    sounds.mp6 = objects[5];
    // Comes last because it connects the sliders through the component's fields, which must be set
    // by then.
    scenes::connectVolumeSliders(sounds);
    sounds_ = &sounds;
  }

  platform::Engine engine_;
  platform::AudioSystem* audio_ = nullptr;
  platform::SystemServices* system_ = nullptr;
  Soundsc* sounds_ = nullptr;
  std::vector<std::vector<std::string>> opened_;
};

TEST(SoundSettings, OnlyTheSavedVolumesAreRestored) {
  // An empty optional means the key was never saved, which is not the same as a saved 0. The cases
  // cover none, each one alone and all four, so a restore that spills into another volume shows
  // up.
  struct Case {
    const char* what = "";
    std::optional<float> ps, ev, mv, efv;
  };
  const Case cases[] = {
      {"first launch", {}, {}, {}, {}},    {"overall only", 0.35F, {}, {}, {}},
      {"engine only", {}, 0.9F, {}, {}},   {"music only", {}, {}, 0.5F, {}},
      {"effects only", {}, {}, {}, 0.25F}, {"all four", 0.2F, 1.0F, 0.8F, 0.7F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsScene scene;
    const std::pair<std::string_view, std::optional<float>> saved[] = {
        {keys::kOverallVolume, c.ps},
        {keys::kEngineVolume, c.ev},
        {keys::kMusicVolume, c.mv},
        {keys::kEffectsVolume, c.efv}};
    for (const auto& [key, value] : saved) {
      if (value) {
        scene.prefs().setFloat(key, *value);
      }
    }
    scene.open();
    scene.frames(3);

    Soundsc& s = scene.sounds();
    EXPECT_FLOAT_EQ(s.playsound->value(), c.ps.value_or(kSceneSliderValue));
    EXPECT_FLOAT_EQ(scene.audio().listenerVolume(), c.ps.value_or(kSceneListenerVolume));
    // This slider shares the overall key but is not filled at scene start; pausing sets it from
    // the listener.
    EXPECT_FLOAT_EQ(s.playsoundic->value(), kSceneSliderValue) << "the in-game slider waits";
    EXPECT_FLOAT_EQ(s.enginesound->value(), c.ev.value_or(kSceneSliderValue));
    // The engine plays 0.75 below its slider: a saved 0.9 gives 0.15 and 1.0 gives 0.25. Music,
    // checked below, uses 0.3: a saved 0.5 gives 0.2 and 0.8 gives 0.5. The values saved here lie
    // above the offsets, so the floor at 0 plays no part.
    EXPECT_FLOAT_EQ(scene.mp(3).volume(), c.ev ? *c.ev - 0.75F : kSceneSourceVolume);
    EXPECT_FLOAT_EQ(s.musicsound->value(), c.mv.value_or(kSceneSliderValue));
    EXPECT_FLOAT_EQ(scene.mp(1).volume(), c.mv ? *c.mv - 0.3F : kSceneSourceVolume);
    EXPECT_FLOAT_EQ(s.effectsound->value(), c.efv.value_or(kSceneSliderValue));
    for (const int effect : {2, 4, 5, 6}) {
      EXPECT_FLOAT_EQ(scene.mp(effect).volume(), c.efv.value_or(kSceneSourceVolume)) << effect;
    }
    for (const auto& [key, value] : saved) {
      EXPECT_EQ(scene.prefs().hasKey(key), value.has_value()) << key << ": nothing is written";
    }
  }
}

TEST(SoundSettings, EngineAndMusicFallSilentBelowTheirOffsets) {
  struct Case {
    float slider;
    float engine;
    float music;
  };
  // Volume is the slider minus the offset, but not below 0: at 0.5 the engine would be -0.25 and
  // is 0, while music is 0.2; at 0.8 they are 0.05 and 0.5. Music just reaches silence at 0.3, the
  // engine at 0.75.
  const Case cases[] = {
      {0.0F, 0.0F, 0.0F},   {0.2F, 0.0F, 0.0F},  {0.3F, 0.0F, 0.0F},  {0.5F, 0.0F, 0.2F},
      {0.75F, 0.0F, 0.45F}, {0.8F, 0.05F, 0.5F}, {1.0F, 0.25F, 0.7F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider);
    // Moved by the player: applied and saved at once, the slider's own value kept.
    SettingsScene moved;
    moved.open();
    moved.sounds().enginesound->setValue(c.slider);
    moved.sounds().musicsound->setValue(c.slider);
    // An absolute tolerance, because a float difference such as 0.8 - 0.75 is not exactly 0.05.
    EXPECT_NEAR(moved.mp(3).volume(), c.engine, 1e-6F);
    EXPECT_NEAR(moved.mp(1).volume(), c.music, 1e-6F);
    // The slider's position is saved, not the reduced volume. Saving the volume would take the
    // offset off again at each restore: 0.8 would give 0.05, then 0.
    EXPECT_FLOAT_EQ(moved.prefs().getFloat(keys::kEngineVolume), c.slider);
    EXPECT_FLOAT_EQ(moved.prefs().getFloat(keys::kMusicVolume), c.slider);

    // Restored at the next scene start: the same volumes.
    SettingsScene restored;
    restored.prefs().setFloat(keys::kEngineVolume, c.slider);
    restored.prefs().setFloat(keys::kMusicVolume, c.slider);
    restored.open();
    EXPECT_NEAR(restored.mp(3).volume(), c.engine, 1e-6F);
    EXPECT_NEAR(restored.mp(1).volume(), c.music, 1e-6F);
  }
}

TEST(SoundSettings, EverySliderSavesItsOwnKeyTheMomentItMoves) {
  SettingsScene scene;
  scene.open();
  scene.frames(5);
  for (const std::string_view key :
       {keys::kOverallVolume, keys::kEngineVolume, keys::kMusicVolume, keys::kEffectsVolume}) {
    EXPECT_FALSE(scene.prefs().hasKey(key)) << key << ": nothing moved, nothing saved";
  }
  Soundsc& s = scene.sounds();

  s.playsound->setValue(0.4F);
  EXPECT_FLOAT_EQ(scene.prefs().getFloat(keys::kOverallVolume), 0.4F);
  EXPECT_FLOAT_EQ(scene.audio().listenerVolume(), 0.4F);
  // Both overall sliders share one key and the listener.
  s.playsoundic->setValue(0.7F);
  EXPECT_FLOAT_EQ(scene.prefs().getFloat(keys::kOverallVolume), 0.7F);
  EXPECT_FLOAT_EQ(scene.audio().listenerVolume(), 0.7F);
  // The menu slider keeps its old position: the two overall sliders do not move each other while
  // the scene runs.
  EXPECT_FLOAT_EQ(s.playsound->value(), 0.4F);

  s.effectsound->setValue(0.3F);
  EXPECT_FLOAT_EQ(scene.prefs().getFloat(keys::kEffectsVolume), 0.3F);
  for (const int effect : {2, 4, 5, 6}) {
    EXPECT_FLOAT_EQ(scene.mp(effect).volume(), 0.3F) << effect;
  }
  EXPECT_FLOAT_EQ(scene.mp(1).volume(), kSceneSourceVolume) << "the music is not an effect";
  EXPECT_FLOAT_EQ(scene.mp(3).volume(), kSceneSourceVolume) << "the engine is not an effect";
  EXPECT_FALSE(scene.prefs().hasKey(keys::kEngineVolume));
  EXPECT_FALSE(scene.prefs().hasKey(keys::kMusicVolume));
}

TEST(SoundSettings, ClickAndPrivacyPanel) {
  SettingsScene scene;
  scene.open();
  Soundsc& s = scene.sounds();
  const int before = scene.camera().oneShotCount();
  s.buttonSound();
  EXPECT_EQ(scene.camera().oneShotCount(), before + 1);
  EXPECT_EQ(scene.camera().lastOneShotName(), "click");

  EXPECT_FALSE(s.gizlilikPanel->activeSelf());
  s.privacyPolicy();
  EXPECT_TRUE(s.gizlilikPanel->activeSelf());
  s.closePrivacy();
  EXPECT_FALSE(s.gizlilikPanel->activeSelf());
}

TEST(SoundSettings, SocialLinksOpenOnlyWebAddresses) {
  struct Case {
    const char* address;
    bool opens;
  };
  // The accepted rows begin with http or https; the refused ones have another scheme, none, or
  // spaces and further words inside the address.
  const Case cases[] = {
      {"https://www.facebook.com/sidecutgame", true},
      {"http://example.com/page?x=1", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/", false},
      {"mailto:maker@example.com", false},
      {"https://example.com/a b; rm -rf ~", false},
      {"--help", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    SettingsScene scene;
    scene.open();
    scene.sounds().faceAddress = c.address;
    scene.sounds().instaAddress = c.address;
    scene.sounds().faceOpen();
    scene.sounds().instaOpen();
    if (c.opens) {
      // The address is one argument of its own after the program name. Both calls use the same
      // address here, so two equal commands are expected; a refused address must not reach the
      // opener at all.
      const std::vector<std::string> argv{"xdg-open", c.address};
      EXPECT_EQ(scene.opened(), (std::vector<std::vector<std::string>>{argv, argv}));
    } else {
      EXPECT_TRUE(scene.opened().empty());
    }
  }
}

TEST(SoundSettings, TheDefaultPagesAreWebAddresses) {
  SettingsScene scene;
  scene.open();
  scene.sounds().faceOpen();
  scene.sounds().instaOpen();
  // The size is checked first because the lines below index into the list. In each command,
  // element 0 is the program and element 1 the address.
  ASSERT_EQ(scene.opened().size(), 2U);
  EXPECT_EQ(scene.opened()[0].at(1), scene.sounds().faceAddress);
  EXPECT_EQ(scene.opened()[1].at(1), scene.sounds().instaAddress);
  EXPECT_NE(scene.sounds().faceAddress, scene.sounds().instaAddress);
}

// The same component in the real game scene, through its sliders and buttons.
class GameSettingsTest : public testing_support::GameFixture {
 protected:
  GameSettingsTest() { prefs().setInt(keys::kFirstRunDue, 0); }
  platform::Slider& slider(const char* name) {
    return *object(name).getComponent<platform::Slider>();
  }
  void click(const char* name) {
    // The result is checked so that a press the button did not take fails here and not in a later
    // count.
    EXPECT_TRUE(object(name).getComponent<platform::Button>()->click());
  }
};

TEST_F(GameSettingsTest, TheSceneWiresTheSlidersButtonsAndSources) {
  openGame();
  frames(2);
  auto& kameraSource = *object("kameraClick").getComponent<AudioSource>();

  slider("enginesound").setValue(0.85F);
  slider("musicsound").setValue(0.5F);
  slider("effectsound").setValue(0.65F);
  slider("playsound").setValue(0.45F);
  EXPECT_FLOAT_EQ(prefs().getFloat(keys::kEngineVolume), 0.85F);
  EXPECT_FLOAT_EQ(prefs().getFloat(keys::kMusicVolume), 0.5F);
  EXPECT_FLOAT_EQ(prefs().getFloat(keys::kEffectsVolume), 0.65F);
  EXPECT_FLOAT_EQ(prefs().getFloat(keys::kOverallVolume), 0.45F);
  EXPECT_NEAR(object("mp3").getComponent<AudioSource>()->volume(), 0.1F, 1e-6F);
  EXPECT_NEAR(object("mp1").getComponent<AudioSource>()->volume(), 0.2F, 1e-6F);

  std::vector<std::vector<std::string>> opened;
  // Replaces the opener so that the two page buttons are recorded. It captures a local by
  // reference, so it must not be called after the test ends.
  engine().subsystem<platform::SystemServices>()->setOpener(
      [&opened](const std::vector<std::string>& argv) {
        opened.push_back(argv);
        return true;
      });
  const int clicks = kameraSource.oneShotCount();
  click("setOpen");
  click("privacyPolicy");
  EXPECT_TRUE(object("gizlilikPanel").activeSelf());
  click("closePrivacy");
  EXPECT_FALSE(object("gizlilikPanel").activeSelf());
  click("faceOpen");
  click("instaOpen");
  // The five are setOpen, privacyPolicy, closePrivacy, faceOpen and instaOpen.
  EXPECT_EQ(kameraSource.oneShotCount(), clicks + 5) << "every button clicks, the garage's too";
  EXPECT_EQ(kameraSource.lastOneShotName(), "click");
  auto& sounds = *engine().findComponent<Soundsc>();
  EXPECT_EQ(opened, (std::vector<std::vector<std::string>>{{"xdg-open", sounds.faceAddress},
                                                           {"xdg-open", sounds.instaAddress}}));

  // The next load of the scene shows and plays what was saved.
  openGame();
  // kameraSource and sounds belong to the replaced scene from here on, so objects are looked up
  // again by name.
  frames(2);
  EXPECT_FLOAT_EQ(slider("enginesound").value(), 0.85F);
  EXPECT_FLOAT_EQ(slider("playsound").value(), 0.45F);
  EXPECT_FLOAT_EQ(engine().subsystem<platform::AudioSystem>()->listenerVolume(), 0.45F);
  EXPECT_NEAR(object("mp3").getComponent<AudioSource>()->volume(), 0.1F, 1e-6F);
  for (const char* effect : {"mp2", "mp4", "mp5", "mp6"}) {
    EXPECT_FLOAT_EQ(object(effect).getComponent<AudioSource>()->volume(), 0.65F) << effect;
  }
}

TEST_F(GameSettingsTest, ThePauseSliderShowsTheListenerAndSetsIt) {
  // The 0.5 passes from the key to the listener at scene start, and from the listener to the
  // in-game slider at the pause. The new 0.25 goes back to listener and key, and from the key to
  // the menu slider when the main menu loads.
  prefs().setFloat(keys::kOverallVolume, 0.5F);
  openGame();
  run().tapToplay();
  seconds(3.0F);
  run().oyunPause();
  platform::Slider& inGame = slider("oyuniciPlay");
  EXPECT_FLOAT_EQ(inGame.value(), 0.5F);
  inGame.setValue(0.25F);
  EXPECT_FLOAT_EQ(engine().subsystem<platform::AudioSystem>()->listenerVolume(), 0.25F);
  EXPECT_FLOAT_EQ(prefs().getFloat(keys::kOverallVolume), 0.25F);
  run().oyunResume();

  run().mainMneu();
  frames(2);
  EXPECT_FLOAT_EQ(slider("playsound").value(), 0.25F) << "the menu slider shows the saved value";
}

TEST_F(GameSettingsTest, ButtonsClickOnEveryScreenThePaintShopToo) {
  openGame();
  frames(2);
  const AudioSource& source = *object("kameraClick").getComponent<AudioSource>();
  const std::size_t logLines = engine().log().lines().size();
  int clicks = source.oneShotCount();
  // The order matters: shopOpen comes first and shopClose last, with the inner screens opened and
  // closed between them. Each click is counted by itself, so a failure names its button.
  for (const char* name : {"shopOpen", "colorAc", "donanimBtn", "body", "gold", "colorKapa",
                           "mekanAc", "mekanKapa", "shopClose"}) {
    click(name);
    frames(1);
    EXPECT_EQ(source.oneShotCount(), ++clicks) << name << " clicks";
  }
  EXPECT_EQ(engine().log().lines().size(), logLines) << "and the log stays quiet";
}

// The consent card is kept across loads: after the game scene reloads, its buttons click once,
// with the new scene's sound; the destroyed scenes' sounds are never reached.
TEST(SoundSettings, ButtonsKeptAcrossLoadsClickWithTheCurrentScene) {
  platform::EngineConfig config;
  config.echoLog = false;
  platform::Engine engine(config);
  engine.prefs().setInt(keys::kFirstRunDue, 0);
  app::startGame(engine, app::Presentation::kHeadless);
  // Allows at most 600 frames, 10 s, for the first scene to hand over to the game scene; the
  // assertion after the loop catches a timeout.
  for (int frame = 0; frame < 600 && engine.sceneName() != scene_names::kGame; ++frame) {
    engine.tick(1.0F / 60.0F);
  }
  ASSERT_EQ(engine.sceneName(), scene_names::kGame);
  // The controller is looked up in each round because the reload replaces it. By the end the game
  // scene has been loaded three times.
  for (int reload = 0; reload < 2; ++reload) {
    engine.findComponent<TopluScr>()->restart();
    engine.tick(1.0F / 60.0F);
    engine.tick(1.0F / 60.0F);
  }

  auto* consent = engine.findObject("AcceptConsent")->getComponent<platform::Button>();
  ASSERT_TRUE(consent->isActiveAndEnabled());
  const AudioSource& click = *engine.findComponent<Soundsc>()->mpKamera;
  const int before = click.oneShotCount();
  consent->click();
  // Exactly one more: connections piling up with each load would add further clicks.
  EXPECT_EQ(click.oneShotCount(), before + 1);
}

}  // namespace
