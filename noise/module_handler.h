// ModuleHandler: one noise module description with the links that feed its inputs.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "noise/linked_module.h"
#include "noise/module.h"

namespace Ovra::LibNoiseModules {

/// The links of one sort, contiguous and in the order they were added. Up to
/// kInline of them live in the list itself (no kind declares more than three
/// inputs of a sort); a header rewritten to declare more spills them to the heap.
class LinkList {
public:
    static constexpr std::size_t kInline = 4;

    std::size_t size() const { return size_; }
    const LinkedModule* data() const { return heap_.empty() ? inline_.data() : heap_.data(); }
    const LinkedModule* begin() const { return data(); }
    const LinkedModule* end() const { return data() + size_; }

    void push_back(const LinkedModule& link) {
        if (heap_.empty() && size_ < kInline) {
            inline_[size_++] = link;
            return;
        }
        if (heap_.empty()) {
            heap_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(size_));
        }
        heap_.push_back(link);
        ++size_;
    }
    /// Removes the link at `at` (below size()); the others keep their order.
    void erase(std::size_t at) {
        if (heap_.empty()) {
            std::copy(inline_.begin() + static_cast<std::ptrdiff_t>(at + 1),
                      inline_.begin() + static_cast<std::ptrdiff_t>(size_),
                      inline_.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            heap_.erase(heap_.begin() + static_cast<std::ptrdiff_t>(at));
        }
        --size_;
    }

private:
    std::array<LinkedModule, kInline> inline_{};
    std::vector<LinkedModule> heap_;  // all the links once they spilled, else empty
    std::size_t size_ = 0;
};

/// How a shared Module that is the header of some kind's description remembers
/// that description: its owner (the deleter keeps it alive and deletes nothing),
/// the whole record and its kind. Made by ShareAsModule and found again through
/// std::get_deleter by the handler that wraps the Module.
struct SharedDescription {
    std::shared_ptr<void> owner;
    void* record = nullptr;
    ModuleType kind = ModuleType::DEFAULT;
    std::size_t record_size = 0;

    void operator()(Module*) const noexcept {}
};

/// `description`'s header as a shared Module that keeps the description alive and
/// remembers its kind, so that a ModuleHandler given it wraps the whole record
/// (a TranslatePoint handed on as a Module still reaches the plug-in as one).
/// Null when `description` is null.
template <ModuleKind T>
std::shared_ptr<Module> ShareAsModule(std::shared_ptr<T> description) {
    if (!description) {
        return nullptr;
    }
    Module* const header = &HeaderOf(*description);
    void* const record = description.get();
    return {header, SharedDescription{std::move(description), record, T::kType, sizeof(T)}};
}

/// Wraps a description (shared, not copied) and keeps its source and control
/// links. A link set holds each (index, id) pair at most once, never more links
/// than the kind declares inputs of that sort, and only indices below that count.
/// Refusals answer false; an absent module argument fails with
/// vexaPLY::MissingObjectError. Used by one thread at a time.
class ModuleHandler {
public:
    /// Wraps `description`, a bare Module or a kind's description. The handler
    /// takes the description's own kind, which decides GetModule<T> and the record
    /// the plug-in receives: a Module shared by ShareAsModule (another handler's
    /// GetModule() is one) wraps the whole description it is the header of. Any
    /// other Module counts as a bare header, whatever its module_type says, since
    /// nothing tells how far its record reaches.
    /// Fails with vexaPLY::MissingObjectError when `description` is absent.
    template <ModuleKind T>
    explicit ModuleHandler(std::shared_ptr<T> wrapped)
        : header(wrapped ? &HeaderOf(*wrapped) : nullptr),
          record(wrapped.get()),
          kind(T::kType),
          record_size(sizeof(T)) {
        RequireModule(wrapped.get(), "ModuleHandler: the module description");
        if constexpr (std::is_same_v<T, Module>) {
            // Only a share whose pointer is still the header it was made for: an
            // aliasing copy may point elsewhere under the same owner.
            const auto* shared = std::get_deleter<SharedDescription>(wrapped);
            if (shared != nullptr && shared->record == static_cast<void*>(header)) {
                record = shared->record;
                kind = shared->kind;
                record_size = shared->record_size;
            }
        }
        owner = std::move(wrapped);
    }

    /// A handler is not copied: it may share its storage with its description.
    ModuleHandler(const ModuleHandler&) = delete;
    ModuleHandler& operator=(const ModuleHandler&) = delete;

    /// A new handler around a new description of kind T. The two share one
    /// allocation; whoever holds either keeps both.
    template <ModuleKind T>
    static std::shared_ptr<ModuleHandler> Instantiate() {
        auto block = std::make_shared<Together<T>>();
        ModuleHandler* const handler = &block->handler;
        handler->self = block;
        return std::shared_ptr<ModuleHandler>(std::move(block), handler);
    }

    /// Two new handlers, each around a new description, of kinds A and B, made in
    /// that order (A's description draws its id first), as Instantiate<A>() and
    /// then Instantiate<B>() would make them. All four share one allocation, kept
    /// while either handler or description is held.
    template <ModuleKind A, ModuleKind B>
    static std::pair<std::shared_ptr<ModuleHandler>, std::shared_ptr<ModuleHandler>>
    InstantiatePair() {
        auto block = std::make_shared<std::pair<Together<A>, Together<B>>>();
        ModuleHandler* const first = &block->first.handler;
        ModuleHandler* const second = &block->second.handler;
        first->self = block;
        second->self = block;
        return {std::shared_ptr<ModuleHandler>(block, first),
                std::shared_ptr<ModuleHandler>(std::move(block), second)};
    }

