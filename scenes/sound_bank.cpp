#include "scenes/sound_bank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/audio/synth.h"

namespace scenes {
namespace {

namespace synth = platform::synth;
using synth::Adsr;
using synth::Samples;
using synth::Wave;

constexpr float kRate = static_cast<float>(platform::AudioClip::kSampleRate);
constexpr float kPi = std::numbers::pi_v<float>;

// ---- Building blocks ------------------------------------------------------------------------

// The pitch in Hz of MIDI note `note` (60 = middle C, 69 = A4).
float hz(int note) { return synth::noteHz(note - 69); }

// The time in seconds of sample `i`.
float at(std::size_t i) { return static_cast<float>(i) / kRate; }

// `seconds` of a sine whose frequency follows hzAt(seconds since start): for curved glides.
template <typename HzAt>
Samples sineAt(float seconds, HzAt hzAt) {
  Samples out(synth::sampleCount(seconds));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = std::sin(2.0F * kPi * static_cast<float>(phase));
    phase += static_cast<double>(hzAt(at(i))) / kRate;
    phase -= std::floor(phase);
  }
  return out;
}

// A partial of an additive tone: frequency as a multiple of the fundamental, and its level.
struct Partial {
  float ratio;
  float level;
};

// `seconds` of sines at `baseHz` × each partial's ratio, summed at their levels.
Samples additive(float seconds, float baseHz, std::initializer_list<Partial> partials) {
  Samples out = synth::silence(seconds);
  for (const Partial& p : partials) {
    out =
        synth::mix(out, synth::gain(synth::tone(Wave::kSine, seconds, baseHz * p.ratio), p.level));
  }
  return out;
}

// Shapes a struck or plucked sound: a linear rise over `attack` seconds, an exponential decay
// with time constant `tau` seconds, and a linear fade to silence over the last `release` seconds.
Samples strike(Samples s, float attack, float tau, float release = 0.005F) {
  const std::size_t rise = std::max<std::size_t>(synth::sampleCount(attack), 1);
  const std::size_t fadeFrom = s.size() - std::min(s.size(), synth::sampleCount(release));
  const float fall = std::exp(-1.0F / (tau * kRate));
  float level = 1.0F;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float shape = level;
    if (i < rise) {
      shape *= static_cast<float>(i) / static_cast<float>(rise);
    } else {
      level *= fall;
    }
    if (i >= fadeFrom) {
      shape *= static_cast<float>(s.size() - i) / static_cast<float>(s.size() - fadeFrom + 1);
    }
    s[i] *= shape;
  }
  return s;
}

enum class Pass { kLow, kBand, kHigh };

// A two-pole state-variable filter (trapezoidal, stable at any cutoff) whose cutoff glides
// exponentially from fromHz to toHz over the samples; `q` is the resonance (0.7: none). The
// band output peaks at unity gain.
Samples filter(Samples s, Pass pass, float fromHz, float toHz, float q) {
  const float k = 1.0F / q;
  const bool sweeping = fromHz != toHz;
  constexpr std::size_t kSweepBlock = 32;
  const float step =
      std::pow(toHz / fromHz, static_cast<float>(kSweepBlock) /
                                  static_cast<float>(std::max<std::size_t>(s.size(), 1)));
  float cutoff = fromHz;
  float a1 = 0.0F;
  float a2 = 0.0F;
  float a3 = 0.0F;
  const auto coefficients = [&] {
    const float g = std::tan(kPi * std::min(cutoff, 0.45F * kRate) / kRate);
    a1 = 1.0F / (1.0F + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  };
  coefficients();
  float ic1 = 0.0F;
  float ic2 = 0.0F;
  std::size_t n = 0;
  for (float& x : s) {
    const float v3 = x - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0F * v1 - ic1;
    ic2 = 2.0F * v2 - ic2;
    switch (pass) {
      case Pass::kLow:
        x = v2;
        break;
      case Pass::kBand:
        x = k * v1;
        break;
      case Pass::kHigh:
        x = x - k * v1 - v2;
        break;
    }
    // The glide moves the coefficients every 32 samples (0.7 ms): smooth, and far fewer tan().
    if (sweeping && ++n % kSweepBlock == 0) {
      cutoff *= step;
      coefficients();
    }
  }
  return s;
}

// Multiplies by a raised-cosine pulse at `rate` Hz: 1 − depth at each period's start, 1 half
// way through. Depth 1 gates the sound to silence at the start of every period.
Samples pulse(Samples s, float rate, float depth) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float wave = 0.5F - 0.5F * std::cos(2.0F * kPi * rate * at(i));
    s[i] *= 1.0F - depth + depth * wave;
  }
  return s;
}

