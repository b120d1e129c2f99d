// The process's localisation manager: registration under an exclusive lock, lookups under a
// shared one.
#include "Kestrow/LocalizationManager.h"

#include <algorithm>
#include <mutex>

namespace orv::Kestrow {

LocalizationManager& LocalizationManager::GetInstance()
{
    // Constructed on the first call; the language makes that initialisation safe when several
    // threads arrive at once.
    static LocalizationManager instance;
    return instance;
}

LocalizationManager::LocalizationManager() = default;

LocalizationManager::~LocalizationManager() = default;

void LocalizationManager::Release::operator()(Localizer* localizer) const
{
    // The flag is kept with the pointer, so localizers owned by the manager and by the caller can
    // share one list.
    if (owning)
        delete localizer;
}

bool LocalizationManager::HasLocalizer(const std::string& type) const
{
    std::shared_lock lock(_mutex);
    return std::any_of(_localizers.begin(), _localizers.end(),
                       [&](const Registration& registration) { return registration->GetType() == type; });
}

void LocalizationManager::AddLocalizer(Localizer* localizer, bool owning)
{
    if (!localizer)
        return;
    // The search and the insertion share one exclusive lock, so two threads cannot both register
    // the same localizer.
    std::unique_lock lock(_mutex);
    const bool registered = std::any_of(_localizers.begin(), _localizers.end(),
                                        [&](const Registration& registration) { return registration.get() == localizer; });
    // Adding a registered localizer again changes nothing; the owning flag of its first
    // registration stays in force.
    if (!registered)
        _localizers.emplace_back(localizer, Release{owning});
}

bool LocalizationManager::RemoveLocalizer(Localizer* localizer)
{
    // Declared before the inner block so that it outlives the lock taken there.
    Registration removed(nullptr, Release{false});
    {
        std::unique_lock lock(_mutex);
        const auto found = std::find_if(_localizers.begin(), _localizers.end(),
                                        [&](const Registration& registration) { return registration.get() == localizer; });
        // Null ends up here as well, because AddLocalizer does not register it.
        if (found == _localizers.end())
            return false;
        removed = std::move(*found);
        _localizers.erase(found);
    }
    // Deleted outside the lock, so that its destructor may use the manager.
    return true;
}

std::wstring LocalizationManager::Localize(const std::wstring& key, const LocalizationSetup& setup)
{
    // The lock is held while the localizers run, so their Localize must not add or remove
    // localizers. Lookups on several threads can also call one localizer at the same time.
    std::shared_lock lock(_mutex);
    std::wstring best;
    unsigned int bestQuality = Localizer::NoAnswer;
    for (const Registration& registration : _localizers) {
        unsigned int quality = Localizer::NoAnswer;
        bool isFinal = false;
        std::wstring answer = registration->Localize(key, setup, quality, isFinal);
        // An empty text counts as no answer, and the quality and isFinal that came with it are
        // ignored.
        if (answer.empty())
            continue;
        // Lower numbers are better and a tie keeps the earlier answer: with qualities 3, 1 and 1
        // the second localizer wins.
        if (best.empty() || quality < bestQuality) {
            best = std::move(answer);
            bestQuality = quality;
        }
        // Nothing can beat quality 0. A final answer ends the search even if an earlier, better
        // one is kept.
        if (bestQuality == 0 || isFinal)
            break;
    }
    return best;
}

} // namespace orv::Kestrow
