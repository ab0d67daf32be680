// The waypoint path mover: when it arrives where, pausing and resuming, the
// calls made at each waypoint, and the operations the cut scenes use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/kits/camera_follow.h"
#include "engine/kits/waypoint_mover.h"
#include "engine/kits/waypoint_path.h"

using namespace engine;

namespace {

// Receives the waypoint calls: "Arrived" with the waypoint's number.
struct ArrivalLog : Component {
  static constexpr const char* kTypeName = "MoverTestArrivalLog";
  static void Reflect(TypeBuilder<ArrivalLog>& t) {
    t.message("Arrived", &ArrivalLog::Arrived).message("StopThere", &ArrivalLog::StopThere).message("Vanish", &ArrivalLog::Vanish);
  }
  struct Arrival {
    int waypoint;
    double time;
  };
  std::vector<Arrival> arrivals;
  Ref<WaypointMover> mover;
  void Arrived(int n) { arrivals.push_back({n, world().time().time}); }
  void StopThere() {
    if (WaypointMover* m = mover.get()) m->Stop();
  }
  void Vanish() {
    if (WaypointMover* m = mover.get()) world().DestroyImmediate(&m->gameObject());
  }
  int Count(int n) const {
    int c = 0;
    for (const auto& a : arrivals) c += a.waypoint == n;
    return c;
  }
};

struct Rig {
  World w;
  ArrivalLog* log;
  WaypointPath* path;
  WaypointMover* mover;

  // A path through `points`; waypoint i calls Arrived(i) on the log.
  explicit Rig(const std::vector<Vector3>& points, const std::string& call = "Arrived") {
    GameObject* logger = w.CreateObject("Log");
    log = logger->AddComponent<ArrivalLog>();
    path = MakePath("Path", points, call);
    GameObject* walker = w.CreateObject("Walker");
    mover = walker->AddComponent<WaypointMover>();
    mover->path = path;
    log->mover = mover;
  }
  WaypointPath* MakePath(const std::string& name, const std::vector<Vector3>& points, const std::string& call) {
    GameObject* p = w.CreateObject(name);
    auto* wp = p->AddComponent<WaypointPath>();
    for (size_t i = 0; i < points.size(); ++i) {
      GameObject* point = w.CreateObject(name + " " + std::to_string(i), &p->transform());
      point->transform().SetPosition(points[i]);
      Waypoint waypoint;
      waypoint.point = &point->transform();
      waypoint.onArrive.calls.push_back({&log->gameObject(), call, MessageArg(static_cast<int>(i))});
      wp->waypoints.push_back(waypoint);
    }
    return wp;
  }
  void Run(float seconds, float fps) {
    const int frames = static_cast<int>(seconds * fps + 0.5f);
    for (int i = 0; i < frames; ++i) w.Frame(1 / fps);
  }
  Vector3 at() const { return mover->transform().position(); }
};

// Legs of 3, 4 and 3 metres from the origin.
const std::vector<Vector3> kSquare = {{3, 0, 0}, {3, 0, 4}, {0, 0, 4}};

TEST(WaypointMover, ArrivesWhenDistanceOverSpeedHasPassed) {
  struct Case {
    float speed, fps;
  };
  for (const Case c : {Case{2, 50}, Case{2, 30}, Case{5, 60}, Case{0.5f, 60}}) {
    Rig r(kSquare);
    r.mover->speed = c.speed;
    r.mover->StartMoving();
    r.Run(20 / c.speed + 1, c.fps);
    const float expected[] = {3 / c.speed, 7 / c.speed, 10 / c.speed};
    ASSERT_EQ(r.log->arrivals.size(), 3u) << c.speed << " at " << c.fps;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(r.log->arrivals[i].waypoint, i);
      // On the first frame that reaches the arrival time.
      EXPECT_GE(r.log->arrivals[i].time, expected[i] - 1e-3) << c.speed << " at " << c.fps << " #" << i;
      EXPECT_LT(r.log->arrivals[i].time, expected[i] + 1 / c.fps + 1e-3) << c.speed << " at " << c.fps << " #" << i;
    }
    EXPECT_FALSE(r.mover->moving()) << "the move ends at the last waypoint";
    EXPECT_NEAR(glm::length(r.at() - Vector3(0, 0, 4)), 0, 1e-5f);
  }
}

