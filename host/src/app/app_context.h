// The host's static configuration: names, the served page with its security policy, start URL.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "common/result.h"

namespace ferrowyn {

struct AppContext {
    QString product_name;
    QString version;
    QString identifier;
    QByteArray index_html;  // the compiled-in index.html with the policy meta element
    QByteArray bridge_script;
    QUrl start_url;
    QUrl own_origin;
};

// Builds the context on a thread with an 8 MiB stack and waits for it. Fails when a compiled-in
// file is missing.
Result<AppContext> build_app_context();

}  // namespace ferrowyn
