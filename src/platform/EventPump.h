#pragma once
namespace glim {
// Points DoEvents at the Qt event loop (QCoreApplication::processEvents).
void InstallEventPump();
}  // namespace glim
