// Eviction scans every place, but only when the server is full; 256 places by default.
#include "net/admission.h"

#include <algorithm>

namespace fw {

Admission::Ticket::~Ticket() {
    const std::lock_guard lock(admission_.mutex_);
    admission_.slots_.erase(id_);
}

void Admission::Ticket::setStage(Stage stage) {
    const std::lock_guard lock(admission_.mutex_);
    const auto found = admission_.slots_.find(id_);
    if (found == admission_.slots_.end() || found->second.stage == stage) return;
    found->second.stage = stage;
    found->second.since = admission_.next_++;
}

bool Admission::Ticket::onEvict(std::function<void()> evict) {
    const std::lock_guard lock(admission_.mutex_);
    const auto found = admission_.slots_.find(id_);
    if (found == admission_.slots_.end()) return false;
    found->second.evict = std::move(evict);
    return true;
}

Admission::Slots::iterator Admission::victimFor(const std::string& client) {
    const auto earlier = [](const Slot& a, const Slot& b) {
        return a.stage < b.stage || (a.stage == b.stage && a.since < b.since);
    };
    auto victim = slots_.end();
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
        const Slot& slot = it->second;
        if (slot.stage >= Stage::Busy || !slot.evict) continue;
        if (victim == slots_.end() || earlier(slot, victim->second)) victim = it;
    }
    if (victim != slots_.end()) return victim;

    std::unordered_map<std::string, int> held;
    for (const auto& [id, slot] : slots_) ++held[slot.client];
    const auto most = std::max_element(
        held.begin(), held.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most == held.end() || most->second < held[client] + 2) return slots_.end();
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
        const Slot& slot = it->second;
        if (slot.client != most->first || slot.stage != Stage::Trusted || !slot.evict) continue;
        if (victim == slots_.end() || slot.since < victim->second.since) victim = it;
    }
    return victim;
}

std::unique_ptr<Admission::Ticket> Admission::admit(const std::string& client) {
    std::function<void()> evict;
    std::uint64_t id = 0;
    {
        const std::lock_guard lock(mutex_);
        if (static_cast<int>(slots_.size()) >= capacity_) {
            const auto victim = victimFor(client);
            if (victim == slots_.end()) return nullptr;
            evict = std::move(victim->second.evict);
            slots_.erase(victim);
        }
        id = next_++;
        slots_.emplace(id, Slot{Stage::Busy, id, {}, client});
    }
    if (evict) evict();
    return std::make_unique<Ticket>(*this, id);
}

}  // namespace fw
