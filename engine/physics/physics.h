#pragma once
// Scene queries and global settings against the current world's physics.
//
// Layer masks are 32-bit: bit n stands for layer n (kAllLayers: every
// layer). Triggers are hit unless the query says QueryTriggerInteraction::
// Ignore or queriesHitTriggers() was switched off. Directions need not be
// normalised. A hit gives point, normal, distance, collider, body and
// transform; the all-hits query gives one hit per collider, in no
// particular order, in a buffer the caller keeps (so steady use allocates
// nothing).
//
// Queries see the colliders as of the last sync: every physics step, the
// start of a frame without a step, SyncTransforms(), and the first query after a
// collider or body was enabled, created or disabled (so fields set right
// after AddComponent count). Call SyncTransforms() after moving objects or
// changing collider fields when a query in the same frame must see that.
#include <vector>

#include "engine/physics/physics_types.h"

namespace engine {

class Physics {
 public:
  static Vector3 gravity();
  static void SetGravity(const Vector3& g);  // applies from the next step
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                      int layerMask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Every collider the ray meets (each once, at its nearest hit).
  static int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                        float maxDistance = kInfinity, int layerMask = kAllLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Is anything between the two points?
  static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = kAllLayers,
                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask = kAllLayers,
                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // A sphere moved along a direction; the hit distance is how far it moved.
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = kAllLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // A capsule (end-sphere centres point1 and point2) moved along a direction.
  static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kAllLayers,
                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          float maxDistance = kInfinity, int layerMask = kAllLayers,
                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Does a capsule (end-sphere centres start and end) overlap anything?
  static bool CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask = kAllLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(const Vector3& position, float radius, int layerMask = kAllLayers,
                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Every collider overlapping the sphere, into `results` (cleared first).
  static int OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& results,
                           int layerMask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  // Contacts and triggers between the two layers never happen (queries are
  // not affected). Kept across scene loads.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // The two colliders never touch; kept while either is deactivated.
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);

  static void SyncTransforms();
};

}  // namespace engine
