#include "platform/GstAudioEngine.h"

#include <gst/gst.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "services/Conventions.h"

// How the pipelines' messages are read: each channel's bus is drained at the
// start of every call that works on the channel, not by a watch on the main
// loop. The callers only learn of a track's end or of a failure through these
// calls (the music logic compares position and duration at each photo
// change), so draining there gives the same answers as a watch would, keeps
// the engine free of any event-loop dependency (it behaves the same inside
// the show's nested loops, in the dialog and in tests without Qt), and never
// lets a message arrive while the caller is half-way through a channel. The
// only messages that matter are end-of-stream and errors; a channel's bus is
// emptied whenever it is used or released, so nothing piles up.

namespace glim {

namespace {

// playbin's flags: audio with its own volume stage, nothing else. Without the
// video and text streams an MP3's cover picture never opens a window.
constexpr guint kPlayFlagAudio = 1u << 1;
constexpr guint kPlayFlagSoftVolume = 1u << 4;

// LoadTrack waits this long for the file to preroll; a seek this long to settle.
constexpr GstClockTime kPrerollTimeout = 5 * GST_SECOND;
constexpr GstClockTime kSeekTimeout = 2 * GST_SECOND;

// The platform's volume: hundredths of a decibel, from -10000 (-100 dB) to 0.
constexpr std::int64_t kQuietestLevel = -10000;

bool EnsureGStreamer() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = gst_init_check(nullptr, nullptr, nullptr); });
  return ready;
}

// Linear gain of a level in hundredths of a decibel (0 is 1.0, -2000 is 0.1).
double GainOf(std::int32_t level) { return std::pow(10.0, level / 2000.0); }

// Nanoseconds as whole milliseconds, halves to even; 0 when not representable.
std::int32_t Milliseconds(gint64 ns) {
  if (ns <= 0) return 0;
  return ToInt32(static_cast<double>(ns) / 1e6).value_or(0);
}

// Why GStreamer could not open a file, from the error it posted.
std::string ErrorReason(GstMessage* error) {
  GError* err = nullptr;
  gst_message_parse_error(error, &err, nullptr);
  std::string reason;
  if (g_error_matches(err, GST_CORE_ERROR, GST_CORE_ERROR_MISSING_PLUGIN) ||
      g_error_matches(err, GST_STREAM_ERROR, GST_STREAM_ERROR_CODEC_NOT_FOUND))
    reason = "GStreamer has no plugin installed for its format.";
  else if (g_error_matches(err, GST_STREAM_ERROR, GST_STREAM_ERROR_TYPE_NOT_FOUND))
    // Typefinding knows only the formats of the plugins installed.
    reason =
        "GStreamer does not recognise its format: it is not a sound file, or no GStreamer plugin installed reads "
        "it.";
  else
    reason = std::string("GStreamer could not open it: ") + (err && err->message ? err->message : "unknown error");
  if (err) g_error_free(err);
  return reason;
}

// The reason of the first error the pipeline posted within `timeout`, or
// `otherwise` when it posted none.
std::string PostedError(GstElement* playbin, GstClockTime timeout, const char* otherwise) {
  GstBus* bus = gst_element_get_bus(playbin);
  GstMessage* msg = gst_bus_timed_pop_filtered(bus, timeout, GST_MESSAGE_ERROR);
  gst_object_unref(bus);
  if (!msg) return otherwise;
  std::string reason = ErrorReason(msg);
  gst_message_unref(msg);
  return reason;
}

// Sets the pipeline to PAUSED and waits until it has prerolled: the file has
// been opened, its type found, its decoder built and its first sound decoded.
// "" when it has, otherwise why not.
std::string Preroll(GstElement* playbin) {
  const GstStateChangeReturn r = gst_element_set_state(playbin, GST_STATE_PAUSED);
  if (r == GST_STATE_CHANGE_FAILURE) return PostedError(playbin, 0, "GStreamer could not open it.");
  if (r != GST_STATE_CHANGE_ASYNC) return "";
  GstBus* bus = gst_element_get_bus(playbin);
  GstMessage* msg = gst_bus_timed_pop_filtered(bus, kPrerollTimeout,
                                               static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR));
  gst_object_unref(bus);
  std::string reason;
  if (!msg)
    reason = "GStreamer did not finish opening it in time.";
  else if (GST_MESSAGE_TYPE(msg) == GST_MESSAGE_ERROR)
    reason = ErrorReason(msg);
  if (msg) gst_message_unref(msg);
  return reason;
}

bool IsParser(GstElement* element) {
  GstElementFactory* factory = gst_element_get_factory(element);
  const gchar* klass = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
  return klass && std::strstr(klass, "Parser");
}

