// A one-line progress bar on standard error, drawn only when that is a terminal.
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

private:
    std::string _label;
    bool _onTerminal;
    bool _drawn = false;
};

} // namespace orv::Host
