/*
 * Forwards each operation to the native plug-in through a table of lazily resolved entries, and
 * tallies the generators added here. A string_view alias is first made into a checked
 * NUL-terminated copy, while a TerminatedAlias goes straight through; both forms reach the same
 * entry. Only a true answer from an add or remove moves the tally, and removing all sets it to
 * zero.
 */
#include "random/mersenne_twister_plugin.h"

#include <atomic>
#include <string>

#include "platform/base/alias_text.h"
#include "platform/base/dynamic_library.h"

namespace PRNG {
namespace {

// Built at its first call, so no start-up order between source files matters. Entries calls it
// while being built, so the library is finished first and destroyed last.
platform::DynamicLibrary& Library() {
    static platform::DynamicLibrary library{
        std::string(MersenneTwisterPlugin::MERSENNE_TWISTER_PLUGIN)};
    return library;
}

// Relaxed order is enough throughout: this is a tally for diagnostics, and no other data is
// published through it.
std::atomic<std::int64_t> live_generators{0};

// The plug-in's seven entries, each resolved at its first call.
struct Entries {
    // The text must match the exported name letter for letter and the function type must agree
    // with the plug-in's, since the compiler can check neither.
    platform::LazyEntry<std::int32_t(const char*)> add_generator{Library(), "AddGenerator"};
    platform::LazyEntry<std::int32_t(const char*)> remove_generator{Library(), "RemoveGenerator"};
    platform::LazyEntry<void()> remove_all_generators{Library(), "RemoveAllGenerators"};
    platform::LazyEntry<void(const char*, std::uint64_t)> set_seed{Library(), "SetSeed"};
    platform::LazyEntry<double(const char*, double, double)> normal{Library(), "Normal"};
    platform::LazyEntry<double(const char*, double, double)> uniform{Library(), "Uniform"};
    platform::LazyEntry<double(const char*, double)> exponencial{Library(), "Exponencial"};
};

const Entries& Plugin() {
    static const Entries entries;
    return entries;
}

// Passes the answer through, so callers can return it directly. One alias added twice, answered
// true then false, raises the count by 1, not 2.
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
    // The named local keeps the copy alive through the plug-in call. A rejected alias throws here,
    // before the entry is called or the count changes.
    const platform::AliasText text(alias, "MersenneTwisterPlugin.AddGenerator");
    return CountAdded(Plugin().add_generator(text.CString()) != 0);
}

bool MersenneTwisterPlugin::AddGenerator(TerminatedAlias alias) {
    return CountAdded(Plugin().add_generator(alias.text) != 0);
}

bool MersenneTwisterPlugin::RemoveGenerator(std::string_view alias) {
    const platform::AliasText text(alias, "MersenneTwisterPlugin.RemoveGenerator");
    return CountRemoved(Plugin().remove_generator(text.CString()) != 0);
}

bool MersenneTwisterPlugin::RemoveGenerator(TerminatedAlias alias) {
    return CountRemoved(Plugin().remove_generator(alias.text) != 0);
}

void MersenneTwisterPlugin::RemoveAllGenerators() {
    // Runs before the reset: if the entry cannot be resolved, the exception leaves the count as it
    // was.
    Plugin().remove_all_generators();
    live_generators.store(0, std::memory_order_relaxed);
}

void MersenneTwisterPlugin::SetSeed(std::string_view alias, std::uint64_t seed) {
    const platform::AliasText text(alias, "MersenneTwisterPlugin.SetSeed");
    Plugin().set_seed(text.CString(), seed);
}

void MersenneTwisterPlugin::SetSeed(TerminatedAlias alias, std::uint64_t seed) {
    Plugin().set_seed(alias.text, seed);
}

double MersenneTwisterPlugin::Normal(std::string_view alias, double mean, double deviation) {
    const platform::AliasText text(alias, "MersenneTwisterPlugin.Normal");
    return Plugin().normal(text.CString(), mean, deviation);
}

double MersenneTwisterPlugin::Normal(TerminatedAlias alias, double mean, double deviation) {
    return Plugin().normal(alias.text, mean, deviation);
}

double MersenneTwisterPlugin::Uniform(std::string_view alias, double min, double max) {
    const platform::AliasText text(alias, "MersenneTwisterPlugin.Uniform");
    return Plugin().uniform(text.CString(), min, max);
}

double MersenneTwisterPlugin::Uniform(TerminatedAlias alias, double min, double max) {
    return Plugin().uniform(alias.text, min, max);
}

double MersenneTwisterPlugin::Exponencial(std::string_view alias, double mean) {
    const platform::AliasText text(alias, "MersenneTwisterPlugin.Exponencial");
    return Plugin().exponencial(text.CString(), mean);
}

double MersenneTwisterPlugin::Exponencial(TerminatedAlias alias, double mean) {
    return Plugin().exponencial(alias.text, mean);
}

std::int64_t MersenneTwisterPlugin::LiveGeneratorCount() {
    return live_generators.load(std::memory_order_relaxed);
}

}  // namespace PRNG
