// Random keys of every kind through pixmonger-headless: the run must end normally with
// the cursor, the window and the colours in range. A fixed seed keeps it repeatable;
// PIXMONGER_RANDOM_KEYS and PIXMONGER_RANDOM_SEED make the long run of docs/key-scripts.md.
#include <gtest/gtest.h>
#include <cstdlib>
#include <random>
#include <string>
#include "tests/support/headless_run.h"

namespace {

long FromEnvironment(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atol(v) : fallback;
}

// A script of n random keys: letters and signs, the named keys, control characters
// and runs of a held key. Left out: O and o (the shell, which runs on real time), Q and
// q (a quit would end the run early), and the slashes that could lead a file name typed
// at a prompt out of the run's folder.
std::string RandomScript(long n, unsigned seed) {
    static const char* const kNamed[] = {"Up", "Down", "Left", "Right", "Home", "End",
                                         "PgUp", "PgDn", "Ins", "Del", "F1", "F2", "F3",
                                         "F4", "F5", "F6", "F7", "F8", "F9", "F10",
                                         "Enter", "Esc", "Bksp", "Tab", "Space"};
    std::mt19937 random(seed);
    auto below = [&](int k) { return int(random() % unsigned(k)); };
    std::string script;
    for (long i = 0; i < n; i++) {
        int kind = below(10);
        if (kind < 5) {   // a printable character
            char c;
            do c = char(33 + below(94));
            while (c == 'O' || c == 'o' || c == 'Q' || c == 'q' || c == '/' || c == '\\');
            script += c == '<' ? std::string("<lt>") : std::string(1, c);
        } else if (kind < 9) {
            script += std::string("<") + kNamed[below(25)] + ">";
        } else if (below(2) == 0) {   // a control character (not Ctrl+O, Ctrl+Q)
            int c = 1 + below(31);
            if (c == 15 || c == 17) c = 13;
            char hex[8];
            std::snprintf(hex, sizeof hex, "<0x%02X>", c);
            script += hex;
        } else {   // an arrow held down
            static const char* const kArrows[] = {"Up", "Down", "Left", "Right"};
            script += std::string("<") + kArrows[below(4)] + "*" + std::to_string(2 + below(40)) + ">";
        }
        if (i % 40 == 39) script += "\n";
    }
    return script;
}

TEST(RandomKeys, TheEditorSurvivesThemAndStaysInRange) {
    long keys = FromEnvironment("PIXMONGER_RANDOM_KEYS", 5000);
    unsigned seed = unsigned(FromEnvironment("PIXMONGER_RANDOM_SEED", 7));
    HeadlessRun run = RunHeadless(RandomScript(keys, seed), {}, "",
                                  int(120 + keys / 500));
    ASSERT_EQ(run.exitCode, 0) << run.output << " (seed " << seed << ")";
    ASSERT_FALSE(run.state.empty());
    struct Range { const char* field; long low, high; };
    for (Range r : {Range{"cursorX", 0, run.StateNumber("pageRight")},
                    Range{"cursorY", 0, run.StateNumber("pageBottom")},
                    Range{"pageRight", 2, 319}, Range{"pageBottom", 2, 349},
                    Range{"viewTop", 0, 150}, Range{"displayStartY", 0, 150},
                    Range{"drawColor", 0, 15}, Range{"pageColor", 0, 15},
                    Range{"menuTextColor", 0, 15}, Range{"menuBackColor", 0, 15},
                    Range{"fillColor", 0, 15}, Range{"borderColor", 0, 15},
                    Range{"textForeColor", 0, 15}, Range{"textBackColor", 0, 15}}) {
        long v = run.StateNumber(r.field);
        EXPECT_GE(v, r.low) << r.field << " (seed " << seed << ")";
        EXPECT_LE(v, r.high) << r.field << " (seed " << seed << ")";
    }
}

}  // namespace