// The length of a stream whose header does not give it (a constant-bitrate
// MP3 has none): its parser knows one only after a second or more of play,
// but can already turn the size of the stream into time from the frames it
// has seen. 0 when no parser can tell.
gint64 EstimateDuration(GstElement* playbin) {
  gint64 estimate = 0;
  GstIterator* it = gst_bin_iterate_recurse(GST_BIN(playbin));
  GValue item = G_VALUE_INIT;
  for (bool more = true; more && estimate <= 0;) {
    switch (gst_iterator_next(it, &item)) {
      case GST_ITERATOR_OK: {
        auto* element = GST_ELEMENT(g_value_get_object(&item));
        GstPad* in = IsParser(element) ? gst_element_get_static_pad(element, "sink") : nullptr;
        GstPad* out = in ? gst_element_get_static_pad(element, "src") : nullptr;
        gint64 bytes = 0;
        gint64 ns = 0;
        if (out && gst_pad_peer_query_duration(in, GST_FORMAT_BYTES, &bytes) && bytes > 0 &&
            gst_pad_query_convert(out, GST_FORMAT_BYTES, bytes, GST_FORMAT_TIME, &ns))
          estimate = ns;
        if (in) gst_object_unref(in);
        if (out) gst_object_unref(out);
        g_value_reset(&item);
        break;
      }
      case GST_ITERATOR_RESYNC:
        gst_iterator_resync(it);
        break;
      default:
        more = false;
    }
  }
  g_value_unset(&item);
  gst_iterator_free(it);
  return estimate;
}

}  // namespace

struct GstAudioEngine::Channel {
  GstElement* player = nullptr;  // the playbin; null while the channel is empty
  std::int32_t level = 0;        // volume in hundredths of a decibel, 0 is full
  gint64 duration = 0;           // ns, the last length the pipeline reported
  bool ended = false;            // played to its end, or broke off
  bool broken = false;           // the pipeline reported an error
  bool seeking = false;          // an end reported before a seek settles is stale
  std::string loadFailure;       // why the last load failed; "" after one that did not

  // Stops the pipeline (NULL state) before it is released. True when the
  // channel is empty afterwards and nothing failed on the way.
  bool Release() {
    if (!player) return true;
    const bool stopped = gst_element_set_state(player, GST_STATE_NULL) != GST_STATE_CHANGE_FAILURE;
    GstBus* bus = gst_element_get_bus(player);
    gst_bus_set_flushing(bus, TRUE);  // queued messages hold references to the elements
    gst_object_unref(bus);
    gst_object_unref(player);
    *this = Channel{};
    return stopped;
  }

  void DrainBus() {
    GstBus* bus = gst_element_get_bus(player);
    while (GstMessage* msg = gst_bus_pop(bus)) {
      switch (GST_MESSAGE_TYPE(msg)) {
        case GST_MESSAGE_EOS:
          if (!seeking) ended = true;
          break;
        case GST_MESSAGE_ASYNC_DONE:
          seeking = false;
          break;
        case GST_MESSAGE_ERROR:
          // The track cannot go on: it reads as ended, so the music moves on.
          broken = true;
          ended = true;
          break;
        default:
          break;
      }
      gst_message_unref(msg);
    }
    gst_object_unref(bus);
  }

  gint64 Duration() {
    gint64 ns = 0;
    if (gst_element_query_duration(player, GST_FORMAT_TIME, &ns) && ns > 0) duration = ns;
    return duration;
  }
};

GstAudioEngine::GstAudioEngine(std::string sinkFactory) : sink_(std::move(sinkFactory)) {
  if (sink_.empty()) {
    if (const char* env = std::getenv("GLIMMERLY_AUDIO_SINK")) sink_ = env;
  }
  for (auto& ch : channels_) ch = std::make_unique<Channel>();
}

GstAudioEngine::~GstAudioEngine() {
  for (auto& ch : channels_) ch->Release();
}

GstAudioEngine::Channel* GstAudioEngine::ChannelAt(std::int16_t player) const {
  if (player < 0 || player >= kChannels) return nullptr;
  return channels_[static_cast<std::size_t>(player)].get();
}

GstAudioEngine::Channel* GstAudioEngine::LoadedChannel(std::int16_t player) const {
  Channel* ch = ChannelAt(player);
  if (!ch || !ch->player) return nullptr;
  ch->DrainBus();
  return ch;
}

