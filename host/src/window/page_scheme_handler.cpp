// Answers page requests from the Qt resources under :/client/.
#include "window/page_scheme_handler.h"

#include <QBuffer>
#include <QFile>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <memory>
#include <utility>

#include "window/page_resources.h"

namespace ferrowyn {

void register_page_scheme() {
    QWebEngineUrlScheme scheme(page_scheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

PageSchemeHandler::PageSchemeHandler(QByteArray index_html, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), index_html_(std::move(index_html)) {}

void PageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    if (url.host() != "app" || job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const auto resource = page_resource_for_path(url.path(QUrl::FullyDecoded).toStdString());
    if (!resource) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    QByteArray body;
    if (*resource == "index.html") {
        body = index_html_;
    } else {
        QFile file(QString(":/client/") + QString::fromStdString(*resource));
        if (!file.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        body = file.readAll();
    }
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    // The engine reads the buffer until the job ends and does not own it: the job, as its Qt
    // parent, deletes it then.
    buffer->setParent(job);
    job->reply(QByteArray::fromStdString(page_mime_type(*resource)), buffer.release());
}

}  // namespace ferrowyn
