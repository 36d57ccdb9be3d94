// The tray icon "ferrowyn-tray" with its menu; a left click toggles the picker instead of
// opening the menu.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tray/tray_menu_items.h"

namespace ferrowyn {

class TrayIcon final : public QObject {
    Q_OBJECT

  public:
    // `on_item` gets the id of each chosen menu item.
    TrayIcon(std::function<void(std::string_view id)> on_item, std::function<void()> on_left_click,
             const QIcon& icon);

    // The "pause" item, for relabelling from the command "set_capture_paused".
    QPointer<QAction> pause_item() const { return pause_item_; }

    // Shows the icon in the notification area (it docks when a tray host appears).
    void show() { icon_.show(); }

    // A note from the tray (a desktop notification, or Qt's balloon by the icon) that never
    // raises or focuses the window.
    void show_note(const QString& text) {
        icon_.showMessage(QString::fromUtf8(tray_tooltip), text, QSystemTrayIcon::Information);
    }
    // A note for the user (a held-back secret): a badge on the icon and a line in its tooltip;
    // an empty note takes both away.
    void set_attention(std::string_view note);

  private:
    QIcon icon_image_;
    std::function<void(std::string_view id)> on_item_;
    std::function<void()> on_left_click_;
    std::unique_ptr<QMenu> menu_;
    QPointer<QAction> pause_item_;
    QSystemTrayIcon icon_;
};

}  // namespace ferrowyn
