#include <gst/base/gstbasesink.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GstAudioEngine.h"
#include "support/TempDir.h"
#include "support/ToneWav.h"
#include "support/WaitFor.h"

// ---- A sink that measures what reaches it -----------------------------------
// Each instance keeps the peak of the last buffer it rendered and a count of
// buffers; the live instances are listed in the order they were made, which
// is the order of the LoadTrack calls that made them.

struct GlimProbeSink {
  GstBaseSink parent;
  float peak;
  long buffers;
};
struct GlimProbeSinkClass {
  GstBaseSinkClass parent_class;
};

G_DEFINE_TYPE(GlimProbeSink, glim_probe_sink, GST_TYPE_BASE_SINK)

namespace {
std::mutex probeMutex;
std::vector<GlimProbeSink*> liveProbes;
}  // namespace

static GstFlowReturn glim_probe_sink_render(GstBaseSink* base, GstBuffer* buffer) {
  auto* self = reinterpret_cast<GlimProbeSink*>(base);
  GstMapInfo map;
  if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_FLOW_ERROR;
  float peak = 0;
  const std::size_t n = map.size / sizeof(float);
  for (std::size_t i = 0; i < n; ++i) {
    float v;
    std::memcpy(&v, map.data + i * sizeof(float), sizeof v);
    peak = std::max(peak, std::fabs(v));
  }
  gst_buffer_unmap(buffer, &map);
  std::lock_guard<std::mutex> lock(probeMutex);
  self->peak = peak;
  ++self->buffers;
  return GST_FLOW_OK;
}

static void glim_probe_sink_finalize(GObject* object) {
  {
    std::lock_guard<std::mutex> lock(probeMutex);
    std::erase(liveProbes, reinterpret_cast<GlimProbeSink*>(object));
  }
  G_OBJECT_CLASS(glim_probe_sink_parent_class)->finalize(object);
}

static void glim_probe_sink_class_init(GlimProbeSinkClass* klass) {
  static GstStaticPadTemplate sinkTemplate =
      GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS,
                              GST_STATIC_CAPS("audio/x-raw, format=(string)F32LE, layout=(string)interleaved"));
  auto* element = GST_ELEMENT_CLASS(klass);
  gst_element_class_add_static_pad_template(element, &sinkTemplate);
  gst_element_class_set_static_metadata(element, "Level probe", "Sink/Audio", "Measures the sound", "Glimmerly");
  GST_BASE_SINK_CLASS(klass)->render = glim_probe_sink_render;
  G_OBJECT_CLASS(klass)->finalize = glim_probe_sink_finalize;
}

static void glim_probe_sink_init(GlimProbeSink* self) {
  self->peak = 0;
  self->buffers = 0;
  std::lock_guard<std::mutex> lock(probeMutex);
  liveProbes.push_back(self);
}