// Scales so that the loudest sample is `peak`.
Samples normalized(Samples s, float peak) {
  float loudest = 0.0F;
  for (const float x : s) {
    loudest = std::max(loudest, std::abs(x));
  }
  if (loudest > 0.0F) {
    s = synth::gain(std::move(s), peak / loudest);
  }
  return s;
}

// A one-shot's last step: 2 ms fades so that neither end can click, then its level.
Samples finish(Samples s, float peak) {
  const std::size_t edge = std::min(synth::sampleCount(0.002F), s.size() / 2);
  for (std::size_t i = 0; i < edge; ++i) {
    const float ramp = static_cast<float>(i) / static_cast<float>(edge);
    s[i] *= ramp;
    s[s.size() - 1 - i] *= ramp;
  }
  return normalized(std::move(s), peak);
}

// A music loop being written on a beat grid. A sound that rings past the end carries on from
// the start, so the loop joins seamlessly whatever is placed near its end.
class Loop {
 public:
  Loop(int beats, float beatSeconds)
      : beat_(beatSeconds), samples_(synth::silence(static_cast<float>(beats) * beatSeconds)) {}

  // Adds `sound` starting `beat` beats into the loop, at `level`.
  void add(const Samples& sound, float beat, float level) {
    std::size_t to = synth::sampleCount(beat * beat_) % samples_.size();
    for (const float x : sound) {
      samples_[to] += x * level;
      if (++to == samples_.size()) {
        to = 0;
      }
    }
  }
  [[nodiscard]] float beatSeconds() const { return beat_; }
  // The finished loop, scaled so its loudest sample is `peak`.
  Samples take(float peak) { return normalized(std::move(samples_), peak); }

 private:
  float beat_;
  Samples samples_;
};

// An instrument of a music loop: renders each distinct (note, length) once, since tunes repeat
// their notes.
class Voice {
 public:
  using Render = Samples (*)(int note, float seconds);
  explicit Voice(Render render) : render_(render) {}

  // The sound of MIDI `note` held for `seconds`.
  const Samples& operator()(int note, float seconds) {
    auto [it, fresh] = cache_.try_emplace({note, seconds});
    if (fresh) {
      it->second = render_(note, seconds);
    }
    return it->second;
  }

 private:
  Render render_;
  std::map<std::pair<int, float>, Samples> cache_;
};

// ---- Shared instruments ---------------------------------------------------------------------

// A kick drum: a sine falling from fromHz to toHz within tens of milliseconds.
Samples kick(float seconds, float fromHz, float toHz, float tau) {
  Samples body =
      sineAt(seconds, [=](float t) { return toHz + (fromHz - toHz) * std::exp(-t / 0.03F); });
  return strike(std::move(body), 0.001F, tau, 0.02F);
}

// A snare: band-passed noise over a short tonal body.
Samples snare(float seconds, float centreHz, float tau, std::uint32_t seed) {
  const Samples rattle = strike(
      filter(synth::noise(seconds, seed), Pass::kBand, centreHz, centreHz, 0.8F), 0.001F, tau);
  const Samples body =
      strike(synth::tone(Wave::kSine, seconds, 200.0F, 170.0F), 0.001F, tau * 0.5F);
  return synth::mix(rattle, synth::gain(body, 0.5F));
}

// A hi-hat or shaker: high-passed noise, very short.
Samples hat(float seconds, float cutoffHz, float tau, std::uint32_t seed) {
  return strike(filter(synth::noise(seconds, seed), Pass::kHigh, cutoffHz, cutoffHz, 0.7F), 0.0005F,
                tau);
}

