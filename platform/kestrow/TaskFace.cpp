// A task and its message collector.
#include "Kestrow/TaskFace.h"

namespace orv::Kestrow {

TaskFace::TaskFace() : _collector(std::make_shared<StatusMessageCollector>()) {}

} // namespace orv::Kestrow
