#include "random/mersenne_twister_plugin.h"

#include <atomic>
#include <string>

#include "platform/alias_text.h"
#include "platform/dynamic_library.h"

namespace PRNG {
namespace {

platform::DynamicLibrary& Library() {
    static platform::DynamicLibrary library{
        std::string(MersenneTwisterPlugin::MERSENNE_TWISTER_PLUGIN)};
    return library;
}

std::atomic<std::int64_t> live_generators{0};

// The address of one entry, looked up at its first call. A constant-initialised
// atomic, so that every later call is one load and a jump to the entry, with no
// guard of a function-local object and no frame of its own around the call.
template <typename Function>
class EntryAddress {
public:
    constexpr explicit EntryAddress(const char* name) : name_(name) {}

    /// Throws platform::LoadError while the library or the entry cannot be found.
    Function Get() {
        const Function address = address_.load(std::memory_order_acquire);
        return address != nullptr ? address : Resolve();
    }

private:
    [[gnu::noinline]] Function Resolve() {
        // Racing first calls find the same address; either store will do.
        const auto address = reinterpret_cast<Function>(Library().FindEntry(name_));
        address_.store(address, std::memory_order_release);
        return address;
    }

    std::atomic<Function> address_{nullptr};
    const char* name_;
};

constinit EntryAddress<std::int32_t (*)(const char*)> add_generator_entry{"AddGenerator"};
constinit EntryAddress<std::int32_t (*)(const char*)> remove_generator_entry{"RemoveGenerator"};
constinit EntryAddress<void (*)()> remove_all_generators_entry{"RemoveAllGenerators"};
constinit EntryAddress<void (*)(const char*, std::uint64_t)> set_seed_entry{"SetSeed"};
constinit EntryAddress<double (*)(const char*, double, double)> normal_entry{"Normal"};
constinit EntryAddress<double (*)(const char*, double, double)> uniform_entry{"Uniform"};
constinit EntryAddress<double (*)(const char*, double)> exponencial_entry{"Exponencial"};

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
    const platform::AliasText text(alias, "MersenneTwisterPlugin.AddGenerator");
    return CountAdded(add_generator_entry.Get()(text.CString()) != 0);
}

bool MersenneTwisterPlugin::AddGenerator(TerminatedAlias alias) {
    return CountAdded(add_generator_entry.Get()(alias.text) != 0);
}

bool MersenneTwisterPlugin::RemoveGenerator(std::string_view alias) {
    const platform::AliasText text(alias, "MersenneTwisterPlugin.RemoveGenerator");
    return CountRemoved(remove_generator_entry.Get()(text.CString()) != 0);
}

bool MersenneTwisterPlugin::RemoveGenerator(TerminatedAlias alias) {
    return CountRemoved(remove_generator_entry.Get()(alias.text) != 0);
}

void MersenneTwisterPlugin::RemoveAllGenerators() {
    remove_all_generators_entry.Get()();
    live_generators.store(0, std::memory_order_relaxed);
}

void MersenneTwisterPlugin::SetSeed(std::string_view alias, std::uint64_t seed) {
    const platform::AliasText text(alias, "MersenneTwisterPlugin.SetSeed");
    set_seed_entry.Get()(text.CString(), seed);
}

void MersenneTwisterPlugin::SetSeed(TerminatedAlias alias, std::uint64_t seed) {
    set_seed_entry.Get()(alias.text, seed);
}

double MersenneTwisterPlugin::Normal(std::string_view alias, double mean, double deviation) {
    const platform::AliasText text(alias, "MersenneTwisterPlugin.Normal");
    return normal_entry.Get()(text.CString(), mean, deviation);
}

double MersenneTwisterPlugin::Normal(TerminatedAlias alias, double mean, double deviation) {
    return normal_entry.Get()(alias.text, mean, deviation);
}

double MersenneTwisterPlugin::Uniform(std::string_view alias, double min, double max) {
    const platform::AliasText text(alias, "MersenneTwisterPlugin.Uniform");
    return uniform_entry.Get()(text.CString(), min, max);
}

double MersenneTwisterPlugin::Uniform(TerminatedAlias alias, double min, double max) {
    return uniform_entry.Get()(alias.text, min, max);
}

double MersenneTwisterPlugin::Exponencial(std::string_view alias, double mean) {
    const platform::AliasText text(alias, "MersenneTwisterPlugin.Exponencial");
    return exponencial_entry.Get()(text.CString(), mean);
}

double MersenneTwisterPlugin::Exponencial(TerminatedAlias alias, double mean) {
    return exponencial_entry.Get()(alias.text, mean);
}

std::int64_t MersenneTwisterPlugin::LiveGeneratorCount() {
    return live_generators.load(std::memory_order_relaxed);
}

}  // namespace PRNG
