// Small framework classes the framework's tests build trees and requests from.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/vp_abstract.h"
#include "framework/vp_concrete.h"
#include "framework/vp_generator.h"
#include "framework/vp_manager.h"
#include "framework/vp_request.h"

namespace framework_test {

/// A node that records every hook and update into a shared journal.
class JournalNode : public vexaPLY::vPConcrete {
public:
    using vPConcrete::vPConcrete;

    // The journal is borrowed, so it must outlive the node's last note; null turns recording off.
    void Construct(std::string node_name, std::vector<std::string>* node_journal) {
        name = std::move(node_name);
        journal = node_journal;
    }
    void Setup() override {}
    void Terminate() override {}
    void Update() override {
        // Noted before the callback runs, so the node's own line precedes whatever the callback
        // records or throws.
        Note("update " + name);
        if (on_update) {
            on_update();
        }
    }
    // A null parent is written as "none", as in "parent set a -> none". The cast is unchecked, so
    // a test's tree may hold only JournalNode objects.
    void OnParentNodeSet(const std::shared_ptr<vPConcrete>& new_parent) override {
        Note("parent set " + name + " -> " +
             (new_parent ? static_cast<JournalNode&>(*new_parent).name : std::string("none")));
    }
    void OnChildNodeAdd(const std::shared_ptr<vPConcrete>& child) override {
        Note("child add " + name + " <- " + static_cast<JournalNode&>(*child).name);
    }
    void OnChildNodeRemove(const std::shared_ptr<vPConcrete>& child) override {
        Note("child remove " + name + " -/- " + static_cast<JournalNode&>(*child).name);
    }
    void SetLODSystem(std::unique_ptr<vexaPLY::vPLODSystem> system) {
        lod_system = std::move(system);
    }

    std::string name;
    std::vector<std::string>* journal = nullptr;
    std::function<void()> on_update;

private:
    void Note(const std::string& line) {
        if (journal != nullptr) {
            journal->push_back(line);
        }
    }
};

/// A generator that counts its runs and can be held inside Generate until released.
class GateGenerator : public vexaPLY::vPGenerator {
public:
    using vPGenerator::vPGenerator;
    void Setup() override {}
    void Terminate() override {}
    void Generate(const std::shared_ptr<vexaPLY::vPResource>& resource) override {
        static_cast<void>(resource);
        // The rank is stored before entered is raised, so a test that has seen entered change can
        // read the rank.
        start_rank = next_start_rank().fetch_add(1);
        entered.fetch_add(1);
        // Waits until hold is cleared or an abort is noticed. An aborted run still goes on to the
        // code below, and since stop_seen stays set, a later run of the same generator does not
        // wait.
        while (hold.load() && !stop_seen.load()) {
            if (vexaPLY::vPRequest::AbortRequested()) {
                stop_seen = true;
            }
            std::this_thread::yield();
        }
        // Tested after the wait, so a test may still choose failure while the run is held. A
        // failed run counts in entered but not in finished.
        if (fail.load()) {
            throw std::runtime_error("the gate generator was told to fail");
        }
        finished.fetch_add(1);
    }
    /// Counts generator starts across all gate generators, to observe start order.
    static std::atomic<int>& next_start_rank() {
        // Never reset between tests, so ranks are meaningful only when compared with each other.
        static std::atomic<int> rank{0};
        return rank;
    }
    // Stays -1 until the first run starts; a later run overwrites it.
    std::atomic<int> start_rank{-1};
    std::atomic<int> entered{0};
    std::atomic<int> finished{0};
    // Set it before the run starts, or Generate may pass the wait at once.
    std::atomic<bool> hold{false};
    std::atomic<bool> fail{false};
    std::atomic<bool> stop_seen{false};
};

/// Every test starts and ends without a manager.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override { vexaPLY::vPManager::Instance()->Destroy(); }
    void TearDown() override { vexaPLY::vPManager::Instance()->Destroy(); }

    // Nodes made here share one journal, so its lines show the order of events across the whole
    // tree.
    std::shared_ptr<JournalNode> Node(const std::string& node_name) {
        return vexaPLY::Create<JournalNode>(node_name, &journal);
    }

    std::vector<std::string> journal;
};

}  // namespace framework_test
