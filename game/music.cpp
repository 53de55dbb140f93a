// Sections:
//   [score]   the notes: chords, melody, drum pattern
//   [voices]  oscillators and envelopes
//   [render]  laying the notes into the looping buffer
#include "game/music.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

using platform::gfx::AudioClip;

// [score] Sixteen sixteenth-note steps per bar; notes as MIDI numbers.
constexpr int kStepsPerBar = 16;

// Synthesize plays the root as written in the bass, jumping an octave on alternate bass notes, and
// cycles the three tones an octave up.
struct Chord {
    int root;      // bass note
    int tones[3];  // arpeggio notes
};

// Sized by the bar count in the header: an extra row fails to compile, while a missing one is
// zero-filled and would play as pitch 0.
constexpr Chord kRunChords[kRunMusicBars] = {
    {45, {69, 72, 76}},  // Am
    {41, {65, 69, 72}},  // F
    {48, {67, 72, 76}},  // C
    {43, {67, 71, 74}},  // G
    {45, {69, 72, 76}},  // Am
    {41, {65, 69, 72}},  // F
    {40, {64, 67, 71}},  // Em
    {43, {67, 71, 74}},  // G
};

// A note starts at bar * 16 + step sixteenths from the loop's start; its length may cross a bar
// line, since rendering works in absolute seconds.
struct Note {
    int bar;
    int step;    // 0..15 within the bar
    int length;  // in steps
    int pitch;
};

// The lengths in each bar add up to 16, so the lead has no rests: bar 0 is 3 + 3 + 2 + 2 + 2 + 4.
constexpr Note kRunMelody[] = {
    {0, 0, 3, 69}, {0, 3, 3, 72},  {0, 6, 2, 76},  {0, 8, 2, 74},  {0, 10, 2, 72}, {0, 12, 4, 69},
    {1, 0, 3, 72}, {1, 3, 3, 69},  {1, 6, 2, 72},  {1, 8, 2, 74},  {1, 10, 6, 76}, {2, 0, 3, 79},
    {2, 3, 3, 76}, {2, 6, 2, 72},  {2, 8, 2, 76},  {2, 10, 2, 79}, {2, 12, 4, 81}, {3, 0, 4, 79},
    {3, 4, 4, 74}, {3, 8, 4, 71},  {3, 12, 4, 74}, {4, 0, 3, 81},  {4, 3, 3, 79},  {4, 6, 2, 76},
    {4, 8, 2, 74}, {4, 10, 2, 76}, {4, 12, 4, 69}, {5, 0, 2, 72},  {5, 2, 2, 74},  {5, 4, 2, 76},
    {5, 6, 2, 77}, {5, 8, 2, 76},  {5, 10, 2, 74}, {5, 12, 4, 72}, {6, 0, 3, 71},  {6, 3, 3, 76},
    {6, 6, 2, 79}, {6, 8, 4, 83},  {6, 12, 2, 81}, {6, 14, 2, 79}, {7, 0, 4, 79},  {7, 4, 4, 74},
    {7, 8, 8, 76},
};

// The menu's tune: C major, slow, a soft lead over long chords.
constexpr Chord kMenuChords[kMenuMusicBars] = {
    {48, {64, 67, 72}},  // C
    {45, {64, 69, 72}},  // Am
    {41, {65, 69, 72}},  // F
    {43, {67, 71, 74}},  // G
    {48, {64, 67, 72}},  // C
    {40, {64, 67, 71}},  // Em
    {41, {65, 69, 72}},  // F
    {43, {65, 67, 71}},  // G7
};

// Steps that no entry covers are rests: bar 3's single note lasts 12 steps and leaves the last
// four without lead.
constexpr Note kMenuMelody[] = {
    {0, 0, 6, 76}, {0, 8, 4, 74},  {0, 12, 4, 72}, {1, 0, 8, 72},  {1, 8, 8, 69},
    {2, 0, 6, 77}, {2, 8, 4, 76},  {2, 12, 4, 74}, {3, 0, 12, 74}, {4, 0, 6, 79},
    {4, 8, 4, 77}, {4, 12, 4, 76}, {5, 0, 8, 76},  {5, 8, 8, 71},  {6, 0, 6, 72},
    {6, 8, 4, 74}, {6, 12, 4, 76}, {7, 0, 8, 74},  {7, 8, 8, 71},
};

// What a tune is made of; the voices below render any of them.
struct Tune {
    const char* name;
    double tempo;
    // The spans own nothing; they point at the constexpr arrays above, which last as long as the
    // program.
    std::span<const Chord> chords;  // one a bar
    std::span<const Note> melody;
    // The gains set the balance between voices, not the loudness, because the finished mix is
    // rescaled to one peak. Bass and drum gains are fixed in Synthesize.
    double lead_gain;
    double arp_gain;
    bool drums;
};

