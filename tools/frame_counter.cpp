// Counts the frames a program shows, from outside it: loaded with LD_PRELOAD,
// it stands in for glXSwapBuffers, passes every call on to the real one and
// keeps a tally. Not part of the game; scripts/bench measures the game and the
// baseline program with it, the same way for both.
//
//   DRIZZLET_FRAMES_FILE  where the tally goes (nothing is written without it)
//   DRIZZLET_FRAMES_T0    optional: wall-clock seconds since the epoch at which
//                         the launcher exec'd the program (bash: $EPOCHREALTIME
//                         under LC_ALL=C); without it the time to the first
//                         frame counts from the process start in /proc
//                         (1/100 s steps).
//
// The tally is rewritten (temp file + rename) twice a second and at exit, so a
// reader always finds a whole one, even after the program was killed:
//
//   frames N                 glXSwapBuffers calls so far
//   first_frame_s S          from the start to the first call
//   span_s S                 from the first call to the last one
//   fps F                    (frames - 1) / span_s
//   median_gap_ms M          the median time between two calls (to 0.01 ms)
//   longest_gap_ms M         the longest time between two calls
//   late_frames N            gaps over 25 ms (more than one and a half 60 Hz frames)

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using SwapFunction = void (*)(void*, unsigned long);

SwapFunction realSwap = nullptr;
const char* outputPath = nullptr;
double startOffset = 0.0; // seconds from the start to `constructed`
double constructed = 0.0; // monotonic clock when the shim was loaded
double firstSwap = -1.0;  // monotonic clock at the first call
double lastSwap = -1.0;
double lastWrite = 0.0;
double longestGap = 0.0;
unsigned long long frames = 0;
unsigned long long lateFrames = 0;
// Gaps in 0.01 ms steps up to 50 ms; longer ones in the last step.
constexpr int gapSteps = 5000;
unsigned long long gapCounts[gapSteps + 1] = {};

double medianGap()
{
    const unsigned long long gaps = frames - 1;
    unsigned long long seen = 0;
    for (int step = 0; step <= gapSteps; ++step) {
        seen += gapCounts[step];
        if (2 * seen >= gaps)
            return (step + 0.5) * 0.01;
    }
    return 0.0;
}

double clockSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// "1734312345.123456" -> seconds; digits only, whatever the locale says.
bool parseSeconds(const char* text, double& seconds)
{
    const char* end = text + std::strlen(text);
    long long whole = 0;
    auto [afterWhole, error] = std::from_chars(text, end, whole);
    if (error != std::errc() || afterWhole == text)
        return false;
    double fraction = 0.0;
    if (afterWhole != end) {
        if (*afterWhole != '.')
            return false;
        double scale = 0.1;
        for (const char* digit = afterWhole + 1; digit != end; ++digit, scale *= 0.1) {
            if (*digit < '0' || *digit > '9')
                return false;
            fraction += (*digit - '0') * scale;
        }
    }
    seconds = static_cast<double>(whole) + fraction;
    return true;
}

// Seconds from the process start to now, from /proc/self/stat (field 22, in
// clock ticks since boot, the same base as CLOCK_BOOTTIME).
double sinceProcessStart()
{
    char buffer[1024];
    const int file = open("/proc/self/stat", O_RDONLY);
    if (file < 0)
        return 0.0;
    const ssize_t length = read(file, buffer, sizeof buffer - 1);
    close(file);
    if (length <= 0)
        return 0.0;
    buffer[length] = '\0';
    // The command name may hold blanks; the fields after it start past the last ')'.
    const char* field = std::strrchr(buffer, ')');
    if (!field)
        return 0.0;
    for (int blanks = 0; *field && blanks < 20; ++field) // field 3 follows ") ", field 22 is 19 blanks later
        if (*field == ' ')
            ++blanks;
    unsigned long long ticks = 0;
    if (std::from_chars(field, buffer + length, ticks).ec != std::errc())
        return 0.0;
    return clockSeconds(CLOCK_BOOTTIME) - static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void appendLine(std::string& text, const char* key, double value)
{
    char number[64];
    const auto result = std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, 6);
    text += key;
    text += ' ';
    text.append(number, result.ptr);
    text += '\n';
}

void appendLine(std::string& text, const char* key, unsigned long long value)
{
    text += key;
    text += ' ';
    text += std::to_string(value);
    text += '\n';
}

void writeTally()
{
    if (!outputPath || frames == 0)
        return;
    const double span = lastSwap - firstSwap;
    std::string text;
    appendLine(text, "frames", frames);
    appendLine(text, "first_frame_s", startOffset + (firstSwap - constructed));
    appendLine(text, "span_s", span);
    appendLine(text, "fps", span > 0.0 ? static_cast<double>(frames - 1) / span : 0.0);
    appendLine(text, "median_gap_ms", frames > 1 ? medianGap() : 0.0);
    appendLine(text, "longest_gap_ms", longestGap * 1000.0);
    appendLine(text, "late_frames", lateFrames);

    const std::string temporary = std::string(outputPath) + ".part";
    const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return;
    const bool written = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(file);
    if (written)
        std::rename(temporary.c_str(), outputPath);
}

__attribute__((constructor)) void start()
{
    constructed = clockSeconds(CLOCK_MONOTONIC);
    outputPath = std::getenv("DRIZZLET_FRAMES_FILE");
    double launched = 0.0;
    const char* t0 = std::getenv("DRIZZLET_FRAMES_T0");
    if (t0 && parseSeconds(t0, launched))
        startOffset = clockSeconds(CLOCK_REALTIME) - launched;
    else
        startOffset = sinceProcessStart();
    // Children of the measured program measure nothing.
    unsetenv("LD_PRELOAD");
}

__attribute__((destructor)) void finish()
{
    writeTally();
}

} // namespace

extern "C" void glXSwapBuffers(void* display, unsigned long drawable)
{
    if (!realSwap) {
        void* symbol = dlsym(RTLD_NEXT, "glXSwapBuffers");
        std::memcpy(&realSwap, &symbol, sizeof realSwap);
        if (!realSwap)
            std::abort();
    }
    realSwap(display, drawable);

    const double now = clockSeconds(CLOCK_MONOTONIC);
    if (frames == 0) {
        firstSwap = now;
    } else {
        const double gap = now - lastSwap;
        if (gap > longestGap)
            longestGap = gap;
        if (gap > 0.025)
            ++lateFrames;
        const double step = gap * 100000.0;
        ++gapCounts[step < gapSteps ? static_cast<int>(step) : gapSteps];
    }
    lastSwap = now;
    ++frames;
    if (frames == 1 || now - lastWrite >= 0.5) {
        lastWrite = now;
        writeTally();
    }
}
