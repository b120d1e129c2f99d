// A one-line progress bar on standard error, drawn only when that is a terminal. Other
// output that shares the terminal makes way for it with Suspend and Resume, so that no
// line runs into the bar's.
#pragma once

#include <cstdint>
#include <string>

namespace orv::Host {

class ProgressBar {
public:
    explicit ProgressBar(std::string label);
    // Ends the bar's line.
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Update(int32_t done, int32_t total);

    // Before a line of other output: a complete bar keeps its line, one under way is erased.
    void Suspend();
    // After it: a bar under way is drawn again below the line.
    void Resume();

private:
    void Draw();

    std::string _label;
    bool _onTerminal;
    int32_t _done = 0;
    int32_t _total = 0;
    // Whether the bar stands on the terminal's current line.
    bool _drawn = false;
    // Whether it stood there, under way, before the last Suspend, and is to come back.
    bool _suspended = false;
    // Whether it was complete at the last Suspend and kept its line.
    bool _ended = false;
};

} // namespace orv::Host