bool GstAudioEngine::LoadTrack(std::int16_t player, const std::string& file) {
  Channel* ch = ChannelAt(player);
  if (!ch) return false;
  // The old track goes first: a failed load leaves the channel empty, never
  // half replaced or still sounding.
  ch->Release();
  const auto fail = [ch](std::string reason) {
    ch->Release();
    ch->loadFailure = std::move(reason);
    return false;
  };

  // Only regular files: a folder cannot play, and a pipe would stall the load.
  std::error_code ec;
  if (file.empty()) return fail("No file is named.");
  if (!std::filesystem::exists(file, ec)) return fail("The file does not exist.");
  if (!std::filesystem::is_regular_file(file, ec)) return fail("It is not a file.");
  if (!EnsureGStreamer()) return fail("GStreamer could not be started.");

  // The path always names a local file, whatever it looks like.
  gchar* uri = gst_filename_to_uri(file.c_str(), nullptr);
  if (!uri) return fail("GStreamer cannot make an address of its name.");
  GstElement* playbin = gst_element_factory_make("playbin", nullptr);
  if (!playbin) {
    g_free(uri);
    return fail("GStreamer's playbin is missing (the GStreamer base plugins are not installed).");
  }
  gst_object_ref_sink(playbin);
  ch->player = playbin;
  g_object_set(playbin, "uri", uri, "flags", kPlayFlagAudio | kPlayFlagSoftVolume, "volume", 1.0, nullptr);
  g_free(uri);

  if (!sink_.empty()) {
    GstElement* sink = gst_element_factory_make(sink_.c_str(), nullptr);
    if (!sink) return fail("GStreamer has no audio output named " + sink_ + ".");
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "sync")) g_object_set(sink, "sync", TRUE, nullptr);
    g_object_set(playbin, "audio-sink", sink, nullptr);
  }

  const std::string refused = Preroll(playbin);
  if (!refused.empty()) return fail(refused);
  gint audioStreams = 0;
  g_object_get(playbin, "n-audio", &audioStreams, nullptr);
  if (audioStreams < 1) return fail("It holds no sound.");
  if (ch->Duration() <= 0) ch->duration = EstimateDuration(playbin);
  return true;
}

bool GstAudioEngine::PlayTrack(std::int16_t player) {
  Channel* ch = LoadedChannel(player);
  if (!ch || ch->broken) return false;
  return gst_element_set_state(ch->player, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

bool GstAudioEngine::StopTrack(std::int16_t player) {
  Channel* ch = LoadedChannel(player);
  if (!ch || ch->broken) return false;
  if (gst_element_set_state(ch->player, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) return false;
  // Wait (bounded) until the sink has really halted, so the position read
  // right after a stop stays put and no buffer still in flight is played.
  return gst_element_get_state(ch->player, nullptr, nullptr, GST_SECOND) != GST_STATE_CHANGE_FAILURE;
}

bool GstAudioEngine::TerminateEngine(std::int16_t player) {
  Channel* ch = ChannelAt(player);
  return ch && ch->Release();
}

bool GstAudioEngine::SetPlayBackVolume(std::int16_t player, std::int32_t volume) {
  Channel* ch = ChannelAt(player);
  if (!ch) return false;
  if (!ch->player) return true;
  // 1000 is full (0 dB), 500 is -20 dB, 0 is -40 dB. A level above full is
  // refused, as the platform refuses it, and the volume stays as it was.
  const std::int64_t level = (static_cast<std::int64_t>(volume) - 1000) * 4;
  if (level > 0 || level < kQuietestLevel) return false;
  ch->level = static_cast<std::int32_t>(level);
  g_object_set(ch->player, "volume", GainOf(ch->level), nullptr);
  return true;
}

std::int32_t GstAudioEngine::GetPlayBackVolume(std::int16_t player) {
  Channel* ch = LoadedChannel(player);
  if (!ch) return 0;
  return ToInt32(ch->level / 4.0).value_or(0) + 1000;
}

std::int32_t GstAudioEngine::GetTrackDuration(std::int16_t player) {
  Channel* ch = LoadedChannel(player);
  return ch ? Milliseconds(ch->Duration()) : 0;
}

std::int32_t GstAudioEngine::GetTrackposition(std::int16_t player) {
  Channel* ch = LoadedChannel(player);
  if (!ch) return 0;
  const gint64 duration = ch->Duration();
  // At its end a track reads exactly its length: that is how the music
  // logic knows it has ended.
  if (ch->ended) return Milliseconds(duration);
  gint64 ns = 0;
  if (!gst_element_query_position(ch->player, GST_FORMAT_TIME, &ns)) return 0;
  if (duration > 0 && ns > duration) ns = duration;
  return Milliseconds(ns);
}

bool GstAudioEngine::SetTrackPosition(std::int16_t player, std::int32_t ms) {
  Channel* ch = LoadedChannel(player);
  if (!ch || ch->broken || ms < 0) return false;
  if (!gst_element_seek_simple(ch->player, GST_FORMAT_TIME,
                               static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                               static_cast<gint64>(ms) * GST_MSECOND))
    return false;
  ch->ended = false;
  ch->seeking = true;
  // The seek flushes and prerolls again; wait for that, so the new position
  // reads back at once, whether the track is playing or stopped.
  const GstStateChangeReturn settled = gst_element_get_state(ch->player, nullptr, nullptr, kSeekTimeout);
  // An end reported by now was posted before the flush; once the seek has
  // settled, every later end is the track's own.
  ch->DrainBus();
  if (settled != GST_STATE_CHANGE_ASYNC) ch->seeking = false;
  return true;
}

std::string GstAudioEngine::LoadFailure(std::int16_t player) const {
  const Channel* ch = ChannelAt(player);
  return ch ? ch->loadFailure : std::string();
}

AudioEngine& TheAudioEngine() {
  static GstAudioEngine engine;
  return engine;
}

}  // namespace glim
