// Follows the suite's log file while a run writes it: each complete line added since the
// follower was made is printed on the terminal, without its time stamp, at every poll.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace orv::Host {

class LogFollower {
public:
    // Starts at the file's end; a file that is not there yet is followed from its start.
    LogFollower(std::string path, std::ostream& out);

    // Prints the lines written since the last poll.
    void Poll();

private:
    std::string _path;
    std::ostream& _out;
    std::uintmax_t _offset = 0;
    std::string _partial;
};

} // namespace orv::Host
