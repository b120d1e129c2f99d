// The status messages of one task, in the order they were reported. Not locked: one thread
// at a time.
#pragma once

#include "Kestrow/StatusMessage.h"

#include <vector>

namespace orv::Kestrow {

class KESTROW_EXPORT StatusMessageCollector {
public:
    void AddMessage(const StatusMessage& message);
    const std::vector<StatusMessage>& GetMessages() const { return _messages; }

private:
    std::vector<StatusMessage> _messages;
};

} // namespace orv::Kestrow