// A small bell or chime: harmonic partials (and one a little sharp), the upper ones dying
// sooner. Each upper partial is only made as long as it is heard: six of its time constants.
Samples bell(float seconds, float baseHz, float tau) {
  struct Upper {
    float ratio;
    float level;
    float life;  // its time constant as a share of the fundamental's
  };
  Samples out = strike(synth::tone(Wave::kSine, seconds, baseHz), 0.002F, tau);
  for (const Upper& u :
       {Upper{2.0F, 0.35F, 0.5F}, Upper{3.0F, 0.14F, 0.5F}, Upper{4.2F, 0.08F, 0.25F}}) {
    const float partialTau = tau * u.life;
    const Samples partial =
        strike(synth::tone(Wave::kSine, std::min(seconds, 6.0F * partialTau), baseHz * u.ratio),
               0.001F, partialTau);
    out = synth::mix(out, synth::gain(partial, u.level));
  }
  return out;
}

// A mallet on wood: the fundamental and its fourth partial (a marimba bar's overtone), plus the
// mallet's tap.
Samples mallet(float seconds, float baseHz, std::uint32_t seed) {
  Samples out = strike(synth::tone(Wave::kSine, seconds, baseHz), 0.003F, 0.1F);
  out = synth::mix(
      out,
      synth::gain(strike(synth::tone(Wave::kSine, seconds, baseHz * 4.0F), 0.001F, 0.025F), 0.3F));
  const Samples tap = strike(filter(synth::noise(0.01F, seed), Pass::kBand, 2500.0F, 2500.0F, 1.0F),
                             0.0005F, 0.002F, 0.002F);
  return synth::mix(out, synth::gain(tap, 0.3F));
}

// A brass-like note: two slightly detuned saws through a filter that opens as the note sounds.
Samples brass(float seconds, float baseHz, float release) {
  Samples out = synth::mix(synth::tone(Wave::kSaw, seconds, baseHz * 1.003F),
                           synth::tone(Wave::kSaw, seconds, baseHz / 1.003F));
  out = filter(std::move(out), Pass::kLow, 700.0F, 3000.0F, 0.9F);
  return synth::envelope(synth::gain(std::move(out), 0.5F), Adsr{0.02F, 0.1F, 0.75F, release});
}

// ---- Music ----------------------------------------------------------------------------------

// A note of a tune: `beat` into the loop, MIDI `note`, lasting `beats`.
struct Note {
  float beat;
  int note;
  float beats;
};

