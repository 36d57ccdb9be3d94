// The clipboard as the host writes it on Wayland: a data-control source that the connection's
// own thread serves, so pastes are answered whatever the GUI thread is doing.
#pragma once

#include <memory>

#include "platform/clipboard.h"
#include "platform/linux/wayland_data_control.h"

namespace ferrowyn {

class WaylandClipboardWriter final : public ClipboardWriter {
  public:
    explicit WaylandClipboardWriter(std::shared_ptr<WaylandDataControl> control)
        : control_(std::move(control)) {}

    // Offered as UTF-8 text under each of Wayland's text types; concealed text also offers the
    // password-manager hint "secret".
    Status set_text(const std::string& text, bool concealed) override;
    // Offered as "image/png", encoded as the watcher encodes what it reports.
    Status set_image(const Bitmap& image) override;

  private:
    std::shared_ptr<WaylandDataControl> control_;
};

}  // namespace ferrowyn