constexpr Tune kRunTune{"run music", kRunMusicTempo, kRunChords, kRunMelody, 0.22, 0.07, true};
constexpr Tune kMenuTune{"menu music", kMenuMusicTempo, kMenuChords, kMenuMelody, 0.16, 0.05,
                         false};

// Equal temperament around A4: pitch 69 gives 440 Hz, 81 gives 880 Hz and 45 gives 110 Hz.
double Frequency(int pitch) {
    return 440.0 * std::pow(2.0, (pitch - 69) / 12.0);
}

// [voices]
struct Envelope {
    double attack;   // seconds
    double decay;    // seconds, from full level down to sustain
    double sustain;  // level 0..1
    double release;  // seconds after the note ends
};

double EnvelopeLevel(const Envelope& envelope, double t, double held) {
    auto held_level = [&](double at) {
        if (at < envelope.attack)
            return at / envelope.attack;
        const double into_decay = at - envelope.attack;
        if (into_decay < envelope.decay) {
            return 1.0 - (1.0 - envelope.sustain) * into_decay / envelope.decay;
        }
        return envelope.sustain;
    };
    if (t < held)
        return held_level(t);
    const double after = t - held;
    // A release of zero returns here, before the division below. Zero attack and decay likewise
    // skip their divisions through the strict comparisons above.
    if (after >= envelope.release)
        return 0.0;
    return held_level(held) * (1.0 - after / envelope.release);
}

// Phase counts cycles, not radians, and only its fraction matters: with duty 0.25, phase 2.1 gives
// 1 and 2.3 gives -1.
double Pulse(double phase, double duty) {
    return phase - std::floor(phase) < duty ? 1.0 : -1.0;
}

double Triangle(double phase) {
    const double p = phase - std::floor(phase);
    // Runs from 1 at p = 0 through 0 at p = 0.25 to -1 at p = 0.5, then back up.
    return 4.0 * std::abs(p - 0.5) - 1.0;
}

// A small deterministic noise source (xorshift32) for the drums.
struct Noise {
    // The state must never be zero, as xorshift would then return zero for ever. The fixed seed
    // makes each render repeat the same noise.
    std::uint32_t state = 0x9E3779B9u;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction centres it on zero.
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// [render]
class Renderer {
public:
    // `frames` must not be zero, because Add takes positions modulo the buffer's size.
    Renderer(int sample_rate, std::size_t frames) : rate_(sample_rate), buffer_(frames, 0.0) {}

    // Adds `voice(t)` for t in [0, seconds) starting at `start` seconds, wrapping
    // past the end of the loop.
    template <typename Voice>
    void Add(double start, double seconds, double gain, Voice voice) {
        const auto first = static_cast<std::size_t>(std::llround(start * rate_));
        const auto count = static_cast<std::size_t>(std::ceil(seconds * rate_));
        // Samples are requested strictly in ascending order, once each; the drum voices carry
        // state from one sample to the next and depend on that.
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate_;
            buffer_[(first + i) % buffer_.size()] += gain * voice(t);
        }
    }

    std::vector<double>& Buffer() { return buffer_; }

private:
    int rate_;
    std::vector<double> buffer_;
};

