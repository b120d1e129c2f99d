// Progress drawn in place with a carriage return.
#include "ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace orv::Host {

namespace {

constexpr int kWidth = 40;

} // namespace

ProgressBar::ProgressBar(std::string label) : _label(std::move(label)), _onTerminal(isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar()
{
    if (_drawn)
        std::fputc('\n', stderr);
}

void ProgressBar::Update(int32_t done, int32_t total)
{
    if (!_onTerminal || total <= 0)
        return;
    const int32_t clamped = std::clamp(done, 0, total);
    const int filled = static_cast<int>(static_cast<int64_t>(clamped) * kWidth / total);
    std::fprintf(stderr, "\r%s [%.*s%*s] %d/%d", _label.c_str(), filled, "########################################",
                 kWidth - filled, "", clamped, total);
    std::fflush(stderr);
    _drawn = true;
}

} // namespace orv::Host
