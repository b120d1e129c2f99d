// The library's one way of reporting invalid text or values: the system-tools exception
// with InvalidData.
#pragma once

namespace orv::Nimbrel {

[[noreturn]] void ThrowInvalidData();

} // namespace orv::Nimbrel
