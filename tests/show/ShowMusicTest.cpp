// Sound and music with a scripted audio engine: the sound effect, playlist music,
// folder music with its fades, and the playlist reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "ShowFakes.h"
#include "services/Common.h"
#include "services/Conventions.h"
#include "show/Playlist.h"
#include "show/ShowMusic.h"
#include "startup/ProcessState.h"
#include "support/TempDir.h"

namespace glim {
namespace {

// Three channels that load any existing regular file and play it for
// `trackMs`; the test moves the time on.
class ScriptedAudio : public AudioEngine {
 public:
  struct Channel {
    std::string file;
    bool loaded = false, playing = false;
    std::int32_t volume = 0, position = 0;
  };
  std::array<Channel, 3> ch;
  std::vector<std::string> calls;
  std::int32_t trackMs = 60000;

  bool LoadTrack(std::int16_t p, const std::string& file) override {
    calls.push_back("Load " + std::to_string(p) + " " + file);
    ch[p] = {};
    if (!IsTrackFile(file)) return false;
    ch[p] = {file, true, false, 1000, 0};
    return true;
  }
  bool PlayTrack(std::int16_t p) override {
    calls.push_back("Play " + std::to_string(p));
    if (!ch[p].loaded) return false;
    ch[p].playing = true;
    return true;
  }
  bool StopTrack(std::int16_t p) override {
    ch[p].playing = false;
    return true;
  }
  bool TerminateEngine(std::int16_t p) override {
    calls.push_back("Release " + std::to_string(p));
    ch[p] = {};
    return true;
  }
  bool SetPlayBackVolume(std::int16_t p, std::int32_t v) override {
    if (ch[p].loaded) ch[p].volume = v;
    return true;
  }
  std::int32_t GetPlayBackVolume(std::int16_t p) override { return ch[p].loaded ? ch[p].volume : 0; }
  std::int32_t GetTrackDuration(std::int16_t p) override { return ch[p].loaded ? trackMs : 0; }
  std::int32_t GetTrackposition(std::int16_t p) override { return ch[p].loaded ? ch[p].position : 0; }
  bool SetTrackPosition(std::int16_t p, std::int32_t ms) override {
    calls.push_back("Seek " + std::to_string(p) + " " + std::to_string(ms));
    if (ch[p].loaded) ch[p].position = ms;
    return true;
  }
  // The playing tracks advance by `ms`.
  void Advance(std::int32_t ms) {
    for (Channel& c : ch)
      if (c.playing) c.position = std::min(c.position + ms, trackMs);
  }
  int Count(const std::string& prefix) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
};

class ShowMusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Quitting = false;
    InstallPath = dir.path();
    state.rng.Seed(11);
    music = std::make_unique<ShowMusic>(state, audio, fade1, fade2, ShowMusic::SoundWork::Inline);
  }
  void TearDown() override {
    TheDebugLog().CloseDebugLog();
    TheDebugLog().Logging = false;
    SetDoEventsHandler({});
    InstallPath.clear();
  }
  // The photo change's folder shift, then the music of that crossfade.
  void PhotoFrom(const std::string& folder) {
    state.LastPhotoFolder = state.PhotoFolder;
    state.PhotoFolder = folder;
    music->PlayBackgroundMusic();
  }
  // Ticks the running fade timers until both are off (at most 20 ticks).
  void RunFades() {
    for (int i = 0; i < 20 && (fade1.enabled || fade2.enabled); ++i) {
      if (fade1.enabled) music->VolDownTimer_Timer(1);
      if (fade2.enabled) music->VolDownTimer_Timer(2);
    }
  }
  void Log() {
    TheDebugLog().OpenDebugLog();
    TheDebugLog().Logging = true;
  }
  std::string LogText() {
    TheDebugLog().CloseDebugLog();
    return test::ReadFile(dir / "Glimmerly_debug_log.txt");
  }

  test::TempDir dir;
  ShowState state;
  ScriptedAudio audio;
  test::FakeTimer fade1, fade2;
  std::unique_ptr<ShowMusic> music;
};

