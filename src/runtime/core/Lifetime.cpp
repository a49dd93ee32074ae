/*
 * Tracks a life by the one strong pointer its Lifetime holds: references keep weak ones, so
 * dropping the state expires them all at once. Registries that asked through whenEnded are then
 * told to sweep.
 */
#include "runtime/core/Lifetime.h"

#include "runtime/core/Guard.h"

namespace rt {

struct Lifetime::State {
  struct Keeper {
    LifetimeRef keeper;
    std::function<void()> sweep;
  };
  std::vector<Keeper> keepers;
};

Lifetime::Lifetime() : state_(std::make_shared<State>()) {}

Lifetime::~Lifetime() { finish(std::move(state_)); }

void Lifetime::end() {
  auto ended = std::move(state_);
  // The new life is in place before the sweeps run, so anything they start under this owner
  // belongs to it.
  state_ = std::make_shared<State>();
  finish(std::move(ended));
}

void Lifetime::finish(std::shared_ptr<State> ended) {
  // Expired before the sweeps run, so each keeper sees every entry of this life as gone.
  auto keepers = std::move(ended->keepers);
  ended.reset();
  // Each sweep is guarded, so one that throws does not stop the rest.
  for (auto& k : keepers)
    if (!k.keeper.expired()) guarded("sweeping an ended lifetime", k.sweep);
}

LifetimeRef Lifetime::ref() const { return LifetimeRef(*this); }

LifetimeRef::LifetimeRef(const Lifetime& life) : state_(life.state_), owned_(true) {}

void LifetimeRef::whenEnded(const LifetimeRef& keeper, std::function<void()> sweep) const {
  auto state = state_.lock();
  if (!state) return;
  for (auto& k : state->keepers)
    if (k.keeper.sameOwner(keeper)) return;
  // Drops registries that are gone, so a long life does not collect dead entries.
  std::erase_if(state->keepers, [](const Lifetime::State::Keeper& k) { return k.keeper.expired(); });
  state->keepers.push_back({keeper, std::move(sweep)});
}

}  // namespace rt
