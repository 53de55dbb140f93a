// Sections: reading records; building one libnoise module per kind; the graph.
#include "plugins/libnoise/noise_graph.h"

#include <libnoise/noise.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>
#include <optional>

#include "plugins/libnoise/module_records.h"

namespace lib_noise_plugin {

namespace {

// --- reading records ------------------------------------------------------------------

template <class Record>
Record Read(const void* bytes) {
    // Copying the bytes out, instead of casting the pointer, works for a buffer of any alignment.
    // It reads exactly sizeof(Record) bytes, so the caller must already know that the memory holds
    // a record of that kind.
    Record record;
    std::memcpy(&record, bytes, sizeof record);
    return record;
}

// False as soon as one value is NaN or an infinity. The bound checks below rely on it: a
// comparison with NaN is false, so lower > upper alone would let NaN bounds pass.
bool Finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Maps the number explicitly instead of casting it, so a value such as 3 gives no quality and the
// module is refused.
std::optional<noise::NoiseQuality> QualityOf(std::uint32_t value) {
    switch (value) {
        case 0:
            return noise::QUALITY_FAST;
        case 1:
            return noise::QUALITY_STD;
        case 2:
            return noise::QUALITY_BEST;
        default:
            return std::nullopt;
    }
}

// --- building one libnoise module per kind -------------------------------------------------

// libnoise documents that the lower bound may equal the upper bound, but its compiled
// SetBounds asserts that it is strictly lower. These set the bounds it documents.
class ClampModule : public noise::module::Clamp {
public:
    // Writes the protected members directly and checks nothing; the caller must have made sure
    // that lower is not above upper.
    void SetClosedBounds(double lower, double upper) {
        m_lowerBound = lower;
        m_upperBound = upper;
    }
};

class SelectModule : public noise::module::Select {
public:
    // The bounds have to be stored before the falloff, because libnoise caps the falloff using the
    // bounds held at that moment. Bounds -1 and 1 with a falloff of 3 give 1; equal bounds give a
    // cap of 0, hence a hard edge.
    void SetClosedBounds(double lower, double upper, double edge_falloff) {
        m_lowerBound = lower;
        m_upperBound = upper;
        SetEdgeFalloff(edge_falloff);  // limited to half the range, as libnoise does
    }
};

// Kinds whose every setting and input MakeModule sets: a module of one of them that
// an earlier graph of the generator made can serve again. Curve and Terrace (their
// control points add up), Cache (its cached value), RidgedMulti and Turbulence
// (inner state derived from their settings) are always made anew.
bool Reusable(Kind kind) {
    // Kinds not listed fall to the default and count as reusable. A new kind therefore has to be
    // listed here if its module accumulates or derives state that MakeModule does not overwrite.
    switch (kind) {
        case Kind::CURVE:
        case Kind::TERRACE:
        case Kind::CACHE:
        case Kind::RIDGEDMULTI:
        case Kind::TURBULENCE:
        case Kind::DEFAULT:
            return false;
        default:
            return true;
    }
}

// The module MakeModule sets up: the kept one of its kind when there is one,
// otherwise a new one.
class ModuleSource {
public:
    explicit ModuleSource(std::unique_ptr<noise::module::Module> kept) : kept_(std::move(kept)) {}

