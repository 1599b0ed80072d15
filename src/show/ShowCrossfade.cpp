// The crossfade, its self-tuning step time, the sounds that go with it, and
// the earlier screens it saves.
#include "services/Common.h"
#include "services/Conventions.h"
#include "services/Registry.h"
#include "show/Crossfade.h"
#include "show/ShowEngine.h"
#include "show/ShowLog.h"
#include "startup/ProcessState.h"

namespace glim {

void ShowEngine::ReadPerfSettings() {
  const std::string text = GetRegString("xFadeStepTime", FormatSingle(kFallbackStepTime));
  s_.settings.xFadeStepTime = ParseStepTime(text);
  ShowLog("Reading xfadesteptime from reg : " + FormatSingle(s_.settings.xFadeStepTime));
}

void ShowEngine::WritePerfSettings() {
  const RegError e =
      RegWriteString("Tallowmoor", "Glimmerly", "xFadeStepTime", FormatSingle(SaneStepTime(s_.settings.xFadeStepTime)));
  if (e)
    ReportWriteFailure("Could not write xFadeStepTime to " + RegistryFilePath("Tallowmoor", "Glimmerly") + ": " +
                       e.message);
}

bool ShowEngine::NewCrossfade(Dib& nextDIB, std::int32_t nextX, std::int32_t nextY, std::int32_t nextW,
                              std::int32_t nextH, std::int32_t photoX, std::int32_t photoY, std::int16_t WhatMonitor,
                              float xFadeTime, CrossfadeKind kind) {
  const bool photoChange = kind == CrossfadeKind::Photo;
  s_.CrossfadeRunning = true;
  ShowLog("Start of Crossfade Routine.  Xfade area of new image: " + std::to_string(nextX) + "," +
          std::to_string(nextY) + "  " + std::to_string(nextW) + " x " + std::to_string(nextH));
  ShowLog("                                Placing thePhoto at : " + std::to_string(photoX) + "," +
          std::to_string(photoY));
  ShowLog("                                        Monitor Set : " + std::to_string(WhatMonitor));

  if (!s_.StartingUp && s_.settings.PlaySound) PlayAudio(0);
  view_.MakeTopmost();
  SaveCurrentDesktopInPreviousStack();

  // Only a photo change takes the photo off the head of the queue; the start
  // panel and the night pictures are no photos.
  PhotoOnScreen photo;
  if (photoChange && p_.pool->TakeQueueHeadOnScreen(photo)) {
    SetPhotoOnScreen(photo);
    s_.LastPhotoFolder = s_.PhotoFolder;
    s_.PhotoFolder = GetFolderPath(s_.CurrentImagePath);
  }
  // The music follows the photos, and a night fade brings none: its music
  // test would only see again the folder change of the last photo, and the
  // track that plays when the show falls asleep plays on to its end.
  if (s_.settings.PlayMusic && kind != CrossfadeKind::Night) PlayBackgroundMusic();

  view_.SetBootStatus("Crossfading ... ");
  view_.StartFadeFromScreen();
  s_.BackIndex = -1;
  view_.HideEarlierScreens();
  view_.ClearPhoto();
  view_.ClearFadeTo();
  if (nextDIB) view_.LoadFadeTo(nextDIB.get(), nextX, nextY, nextW, nextH);

  if (s_.settings.xFadeStepTime == 0) s_.settings.xFadeStepTime = kFallbackStepTime;
  s_.xFadeStepSleep = StepSleep(xFadeTime, s_.settings.xFadeStepTime);
  const std::int64_t start = clock_.NowMs();
  ShowLog("Starting Crossfade of FadeTo over FadeFrom  : stepsize increment is 0.1 Speed is " +
          std::to_string(s_.xFadeStepSleep));

  const ScreenRect target = s_.mon.Screen(WhatMonitor);
  const auto alphas = CrossfadeAlphas();
  // The pauses keep each step on its time, whatever the drawing costs, so
  // that even the first crossfade of a show lasts what it should.
  CrossfadePacer pacer(xFadeTime, start);
  for (int step = 0; step < kCrossfadeSteps; ++step) {
    clock_.Sleep(pacer.PauseBefore(step, clock_.NowMs()));
    view_.BlendStep(alphas[static_cast<std::size_t>(step)], target.left, target.top);
    // Interrupted: the caller stops the show; nothing here changes further.
    if (Quitting) return false;
    DoEvents();
  }

  s_.xFadeDuration = static_cast<float>(clock_.NowMs() - start) / 1000.0f;
  view_.FinishCrossfade(nextDIB.get(), photoX, photoY);
  nextDIB.reset();

  if (s_.xFadeStepSleep == 0) s_.xFadeStepSleep = 1;
  s_.settings.xFadeStepTime = TunedStepTime(s_.settings.xFadeStepTime, s_.xFadeDuration, pacer.MeanPauseMs());
  ShowLog("(xfade step is now " + FormatSingle(s_.settings.xFadeStepTime) + ")");

  if (photoChange) std::swap(s_.FrameSlot, s_.NextFrameSlot);
  s_.CrossfadeRunning = false;
  s_.NextChangeTime = clock_.NowMs() + static_cast<std::int64_t>(s_.settings.ImageInterval) * 1000;
  if (photoChange) s_.DimensionsText[static_cast<std::size_t>(s_.NextFrameSlot)].clear();
  ShowLog("CROSSFADE COMPLETE                  (the crossfade took " + FormatSingle(s_.xFadeDuration) + " s)");
  ShowLog(" ");
  return true;
}

void ShowEngine::PlayAudio(std::int16_t channel) {
  if (p_.sound) p_.sound->PlayAudio(channel);
}

void ShowEngine::PlayBackgroundMusic() {
  if (p_.sound) p_.sound->PlayBackgroundMusic();
}

void ShowEngine::SaveCurrentDesktopInPreviousStack() {
  for (int i = s_.PrevCanvasTop; i >= 1; --i)
    prevCanvas_[static_cast<std::size_t>(i)] = prevCanvas_[static_cast<std::size_t>(i - 1)];
  prevCanvas_[0] = view_.CaptureShowArea();
  if (s_.PrevCanvasTop < s_.PrevCanvasMax) ++s_.PrevCanvasTop;
  if (savedScreens_ < 4) ++savedScreens_;
}

void ShowEngine::ShowPrevCanvas(std::int16_t CanvasNumber) {
  if (CanvasNumber < 0 || CanvasNumber >= savedScreens_) return;
  const ScreenPicturePtr& picture = prevCanvas_[static_cast<std::size_t>(CanvasNumber)];
  if (!picture) return;
  p_.MainTimer->SetEnabled(false);
  view_.SetPhotoVisible(false);
  view_.ShowEarlierScreen(*picture);
  // On again, whatever it was: a panorama scroll that the back key stops
  // had switched it off, and the show must go on.
  p_.MainTimer->SetEnabled(true);
}

}  // namespace glim
