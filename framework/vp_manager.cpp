#include "framework/vp_manager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "framework/vp_concrete.h"
#include "framework/vp_object.h"
#include "framework/vp_request.h"
#include "framework/vp_tool.h"
#include "platform/base/background_thread.h"
#include "platform/base/log.h"

namespace vexaPLY {
namespace {

// The single manager and the lock that guards the pointer to it. Neither is
// ever destroyed: background threads may still ask for the manager while the
// process exits.
std::mutex& InstanceMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::shared_ptr<vPManager>& InstanceSlot() {
    static auto* slot = new std::shared_ptr<vPManager>;
    return *slot;
}

// Raised whenever a node's level-of-detail system is replaced; the frame update
// then reads the systems afresh.
std::atomic<bool> lod_systems_replaced{false};

// Mirrors whether the slot holds a manager, so that creating an object can skip
// the instance lock when there is one.
std::atomic<bool> instance_exists{false};

}  // namespace

std::mutex& vPManager::requests_lock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::mutex& vPManager::tools_lock() {
    static auto* lock = new std::mutex;
    return *lock;
}

namespace {
// The identity lock (ids_lock). Never destroyed: threads may still make
// objects while the process exits.
std::mutex& IdentityLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
}  // namespace

vPManager::~vPManager() = default;

// --- life of the single manager ----------------------------------------------

std::shared_ptr<vPManager> vPManager::Instance() {
    std::lock_guard guard(InstanceMutex());
    auto& slot = InstanceSlot();
    if (!slot) {
        slot = std::shared_ptr<vPManager>(new vPManager);
        slot->Setup();
        instance_exists.store(true, std::memory_order_release);
    }
    return slot;
}

void vPManager::Setup() {
    delta_time = 0.0f;
    max_threads = 2;
    root_node = nullptr;
    tools.clear();
    requests.clear();
}

bool vPManager::Destroy() {
    std::shared_ptr<vPManager> current;
    {
        std::lock_guard guard(InstanceMutex());
        current = InstanceSlot();
    }
    if (!current) {
        return false;
    }
    current->Terminate();
    std::lock_guard guard(InstanceMutex());
    if (InstanceSlot() == current) {
        InstanceSlot().reset();
        instance_exists.store(false, std::memory_order_release);
    }
    return true;
}

void vPManager::Terminate() {
    {
        std::lock_guard guard(requests_lock());
        for (const auto& request : requests) {
            if (request->thread) {
                request->thread->Abort();
            }
        }
    }
    root_node = nullptr;
    RemoveAllTools();
}

void vPManager::NewID(UUID& id) {
    std::lock_guard guard(IdentityLock());
    id = UUID::NewRandom();
}

void vPManager::IssueIdentity(UUID& id) {
    if (!instance_exists.load(std::memory_order_acquire)) [[unlikely]] {
        Instance();
    }
    std::lock_guard guard(IdentityLock());
    id = UUID::NewRandom();
}

// Here rather than with vPObject, so that the identity is drawn without a further
// call.
void detail::AssignIdentity(vPObject& object) {
    vPManager::IssueIdentity(object.id);
}

// --- tools ---------------------------------------------------------------------

bool vPManager::AddTool(const std::string& alias, std::shared_ptr<vPTool> tool) {
    auto self = Instance();
    std::lock_guard guard(tools_lock());
    return self->tools.try_emplace(alias, std::move(tool)).second;
}

// The removed tools are released after tools_lock: a tool's end-of-life step
// may use the registry itself. Declared before the guard, `removed` outlives it.

bool vPManager::RemoveTool(const std::string& alias) {
    auto self = Instance();
    std::shared_ptr<vPTool> removed;
    std::lock_guard guard(tools_lock());
    auto found = self->tools.find(alias);
    if (found == self->tools.end()) {
        return false;
    }
    removed = std::move(found->second);
    self->tools.erase(found);
    return true;
}

void vPManager::RemoveAllTools() {
    auto self = Instance();
    std::unordered_map<std::string, std::shared_ptr<vPTool>> removed;
    std::lock_guard guard(tools_lock());
    removed.swap(self->tools);
}

std::shared_ptr<vPTool> vPManager::SelectTool(const std::string& alias) {
    auto self = Instance();
    std::lock_guard guard(tools_lock());
    auto found = self->tools.find(alias);
    return found == self->tools.end() ? nullptr : found->second;
}

// --- nodes -----------------------------------------------------------------------

void vPManager::NodeHierarchyChanged() {
    RaiseNodeHierarchyChanged();
}

void vPManager::RaiseNodeHierarchyChanged() {
    auto self = Instance();
    self->node_hierarchy_changed = true;
}

void vPManager::LODSystemReplaced() {
    lod_systems_replaced.store(true, std::memory_order_relaxed);
}

bool vPManager::GetNodeHierarchyChanged() const {
    return Instance()->node_hierarchy_changed;
}

void vPManager::SetRootNode(std::shared_ptr<vPConcrete> node) {
    auto self = Instance();
    self->root_node = node;
    if (node) {
        if (auto parent = node->GetParentNode()) {
            parent->RemoveChildNode(node);
        }
    }
}

std::shared_ptr<vPConcrete> vPManager::GetRootNode() const {
    return Instance()->root_node;
}

// --- requests ----------------------------------------------------------------------

void vPManager::RegisterRequest(std::shared_ptr<vPRequest> request) {
    if (!request) {
        throw MissingObjectError("vPManager.RegisterRequest: the request is absent");
    }
    auto self = Instance();
    std::lock_guard guard(requests_lock());
    auto& list = self->requests;
    auto before = std::find_if(list.begin(), list.end(), [&](const auto& entry) {
        return entry->priority < request->priority;
    });
    list.insert(before, std::move(request));
}

std::uint32_t vPManager::GetCurrentRunningThreads() {
    auto self = Instance();
    std::lock_guard guard(requests_lock());
    return static_cast<std::uint32_t>(std::count_if(
        self->requests.begin(), self->requests.end(),
        [](const auto& request) { return request->is_running.load(std::memory_order_relaxed); }));
}

std::uint32_t vPManager::GetCurrentThreads() {
    auto self = Instance();
    std::lock_guard guard(requests_lock());
    return static_cast<std::uint32_t>(self->requests.size());
}

void vPManager::SetMaxThreads(std::uint32_t limit) {
    Instance()->max_threads = limit;
}

std::uint32_t vPManager::GetMaxThreads() const {
    return Instance()->max_threads;
}

// --- frame update --------------------------------------------------------------------

float vPManager::GetDeltaTime() const {
    return Instance()->delta_time;
}

void vPManager::Update(float step) {
    auto self = Instance();
    self->UpdateRequests();
    // Stored between the two phases, so nodes read this frame's step.
    self->delta_time = step;
    self->UpdateNodes();
}

void vPManager::UpdateRequests() {
    using State = platform::BackgroundThread::State;
    // Reaped requests are released after requests_lock: the end-of-life steps of
    // their generators and resources may use the manager's registries. Declared
    // before the guard, `reaped` outlives it.
    std::vector<std::shared_ptr<vPRequest>> reaped;
    std::lock_guard guard(requests_lock());
    std::uint32_t running = 0;
    // From the back, so that removing an ended request does not disturb the walk.
    for (std::size_t i = requests.size(); i-- > 0;) {
        vPRequest& request = *requests[i];
        if (!request.thread) {
            continue;
        }
        const State state = request.thread->GetState();
        if (state == State::ALIVE) {
            request.is_done = false;
            request.is_running = true;
            ++running;
        } else if (state == State::STOPPED || state == State::ABORTED) {
            request.is_done = true;
            request.is_running = false;
            request.thread->Join();
            reaped.push_back(std::move(requests[i]));
            requests.erase(requests.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    const std::uint32_t limit = max_threads;
    for (const auto& request : requests) {
        if (running >= limit) {
            break;
        }
        if (!request->thread || request->thread->GetState() != State::UNSTARTED) {
            continue;
        }
        try {
            request->thread->Start();
        } catch (const std::exception& failure) {
            platform::LogError(failure.what());
        }
        ++running;
    }
}

void vPManager::UpdateNodes() {
    if (!root_node) {
        return;
    }
    // The walk is built from the tree as it is in this frame: the child lists are
    // open to their users, so a change need not pass through the hierarchy
    // operations that raise the flag.
    lod_systems_replaced.store(false, std::memory_order_relaxed);
    UpdateList pending = GenerateNodeUpdateList(IdentitySet{});
    node_hierarchy_changed = false;

    // Nodes are taken in list order; the list holds them alive meanwhile. When a
    // node changed the tree or replaced a level-of-detail system, the rest of the
    // walk is rebuilt from the tree, leaving out the nodes already updated: until
    // then they are exactly the first `next` entries of the list in use.
    IdentitySet ignore;
    std::size_t next = 0;
    while (next < pending.size()) {
        const UpdateEntry& entry = pending[next++];
        if (entry.lod_system != nullptr) {
            entry.lod_system->Update();
        }
        entry.update(*entry.node);
        if (node_hierarchy_changed || lod_systems_replaced.load(std::memory_order_relaxed)) {
            for (std::size_t done = 0; done < next; ++done) {
                ignore.insert(pending[done].node->GetID());
            }
            pending = GenerateNodeUpdateList(ignore);
            next = 0;
            node_hierarchy_changed = false;
            lod_systems_replaced.store(false, std::memory_order_relaxed);
        }
    }
}

vPManager::UpdateList vPManager::GenerateNodeUpdateList(const IdentitySet& ignore) const {
    IdentitySet working = ignore;
    UpdateList nodes;
    if (root_node) {
        FindNodesToUpdate(root_node, nodes, working);
    }
    return nodes;
}

void vPManager::FindNodesToUpdate(const std::shared_ptr<vPConcrete>& node, UpdateList& nodes,
                                  IdentitySet& ignore) {
    // Depth-first post-order without recursion, so deep chains cannot exhaust the
    // stack: every node after all its descendants, siblings in child-list order.
    struct Visit {
        vPConcrete* node;
        std::size_t next_child;
        const std::shared_ptr<vPConcrete>* owner;
    };
    std::vector<Visit> stack{{node.get(), 0, &node}};
    while (!stack.empty()) {
        Visit& top = stack.back();
        auto& children = top.node->GetChildNodes();
        if (top.next_child < children.size()) {
            const std::shared_ptr<vPConcrete>& child = children[top.next_child++];
            stack.push_back({child.get(), 0, &child});
            continue;
        }
        const std::shared_ptr<vPConcrete>& finished = *top.owner;
        stack.pop_back();
        if (!ignore.empty()) {
            auto found = ignore.find(finished->GetID());
            if (found != ignore.end()) {
                ignore.erase(found);
                continue;
            }
        }
        nodes.push_back({finished, finished->update_entry, finished->GetLODSystem()});
    }
}

}  // namespace vexaPLY
