#include "random/mersenne_twister_plugin.h"

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/dynamic_library.h"

namespace PRNG {
namespace {

platform::DynamicLibrary& Library() {
    static platform::DynamicLibrary library{
        std::string(MersenneTwisterPlugin::MERSENNE_TWISTER_PLUGIN)};
    return library;
}

std::atomic<std::int64_t> live_generators{0};

// The NUL-terminated copy of an alias that a call passes to the plug-in. Short
// aliases (a UUID text is 36 characters) stay on the stack, so a draw allocates
// nothing; the copy is freed when the call returns.
class AliasText {
public:
    explicit AliasText(std::string_view alias) {
        if (std::memchr(alias.data(), '\0', alias.size()) != nullptr) {
            throw std::invalid_argument("random plug-in alias \"" +
                                        std::string(alias.substr(0, alias.find('\0'))) +
                                        "...\" holds a NUL character");
        }
        if (alias.size() < sizeof(small_)) {
            std::memcpy(small_, alias.data(), alias.size());
            small_[alias.size()] = '\0';
            text_ = small_;
        } else {
            large_.assign(alias);
            text_ = large_.c_str();
        }
    }
    AliasText(const AliasText&) = delete;
    AliasText& operator=(const AliasText&) = delete;

    const char* CString() const { return text_; }

private:
    char small_[64];
    std::string large_;
    const char* text_ = nullptr;
};

// The entries, each looked up at its first call.
auto& AddGeneratorEntry() {
    static platform::LazyEntry<std::int32_t(const char*)> entry(Library(), "AddGenerator");
    return entry;
}
auto& RemoveGeneratorEntry() {
    static platform::LazyEntry<std::int32_t(const char*)> entry(Library(), "RemoveGenerator");
    return entry;
}
auto& SetSeedEntry() {
    static platform::LazyEntry<void(const char*, std::uint64_t)> entry(Library(), "SetSeed");
    return entry;
}
auto& NormalEntry() {
    static platform::LazyEntry<double(const char*, double, double)> entry(Library(), "Normal");
    return entry;
}
auto& UniformEntry() {
    static platform::LazyEntry<double(const char*, double, double)> entry(Library(), "Uniform");
    return entry;
}
auto& ExponencialEntry() {
    static platform::LazyEntry<double(const char*, double)> entry(Library(), "Exponencial");
    return entry;
}

bool CountAdded(bool added) {
    if (added) {
        live_generators.fetch_add(1, std::memory_order_relaxed);
    }
    return added;
}

bool CountRemoved(bool removed) {
    if (removed) {
        live_generators.fetch_sub(1, std::memory_order_relaxed);
    }
    return removed;
}

}  // namespace

bool MersenneTwisterPlugin::AddGenerator(std::string_view alias) {
    const AliasText text(alias);
    return CountAdded(AddGeneratorEntry()(text.CString()) != 0);
}

bool MersenneTwisterPlugin::AddGenerator(TerminatedAlias alias) {
    return CountAdded(AddGeneratorEntry()(alias.text) != 0);
}

bool MersenneTwisterPlugin::RemoveGenerator(std::string_view alias) {
    const AliasText text(alias);
    return CountRemoved(RemoveGeneratorEntry()(text.CString()) != 0);
}

bool MersenneTwisterPlugin::RemoveGenerator(TerminatedAlias alias) {
    return CountRemoved(RemoveGeneratorEntry()(alias.text) != 0);
}

void MersenneTwisterPlugin::RemoveAllGenerators() {
    static platform::LazyEntry<void()> entry(Library(), "RemoveAllGenerators");
    entry();
    live_generators.store(0, std::memory_order_relaxed);
}

void MersenneTwisterPlugin::SetSeed(std::string_view alias, std::uint64_t seed) {
    const AliasText text(alias);
    SetSeedEntry()(text.CString(), seed);
}

void MersenneTwisterPlugin::SetSeed(TerminatedAlias alias, std::uint64_t seed) {
    SetSeedEntry()(alias.text, seed);
}

double MersenneTwisterPlugin::Normal(std::string_view alias, double mean, double deviation) {
    const AliasText text(alias);
    return NormalEntry()(text.CString(), mean, deviation);
}

double MersenneTwisterPlugin::Normal(TerminatedAlias alias, double mean, double deviation) {
    return NormalEntry()(alias.text, mean, deviation);
}

double MersenneTwisterPlugin::Uniform(std::string_view alias, double min, double max) {
    const AliasText text(alias);
    return UniformEntry()(text.CString(), min, max);
}

double MersenneTwisterPlugin::Uniform(TerminatedAlias alias, double min, double max) {
    return UniformEntry()(alias.text, min, max);
}

double MersenneTwisterPlugin::Exponencial(std::string_view alias, double mean) {
    const AliasText text(alias);
    return ExponencialEntry()(text.CString(), mean);
}

double MersenneTwisterPlugin::Exponencial(TerminatedAlias alias, double mean) {
    return ExponencialEntry()(alias.text, mean);
}

std::int64_t MersenneTwisterPlugin::LiveGeneratorCount() {
    return live_generators.load(std::memory_order_relaxed);
}

}  // namespace PRNG
