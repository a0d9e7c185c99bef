/*
 * Lists the Alt+Enter pressings a desktop test sends and plays one through an X client, either in
 * one batch or event by event with a pause after each.
 */
#include "support/alt_enter.h"

#include <chrono>
#include <thread>

namespace {

const std::vector<KeyEvent> kAltLetGoLast = {
    {"Alt_L", true}, {"Return", true}, {"Return", false}, {"Alt_L", false}};
// Alt is let go before Enter.
const std::vector<KeyEvent> kAltLetGoFirst = {
    {"Alt_L", true}, {"Return", true}, {"Alt_L", false}, {"Return", false}};

}  // namespace

// A gap of -1 sends one batch; 0 sends each event in its own call but with no pause.
const std::vector<Pressing> kAltEnterPressings = {
    {"at once", kAltLetGoLast, -1},
    {"0 ms apart", kAltLetGoLast, 0},
    {"30 ms apart", kAltLetGoLast, 30},
    {"50 ms apart", kAltLetGoLast, 50},
    {"120 ms apart", kAltLetGoLast, 120},
    {"Alt let go first, 30 ms apart", kAltLetGoFirst, 30},
    {"Alt let go first, 50 ms apart", kAltLetGoFirst, 50},
    {"right Alt, 50 ms apart",
     {{"Alt_R", true}, {"Return", true}, {"Return", false}, {"Alt_R", false}},
     50},
};

void Send(XClient& client, const Pressing& pressing) {
  // A negative gap sends the whole list in a single Keys call.
  if (pressing.gapMs < 0) return client.Keys(pressing.events);
  for (const KeyEvent& event : pressing.events) {
    client.Keys({event});
    // The pause follows every event, the last included.
    std::this_thread::sleep_for(std::chrono::milliseconds(pressing.gapMs));
  }
}
