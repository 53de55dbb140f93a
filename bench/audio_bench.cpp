// The cost of the game's sound: one second of the run's mix (three engine
// layers, tyres, wind, the music and a crash) at 48000 frames a second, mixed in
// blocks of 1024 frames as the device asks for them, against the second it lasts.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ratio_report.h"
#include "game/music.h"
#include "game/sound_effects.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_voice.h"

namespace {

using platform::gfx::AudioMixer;
using platform::gfx::AudioVoice;

void BM_MixOneSecond(benchmark::State& state) {
    AudioMixer mixer(48000);
    const game::SoundClips& clips = game::GameSounds();
    std::vector<std::unique_ptr<AudioVoice>> voices;
    auto play = [&](std::shared_ptr<const platform::gfx::AudioClip> clip, float pitch) {
        auto voice = std::make_unique<AudioVoice>(mixer);
        voice->SetClip(std::move(clip));
        voice->SetLoop(true);
        voice->SetPitch(pitch);
        voice->SetVolume(0.5f);
        voice->Play();
        voices.push_back(std::move(voice));
    };
    for (const auto& layer : clips.engine)
        play(layer, 1.7f);
    play(clips.tyres, 1.1f);
    play(clips.wind, 0.9f);
    play(clips.crash, 1.0f);
    play(game::SynthesizeRunMusic(), 1.0f);
    constexpr int kBlock = 1024;
    std::vector<float> out(kBlock * AudioMixer::kChannels);
    for (auto _ : state) {
        for (int mixed = 0; mixed < 48000; mixed += kBlock) {
            // The frame thread's changes between two blocks.
            voices[0]->SetVolume(0.4f + 0.001f * static_cast<float>(mixed % 100));
            mixer.Mix(out.data(), kBlock);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["audio_seconds"] = 1.0;
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{.name = "mix_second_vs_second",
                                  .numerator = {"BM_MixOneSecond"},
                                  .denominator = {"BM_MixOneSecond:audio_seconds"},
                                  .limit = 0.02}});
}
