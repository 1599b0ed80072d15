/*
 * Routes the shared DoEvents hook to one pass of Qt's pending events.
 */
#include "platform/EventPump.h"

#include <QCoreApplication>

#include "services/Events.h"

namespace glim {

void InstallEventPump() {
  SetDoEventsHandler([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
}

}  // namespace glim
