// Follows a log file while a run writes it: each poll hands back the complete lines added
// since the last one, from where the file stood when the follower was made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv::Host {

class LogFollower {
public:
    // Starts at the file's end; a file that is not there yet is followed from its start.
    explicit LogFollower(std::string path);

    // The lines written since the last poll, without their line ends.
    std::vector<std::string> Poll();

private:
    std::string _path;
    std::uintmax_t _offset = 0;
    std::string _partial;
};

} // namespace orv::Host