namespace glim {
namespace {

constexpr const char* kProbe = "glimprobesink";

struct ProbeReading {
  float peak = -1;
  long buffers = -1;
};

std::size_t LiveProbes() {
  std::lock_guard<std::mutex> lock(probeMutex);
  return liveProbes.size();
}

ProbeReading Probe(std::size_t index) {
  std::lock_guard<std::mutex> lock(probeMutex);
  if (index >= liveProbes.size()) return {};
  return {liveProbes[index]->peak, liveProbes[index]->buffers};
}

// Whether the probe has settled in the paused state, where it renders nothing.
bool ProbePaused(std::size_t index) {
  GstElement* probe = nullptr;
  {
    std::lock_guard<std::mutex> lock(probeMutex);
    if (index >= liveProbes.size()) return false;
    probe = GST_ELEMENT(gst_object_ref(liveProbes[index]));
  }
  GstState state = GST_STATE_VOID_PENDING;
  const bool paused =
      gst_element_get_state(probe, &state, nullptr, 0) == GST_STATE_CHANGE_SUCCESS && state == GST_STATE_PAUSED;
  gst_object_unref(probe);
  return paused;
}

using test::WaitFor;

// A mono 16-bit PCM WAV of `frames` samples at `rate`: a square wave of half
// full scale, so every buffer's peak is 0.5 at full volume. `tail` ends the
// data chunk (bytes that make no whole sample).
std::string Wav(std::uint32_t rate, std::uint32_t frames, std::string_view tail = {}) {
  std::string data;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const auto v = static_cast<std::uint16_t>((i / 10) % 2 ? 16384 : -16384);
    data += static_cast<char>(v & 0xFF);
    data += static_cast<char>(v >> 8);
  }
  data += tail;
  return test::PcmWav(data, rate, 1);
}

bool HaveElement(const char* name) {
  GstElementFactory* f = gst_element_factory_find(name);
  if (f) gst_object_unref(f);
  return f != nullptr;
}

// Encodes `seconds` of a tone as a constant-bitrate MP3 without a length in
// its header, as most such files are; false when no encoder is installed.
bool MakeMp3(const std::string& path, double seconds) {
  if (!HaveElement("lamemp3enc")) return false;
  const std::string launch =
      "audiotestsrc wave=sine samplesperbuffer=441 num-buffers=" + std::to_string(static_cast<int>(seconds * 100)) +
      " ! audio/x-raw,rate=44100,channels=1 ! lamemp3enc target=bitrate bitrate=128 cbr=true ! filesink name=out";
  GstElement* pipeline = gst_parse_launch(launch.c_str(), nullptr);
  if (!pipeline) return false;
  GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
  g_object_set(out, "location", path.c_str(), nullptr);
  gst_object_unref(out);
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* msg = gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND,
                                               static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  const bool ok = msg && GST_MESSAGE_TYPE(msg) == GST_MESSAGE_EOS;
  if (msg) gst_message_unref(msg);
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return ok;
}

bool HaveMidiDecoder() {
  GList* decoders = gst_element_factory_list_get_elements(
      GST_ELEMENT_FACTORY_TYPE_DECODER | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO, GST_RANK_NONE);
  GstCaps* midi = gst_caps_from_string("audio/midi; audio/x-midi-event");
  GList* fit = gst_element_factory_list_filter(decoders, midi, GST_PAD_SINK, FALSE);
  const bool have = fit != nullptr;
  gst_plugin_feature_list_free(fit);
  gst_plugin_feature_list_free(decoders);
  gst_caps_unref(midi);
  return have;
}

// One channel's readings that show whether it holds a track.
void ExpectEmpty(GstAudioEngine& engine, std::int16_t ch) {
  EXPECT_EQ(engine.GetTrackDuration(ch), 0);
  EXPECT_EQ(engine.GetTrackposition(ch), 0);
  EXPECT_EQ(engine.GetPlayBackVolume(ch), 0);
  EXPECT_FALSE(engine.PlayTrack(ch));
}

class GstAudioEngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gst_init(nullptr, nullptr);
    gst_element_register(nullptr, kProbe, GST_RANK_NONE, glim_probe_sink_get_type());
    // Dropping a pipeline that is not in the NULL state is a critical warning
    // of GStreamer; it must fail the test.
    g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR));
  }

  test::TempDir dir;
};

TEST_F(GstAudioEngineTest, ReportsDurationAndPositionInMilliseconds) {
  GstAudioEngine engine("fakesink");
  EXPECT_EQ(engine.GetTrackDuration(0), 0);  // empty channel

  // 34567 samples at 10 kHz: 3.4567 s.
  ASSERT_TRUE(engine.LoadTrack(0, dir.Write("a.wav", Wav(10000, 34567))));
  EXPECT_EQ(engine.GetTrackDuration(0), 3457);
  EXPECT_EQ(engine.GetTrackposition(0), 0);
  EXPECT_TRUE(engine.SetTrackPosition(0, 1500));
  EXPECT_EQ(engine.GetTrackposition(0), 1500);
  EXPECT_FALSE(engine.SetTrackPosition(0, -1));
  EXPECT_EQ(engine.GetTrackposition(0), 1500);

  const std::string mp3 = dir / "b.mp3";
  if (MakeMp3(mp3, 1.0)) {
    ASSERT_TRUE(engine.LoadTrack(2, mp3));
    EXPECT_NEAR(engine.GetTrackDuration(2), 1000, 120);
  }
}

