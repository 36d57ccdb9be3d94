// Of what Qt WebEngine offers here, only a full collection in the page gave memory back: freezing
// the page for a moment or marking it invisible left the renderer's memory where it was.
#include "window/hidden_page_memory.h"

#include <QEvent>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWidget>

namespace ferrowyn {

HiddenPageMemory::HiddenPageMemory(QWidget& window, QWebEnginePage& page,
                                   std::chrono::milliseconds delay)
    : window_(window), page_(page) {
    timer_.setSingleShot(true);
    timer_.setInterval(delay);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { release(); });
    window_.installEventFilter(this);
}

bool HiddenPageMemory::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        if (event->type() == QEvent::Hide) timer_.start();
        if (event->type() == QEvent::Show) timer_.stop();
    }
    return QObject::eventFilter(watched, event);
}

// `gc` is there when the engine runs with --js-flags=--expose-gc (main.cpp asks for it).
void HiddenPageMemory::release() {
    if (window_.isVisible()) return;
    page_.runJavaScript(QStringLiteral("if (typeof gc === 'function') gc();"),
                        QWebEngineScript::MainWorld);
}

}  // namespace ferrowyn
