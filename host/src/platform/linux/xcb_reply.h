// Ownership of what xcb hands out: replies, events and errors, each to be released with free().
#pragma once

#include <cstdlib>
#include <memory>

namespace ferrowyn {

struct XcbFree {
    void operator()(void* allocation) const {
        // xcb allocates with malloc and leaves the release to the caller; no other call fits.
        // NOLINTNEXTLINE(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
        std::free(allocation);
    }
};

template <typename T>
using XcbPtr = std::unique_ptr<T, XcbFree>;

// Takes ownership of a reply, event or error (null when the request failed).
template <typename T>
XcbPtr<T> xcb_owned(T* allocation) {
    return XcbPtr<T>(allocation);
}

}  // namespace ferrowyn