// Main menu: C – Am – F – G at 96 bpm, a soft pad, a round bass, a keys melody and a soft
// beat. The last bar's sounds end by the loop point and the first bar's begin from silence.
Samples menuMusic() {
  constexpr int kBars = 4;
  Loop loop(kBars * 4, 60.0F / 96.0F);
  const float beat = loop.beatSeconds();
  const std::array<std::array<int, 3>, kBars> chords{
      {{60, 64, 67}, {60, 64, 69}, {60, 65, 69}, {59, 62, 67}}};
  const std::array<int, kBars> roots{48, 45, 41, 43};
  Voice pad([](int note, float seconds) {
    return synth::envelope(synth::tone(Wave::kTriangle, seconds, hz(note)),
                           Adsr{0.35F, 0.6F, 0.75F, 0.7F});
  });
  Voice bass([](int note, float seconds) {
    const Samples out = synth::lowPass(synth::tone(Wave::kTriangle, seconds, hz(note)), 600.0F);
    return synth::envelope(out, Adsr{0.01F, 0.25F, 0.6F, 0.12F});
  });
  // Soft electric-piano keys: the fundamental rings, the octave above only colours the strike.
  Voice keys([](int note, float seconds) {
    const Samples ring = strike(synth::tone(Wave::kSine, seconds, hz(note)), 0.005F, 0.35F);
    const Samples colour =
        strike(synth::tone(Wave::kSine, std::min(seconds, 0.7F), 2.0F * hz(note)), 0.002F, 0.12F);
    return synth::mix(ring, synth::gain(colour, 0.3F));
  });
  for (int bar = 0; bar < kBars; ++bar) {
    const float start = static_cast<float>(bar) * 4.0F;
    // Pads overlap into the next bar, except the last, which ends at the loop point.
    const float padSeconds = 4.0F * beat + (bar + 1 < kBars ? 0.4F : 0.0F);
    for (const int note : chords[bar]) {
      loop.add(pad(note, padSeconds), start, 0.06F);
    }
    const int root = roots[bar];
    for (const Note& n :
         {Note{0.0F, root, 1.8F}, Note{2.0F, root + 7, 0.9F}, Note{3.0F, root, 0.9F}}) {
      loop.add(bass(n.note, n.beats * beat), start + n.beat, 0.3F);
    }
  }
  const std::array melody{
      // C
      Note{0.0F, 76, 1.0F}, Note{1.0F, 79, 0.5F}, Note{1.5F, 76, 0.5F}, Note{2.0F, 74, 0.5F},
      Note{2.5F, 72, 0.5F}, Note{3.0F, 74, 1.0F},
      // Am
      Note{4.0F, 76, 1.5F}, Note{5.5F, 72, 0.5F}, Note{6.0F, 69, 1.0F}, Note{7.0F, 72, 0.5F},
      Note{7.5F, 76, 0.5F},
      // F
      Note{8.0F, 77, 1.0F}, Note{9.0F, 81, 0.5F}, Note{9.5F, 79, 0.5F}, Note{10.0F, 77, 0.5F},
      Note{10.5F, 76, 0.5F}, Note{11.0F, 72, 1.0F},
      // G, resting on the last beat so the phrase breathes before it comes round
      Note{12.0F, 74, 1.5F}, Note{13.5F, 71, 0.5F}, Note{14.0F, 67, 1.0F}};
  for (const Note& n : melody) {
    loop.add(keys(n.note, n.beats * beat + 0.15F), n.beat, 0.22F);
  }
  const Samples thump = kick(0.3F, 110.0F, 45.0F, 0.08F);
  const Samples brush = snare(0.25F, 1800.0F, 0.06F, 11);
  const Samples shaker = hat(0.08F, 6000.0F, 0.02F, 12);
  for (int b = 0; b < kBars * 4; ++b) {
    const auto beatAt = static_cast<float>(b);
    loop.add(b % 2 == 0 ? thump : brush, beatAt, b % 2 == 0 ? 0.5F : 0.14F);
    loop.add(shaker, beatAt + 0.5F, 0.06F);
  }
  return loop.take(0.35F);
}

// Driving: Am – F – C – G at 128 bpm, an octave-jumping filtered saw bass in eighths, a square
// arpeggio in sixteenths, four-on-the-floor kick, snare on two and four, hats on the off-beats.
Samples driveMusic() {
  constexpr int kBars = 4;
  Loop loop(kBars * 4, 60.0F / 128.0F);
  const std::array<int, kBars> roots{45, 41, 48, 43};
  const std::array<std::array<int, 4>, kBars> arps{
      {{69, 72, 76, 81}, {69, 72, 77, 81}, {67, 72, 76, 79}, {67, 71, 74, 79}}};
  constexpr std::array<int, 8> kArpOrder{0, 1, 2, 3, 2, 1, 2, 3};
  Voice bass([](int note, float seconds) {
    Samples out = synth::mix(synth::tone(Wave::kSaw, seconds, hz(note)),
                             synth::tone(Wave::kSaw, seconds, hz(note) * 1.005F));
    out = filter(std::move(out), Pass::kLow, 2200.0F, 350.0F, 1.4F);
    return synth::envelope(std::move(out), Adsr{0.003F, 0.08F, 0.6F, 0.04F});
  });
  Voice arp([](int note, float seconds) {
    return strike(
        filter(synth::tone(Wave::kSquare, seconds, hz(note)), Pass::kLow, 3000.0F, 3000.0F, 0.7F),
        0.002F, 0.06F);
  });
  for (int bar = 0; bar < kBars; ++bar) {
    const float start = static_cast<float>(bar) * 4.0F;
    for (int eighth = 0; eighth < 8; ++eighth) {
      loop.add(bass(roots[bar] + (eighth % 2 == 1 ? 12 : 0), 0.2F),
               start + static_cast<float>(eighth) * 0.5F, 0.2F);
    }
    for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
      loop.add(arp(arps[bar][kArpOrder[sixteenth % 8]], 0.11F),
               start + static_cast<float>(sixteenth) * 0.25F, sixteenth % 4 == 0 ? 0.13F : 0.09F);
    }
  }
  const Samples thump = kick(0.25F, 150.0F, 50.0F, 0.1F);
  const Samples crack = snare(0.2F, 2000.0F, 0.07F, 21);
  const Samples closedHat = hat(0.05F, 7000.0F, 0.015F, 22);
  const Samples cymbal = hat(1.5F, 5000.0F, 0.35F, 23);
  loop.add(cymbal, 0.0F, 0.08F);
  for (int b = 0; b < kBars * 4; ++b) {
    const auto beatAt = static_cast<float>(b);
    loop.add(thump, beatAt, 0.6F);
    if (b % 2 == 1) {
      loop.add(crack, beatAt, 0.4F);
    }
    loop.add(closedHat, beatAt + 0.5F, 0.12F);
    loop.add(closedHat, beatAt + 0.75F, 0.05F);
  }
  return loop.take(0.35F);
}

