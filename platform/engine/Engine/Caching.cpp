// The engine's processor cache settings.
#include "VZEngine/Engine/Caching.h"

namespace orv::VZEngine::Engine {

Caching::Caching(const wchar_t* cacheFolder) : folder(cacheFolder ? cacheFolder : L"") {}

} // namespace orv::VZEngine::Engine
