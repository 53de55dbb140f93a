// The game's two tunes, synthesised in code.
#include "game/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// One row of the table: a function that makes a clip for a sample rate, with the tempo and bars
// that fix its length.
struct Tune {
    const char* name;
    std::function<std::shared_ptr<platform::gfx::AudioClip>(int)> synthesize;
    double tempo;
    int bars;
};

TEST(Music, EachTuneIsALoopOfItsBarsAtItsTempoWithRealContent) {
    for (const Tune& tune :
         {Tune{"run", game::SynthesizeRunMusic, game::kRunMusicTempo, game::kRunMusicBars},
          Tune{"menu", game::SynthesizeMenuMusic, game::kMenuMusicTempo, game::kMenuMusicBars}}) {
        SCOPED_TRACE(tune.name);
        const auto clip = tune.synthesize(22050);
        // Four beats to a bar: 8 bars at 120 beats a minute would last 16 seconds. One sample of
        // error is allowed.
        EXPECT_NEAR(clip->Seconds(), tune.bars * 4 * 60.0 / tune.tempo, 1.0 / 22050);
        EXPECT_EQ(clip->channels, 1);
        float peak = 0.0f;
        double energy = 0.0;
        for (float sample : clip->samples) {
            peak = std::max(peak, std::abs(sample));
            energy += double{sample} * sample;
        }
        EXPECT_NEAR(peak, 0.8f, 1e-5f);
        // The root mean square rules out a clip that is silent but for one peak.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->samples.size())), 0.05);
        // Samples are compared exactly, so synthesis must not use varying random input.
        EXPECT_EQ(tune.synthesize(22050)->samples, clip->samples)
            << "the same rate gives the same tune";
        EXPECT_THROW(tune.synthesize(100), std::invalid_argument);
    }
}

}  // namespace
