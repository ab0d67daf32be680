// Sound files as clips: length from the file, samples, damaged files, the
// roll-off the output plays at, and the game's own sounds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/core/trace.h"
#include "support/log_text.h"
#include "support/run_trace_file.h"
#include "support/trace_reader.h"
#include "support/temp_assets.h"
#include "support/trace.h"

using namespace engine;

namespace {


// A 16-bit PCM WAV file of `frames` frames, sample k of frame i = i * 7 + k.
std::string Wav(int rate, int channels, int frames) {
  std::string out;
  // Both helpers append the number's bytes as they lie in memory. WAV is little-endian, so this
  // gives a valid file on little-endian machines.
  auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(frames * channels * 2);
  out += "RIFF";
  // The RIFF size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
  // the data chunk's header make 36, plus the samples.
  u32(36 + bytes);
  out += "WAVEfmt ";
  u32(16);
  // Format 1 is uncompressed PCM. The fields after it must agree with one another: bytes per
  // second are rate x channels x 2, and one frame takes channels x 2 bytes.
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  out += "data";
  u32(bytes);
  // Samples of one frame lie side by side, channel after channel. Large values wrap to 16 bits:
  // the last sample of 22050 mono frames is 22049 x 7 = 154343, stored as 23271, and the reading
  // test makes the same cast.
  for (int i = 0; i < frames; ++i)
    for (int k = 0; k < channels; ++k) u16(static_cast<uint16_t>(i * 7 + k));
  return out;
}

class SoundFiles : public ::testing::Test {
 protected:
  testsupport::TempAssets assets;
};

// The expected length is frames divided by rate, whatever the channel count: 11025 frames at 44100
// are 0.25 s in stereo as well.
struct LengthCase {
  int rate, channels, frames;
  float length;
};
class SoundFileLength : public SoundFiles, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(SoundFileLength, ComesFromTheFileAndTheSamplesReadBack) {
  const LengthCase& c = GetParam();
  assets.Write("audio/Beep.wav", Wav(c.rate, c.channels, c.frames));
  std::string why;
  // The path has no extension; the loader finds the .wav itself and the clip keeps the path as it
  // was asked for.
  const auto clip = AudioClip::Load("audio/Beep", why);
  ASSERT_TRUE(clip) << why;
  EXPECT_EQ(clip->error, "");
  EXPECT_EQ(clip->name, "Beep");
  EXPECT_EQ(clip->path, "audio/Beep");
  EXPECT_NEAR(clip->length, c.length, 1e-6);
  EXPECT_EQ(clip->channels, c.channels);
  EXPECT_TRUE(clip->hasAudioData());
  std::vector<int16_t> samples;
  ASSERT_TRUE(clip->ReadSamples(samples, why)) << why;
  // The buffer counts samples, not frames, so 11025 stereo frames give 22050 entries.
  ASSERT_EQ(samples.size(), static_cast<size_t>(c.frames * c.channels));
  // The last suite case has no frames, and back() on an empty vector is undefined. Such a file is
  // still valid: length 0, no error, and it reports having audio data.
  if (c.frames > 0) {
    EXPECT_EQ(samples.back(), static_cast<int16_t>((c.frames - 1) * 7 + c.channels - 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Audio, SoundFileLength,
                         ::testing::Values(LengthCase{22050, 1, 22050, 1}, LengthCase{44100, 2, 11025, 0.25f},
                                           LengthCase{8000, 1, 12000, 1.5f}, LengthCase{22050, 1, 0, 0}));

TEST_F(SoundFiles, ADamagedFileIsASilentClipReportedOnceNamingFileAndObject) {
  // The text starts like a WAV file, but no readable chunks follow.
  assets.Write("audio/Broken.wav", "RIFF....WAVEjunkjunkjunk");
  // The scene is loaded by name, so a build order listing it has to exist first.
  assets.Write("scenes/build_order.json", R"({"scenes": ["S"]})");
  assets.Write("scenes/S.json", R"({"objects": [{"name": "Radio", "children": [{"name": "Speaker",
      "components": [{"type": "AudioSource", "clip": "audio/Broken", "playOnAwake": true}]}]}]})");
  World w;
  ASSERT_TRUE(SceneManager::Of(w).LoadBuildOrder() && SceneManager::Of(w).LoadSceneNow("S"));
  auto* s = w.Find("Radio/Speaker")->GetComponent<AudioSource>();
  // Loading still gives a clip, so the scene loads and the source has something to hold. The
  // failure is found in the clip's error text, its zero length and the missing audio data.
  ASSERT_TRUE(s->clip);
  EXPECT_NE(s->clip->error, "");
  EXPECT_EQ(s->clip->length, 0);
  EXPECT_FALSE(s->clip->hasAudioData());
  // The message names the object by its full path, which tells apart sources of the same name.
  EXPECT_EQ(testsupport::LogMentions("Sound file \"audio/Broken\" of \"Radio/Speaker\""), 1u);
  s->Play();
  s->PlayOneShot(s->clip);
  testsupport::Frames(w, 2);
  EXPECT_FALSE(s->isPlaying());
  // Counts over the whole log, so the two plays and two frames after loading must have added
  // nothing.
  EXPECT_EQ(testsupport::LogMentions("audio/Broken"), 1u) << "said once, not on every play";
  std::vector<int16_t> samples;
  std::string why;
  EXPECT_FALSE(s->clip->ReadSamples(samples, why));
}