// ---- the playlist reader -------------------------------------------------------------

TEST(PlaylistReader, LineTable) {
  test::TempDir dir;
  const std::string music = dir.MakeDir("Music");
  dir.Write("elsewhere/a.mp3", "x");
  dir.Write("Music/b.mp3", "x");
  dir.Write("Music/Rock/c.mp3", "x");
  dir.MakeDir("Music/Folder");
  const std::string base = music + "/";
  struct Case {
    std::string line;
    std::string track;
  };
  const Case cases[] = {
      {dir / "elsewhere/a.mp3", dir / "elsewhere/a.mp3"},  // absolute
      {"b.mp3", base + "b.mp3"},                           // beside the playlist
      {"Rock/c.mp3", base + "Rock/c.mp3"},
      {"Rock\\c.mp3", base + "Rock/c.mp3"},    // "\" read as "/"
      {"\\Rock\\c.mp3", base + "Rock/c.mp3"},  // a leading separator, not from the root
      {"/Rock/c.mp3", base + "Rock/c.mp3"},
      {"#EXTINF:123,Title", ""},  // comment
      {"#EXTM3U", ""},
      {"http://example.org/stream.mp3", ""},  // web address
      {"file://" + dir / "elsewhere/a.mp3", ""},
      {"", ""},        // an empty line is no track (the playlist's own folder is a folder)
      {"Folder", ""},  // a folder is no track
      {dir / "Music/Folder", ""},
      {"missing.mp3", ""},
      {dir / "nowhere.mp3", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolvePlaylistLine(c.line, base, IsTrackFile), c.track) << c.line;
  // A whole file: BOM, CR LF, CR, LF and blanks around the names.
  const std::string bytes = "\xEF\xBB\xBF#EXTM3U\r\n  b.mp3  \r" + dir / "elsewhere/a.mp3" + "\n\nRock\\c.mp3";
  EXPECT_EQ(ReadPlaylistTracks(bytes, base, IsTrackFile),
            (std::vector<std::string>{base + "b.mp3", dir / "elsewhere/a.mp3", base + "Rock/c.mp3"}));
  EXPECT_EQ(PlaylistLines("a\r\nb\rc\n\nd"), (std::vector<std::string>{"a", "b", "c", "", "d"}));
  EXPECT_FALSE(ReadPlaylistFile(dir / "nowhere.m3u"));
  EXPECT_FALSE(ReadPlaylistFile(music));  // a folder
}

// The playlists of these tests, also the seeds of the playlist fuzz target
// (fuzz/corpus/playlist-fuzz): a leading byte for the target's options, then
// the file's bytes. GLIMMERLY_WRITE_FUZZ_SEEDS=<folder> writes them there.
std::vector<std::pair<std::string, std::string>> PlaylistSeeds() {
  return {
      {"extended.m3u", std::string(1, '\0') + "#EXTM3U\r\n#EXTINF:123,Title\r\na.mp3\r\nb.mp3\r\n\r\nc.mp3\r\n"},
      {"relative.m3u", std::string(1, '\3') + "\xEF\xBB\xBF  b.mp3  \rRock\\c.mp3\n\\Rock\\c.mp3\n/Rock/c.mp3"},
      {"absolute.m3u", std::string(1, '\1') + "/home/ann/Music/a.mp3\r\nC:\\Music\\a.mp3\r\n"},
      {"web.m3u", std::string(1, '\2') + "#EXTM3U\nhttp://example.org/stream.mp3\nfile:///tmp/a.mp3\nFolder\n"},
      {"stop.m3u", std::string(1, '\x09') + "a.mp3\nb.mp3\nc.mp3\nd.mp3\ne.mp3\n"},
  };
}

TEST(PlaylistReader, SeedsReadAndCanBeWritten) {
  for (const auto& [name, bytes] : PlaylistSeeds()) {
    const auto tracks = ReadPlaylistTracks(bytes.substr(1), "/home/ann/Music/",
                                           [](const std::string& p) { return p.ends_with(".mp3"); });
    EXPECT_EQ(tracks.empty(), name == "web.m3u") << name;  // web addresses, URLs and folders are no tracks
    for (const std::string& t : tracks) EXPECT_EQ(t.find("://"), std::string::npos) << name;
  }
  if (const char* folder = std::getenv("GLIMMERLY_WRITE_FUZZ_SEEDS")) {
    for (const auto& [name, bytes] : PlaylistSeeds()) {
      std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
      out << bytes;
    }
  }
}

// ---- the playlist --------------------------------------------------------------------

TEST_F(ShowMusicTest, APlaylistOfThreePlaysEachOnceThenReloads) {
  dir.Write("Music/a.mp3", "x");
  dir.Write("Music/b.mp3", "x");
  dir.Write("Music/c.mp3", "x");
  state.settings.PlayMusic = true;
  state.settings.RandomMusicFromFolder = false;
  state.settings.MusicPlaylist = dir.Write("Music/list.m3u", "#EXTM3U\r\na.mp3\r\nb.mp3\r\n\r\nc.mp3\r\n");
  Log();
  std::vector<std::string> played;
  for (int change = 0; change < 12; ++change) {
    music->PlayBackgroundMusic();
    EXPECT_TRUE(audio.ch[1].playing) << change;
    played.push_back(audio.ch[1].file);
    // Still playing at the next change: it plays on.
    audio.Advance(30000);
    music->PlayBackgroundMusic();
    audio.Advance(30000);  // ended
  }
  ASSERT_EQ(played.size(), 12u);
  for (int pass = 0; pass < 4; ++pass) {
    std::set<std::string> one(played.begin() + pass * 3, played.begin() + pass * 3 + 3);
    EXPECT_EQ(one.size(), 3u) << "pass " << pass << ": each track once";
  }
  EXPECT_EQ(audio.Count("Load 2"), 0);  // playlist music never uses the other channel
  EXPECT_EQ(audio.Count("Load 1"), 12);
  const std::string log = LogText();
  EXPECT_NE(log.find("(loaded in 3 tracks) "), std::string::npos);
  EXPECT_NE(log.find(" ... is still playing"), std::string::npos);
  EXPECT_NE(log.find("}  was loaded successfully in player 1"), std::string::npos);
}

TEST_F(ShowMusicTest, AMissingPlaylistIsLoggedOnceAndLoadsNothing) {
  state.settings.RandomMusicFromFolder = false;
  state.settings.MusicPlaylist = dir / "Music/gone.m3u";
  Log();
  for (int i = 0; i < 5; ++i) music->PlayBackgroundMusic();
  EXPECT_EQ(audio.Count("Load"), 0);
  const std::string log = LogText();
  EXPECT_EQ(log.find("Music playlist not found : " + dir / "Music/gone.m3u"), log.rfind("Music playlist not found : "));
  EXPECT_NE(log.find("Music playlist not found"), std::string::npos);
  EXPECT_EQ(log.find("Unable to load track : (empty)"), std::string::npos);
}

TEST_F(ShowMusicTest, APlaylistWithoutTracksLoadsNothing) {
  state.settings.RandomMusicFromFolder = false;
  state.settings.MusicPlaylist = dir.Write("Music/list.m3u", "#EXTM3U\r\nhttp://example.org/a.mp3\r\n");
  for (int i = 0; i < 3; ++i) music->PlayBackgroundMusic();
  EXPECT_EQ(audio.Count("Load"), 0);
}

// ---- folder music ------------------------------------------------------------------------

TEST_F(ShowMusicTest, FolderMusicAlternatingBetweenTwoFolders) {
  const std::string a = dir.MakeDir("A") + "/", b = dir.MakeDir("B") + "/";
  dir.Write("A/one.mp3", "x");
  dir.Write("A/two.MP3", "x");  // letter case of the pattern does not matter
  dir.Write("A/photo.jpg", "x");
  dir.Write("B/three.wav", "x");
  state.settings.RandomMusicFromFolder = true;

  PhotoFrom(a);
  EXPECT_EQ(state.CurrentMusicPlayer, 2);
  EXPECT_TRUE(audio.ch[2].playing);
  EXPECT_EQ(GetFolderPath(audio.ch[2].file), a);
  EXPECT_FALSE(fade1.enabled);  // nothing played before: nothing fades

  PhotoFrom(b);  // a new folder: a new track, the old one fades
  EXPECT_EQ(state.CurrentMusicPlayer, 1);
  EXPECT_EQ(audio.ch[1].file, b + "three.wav");
  EXPECT_TRUE(fade2.enabled);
  RunFades();
  EXPECT_FALSE(audio.ch[2].loaded);  // faded out and released
  EXPECT_EQ(audio.ch[1].volume, 1000);

  PhotoFrom(b);  // the same folder: the track plays on
  EXPECT_EQ(audio.Count("Load"), 2);
  PhotoFrom(a);
  EXPECT_EQ(audio.Count("Load"), 3);
  EXPECT_EQ(GetFolderPath(audio.ch[2].file), a);
  RunFades();
  EXPECT_TRUE(audio.ch[2].playing);
  EXPECT_FALSE(audio.ch[1].loaded);

  // The track ends: the next change in the same folder starts another.
  audio.Advance(60000);
  PhotoFrom(a);
  EXPECT_EQ(audio.Count("Load"), 4);
}

TEST_F(ShowMusicTest, TwoFolderChangesWithinTheFadeKeepTheNewTrackPlaying) {
  dir.Write("A/a.mp3", "x");
  dir.Write("B/b.mp3", "x");
  dir.Write("C/c.mp3", "x");
  state.settings.RandomMusicFromFolder = true;
  PhotoFrom(dir / "A/");
  PhotoFrom(dir / "B/");  // A fades on channel 2
  music->VolDownTimer_Timer(2);
  music->VolDownTimer_Timer(2);  // 0.4 s into the fade
  PhotoFrom(dir / "C/");         // C goes to channel 2, whose fade must stop
  RunFades();
  EXPECT_EQ(state.CurrentMusicPlayer, 2);
  ASSERT_TRUE(audio.ch[2].loaded);
  EXPECT_EQ(audio.ch[2].file, dir / "C/c.mp3");
  EXPECT_TRUE(audio.ch[2].playing);
  EXPECT_EQ(audio.ch[2].volume, 1000);
  EXPECT_FALSE(audio.ch[1].loaded);  // B faded out
}

TEST_F(ShowMusicTest, AFolderWithoutMusicLeavesThePlayingTrackAlone) {
  dir.Write("A/a.mp3", "x");
  dir.MakeDir("Quiet");
  state.settings.RandomMusicFromFolder = true;
  PhotoFrom(dir / "A/");
  ASSERT_TRUE(audio.ch[2].playing);
  PhotoFrom(dir / "Quiet/");
  PhotoFrom(dir / "Nowhere/");
  EXPECT_TRUE(audio.ch[2].playing);
  EXPECT_EQ(audio.ch[2].volume, 1000);
  EXPECT_FALSE(fade2.enabled);
  EXPECT_EQ(state.CurrentMusicPlayer, 2);
  EXPECT_EQ(audio.Count("Load"), 1);
  // The start values of the show ("yy", "xx") name no folder: no music from
  // the process's current folder.
  ShowState fresh;
  ShowMusic first(fresh, audio, fade1, fade2, ShowMusic::SoundWork::Inline);
  fresh.settings.RandomMusicFromFolder = true;
  first.PlayBackgroundMusic();
  EXPECT_EQ(audio.Count("Load"), 1);
}

TEST_F(ShowMusicTest, FolderDrawIsEvenOverTheFiles) {
  for (const char* n : {"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3"}) dir.Write(std::string("M/") + n, "x");
  state.settings.RandomMusicFromFolder = true;
  std::map<std::string, int> counts;
  for (int i = 0; i < 5000; ++i) {
    state.LastPhotoFolder = "yy";
    state.PhotoFolder = dir / "M/";
    music->PlayMusicFromFolder();
    ++counts[GetFileName(audio.ch[state.CurrentMusicPlayer].file)];
  }
  ASSERT_EQ(counts.size(), 5u);
  for (const auto& [name, n] : counts) EXPECT_NEAR(n, 1000, 150) << name;  // the first and last too
}

TEST_F(ShowMusicTest, FolderNamesDifferingInLetterCaseAreDifferentFolders) {
  dir.Write("A/a.mp3", "x");
  state.settings.RandomMusicFromFolder = true;
  PhotoFrom(dir / "A/");
  state.LastPhotoFolder = dir / "a/";
  state.PhotoFolder = dir / "A/";
  music->PlayMusicFromFolder();
  EXPECT_EQ(audio.Count("Load"), 2);
}

// ---- the sound effect -------------------------------------------------------------------

TEST_F(ShowMusicTest, RandomSoundWithAnEmptySoundsFolderLogsAndGoesOn) {
  dir.MakeDir("Sounds");
  state.settings.PlaySound = true;
  state.settings.RandomSound = true;
  state.SoundsFileBox.SetPath(dir / "Sounds");
  Log();
  music->PlayAudio(0);
  music->PlayAudio(0);
  EXPECT_EQ(audio.Count("Load"), 0);
  EXPECT_NE(LogText().find("Unable to load random sound file, "), std::string::npos);
}

TEST_F(ShowMusicTest, RandomSoundReplacesTheEffectAtEveryCrossfade) {
  dir.Write("Sounds/ding.WAV", "x");
  dir.Write("Sounds/dong.mp3", "x");
  dir.Write("Sounds/readme.txt", "x");
  state.settings.RandomSound = true;
  state.SoundsFileBox.SetPath(dir / "Sounds");
  ASSERT_EQ(state.SoundsFileBox.ListCount(), 2u);  // *.wav matches ding.WAV
  music->PlayAudio(0);
  EXPECT_TRUE(audio.ch[0].playing);
  EXPECT_TRUE(state.SoundLoaded[0]);
  music->PlayAudio(0);
  EXPECT_EQ(audio.Count("Release 0"), 1);  // the last one goes first
  EXPECT_EQ(audio.Count("Load 0"), 2);
  EXPECT_TRUE(audio.ch[0].playing);
}

TEST_F(ShowMusicTest, FixedSoundIsRewoundAndPlayedAgain) {
  const std::string file = dir.Write("ding.wav", "x");
  state.settings.RandomSound = false;
  music->PlayAudio(0);  // not loaded at the start: nothing plays
  EXPECT_EQ(audio.Count("Play"), 0);
  ASSERT_TRUE(audio.LoadTrack(0, file));
  state.SoundLoaded[0] = true;
  audio.ch[0].position = 700;
  music->PlayAudio(0);
  EXPECT_EQ(audio.ch[0].position, 0);
  EXPECT_TRUE(audio.ch[0].playing);
  EXPECT_EQ(audio.Count("Seek 0 0"), 1);
}

// On its worker thread the sound effect's work never runs on the caller's
// stack; its log lines come at the next call.
TEST_F(ShowMusicTest, TheSoundEffectsWorkRunsBesideTheShow) {
  dir.Write("Sounds/ding.wav", "x");
  state.settings.RandomSound = true;
  state.SoundsFileBox.SetPath(dir / "Sounds");
  ShowMusic threaded(state, audio, fade1, fade2, ShowMusic::SoundWork::OnWorkerThread);
  Log();
  threaded.PlayAudio(0);
  threaded.WaitForSoundWork();
  EXPECT_TRUE(audio.ch[0].playing);
  threaded.StopSound();
  const std::string log = LogText();
  EXPECT_NE(log.find("File {ding.wav}  was loaded successfully in player 0"), std::string::npos);
  EXPECT_NE(log.find("Started audio player 0 (playing correctly)"), std::string::npos);
}

// ---- through the show -----------------------------------------------------------------------

// The show on the scripted engine, with a random sound effect from Sounds and
// music from the photo's folder; the queue begins with `photos`.
class ShowSoundTest : public ShowMusicTest {
 protected:
  void StartShowWith(const std::vector<std::string>& photos) {
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    sounds = std::make_unique<ShowMusic>(rig.state, audio, fade1, fade2, ShowMusic::SoundWork::Inline);
    rig.Rebuild([&](ShowParts& parts) {
      parts.audio = &audio;
      parts.sound = sounds.get();
    });
    rig.intake.settings.PlaySound = true;
    rig.intake.settings.RandomSound = true;
    rig.intake.settings.PlayMusic = true;
    rig.intake.settings.RandomMusicFromFolder = true;
    rig.state.SoundsFileBox.SetPath(dir / "Sounds");
    rig.pool.onLoad = [this, photos] {
      for (std::size_t i = 0; i < photos.size(); ++i) rig.pool.queue.SetList(i, photos[i]);
    };
    rig.e().StartShow();
  }
  void NextPhoto() {
    rig.clock.now = rig.s().NextChangeTime + 1;
    rig.e().MainTimer_Timer();
  }
  int MusicLoads() const { return audio.Count("Load 1") + audio.Count("Load 2"); }

  test::ShowRig rig;
  std::unique_ptr<ShowMusic> sounds;
};

TEST_F(ShowSoundTest, TheShowPlaysItsSoundsAndReleasesThemAtTheStop) {
  dir.Write("Sounds/ding.wav", "x");
  dir.Write("photos/song.mp3", "x");
  StartShowWith({dir / "photos/p0.jpg", dir / "photos/p1.jpg"});
  EXPECT_EQ(audio.Count("Load 0"), 0);  // no sound effect while the show starts up
  NextPhoto();
  EXPECT_EQ(audio.Count("Load 0"), 1);
  EXPECT_TRUE(audio.ch[0].playing);
  EXPECT_EQ(audio.ch[rig.s().CurrentMusicPlayer].file, dir / "photos/song.mp3");
  NextPhoto();
  EXPECT_EQ(audio.Count("Load 0"), 2);
  EXPECT_EQ(MusicLoads(), 1);  // same folder: the song plays on
  rig.e().Form_KeyDown(vk::Escape);
  EXPECT_FALSE(audio.ch[0].loaded);
  EXPECT_FALSE(audio.ch[1].loaded);
  EXPECT_FALSE(audio.ch[2].loaded);
  EXPECT_FALSE(fade1.enabled || fade2.enabled);
}

// The last photo change moved to another folder, then the show falls
// asleep: the track of the new folder plays on through both night fades,
// which keep their sound effects but start no music.
TEST_F(ShowSoundTest, FallingAsleepAfterAFolderChangeStartsNoMusic) {
  dir.Write("Sounds/ding.wav", "x");
  dir.Write("A/a.mp3", "x");
  dir.Write("B/b.mp3", "x");
  StartShowWith({dir / "A/p0.jpg", dir / "B/p1.jpg", dir / "B/p2.jpg"});
  NextPhoto();
  NextPhoto();
  RunFades();
  const std::int16_t playing = rig.s().CurrentMusicPlayer;
  ASSERT_EQ(audio.ch[playing].file, dir / "B/b.mp3");
  ASSERT_EQ(MusicLoads(), 2);
  const int effects = audio.Count("Load 0");

  rig.e().Form_KeyDown(vk::N);
  ASSERT_TRUE(rig.s().NightModeOn);
  EXPECT_EQ(MusicLoads(), 2);
  EXPECT_EQ(rig.s().CurrentMusicPlayer, playing);
  EXPECT_TRUE(audio.ch[playing].playing);
  EXPECT_EQ(audio.ch[playing].volume, 1000);
  EXPECT_FALSE(fade1.enabled || fade2.enabled);
  EXPECT_EQ(audio.Count("Load 0"), effects + 2);

  // Waking with a photo of the same folder: the track still plays on.
  rig.e().Form_KeyDown(vk::N);
  EXPECT_EQ(rig.s().CurrentImagePath, dir / "B/p2.jpg");
  EXPECT_EQ(MusicLoads(), 2);
  EXPECT_TRUE(audio.ch[playing].playing);
}

}  // namespace
}  // namespace glim
