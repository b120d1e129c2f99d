// What a piece of work reports through: a task starts with a fresh, empty message collector,
// and copies of a task share it, so messages added through a copy reach the original.
#pragma once

#include "Kestrow/StatusMessageCollector.h"

#include <memory>

namespace orv::Kestrow {

class KESTROW_EXPORT TaskFace {
public:
    TaskFace();

    std::shared_ptr<StatusMessageCollector> GetStatusMessageCollector() const { return _collector; }

private:
    std::shared_ptr<StatusMessageCollector> _collector;
};

} // namespace orv::Kestrow
