#include "framework/damage.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

DamageReceiver* FindDamageReceiver(const engine::GameObject& object, DamageRole role) {
  for (const auto& c : object.components()) {
    if (c->destroyPending()) continue;
    if (auto* r = dynamic_cast<DamageReceiver*>(c.get()); r && r->damageRole() == role) return r;
  }
  return nullptr;
}

namespace {

const LayerRule* RuleFor(const DeliveryRules& rules, int layer) {
  const LayerRule* other = nullptr;
  for (const LayerRule& r : rules.layers) {
    if (r.layer == layer) return &r;
    if (r.layer == kAnyOtherLayer) other = &r;
  }
  return other;
}

// The first receiver of the step's roles on `o`.
DamageReceiver* FirstOf(const RoleStep& step, const engine::GameObject& o) {
  for (std::uint8_t i = 0; i < step.count; ++i)
    if (DamageReceiver* r = FindDamageReceiver(o, step.roles[i])) return r;
  return nullptr;
}

struct Sender {
  const DamageHit& hit;
  const DeliveryRules& rules;
  std::vector<DamageReceiver*>* once;
  Delivered out;

  void Give(DamageReceiver& r) {
    if (rules.onlyWilling && !r.acceptsDamage()) return;
    if (once) {
      if (std::find(once->begin(), once->end(), &r) != once->end()) return;
      once->push_back(&r);
    }
    r.ReceiveDamage(hit);
    ++out.taken;
  }

  void Run(const RoleStep& step, const engine::GameObject& target) {
    switch (step.pick) {
      case RoleStep::Pick::Each:
        for (std::uint8_t i = 0; i < step.count; ++i)
          if (DamageReceiver* r = FindDamageReceiver(target, step.roles[i])) Give(*r);
        break;
      case RoleStep::Pick::First:
        if (DamageReceiver* r = FirstOf(step, target)) Give(*r);
        break;
      case RoleStep::Pick::RootAbove:
        for (const engine::Transform* t = &target.transform(); t; t = t->parent())
          if (DamageReceiver* r = FirstOf(step, t->gameObject())) {
            Give(*r);
            break;
          }
        break;
    }
  }
};

}  // namespace

Delivered DeliverHit(const DamageHit& hit, const engine::GameObject& target, const DeliveryRules& rules,
                     std::vector<DamageReceiver*>* once) {
  Sender send{hit, rules, once, {}};
  const LayerRule* rule = RuleFor(rules, target.layer());
  if (!rule) return send.out;
  for (std::uint8_t i = 0; i < rule->stepCount; ++i) send.Run(rule->steps[i], target);
  send.out.marked = send.out.taken > 0 || rule->marksAlways;
  return send.out;
}

}  // namespace game
