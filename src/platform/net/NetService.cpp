/*
 * Polls all web requests once at each frame's beginning.
 */
#include "platform/net/NetService.h"

#include "platform/net/WebRequest.h"

namespace platform {

void NetService::OnFrameBegin() {
    WebRequest::PollAll();
}

}  // namespace platform
