// Eviction scans every place, but only when the server is full; 256 places by default.
#include "net/admission.h"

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

std::unique_ptr<Admission::Ticket> Admission::admit() {
    std::function<void()> evict;
    std::uint64_t id = 0;
    {
        const std::lock_guard lock(mutex_);
        if (static_cast<int>(slots_.size()) >= capacity_) {
            auto victim = slots_.end();
            for (auto it = slots_.begin(); it != slots_.end(); ++it) {
                const Slot& slot = it->second;
                if (slot.stage >= Stage::Busy || !slot.evict) continue;
                if (victim == slots_.end() || slot.stage < victim->second.stage ||
                    (slot.stage == victim->second.stage && slot.since < victim->second.since)) {
                    victim = it;
                }
            }
            if (victim == slots_.end()) return nullptr;
            evict = std::move(victim->second.evict);
            slots_.erase(victim);
        }
        id = next_++;
        slots_.emplace(id, Slot{Stage::Busy, id, {}});
    }
    if (evict) evict();
    return std::make_unique<Ticket>(*this, id);
}

}  // namespace fw
