// Fuzzes the game's own stored forms: seed codes, ghost files and the records
// file. Any bytes must be refused with the form's error or read; what is read
// must write back to the same bytes (a ghost) or the same records, and a seed
// read from a code must give a code that reads back to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "game/ghost.h"
#include "game/records.h"
#include "game/seed_code.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        const std::uint64_t seed = game::DecodeSeedCode(bytes);
        if (game::DecodeSeedCode(game::EncodeSeedCode(seed)) != seed)
            std::abort();
    } catch (const game::SeedCodeError&) {
    }
    try {
        const game::GhostRun run = game::DecodeGhost(bytes);
        if (game::EncodeGhost(run) != bytes)
            std::abort();
    } catch (const game::GhostError&) {
    }
    const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
    if (!json.is_discarded()) {
        try {
            const game::Records records = game::Records::FromJson(json);
            const nlohmann::json written = records.ToJson();
            if (game::Records::FromJson(written).ToJson() != written)
                std::abort();
        } catch (const game::RecordsError&) {
        }
    }
    return 0;
}
