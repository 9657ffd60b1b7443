// The bar and the fool come off the page while a key is handled, so that nothing a
// command draws ends up under them and is lost when they move, and the undo image, a
// saved region and a fill never hold them; after the key both are drawn again.
#include "core/commands.h"
#include "status/overlays.h"

// The bar lies over the fool where the two meet, so it comes off first.
void HideBarAndFool() {
    TakeStatusBarOff();
    TakeFoolOff();
}

// The strip and the fool's background, taken as they came off, are older than the
// cursor's mark painted after: taken again, a command that puts one back (the
// Selector and F1 the strip, the paint fill the fool's) changes nothing on the page.
void RetakeBarAndFoolBackgrounds() {
    RetakeStatusBarStrip();
    RetakeFoolBackground();
}

void ShowBarAndFool() {
    PutFoolOn();
    PutStatusBarOn();
}
