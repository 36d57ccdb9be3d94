// The picker shortcut through the desktop portal's GlobalShortcuts interface on the session bus.
#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "hotkey/retry_backoff.h"
#include "platform/desktop_shortcut.h"

namespace ferrowyn {

class PortalGlobalShortcut final : public QObject, public DesktopShortcut {
    Q_OBJECT

  public:
    PortalGlobalShortcut() = default;
    ~PortalGlobalShortcut() override;
    PortalGlobalShortcut(const PortalGlobalShortcut&) = delete;
    PortalGlobalShortcut& operator=(const PortalGlobalShortcut&) = delete;

    // CreateSession, then BindShortcuts with the one shortcut "toggle-picker"; each answers
    // through a Request's Response signal. Without a session bus, or when the call fails in a
    // way that may pass (no portal on the bus yet, no answer), both are tried again with a
    // back-off.
    void bind_picker_shortcut(std::function<void()> on_activated,
                              std::function<void(Status)> on_outcome) override;

  private:
    QDBusConnection bus() const;
    void attempt();
    // Tells the first failure; tries again later when `transient` and retries are left.
    void fail(Error problem, bool transient);
    // Calls `method` with `arguments`, its Response going to `slot`; a call the portal refuses
    // ends the binding with the portal's error.
    void call_with_response(const QString& method, const QVariantList& arguments,
                            const QString& handle_token, const char* slot);
    void await_response(const QString& request_path, const char* slot);
    void stop_awaiting();
    void finish(Status outcome);

    RetryBackoff backoff_;
    bool retried_ = false;
    bool failure_told_ = false;
    // The bus connection of a retry (empty: Qt's session bus), and how many were opened.
    QString connection_name_;
    int connections_ = 0;
    QString session_;
    QString awaited_request_;
    const char* awaited_slot_ = nullptr;
    std::function<void()> on_activated_;
    std::function<void(Status)> on_outcome_;

    // The Response and Activated signals arrive here by name, so moc must list these.
    // NOLINTNEXTLINE(readability-redundant-access-specifiers)
  private Q_SLOTS:
    void session_created(uint response, const QVariantMap& results);
    void shortcuts_bound(uint response, const QVariantMap& results);
    void activated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                   const QVariantMap& options);
};

}  // namespace ferrowyn