TEST_F(GstAudioEngineTest, VolumeReadsBackOnTheDecibelScale) {
  GstAudioEngine engine("fakesink");
  EXPECT_TRUE(engine.SetPlayBackVolume(1, 500));  // empty channel: nothing to do
  EXPECT_EQ(engine.GetPlayBackVolume(1), 0);

  ASSERT_TRUE(engine.LoadTrack(1, dir.Write("a.wav", Wav(10000, 10000))));
  EXPECT_EQ(engine.GetPlayBackVolume(1), 1000);
  for (std::int32_t v : {1000, 850, 500, 0}) {
    EXPECT_TRUE(engine.SetPlayBackVolume(1, v)) << v;
    EXPECT_EQ(engine.GetPlayBackVolume(1), v);
  }
  EXPECT_TRUE(engine.SetPlayBackVolume(1, 500));
  for (std::int32_t refused : {1001, INT32_MAX, INT32_MIN}) {
    EXPECT_FALSE(engine.SetPlayBackVolume(1, refused)) << refused;
    EXPECT_EQ(engine.GetPlayBackVolume(1), 500);
  }

  // Channels outside 0 to 2 do nothing.
  EXPECT_FALSE(engine.SetPlayBackVolume(3, 500));
  EXPECT_FALSE(engine.LoadTrack(-1, dir / "a.wav"));
  EXPECT_EQ(engine.GetPlayBackVolume(3), 0);
}

TEST_F(GstAudioEngineTest, TrackPlayedToItsEndReadsPositionEqualToDuration) {
  struct Case {
    const char* name;
    std::string wav;        // empty: an MP3 of 0.2 s
    std::int32_t duration;  // -1: whatever the MP3's length reads
  };
  const Case cases[] = {
      {"short.wav", Wav(10000, 2000), 200},
      // 200 samples and 3 stray bytes: the header's length (201.5 ms) runs
      // past the last whole sample, where the position stops.
      {"odd.wav", Wav(1000, 200, "xyz"), 202},
      {"short.mp3", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / c.name;
    if (c.wav.empty()) {
      if (!MakeMp3(path, 0.2)) continue;
    } else {
      dir.Write(c.name, c.wav);
    }
    GstAudioEngine engine("fakesink");
    ASSERT_TRUE(engine.LoadTrack(1, path));
    const std::int32_t duration = engine.GetTrackDuration(1);
    if (c.duration >= 0) {
      EXPECT_EQ(duration, c.duration);
    }
    ASSERT_GT(duration, 0);
    EXPECT_LT(engine.GetTrackposition(1), duration);

    ASSERT_TRUE(engine.PlayTrack(1));
    EXPECT_TRUE(WaitFor([&] { return engine.GetTrackposition(1) == engine.GetTrackDuration(1); }));
    EXPECT_EQ(engine.GetPlayBackVolume(1), 1000);  // still loaded at its end

    // Rewound, it plays once more to its end (the photo-change sound). The
    // channel still runs, so it may have started again already.
    ASSERT_TRUE(engine.SetTrackPosition(1, 0));
    EXPECT_LT(engine.GetTrackposition(1), engine.GetTrackDuration(1));
    ASSERT_TRUE(engine.PlayTrack(1));
    EXPECT_TRUE(WaitFor([&] { return engine.GetTrackposition(1) == engine.GetTrackDuration(1); }));
  }
}

TEST_F(GstAudioEngineTest, FailedLoadLeavesTheChannelEmpty) {
  const std::string good = dir.Write("good.wav", Wav(10000, 50000));
  struct Case {
    const char* what;
    std::string path;
  };
  const Case cases[] = {
      {"missing file", dir / "missing.wav"},
      {"text named .mp3", dir.Write("text.mp3", "This is not a sound, only a few words of text.\r\n")},
      {"empty file", dir.Write("empty.wav", "")},
      {"folder", dir.MakeDir("folder.mp3")},
      {"empty path", ""},
  };
  GstAudioEngine engine(kProbe);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A track plays on the channel when the bad file is loaded over it.
    ASSERT_TRUE(engine.LoadTrack(2, good));
    ASSERT_TRUE(engine.PlayTrack(2));
    ASSERT_TRUE(WaitFor([] { return Probe(0).buffers > 0; }));

    EXPECT_FALSE(engine.LoadTrack(2, c.path));
    ExpectEmpty(engine, 2);
    EXPECT_EQ(LiveProbes(), 0u);  // the old pipeline is stopped and gone
  }
}

