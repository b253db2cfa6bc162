/*
 * Redraws one counter line in place with a carriage return; the destructor adds the newline only
 * if something was printed.
 */
#include "Progress.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define RB_ISATTY _isatty
#define RB_FILENO _fileno
#else
#include <unistd.h>
#define RB_ISATTY isatty
#define RB_FILENO fileno
#endif

namespace rbsolve {

Progress::Progress(std::string label)
    : label_(std::move(label)), enabled_(RB_ISATTY(RB_FILENO(stderr)) != 0) {}

Progress::~Progress() {
    if (shown_)
        std::fputc('\n', stderr);
}

void Progress::update(std::size_t done, std::size_t total) {
    if (!enabled_ || total == 0)
        return;
    // Whole-number division rounds down: 50 of 169 shows 29%.
    std::fprintf(stderr, "\r%s: %zu/%zu (%zu%%)", label_.c_str(), done, total, done * 100 / total);
    std::fflush(stderr);
    shown_ = true;
}

} // namespace rbsolve
