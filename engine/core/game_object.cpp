/*
 * Switches objects on and off, adds their components and delivers messages by name, leaning on the
 * world for wake-up, sleep and sequence numbers. Both ways of adding a component end in Attach.
 * The message methods all end in Deliver and differ in which objects they visit and whether
 * inactive ones are passed over.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace engine {

// A Transform is a member of its GameObject, so one handle slot serves both and a transform Ref
// turns absent together with the object.
Transform* RefTarget<Transform>::From(Object* o) { return &static_cast<GameObject*>(o)->transform(); }
Object* RefTarget<Transform>::To(Transform* p) { return &p->gameObject(); }

GameObject::GameObject(World* world, std::string n) : name(std::move(n)), world_(world), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0) layer = 0;
  if (layer > 31) layer = 31;
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || dead_) return;
  activeSelf_ = active;
  const Transform* p = transform_.parent_;
  // A staged object counts as under an inactive parent, so switching it on only records
  // activeSelf_; a root has no parent to hold it back and counts as under an active one.
  const bool parentActive = staged_ ? false : (p ? p->owner_->activeInHierarchy_ : true);
  if (active && parentActive) world_->OnActivated(*this);
  else if (!active && activeInHierarchy_) world_->OnDeactivated(*this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  std::unique_ptr<Component> c(type.create());
  return Attach(std::move(c), type);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo& type) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->type_ = &type;
  raw->seq_ = world_->NextSeq();
  components_.push_back(std::move(c));
  // Owner, type and sequence number must be set by now, since the world receives the component
  // here.
  world_->OnComponentAdded(*raw);
  return raw;
}

namespace {
int Deliver(GameObject& obj, std::string_view message, const MessageArg& arg) {
  int n = 0;
  // Index loop: a handler may add components.
  for (size_t i = 0; i < obj.components().size(); ++i) {
    Component* c = obj.components()[i].get();
    const MessageHandler* h = c->type().FindMessage(message);
    if (!h) continue;
    obj.world().Guard(c, h->name.c_str(), [&] {
      // Only a call that returns true is counted.
      if (h->call(c, h->fn.get(), arg)) ++n;
    });
  }
  return n;
}
}  // namespace

int GameObject::SendMessage(std::string_view message, const MessageArg& arg) {
  return activeInHierarchy_ ? Deliver(*this, message, arg) : 0;
}

int GameObject::SendMessageUpwards(std::string_view message, const MessageArg& arg) {
  int n = 0;
  Ref<GameObject> self(this);
  // An inactive object is skipped but does not end the walk, so a message sent from a hidden child
  // still reaches its active ancestors.
  for (Transform* t = &transform_; t && self; t = t->parent_)
    if (t->owner_->activeInHierarchy_) n += Deliver(*t->owner_, message, arg);
  return n;
}

int GameObject::BroadcastMessage(std::string_view message, const MessageArg& arg) {
  if (!activeInHierarchy_) return 0;
  int n = Deliver(*this, message, arg);
  for (size_t i = 0; i < transform_.children_.size(); ++i)
    n += transform_.children_[i]->owner_->BroadcastMessage(message, arg);
  return n;
}

int GameObject::Call(std::string_view operation, const MessageArg& arg) { return Deliver(*this, operation, arg); }

std::string GameObject::Path() const {
  std::string p = name;
  // Built from the leaf up: "Resume", then "Pause/Resume", then "Canvas/Pause/Resume".
  for (const Transform* t = transform_.parent_; t; t = t->parent_) p = t->owner_->name + "/" + p;
  return p;
}

}  // namespace engine