TEST(WaypointMover, MovesAtItsSpeedFacingAlongThePath) {
  Rig r(kSquare);
  r.mover->speed = 2;
  r.mover->StartMoving();
  r.Run(1, 50);
  EXPECT_NEAR(r.at().x, 2, 1e-3f);
  EXPECT_NEAR(glm::length(r.mover->transform().forward() - Vector3(1, 0, 0)), 0, 1e-4f);
  r.Run(2, 50);  // 6 m: 3 along x, then 3 along z
  EXPECT_NEAR(glm::length(r.at() - Vector3(3, 0, 3)), 0, 1e-3f);
  EXPECT_NEAR(glm::length(r.mover->transform().forward() - Vector3(0, 0, 1)), 0, 1e-4f);

  // Facing turned off: the rotation stays as it is.
  Rig still(kSquare);
  still.mover->faceAlongPath = false;
  still.mover->StartMoving();
  still.Run(1, 50);
  EXPECT_NEAR(glm::length(still.mover->transform().forward() - Vector3(0, 0, 1)), 0, 1e-6f);
}

TEST(WaypointMover, PauseHoldsUntilResumedOrForItsDuration) {
  // Paused 1 s after the start, 1 m short of the first waypoint (3 m at
  // 2 m/s, due at 1.5 s unpaused): for 0.8 s, or with 0 until resumed 2.8 s
  // later. The arrival comes that much later.
  struct Case {
    const char* name;
    float duration;  // 0: until Resume
    float resumeAfter;
    double arrival;
  };
  for (const Case c : {Case{"timed", 0.8f, 0, 2.3}, Case{"until resumed", 0, 2.8f, 4.3}}) {
    Rig r(kSquare);
    r.mover->speed = 2;
    r.mover->StartMoving();
    r.Run(1, 50);
    r.mover->Pause(c.duration);
    EXPECT_TRUE(r.mover->paused()) << c.name;
    const Vector3 held = r.at();
    r.Run(0.78f, 50);
    EXPECT_EQ(r.at(), held) << c.name;
    if (c.resumeAfter > 0) {
      r.Run(c.resumeAfter - 0.78f, 50);
      EXPECT_EQ(r.at(), held) << c.name << ": a pause of 0 waits for Resume";
      r.mover->Resume();
    }
    r.Run(1, 50);
    ASSERT_FALSE(r.log->arrivals.empty()) << c.name;
    EXPECT_NEAR(r.log->arrivals[0].time, c.arrival, 0.021) << c.name;
  }
}

TEST(WaypointMover, CallsEachWaypointOncePerArrival) {
  // Two laps of a looping path: every waypoint is called twice, in order;
  // standing at the end calls nothing more.
  Rig r(kSquare);
  r.path->loop = true;
  r.mover->speed = 10;
  r.mover->StartMoving();
  r.Run(2.26f, 50);  // 10 m to the end, 5 m back to the first waypoint, 7 m to the end again
  r.mover->Stop();
  r.Run(1, 50);
  std::vector<int> order;
  for (const auto& a : r.log->arrivals) order.push_back(a.waypoint);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2}));

  // A path that ends: the last waypoint is called once however long the
  // mover stands there, even when a frame covers several waypoints.
  Rig once(kSquare);
  once.mover->speed = 200;
  once.mover->StartMoving();
  once.Run(3, 30);
  EXPECT_EQ(once.log->Count(0), 1);
  EXPECT_EQ(once.log->Count(1), 1);
  EXPECT_EQ(once.log->Count(2), 1);
}

TEST(WaypointMover, AFrameGoesRoundALoopAtMostOnceHoweverFast) {
  // At 1e9 m/s a frame would cover the 14 m loop millions of times (and in
  // floats never use up the distance): each frame calls every waypoint once
  // at most, and the frames go on.
  Rig r(kSquare);
  r.path->loop = true;
  r.mover->speed = 1e9f;
  r.mover->StartMoving();
  r.Run(0.1f, 50);
  EXPECT_EQ(r.w.time().frameCount, 5u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(r.log->Count(i), 1) << i;
    EXPECT_LE(r.log->Count(i), 5) << i;
  }
  EXPECT_TRUE(r.mover->moving());
}