// A JSON descriptor gives a length without samples. The empty error text is what sets such a clip
// apart from a damaged sound file, which has no audio data either.
TEST_F(SoundFiles, DescriptorsStillServeClipsWithoutAudioData) {
  assets.Write("audio/Cue.json", R"({"length": 2.5})");
  std::string why;
  const auto clip = AudioClip::Load("audio/Cue", why);
  ASSERT_TRUE(clip) << why;
  EXPECT_EQ(clip->length, 2.5f);
  EXPECT_FALSE(clip->hasAudioData());
  EXPECT_EQ(clip->error, "");
}

struct RolloffCase {
  AudioRolloff mode;
  float blend, distance, gain;
};
class Rolloff : public ::testing::TestWithParam<RolloffCase> {};

// With volume 0.5 and a range of 2 to 10, linear at distance 6 gives (10 - 6) / 8 = 0.5, times
// volume 0.25. At blend 0.5 the result lies midway between flat and rolled off: 0.75 x 0.5 =
// 0.375. Logarithmic is minDistance / distance: 2 / 4 x 0.5 = 0.25, and beyond 10 it stays at 2 /
// 10 x 0.5 = 0.1.
TEST_P(Rolloff, GainFollowsDistanceAndBlend) {
  World w;
  auto* s = w.CreateObject("Speaker")->AddComponent<AudioSource>();
  s->volume = 0.5f;
  s->minDistance = 2;
  s->maxDistance = 10;
  s->rolloffMode = GetParam().mode;
  s->spatialBlend = GetParam().blend;
  EXPECT_NEAR(s->GainAt(GetParam().distance), GetParam().gain, 1e-5);
  s->mute = true;
  // Mute gives exactly zero at any of these distances, so no tolerance is needed.
  EXPECT_EQ(s->GainAt(GetParam().distance), 0);
}

INSTANTIATE_TEST_SUITE_P(Audio, Rolloff,
                         ::testing::Values(RolloffCase{AudioRolloff::Linear, 1, 1, 0.5f},     // nearer than min
                                           RolloffCase{AudioRolloff::Linear, 1, 6, 0.25f},    // half way
                                           RolloffCase{AudioRolloff::Linear, 1, 12, 0},       // past max
                                           RolloffCase{AudioRolloff::Linear, 0, 12, 0.5f},    // flat: no roll-off
                                           RolloffCase{AudioRolloff::Linear, 0.5f, 6, 0.375f},
                                           RolloffCase{AudioRolloff::Logarithmic, 1, 4, 0.25f},
                                           RolloffCase{AudioRolloff::Logarithmic, 1, 40, 0.1f}));  // held at max

