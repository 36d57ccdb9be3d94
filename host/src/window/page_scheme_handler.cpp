// Answers page requests from the Qt resources under :/client/.
#include "window/page_scheme_handler.h"

#include <QBuffer>
#include <QFile>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "window/image_urls.h"
#include "window/page_resources.h"

namespace ferrowyn {

void register_page_scheme() {
    QWebEngineUrlScheme scheme(page_scheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

namespace {

void reply(QWebEngineUrlRequestJob* job, const QByteArray& mime_type, const QByteArray& body) {
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    // The engine reads the buffer until the job ends and does not own it: the job, as its Qt
    // parent, deletes it then.
    buffer->setParent(job);
    job->reply(mime_type, buffer.release());
}

}  // namespace

PageSchemeHandler::PageSchemeHandler(QByteArray index_html,
                                     std::shared_ptr<const ImageStore> images, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent),
      index_html_(std::move(index_html)),
      images_(std::move(images)) {}

void PageSchemeHandler::serve_image(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    const auto request =
        image_request_for(url.host().toStdString(), url.path(QUrl::FullyDecoded).toStdString());
    if (!request) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    std::optional<std::vector<std::uint8_t>> png;
    if (images_) {
        // A thumbnail that went missing is stood in for by the image itself.
        if (request->variant == ImageVariant::Thumbnail) {
            png = images_->read_thumbnail(request->fingerprint);
        }
        if (!png) png = images_->read(request->fingerprint);
    }
    if (!png) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    reply(job, "image/png",
          QByteArray(reinterpret_cast<const char*>(png->data()),
                     static_cast<qsizetype>(png->size())));
}

void PageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    if (url.host() != "app") {
        serve_image(job);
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
    reply(job, QByteArray::fromStdString(page_mime_type(*resource)), body);
}

}  // namespace ferrowyn
