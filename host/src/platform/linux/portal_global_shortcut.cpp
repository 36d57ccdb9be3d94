// Talking to the desktop portal over QtDBus: a session, one bound shortcut, its activations; a
// bus or portal that is not there yet is tried again with a growing wait.
#include "platform/linux/portal_global_shortcut.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QList>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "hotkey/portal_names.h"

namespace ferrowyn {
namespace {

// One entry of BindShortcuts' a(sa{sv}): the shortcut's id and its description and trigger.
struct ShortcutEntry {
    QString id;
    QVariantMap options;
};

}  // namespace
}  // namespace ferrowyn

// The macro specialises a Qt template, so it has to stand at global scope; that is why both
// namespaces are closed above and reopened below.
Q_DECLARE_METATYPE(ferrowyn::ShortcutEntry)

namespace ferrowyn {
namespace {

// The structure brackets and the field order produce the (sa{sv}) of one entry; the reader below
// must take the fields in the same order.
QDBusArgument& operator<<(QDBusArgument& out, const ShortcutEntry& entry) {
    out.beginStructure();
    out << entry.id << entry.options;
    out.endStructure();
    return out;
}

// Reading a whole QList<ShortcutEntry>, as shortcuts_bound does, calls this once per element.
const QDBusArgument& operator>>(const QDBusArgument& in, ShortcutEntry& entry) {
    in.beginStructure();
    in >> entry.id >> entry.options;
    in.endStructure();
    return in;
}

// The length is passed along because a string_view need not end in a NUL.
QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// Letters, an underscore and digits only, since the token becomes the last element of a D-Bus
// object path.
QString new_token() {
    return QStringLiteral("ferrowyn_%1").arg(QRandomGenerator::system()->generate());
}

}  // namespace

PortalGlobalShortcut::~PortalGlobalShortcut() {
    // Must come before the disconnect: it unsubscribes through bus(), which looks the connection
    // up by connection_name_. Qt's shared session bus is left open for its other users.
    stop_awaiting();
    if (!connection_name_.isEmpty()) QDBusConnection::disconnectFromBus(connection_name_);
}

// Looked up afresh on each use, so once attempt() sets connection_name_, later calls and
// subscriptions go to the new connection.
QDBusConnection PortalGlobalShortcut::bus() const {
    return connection_name_.isEmpty() ? QDBusConnection::sessionBus()
                                      : QDBusConnection(connection_name_);
}

void PortalGlobalShortcut::bind_picker_shortcut(std::function<void()> on_activated,
                                                std::function<void(Status)> on_outcome) {
    on_activated_ = std::move(on_activated);
    on_outcome_ = std::move(on_outcome);
    // QtDBus can marshal a custom type only once it is registered, and the list needs its own
    // registration besides its element. Both must precede BindShortcuts.
    qDBusRegisterMetaType<ShortcutEntry>();
    qDBusRegisterMetaType<QList<ShortcutEntry>>();
    attempt();
}

void PortalGlobalShortcut::attempt() {
    // Qt keeps a session bus that failed for good: a later try opens a connection of its own.
    if (!bus().isConnected() && retried_) {
        if (!connection_name_.isEmpty()) QDBusConnection::disconnectFromBus(connection_name_);
        // The counter gives each reopened connection a new name, "ferrowyn-portal-1", then
        // "ferrowyn-portal-2", so none is confused with the one just dropped.
        connection_name_ = QStringLiteral("ferrowyn-portal-%1").arg(++connections_);
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection_name_);
    }
    if (!bus().isConnected()) {
        // Counts as transient, so the next try comes after a wait and may open a connection of its
        // own.
        fail(Error{"there is no session bus: " + bus().lastError().message().toStdString()}, true);
        return;
    }
    const QString token = new_token();
    // The two tokens serve different objects: handle_token names the request whose Response is
    // awaited, session_handle_token the session. Only the first is needed to predict the request
    // path.
    const QVariantMap options{{"handle_token", token}, {"session_handle_token", new_token()}};
    // The binding continues in session_created when the Response arrives; nothing here waits for
    // it.
    call_with_response("CreateSession", {options}, token, SLOT(session_created(uint, QVariantMap)));
}

// The token in `handle_token` must be the same one placed in the options within `arguments`, or
// the predicted path will not be the one the portal answers on.
void PortalGlobalShortcut::call_with_response(const QString& method, const QVariantList& arguments,
                                              const QString& handle_token, const char* slot) {
    // Subscribed before the call: the portal may answer before the call's reply arrives.
    const QString predicted =
        text(portal_request_path(bus().baseService().toStdString(), handle_token.toStdString()));
    await_response(predicted, slot);
    QDBusMessage call = QDBusMessage::createMethodCall(text(portal_service), text(portal_path),
                                                       text(portal_shortcuts_interface), method);
    call.setArguments(arguments);
    // Parented to this object, so a reply that comes after destruction finds no watcher and the
    // lambda does not run.
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method, slot, predicted](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (reply.isError()) {
                    // A refused call will send no Response, so the subscription is removed before
                    // fail() may schedule a new attempt.
                    stop_awaiting();
                    fail(Error{"the desktop portal offers no global shortcuts (" +
                               method.toStdString() + ": " + reply.error().message().toStdString() +
                               ")"},
                         portal_error_is_transient(reply.error().name().toStdString()));
                    return;
                }
                // An older portal names a request path of its own; unless the Response has come
                // already (and the next call awaits its own).
                const bool still_awaited = awaited_slot_ == slot && awaited_request_ == predicted;
                if (still_awaited && reply.value().path() != predicted) {
                    await_response(reply.value().path(), slot);
                }
            });
}

