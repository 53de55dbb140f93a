/*
 * Builds a generator run and either completes it on the calling thread or wraps it in an unstarted
 * thread and hands the request to the manager. Both paths fill the same fields first, and the run
 * takes its generator and resource from them.
 */
#include "framework/vp_request.h"

#include <utility>

#include "framework/vp_manager.h"
#include "framework/vp_object.h"

namespace vexaPLY {

std::shared_ptr<vPRequest> vPRequest::Create(std::shared_ptr<vPResource> source_resource,
                                             std::shared_ptr<vPGenerator> generator,
                                             std::shared_ptr<vPResource> target_resource,
                                             bool async, std::int32_t request_priority) {
    if (!generator) {
        throw MissingObjectError("vPRequest: the generator is absent");
    }
    std::shared_ptr<vPRequest> request(new vPRequest);
    request->source = std::move(source_resource);
    request->target = std::move(generator);
    request->resource = std::move(target_resource);
    request->is_async = async;
    request->priority = request_priority;
    if (async) {
        // The body copies both pointers from the request because the parameters were moved from
        // above and are now empty. It leaves out the request itself, which owns the thread, so no
        // ownership cycle forms.
        request->thread = std::make_unique<platform::BackgroundThread>(
            [target = request->target, resource = request->resource] {
                target->Generate(resource);
            },
            "vPRequest: " + QualifiedTypeName(*request->target) +
                ".Generate on a background thread");
        vPManager::Instance()->RegisterRequest(request);
    } else {
        request->is_running = true;
        request->target->Generate(request->resource);
        request->is_done = true;
        request->is_running = false;
    }
    return request;
}

vPRequest::~vPRequest() {
    // Null for an immediate request.
    if (thread) {
        thread->Abort();
    }
}

}  // namespace vexaPLY
