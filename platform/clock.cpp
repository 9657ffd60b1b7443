// The time-of-day clock with the PC timer's resolution (1193180 / 65536 ticks a
// second, about 18.2) and the random number generator.
#include <cmath>
#include <cstdio>
#include <cstring>
#include "platform/host.h"
#include "platform/services.h"

namespace {

constexpr long long kMsPerDay = 86400000;
constexpr long long kTimerHz = 1193180;     // input clock of the timer chip
constexpr long long kTickDivisor = 65536;   // timer counts per tick

uint32_t randomState = 0x2545F491;          // before the first Randomize

long long TimeOfDay() {
    long long ms = HostTimeOfDayMs() % kMsPerDay;
    return ms < 0 ? ms + kMsPerDay : ms;
}

long long TickOf(long long ms) { return ms * kTimerHz / (kTickDivisor * 1000); }

// The first whole millisecond that lies in the given tick.
long long TickStartMs(long long tick) {
    return (tick * kTickDivisor * 1000 + kTimerHz - 1) / kTimerHz;
}

}  // namespace

std::string TimeText() {
    long long s = TimeOfDay() / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(s / 3600), int(s / 60 % 60),
                  int(s % 60));
    return text;
}

// At the end of the day this is 86400000, which a host reads as midnight.
long long NextSecondMs() { return (TimeOfDay() / 1000 + 1) * 1000; }

double SecondsSinceMidnight() {
    return double(TickOf(TimeOfDay())) * double(kTickDivisor) / double(kTimerHz);
}

// The start of the next tick; at the end of the day that lies past 86400000 ms,
// which a host reads as the same moment after midnight.
void WaitForTick() { HostWaitUntil(TickStartMs(TickOf(TimeOfDay()) + 1)); }

void Randomize(double seed) {
    uint64_t bits;
    std::memcpy(&bits, &seed, sizeof bits);
    bits += 0x9E3779B97F4A7C15ull;             // one round of splitmix64
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
    bits ^= bits >> 31;
    randomState = uint32_t(bits ^ (bits >> 32));
}

float Rnd() {
    randomState = randomState * 1664525u + 1013904223u;
    return float(randomState >> 8) / 16777216.0f;   // 24 bits: exact, below 1
}
