#include "framework/vp_object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <new>
#include <thread>
#include <typeinfo>

#include "framework/vp_manager.h"
#include "platform/log.h"

namespace vexaPLY {
namespace detail {

#if defined(__SANITIZE_ADDRESS__)
#define VEXAPLY_OBJECT_MEMORY_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXAPLY_OBJECT_MEMORY_ON_HEAP 1
#endif
#endif

namespace {

constexpr std::size_t CLASS_BYTES = 16;
constexpr std::size_t CLASSES = ObjectMemory::MAX_BYTES / CLASS_BYTES;

struct FreeBlock {
    FreeBlock* next;
};

// One free list per size class, on its own cache line.
struct alignas(64) FreeList {
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
    FreeBlock* first = nullptr;
    std::size_t kept = 0;

    void Lock() {
        while (busy.test_and_set(std::memory_order_acquire)) {
            std::this_thread::yield();
        }
    }
    void Unlock() { busy.clear(std::memory_order_release); }
};

// Never destroyed: objects may end during process exit, after static destructors ran.
FreeList* Lists() {
    static FreeList* const lists = new FreeList[CLASSES];
    return lists;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + CLASS_BYTES - 1) / CLASS_BYTES - 1; }

}  // namespace

void* ObjectMemory::Take(std::size_t bytes) {
#if defined(VEXAPLY_OBJECT_MEMORY_ON_HEAP)
    return ::operator new(bytes);
#else
    const std::size_t size_class = ClassOf(bytes);
    FreeList& list = Lists()[size_class];
    list.Lock();
    FreeBlock* block = list.first;
    if (block != nullptr) {
        list.first = block->next;
        --list.kept;
    }
    list.Unlock();
    return block != nullptr ? static_cast<void*>(block)
                            : ::operator new((size_class + 1) * CLASS_BYTES);
#endif
}

void ObjectMemory::Give(void* block, std::size_t bytes) noexcept {
#if defined(VEXAPLY_OBJECT_MEMORY_ON_HEAP)
    ::operator delete(block);
    static_cast<void>(bytes);
#else
    FreeList& list = Lists()[ClassOf(bytes)];
    list.Lock();
    if (list.kept < MAX_KEPT) {
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = list.first;
        list.first = freed;
        ++list.kept;
        block = nullptr;
    }
    list.Unlock();
    ::operator delete(block);
#endif
}

void AssignIdentity(vPObject& object) { vPManager::IssueIdentity(object.id); }

void TerminateAtEndOfLife(vPObject& object) noexcept {
    try {
        object.Terminate();
    } catch (const std::exception& failure) {
        platform::LogError(QualifiedTypeName(object) + " " + object.GetID().ToString() +
                           ": Terminate failed at the end of its life: " + failure.what());
    } catch (...) {
        platform::LogError(QualifiedTypeName(object) + " " + object.GetID().ToString() +
                           ": Terminate failed at the end of its life");
    }
}

}  // namespace detail

std::string QualifiedTypeName(const vPObject& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const std::string_view full = status == 0 && demangled != nullptr ? demangled : mangled;
    std::string name;
    name.reserve(full.size());
    for (std::size_t at = 0; at < full.size(); ++at) {
        if (full[at] == ':' && at + 1 < full.size() && full[at + 1] == ':') {
            name.push_back('.');
            ++at;
        } else {
            name.push_back(full[at]);
        }
    }
    std::free(demangled);
    return name;
}

}  // namespace vexaPLY
