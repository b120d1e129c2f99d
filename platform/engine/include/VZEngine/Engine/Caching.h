// The engine's processor cache: a folder where built processors may be kept, or none.
// This engine builds its one transform in memory when it is made, so a folder is only
// remembered; nothing is ever written there.
#pragma once

#include "VZEngine/VZEngineExport.h"

#include <string>

namespace orv::VZEngine::Engine {

class VZENGINE_EXPORT Caching {
public:
    // cacheFolder: a zero-terminated wide path, or null for no cache folder.
    explicit Caching(const wchar_t* cacheFolder);

    // The folder as given; empty for none.
    const std::wstring& GetFolder() const { return folder; }

private:
    std::wstring folder;
};

} // namespace orv::VZEngine::Engine
