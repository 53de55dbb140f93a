/*
 * Keeps the link rules shared by a handler's source and control inputs: a checked add and a
 * removal by id, which change the list only when they answer true.
 */
#include "noise/module_handler.h"

#include <algorithm>
#include <string>

#include "framework/errors.h"

namespace Ovra::LibNoiseModules {

void ModuleHandler::RequireModule(const void* module, const char* what) {
    if (module == nullptr) {
        throw vexaPLY::MissingObjectError(std::string(what) + " is absent");
    }
}

bool ModuleHandler::SetLink(LinkList& links, std::int32_t count, std::int32_t index,
                            const Module* linked, const char* what) {
    // Tested before the count, so an absent module throws even when the list is full.
    RequireModule(linked, what);
    // The count is read from the header on every call: users may rewrite it.
    if (count < 0 || links.size() >= static_cast<std::size_t>(count)) {
        return false;
    }
    if (index < 0 || index >= count) {
        return false;
    }
    const LinkedModule link(index, linked->id);
    // Only an equal slot and id make a duplicate: with a count of 2, module 7 may feed both slot 0
    // and slot 1.
    if (std::find(links.begin(), links.end(), link) != links.end()) {
        return false;
    }
    links.push_back(link);
    return true;
}

bool ModuleHandler::UnsetLink(LinkList& links, const Module* linked, const char* what) {
    RequireModule(linked, what);
    const auto found = std::find_if(links.begin(), links.end(), [&](const LinkedModule& link) {
        return link.id == linked->id;
    });
    if (found == links.end()) {
        return false;
    }
    links.erase(static_cast<std::size_t>(found - links.begin()));
    return true;
}

}  // namespace Ovra::LibNoiseModules