TEST_F(GstAudioEngineTest, MidiPlaysOnlyWithADecoder) {
  // One note of a quarter beat, then the end of the track.
  const char track[] = "\x00\x90\x3C\x40\x60\x80\x3C\x40\x00\xFF\x2F\x00";
  std::string midi("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x0C", 22);
  midi.append(track, 12);
  GstAudioEngine engine("fakesink");
  const bool loaded = engine.LoadTrack(0, dir.Write("tune.mid", midi));
  EXPECT_EQ(loaded, HaveMidiDecoder());
  if (!loaded) ExpectEmpty(engine, 0);
}

TEST_F(GstAudioEngineTest, LoadingOverAChannelReplacesItsTrack) {
  GstAudioEngine engine(kProbe);
  ASSERT_TRUE(engine.LoadTrack(1, dir.Write("a.wav", Wav(10000, 50000))));
  ASSERT_TRUE(engine.PlayTrack(1));
  ASSERT_TRUE(engine.SetPlayBackVolume(1, 300));
  ASSERT_TRUE(WaitFor([] { return Probe(0).buffers > 0; }));

  ASSERT_TRUE(engine.LoadTrack(1, dir.Write("b.wav", Wav(10000, 12345))));
  EXPECT_EQ(LiveProbes(), 1u);
  EXPECT_EQ(Probe(0).buffers, 0);               // the new track waits for PlayTrack
  EXPECT_EQ(engine.GetTrackDuration(1), 1234);  // 1234.5 ms, halves to even
  EXPECT_EQ(engine.GetTrackposition(1), 0);
  EXPECT_EQ(engine.GetPlayBackVolume(1), 1000);
}

TEST_F(GstAudioEngineTest, StopHaltsWithoutReleasingAndTerminateReleases) {
  GstAudioEngine engine(kProbe);
  EXPECT_TRUE(engine.TerminateEngine(0));  // empty channel, twice
  EXPECT_TRUE(engine.TerminateEngine(0));
  EXPECT_FALSE(engine.TerminateEngine(3));
  EXPECT_FALSE(engine.StopTrack(0));

  ASSERT_TRUE(engine.LoadTrack(0, dir.Write("a.wav", Wav(10000, 50000))));
  ASSERT_TRUE(engine.PlayTrack(0));
  // Playing for real: the sink renders (the start is asynchronous, and the
  // sink passes through the pause on its way to playing).
  ASSERT_TRUE(WaitFor([&] { return Probe(0).buffers > 0 && engine.GetTrackposition(0) > 0; }));
  ASSERT_TRUE(engine.StopTrack(0));
  // On a loaded machine the sink may take a while to settle in its pause.
  ASSERT_TRUE(WaitFor([] { return ProbePaused(0); }));
  const std::int32_t at = engine.GetTrackposition(0);
  const long rendered = Probe(0).buffers;
  // While another channel plays a second of its track, the halted one stays put.
  ASSERT_TRUE(engine.LoadTrack(1, dir.Write("b.wav", Wav(10000, 50000))));
  ASSERT_TRUE(engine.PlayTrack(1));
  ASSERT_TRUE(WaitFor([&] { return engine.GetTrackposition(1) >= 1000 && Probe(1).buffers > 1; }));
  EXPECT_EQ(engine.GetTrackposition(0), at);
  EXPECT_EQ(Probe(0).buffers, rendered);
  EXPECT_EQ(engine.GetTrackDuration(0), 5000);

  ASSERT_TRUE(engine.PlayTrack(0));  // goes on from where it halted
  EXPECT_TRUE(WaitFor([&] { return engine.GetTrackposition(0) > at; }));

  EXPECT_TRUE(engine.TerminateEngine(0));
  EXPECT_EQ(LiveProbes(), 1u);  // only the other channel's
  EXPECT_TRUE(engine.TerminateEngine(1));
  EXPECT_EQ(LiveProbes(), 0u);
  ExpectEmpty(engine, 0);
  EXPECT_FALSE(engine.SetTrackPosition(0, 0));
  EXPECT_TRUE(StopSoundChannel(engine, 0));
}