TEST(SoundOutputState, EveryStartFromTheTopIsNewAndOneShotsKeepTheirClip) {
  World w;
  testsupport::Frames(w, 1);
  auto* s = w.CreateObject("Speaker")->AddComponent<AudioSource>();
  s->clip = AudioClip::Make("Beep", 1);
  // Starts are counted relative to this value, so the test does not depend on where the serial
  // begins.
  const uint32_t before = s->playSerial();
  s->Play();
  EXPECT_TRUE(s->mainSounding());
  EXPECT_EQ(s->playSerial(), before + 1);
  s->Play();
  EXPECT_EQ(s->playSerial(), before + 2) << "a restart is a new start";
  s->Stop();
  s->PlayScheduled(w.time().audioTime + 0.1);
  EXPECT_FALSE(s->mainSounding()) << "not before its time";
  testsupport::Frames(w, 12);
  EXPECT_TRUE(s->mainSounding());
  // Two plays and one scheduled start make three; the Stop between them does not count.
  EXPECT_EQ(s->playSerial(), before + 3);
  EXPECT_GT(s->position(), 0) << "a late start begins part way in";
  const auto shot = AudioClip::Make("Shot", 0.5f);
  s->PlayOneShot(shot, 0.5f);
  int found = 0;
  // An entry counts while it has time remaining and holds this very clip, compared by pointer.
  for (const auto& o : s->oneShots()) found += o.remaining > 0 && o.clip == shot;
  EXPECT_EQ(found, 1);
}

TEST(SoundTrace, EveryStartOfAClipIsTraced) {
  testsupport::RunTraceFile runTrace;
  ASSERT_TRUE(runTrace.Open("sound-trace"));
  {
    World w;
    testsupport::Frames(w, 1);
    GameObject* radio = w.CreateObject("Radio");
    auto* s = w.CreateObject("Speaker", &radio->transform())->AddComponent<AudioSource>();
    s->clip = AudioClip::Make("Song", 1);
    s->Play();
    s->PlayOneShot(AudioClip::Make("Shot", 0.2f));
    s->Stop();
    // Scheduled slightly ahead, with six frames after it to let the start come due.
    s->PlayScheduled(w.time().audioTime + 0.05);
    testsupport::Frames(w, 6);
  }
  runTrace.Close();
  const auto sounds = testsupport::OfKind(testsupport::ReadTrace(runTrace.path()), "sound");
  // Stop leaves no line of its own, so four calls give three sounds, in the order they were made.
  ASSERT_EQ(sounds.size(), 3u);
  const char* expected[3][2] = {{"Song", "play"}, {"Shot", "one_shot"}, {"Song", "scheduled"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sounds[i]["clip"], expected[i][0]);
    EXPECT_EQ(sounds[i]["how"], expected[i][1]);
    EXPECT_EQ(sounds[i]["object"], "Radio/Speaker");
  }
}

// Every clip the game's scenes and templates name is a sound file that reads.
void CollectClips(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_string() && j.get<std::string>().rfind("audio/", 0) == 0) out.push_back(j.get<std::string>());
  if (j.is_structured())
    for (const auto& v : j) CollectClips(v, out);
}

TEST(GameSounds, EveryClipTheScenesNameHasItsSoundFile) {
  const std::filesystem::path assets = std::filesystem::path(ZORN_SOURCE_DIR) / "assets";
  // The assets path is shared by the whole process, so the old value is kept to be put back at the
  // end.
  const auto previous = Application::assetsPath();
  Application::SetAssetsPath(assets);
  std::vector<std::string> clips;
  for (const char* dir : {"scenes", "templates"})
    if (std::filesystem::is_directory(assets / dir))
      for (const auto& f : std::filesystem::directory_iterator(assets / dir))
        if (f.path().extension() == ".json") {
          std::ifstream in(f.path());
          CollectClips(nlohmann::json::parse(in), clips);
        }
  // Guards against an empty pass: with no clips found, the loop below would check nothing.
  EXPECT_FALSE(clips.empty());
  for (const std::string& c : clips) {
    std::string why;
    const auto clip = AudioClip::Load(c, why);
    ASSERT_TRUE(clip) << c << ": " << why;
    // A successful load is not enough, because a JSON descriptor or a damaged file gives a clip
    // too, without audio data.
    EXPECT_TRUE(clip->hasAudioData()) << c << " has no sound file";
    EXPECT_GT(clip->length, 0) << c;
  }
  Application::SetAssetsPath(previous);
}

}  // namespace
