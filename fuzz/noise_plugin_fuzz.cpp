// Fuzz target for the noise plug-in's six entries, linked in from its sources.
//
// The input is a program: each operation starts with one byte choosing the call
// (AddGenerator, RemoveGenerator, ClearModules, a raw AddModule, a well-formed
// AddModule, GeneratePoints, RemoveAllGenerators); the bytes after it fill the
// call's arguments. Every record handed over is a heap block of exactly the size
// its header and counts announce, so a read past it is an AddressSanitizer report.
// Ids come from a small space so that links often hit modules that exist.
//
// Checked beyond "no crash, no sanitizer report": a GeneratePoints that answers
// false leaves every height as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "plugins/libnoise/lib_noise_plugin.h"
#include "plugins/libnoise/module_records.h"

namespace {

using lib_noise_plugin::HeaderRecord;
using lib_noise_plugin::LinkRecord;
using lib_noise_plugin::LookUpKind;
using lib_noise_plugin::PointRecord;

constexpr int kMaxOperations = 512;
constexpr std::uint64_t kIdSpace = 16;

// Reads the input from the front; past its end every read gives 0.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return offset_ >= size_; }
    std::uint8_t Byte() { return offset_ < size_ ? data_[offset_++] : 0; }
    void Bytes(void* out, std::size_t count) {
        auto* bytes = static_cast<std::uint8_t*>(out);
        for (std::size_t i = 0; i < count; ++i) {
            bytes[i] = Byte();
        }
    }
    template <class T>
    T Raw() {
        T value;
        Bytes(&value, sizeof value);
        return value;
    }
    // A double either taken bit for bit (any value, NaN and infinities too) or a
    // small one in -8..8, which keeps libnoise's modules in their useful ranges.
    double Number() {
        const std::uint8_t form = Byte();
        if (form % 4 == 0) {
            return Raw<double>();
        }
        return (static_cast<double>(Raw<std::int16_t>()) / 4096.0);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

const char* Alias(Input& in) {
    static const char* const aliases[] = {"a", "b", "c", "", nullptr};
    return aliases[in.Byte() % 5];
}

// A heap block of exactly `count` records, or null when `null` is set.
template <class Record>
std::unique_ptr<Record[]> Records(std::size_t count, bool null) {
    if (null) {
        return nullptr;
    }
    return std::unique_ptr<Record[]>(new Record[count]);
}

std::size_t RecordSize(std::int32_t module_type) {
    const auto kind = LookUpKind(module_type);
    return kind ? kind->record_size : sizeof(HeaderRecord);
}

void AddModuleRaw(Input& in) {
    const char* alias = Alias(in);
    const std::uint8_t shape = in.Byte();
    HeaderRecord header{};
    header.module_type = static_cast<std::int32_t>(in.Byte() % 32) - 1;  // -1..30
    const auto kind = LookUpKind(header.module_type);
    const bool kind_counts = (shape & 1) != 0 && kind.has_value();
    header.source_module_count = kind_counts ? kind->sources : in.Byte() % 6 - 1;
    header.control_module_count = kind_counts ? kind->controls : in.Byte() % 6 - 1;
    header.padding = (shape & 2) != 0 ? in.Raw<std::uint32_t>() : 0;
    header.id = in.Byte() % kIdSpace + 1;

    const std::size_t size = RecordSize(header.module_type);
    std::unique_ptr<unsigned char[]> record(new unsigned char[size]);
    std::memcpy(record.get(), &header, sizeof header);
    in.Bytes(record.get() + sizeof header, size - sizeof header);

    std::int32_t lengths[2];
    std::unique_ptr<LinkRecord[]> links[2];
    for (int sort = 0; sort < 2; ++sort) {
        lengths[sort] = sort == 0 ? header.source_module_count : header.control_module_count;
        if ((shape & (4 << sort)) != 0) {
            lengths[sort] = in.Byte() % 7 - 2;  // -2..4
        }
        const bool null = (shape & (16 << sort)) != 0;
        links[sort] = Records<LinkRecord>(
            lengths[sort] > 0 ? static_cast<std::size_t>(lengths[sort]) : 0, null);
        for (std::int32_t i = 0; !null && i < lengths[sort]; ++i) {
            links[sort][static_cast<std::size_t>(i)] =
                LinkRecord{in.Byte() % 5 - 1, 0, in.Byte() % kIdSpace + 1};
        }
    }
    const void* module = (shape & 64) != 0 ? nullptr : record.get();
    AddModule(alias, module, links[0].get(), lengths[0], links[1].get(), lengths[1]);
}

// A module whose header, counts and slots are right and whose fields are mostly
// in range, so that real graphs get built and evaluated.
void AddModuleWellFormed(Input& in) {
    const char* alias = Alias(in);
    HeaderRecord header{};
    header.module_type = in.Byte() % 28 + 1;
    const auto kind = LookUpKind(header.module_type);
    header.source_module_count = kind->sources;
    header.control_module_count = kind->controls;
    header.id = in.Byte() % kIdSpace + 1;

    std::unique_ptr<unsigned char[]> record(new unsigned char[kind->record_size]);
    std::memcpy(record.get(), &header, sizeof header);
    // Fill the fields as 8-byte numbers; the integer fields of the fractal kinds
    // (quality, octaves, seed) are then set to values libnoise accepts.
    for (std::size_t offset = sizeof header; offset + 8 <= kind->record_size; offset += 8) {
        const double value = in.Number();
        std::memcpy(record.get() + offset, &value, sizeof value);
    }
    const auto put = [&](std::size_t offset, std::int32_t value) {
        std::memcpy(record.get() + offset, &value, sizeof value);
    };
    using lib_noise_plugin::Kind;
    switch (kind->kind) {
        case Kind::BILLOW:
        case Kind::PERLIN:
        case Kind::RIDGEDMULTI:
            put(40, in.Byte() % 3);
            put(44, in.Byte() % 9 + 1);
            put(kind->kind == Kind::RIDGEDMULTI ? 48 : 56, in.Raw<std::int32_t>());
            break;
        case Kind::TURBULENCE:
            put(40, in.Byte() % 6 + 1);
            put(44, in.Raw<std::int32_t>());
            break;
        case Kind::TERRACE:
        case Kind::VORONOI:
            put(kind->kind == Kind::TERRACE ? 24 : 32, in.Byte() % 2);
            break;
        default:
            break;
    }

    std::vector<LinkRecord> sources;
    std::vector<LinkRecord> controls;
    for (std::int32_t i = 0; i < kind->sources; ++i) {
        sources.push_back({i, 0, in.Byte() % kIdSpace + 1});
    }
    for (std::int32_t i = 0; i < kind->controls; ++i) {
        controls.push_back({i, 0, in.Byte() % kIdSpace + 1});
    }
    AddModule(alias, record.get(), sources.empty() ? nullptr : sources.data(), kind->sources,
              controls.empty() ? nullptr : controls.data(), kind->controls);
}

void Generate(Input& in) {
    const char* alias = Alias(in);
    const std::uint8_t shape = in.Byte();
    const std::int32_t count = shape % 9 - 1;  // -1..7
    const bool null = (shape & 0x80) != 0;
    auto points = Records<PointRecord>(count > 0 ? static_cast<std::size_t>(count) : 0, null);
    for (std::int32_t i = 0; !null && i < count; ++i) {
        points[static_cast<std::size_t>(i)] = {in.Number(), in.Number(), in.Number(), -7.25};
    }
    if (GeneratePoints(alias, points.get(), count) == 0) {
        for (std::int32_t i = 0; !null && i < count; ++i) {
            if (points[static_cast<std::size_t>(i)].height != -7.25) {
                __builtin_trap();  // a refusal wrote a height
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RemoveAllGenerators();
    Input in(data, size);
    for (int operation = 0; operation < kMaxOperations && !in.Empty(); ++operation) {
        switch (in.Byte() % 7) {
            case 0:
                AddGenerator(Alias(in));
                break;
            case 1:
                RemoveGenerator(Alias(in));
                break;
            case 2:
                ClearModules(Alias(in));
                break;
            case 3:
                AddModuleRaw(in);
                break;
            case 4:
                AddModuleWellFormed(in);
                break;
            case 5:
                Generate(in);
                break;
            default:
                RemoveAllGenerators();
                break;
        }
    }
    RemoveAllGenerators();
    return 0;
}