TEST_F(GstAudioEngineTest, OneChannelFadesInStepsWhileTheOtherPlays) {
  GstAudioEngine engine(kProbe);
  const std::string tone = dir.Write("tone.wav", Wav(10000, 150000));  // 15 s
  ASSERT_TRUE(engine.LoadTrack(1, tone));                              // its sink is probe 0
  ASSERT_TRUE(engine.LoadTrack(2, tone));                              // probe 1
  ASSERT_TRUE(engine.PlayTrack(1));
  ASSERT_TRUE(engine.PlayTrack(2));
  ASSERT_TRUE(WaitFor([] { return Probe(0).buffers > 0 && Probe(1).buffers > 0; }));
  EXPECT_NEAR(Probe(0).peak, 0.5, 0.01);

  // The show's fade: 150 units a step, from full volume down to silence.
  for (std::int32_t v : {850, 700, 550, 400, 250, 100, 0}) {
    SCOPED_TRACE(v);
    ASSERT_TRUE(engine.SetPlayBackVolume(1, v));
    EXPECT_EQ(engine.GetPlayBackVolume(1), v);
    // 1000 is 0 dB and every unit below it 0.04 dB: 500 is a tenth, 0 a hundredth.
    const double peak = 0.5 * std::pow(10.0, (v - 1000) * 4 / 2000.0);
    EXPECT_TRUE(WaitFor([&] { return std::fabs(Probe(0).peak - peak) < peak * 0.02; }))
        << "heard " << Probe(0).peak << ", expected " << peak;
    const long other = Probe(1).buffers;
    EXPECT_TRUE(WaitFor([&] { return Probe(1).buffers > other; }));  // the other channel plays on
    EXPECT_NEAR(Probe(1).peak, 0.5, 0.01);
  }
  EXPECT_TRUE(StopSoundChannel(engine, 1));
  EXPECT_EQ(LiveProbes(), 1u);
  ExpectEmpty(engine, 1);
  const std::int32_t at = engine.GetTrackposition(2);
  EXPECT_GT(at, 0);
  EXPECT_TRUE(WaitFor([&] { return engine.GetTrackposition(2) > at; }));
  EXPECT_EQ(engine.GetPlayBackVolume(2), 1000);
}

TEST_F(GstAudioEngineTest, SinkComesFromTheEnvironmentWhenNoneIsGiven) {
  setenv("GLIMMERLY_AUDIO_SINK", kProbe, 1);
  GstAudioEngine engine;
  unsetenv("GLIMMERLY_AUDIO_SINK");
  EXPECT_EQ(engine.AudioSink(), kProbe);
  ASSERT_TRUE(engine.LoadTrack(0, dir.Write("a.wav", Wav(10000, 1000))));
  EXPECT_EQ(LiveProbes(), 1u);

  engine.SetAudioSink("no-such-sink-element");
  EXPECT_FALSE(engine.LoadTrack(0, dir / "a.wav"));
  ExpectEmpty(engine, 0);
}

}  // namespace
}  // namespace glim
