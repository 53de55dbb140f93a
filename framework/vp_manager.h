// vPManager: the framework's single coordinating object.
//
// It issues identities, keeps a registry of tools by alias, holds the root of
// the node tree, keeps the background generation requests, and runs the frame
// update. Every operation acts on the single manager that Instance returns,
// whichever manager object it is invoked on.
//
// Locks: three process-wide locks guard identity drawing (ids_lock), the tool
// registry (tools_lock) and the request list (requests_lock); none is held
// while another is taken. The node tree, the root, the time step, the thread
// limit and the hierarchy flag belong to the frame thread.
//
// Sections: life of the single manager; tools; nodes; requests; frame update.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/uuid.h"

namespace vexaPLY {

class vPConcrete;
class vPLODSystem;
class vPRequest;
class vPTool;

class vPManager {
public:
    using IdentitySet = std::unordered_set<UUID>;
    using NodeList = std::vector<std::shared_ptr<vPConcrete>>;

    ~vPManager();
    vPManager(const vPManager&) = delete;
    vPManager& operator=(const vPManager&) = delete;

    // --- life of the single manager -------------------------------------------

    /// The single manager, created (with its defaults) on first use. The first use
    /// must happen on the frame thread before background generation starts.
    static std::shared_ptr<vPManager> Instance();
    /// Ends the single manager: asks every request's thread to stop, clears the
    /// root and the tools. False when there is no manager.
    bool Destroy();

    /// Writes a new random version-4 UUID into `id`, under ids_lock. Fails with
    /// std::system_error when the random source fails (the lock is released).
    void NewID(UUID& id);

    /// What the creation of every framework object asks of the manager: the single
    /// manager is made if there is none, and a new identity is written into `id`.
    static void IssueIdentity(UUID& id);

    // --- tools (under tools_lock) -----------------------------------------------

    bool AddTool(const std::string& alias, std::shared_ptr<vPTool> tool);
    /// Removes the tool under `alias`; false when there was none. The registry's
    /// reference is dropped after tools_lock is released, so the tool's end of
    /// life may use the registry (as may the tools' end of life in RemoveAllTools
    /// and Destroy).
    bool RemoveTool(const std::string& alias);
    void RemoveAllTools();
    std::shared_ptr<vPTool> SelectTool(const std::string& alias);

    // --- nodes (frame thread) ---------------------------------------------------

    /// Raises the hierarchy flag that the frame update reads and clears.
    void NodeHierarchyChanged();
    /// NodeHierarchyChanged on the single manager, made if there is none: what the
    /// nodes' hierarchy operations call.
    static void RaiseNodeHierarchyChanged();
    bool GetNodeHierarchyChanged() const;
    /// Tells the frame update that some node's level-of-detail system was replaced
    /// (any thread may call it; the node does when its system changes).
    static void LODSystemReplaced();
    /// Makes `node` the root; a root with a parent is detached from it.
    void SetRootNode(std::shared_ptr<vPConcrete> node);
    std::shared_ptr<vPConcrete> GetRootNode() const;

    // --- requests (under requests_lock) -----------------------------------------

    /// Inserts a background request before the first one of strictly smaller
    /// priority (equal priorities keep their registration order).
    void RegisterRequest(std::shared_ptr<vPRequest> request);
    /// Registered requests whose is_running flag is set.
    std::uint32_t GetCurrentRunningThreads();
    /// Registered requests.
    std::uint32_t GetCurrentThreads();
    void SetMaxThreads(std::uint32_t limit);
    std::uint32_t GetMaxThreads() const;

    // --- frame update -------------------------------------------------------------

    /// Once per frame: reaps ended requests (released after requests_lock, so
    /// their end of life may use the manager) and starts waiting ones within
    /// max_threads; stores `step` (seconds) as the frame's time step; updates every
    /// node under the root once, children before parents, following changes of
    /// the tree made by the updates themselves.
    void Update(float step);
    float GetDeltaTime() const;

private:
    vPManager() = default;
    void Setup();
    void Terminate();
    void UpdateRequests();
    void UpdateNodes();
    /// One node of the frame update's walk with what the walk calls on it, so that
    /// the walk reads its own list and not the nodes.
    struct UpdateEntry {
        std::shared_ptr<vPConcrete> node;
        void (*update)(vPConcrete&);
        vPLODSystem* lod_system;
    };
    using UpdateList = std::vector<UpdateEntry>;

    UpdateList GenerateNodeUpdateList(const IdentitySet& ignore) const;
    static void FindNodesToUpdate(const std::shared_ptr<vPConcrete>& node, UpdateList& nodes,
                                  IdentitySet& ignore);

    static std::mutex& requests_lock();
    static std::mutex& tools_lock();

    std::unordered_map<std::string, std::shared_ptr<vPTool>> tools;
    std::shared_ptr<vPConcrete> root_node;
    std::atomic<float> delta_time{0.0f};
    std::atomic<std::uint32_t> max_threads{0};
    std::vector<std::shared_ptr<vPRequest>> requests;
    std::atomic<bool> node_hierarchy_changed{false};
};

}  // namespace vexaPLY