// The start jingle: G4 C5 E5 G5 climbing into a held C major chord, with a timpani hit and a
// cymbal on the chord.
Samples startJingle() {
  Samples out = synth::silence(1.5F);
  constexpr std::array<int, 4> kPickups{67, 72, 76, 79};
  for (std::size_t i = 0; i < kPickups.size(); ++i) {
    out = synth::mixAt(std::move(out), brass(0.11F, hz(kPickups[i]), 0.04F),
                       0.12F * static_cast<float>(i));
  }
  constexpr float kChordAt = 0.5F;
  constexpr float kChordSeconds = 1.5F - kChordAt;
  for (const int note : {72, 76, 79, 84}) {
    out = synth::mixAt(std::move(out), synth::gain(brass(kChordSeconds, hz(note), 0.45F), 0.7F),
                       kChordAt);
  }
  const Samples bass = synth::envelope(synth::tone(Wave::kTriangle, kChordSeconds, hz(48)),
                                       Adsr{0.01F, 0.2F, 0.7F, 0.45F});
  out = synth::mixAt(std::move(out), synth::gain(bass, 0.5F), kChordAt);
  out = synth::mixAt(std::move(out), synth::gain(kick(0.5F, 120.0F, 60.0F, 0.15F), 0.8F), kChordAt);
  out = synth::mixAt(std::move(out), synth::gain(hat(kChordSeconds, 4500.0F, 0.3F, 31), 0.12F),
                     kChordAt);
  return finish(std::move(out), 0.7F);
}

// ---- Effects --------------------------------------------------------------------------------

// The engine: one second of a band-limited sawtooth at 60 Hz (its harmonics rolled off above
// ~300 Hz) with a 30 Hz undertone, throbbing at the firing rate, over filtered noise puffs.
// Every frequency is a whole number of Hz, so the second repeats exactly; the wave starts at a
// zero crossing of the saw's ramp and the puffs start silent, so the loop starts at zero.
Samples motor() {
  constexpr float kSeconds = 1.0F;
  constexpr float kBaseHz = 60.0F;
  constexpr float kRolloffHz = 300.0F;
  Samples out = synth::gain(synth::tone(Wave::kSine, kSeconds, kBaseHz / 2.0F), 0.35F);
  for (int k = 1; k <= 8; ++k) {
    const float f = kBaseHz * static_cast<float>(k);
    // Saw harmonics fall as 1/k; starting half a period in, at the ramp's zero crossing rather
    // than at its jump, alternates their signs.
    const float sign = k % 2 == 1 ? -1.0F : 1.0F;
    const float level =
        sign / static_cast<float>(k) / std::sqrt(1.0F + (f / kRolloffHz) * (f / kRolloffHz));
    out = synth::mix(out, synth::gain(synth::tone(Wave::kSine, kSeconds, f), level));
  }
  out = pulse(std::move(out), kBaseHz / 2.0F, 0.3F);
  // The noise is filtered over two periods and the second kept, so it too repeats seamlessly.
  Samples rumble = synth::noise(kSeconds, 41);
  rumble = synth::repeat(rumble, 2);
  rumble = filter(std::move(rumble), Pass::kLow, 400.0F, 400.0F, 0.7F);
  rumble.erase(rumble.begin(), rumble.begin() + static_cast<std::ptrdiff_t>(rumble.size() / 2));
  out = synth::mix(out, synth::gain(pulse(std::move(rumble), kBaseHz / 2.0F, 1.0F), 0.5F));
  return normalized(std::move(out), 0.55F);
}

