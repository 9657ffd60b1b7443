// Random backgrounds (G): fills a chosen region with many random objects of one kind
// in a colour scheme; any key ends the run after two more objects (one more building).
#include "backgrounds/backgrounds.h"
#include "core/commands.h"
#include "core/editor_state.h"
#include "platform/services.h"

namespace {

bool Clipped(int kind) { return kind == kCircles || kind == kPlanets || kind == kRings; }

void DrawObjects(BackgroundRun& run)
{
    int last = run.count;
    int after = run.kind == kBuildings ? 1 : 2;   // objects drawn after a key
    for (int n = 1; n <= last; n++) {
        int keys = DrawBackgroundObject(run);
        if (run.kind != kCrystals && !PollKey().empty()) keys++;
        if (keys > 0) n = last - after;
    }
}

}  // namespace

void GenerateBackground()
{
    BackgroundRun run;
    if (!AskBackground(run)) return;
    if (run.kind == kMenuEscaped) return;
    bool clipped = Clipped(run.kind);
    if (clipped && !StartClipping()) return;
    DrawObjects(run);
    if (clipped) EndClipping();
}
