// Builds the tray menu from the item table and wires its handlers.
#include "tray/tray_icon.h"

#include <QPainter>
#include <QPixmap>
#include <utility>

#include "tray/tray_attention.h"

namespace ferrowyn {
namespace {

// The icon with an amber dot in its top right corner, ringed so that it stands out on any panel.
QIcon badged(const QIcon& icon) {
    constexpr int size = 64;
    QPixmap picture = icon.isNull() ? QPixmap(size, size) : icon.pixmap(size, size);
    if (icon.isNull()) picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255), 4));
    painter.setBrush(QColor(0xF5, 0x9E, 0x0B));
    painter.drawEllipse(QPointF(size - 15.0, 15.0), 12.5, 12.5);
    painter.end();
    return QIcon(picture);
}

}  // namespace

TrayIcon::TrayIcon(std::function<void(std::string_view id)> on_item,
                   std::function<void()> on_left_click, const QIcon& icon)
    : icon_image_(icon),
      on_item_(std::move(on_item)),
      on_left_click_(std::move(on_left_click)),
      menu_(std::make_unique<QMenu>()) {
    for (const TrayMenuItem& item : tray_menu_items) {
        if (item.separator_before) menu_->addSeparator();
        QAction* action = menu_->addAction(QString::fromUtf8(item.label));
        action->setObjectName(item.id);
        const std::string id = item.id;
        connect(action, &QAction::triggered, this, [this, id] {
            if (on_item_) on_item_(id);
        });
        if (id == "pause") pause_item_ = action;
    }
    icon_.setObjectName(tray_identifier);
    icon_.setToolTip(QString::fromUtf8(tray_tooltip));
    if (!icon.isNull()) icon_.setIcon(icon);
    icon_.setContextMenu(menu_.get());
    connect(&icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Trigger is a left click. Qt reports the second click of a quick pair only as
                // DoubleClick, so that counts as the click it is; other buttons are ignored.
                const bool left_click =
                    reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick;
                if (left_click && on_left_click_) on_left_click_();
            });
}

void TrayIcon::set_attention(std::string_view note) {
    const std::string tooltip = tray_tooltip_with(note);
    icon_.setToolTip(QString::fromStdString(tooltip));
    icon_.setIcon(tooltip != tray_tooltip ? badged(icon_image_) : icon_image_);
}

}  // namespace ferrowyn
