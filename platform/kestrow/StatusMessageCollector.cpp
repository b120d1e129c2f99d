// The messages of one task.
#include "Kestrow/StatusMessageCollector.h"

namespace orv::Kestrow {

void StatusMessageCollector::AddMessage(const StatusMessage& message)
{
    _messages.push_back(message);
}

} // namespace orv::Kestrow
