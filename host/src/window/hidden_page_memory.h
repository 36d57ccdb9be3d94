// Gives back what the page holds without need while the window is hidden: a short while after the
// window hides, the page's garbage (script objects and the elements no longer shown) is collected
// in full, and the renderer returns the memory.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

class QWebEnginePage;
class QWidget;

namespace ferrowyn {

// How long the window stays hidden before the page's memory is released: a picker hidden and shown
// again at once costs nothing.
inline constexpr std::chrono::milliseconds hidden_release_delay{2000};

class HiddenPageMemory final : public QObject {
    Q_OBJECT

  public:
    // Watches `window`'s hide and show; both must outlive this object.
    HiddenPageMemory(QWidget& window, QWebEnginePage& page,
                     std::chrono::milliseconds delay = hidden_release_delay);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void release();

    QWidget& window_;
    QWebEnginePage& page_;
    QTimer timer_;
};

}  // namespace ferrowyn