// Only one Response is awaited at a time: a new subscription replaces the previous one. The path
// and slot are remembered because disconnecting needs the same values as connecting.
void PortalGlobalShortcut::await_response(const QString& request_path, const char* slot) {
    stop_awaiting();
    awaited_request_ = request_path;
    awaited_slot_ = slot;
    bus().connect(text(portal_service), request_path, text(portal_request_interface), "Response",
                  this, slot);
}

void PortalGlobalShortcut::stop_awaiting() {
    // A null slot means nothing is subscribed, which lets callers stop without checking first.
    if (awaited_slot_ == nullptr) return;
    bus().disconnect(text(portal_service), awaited_request_, text(portal_request_interface),
                     "Response", this, awaited_slot_);
    awaited_slot_ = nullptr;
    awaited_request_.clear();
}

void PortalGlobalShortcut::session_created(uint response, const QVariantMap& results) {
    // The request has answered, so its subscription ends before the next call sets up its own.
    stop_awaiting();
    if (response != 0) {
        // An answer from the portal, unlike a failed call, is final: no retry follows.
        fail(Error{portal_response_problem(response)}, false);
        return;
    }
    const QVariant handle = results.value("session_handle");
    // The portal documents a string; some send an object path.
    session_ = handle.canConvert<QDBusObjectPath>() && handle.userType() != QMetaType::QString
                   ? handle.value<QDBusObjectPath>().path()
                   : handle.toString();
    if (session_.isEmpty()) {
        fail(Error{"the desktop portal opened no shortcut session"}, false);
        return;
    }
    const ShortcutEntry entry{text(picker_shortcut_id),
                              {{"description", text(picker_shortcut_description)},
                               {"preferred_trigger", text(picker_shortcut_trigger)}}};
    const QString token = new_token();
    call_with_response("BindShortcuts",
                       {QVariant::fromValue(QDBusObjectPath(session_)),
                        QVariant::fromValue(QList<ShortcutEntry>{entry}), QString(),
                        QVariantMap{{"handle_token", token}}},
                       token, SLOT(shortcuts_bound(uint, QVariantMap)));
}

void PortalGlobalShortcut::shortcuts_bound(uint response, const QVariantMap& results) {
    stop_awaiting();
    if (response != 0) {
        fail(Error{portal_response_problem(response)}, false);
        return;
    }
    QList<ShortcutEntry> bound;
    results.value("shortcuts").value<QDBusArgument>() >> bound;
    // A zero response alone is not enough: the portal returns the list of shortcuts it bound, and
    // ours has to be in it.
    const bool ours = std::any_of(bound.begin(), bound.end(), [](const ShortcutEntry& entry) {
        return entry.id == text(picker_shortcut_id);
    });
    if (!ours) {
        fail(Error{"the desktop portal did not bind the picker shortcut"}, false);
        return;
    }
    // Subscribed only once the binding is confirmed, so on_activated_ cannot run before then.
    bus().connect(text(portal_service), text(portal_path), text(portal_shortcuts_interface),
                  "Activated", this,
                  SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    finish({});
}

void PortalGlobalShortcut::activated(const QDBusObjectPath& session, const QString& id, qulonglong,
                                     const QVariantMap&) {
    // The signal comes from the portal's one shared object, so the session and id decide whether
    // it is ours.
    if (session.path() != session_ || id != text(picker_shortcut_id)) return;
    if (on_activated_) on_activated_();
}

void PortalGlobalShortcut::fail(Error problem, bool transient) {
    // The first failure is told at once; a later success is told too, later failures are not.
    if (on_outcome_ && !failure_told_) {
        failure_told_ = true;
        on_outcome_(std::move(problem));
    }
    // Running out of retries and a lasting failure both give nullopt and end the binding here.
    const auto wait = transient ? backoff_.next() : std::nullopt;
    if (!wait) {
        // Dropping the callback makes any later finish() do nothing.
        on_outcome_ = nullptr;
        return;
    }
    retried_ = true;
    // With this object as the timer's context, a pending retry is cancelled when the object is
    // destroyed.
    QTimer::singleShot(*wait, this, [this] { attempt(); });
}

void PortalGlobalShortcut::finish(Status outcome) {
    if (!on_outcome_) return;
    // Emptied before the call, so the callback cannot be reported to a second time, even if it
    // leads back here.
    const auto report = std::exchange(on_outcome_, nullptr);
    report(std::move(outcome));
}

}  // namespace ferrowyn