    /// The wrapped description's header, shared as ShareAsModule shares it: a
    /// handler made from it wraps the same description, of the same kind.
    std::shared_ptr<Module> GetModule() const {
        return {header, SharedDescription{Owner(), record, kind, record_size}};
    }

    /// The wrapped description as a T when it is of kind T (every kind is a
    /// Module), otherwise null.
    template <ModuleKind T>
    std::shared_ptr<T> GetModule() const {
        if constexpr (std::is_same_v<T, Module>) {
            return GetModule();
        } else {
            if (kind != T::kType) {
                return nullptr;
            }
            return {Owner(), static_cast<T*>(record)};
        }
    }

    /// The wrapped description as a T, as GetModule<T>() answers it, without taking
    /// a share of it: valid while this handler lives.
    template <ModuleKind T>
    T* PeekModule() const {
        if constexpr (std::is_same_v<T, Module>) {
            return header;
        } else {
            return kind == T::kType ? static_cast<T*>(record) : nullptr;
        }
    }

    /// The bytes of the wrapped record as the plug-in reads them: the header and
    /// the fields of the kind the handler was given.
    std::span<const std::byte> GetModuleRecord() const {
        return {static_cast<const std::byte*>(record), record_size};
    }

    /// Whether the header still names the kind the handler was given, so that the
    /// plug-in reads exactly GetModuleRecord() (users may rewrite the header).
    bool HeaderNamesItsKind() const { return header->module_type == kind; }

    /// Links `source_module` into source slot `index`. False when the sources are
    /// all linked already (links are counted, not slots), when `index` lies outside
    /// 0..source_module_count-1, or when that very link is present.
    template <ModuleKind T>
    bool SetSourceModule(std::int32_t index, const std::shared_ptr<T>& source_module) {
        return SetLink(source_modules, header->source_module_count, index,
                       source_module ? &HeaderOf(*source_module) : nullptr,
                       "SetSourceModule: the source module");
    }
    /// The same for a description the caller holds.
    template <ModuleKind T>
    bool SetSourceModule(std::int32_t index, const T& source_module) {
        return SetLink(source_modules, header->source_module_count, index, &HeaderOf(source_module),
                       "SetSourceModule: the source module");
    }
    /// Removes the first source link to `source_module`, whatever its slot.
    template <ModuleKind T>
    bool UnsetSourceModule(const std::shared_ptr<T>& source_module) {
        return UnsetLink(source_modules, source_module ? &HeaderOf(*source_module) : nullptr,
                         "UnsetSourceModule: the source module");
    }
    /// A new array of the source links; in insertion order while none was removed.
    std::vector<LinkedModule> GetSourceModulesAsArray() const {
        return {source_modules.begin(), source_modules.end()};
    }
    /// The source links themselves, without a copy; valid until the next change.
    std::span<const LinkedModule> GetSourceModules() const {
        return {source_modules.data(), source_modules.size()};
    }
    std::size_t CountSourceModules() const { return source_modules.size(); }

    /// The same for the control links, bounded by control_module_count.
    template <ModuleKind T>
    bool SetControlModule(std::int32_t index, const std::shared_ptr<T>& control_module) {
        return SetLink(control_modules, header->control_module_count, index,
                       control_module ? &HeaderOf(*control_module) : nullptr,
                       "SetControlModule: the control module");
    }
    template <ModuleKind T>
    bool UnsetControlModule(const std::shared_ptr<T>& control_module) {
        return UnsetLink(control_modules, control_module ? &HeaderOf(*control_module) : nullptr,
                         "UnsetControlModule: the control module");
    }
    std::vector<LinkedModule> GetControlModulesAsArray() const {
        return {control_modules.begin(), control_modules.end()};
    }
    std::span<const LinkedModule> GetControlModules() const {
        return {control_modules.data(), control_modules.size()};
    }
    std::size_t CountControlModules() const { return control_modules.size(); }

private:
    // A handler made by Instantiate and its description, in one allocation. The
    // description comes first, so its id is drawn before the handler exists.
    template <ModuleKind T>
    struct Together;

    ModuleHandler(Module* own_header, void* own_record, ModuleType own_kind, std::size_t size)
        : header(own_header), record(own_record), kind(own_kind), record_size(size) {}

    /// What keeps the description alive: the shared description handed in, or the
    /// allocation this handler shares with its own (held weakly, since the handler
    /// lives in it; whoever calls through the handler holds it).
    std::shared_ptr<void> Owner() const { return owner ? owner : self.lock(); }

    static void RequireModule(const void* module, const char* what);
    static bool SetLink(LinkList& links, std::int32_t count, std::int32_t index,
                        const Module* linked, const char* what);
    static bool UnsetLink(LinkList& links, const Module* linked, const char* what);

    LinkList source_modules;
    LinkList control_modules;
    Module* header;               // the description's header
    void* record;                 // the whole record, of kind `kind`
    std::shared_ptr<void> owner;  // a description handed in
    std::weak_ptr<void> self;     // the allocation shared with the description
    ModuleType kind;
    std::size_t record_size;
};

template <ModuleKind T>
struct ModuleHandler::Together {
    T description;
    ModuleHandler handler{&HeaderOf(description), &description, T::kType, sizeof(T)};
};

}  // namespace Ovra::LibNoiseModules
