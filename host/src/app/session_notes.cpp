// The settings screen's notes about a Wayland session.
#include "app/session_notes.h"

namespace ferrowyn {

std::vector<std::string> session_notes(const SessionFacts& facts) {
    std::vector<std::string> notes;
    if (!facts.wayland_session) return notes;
    if (facts.clipboard == ClipboardWay::FocusedWindowOnly) {
        notes.emplace_back(capture_needs_xwayland_note);
    }
    if (!facts.portal_shortcut_bound) notes.emplace_back(bind_toggle_command_note);
    return notes;
}

}  // namespace ferrowyn