TEST(WaypointMover, CallsThatStopOrRemoveTheMoverEndTheMoveThere) {
  // The middle waypoint stops the mover (a vehicle releasing a group).
  {
    Rig r(kSquare);
    r.path->waypoints[1].onArrive.calls.push_back({&r.log->gameObject(), "StopThere", {}});
    r.mover->speed = 100;  // all three in one frame if nothing stops it
    r.mover->StartMoving();
    r.Run(0.5f, 30);
    EXPECT_FALSE(r.mover->moving());
    EXPECT_EQ(r.log->Count(2), 0);
    EXPECT_NEAR(glm::length(r.at() - Vector3(3, 0, 4)), 0, 1e-5f);
  }
  // The first waypoint destroys the moving object at once.
  {
    Rig r(kSquare);
    r.path->waypoints[0].onArrive.calls.push_back({&r.log->gameObject(), "Vanish", {}});
    r.mover->speed = 100;
    r.mover->StartMoving();
    r.Run(0.5f, 30);
    EXPECT_EQ(r.log->mover.get(), nullptr);
    EXPECT_EQ(r.log->Count(1), 0);
  }
}

TEST(WaypointMover, CutSceneRoadStopSetPathSetSpeedStart) {
  // Walk part of a path, stop, then take a second path at speed 1 (through
  // scene messages, as a cut scene or a waypoint call would).
  Rig r(kSquare);
  r.mover->speed = 2;
  r.mover->StartMoving();
  r.Run(1, 50);
  r.mover->gameObject().SendMessage("Stop");
  r.Run(1, 50);
  EXPECT_NEAR(r.at().x, 2, 1e-3f) << "stopped";
  WaypointPath* second = r.MakePath("Second", {{2, 0, 3}}, "Arrived");
  r.mover->gameObject().SendMessage("SetPath", Ref<GameObject>(&second->gameObject()));
  r.mover->gameObject().SendMessage("SetSpeed", 1.0f);
  r.mover->gameObject().SendMessage("StartMoving");
  EXPECT_EQ(r.mover->path.get(), second);
  r.Run(3.1f, 50);
  ASSERT_EQ(r.log->arrivals.size(), 1u);
  EXPECT_NEAR(r.log->arrivals[0].time, 2 + 3, 0.021);
  EXPECT_EQ(r.mover->nextWaypoint(), -1);

  // Paused game (time scale 0): nothing moves.
  Rig frozen(kSquare);
  frozen.mover->StartMoving();
  frozen.w.time().timeScale = 0;
  frozen.Run(1, 50);
  EXPECT_EQ(frozen.at(), Vector3(0));
}

TEST(WaypointMover, MovesOnStartWhenAsked) {
  Rig r(kSquare);
  r.mover->speed = 3;
  r.mover->moveOnStart = true;
  r.Run(1.02f, 50);
  EXPECT_EQ(r.log->Count(0), 1);
}

TEST(CameraFollow, SitsAtTheTargetPlusOffsetAfterTheFrameMoves) {
  // The target is moved by a path mover during the frame; the camera is at
  // its new place by the end of the same frame, its rotation untouched.
  struct Case {
    bool setOffset;
    Vector3 offset;
  };
  for (const Case c : {Case{false, {0, 7.5f, 0}}, Case{true, {1, 2, -3}}}) {
    Rig r(kSquare);
    r.mover->speed = 2;
    r.mover->StartMoving();
    GameObject* cam = r.w.CreateObject("Camera");
    cam->transform().SetRotation(Euler(30, 0, 0));
    auto* follow = cam->AddComponent<CameraFollow>();
    follow->target = &r.mover->transform();
    if (c.setOffset) follow->offset = c.offset;
    for (int i = 0; i < 10; ++i) {
      r.Run(0.1f, 50);
      EXPECT_NEAR(glm::length(cam->transform().position() - (r.at() + c.offset)), 0, 1e-5f);
    }
    EXPECT_LT(Angle(cam->transform().rotation(), Euler(30, 0, 0)), 1e-3f);

    // Switched off, it stays where it was; on again, it catches up.
    follow->SetEnabled(false);
    const Vector3 left = cam->transform().position();
    r.Run(0.5f, 50);
    EXPECT_EQ(cam->transform().position(), left);
    follow->SetEnabled(true);
    r.Run(0.02f, 50);
    EXPECT_NEAR(glm::length(cam->transform().position() - (r.at() + c.offset)), 0, 1e-5f);

    // A target that is gone leaves the camera where it is.
    r.w.Destroy(&r.mover->gameObject());
    r.Run(0.1f, 50);
    const Vector3 last = cam->transform().position();
    r.Run(0.1f, 50);
    EXPECT_EQ(cam->transform().position(), last);
  }
}

}  // namespace
