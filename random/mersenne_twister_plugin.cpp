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

}  // namespace

bool MersenneTwisterPlugin::AddGenerator(std::string_view alias) {
    static platform::LazyEntry<std::int32_t(const char*)> entry(Library(), "AddGenerator");
    const AliasText text(alias);
    const bool added = entry(text.CString()) != 0;
    if (added) {
        live_generators.fetch_add(1, std::memory_order_relaxed);
    }
    return added;
}

bool MersenneTwisterPlugin::RemoveGenerator(std::string_view alias) {
    static platform::LazyEntry<std::int32_t(const char*)> entry(Library(), "RemoveGenerator");
    const AliasText text(alias);
    const bool removed = entry(text.CString()) != 0;
    if (removed) {
        live_generators.fetch_sub(1, std::memory_order_relaxed);
    }
    return removed;
}

void MersenneTwisterPlugin::RemoveAllGenerators() {
    static platform::LazyEntry<void()> entry(Library(), "RemoveAllGenerators");
    entry();
    live_generators.store(0, std::memory_order_relaxed);
}

void MersenneTwisterPlugin::SetSeed(std::string_view alias, std::uint64_t seed) {
    static platform::LazyEntry<void(const char*, std::uint64_t)> entry(Library(), "SetSeed");
    const AliasText text(alias);
    entry(text.CString(), seed);
}

double MersenneTwisterPlugin::Normal(std::string_view alias, double mean, double deviation) {
    static platform::LazyEntry<double(const char*, double, double)> entry(Library(), "Normal");
    const AliasText text(alias);
    return entry(text.CString(), mean, deviation);
}

double MersenneTwisterPlugin::Uniform(std::string_view alias, double min, double max) {
    static platform::LazyEntry<double(const char*, double, double)> entry(Library(), "Uniform");
    const AliasText text(alias);
    return entry(text.CString(), min, max);
}

double MersenneTwisterPlugin::Exponencial(std::string_view alias, double mean) {
    static platform::LazyEntry<double(const char*, double)> entry(Library(), "Exponencial");
    const AliasText text(alias);
    return entry(text.CString(), mean);
}

std::int64_t MersenneTwisterPlugin::LiveGeneratorCount() {
    return live_generators.load(std::memory_order_relaxed);
}

}  // namespace PRNG
