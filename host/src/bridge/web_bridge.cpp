// Command calls and URL opening for the page.
#include "bridge/web_bridge.h"

#include <QDesktopServices>
#include <QUrl>
#include <utility>

namespace ferrowyn {

WebBridge::WebBridge(const CommandRegistry& registry, std::function<void()> start_dragging,
                     QObject* parent)
    : QObject(parent), registry_(registry), start_dragging_(std::move(start_dragging)) {}

std::string bridge_answer_json(const CommandResult& result) {
    nlohmann::ordered_json answer;
    if (result) {
        answer["ok"] = true;
        answer["result"] = result.value();
    } else {
        answer["ok"] = false;
        answer["error"] = result.error().message;
    }
    // Text from the clipboard or the page may hold broken UTF-8; replace it rather than throw.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

QString WebBridge::invoke(const QString& command, const QString& args_json) {
    const auto args = nlohmann::json::parse(args_json.toStdString(), nullptr, false);
    if (args.is_discarded()) {
        return QString::fromStdString(bridge_answer_json(
            CommandError{"command " + command.toStdString() + " got unreadable arguments"}));
    }
    return QString::fromStdString(
        bridge_answer_json(registry_.dispatch(command.toStdString(), args)));
}

bool is_launchable_url(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid()) return false;
    const QString scheme = parsed.scheme();
    return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel";
}

bool WebBridge::openUrl(const QString& url) {
    if (!is_launchable_url(url)) return false;
    return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

void WebBridge::startDragging() {
    if (start_dragging_) start_dragging_();
}

}  // namespace ferrowyn
