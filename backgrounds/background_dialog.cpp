// The background generator's dialog: the kind menu, the count and size prompts, the
// scheme menus (their own for buildings), the colour prompt and the free region.
#include "backgrounds/backgrounds.h"
#include "core/commands.h"
#include "core/editor_state.h"
#include "dialogs/dialogs.h"

namespace {

constexpr int kPromptX = 20, kPromptY = 150;

const char* const kKindItems[9] = {"Stars      ", "Buildingz  ", "Cristulz   ",
                                   "Circulz    ", "Planets    ", "Linez      ",
                                   "Rectangulz ", "Ringz      ", "Blox       "};
const char* const kSchemeItems[6] = {"All Colorz    ", "Brite Colorz  ", "Dark Colorz   ",
                                     "Hot Colorz    ", "Cool Colorz   ", "One Color Only"};
const char* const kBuildingSchemeItems[4] = {"All Colorz    ", "Grey Only     ",
                                             "Dark Colorz   ", "One Color Only"};

int Ask(const char* label, int min, int max, double deflt)
{
    return NumberPrompt(label, min, max, kPromptX, kPromptY, deflt);
}

// The scheme menu; its last item asks for the one colour.
void AskScheme(BackgroundRun& run)
{
    bool buildings = run.kind == kBuildings;
    int n = buildings ? 4 : 6;
    ItemMenu(buildings ? kBuildingSchemeItems : kSchemeItems, n, 160, 160);
    run.scheme = ChooseItem(n, 19, 19);
    if (run.scheme == n) run.fixedColor = Ask("Color:", 0, 15, 0);
    RestorePage();
}

}  // namespace

bool AskBackground(BackgroundRun& run)
{
    ItemMenu(kKindItems, 9, 150, 150);
    run.kind = ChooseItem(9, 19, 19);
    run.count = Ask("How Many:", 0, 999, 10);
    RestorePage();
    if (run.kind == kCrystals) {
        run.size = Ask("How Big:", 10, 999, 40);
        RestorePage();
    }
    AskScheme(run);
    SelectRegion(0, 0, 0);
    if (ed.selLeft == kCancelledSelection) return false;
    RestorePage();
    return true;
}
