/*
 * Checks voices and the mixer by pulling blocks of samples by hand, so playback moves on only as
 * far as a test mixes. A voice registers with the mixer it is built on, and the tests then look at
 * the peak of each block, the voice's state and its play position. Only the last test opens an
 * audio device, with SDL's dummy driver and then with one that does not exist.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_voice.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "tests/platform/render/gfx_test_support.h"

namespace platform::gfx {
namespace {

// Clips and mixers share this rate, so one mixed frame uses up one clip sample and 800 frames are
// exactly 0.1 seconds.
constexpr int kRate = 8000;

std::shared_ptr<AudioClip> Tone(double seconds, float level = 0.5f) {
    auto clip = std::make_shared<AudioClip>();
    clip->sample_rate = kRate;
    clip->channels = 1;
    clip->samples.resize(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        clip->samples[i] =
            level * static_cast<float>(std::sin(2.0 * 3.14159265 * 440.0 * i / kRate));
    }
    return clip;
}

float Peak(const std::vector<float>& mix) {
    float peak = 0.0f;
    for (float sample : mix)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

std::vector<float> MixFrames(AudioMixer& mixer, int frames) {
    // Filled with 1.0 so that a silent result proves that Mix wrote zeros and did not just leave
    // the buffer alone.
    std::vector<float> out(static_cast<std::size_t>(frames) * AudioMixer::kChannels, 1.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioVoice, PlayingSoundsAndStopSilences) {
    AudioMixer mixer(kRate);
    AudioVoice source(mixer);
    source.SetClip(Tone(1.0));
    EXPECT_EQ(Peak(MixFrames(mixer, 256)), 0.0f) << "nothing plays before Play";
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(Peak(MixFrames(mixer, 256)), 0.4f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Peak(MixFrames(mixer, 256)), 0.0f);
}

TEST(AudioVoice, PauseHoldsThePlaceAndStopEndsThePause) {
    AudioMixer mixer(kRate);
    AudioVoice source(mixer);
    source.SetClip(Tone(1.0));
    source.UnPause();
    EXPECT_FALSE(source.IsPlaying()) << "only a paused voice goes on";
    source.Play();
    MixFrames(mixer, 800);
    source.Pause();
    EXPECT_TRUE(source.IsPaused());
    EXPECT_EQ(Peak(MixFrames(mixer, 256)), 0.0f);
    // 800 / 8000 = 0.1: the 256 frames mixed during the pause do not move the position.
    EXPECT_DOUBLE_EQ(source.Time(), 0.1);
    source.UnPause();
    EXPECT_GT(Peak(MixFrames(mixer, 800)), 0.4f);
    EXPECT_DOUBLE_EQ(source.Time(), 0.2);
    source.Pause();
    source.Stop();  // the crash stops the held music: Resume must not bring it back
    source.UnPause();
    EXPECT_FALSE(source.IsPlaying());
    // Stop rewinds to the start as well as ending the pause.
    EXPECT_EQ(source.Time(), 0.0);
}

TEST(AudioVoice, OneShotEndsAndLoopKeepsPlaying) {
    AudioMixer mixer(kRate);
    AudioVoice once(mixer);
    AudioVoice looped(mixer);
    once.SetClip(Tone(0.01));  // 80 frames
    looped.SetClip(Tone(0.01));
    looped.SetLoop(true);
    once.Play();
    looped.Play();
    // 200 frames outlast the 80 of the one-shot, while the loop is in its third pass.
    MixFrames(mixer, 200);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_EQ(mixer.PlayingCount(), 1);
    looped.Stop();
    EXPECT_EQ(Peak(MixFrames(mixer, 200)), 0.0f);
}

TEST(AudioVoice, VolumeScalesTheMixAndRejectsNaN) {
    AudioMixer mixer(kRate);
    AudioVoice source(mixer);
    source.SetClip(Tone(1.0, 0.8f));
    source.Play();
    const float full = Peak(MixFrames(mixer, 400));
    source.Play();
    source.SetVolume(0.25f);
    // The tone repeats every 200 samples, so any 400 frames hold the same peak and only the volume
    // can change it.
    EXPECT_NEAR(Peak(MixFrames(mixer, 400)), full * 0.25f, 1e-4f);
    source.SetVolume(7.0f);
    // A volume above the range is clamped to 1, while NaN has no place in the range and throws.
    EXPECT_EQ(source.Volume(), 1.0f);
    EXPECT_THROW(source.SetVolume(std::nanf("")), platform::Error);
    EXPECT_THROW(mixer.SetMasterVolume(std::nanf("")), platform::Error);
}

TEST(AudioVoice, MixerAndSourceEndInEitherOrder) {
    // The mixer is local to the lambda, so the voice that comes out has already outlived it.
    auto source = [] {
        AudioMixer mixer(kRate);
        auto s = std::make_unique<AudioVoice>(mixer);
        s->SetClip(Tone(0.1));
        s->Play();
        return s;
    }();
    EXPECT_TRUE(source->IsPlaying());
    source.reset();  // after its mixer: must neither crash nor leak
}

TEST(AudioDevice, DummyDriverOpensAndMissingAudioMeansSilenceWithAWarning) {
    gfx_test::UseHeadlessDrivers();
    {
        AudioMixer mixer;
        AudioDevice device(mixer);
        EXPECT_TRUE(device.IsOpen());
        device.SetPaused(true);
    }
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Starts capturing before the device is built, because the warning is logged while opening.
    CapturedLog log;
    AudioMixer mixer;
    AudioDevice device(mixer);
    EXPECT_FALSE(device.IsOpen());
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::WARNING);
    EXPECT_NE(entries[0].line.find("runs silent"), std::string::npos) << entries[0].line;
    device.SetPaused(false);  // harmless when closed
    // Replaces the made-up driver name, which would otherwise stay in the environment for later
    // tests in this process.
    gfx_test::UseHeadlessDrivers();
}

}  // namespace
}  // namespace platform::gfx