// A side section sliding out: noise through a band-pass rising 500 Hz → 4 kHz, a servo whine,
// and the latch's click at the end.
Samples sectionOpen() {
  Samples whoosh = filter(synth::noise(0.25F, 51), Pass::kBand, 500.0F, 4000.0F, 1.5F);
  whoosh = synth::attackDecay(std::move(whoosh), 0.17F, 0.08F);
  Samples servo = synth::lowPass(synth::tone(Wave::kSaw, 0.25F, 200.0F, 420.0F), 1500.0F);
  servo = synth::attackDecay(std::move(servo), 0.05F, 0.2F);
  const Samples latch = strike(filter(synth::noise(0.02F, 52), Pass::kBand, 2500.0F, 2500.0F, 2.0F),
                               0.0005F, 0.004F, 0.002F);
  Samples out = synth::mix(whoosh, synth::gain(servo, 0.15F));
  out = synth::mixAt(std::move(out), synth::gain(latch, 0.6F), 0.225F);
  return finish(std::move(out), 0.6F);
}

// A side section closing: a short falling swish, then the clunk (a thump falling to 50 Hz, a
// knock and a faint metal clink).
Samples sectionClose() {
  constexpr float kImpact = 0.05F;
  Samples swish = filter(synth::noise(0.07F, 61), Pass::kLow, 3000.0F, 500.0F, 0.9F);
  swish = synth::attackDecay(std::move(swish), 0.045F, 0.025F);
  const Samples thump =
      strike(sineAt(0.15F, [](float t) { return 50.0F + 110.0F * std::exp(-t / 0.025F); }), 0.002F,
             0.05F, 0.02F);
  const Samples knock =
      strike(filter(synth::noise(0.05F, 62), Pass::kBand, 900.0F, 900.0F, 2.0F), 0.001F, 0.012F);
  const Samples clink =
      strike(additive(0.1F, 1250.0F, {{1.0F, 1.0F}, {2.7F, 0.5F}}), 0.001F, 0.02F);
  Samples out = synth::gain(swish, 0.3F);
  out = synth::mixAt(std::move(out), thump, kImpact);
  out = synth::mixAt(std::move(out), synth::gain(knock, 0.6F), kImpact);
  out = synth::mixAt(std::move(out), synth::gain(clink, 0.12F), kImpact);
  return finish(std::move(out), 0.7F);
}

// A coin: B5 then a ringing E6.
Samples coin() {
  const auto chime = [](float seconds, int note, float tau) {
    return strike(
        additive(seconds, hz(note), {{1.0F, 1.0F}, {2.0F, 0.5F}, {3.0F, 0.3F}, {5.0F, 0.15F}}),
        0.002F, tau);
  };
  return finish(synth::mixAt(chime(0.08F, 83, 0.05F), chime(0.15F, 88, 0.06F), 0.05F), 0.6F);
}

// A palm: two soft mallet notes, E5 and A5.
Samples palm() {
  return finish(synth::mixAt(mallet(0.2F, hz(76), 71), mallet(0.2F, hz(81), 72), 0.1F), 0.55F);
}

// A magnet: detuned saws gliding 110 → 180 Hz through a resonant low-pass sweeping open, with a
// 28 Hz tremolo and a faint rising zap on top.
Samples magnet() {
  constexpr float kSeconds = 0.5F;
  Samples hum = synth::mix(synth::tone(Wave::kSaw, kSeconds, 110.0F, 180.0F),
                           synth::tone(Wave::kSaw, kSeconds, 111.0F, 181.8F));
  hum = filter(std::move(hum), Pass::kLow, 300.0F, 3500.0F, 4.0F);
  hum = pulse(std::move(hum), 28.0F, 0.4F);
  const Samples zap = synth::gain(synth::tone(Wave::kSine, kSeconds, 880.0F, 1760.0F), 0.1F);
  return finish(synth::envelope(synth::mix(hum, zap), Adsr{0.03F, 0.1F, 0.8F, 0.2F}), 0.6F);
}

