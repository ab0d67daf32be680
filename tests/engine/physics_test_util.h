/*
 * Builds small scenes in a World the test owns, runs them one fixed frame at a time and records
 * physics callbacks as text. A test creates objects with the builders, adjusts components through
 * the returned pointers and then calls Steps. A ContactLog added to an object gathers one line per
 * callback, which Count and Join make easy to compare.
 */
#pragma once
// Small scene builders for the physics tests.
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"

namespace physics_test {

using namespace engine;

constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

// Frames match physics steps only while time runs at normal speed: with timeScale 0 the frames
// still run but no step is taken.
inline void Steps(World& w, int n) {
  for (int i = 0; i < n; ++i) w.Frame(kStep);
}

// Size holds full edge lengths: a floor at y = -0.5 with height 1 has its top at 0. The box stays
// static until the caller adds a Rigidbody.
inline GameObject* MakeBox(World& w, const std::string& name, const Vector3& pos, const Vector3& size, int layer = 0,
                           bool trigger = false) {
  GameObject* o = w.CreateObject(name);
  o->SetLayer(layer);
  o->transform().SetPosition(pos);
  auto* c = o->AddComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  return o;
}

inline GameObject* MakeBall(World& w, const std::string& name, const Vector3& pos, float radius, float mass = 1) {
  GameObject* o = w.CreateObject(name);
  o->transform().SetPosition(pos);
  o->AddComponent<SphereCollider>()->radius = radius;
  o->AddComponent<Rigidbody>()->mass = mass;
  return o;
}

// A capsule body like the player's: radius 0.5, height 2, no turning.
inline GameObject* MakeWalker(World& w, const std::string& name, const Vector3& pos, int layer = 11) {
  GameObject* o = w.CreateObject(name);
  o->SetLayer(layer);
  o->transform().SetPosition(pos);
  // Radius and height are the collider's own defaults, so changing those changes this walker too.
  o->AddComponent<CapsuleCollider>();
  auto* rb = o->AddComponent<Rigidbody>();
  rb->freezeRotation = true;
  rb->sleepThreshold = 0;
  return o;
}

// Records contact and trigger callbacks as text, in order.
struct ContactLog : Component {
  static constexpr const char* kTypeName = "PhysicsTestContactLog";
  std::vector<std::string> events;
  std::vector<Collision> lastCollisions;
  std::vector<ContactPoint> lastPoints;

  void Record(const char* what, const std::string& other) { events.push_back(std::string(what) + " " + other); }
  void OnCollisionEnter(const Collision& c) override {
    Record("enter", c.gameObject->name);
    // Copies the points out of the callback's argument; an exit leaves the last copy in place.
    lastPoints.assign(c.contacts.begin(), c.contacts.end());
  }
  void OnCollisionStay(const Collision& c) override {
    Record("stay", c.gameObject->name);
    lastPoints.assign(c.contacts.begin(), c.contacts.end());
  }
  void OnCollisionExit(const Collision& c) override { Record("exit", c.gameObject->name); }
  void OnTriggerEnter(Collider& c) override { Record("tenter", c.gameObject().name); }
  void OnTriggerStay(Collider& c) override { Record("tstay", c.gameObject().name); }
  void OnTriggerExit(Collider& c) override { Record("texit", c.gameObject().name); }

  // Compares whole lines, so "enter Floor" can match but "enter" alone cannot.
  int Count(const std::string& e) const {
    int n = 0;
    for (const auto& s : events) n += s == e;
    return n;
  }
};

// The lines "enter A" and "exit A" give "enter A, exit A"; an empty list gives an empty string.
inline std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& e : v) s += (s.empty() ? "" : ", ") + e;
  return s;
}

}  // namespace physics_test
