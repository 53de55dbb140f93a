// The mixer on its own thread while the frame thread changes the voices, as the
// audio device runs it: run under ThreadSanitizer by the tsan preset.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_voice.h"

namespace platform::gfx {
namespace {

std::shared_ptr<AudioClip> Tone(int frames, float level) {
    auto clip = std::make_shared<AudioClip>();
    clip->sample_rate = 8000;
    for (int i = 0; i < frames; ++i)
        clip->samples.push_back(level * static_cast<float>(std::sin(i * 0.3)));
    return clip;
}

TEST(AudioMixerThreads, TheFrameThreadChangesVoicesWhileTheMixPlays) {
    AudioMixer mixer(8000);
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::atomic<bool> in_range{true};
    std::thread device([&] {
        std::vector<float> out(2 * 64);
        while (!done.load()) {
            mixer.Mix(out.data(), 64);
            for (float sample : out)
                in_range = in_range && std::abs(sample) <= 1.0f;
            ++blocks;
        }
    });
    auto held = std::make_unique<AudioVoice>(mixer);
    held->SetLoop(true);
    for (int round = 0; round < 3000; ++round) {
        // New clips each round: the replaced ones are freed while the mix runs.
        held->SetClip(Tone(40 + round % 50, 0.5f));
        held->SetPitch(0.5f + static_cast<float>(round % 7) * 0.25f);
        held->SetVolume(static_cast<float>(round % 10) / 10.0f);
        held->Play();
        if (round % 3 == 0)
            held->Pause();
        if (round % 5 == 0)
            held->UnPause();
        {
            AudioVoice shot(mixer);  // a one-shot that ends with its scope
            shot.SetClip(Tone(30, 0.3f));
            shot.Play();
            shot.Stop(round % 2 == 0 ? 0.01f : 0.0f);
        }
        mixer.SetMasterVolume(round % 2 == 0 ? 1.0f : 0.5f);
        mixer.SetBusVolume(AudioBus::kMusic, 0.7f);
        (void)held->Time();
        (void)held->IsPlaying();
        (void)mixer.PlayingCount();
    }
    held->Stop();
    const int after_stop = blocks.load();
    while (blocks.load() < after_stop + 2)
        std::this_thread::yield();
    done = true;
    device.join();
    EXPECT_TRUE(in_range.load());
    std::vector<float> out(2 * 64, 1.0f);
    mixer.Mix(out.data(), 64);
    for (float sample : out)
        ASSERT_EQ(sample, 0.0f) << "a stopped voice is silent";
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

}  // namespace
}  // namespace platform::gfx