// A jump: a "boing" rising 180 → 680 Hz with a spring's fading wobble, over a rising whoosh.
Samples jump() {
  constexpr float kSeconds = 0.5F;
  const auto springHz = [](float t) {
    const float along = t / kSeconds;
    const float rise = 180.0F + 500.0F * along * std::sqrt(along);
    return rise * (1.0F + 0.12F * std::sin(2.0F * kPi * 14.0F * t) * std::exp(-t / 0.2F));
  };
  Samples boing =
      synth::mix(sineAt(kSeconds, springHz),
                 synth::gain(sineAt(kSeconds, [&](float t) { return 2.0F * springHz(t); }), 0.3F));
  boing = synth::envelope(std::move(boing), Adsr{0.01F, 0.15F, 0.7F, 0.25F});
  Samples whoosh = filter(synth::noise(kSeconds, 81), Pass::kBand, 600.0F, 5000.0F, 1.2F);
  whoosh = synth::attackDecay(std::move(whoosh), 0.25F, 0.25F);
  return finish(synth::mix(boing, synth::gain(whoosh, 0.35F)), 0.65F);
}

// A crash: a noise burst whose brightness falls away, a low thump, a crunch, and pieces of the
// car pinging as they scatter.
Samples crash() {
  constexpr float kSeconds = 0.8F;
  const Samples burst =
      strike(filter(synth::noise(kSeconds, 91), Pass::kLow, 7000.0F, 600.0F, 0.7F), 0.001F, 0.15F);
  const Samples thump =
      strike(sineAt(0.5F, [](float t) { return 38.0F + 80.0F * std::exp(-t / 0.04F); }), 0.002F,
             0.12F, 0.02F);
  const Samples crunch =
      strike(filter(synth::noise(0.3F, 92), Pass::kBand, 1200.0F, 1200.0F, 1.5F), 0.001F, 0.05F);
  Samples out = synth::mix(burst, thump);
  out = synth::mix(out, synth::gain(crunch, 0.6F));
  constexpr std::array<std::pair<float, float>, 5> kPieces{
      {{0.12F, 1450.0F}, {0.2F, 980.0F}, {0.31F, 1730.0F}, {0.45F, 1210.0F}, {0.58F, 860.0F}}};
  std::uint32_t seed = 93;
  for (const auto& [when, pitch] : kPieces) {
    const Samples ping =
        strike(additive(0.2F, pitch, {{1.0F, 1.0F}, {2.76F, 0.6F}, {5.4F, 0.3F}}), 0.001F, 0.04F);
    const Samples rattle = strike(
        filter(synth::noise(0.05F, seed++), Pass::kBand, 3000.0F, 3000.0F, 1.0F), 0.0005F, 0.008F);
    out = synth::mixAt(std::move(out), synth::gain(ping, 0.12F), when);
    out = synth::mixAt(std::move(out), synth::gain(rattle, 0.15F), when);
  }
  return finish(std::move(out), 0.8F);
}

// A repair: seven ratchet clicks, then a ding on E6.
Samples repair() {
  Samples out = synth::silence(1.0F);
  for (int i = 0; i < 7; ++i) {
    const float pitch = i % 2 == 0 ? 2200.0F : 2600.0F;
    const Samples tick = strike(filter(synth::noise(0.03F, 101 + static_cast<std::uint32_t>(i)),
                                       Pass::kBand, pitch, pitch, 3.0F),
                                0.0005F, 0.006F);
    const Samples body = strike(synth::tone(Wave::kSine, 0.03F, 420.0F), 0.0005F, 0.01F);
    const float when = 0.075F * static_cast<float>(i);
    out = synth::mixAt(std::move(out), synth::gain(tick, 0.6F), when);
    out = synth::mixAt(std::move(out), synth::gain(body, 0.25F), when);
  }
  out = synth::mixAt(std::move(out), bell(0.42F, hz(88), 0.18F), 0.58F);
  return finish(std::move(out), 0.65F);
}

// The results screen's counting tick: a blip on A6, gone within about 40 ms.
Samples tick() {
  return finish(strike(additive(0.05F, hz(93), {{1.0F, 1.0F}, {2.0F, 0.2F}}), 0.002F, 0.012F),
                0.45F);
}

