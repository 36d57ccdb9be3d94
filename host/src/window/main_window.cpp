// Window "main": flags, sizes and the close-to-hide rule.
#include "window/main_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace ferrowyn {

MainWindow::MainWindow(QWidget* parent) : QWebEngineView(parent) {
    setObjectName("main");
    setWindowTitle("Ferrowyn");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(main_window_min_width, main_window_min_height);
    resize(main_window_width, main_window_height);
    setAcceptDrops(true);
}

void MainWindow::place_centred() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                    QSize(main_window_width, main_window_height),
                                    screen->availableGeometry()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closing_allowed_) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
}

void MainWindow::changeEvent(QEvent* event) {
    QWebEngineView::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && on_deactivated_) {
        on_deactivated_();
    }
}

}  // namespace ferrowyn
