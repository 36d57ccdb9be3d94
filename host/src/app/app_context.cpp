// Building the static configuration from the compiled-in files.
#include "app/app_context.h"

#include <QFile>
#include <QThread>
#include <memory>
#include <optional>

#include "window/content_security_policy.h"
#include "window/page_scheme_handler.h"
#include "window/service_address.h"

namespace ferrowyn {
namespace {

constexpr unsigned context_thread_stack = 8U * 1024U * 1024U;

std::optional<QByteArray> read_resource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

Result<AppContext> build_on_this_thread() {
    AppContext context;
    context.product_name = "Ferrowyn";
    context.version = FW_VERSION;
    context.identifier = "app.ferrowyn.desktop";
#ifdef FW_DEV_SERVER
    context.start_url = QUrl("http://localhost:1420/");
    context.own_origin = context.start_url;
#else
    context.start_url = QUrl(QString(page_origin) + "/");
    context.own_origin = context.start_url;
#endif
    const auto html = read_resource(":/client/index.html");
    if (!html) return Error{"the compiled-in page has no index.html"};
    const std::string service = service_base_url(system_environment(), FW_SERVER_URL);
    const std::string policy = content_security_policy(service);
    context.index_html = QByteArray::fromStdString(inject_csp_meta(html->toStdString(), policy));

    const auto channel = read_resource(":/qtwebchannel/qwebchannel.js");
    const auto bridge = read_resource(":/bridge/ferrowyn-bridge.js");
    if (!channel || !bridge) return Error{"the page bridge script is missing"};
    context.bridge_script =
        QByteArray::fromStdString(service_url_script(service)) + *channel + "\n" + *bridge;
    return context;
}

}  // namespace

Result<AppContext> build_app_context() {
    std::optional<Result<AppContext>> built;
    const std::unique_ptr<QThread> thread(
        QThread::create([&built] { built = build_on_this_thread(); }));
    thread->setStackSize(context_thread_stack);
    thread->start();
    thread->wait();
    if (!built) return Error{"the start-up thread did not run"};
    return std::move(*built);
}

}  // namespace ferrowyn
