// The sound output mirrors the sources on a device (OpenAL's null device,
// so no speaker is needed): a voice per playing clip and one-shot, silent
// clips take none, stopping and the listener pause reach the device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/sound_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/services/application.h"
#include "support/trace.h"

using namespace engine;

namespace {

TEST(SoundOutput, VoicesFollowTheSourcesAndTheListenerPause) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  Application::SetAssetsPath(std::filesystem::path(ZORN_SOURCE_DIR) / "assets");
  app::SoundOutput out;
  ASSERT_TRUE(out.Open());
  World w;
  testsupport::Frames(w, 1);
  GameObject* o = w.CreateObject("Radio");
  auto* music = o->AddComponent<AudioSource>();
  std::string why;
  music->clip = AudioClip::Load("audio/MusicCalm", why);
  ASSERT_TRUE(music->clip && music->clip->hasAudioData()) << why;
  music->loop = true;
  auto* cue = w.CreateObject("Cue")->AddComponent<AudioSource>();
  cue->clip = AudioClip::Make("Silent", 5);  // no audio data: no voice

  music->Play();
  cue->Play();
  music->PlayOneShot(AudioClip::Load("audio/ButtonClick", why));
  testsupport::Frames(w, 1);
  out.Sync(w);
  EXPECT_EQ(out.busyVoices(), 2) << "the music and its one-shot";
  EXPECT_EQ(out.playingVoices(), 2);

  AudioListener::SetPause(true);
  testsupport::Frames(w, 1);
  out.Sync(w);
  EXPECT_EQ(out.playingVoices(), 0);
  AudioListener::SetPause(false);
  testsupport::Frames(w, 1);
  out.Sync(w);
  EXPECT_GE(out.playingVoices(), 1);

  music->Stop();
  testsupport::Frames(w, 1);
  out.Sync(w);
  EXPECT_EQ(out.busyVoices(), 0);
  out.Close();
}

}  // namespace
