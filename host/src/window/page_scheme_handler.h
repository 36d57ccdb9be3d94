// Serves the compiled-in page under ferrowyn://app, with the security policy put into index.html,
// and the stored images under ferrowyn://image and ferrowyn://thumbnail.
#pragma once

#include <QByteArray>
#include <QWebEngineUrlSchemeHandler>
#include <memory>

#include "clipboard/image_store.h"

namespace ferrowyn {

inline constexpr const char* page_scheme = "ferrowyn";
inline constexpr const char* page_origin = "ferrowyn://app";

// Registers the scheme as secure with the web engine; must run before the application object.
void register_page_scheme();

class PageSchemeHandler final : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

  public:
    // Without `images` the image addresses answer "not found".
    PageSchemeHandler(QByteArray index_html, std::shared_ptr<const ImageStore> images = nullptr,
                      QObject* parent = nullptr);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

  private:
    void serve_image(QWebEngineUrlRequestJob* job);

    QByteArray index_html_;
    std::shared_ptr<const ImageStore> images_;
};

}  // namespace ferrowyn
