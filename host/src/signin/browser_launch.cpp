// The opener runs in a session of its own, as a desktop starts programs, so that it and the
// browser it may start outlive this process; a detached thread waits for its exit status.
#include "signin/browser_launch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

namespace ferrowyn {

struct BrowserLauncher::Shared {
    std::mutex mutex;
    bool alive = true;
};

namespace {

// posix_spawn attributes that give the child a fresh session and plain signal handling; the web
// engine ignores SIGPIPE, and an ignored signal would stay ignored in the child.
class SpawnAttributes {
  public:
    SpawnAttributes() {
        ::posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        sigset_t reset;
        sigemptyset(&reset);
        sigaddset(&reset, SIGPIPE);
        ::posix_spawnattr_setsigmask(&attributes_, &none);
        ::posix_spawnattr_setsigdefault(&attributes_, &reset);
        ::posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_;
};

// Only standard input, output and error reach the child: every other descriptor of this process
// (the web engine's sockets among them, not all close-on-exec) would otherwise live on in the
// browser the opener starts.
class SpawnFileActions {
  public:
    SpawnFileActions() {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    }
    ~SpawnFileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;
    const posix_spawn_file_actions_t* get() const { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

std::optional<std::string> opener_failure(int wait_status) {
    if (WIFEXITED(wait_status)) {
        switch (WEXITSTATUS(wait_status)) {
            case 0:
                return std::nullopt;
            case 3:
                return "no web browser was found";
            case 4:
                return "the web browser did not start";
            default:
                return "the browser opener failed (exit status " +
                       std::to_string(WEXITSTATUS(wait_status)) + ")";
        }
    }
    if (WIFSIGNALED(wait_status)) {
        return "the browser opener was stopped (signal " + std::to_string(WTERMSIG(wait_status)) +
               ")";
    }
    return "the browser opener ended unexpectedly";
}

BrowserLauncher::BrowserLauncher(BrowserLaunchParts parts)
    : parts_(std::move(parts)), shared_(std::make_shared<Shared>()) {}

BrowserLauncher::~BrowserLauncher() {
    const std::lock_guard lock(shared_->mutex);
    shared_->alive = false;
}

Status BrowserLauncher::open(const std::string& url) const {
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        return Error{"only web addresses are opened"};
    }
    if (parts_.opener.empty()) return Error{"no browser opener is set"};
    std::vector<std::string> words = parts_.opener;
    words.push_back(url);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const SpawnAttributes attributes;
    const SpawnFileActions actions;
    pid_t child = 0;
    const int failed =
        ::posix_spawnp(&child, argv[0], actions.get(), attributes.get(), argv.data(), environ);
    if (failed == ENOENT) {
        if (parts_.fallback && parts_.fallback(url)) return {};
        return Error{"no program to open web pages was found"};
    }
    if (failed != 0) {
        return Error{std::string("the browser opener could not be started: ") +
                     std::strerror(failed)};
    }
    std::thread([child, url, shared = shared_, report = parts_.failed] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
            if (errno != EINTR) return;
        }
        const auto reason = opener_failure(status);
        const std::lock_guard lock(shared->mutex);
        if (reason && shared->alive && report) report(url, *reason);
    }).detach();
    return {};
}

}  // namespace ferrowyn
