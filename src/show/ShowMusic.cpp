/*
 * Plays the show's sound effect and background music over the audio engine's channels.
 * Sound-effect work goes through a SoundJobs queue, either in order on one worker thread or at
 * once on the caller's thread. The log lines it collects are written by the show's thread at the
 * start of each entry point (FlushSoundLog). Folder music alternates between the channels held in
 * CurrentMusicPlayer and OtherMusicPlayer: the new track starts on one while a 200 ms volume-down
 * timer fades the other. Playlist music takes random tracks out of a list loaded from the playlist
 * file, so a track comes again only after the list has run out and been reloaded. StopSound drains
 * the queue and stops both fades before the engine's channels are released.
 */
#include "show/ShowMusic.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "services/Common.h"
#include "services/Conventions.h"
#include "services/Events.h"
#include "show/Playlist.h"
#include "show/ShowLog.h"
#include "startup/ProcessState.h"

namespace glim {

// The sound effect's audio work, run in order on one worker thread (started
// on first use), or at once on the caller's thread. Log lines wait for the
// show's thread to write them.
class SoundJobs {
 public:
  using Job = std::function<void(std::vector<std::string>& log)>;

  // The mode is fixed here; in worker mode no thread exists until the first Post.
  explicit SoundJobs(bool onWorker) : onWorker_(onWorker) {}
  // quit_ is set under the lock so the worker's wait sees it. Run returns only once the queue is
  // empty, so jobs already posted still run before join returns.
  ~SoundJobs() {
    {
      std::lock_guard<std::mutex> lock(m_);
      quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Post(Job job) {
    // Inline mode: the job runs on the caller's thread, and its lines are kept under the lock for
    // the next TakeLog, just as worker lines are.
    if (!onWorker_) {
      std::vector<std::string> lines;
      job(lines);
      std::lock_guard<std::mutex> lock(m_);
      log_.insert(log_.end(), lines.begin(), lines.end());
      return;
    }
    {
      std::lock_guard<std::mutex> lock(m_);
      queue_.push_back(std::move(job));
      // The worker is started under the lock on first use, so only one thread is ever created.
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
  }

  void Drain() {
    std::unique_lock<std::mutex> lock(m_);
    // busy_ covers the moment when a job has left the queue but is still running, so Drain returns
    // only after it finishes. In inline mode the queue stays empty and this returns at once.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

  std::vector<std::string> TakeLog() {
    std::lock_guard<std::mutex> lock(m_);
    // Hands out the collected lines and leaves the log empty, so each line is written once.
    return std::exchange(log_, {});
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
      // A quit with jobs still queued keeps running them; only a quit on an empty queue ends the
      // thread.
      if (queue_.empty()) return;  // quitting with nothing left to do
      Job job = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      // The lock is released while the job runs, so Post, Drain's predicate and TakeLog are not
      // held up by slow audio calls.
      lock.unlock();
      std::vector<std::string> lines;
      job(lines);
      lock.lock();
      log_.insert(log_.end(), lines.begin(), lines.end());
      busy_ = false;
      // Drain waiters are woken only when nothing is left, not after every job.
      if (queue_.empty()) idle_.notify_all();
    }
  }

  const bool onWorker_;
  std::mutex m_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  bool busy_ = false;
  bool quit_ = false;
  std::vector<std::string> log_;
  std::thread thread_;
};

namespace {

std::string PlayLine(bool ok, std::int16_t channel) {
  return ok ? "Started audio player " + std::to_string(channel) + " (playing correctly)"
            : "Unable to start playing the  audio track in player " + std::to_string(channel);
}

std::string LoadedLine(const std::string& name, std::int16_t channel) {
  return "File {" + name + "}  was loaded successfully in player " + std::to_string(channel);
}

}  // namespace

ShowMusic::ShowMusic(ShowState& state, AudioEngine& audio, ShowTimer& volDown1, ShowTimer& volDown2, SoundWork work)
    : s_(state),
      audio_(audio),
      volDown1_(volDown1),
      volDown2_(volDown2),
      jobs_(std::make_unique<SoundJobs>(work == SoundWork::OnWorkerThread)) {
  // Each 200 ms tick of a fade lowers the volume by 150 (see VolDownTimer_Timer). Both fades start
  // switched off.
  volDown1_.SetInterval(200);
  volDown2_.SetInterval(200);
  volDown1_.SetEnabled(false);
  volDown2_.SetEnabled(false);
}

ShowMusic::~ShowMusic() = default;

void ShowMusic::FlushSoundLog() {
  for (const std::string& line : jobs_->TakeLog()) ShowLog(line);
}

void ShowMusic::WaitForSoundWork() {
  jobs_->Drain();
  FlushSoundLog();
}

void ShowMusic::StopSound() {
  WaitForSoundWork();
  volDown1_.SetEnabled(false);
  volDown2_.SetEnabled(false);
}

// ---- the sound effect -------------------------------------------------------------

void ShowMusic::PlayAudio(std::int16_t channel) {
  // Lines left by earlier worker jobs are written first, on the show's thread.
  FlushSoundLog();
  // Only channels 0 to 2 are accepted; any other value does nothing.
  if (channel < 0 || channel > 2) return;
  AudioEngine& audio = audio_;
  if (s_.settings.RandomSound) {
    const FileList& sounds = s_.SoundsFileBox;
    const auto n = static_cast<std::int64_t>(sounds.ListCount());
    const std::int64_t k = RandomIndex(s_.rng, n);
    // Read before MarkLoaded below, so the job knows whether an earlier effect must be stopped
    // before the new load.
    const bool wasLoaded = Loaded(channel);
    ShowLog("Choosing random sound file " + std::to_string(k) + " of " + std::to_string(n));
    if (n == 0) {
      // An empty Sounds folder: nothing to load, the show goes on silently.
      ShowLog(">> " + sounds.Path() + "/");
      ShowLog("Unable to load random sound file, " + sounds.Path() + "/");
      return;
    }
    const std::string entry = sounds.List(static_cast<std::size_t>(k));
    const std::string file = JoinPath(sounds.Path(), entry);
    ShowLog(">> " + file);
    // Marked now, so that the stop releases whatever the worker loads.
    MarkLoaded(channel);
    // The strings are captured by value, but the audio engine is captured by reference. This is
    // why StopSound drains the queue before the channels are released.
    jobs_->Post([&audio, channel, wasLoaded, entry, file](std::vector<std::string>& log) {
      if (wasLoaded) StopSoundChannel(audio, channel);
      if (audio.LoadTrack(channel, file))
        log.push_back(LoadedLine(entry, channel));
      else
        log.push_back("Unable to load random sound file, " + file);
      log.push_back(PlayLine(audio.PlayTrack(channel), channel));
    });
    return;
  }
  // The chosen file, loaded at the start: rewound and played again.
  if (!Loaded(channel)) return;
  jobs_->Post([&audio, channel](std::vector<std::string>& log) {
    audio.SetTrackPosition(channel, 0);
    log.push_back(PlayLine(audio.PlayTrack(channel), channel));
  });
}

// ---- background music ----------------------------------------------------------------

void ShowMusic::PlayBackgroundMusic() {
  FlushSoundLog();
  if (s_.settings.RandomMusicFromFolder)
    PlayMusicFromFolder();
  else
    PlayPlaylist();
}

void ShowMusic::ReleaseChannel(std::int16_t channel) {
  // A fade still running on the channel would fade out and release the next
  // track it receives.
  if (channel == 1 || channel == 2) VolDownTimer(channel).SetEnabled(false);
  // Channel 0 has no fade timer; it is only stopped.
  StopSoundChannel(audio_, channel);
}

void ShowMusic::PlayPlaylist() {
  const std::int16_t current = s_.CurrentMusicPlayer;
  ShowLog("Background music ... ");
  // A loaded track whose position is still below its duration keeps playing. An unloaded channel
  // or a finished track goes on to pick a new one.
  if (Loaded(current) && audio_.GetTrackposition(current) < audio_.GetTrackDuration(current)) {
    ShowLog(" ... is still playing");
    return;
  }
  const std::string track = PickANewTrackFromPlaylist();
  // The "(empty)" marker together with an empty list means no track could be taken.
  if (lstMusicPlayList.empty() && track == "(empty)") {
    // No track to take: said once per show, not tried at every crossfade.
    const bool missing = !IsTrackFile(s_.settings.MusicPlaylist);
    // There is one flag for a missing playlist file and one for a playlist without tracks, so each
    // message appears at most once per show.
    bool& logged = missing ? playlistMissingLogged_ : playlistEmptyLogged_;
    if (!logged) {
      logged = true;
      ShowLog((missing ? "Music playlist not found : " : "No tracks in the music playlist : ") +
              s_.settings.MusicPlaylist);
    }
    return;
  }
  // The previous track, and any fade on it, is released before the same channel loads the new one.
  if (Loaded(current)) ReleaseChannel(current);
  if (!audio_.LoadTrack(current, track)) {
    ShowLog("Unable to load track : " + track);
    return;
  }
  ShowLog(LoadedLine(track, current));
  MarkLoaded(current);
  ShowLog(PlayLine(audio_.PlayTrack(current), current));
}

std::string ShowMusic::PickANewTrackFromPlaylist() {
  std::string result = "(empty)";
  ShowLog("  picking a random track from the playlist ");
  // The file is read again only when the list has run out.
  if (lstMusicPlayList.empty() && IsTrackFile(s_.settings.MusicPlaylist)) LoadMusicPlaylist();
  if (!lstMusicPlayList.empty()) {
    const auto k =
        static_cast<std::size_t>(RandomIndex(s_.rng, static_cast<std::int64_t>(lstMusicPlayList.ListCount())));
    result = lstMusicPlayList.List(k);
    lstMusicPlayList.RemoveItem(k);
  }
  ShowLog("  - chose : " + result);
  return result;
}

void ShowMusic::LoadMusicPlaylist() {
  const std::string& playlist = s_.settings.MusicPlaylist;
  ShowLog("LoadMusicPlaylist : " + playlist);
  // Backslashes become forward slashes before the folder part is taken. That folder is passed to
  // the track reader as its base.
  const std::string base = GetFolderFromPath(ReplaceAll(playlist, "\\", "/"));
  lstMusicPlayList.Clear();
  const auto bytes = ReadPlaylistFile(playlist);
  if (bytes) {
    for (const std::string& track : ReadPlaylistTracks(*bytes, base, IsTrackFile, [] { return Quitting; }))
      lstMusicPlayList.AddItem(track, 0);
    // A quit ends loading with whatever was read and skips the count line.
    if (Quitting) return;
  }
  ShowLog("(loaded in " + std::to_string(lstMusicPlayList.ListCount()) + " tracks) ");
}

void ShowMusic::PlayMusicFromFolder() {
  const std::int16_t current = s_.CurrentMusicPlayer;
  const std::int16_t other = s_.OtherMusicPlayer;
  try {
    bool change = true;
    // A new folder always changes the music. The same folder changes it only once the current
    // track has reached its duration.
    if (s_.LastPhotoFolder == s_.PhotoFolder) {
      change = false;
      ShowLog("(same folder, don't change the music) player " + std::to_string(current));
      ShowLog(" playback volume is " + std::to_string(audio_.GetPlayBackVolume(current)));
      if (audio_.GetTrackposition(current) >= audio_.GetTrackDuration(current)) {
        change = true;
        ShowLog("ah - but the song has ended");
      }
    }
    if (!change) return;

    ShowLog("Choosing random music track from current folder : " + s_.PhotoFolder);
    // A folder that does not exist lists nothing, like one without music.
    MusicFileBox.SetPath(s_.PhotoFolder);
    const auto n = static_cast<std::int64_t>(MusicFileBox.ListCount());
    if (Logging()) {
      BugLog(std::to_string(n) + " tracks found");
      for (std::size_t i = 0; i < MusicFileBox.ListCount(); ++i)
        BugLog("    " + std::to_string(i) + " " + MusicFileBox.List(i));
    }
    if (n == 0) {
      // Nothing to start: the track that plays goes on.
      ShowLog("(no music in this folder, the music goes on)");
      return;
    }
    // Every file equally likely.
    const std::int64_t k = RandomIndex(s_.rng, n);
    // The other channel is cleared, including any fade still running on it, before it takes the
    // new track. Otherwise that fade would fade out and release the new track.
    if (Loaded(other))
      ReleaseChannel(other);
    else
      VolDownTimer(other).SetEnabled(false);
    const std::string entry = MusicFileBox.List(static_cast<std::size_t>(k));
    const std::string track = JoinPath(MusicFileBox.Path(), entry);
    ShowLog("Choosing " + std::to_string(k) + " of " + std::to_string(n) + " > " + track);
    // The current track fades out while the other starts. A volume of 900 reaches 0 after 6 ticks,
    // about 1.2 seconds.
    if (Loaded(current)) VolDownTimer(current).SetEnabled(true);
    if (!audio_.LoadTrack(other, track)) {
      ShowLog("Unable to load track : " + track);
      return;
    }
    ShowLog(LoadedLine(entry, other));
    MarkLoaded(other);
    ShowLog(PlayLine(audio_.PlayTrack(other), other));
    // Swapped only after a successful load, so the next change fades this track and loads the
    // channel being faded now.
    std::swap(s_.CurrentMusicPlayer, s_.OtherMusicPlayer);
  } catch (const std::exception& e) {
    ShowLog(std::string("#### background music error 0 ") + e.what());
  }
}

void ShowMusic::VolDownTimer_Timer(std::int16_t Index) {
  FlushSoundLog();
  if (Index != 1 && Index != 2) return;
  // The volume is clamped at 0. For example, 400 goes to 250, then 100, then 0, and at 0 the timer
  // stops and the channel is released.
  std::int32_t v = audio_.GetPlayBackVolume(Index) - 150;
  if (v < 0) v = 0;
  audio_.SetPlayBackVolume(Index, v);
  if (v == 0) {
    VolDownTimer(Index).SetEnabled(false);
    StopSoundChannel(audio_, Index);
  }
}

}  // namespace glim
