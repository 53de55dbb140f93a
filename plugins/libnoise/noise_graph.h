// NoiseGraph: the libnoise modules of one plug-in generator, built from records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace noise::module {
class Module;
}

namespace lib_noise_plugin {

enum class Kind : std::int32_t;

/// Builds, module by module, a graph of libnoise modules and evaluates its output,
/// the module added last. Not thread-safe: one thread at a time.
///
/// How the system's input slots map onto libnoise's inputs: the sources come first
/// (source slot i is libnoise source i), the controls after them (control slot j is
/// libnoise source `sources + j`). So Blend and Select take sources 0 and 1 as
/// libnoise sources 0 and 1 and control 0 as libnoise source 2 (the alpha of Blend,
/// the selector of Select); Displace takes source 0 as libnoise source 0 and
/// controls 0, 1, 2 as the x, y and z displacement modules (libnoise sources 1-3).
///
/// What AddModule refuses (it answers false and adds nothing):
///   - a null record, a DEFAULT or unknown kind, header counts that differ from the
///     kind's inputs;
///   - link counts that are negative or differ from the kind's inputs, a null link
///     array with a nonzero count;
///   - a link to a slot outside the kind's inputs or to a slot already linked, so
///     every input is linked exactly once;
///   - a link to an id the graph does not hold yet: modules link only to modules
///     added before them, so a graph can hold no cycle (a self-link or a link to a
///     module added later is refused);
///   - an id the graph already holds;
///   - a parameter libnoise rejects (octaves outside 1..30, a noise quality other
///     than 0, 1, 2, equal control point inputs of Curve or Terrace, a lower bound
///     above the upper bound of Clamp or Select) and any non-finite parameter;
///   - more than kMaxModules modules, or a module whose evaluation would call more
///     than kMaxEvaluationsPerPoint modules per point (shared inputs are evaluated
///     once per use), which keeps evaluation time and stack depth bounded.
/// A refusal also marks the graph incomplete: Evaluate answers false until Clear,
/// so a graph missing a module never yields values.
///
/// The work of an evaluation is counted in noise steps: a Perlin, Billow or
/// RidgedMulti module takes one per octave, a Turbulence module one per octave of
/// its three displacement noises and one of its own, every other module one, for
/// every time it is called. Evaluate refuses a call whose points times the output
/// module's steps per point exceed kMaxStepsPerCall.
class NoiseGraph {
public:
    static constexpr std::size_t kMaxModules = 1024;
    static constexpr std::uint64_t kMaxEvaluationsPerPoint = std::uint64_t{1} << 16;
    /// Noise steps one Evaluate may take over all its points (about a second).
    static constexpr std::uint64_t kMaxStepsPerCall = std::uint64_t{1} << 24;

    NoiseGraph();
    ~NoiseGraph();
    NoiseGraph(const NoiseGraph&) = delete;
    NoiseGraph& operator=(const NoiseGraph&) = delete;

    /// Adds the module whose record starts at `record` with its links (arrays of
    /// link records). Reads the 24-byte header first, then exactly the kind's
    /// record size and at most the kind's number of links of each sort.
    bool AddModule(const void* record, const void* sources, std::int32_t source_count,
                   const void* controls, std::int32_t control_count);

    /// Writes the output module's value at (x, y, z) into the height of each of the
    /// `count` point records at `points`. False, writing nothing, when the graph is
    /// empty or incomplete, a coordinate is not finite, the work would exceed
    /// kMaxStepsPerCall, or a value comes out not finite (an overflowing frequency,
    /// a Power of a negative base).
    bool Evaluate(void* points, std::size_t count);

    /// Removes every module; the graph is empty and complete again.
    void Clear();

    std::size_t ModuleCount() const { return modules_.size(); }

    /// Modules of cleared graphs kept for reuse, at most.
    static constexpr std::size_t kMaxSpareModules = 8;

private:
    struct Node {
        std::uint64_t id;
        Kind kind;
        std::unique_ptr<noise::module::Module> module;
        std::uint64_t evaluations;  // modules called per point, this one included
        std::uint64_t steps;        // noise steps per point, its inputs' included
    };
    // A module Clear kept; it is set up in full before it serves again, so its old
    // settings and inputs (which may point at modules gone since) are never read.
    struct Spare {
        Kind kind;
        std::unique_ptr<noise::module::Module> module;
    };

    /// A kept module of `kind`, or null (always for a kind that is not reusable).
    std::unique_ptr<noise::module::Module> TakeSpare(Kind kind);

    // Graphs are small (two modules in the system's use, at most kMaxModules).
    const Node* FindNode(std::uint64_t id) const;

    bool TryAddModule(const void* record, const void* sources, std::int32_t source_count,
                      const void* controls, std::int32_t control_count);

    std::vector<Node> modules_;
    std::vector<Spare> spare_;
    // Evaluate's values, written out once all are finite; kept for small calls.
    static constexpr std::size_t kKeptHeights = 256;
    std::vector<double> heights_;
    bool complete_ = true;
};

}  // namespace lib_noise_plugin
