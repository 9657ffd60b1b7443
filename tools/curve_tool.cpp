// The curve of the adjustable shapes: an ellipse or arc that the keys move, size,
// colour and bend until Enter keeps it or Esc drops it.
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"
#include "platform/graphics.h"
#include "tools/tool_support.h"

namespace {

// Each turn of the loop draws the curve from a local shape record, waits for a key, takes the
// drawing off and lets the key change the record. The page itself holds no trace of the shape
// until Enter leaves the last drawing in place.
constexpr float kDegreesPerRadian = 57.324f;
constexpr float kRoundEccentricity = 55.0f;
constexpr int kMaxRadius = 32767;

void DrawCurve(const CurveShape& c)
{
    DrawEllipse(c.x, c.y, c.radius, c.colour, c.startDegrees / kDegreesPerRadian,
                c.endDegrees / kDegreesPerRadian, c.eccentricity / kRoundEccentricity);
}

// Passing an end jumps to the other end and drops the excess: 350 + 15 gives 0, not 5. Exactly 360
// stays, so a full turn can be reached.
float AngleUp(float a, int step) { a += step; return a > 360 ? 0 : a; }
float AngleDown(float a, int step) { a -= step; return a < 0 ? 360 : a; }

void MoveCentre(CurveShape& c, int dx, int dy)
{
    // Each axis is limited by itself, so a diagonal move at an edge slides along it. Only the
    // centre is bounded; the outline may reach past the page.
    c.x = ClampHigh(ClampLow(c.x + dx, 0), ed.pageRight);
    c.y = ClampHigh(ClampLow(c.y + dy, 0), ed.pageBottom);
}

}  // namespace

void ApplyCurveKey(CurveShape& c, const std::string& key, int step)
{
    // Letter case matters: S and E raise an angle, but A lowers the eccentricity and a raises it.
    // Other keys change nothing.
    if (key == kKeyUp) MoveCentre(c, 0, -step);
    else if (key == kKeyDown) MoveCentre(c, 0, step);
    else if (key == kKeyLeft) MoveCentre(c, -step, 0);
    else if (key == kKeyRight) MoveCentre(c, step, 0);
    else if (key == kKeyHome) MoveCentre(c, -step, -step);
    else if (key == kKeyPgUp) MoveCentre(c, step, -step);
    else if (key == kKeyEnd) MoveCentre(c, -step, step);
    else if (key == kKeyPgDn) MoveCentre(c, step, step);
    else if (key == "+") { c.colour += step; if (c.colour > 15) c.colour = 0; }
    else if (key == "-") { c.colour -= step; if (c.colour < 0) c.colour = 15; }
    else if (key == ">") c.radius = ClampHigh(c.radius + step, kMaxRadius);
    else if (key == "<") c.radius = ClampLow(c.radius - step, 0);
    else if (key == "S") c.startDegrees = AngleUp(c.startDegrees, step);
    else if (key == "s") c.startDegrees = AngleDown(c.startDegrees, step);
    else if (key == "E") c.endDegrees = AngleUp(c.endDegrees, step);
    else if (key == "e") c.endDegrees = AngleDown(c.endDegrees, step);
    else if (key == "A") { c.eccentricity -= step; if (c.eccentricity < 1) c.eccentricity = 1; }
    else if (key == "a") c.eccentricity += step;
}

void CurveTool()
{
    DisarmTrap();
    CurveShape c{ed.cursorX, ed.cursorY, ed.drawColor, 40, 0.0f, 360.0f, 50.0f};
    KeyRepeat repeat;
    for (;;) {
        DrawCurve(c);
        std::string key = WaitForKey();
        // Counted before the key is applied, so the 16th press in a row already moves by 5.
        CountKeyRepeat(repeat, key);
        // Must come before the next draw, or old outlines would pile up.
        if (key != kKeyEnter) RestorePage();
        if (key == kKeyEnter || key == kKeyEsc || key == "q" || key == "Q") return;
        ApplyCurveKey(c, key, repeat.step);
    }
}