    // The cast is unchecked: T must be the very class MakeModule creates for this kind, for
    // instance ClampModule and not its libnoise base. The kept module is given out once; a further
    // call would build a new one.
    template <class T>
    std::unique_ptr<T> New() {
        if (kept_) {
            return std::unique_ptr<T>(static_cast<T*>(kept_.release()));
        }
        return std::make_unique<T>();
    }

private:
    std::unique_ptr<noise::module::Module> kept_;  // made for this kind, so a T
};

// Billow and Perlin: one layout, the persistence under two spellings.
template <class Fractal, class Record>
std::unique_ptr<noise::module::Module> MakeFractal(const Record& r, double persistence,
                                                   ModuleSource& source) {
    const auto quality = QualityOf(r.noise_quality);
    if (!quality || !Finite({r.frequency, r.lacunarity, persistence})) {
        return nullptr;
    }
    auto module = source.New<Fractal>();
    module->SetFrequency(r.frequency);
    module->SetLacunarity(r.lacunarity);
    module->SetNoiseQuality(*quality);
    module->SetOctaveCount(r.octaves);  // throws outside 1..30
    module->SetPersistence(persistence);
    module->SetSeed(r.seed);
    return module;
}

template <class Transformer, class Set>
std::unique_ptr<noise::module::Module> MakeTransformer(double x, double y, double z,
                                                       ModuleSource& source, Set set) {
    if (!Finite({x, y, z})) {
        return nullptr;
    }
    auto module = source.New<Transformer>();
    set(*module, x, y, z);
    return module;
}

// Null for parameters libnoise would not take; libnoise's own refusals throw
// noise::Exception, which the caller turns into a refusal as well.
std::unique_ptr<noise::module::Module> MakeModule(Kind kind, const void* record,
                                                  ModuleSource& source) {
    namespace nm = noise::module;
    switch (kind) {
        case Kind::ABS:
            return source.New<nm::Abs>();
        case Kind::CLAMP: {
            const auto r = Read<NoiseWireClamp>(record);
            if (!Finite({r.lower_bound, r.upper_bound}) || r.lower_bound > r.upper_bound) {
                return nullptr;
            }
            auto module = source.New<ClampModule>();
            module->SetClosedBounds(r.lower_bound, r.upper_bound);
            return module;
        }
        case Kind::CURVE: {
            const auto r = Read<NoiseWireCurve>(record);
            const double points[4][2] = {{r.input_value_1, r.output_value_1},
                                         {r.input_value_2, r.output_value_2},
                                         {r.input_value_3, r.output_value_3},
                                         {r.input_value_4, r.output_value_4}};
            auto module = std::make_unique<nm::Curve>();
            for (const auto& point : points) {
                if (!Finite({point[0], point[1]})) {
                    return nullptr;
                }
                module->AddControlPoint(point[0], point[1]);  // throws on equal inputs
            }
            return module;
        }
        case Kind::EXPONENT: {
            const auto r = Read<NoiseWireExponent>(record);
            if (!Finite({r.exponent})) {
                return nullptr;
            }
            auto module = source.New<nm::Exponent>();
            module->SetExponent(r.exponent);
            return module;
        }
        case Kind::INVERT:
            return source.New<nm::Invert>();
        case Kind::SCALEBIAS: {
            const auto r = Read<NoiseWireScaleBias>(record);
            if (!Finite({r.bias, r.scale})) {
                return nullptr;
            }
            auto module = source.New<nm::ScaleBias>();
            module->SetBias(r.bias);
            module->SetScale(r.scale);
            return module;
        }
        case Kind::TERRACE: {
            const auto r = Read<NoiseWireTerrace>(record);
            const double points[4] = {r.input_value_1, r.input_value_2, r.input_value_3,
                                      r.input_value_4};
            auto module = std::make_unique<nm::Terrace>();
            for (const double point : points) {
                if (!Finite({point})) {
                    return nullptr;
                }
                module->AddControlPoint(point);  // throws on equal values
            }
            module->InvertTerraces(r.invert_terraces != 0);
            return module;
        }
        case Kind::ADD:
            return source.New<nm::Add>();
        case Kind::MAX:
            return source.New<nm::Max>();
        case Kind::MIN:
            return source.New<nm::Min>();
        case Kind::MULTIPLY:
            return source.New<nm::Multiply>();
        case Kind::POWER:
            return source.New<nm::Power>();
        case Kind::BILLOW: {
            const auto r = Read<NoiseWireBillow>(record);
            return MakeFractal<nm::Billow>(r, r.persistence, source);
        }
        case Kind::CHECKERBOARD:
            return source.New<nm::Checkerboard>();
        case Kind::CONSTANT: {
            const auto r = Read<NoiseWireConst>(record);
            if (!Finite({r.const_value})) {
                return nullptr;
            }
            auto module = source.New<nm::Const>();
            module->SetConstValue(r.const_value);
            return module;
        }
        case Kind::CYLINDERS: {
            const auto r = Read<NoiseWireCylinders>(record);
            if (!Finite({r.frequency})) {
                return nullptr;
            }
            auto module = source.New<nm::Cylinders>();
            module->SetFrequency(r.frequency);
            return module;
        }
        case Kind::PERLIN: {
            const auto r = Read<NoiseWirePerlin>(record);
            return MakeFractal<nm::Perlin>(r, r.persistance, source);
        }
        case Kind::RIDGEDMULTI: {
            const auto r = Read<NoiseWireRidgedMulti>(record);
            const auto quality = QualityOf(r.noise_quality);
            // libnoise checks only the upper end of the octave range here.
            if (!quality || !Finite({r.frequency, r.lacunarity}) || r.octaves < 1 ||
                r.octaves > nm::RIDGED_MAX_OCTAVE) {
                return nullptr;
            }
            auto module = std::make_unique<nm::RidgedMulti>();
            module->SetFrequency(r.frequency);
            module->SetLacunarity(r.lacunarity);
            module->SetNoiseQuality(*quality);
            module->SetOctaveCount(r.octaves);
            module->SetSeed(r.seed);
            return module;
        }
        case Kind::SPHERES: {
            const auto r = Read<NoiseWireSpheres>(record);
            if (!Finite({r.frequency})) {
                return nullptr;
            }
            auto module = source.New<nm::Spheres>();
            module->SetFrequency(r.frequency);
            return module;
        }
        case Kind::VORONOI: {
            const auto r = Read<NoiseWireVoronoi>(record);
            if (!Finite({r.displacement, r.frequency})) {
                return nullptr;
            }
            auto module = source.New<nm::Voronoi>();
            module->SetDisplacement(r.displacement);
            module->EnableDistance(r.enable_distance != 0);
            module->SetFrequency(r.frequency);
            module->SetSeed(r.seed);
            return module;
        }
        case Kind::BLEND:
            return source.New<nm::Blend>();
        case Kind::SELECT: {
            const auto r = Read<NoiseWireSelect>(record);
            if (!Finite({r.edge_falloff, r.lower_bound, r.upper_bound}) ||
                r.lower_bound > r.upper_bound) {
                return nullptr;
            }
            auto module = source.New<SelectModule>();
            module->SetClosedBounds(r.lower_bound, r.upper_bound, r.edge_falloff);
            return module;
        }
        case Kind::CACHE:
            return std::make_unique<nm::Cache>();
        case Kind::DISPLACE:
            return source.New<nm::Displace>();
        case Kind::ROTATEPOINT: {
            const auto r = Read<NoiseWireRotatePoint>(record);
            return MakeTransformer<nm::RotatePoint>(
                r.x_angle, r.y_angle, r.z_angle, source,
                [](nm::RotatePoint& m, double x, double y, double z) { m.SetAngles(x, y, z); });
        }
        case Kind::SCALEPOINT: {
            const auto r = Read<NoiseWireScalePoint>(record);
            return MakeTransformer<nm::ScalePoint>(
                r.x_scale, r.y_scale, r.z_scale, source,
                [](nm::ScalePoint& m, double x, double y, double z) { m.SetScale(x, y, z); });
        }
        case Kind::TRANSLATEPOINT: {
            const auto r = Read<NoiseWireTranslatePoint>(record);
            return MakeTransformer<nm::TranslatePoint>(r.x_translation, r.y_translation,
                                                       r.z_translation, source,
                                                       [](nm::TranslatePoint& m, double x, double y,
                                                          double z) { m.SetTranslation(x, y, z); });
        }
        case Kind::TURBULENCE: {
            const auto r = Read<NoiseWireTurbulence>(record);
            if (!Finite({r.frequency, r.power})) {
                return nullptr;
            }
            auto module = std::make_unique<nm::Turbulence>();
            module->SetFrequency(r.frequency);
            module->SetPower(r.power);
            module->SetRoughness(r.roughness);  // throws outside 1..30
            module->SetSeed(r.seed);
            return module;
        }
        case Kind::DEFAULT:
            break;
    }
    return nullptr;
}

// Modules one evaluation of `kind` calls besides its inputs (Turbulence runs three
// Perlin modules of its own).
std::uint64_t OwnEvaluations(Kind kind) {
    return kind == Kind::TURBULENCE ? 4 : 1;
}

// Noise steps one evaluation of the module made from `record` takes besides its
// inputs (see the class comment). Called once the record was accepted, so the
// counts are inside libnoise's ranges.
std::uint64_t OwnSteps(Kind kind, const void* record) {
    switch (kind) {
        case Kind::PERLIN:
            return static_cast<std::uint64_t>(Read<NoiseWirePerlin>(record).octaves);
        case Kind::BILLOW:
            return static_cast<std::uint64_t>(Read<NoiseWireBillow>(record).octaves);
        case Kind::RIDGEDMULTI:
            return static_cast<std::uint64_t>(Read<NoiseWireRidgedMulti>(record).octaves);
        case Kind::TURBULENCE:
            return 1 + 3 * static_cast<std::uint64_t>(Read<NoiseWireTurbulence>(record).roughness);
        default:
            return 1;
    }
}

}  // namespace

// --- the graph -------------------------------------------------------------------------------

NoiseGraph::NoiseGraph() = default;
// Defined here, where the libnoise module class is complete. The header only forward-declares it,
// and the unique_ptr members need the full type to destroy what they own.
NoiseGraph::~NoiseGraph() = default;

// The one place where a failure is recorded. Exceptions from libnoise and from allocation become
// the same false as an ordinary refusal. Modules added earlier stay in the graph, and a later
// successful call does not restore complete_; only Clear does.
bool NoiseGraph::AddModule(const void* record, const void* sources, std::int32_t source_count,
                           const void* controls, std::int32_t control_count) {
    bool added = false;
    try {
        added = TryAddModule(record, sources, source_count, controls, control_count);
    } catch (const noise::Exception&) {
        added = false;
    } catch (const std::bad_alloc&) {
        added = false;
    }
    if (!added) {
        complete_ = false;
    }
    return added;
}

bool NoiseGraph::TryAddModule(const void* record, const void* sources, std::int32_t source_count,
                              const void* controls, std::int32_t control_count) {
    if (record == nullptr) {
        return false;
    }
    const auto header = Read<HeaderRecord>(record);
    const auto kind = LookUpKind(header.module_type);
    if (!kind || header.source_module_count != kind->sources ||
        header.control_module_count != kind->controls) {
        return false;
    }
    // Every input linked exactly once: as many links as inputs of each sort.
    if (source_count != kind->sources || control_count != kind->controls) {
        return false;
    }
    if ((sources == nullptr && source_count > 0) || (controls == nullptr && control_count > 0)) {
        return false;
    }
    if (modules_.size() >= kMaxModules || FindNode(header.id) != nullptr) {
        return false;
    }

    // libnoise's inputs: the sources first, then the controls.
    std::array<const noise::module::Module*, 4> inputs{};
    std::uint64_t evaluations = OwnEvaluations(kind->kind);
    std::uint64_t input_steps = 0;
    const auto resolve = [&](const void* links, std::int32_t count, std::int32_t first) {
        for (std::int32_t i = 0; i < count; ++i) {
            const auto link = Read<LinkRecord>(static_cast<const unsigned char*>(links) +
                                               static_cast<std::size_t>(i) * sizeof(LinkRecord));
            if (link.index < 0 || link.index >= count) {
                return false;
            }
            const auto slot = static_cast<std::size_t>(first + link.index);
            const Node* input = FindNode(link.id);
            if (inputs[slot] != nullptr || input == nullptr) {
                return false;
            }
            inputs[slot] = input->module.get();
            evaluations += input->evaluations;  // each term is at most the limit: no overflow
            input_steps += input->steps;        // at most 91 per evaluation: no overflow
            if (evaluations > kMaxEvaluationsPerPoint) {
                return false;
            }
        }
        return true;
    };
    if (!resolve(sources, source_count, 0) || !resolve(controls, control_count, kind->sources)) {
        return false;
    }

    // Only now is the rest of the record read, and only the kind's size of it.
    ModuleSource source(TakeSpare(kind->kind));
    auto module = MakeModule(kind->kind, record, source);
    if (!module) {
        return false;
    }
    const std::int32_t input_count = kind->sources + kind->controls;
    if (module->GetSourceModuleCount() != input_count) {
        return false;
    }
    for (std::int32_t slot = 0; slot < input_count; ++slot) {
        module->SetSourceModule(slot, *inputs[static_cast<std::size_t>(slot)]);
    }
    if (modules_.capacity() == 0) {
        modules_.reserve(4);
    }
    const std::uint64_t steps = input_steps + OwnSteps(kind->kind, record);
    modules_.push_back(Node{header.id, kind->kind, std::move(module), evaluations, steps});
    return true;
}

// Takes the first spare of the kind and fills the gap with the last one. The order of the spares
// carries no meaning, so this avoids shifting the rest.
std::unique_ptr<noise::module::Module> NoiseGraph::TakeSpare(Kind kind) {
    if (!Reusable(kind)) {
        return nullptr;
    }
    for (auto& spare : spare_) {
        if (spare.kind == kind) {
            auto taken = std::move(spare.module);
            spare = std::move(spare_.back());
            spare_.pop_back();
            return taken;
        }
    }
    return nullptr;
}

// A linear search; ids are unique because TryAddModule uses this same lookup to refuse one already
// present. The result is valid only until modules_ next changes.
const NoiseGraph::Node* NoiseGraph::FindNode(std::uint64_t id) const {
    for (const Node& node : modules_) {
        if (node.id == id) {
            return &node;
        }
    }
    return nullptr;
}

bool NoiseGraph::Evaluate(void* points, std::size_t count) {
    if (!complete_ || modules_.empty() || (points == nullptr && count > 0)) {
        return false;
    }
    // Steps per point are at most 2^16 evaluations of 91 steps, so the product
    // cannot overflow before the division tells it is too large.
    const std::uint64_t steps_per_point = modules_.back().steps;
    if (count > kMaxStepsPerCall / steps_per_point) {
        return false;
    }
    auto* bytes = static_cast<unsigned char*>(points);
    for (std::size_t i = 0; i < count; ++i) {
        const auto point = Read<PointRecord>(bytes + i * sizeof(PointRecord));
        if (!Finite({point.x, point.y, point.z})) {
            return false;
        }
    }
    const noise::module::Module& output = *modules_.back().module;
    // The graph keeps room for a few values; a large call's room goes with it.
    std::vector<double> large;
    std::vector<double>& heights = count <= kKeptHeights ? heights_ : large;
    heights.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto point = Read<PointRecord>(bytes + i * sizeof(PointRecord));
        heights[i] = output.GetValue(point.x, point.y, point.z);
        if (!std::isfinite(heights[i])) {
            return false;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(bytes + i * sizeof(PointRecord) + offsetof(PointRecord, height), &heights[i],
                    sizeof(double));
    }
    return true;
}

void NoiseGraph::Clear() {
    // Later modules point at earlier ones; drop them from the back. A few of the
    // reusable kinds are kept for the next graph, which sets them up in full.
    while (!modules_.empty()) {
        Node& last = modules_.back();
        // The limit covers all kinds together, and spares from earlier graphs count towards it.
        // With no spares yet, clearing ten Constants keeps the eight added last and destroys the
        // first two.
        if (spare_.size() < kMaxSpareModules && Reusable(last.kind)) {
            if (spare_.capacity() == 0) {
                spare_.reserve(kMaxSpareModules);
            }
            spare_.push_back(Spare{last.kind, std::move(last.module)});
        }
        // If the module was moved to the spares, the node is now an empty shell and this destroys
        // nothing more; otherwise the module is destroyed here.
        modules_.pop_back();
    }
    // Lifts the mark an earlier refusal left. Evaluate still answers false until a module has been
    // added, because the graph is empty.
    complete_ = true;
}

}  // namespace lib_noise_plugin
