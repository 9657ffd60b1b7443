// The 3D logo: a block letter M of 64 segments that turns on the title picture, one
// frame per refresh of the display, until Esc, Space or Enter, or until it has run
// long enough by itself; p, b, d, i and r tilt it, change its depth and speed.
#include "title/logo.h"
#include "core/commands.h"
#include "core/editor_state.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/services.h"

int16_t logoModel[kLogoPoints * 3];
int16_t logoRotated[kLogoPoints * 3];
int16_t logoProjected[kLogoSegments * 4];
int16_t logoParams[21];
int logoSpeed = 5;
int logoIdleCount = 0;
int logoIdleLimit = 900;
std::string logoKey;

namespace {

// The segments, two points (x, y, z) each: the front face (z = 1) is the letter, two
// posts joined by a chevron; the solid reaches back to z 80, with a small bar behind.
const int16_t kModel[kLogoSegments][6] = {
    {0, 0, 1, 40, 0, 1},       {60, 40, 40, 60, 120, 40},  {40, 160, 1, 0, 160, 1},
    {0, 40, 1, 0, 0, 1},       {0, 0, 1, 0, 0, 20},        {0, 40, 80, 60, 40, 80},
    {60, 40, 80, 60, 120, 80}, {60, 120, 80, 0, 120, 80},  {0, 120, 80, 0, 40, 80},
    {0, 160, 1, 0, 160, 20},   {40, 160, 20, 40, 160, 1},  {40, 0, 1, 40, 0, 20},
    {60, 0, 20, 60, 40, 80},   {60, 160, 20, 60, 120, 80}, {0, 0, 20, 0, 40, 80},
    {0, 160, 20, 0, 120, 80},  {0, 160, 20, 60, 160, 20},  {0, 0, 20, 60, 0, 20},
    {0, 40, 20, 0, 120, 20},   {0, 40, 1, 0, 40, 20},      {0, 120, 1, 0, 120, 20},
    {0, 120, 1, 0, 160, 1},    {0, 80, 1, 0, 80, 20},      {20, 40, 1, 0, 80, 1},
    {20, 120, 1, 0, 80, 1},    {20, 40, 20, 0, 80, 20},    {20, 120, 20, 0, 80, 20},
    {20, 40, 20, 0, 40, 20},   {20, 40, 1, 0, 40, 1},      {20, 120, 20, 0, 120, 20},
    {20, 120, 1, 0, 120, 1},   {20, 80, 1, 20, 80, 40},    {40, 40, 1, 40, 40, 40},
    {40, 120, 1, 40, 120, 40}, {40, 40, 1, 20, 80, 1},     {40, 120, 1, 20, 80, 1},
    {40, 40, 40, 20, 80, 40},  {40, 120, 40, 20, 80, 40},  {40, 40, 40, 60, 40, 40},
    {40, 40, 20, 60, 40, 20},  {40, 120, 40, 60, 120, 40}, {40, 120, 20, 60, 120, 20},
    {40, 0, 1, 40, 40, 1},     {40, 0, 20, 40, 40, 20},    {60, 0, 20, 60, 40, 20},
    {40, 120, 1, 40, 160, 1},  {40, 120, 20, 40, 160, 20}, {60, 120, 20, 60, 160, 20},
    {60, 40, 20, 60, 40, 40},  {60, 120, 20, 60, 120, 40}, {60, 40, 50, 60, 120, 50},
    {60, 40, 60, 60, 120, 60}, {50, 40, 50, 50, 120, 50},  {50, 40, 60, 50, 120, 60},
    {60, 40, 60, 60, 40, 50},  {60, 120, 60, 60, 120, 50}, {50, 40, 60, 50, 40, 50},
    {50, 120, 60, 50, 120, 50}, {50, 40, 60, 60, 40, 60},  {50, 40, 60, 60, 40, 60},
    {50, 40, 50, 60, 40, 50},  {50, 40, 50, 60, 40, 50},   {20, 40, 1, 20, 40, 20},
    {20, 120, 1, 20, 120, 20},
};

// Words 0 to 14 of the block as ResetLogo sets them.
const int16_t kDefaults[15] = {0, 340, 15, 90, 260, 95, -100, 230, 15, -140,
                               70, 70, 70, 400, kLogoPoints};

void TurnAndProject() {
    RotatePoints(logoParams, logoModel, logoRotated);
    ProjectPoints(logoParams, logoRotated, logoProjected);
}

// One degree on, or back, wrapping at 0 and 360.
void Tilt(int word, int step) {
    logoParams[word] = int16_t((logoParams[word] + step + 360) % 360);
}

void DrawFrame() {
    PutImage(kLogoLeft, kLogoTop, undoImage, 0, kPutCopy);
    for (int s = 0; s < kLogoSegments; s++) {
        int16_t* seg = logoProjected + 4 * s;
        if (ClipLine(seg)) DrawLineOp(kReplace, 0, seg[0], seg[1], seg[2], seg[3]);
    }
}

bool EndsTheLogo(const std::string& key) {
    return key == kKeyEsc || key == kKeySpace || key == kKeyEnter;
}

}  // namespace

void FillLogoModel() {
    for (int s = 0; s < kLogoSegments; s++)
        for (int w = 0; w < 6; w++) logoModel[6 * s + w] = kModel[s][w];
}

// Words 15 to 20 would point at the three arrays; they are passed beside the block.
void ResetLogo() {
    for (int w = 0; w < 15; w++) logoParams[w] = kDefaults[w];
    for (int w = 15; w < 21; w++) logoParams[w] = 0;
    logoSpeed = 5;
    TurnAndProject();
}

void LogoKeys() {
    logoKey = PollKey();
    if (logoKey.empty()) {
        logoIdleCount++;
        return;
    }
    logoIdleCount = 0;
    logoIdleLimit = 10000;
    switch (logoKey[0]) {
    case 'p': Tilt(kLogoAngleB, -1); break;
    case 'P': Tilt(kLogoAngleB, 1); break;
    case 'b': Tilt(kLogoAngleC, -1); break;
    case 'B': Tilt(kLogoAngleC, 1); break;
    case 'd': logoParams[kLogoDistance] = int16_t(logoParams[kLogoDistance] - 10); break;
    case 'D': logoParams[kLogoDistance] = int16_t(logoParams[kLogoDistance] + 10); break;
    case 'i': if (logoSpeed > 0) logoSpeed--; break;
    case 'I': if (logoSpeed < 19) logoSpeed++; break;
    case 'r': case 'R': ResetLogo(); break;
    default: logoIdleCount++; break;
    }
}

void RunLogo() {
    FillLogoModel();
    logoIdleCount = 0;
    logoIdleLimit = 900;
    CaptureImage(kLogoLeft, kLogoTop, kLogoRight, kLogoBottom, undoImage, 0);
    ResetLogo();
    TurnAndProject();
    do {
        logoParams[kLogoAngleA] = int16_t((logoParams[kLogoAngleA] + logoSpeed) % 360);
        TurnAndProject();
        WaitRetrace(1);   // the last frame shows for one refresh
        DrawFrame();
        if (HostCloseRequested()) return;   // the drawing loop asks "Kwit?" at once
        LogoKeys();
    } while (!EndsTheLogo(logoKey) && logoIdleCount <= logoIdleLimit);
}
