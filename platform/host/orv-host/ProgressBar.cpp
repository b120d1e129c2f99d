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
    // A complete bar that kept its line is not drawn a second time.
    if (_ended && clamped == _done && total == _total)
        return;
    _done = clamped;
    _total = total;
    _ended = false;
    _suspended = false;
    Draw();
}

void ProgressBar::Suspend()
{
    if (!_drawn)
        return;
    if (_done == _total) {
        std::fputc('\n', stderr);
        _ended = true;
    } else {
        // Back to the line's start and erase it (ANSI "erase in line").
        std::fputs("\r\033[K", stderr);
        _suspended = true;
    }
    std::fflush(stderr);
    _drawn = false;
}

void ProgressBar::Resume()
{
    if (!_suspended)
        return;
    _suspended = false;
    Draw();
}

void ProgressBar::Draw()
{
    const int filled = static_cast<int>(static_cast<int64_t>(_done) * kWidth / _total);
    std::fprintf(stderr, "\r%s [%.*s%*s] %d/%d", _label.c_str(), filled, "########################################",
                 kWidth - filled, "", _done, _total);
    std::fflush(stderr);
    _drawn = true;
}

} // namespace orv::Host