// A button: a fast downward chirp with a tiny noise tap.
Samples click() {
  const Samples chirp =
      strike(sineAt(0.04F, [](float t) { return 500.0F + 900.0F * std::exp(-t / 0.006F); }), 0.001F,
             0.008F);
  const Samples tap = strike(filter(synth::noise(0.04F, 111), Pass::kBand, 3000.0F, 3000.0F, 0.8F),
                             0.0005F, 0.003F);
  return finish(synth::mix(chirp, synth::gain(tap, 0.5F)), 0.5F);
}

// A repair kit won: a warm C major arpeggio (C5 E5 G5 C6) in mellow triangle plucks.
Samples repairKitReward() {
  Samples out = synth::silence(0.6F);
  constexpr std::array<int, 4> kNotes{72, 76, 79, 84};
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    const float when = 0.08F * static_cast<float>(i);
    const bool last = i + 1 == kNotes.size();
    Samples pluck =
        synth::lowPass(synth::tone(Wave::kTriangle, 0.6F - when, hz(kNotes[i])), 4000.0F);
    pluck = strike(std::move(pluck), 0.004F, last ? 0.25F : 0.15F, 0.02F);
    out = synth::mixAt(std::move(out), pluck, when);
  }
  return finish(std::move(out), 0.6F);
}

// Gold won: a quick bell arpeggio up D major (A5 … D7), then sparkles high above it.
Samples goldWon() {
  Samples out = synth::silence(0.8F);
  constexpr std::array<int, 5> kNotes{81, 86, 90, 93, 98};
  for (std::size_t i = 0; i < kNotes.size(); ++i) {
    const float when = 0.05F * static_cast<float>(i);
    out = synth::mixAt(std::move(out), bell(0.8F - when, hz(kNotes[i]), 0.2F), when);
  }
  constexpr std::array<std::pair<float, float>, 6> kSparkles{{{0.25F, 4186.0F},
                                                              {0.33F, 5274.0F},
                                                              {0.4F, 4699.0F},
                                                              {0.48F, 5920.0F},
                                                              {0.55F, 4435.0F},
                                                              {0.63F, 5588.0F}}};
  for (const auto& [when, pitch] : kSparkles) {
    const Samples sparkle = strike(synth::tone(Wave::kSine, 0.12F, pitch), 0.001F, 0.03F);
    out = synth::mixAt(std::move(out), synth::gain(sparkle, 0.25F), when);
  }
  return finish(std::move(out), 0.65F);
}

// A refused purchase: two low, beating buzzes, the second a little lower.
Samples refused() {
  const auto buzz = [](float seconds, float baseHz) {
    Samples out = synth::mix(synth::tone(Wave::kSaw, seconds, baseHz),
                             synth::tone(Wave::kSaw, seconds, baseHz * 1.06F));
    out = filter(std::move(out), Pass::kLow, 1200.0F, 1200.0F, 0.7F);
    return synth::envelope(std::move(out), Adsr{0.005F, 0.03F, 0.8F, 0.03F});
  };
  return finish(synth::mixAt(buzz(0.12F, 98.0F), buzz(0.13F, 92.0F), 0.16F), 0.6F);
}

}  // namespace

const SoundBank& SoundBank::instance() {
  static const SoundBank bank;
  return bank;
}

SoundBank::SoundBank() {
  const std::array<std::pair<const char*, Samples (*)()>, 17> makers{{
      {"music1", menuMusic},
      {"music2", driveMusic},
      {"mars", startJingle},
      {"motor", motor},
      {"acM", sectionOpen},
      {"kapaM", sectionClose},
      {"coinM", coin},
      {"palmM", palm},
      {"mikM", magnet},
      {"jumM", jump},
      {"engelM", crash},
      {"repairM", repair},
      {"say", tick},
      {"click", click},
      {"rpSound", repairKitReward},
      {"altinKazan", goldWon},
      {"buyNo", refused},
  }};
  for (const auto& [name, make] : makers) {
    clips_.emplace(name, synth::makeClip(name, make()));
  }
}

std::shared_ptr<const platform::AudioClip> SoundBank::clip(std::string_view name) const {
  const auto found = clips_.find(name);
  return found == clips_.end() ? nullptr : found->second;
}

}  // namespace scenes
