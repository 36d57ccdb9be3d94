// Who may hold one of the server's connections, and who gives way when all are taken.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace fw {

class Admission {
  public:
    // What a connection is doing, in the order in which connections give way to a newcomer.
    enum class Stage {
        Idle,       // connected or kept alive, and silent
        Unproven,   // sending a request line and headers, or a realtime socket not yet joined
        Receiving,  // sending a request body
        Busy,       // being answered; never evicted
        Trusted,    // a realtime socket with a joined channel; never evicted
    };

    // One connection's place; gives it back when destroyed. Thread-safe.
    class Ticket {
      public:
        Ticket(Admission& admission, std::uint64_t id) : admission_(admission), id_(id) {}
        ~Ticket();
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

        void setStage(Stage stage);
        // How to close this connection when it is evicted; called on whichever thread admits
        // the newcomer, so it should only post the close to the connection's own executor.
        // False when the place is already gone: the connection was evicted meanwhile.
        bool onEvict(std::function<void()> evict);

      private:
        Admission& admission_;
        const std::uint64_t id_;
    };

    explicit Admission(int capacity) : capacity_(capacity) {}

    // A place for a new connection from `client` (its address key), in the Busy stage. When all
    // places are taken it evicts the connection that has spent longest in the earliest stage
    // that gives way. When every place is Busy or Trusted, the client holding the most places
    // gives up its longest-trusted one, if it holds at least two more than the newcomer's
    // client: one host cannot keep everyone else out with joined sockets. Otherwise nullptr.
    std::unique_ptr<Ticket> admit(const std::string& client);

  private:
    struct Slot {
        Stage stage = Stage::Busy;
        std::uint64_t since = 0;  // order of entering the stage
        std::function<void()> evict;
        std::string client;
    };
    using Slots = std::unordered_map<std::uint64_t, Slot>;

    Slots::iterator victimFor(const std::string& client);

    const int capacity_;
    std::mutex mutex_;
    std::uint64_t next_ = 1;
    Slots slots_;
};

}  // namespace fw
