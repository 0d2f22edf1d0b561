/*
 * Hands out listener tokens, counting up from 1 through one atomic counter.
 */
#include "platform/core/Event.h"

namespace platform::detail {

ListenerToken NextListenerToken() {
    static std::atomic<ListenerToken> next{1};
    return next.fetch_add(1);
}

}  // namespace platform::detail
