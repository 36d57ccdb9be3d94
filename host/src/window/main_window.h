// The one window "main": a frameless, always-on-top web view whose close request only hides it.
#pragma once

#include <QWebEngineView>
#include <functional>

namespace ferrowyn {

inline constexpr int main_window_width = 580;
inline constexpr int main_window_height = 540;
inline constexpr int main_window_min_width = 440;
inline constexpr int main_window_min_height = 420;

class MainWindow final : public QWebEngineView {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Lets close events through; set while the application is really quitting.
    void allow_close() { closing_allowed_ = true; }

    // Centres the window on its screen at its creation size.
    void place_centred();

    // Called each time the window stops being the active one (another window took the focus,
    // or the window was hidden).
    void on_deactivated(std::function<void()> handler) { on_deactivated_ = std::move(handler); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    bool closing_allowed_ = false;
    std::function<void()> on_deactivated_;
};

}  // namespace ferrowyn
