// Keeping the clipboard when the app that copied closes: the last content the watcher knew from
// each owner, offered again once that owner is gone without anyone else on the clipboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace ferrowyn {

// A captured clip as the writer takes it back: a text as read, or an image by the fingerprint it
// is stored under.
struct KeptClip {
    bool image = false;
    std::string text;
    std::string image_fingerprint;
    bool operator==(const KeptClip&) const = default;
};

class ClipboardKeeper {
  public:
    // After a look at the owner `epoch`: what the watcher knows it holds (reported now or
    // before), or nullopt (nothing to keep: concealed, excluded, too large, unreadable).
    void looked(std::uint64_t epoch, std::optional<KeptClip> known) {
        if (known) last_ = Last{epoch, std::move(*known)};
    }

    // The owner `epoch` went away and nobody owns the clipboard: what to offer in its place, when
    // its content was known.
    std::optional<KeptClip> owner_gone(std::uint64_t epoch) const {
        if (!last_ || last_->epoch != epoch) return std::nullopt;
        return last_->clip;
    }

  private:
    struct Last {
        std::uint64_t epoch;
        KeptClip clip;
    };
    std::optional<Last> last_;
};

}  // namespace ferrowyn
