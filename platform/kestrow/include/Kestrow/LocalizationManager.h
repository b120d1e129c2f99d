// The one localisation manager of the process, shared by every library that loads this one:
// it keeps the registered localizers and asks them for translations. Safe to use from
// several threads; a localizer must not call the manager from within its Localize.
#pragma once

#include "Kestrow/Localizer.h"

#include <memory>
#include <shared_mutex>
#include <vector>

namespace orv::Kestrow {

class KESTROW_EXPORT LocalizationManager {
public:
    // Made on first use (also when several threads use it first at once); it lives until
    // the process ends and then deletes the localizers it owns.
    static LocalizationManager& GetInstance();

    LocalizationManager(const LocalizationManager&) = delete;
    LocalizationManager& operator=(const LocalizationManager&) = delete;

    bool HasLocalizer(const std::string& type) const;
    // Registers a localizer after those registered before; with owning the manager deletes
    // it when it is removed or at the end. A null or already registered localizer is ignored.
    void AddLocalizer(Localizer* localizer, bool owning);
    // Unregisters a localizer, deleting it when the manager owns it; false when it was not
    // registered.
    bool RemoveLocalizer(Localizer* localizer);
    // The answer of best quality, asking the localizers in the order registered (an earlier
    // one wins a tie) until one answers in the most preferred language or ends the search;
    // empty when none answers.
    std::wstring Localize(const std::wstring& key, const LocalizationSetup& setup);

private:
    LocalizationManager();
    ~LocalizationManager();

    // Deletes only the localizers the manager owns.
    struct Release {
        bool owning;
        void operator()(Localizer* localizer) const;
    };
    using Registration = std::unique_ptr<Localizer, Release>;

    mutable std::shared_mutex _mutex;
    std::vector<Registration> _localizers;
};

} // namespace orv::Kestrow
