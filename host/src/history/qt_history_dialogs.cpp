// QFileDialog's static functions: the platform's own dialogs where it has them.
#include "history/qt_history_dialogs.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QStandardPaths>
#include <iostream>
#include <thread>

namespace ferrowyn {
namespace {

const QString kFilter = QStringLiteral("History files (*.json);;All files (*)");

std::optional<std::filesystem::path> chosen(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    return std::filesystem::path(name.toStdString());
}

}  // namespace

HistoryFileChooser qt_history_file_chooser(std::function<QWidget*()> parent,
                                           const EnvironmentLookup& environment) {
    if (const auto preset = environment(kHistoryFileForTests); preset && !preset->empty()) {
        std::cerr << "Ferrowyn Desktop: " << kHistoryFileForTests
                  << " answers the history file dialogs\n";
        return [path = std::filesystem::path(*preset)](HistoryFileChoice,
                                                       const std::filesystem::path&) {
            return std::optional<std::filesystem::path>(path);
        };
    }
    return [parent = std::move(parent)](HistoryFileChoice choice,
                                        const std::filesystem::path& suggested) {
        const QString start = QString::fromStdString(suggested.string());
        if (choice == HistoryFileChoice::Export) {
            return chosen(QFileDialog::getSaveFileName(parent(), QStringLiteral("Export history"),
                                                       start, kFilter));
        }
        return chosen(QFileDialog::getOpenFileName(parent(), QStringLiteral("Import history"),
                                                   start, kFilter));
    };
}

void run_beside_event_loop(const std::function<void(const std::atomic<bool>& stopped)>& work) {
    std::atomic<bool> stopped{false};
    std::atomic<bool> done{false};
    QEventLoop loop;
    std::thread worker([&] {
        work(stopped);
        done = true;
        // Queued to the loop's thread; the loop is still there, since it is left only below.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Ends when the work is done, or early when the application quits (exit() ends every loop).
    if (!done) loop.exec();
    stopped = true;
    worker.join();
}

std::filesystem::path documents_folder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return folder.toStdString();
}

}  // namespace ferrowyn