std::shared_ptr<AudioClip> Synthesize(const Tune& tune, int sample_rate) {
    if (sample_rate < 8000) {
        throw std::invalid_argument(std::string(tune.name) +
                                    ": the sample rate must be at least 8000, got " +
                                    std::to_string(sample_rate));
    }
    const int bars = static_cast<int>(tune.chords.size());
    // A step is a quarter of a beat: at 96 beats a minute it lasts 0.15625 s, a bar 2.5 s and
    // eight bars 20 s, or 960000 frames at a rate of 48000.
    const double step_seconds = 60.0 / tune.tempo / 4.0;
    const double bar_seconds = step_seconds * kStepsPerBar;
    const auto frames = static_cast<std::size_t>(std::llround(bar_seconds * bars * sample_rate));
    Renderer out(sample_rate, frames);
    constexpr double kTwoPi = 2.0 * std::numbers::pi;

    const Envelope lead_envelope{0.005, 0.08, 0.6, 0.06};
    for (const Note& note : tune.melody) {
        const double start = note.bar * bar_seconds + note.step * step_seconds;
        // Ending at 92% of the written length lets the level drop before the next note, so
        // repeated pitches are heard as separate notes.
        const double held = note.length * step_seconds * 0.92;
        const double frequency = Frequency(note.pitch);
        // Capturing locals by reference works because Add finishes calling the voice before it
        // returns.
        out.Add(start, held + lead_envelope.release, tune.lead_gain, [&](double t) {
            // A light vibrato that sets in once the note is held.
            const double vibrato =
                1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t * 4.0);
            return Pulse(frequency * vibrato * t, 0.25) * EnvelopeLevel(lead_envelope, t, held);
        });
    }

    const Envelope arp_envelope{0.002, 0.05, 0.3, 0.02};
    const Envelope bass_envelope{0.004, 0.12, 0.7, 0.04};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& chord = tune.chords[static_cast<std::size_t>(bar)];
        for (int step = 0; step < kStepsPerBar; ++step) {
            const double start = bar * bar_seconds + step * step_seconds;
            // The three tones cycle against 16 steps, so step 15 is back on tone 0 and the next
            // bar starts on its own tone 0.
            const double arp_frequency = Frequency(chord.tones[step % 3] + 12);
            const double arp_held = step_seconds * 0.5;
            out.Add(start, arp_held + arp_envelope.release, tune.arp_gain, [&](double t) {
                return Pulse(arp_frequency * t, 0.125) * EnvelopeLevel(arp_envelope, t, arp_held);
            });
            if (step % 2 == 0) {
                // Bass notes fall on even steps and alternate between root and octave: root 45
                // gives 110 Hz on step 0 and 220 Hz on step 2.
                const int pitch = chord.root + (step % 4 == 2 ? 12 : 0);
                const double bass_frequency = Frequency(pitch);
                const double bass_held = step_seconds * 1.6;
                out.Add(start, bass_held + bass_envelope.release, 0.3, [&](double t) {
                    return Triangle(bass_frequency * t) *
                           EnvelopeLevel(bass_envelope, t, bass_held);
                });
            }
        }
    }

    // One generator serves every snare and hat in turn, so adding, removing or reordering drum
    // hits changes the noise of all later ones.
    Noise noise;
    for (int bar = 0; bar < (tune.drums ? bars : 0); ++bar) {
        for (int step = 0; step < kStepsPerBar; ++step) {
            const double start = bar * bar_seconds + step * step_seconds;
            if (step % 4 == 0) {
                // Kick: a sine falling from 150 Hz to 45 Hz; the phase is the
                // integral of that exponential sweep.
                out.Add(start, 0.3, 0.55, [&](double t) {
                    // The slope of this phase is 45 + 105 * exp(-30t) Hz: 150 at t = 0 and about
                    // 50 after 0.1 s. Multiplying the falling frequency by t instead would give a
                    // different sweep.
                    const double phase = 45.0 * t + (105.0 / 30.0) * (1.0 - std::exp(-30.0 * t));
                    return std::sin(kTwoPi * phase) * std::exp(-t / 0.09);
                });
            }
            // Snare on steps 4 and 12, the second and fourth beats: mostly noise, with a 185 Hz
            // tone for body.
            if (step % 8 == 4) {
                out.Add(start, 0.2, 0.22, [&](double t) {
                    return (0.7 * noise.Next() + 0.3 * std::sin(kTwoPi * 185.0 * t)) *
                           std::exp(-t / 0.05);
                });
            }
            if (step % 4 == 2) {
                // Lives outside the lambda so that it survives between samples, and starts at zero
                // for each hat.
                double previous = 0.0;
                out.Add(start, 0.05, 0.09, [&](double t) {
                    const double sample = noise.Next();
                    const double high = sample - previous;  // a crude high-pass
                    previous = sample;
                    return high * std::exp(-t / 0.012);
                });
            }
        }
    }

    std::vector<double>& mix = out.Buffer();
    double peak = 0.0;
    // The peak can be measured only after all voices are in, since they overlap and late notes
    // wrap onto the start.
    for (double sample : mix)
        peak = std::max(peak, std::abs(sample));
    auto clip = std::make_shared<AudioClip>();
    clip->name = tune.name;
    clip->sample_rate = sample_rate;
    clip->channels = 1;
    clip->samples.resize(mix.size());
    // Brings the loudest sample to 0.8: a peak of 1.6 gives a scale of 0.5. A silent mix gets 0
    // instead of a division by zero.
    const double scale = peak > 0.0 ? 0.8 / peak : 0.0;
    std::transform(mix.begin(), mix.end(), clip->samples.begin(),
                   [scale](double sample) { return static_cast<float>(sample * scale); });
    return clip;
}

}  // namespace

std::shared_ptr<AudioClip> SynthesizeRunMusic(int sample_rate) {
    return Synthesize(kRunTune, sample_rate);
}

std::shared_ptr<AudioClip> SynthesizeMenuMusic(int sample_rate) {
    return Synthesize(kMenuTune, sample_rate);
}

std::shared_ptr<const AudioClip> MenuMusic() {
    // Rendered on the first call, which therefore takes the full synthesis time; later calls share
    // the same clip.
    static const std::shared_ptr<const AudioClip> clip = SynthesizeMenuMusic();
    return clip;
}

}  // namespace game
